/*
 * Scrolls a container node behind a clipped window by changing the container's position, either
 * from one tracked finger or from a scheduled linear glide. A touch that begins inside stops the
 * glide and is retained; once it has moved past the threshold, its movement passes through
 * scrollBy, which limits it to the allowed axis and range. Both paths call the scroll callback
 * after they move the content, whereas setContentOffset moves it silently and unclamped.
 */
#include "engine/scene/ScrollView.h"

#include <algorithm>

namespace engine {
namespace {
const char* const kGlideKey = "scrollview.glide";
}

ScrollView* ScrollView::create(Size viewSize, Node* container) {
  return createObject<ScrollView>(viewSize, container);
}

bool ScrollView::init(Size viewSize, Node* container) {
  if (!Layer::init()) return false;
  // The container comes after Layer::init, because once it exists setContentSize resizes the
  // container and no longer this node.
  setContainer(container ? container : Node::create());
  setViewSize(viewSize);
  return true;
}

ScrollView::~ScrollView() { releaseTouch(); }

void ScrollView::setViewSize(Size s) {
  viewSize_ = s;
  // The qualified call skips the override, which would resize the container.
  Node::setContentSize(s);
  setClipRect(Rect(0, 0, s.width, s.height));
}

void ScrollView::setContainer(Node* container) {
  if (!container || container == container_) return;
  // A running glide aims at an offset meant for the old content, so it must not move the new one.
  stopGlide();
  if (container_) removeChild(container_, true);
  // With the anchor in the bottom-left corner, position equals content offset, and scaling the
  // container keeps that corner in place.
  container->setIgnoreAnchorPointForPosition(false);
  container->setAnchorPoint({0, 0});
  addChild(container);
  container_ = container;
}

void ScrollView::setContentSize(Size s) {
  // Layer::init sets a size before there is a container; that one is the node's own.
  if (!container_) {
    Node::setContentSize(s);
    return;
  }
  container_->setContentSize(s);
}

Size ScrollView::getContentSize() const {
  if (!container_) return Node::getContentSize();
  const Size s = container_->getContentSize();
  return {s.width * container_->getScaleX(), s.height * container_->getScaleY()};
}

void ScrollView::setContentOffset(Vec2 offset) {
  stopGlide();
  if (container_) container_->setPosition(offset);
}

Vec2 ScrollView::getContentOffset() const { return container_ ? container_->getPosition() : Vec2(); }

void ScrollView::setContentOffsetInDuration(Vec2 offset, float seconds) {
  // Written as a negation so that NaN also jumps straight to the target, like zero or a negative
  // time.
  if (!(seconds > 0)) {
    setContentOffset(offset);
    notify();
    return;
  }
  stopGlide();
  gliding_ = true;
  // Read after the old glide has stopped, so a new one continues from wherever the content is now.
  glideFrom_ = getContentOffset();
  glideTo_ = offset;
  glideTime_ = seconds;
  glideElapsed_ = 0;
  schedule(
      [this](float dt) {
        glideElapsed_ += dt;
        // Frame times are floats: an end within a microsecond counts as reached, so a 0.5 s glide takes
        // exactly 30 frames of 1/60 s.
        const float t = glideElapsed_ >= glideTime_ - 1e-6 ? 1.0f : static_cast<float>(glideElapsed_ / glideTime_);
        if (container_) container_->setPosition(glideFrom_ + (glideTo_ - glideFrom_) * t);
        // The glide ends before the callback runs, so the callback sees isGliding() false on the
        // last step and a glide it starts is not cancelled here.
        if (t >= 1) stopGlide();
        notify();
      },
      0, kGlideKey);
}

void ScrollView::stopGlide() {
  if (!gliding_) return;
  gliding_ = false;
  unschedule(kGlideKey);
}

Vec2 ScrollView::minContainerOffset() const {
  const Size c = getContentSize();
  // A view 300 high over content 1000 high gives -700; content 200 high gives 0, not 100.
  return {std::min(0.0f, viewSize_.width - c.width), std::min(0.0f, viewSize_.height - c.height)};
}

Vec2 ScrollView::clampOffset(Vec2 o) const {
  const Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
  if (direction_ != Direction::Vertical) o.x = std::clamp(o.x, lo.x, hi.x);
  if (direction_ != Direction::Horizontal) o.y = std::clamp(o.y, lo.y, hi.y);
  return o;
}

void ScrollView::scrollBy(Vec2 d) {
  if (!container_) return;
  if (direction_ == Direction::Vertical) d.x = 0;
  if (direction_ == Direction::Horizontal) d.y = 0;
  const Vec2 before = container_->getPosition();
  const Vec2 after = clampOffset(before + d);
  // Pushing against an edge changes nothing, so it does not notify.
  if (after == before) return;
  container_->setPosition(after);
  notify();
}

Rect ScrollView::viewRectInWorld() const {
  return getNodeToWorldTransform().applyRect(Rect(0, 0, viewSize_.width, viewSize_.height));
}

bool ScrollView::isTouchInside(const Touch* touch) const {
  if (!touch) return false;
  for (const Node* n = this; n; n = n->getParent())
    if (!n->isVisible()) return false;
  const Rect r = viewRectInWorld();
  // A view squashed to nothing (a closed tray scaled to 0) takes no touches.
  if (!(r.size.width > 0) || !(r.size.height > 0)) return false;
  return r.containsPoint(touch->getLocation());
}

bool ScrollView::touchBegan(Touch* touch) {
  if (tracked_) return false;
  // Reset even when the touch then misses the view, but not for a second finger during a drag.
  touchMoved_ = false;
  if (!isTouchInside(touch)) return false;
  stopGlide();
  tracked_ = touch;
  tracked_->retain();
  startLocal_ = lastLocal_ = convertToNodeSpace(touch->getLocation());
  return true;
}

void ScrollView::touchMoved(Touch* touch) {
  if (!touch || touch != tracked_) return;
  const Vec2 p = convertToNodeSpace(touch->getLocation());
  if (!touchMoved_) {
    // The threshold is measured in world space, while scrolling uses the view's own space so that
    // content keeps up with the finger in a scaled view.
    if (touch->getLocation().distance(touch->getStartLocation()) <= threshold_) return;
    // The finger left the tap zone: catch up with everything it moved so far.
    touchMoved_ = true;
    lastLocal_ = startLocal_;
  }
  scrollBy(p - lastLocal_);
  // Advances even when the edge stopped the content, so reversing the finger moves it back at
  // once.
  lastLocal_ = p;
}

void ScrollView::touchEnded(Touch* touch) {
  if (touch && touch == tracked_) releaseTouch();
}

void ScrollView::releaseTouch() {
  if (!tracked_) return;
  tracked_->release();
  tracked_ = nullptr;
}

void ScrollView::onTouchesBegan(const TouchSet& touches) {
  for (Touch* t : touches)
    if (touchBegan(t)) return;
}

void ScrollView::onTouchesMoved(const TouchSet& touches) {
  for (Touch* t : touches) touchMoved(t);
}

void ScrollView::onTouchesEnded(const TouchSet& touches) {
  for (Touch* t : touches) touchEnded(t);
}

void ScrollView::onTouchesCancelled(const TouchSet& touches) {
  for (Touch* t : touches) touchCancelled(t);
}

void ScrollView::onExit() {
  releaseTouch();  // a finger that was scrolling when the view left the screen is let go
  Layer::onExit();
}

}  // namespace engine
