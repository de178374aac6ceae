/*
 * Slides a progress bar's percentage in a straight line: starting looks up the bar and fixes the
 * start value, each update interpolates from there, and stopping drops the bar so later updates do
 * nothing.
 */
#include "engine/actions/ActionProgress.h"

#include "engine/scene/Node.h"

namespace engine {

ProgressTo* ProgressTo::create(float duration, float percentage) {
  return createObject<ProgressTo>(duration, percentage);
}

bool ProgressTo::init(float duration, float percentage) {
  to_ = percentage;
  return initWithDuration(duration);
}

void ProgressTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  bar_ = dynamic_cast<ProgressTarget*>(target);
  from_ = bar_ ? bar_->getPercentage() : 0;
}

void ProgressTo::stop() {
  bar_ = nullptr;
  ActionInterval::stop();
}

void ProgressTo::update(float t) {
  if (!bar_) return;
  // The end sets to_ itself, so rounding cannot leave the bar a hair off.
  bar_->setPercentage(t >= 1 ? to_ : from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
  return createObject<ProgressFromTo>(duration, fromPercentage, toPercentage);
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
  fixedFrom_ = fromPercentage;
  return ProgressTo::init(duration, toPercentage);
}

void ProgressFromTo::startWithTarget(Node* target) {
  ProgressTo::startWithTarget(target);
  // Must come after the base call, which sets from_ to the percentage the bar shows.
  from_ = fixedFrom_;
}

}  // namespace engine
