/*
 * Resets the clock at each start and turns frame time into a fraction for update, handing back
 * unused time.
 */
#include "engine/actions/FiniteTimeAction.h"

#include <algorithm>

namespace engine {

void FiniteTimeAction::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
  done_ = false;
  ++run_;
}

double ActionInstant::advance(double dt) {
  if (done_) return dt;
  done_ = true;
  if (target_) execute();
  return dt;
}

void ActionInstant::update(float t) {
  if (t >= 1 && target_) execute();
}

bool ActionInterval::initWithDuration(float d) {
  duration_ = std::max(0.0, static_cast<double>(d));
  return true;
}

double ActionInterval::advance(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  if (elapsed_ + kTimeEpsilon >= duration_) {
    // Set before update, which may restart the action and clear the flag again. A 0.5 s action
    // reaching 0.52 s returns 0.02.
    done_ = true;
    update(1);
    return elapsed_ - duration_;
  }
  update(static_cast<float>(std::max(0.0, elapsed_ / duration_)));
  return 0;
}

}  // namespace engine
