#pragma once
// Animates the percentage of a progress bar (a node implementing ProgressTarget); on other nodes the
// actions only take their time.
#include "engine/actions/FiniteTimeAction.h"
#include "engine/actions/ProgressTarget.h"

namespace engine {

// From the percentage shown when it starts (mid-way through an earlier step, if one is still running).
class ProgressTo : public ActionInterval {
 public:
  static ProgressTo* create(float duration, float percentage);
  bool init(float duration, float percentage);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;

 protected:
  ProgressTarget* bar_ = nullptr;
  float from_ = 0, to_ = 0;
};

class ProgressFromTo : public ProgressTo {
 public:
  static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
  bool init(float duration, float fromPercentage, float toPercentage);
  void startWithTarget(Node* target) override;

 private:
  float fixedFrom_ = 0;
};

}  // namespace engine
