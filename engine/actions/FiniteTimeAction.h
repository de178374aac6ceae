#pragma once
// Actions with a known length, and the time protocol that lets them be chained.
//
// Timing rules every action here follows:
// - An action is first stepped by the first action update after runAction(), i.e. in the next tick
//   (runAction called during a tick's action update waits for the following tick). That first step
//   already advances it by the frame's dt.
// - Instant and zero-length actions take effect at their first step.
// - An action reads its starting values (position, scale, opacity...) when it starts: at runAction()
//   when run on its own, or when a composite reaches it (the first part at the composite's first step).
// - Elapsed time is kept in double. A finished action hands back the part of the step it did not use,
//   and a composite passes it straight on: one long frame runs every due step in order (call-backs
//   included), and repeats keep an exact period however long they run.
#include "engine/actions/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
 public:
  // Frame times are floats (1/60 s is not exact). An action whose end lies within this of the time
  // reached counts as finished, so a 0.5 s action takes exactly 30 frames of 1/60 s. The few
  // nanoseconds borrowed are handed on as a slightly negative left-over, so nothing drifts.
  static constexpr double kTimeEpsilon = 1e-6;

  double getDuration() const { return duration_; }
  double getElapsed() const { return elapsed_; }

  void startWithTarget(Node* target) override;
  void step(float dt) final { advance(dt); }
  bool isDone() const override { return done_; }

  // Advances by dt seconds. Once finished, returns the part of dt left over after the end (a hair below
  // zero when the end was reached within kTimeEpsilon); 0 while still running.
  virtual double advance(double dt) = 0;

 protected:
  // True when the action was stopped or restarted since `run` was read: a call-back did it, so the
  // caller must not touch its children any more in this step.
  bool interrupted(unsigned run) const { return run != run_ || !target_; }

  double duration_ = 0;
  double elapsed_ = 0;
  bool done_ = false;
  unsigned run_ = 0;  // bumped at every start
};

// Happens at once when first stepped.
class ActionInstant : public FiniteTimeAction {
 public:
  double advance(double dt) override;
  void update(float t) override;

 protected:
  virtual void execute() = 0;
};

// Sets the target's state from the fraction t in [0, 1] of its duration (update), driven by time.
class ActionInterval : public FiniteTimeAction {
 public:
  double advance(double dt) override;

 protected:
  bool initWithDuration(float d);
};

}  // namespace engine
