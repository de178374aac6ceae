#pragma once
// Insects that wander for ever between random points in the middle of the screen.
#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace kit {

class RandomWanderer {
 public:
  // x in the middle three quarters of the width, y in the middle half of the height; two fresh draws
  // of engine::randomUnit(), x first.
  static engine::Vec2 point(engine::Size win);
  // Turns the node towards a new random point, flies there in 0.5 s (pulsing) and starts again.
  static void wander(engine::Node* node, engine::Size win);
};

}  // namespace kit
