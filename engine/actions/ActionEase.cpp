/*
 * Bends time for an inner action: linear progress goes through ease(), and the inner action is
 * advanced by the difference between the eased time and the time it has already had. The inner
 * action is started on the first advance(), not in startWithTarget(), and is stopped when the full
 * duration is reached.
 */
#include "engine/actions/ActionEase.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool ActionEase::init(FiniteTimeAction* action, float rate) {
  if (!action) return false;
  inner_ = action;
  // A rate that is not positive, or is NaN, becomes 1, which keeps pow() finite at t = 0.
  rate_ = rate > 0 ? rate : 1.0;
  duration_ = action->getDuration();
  return true;
}

void ActionEase::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  innerTime_ = 0;
  innerRunning_ = false;
}

void ActionEase::stop() {
  if (innerRunning_) inner_->stop();
  innerRunning_ = false;
  FiniteTimeAction::stop();
}

// With rate 2, EaseIn and a duration of 2 s, an elapsed time of 1 s is progress 0.5, eased to
// 0.25, so the goal is 0.5 s. If the inner action has had 0.1 s, it now gets 0.4 s.
double ActionEase::advance(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  const unsigned run = run_;
  if (!innerRunning_) {
    inner_->startWithTarget(target_);
    innerRunning_ = true;
  }
  const bool end = elapsed_ + kTimeEpsilon >= duration_;
  // Where the inner action should be now; it only ever moves forwards.
  const double goal = end ? duration_ : ease(std::clamp(elapsed_ / duration_, 0.0, 1.0)) * duration_;
  const double delta = std::max(0.0, goal - innerTime_);
  innerTime_ += delta;
  inner_->advance(delta);
  if (interrupted(run)) return 0;
  if (!end) return 0;
  // Rounding in the eased times must not leave the inner action a hair short of its end.
  if (!inner_->isDone()) {
    inner_->advance(kTimeEpsilon);
    if (interrupted(run)) return 0;
  }
  if (innerRunning_) {
    inner_->stop();
    innerRunning_ = false;
  }
  done_ = true;
  return elapsed_ - duration_;
}

EaseIn* EaseIn::create(FiniteTimeAction* action, float rate) { return createObject<EaseIn>(action, rate); }
double EaseIn::ease(double t) const { return std::pow(t, rate_); }

EaseOut* EaseOut::create(FiniteTimeAction* action, float rate) { return createObject<EaseOut>(action, rate); }
double EaseOut::ease(double t) const { return 1 - std::pow(1 - t, rate_); }

EaseInOut* EaseInOut::create(FiniteTimeAction* action, float rate) { return createObject<EaseInOut>(action, rate); }
// With rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875; both halves meet at 0.5.
double EaseInOut::ease(double t) const {
  t *= 2;
  if (t < 1) return 0.5 * std::pow(t, rate_);
  return 1 - 0.5 * std::pow(2 - t, rate_);
}

}  // namespace engine
