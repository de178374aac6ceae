#pragma once
// Cream on insect stings: the open tube's nozzle dabs every fresh sting it passes over; each dab leaves
// a splash that fades and adds its share to the progress.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace kit {

struct CreamRules {
  engine::Vec2 nozzle{-43, 75};  // where the open tube's nozzle is, from the finger that holds it
  float perSting = 0.2f;
};

class CreamDabs {
 public:
  explicit CreamDabs(CreamRules rules = {}) : rules_(rules) {}

  engine::RefVector<engine::Sprite> stings;
  engine::RefVector<engine::Sprite> splashes;  // "creamSplashes.n", tagged with their sting's number
  float progress = 0;

  // The tube held at `finger`: every sting still untouched under the nozzle (last first) is marked
  // (opacity 250, it only fades from here), goes to `apply(world, number)` and fades out in 1 s.
  void dab(engine::Vec2 finger, const std::function<void(engine::Vec2, int)>& apply);
  // A splash at a world point on `layer` that pops up and fades, the cream sound, and the progress.
  void splash(engine::Node* layer, engine::Vec2 world, int number);

 private:
  CreamRules rules_;
};

}  // namespace kit
