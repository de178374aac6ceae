#pragma once
// Actions that happen at once (at their first step, see FiniteTimeAction.h).
#include <functional>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/Types.h"

namespace engine {

class Show : public ActionInstant {
 public:
  static Show* create();
  bool init() { return true; }

 protected:
  void execute() override;
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  bool init() { return true; }

 protected:
  void execute() override;
};

class ToggleVisibility : public ActionInstant {
 public:
  static ToggleVisibility* create();
  bool init() { return true; }

 protected:
  void execute() override;
};

// Sets (not toggles) a sprite's horizontal mirroring; does nothing on other nodes.
class FlipX : public ActionInstant {
 public:
  static FlipX* create(bool flip);
  bool init(bool flip) { flip_ = flip; return true; }

 protected:
  void execute() override;

 private:
  bool flip_ = false;
};

class FlipY : public ActionInstant {
 public:
  static FlipY* create(bool flip);
  bool init(bool flip) { flip_ = flip; return true; }

 protected:
  void execute() override;

 private:
  bool flip_ = false;
};

// Puts the target at a position.
class Place : public ActionInstant {
 public:
  static Place* create(Vec2 position);
  bool init(Vec2 position) { position_ = position; return true; }

 protected:
  void execute() override;

 private:
  Vec2 position_;
};

// Calls a function. The function may stop the action, or remove and release the node: the action
// manager keeps both alive until the step is over.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(std::function<void()> fn);
  bool init(std::function<void()> fn) { fn_ = std::move(fn); return true; }

 protected:
  void execute() override;

 private:
  std::function<void()> fn_;
};

// Calls a function with the target node.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> fn);
  bool init(std::function<void(Node*)> fn) { fn_ = std::move(fn); return true; }

 protected:
  void execute() override;

 private:
  std::function<void(Node*)> fn_;
};

// Removes the target from its parent, with cleanup (its actions stop, this one included).
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create();
  bool init() { return true; }

 protected:
  void execute() override;
};

}  // namespace engine
