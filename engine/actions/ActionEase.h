#pragma once
// Easing: runs an action along a curved time line of the same length. The inner action is driven by
// time, so any finite action can be eased, sequences with call-backs included.
#include "engine/actions/FiniteTimeAction.h"

namespace engine {

class ActionEase : public FiniteTimeAction {
 public:
  bool init(FiniteTimeAction* action, float rate);
  void startWithTarget(Node* target) override;
  void stop() override;
  double advance(double dt) override;
  FiniteTimeAction* getInnerAction() const { return inner_.get(); }
  float getRate() const { return rate_; }

 protected:
  // Maps linear progress in [0, 1] to eased progress; must rise monotonically from 0 to 1.
  virtual double ease(double t) const = 0;
  double rate_ = 1;

 private:
  RefPtr<FiniteTimeAction> inner_;
  double innerTime_ = 0;
  bool innerRunning_ = false;
};

// Slow start: t^rate. A rate of 0 or below counts as 1 (linear).
class EaseIn : public ActionEase {
 public:
  static EaseIn* create(FiniteTimeAction* action, float rate);

 protected:
  double ease(double t) const override;
};

// Slow end, the mirror of EaseIn: 1 - (1 - t)^rate.
class EaseOut : public ActionEase {
 public:
  static EaseOut* create(FiniteTimeAction* action, float rate);

 protected:
  double ease(double t) const override;
};

// EaseIn over the first half, EaseOut over the second.
class EaseInOut : public ActionEase {
 public:
  static EaseInOut* create(FiniteTimeAction* action, float rate);

 protected:
  double ease(double t) const override;
};

}  // namespace engine
