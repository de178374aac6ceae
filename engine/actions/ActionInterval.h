#pragma once
// Actions that change a node over a duration. Each reads its starting value from the target when it
// starts, so in a sequence it continues from wherever the previous step left the node.
#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/Types.h"

namespace engine {

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  bool init(float duration) { return initWithDuration(duration); }
  void update(float) override {}
};

class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, Vec2 position);
  bool init(float duration, Vec2 position);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  Vec2 start_, delta_, end_;
};

// Moves by `delta` from where the node is when the action starts. Relative moves stack: whatever else
// moved the node since the last step (another move-by, a Bezier path, a drag) is carried along, so two
// moves running together on one node add up.
class MoveBy : public MoveTo {
 public:
  static MoveBy* create(float duration, Vec2 delta);
  bool init(float duration, Vec2 delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Vec2 by_;
  Vec2 previous_;  // where this action last put the node
};

// Per axis, from the node's x and y scale at the start.
class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  bool init(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  float startX_ = 1, startY_ = 1;
  float endX_ = 1, endY_ = 1;
};

// Multiplies the start scale per axis.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float scale);
  static ScaleBy* create(float duration, float scaleX, float scaleY);
  bool init(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;

 private:
  float byX_ = 1, byY_ = 1;
};

// Turns the shortest way to `degrees` (clockwise positive); a half turn goes clockwise. It ends with the
// rotation set to exactly `degrees`, which may differ from the path's end by whole turns.
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float degrees);
  bool init(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float to_ = 0, start_ = 0, diff_ = 0;
};

// Turns by `degrees` from the rotation at the start (more than a full turn is fine).
class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float degrees);
  bool init(float duration, float degrees);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float by_ = 0, start_ = 0;
};

// From the opacity at the start to `opacity`, rounded to the nearest step.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool init(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  uint8_t to_ = 255, from_ = 255;
};

// Fades to 255 from the current opacity.
class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
};

// Fades to 0 from the current opacity.
class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
};

// A cubic Bezier path: start point (the node's position), two control points, end point.
struct BezierConfig {
  Vec2 controlPoint1;
  Vec2 controlPoint2;
  Vec2 endPosition;
};

class BezierTo : public ActionInterval {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  bool init(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  BezierConfig config_;
  Vec2 start_;
  // The path relative to the start point, and where it ends.
  Vec2 c1_, c2_, end_;
  Vec2 final_;
};

// Control points and end point are relative to the position at the start. Stacks like MoveBy.
class BezierBy : public BezierTo {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Vec2 previous_;  // where this action last put the node
};

// `times` blinks over the duration: in each blink the node spends the first half in the opposite of its
// visibility at the start, the second half back in it; it ends as it began.
class Blink : public ActionInterval {
 public:
  static Blink* create(float duration, int times);
  bool init(float duration, int times);
  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  int times_ = 1;
  bool original_ = true;
};

}  // namespace engine
