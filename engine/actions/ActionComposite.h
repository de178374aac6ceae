#pragma once
// Actions made of actions: in order, together, repeated, and at another speed.
#include <concepts>
#include <initializer_list>
#include <vector>

#include "engine/actions/FiniteTimeAction.h"

namespace engine {

// Runs its actions one after the other. Each starts when the previous one ends, within the same step,
// with the time the previous one left over; null entries are skipped. Create with a list, a vector or
// the actions as arguments: Sequence::create({a, b, c}) or Sequence::create(a, b, c).
class Sequence : public FiniteTimeAction {
 public:
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... A>
    requires(sizeof...(A) >= 1 && (std::convertible_to<A, FiniteTimeAction*> && ...))
  static Sequence* create(A... actions) {
    return create({static_cast<FiniteTimeAction*>(actions)...});
  }
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  double advance(double dt) override;
  size_t size() const { return actions_.size(); }

 private:
  RefVector<FiniteTimeAction> actions_;
  size_t index_ = 0;
  bool childRunning_ = false;
};

// Runs its actions side by side; it lasts as long as the longest. Null entries are skipped.
class Spawn : public FiniteTimeAction {
 public:
  static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... A>
    requires(sizeof...(A) >= 1 && (std::convertible_to<A, FiniteTimeAction*> && ...))
  static Spawn* create(A... actions) {
    return create({static_cast<FiniteTimeAction*>(actions)...});
  }
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  double advance(double dt) override;

 private:
  RefVector<FiniteTimeAction> actions_;
  std::vector<char> running_;  // per action: started and not yet finished
};

// Runs an action `times` times back to back; ends exactly at times x its duration.
class Repeat : public FiniteTimeAction {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  bool init(FiniteTimeAction* action, unsigned times);

  void startWithTarget(Node* target) override;
  void stop() override;
  double advance(double dt) override;
  FiniteTimeAction* getInnerAction() const { return inner_.get(); }
  unsigned getTimes() const { return times_; }
  unsigned getCompletedCount() const { return count_; }

 private:
  RefPtr<FiniteTimeAction> inner_;
  unsigned times_ = 1;
  unsigned count_ = 0;
  bool innerRunning_ = false;
};

// Runs an action again and again with an exact period. An action of (nearly) zero length runs once
// per step, not endlessly within one.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(FiniteTimeAction* action);
  bool init(FiniteTimeAction* action);

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  bool isDone() const override { return false; }
  FiniteTimeAction* getInnerAction() const { return inner_.get(); }
  // Cycles finished so far.
  unsigned long long getCompletedCount() const { return count_; }

 private:
  RefPtr<FiniteTimeAction> inner_;
  unsigned long long count_ = 0;
  unsigned run_ = 0;
  bool innerRunning_ = false;
};

// Runs an action with its time scaled: speed 2 plays it twice as fast. Negative speeds count as 0.
class Speed : public Action {
 public:
  static Speed* create(Action* action, float speed);
  bool init(Action* action, float speed);

  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  void update(float t) override;
  bool isDone() const override;
  float getSpeed() const { return speed_; }
  void setSpeed(float speed);
  Action* getInnerAction() const { return inner_.get(); }

 private:
  RefPtr<Action> inner_;
  float speed_ = 1;
};

}  // namespace engine
