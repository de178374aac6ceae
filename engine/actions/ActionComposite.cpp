/*
 * Drives child actions by elapsed time: advance(dt) gives a child its time, and what the child
 * returns is the unused rest, which goes to the next child, the next cycle or the caller. The
 * child is started with the composite's own target, and flags record which children are running so
 * that stop() ends just those. A child's step can run code that stops or restarts the composite,
 * so the run number is noted beforehand and checked before any state is touched again. The endless
 * and the speed-scaling wrappers have no fixed length and work through step(dt) instead.
 */
#include "engine/actions/ActionComposite.h"

#include <algorithm>
#include <limits>

namespace engine {

// ---------------------------------------------------------------- Sequence

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return createObject<Sequence>(std::vector<FiniteTimeAction*>(actions));
}
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) { return createObject<Sequence>(actions); }

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;
    actions_.pushBack(a);
    // Durations add up, so children of 1 s and 2 s make a sequence of 3 s.
    duration_ += a->getDuration();
  }
  return true;
}

void Sequence::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  index_ = 0;
  childRunning_ = false;
}

void Sequence::stop() {
  // While childRunning_ is set, index_ names a valid child, because index_ moves on only after the
  // flag is cleared.
  if (childRunning_) actions_[index_]->stop();
  childRunning_ = false;
  FiniteTimeAction::stop();
}

// With children of 0.2 s and 1 s and a first dt of 0.5, the first child returns 0.3, and the
// second starts and receives that 0.3 in the same call. An empty sequence skips the loop, is done
// at once and hands back all of dt.
double Sequence::advance(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  const unsigned run = run_;
  while (index_ < actions_.size()) {
    FiniteTimeAction* a = actions_[index_];
    // Each step starts when it is reached, so it reads the node as the previous step left it.
    if (!childRunning_) {
      a->startWithTarget(target_);
      childRunning_ = true;
    }
    const double left = a->advance(dt);
    // After an interruption index_ and childRunning_ may already belong to a new run, so leave
    // without changing them.
    if (interrupted(run)) return 0;
    if (!a->isDone()) return 0;
    a->stop();
    childRunning_ = false;
    ++index_;
    dt = left;
  }
  done_ = true;
  return dt;
}

// ---------------------------------------------------------------- Spawn

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
  return createObject<Spawn>(std::vector<FiniteTimeAction*>(actions));
}
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createObject<Spawn>(actions); }

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
  for (FiniteTimeAction* a : actions) {
    if (!a) continue;
    actions_.pushBack(a);
    duration_ = std::max(duration_, a->getDuration());
  }
  // One flag per kept child; the loops index both arrays with the same i, so the sizes must agree.
  running_.assign(actions_.size(), 0);
  return true;
}

void Spawn::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  const unsigned run = run_;
  for (size_t i = 0; i < actions_.size(); ++i) {
    actions_[i]->startWithTarget(target);
    running_[i] = 1;
    // Starting a child may have ended this run; the remaining children must then not be started.
    if (interrupted(run)) return;
  }
}

void Spawn::stop() {
  for (size_t i = 0; i < actions_.size(); ++i)
    if (running_[i]) {
      // Cleared before the call, so that a nested stop() does not stop this child a second time.
      running_[i] = 0;
      actions_[i]->stop();
    }
  FiniteTimeAction::stop();
}

// Children that ended in earlier steps are skipped and have no say in the time left over. If two
// children with 0.1 s and 0.3 s to go both end in a step of 0.5, they leave 0.4 and 0.2, and the
// spawn returns 0.2.
double Spawn::advance(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  const unsigned run = run_;
  bool all = true;
  double left = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < actions_.size(); ++i) {
    if (!running_[i]) continue;
    FiniteTimeAction* a = actions_[i];
    const double l = a->advance(dt);
    if (interrupted(run)) return 0;
    if (a->isDone()) {
      running_[i] = 0;
      a->stop();
      // The one that ends last leaves the least time over.
      left = std::min(left, l);
    } else {
      all = false;
    }
  }
  if (!all) return 0;
  done_ = true;
  // Still infinite means that no child ended in this call, as with an empty spawn, so no time was
  // used.
  return left == std::numeric_limits<double>::infinity() ? dt : left;
}

// ---------------------------------------------------------------- Repeat

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) { return createObject<Repeat>(action, times); }

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
  if (!action) return false;
  inner_ = action;
  times_ = times;
  // With times 0 the duration is 0, and advance() finishes without ever starting the inner action.
  duration_ = action->getDuration() * times;
  return true;
}

void Repeat::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  count_ = 0;
  innerRunning_ = false;
}

void Repeat::stop() {
  if (innerRunning_) inner_->stop();
  innerRunning_ = false;
  FiniteTimeAction::stop();
}

// The same inner object is stopped and started again for every cycle, so it reads the target
// afresh each time. An inner action of 0.5 s repeated 3 times and given dt 1.2 completes two
// cycles and goes 0.2 s into the third.
double Repeat::advance(double dt) {
  if (done_) return dt;
  elapsed_ += dt;
  const unsigned run = run_;
  while (count_ < times_) {
    if (!innerRunning_) {
      inner_->startWithTarget(target_);
      innerRunning_ = true;
    }
    const double left = inner_->advance(dt);
    if (interrupted(run)) return 0;
    if (!inner_->isDone()) return 0;
    inner_->stop();
    innerRunning_ = false;
    ++count_;
    dt = left;
  }
  done_ = true;
  return dt;
}

// ---------------------------------------------------------------- RepeatForever

RepeatForever* RepeatForever::create(FiniteTimeAction* action) { return createObject<RepeatForever>(action); }

bool RepeatForever::init(FiniteTimeAction* action) {
  if (!action) return false;
  inner_ = action;
  return true;
}

void RepeatForever::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  count_ = 0;
  // Marks a new run, so a step() still on the stack can tell that the action was restarted beneath
  // it.
  ++run_;
  innerRunning_ = false;
}

void RepeatForever::stop() {
  if (innerRunning_) inner_->stop();
  innerRunning_ = false;
  Action::stop();
}

// Time left from one cycle goes into the next, which keeps the period free of frame rounding. With
// an inner action of 0.1 s and dt 0.25, two cycles end and the third begins with 0.05 s.
void RepeatForever::step(float dt) {
  if (!target_) return;
  const unsigned run = run_;
  double left = dt;
  for (;;) {
    if (!innerRunning_) {
      inner_->startWithTarget(target_);
      innerRunning_ = true;
    }
    const double before = left;
    left = inner_->advance(left);
    // Both tests are needed: stop() clears target_ but leaves run_ alone, while a stop followed by
    // a restart sets target_ again but changes run_.
    if (run != run_ || !target_) return;
    if (!inner_->isDone()) return;
    inner_->stop();
    innerRunning_ = false;
    ++count_;
    // Cycles that take (next to) no time would never let the frame end: one per step.
    if (before - left <= FiniteTimeAction::kTimeEpsilon) return;
  }
}

// ---------------------------------------------------------------- Speed

Speed* Speed::create(Action* action, float speed) { return createObject<Speed>(action, speed); }

bool Speed::init(Action* action, float speed) {
  if (!action) return false;
  inner_ = action;
  // Goes through the setter so that the lower limit holds from the start.
  setSpeed(speed);
  return true;
}

// At speed 0 the inner action is still stepped, but with no time. NaN also ends up as 0, because
// std::max keeps its first argument when the comparison fails.
void Speed::setSpeed(float speed) { speed_ = std::max(0.0f, speed); }

void Speed::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  inner_->startWithTarget(target);
}

void Speed::stop() {
  // The inner action may have been stopped already, which its cleared target shows.
  if (inner_->getTarget()) inner_->stop();
  Action::stop();
}

void Speed::step(float dt) { inner_->step(dt * speed_); }
void Speed::update(float t) { inner_->update(t); }
bool Speed::isDone() const { return inner_->isDone(); }

}  // namespace engine
