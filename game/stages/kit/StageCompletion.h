#pragma once
// Counts the ticks of a stage; the goal-th tick reveals the next button.
#include "engine/scene/Sprite.h"

namespace kit {

class StageCompletion {
 public:
  explicit StageCompletion(int goal = 3) : goal_(goal) {}

  // One more task done. Returns true when it was the goal-th: the count goes back to 0 and the next
  // button fades in (active once it reaches opacity 255, 1 s later), bounces and pulses for ever.
  bool addTick(engine::Sprite* nextButton);
  static void revealNext(engine::Sprite* nextButton);

  int tickCount() const { return tickCount_; }
  int goal() const { return goal_; }
  void reset() { tickCount_ = 0; }

 private:
  int goal_;
  int tickCount_ = 0;
};

}  // namespace kit
