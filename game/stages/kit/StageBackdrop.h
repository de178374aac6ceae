#pragma once
// The stage's background picture and the strip at the top where the host shows its banner advert.
#include <string>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace kit {

class StageBackdrop {
 public:
  engine::Sprite* background = nullptr;
  engine::Sprite* bannerBackdrop = nullptr;

  // Background at the window centre (z 0), banner strip hanging from the top edge (z 11).
  void build(engine::Node* layer, engine::Size win, const std::string& backgroundFile);
};

}  // namespace kit
