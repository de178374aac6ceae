#pragma once
// Base of every action. The action manager calls step(dt) once per frame while !isDone().
#include "engine/core/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  virtual void startWithTarget(Node* target) { target_ = target; }
  // Called when the action finishes or is removed. Must leave the target untouched.
  virtual void stop() { target_ = nullptr; }
  // Advances by dt seconds of the target's time.
  virtual void step(float dt) = 0;
  // Sets the action's state at t in [0, 1] of its duration.
  virtual void update(float /*t*/) {}
  virtual bool isDone() const { return true; }
  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int t) { tag_ = t; }

 protected:
  Node* target_ = nullptr;
  int tag_ = kInvalidTag;
};

}  // namespace engine
