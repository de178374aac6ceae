#pragma once
// The tick of a finished task flies in from the screen centre, spinning, onto its panel, and the panel
// gives a little bounce as it lands.
#include "engine/core/Types.h"
#include "engine/scene/Sprite.h"

namespace kit {

class TaskTick {
 public:
  // Shows the tick and starts its flight home (1 s) and the panel's bounce (after 1 s).
  static void fly(engine::Sprite* tick, engine::Size win);
  static bool landed(const engine::Sprite* tick) { return tick && tick->getTag() == 1; }
};

}  // namespace kit
