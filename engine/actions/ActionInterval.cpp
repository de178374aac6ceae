/*
 * Computes node properties from a progress value t. startWithTarget() must run first: it records
 * the starting value and derives what update(t) needs to interpolate from it. Absolute variants
 * write a value that depends on t alone, while relative moves and paths also compare the node's
 * position with the one they last wrote. A cleared target makes update() do nothing in the actions
 * that touch a node.
 */
#include "engine/actions/ActionInterval.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

DelayTime* DelayTime::create(float duration) { return createObject<DelayTime>(duration); }

// ---------------------------------------------------------------- moves

MoveTo* MoveTo::create(float duration, Vec2 position) { return createObject<MoveTo>(duration, position); }

bool MoveTo::init(float duration, Vec2 position) {
  end_ = position;
  return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
  // Taken at each start, so an action that is run again covers whatever distance is left then.
  delta_ = end_ - start_;
}

void MoveTo::update(float t) {
  if (!target_) return;
  // The end is set exactly, not as start + delta.
  target_->setPosition(t >= 1 ? end_ : start_ + delta_ * t);
}

MoveBy* MoveBy::create(float duration, Vec2 delta) { return createObject<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, Vec2 delta) {
  by_ = delta;
  return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
  // Must come before the base call, which computes delta_ from end_.
  end_ = target->getPosition() + by_;
  MoveTo::startWithTarget(target);
  // Without this the first update() would take the distance from an old previous_ as outside
  // movement and make the node jump.
  previous_ = start_;
}

// Say the start is x = 0 and the move is 100. At t = 0.5 the node is put at 50 and something else
// drags it to 60. The next call shifts start_ to 10, and at t = 0.6 the node lands on 70.
void MoveBy::update(float t) {
  if (!target_) return;
  // Carry what moved the node since our last step; exact when nothing did.
  start_ += target_->getPosition() - previous_;
  previous_ = t >= 1 ? start_ + by_ : start_ + by_ * t;
  target_->setPosition(previous_);
}

// ---------------------------------------------------------------- scales

ScaleTo* ScaleTo::create(float duration, float scale) { return createObject<ScaleTo>(duration, scale, scale); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return createObject<ScaleTo>(duration, sx, sy); }

bool ScaleTo::init(float duration, float sx, float sy) {
  endX_ = sx;
  endY_ = sy;
  return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startX_ = target->getScaleX();
  startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
  if (!target_) return;
  // Writes the stored end values, so rounding in the interpolation cannot leave the scale slightly
  // off.
  if (t >= 1) target_->setScale(endX_, endY_);
  else target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
}

ScaleBy* ScaleBy::create(float duration, float scale) { return createObject<ScaleBy>(duration, scale, scale); }
ScaleBy* ScaleBy::create(float duration, float sx, float sy) { return createObject<ScaleBy>(duration, sx, sy); }

bool ScaleBy::init(float duration, float sx, float sy) {
  byX_ = sx;
  byY_ = sy;
  return initWithDuration(duration);
}

void ScaleBy::startWithTarget(Node* target) {
  // The end is worked out from the current scale at every start, so repeating a factor of 2 from
  // scale 1 gives 2, then 4.
  endX_ = target->getScaleX() * byX_;
  endY_ = target->getScaleY() * byY_;
  ScaleTo::startWithTarget(target);
}

// ---------------------------------------------------------------- rotations

RotateTo* RotateTo::create(float duration, float degrees) { return createObject<RotateTo>(duration, degrees); }

bool RotateTo::init(float duration, float degrees) {
  to_ = degrees;
  return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
  // Difference wrapped into (-180, 180].
  float d = std::fmod(to_ - start_, 360.0f);
  // fmod leaves a value between -360 and 360, so one correction is enough. From 350 to 10 the
  // difference is -340, which becomes 20; from 10 to 350 it is 340, which becomes -20. Exactly
  // -180 turns into 180.
  if (d > 180) d -= 360;
  else if (d <= -180) d += 360;
  diff_ = d;
}

void RotateTo::update(float t) {
  if (!target_) return;
  // Going from 350 to 10, the rotation climbs towards 370 and is then set to 10, which looks the
  // same.
  target_->setRotation(t >= 1 ? to_ : start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) { return createObject<RotateBy>(duration, degrees); }

bool RotateBy::init(float duration, float degrees) {
  by_ = degrees;
  return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (!target_) return;
  // The angle is not wrapped, so 720 really makes two turns.
  target_->setRotation(start_ + by_ * t);
}

// ---------------------------------------------------------------- fades

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createObject<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
  to_ = opacity;
  return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  from_ = target->getOpacity();
}

void FadeTo::update(float t) {
  if (!target_) return;
  const float v = static_cast<float>(from_) + (static_cast<float>(to_) - static_cast<float>(from_)) * std::min(t, 1.0f);
  // Rounds to nearest instead of cutting off: fading from 255 to 0, t = 0.25 gives 191.25 and so
  // 191. The clamp keeps the value in range for the narrowing cast.
  const auto o = static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L));
  // Opacity changes walk the children when cascading; skip the frames where the step stands still.
  if (o != target_->getOpacity()) target_->setOpacity(o);
}

// The braces give the literal the uint8_t type that the inherited init() takes.
FadeIn* FadeIn::create(float duration) { return createObject<FadeIn>(duration, uint8_t{255}); }
FadeOut* FadeOut::create(float duration) { return createObject<FadeOut>(duration, uint8_t{0}); }

// ---------------------------------------------------------------- Bezier paths

namespace {
Vec2 cubic(Vec2 c1, Vec2 c2, Vec2 end, float t) {
  // Relative to a start point at the origin.
  const float u = 1 - t;
  // The start point's own term, u * u * u times the origin, is zero and left out. At t = 0.5 the
  // weights are 0.375, 0.375 and 0.125.
  return c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + end * (t * t * t);
}
}  // namespace

BezierTo* BezierTo::create(float duration, const BezierConfig& c) { return createObject<BezierTo>(duration, c); }

bool BezierTo::init(float duration, const BezierConfig& c) {
  config_ = c;
  return initWithDuration(duration);
}

void BezierTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
  c1_ = config_.controlPoint1 - start_;
  c2_ = config_.controlPoint2 - start_;
  end_ = config_.endPosition - start_;
  // Kept in absolute form so that the last update hits the configured point without the rounding
  // of subtracting start_ and adding it back.
  final_ = config_.endPosition;
}

void BezierTo::update(float t) {
  if (!target_) return;
  target_->setPosition(t >= 1 ? final_ : start_ + cubic(c1_, c2_, end_, t));
}

BezierBy* BezierBy::create(float duration, const BezierConfig& c) { return createObject<BezierBy>(duration, c); }

void BezierBy::startWithTarget(Node* target) {
  // Skips BezierTo's version on purpose: that one subtracts start_ from the configured points,
  // which are already offsets here.
  ActionInterval::startWithTarget(target);
  start_ = target->getPosition();
  c1_ = config_.controlPoint1;
  c2_ = config_.controlPoint2;
  end_ = config_.endPosition;
  final_ = start_ + end_;
  previous_ = start_;
}

void BezierBy::update(float t) {
  if (!target_) return;
  start_ += target_->getPosition() - previous_;
  // Ends at start_ + end_ and not at final_, because start_ may have shifted with outside movement
  // since the start.
  previous_ = t >= 1 ? start_ + end_ : start_ + cubic(c1_, c2_, end_, t);
  target_->setPosition(previous_);
}

// ---------------------------------------------------------------- blink

Blink* Blink::create(float duration, int times) { return createObject<Blink>(duration, times); }

bool Blink::init(float duration, int times) {
  // Negative counts become 0, and then update() just holds the original visibility.
  times_ = std::max(0, times);
  return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  original_ = target->isVisible();
}

void Blink::update(float t) {
  if (!target_) return;
  // The end needs its own case: at t = 1 the phase is a whole number, which would count as the
  // first half of another blink and leave the node in the opposite state.
  if (t >= 1 || times_ == 0) {
    target_->setVisible(original_);
    return;
  }
  // With 3 blinks, t = 0.4 gives phase 1.2, the first half of the second blink, so visibility is
  // flipped; t = 0.5 gives 1.5, the second half, so it is back to the original.
  const float phase = t * static_cast<float>(times_);
  const bool firstHalf = phase - std::floor(phase) < 0.5f;
  target_->setVisible(firstHalf ? !original_ : original_);
}

}  // namespace engine
