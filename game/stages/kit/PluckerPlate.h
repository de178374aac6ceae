#pragma once
// The plate that takes what a plucker pulls out: it waits just off the left edge, slides in while a
// piece is held, and on a drop carries the piece off and comes back empty.
#include <string>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace kit {

struct PlateLayout {
  std::string name{};      // the plate's node name
  std::string itemName{};  // the piece shown on it
  std::string itemFile{};
  int z = 0;
};

class PluckerPlate {
 public:
  engine::Sprite* plate = nullptr;
  engine::Sprite* item = nullptr;

  // At 0.374394 of the height, its centre half a width off the left edge.
  void build(engine::Node* layer, engine::Size win, const PlateLayout& layout);
  // A piece carries nothing while the plate is still taking the last one away.
  bool busy() const { return item->isVisible(); }
  // A piece has been plucked: the plate slides in to 0.1 of the width.
  void comeIn(engine::Size win);
  // Only a held piece can be dropped: the waiting plate's edge reaches into the screen, and an empty
  // plucker there must not count one. True when `at` on a free plate took the piece; the plate then
  // slides off and empties.
  bool drop(bool holding, engine::Vec2 at);
  void empty() { item->setVisible(false); }
};

}  // namespace kit
