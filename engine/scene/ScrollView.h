#pragma once
// A window onto a larger node. The view is a rectangle of `viewSize` whose bottom-left corner sits at
// the scroll view's position (like a layer); it clips what it holds to that rectangle. The content is a
// container node whose position inside the view is the content offset: offset (0, 0) puts the content's
// bottom-left corner on the view's bottom-left corner. A vertical list taller than the view thus scrolls
// between offset y = viewHeight - contentHeight (its top edge at the view's top) and 0 (its bottom edge
// at the view's bottom). setContentSize()/getContentSize() on a scroll view mean the container's size;
// the node's own size (bounding box, clip) is the view size.
//
// Touches. The scroll view follows one finger at a time through touchBegan / touchMoved / touchEnded /
// touchCancelled. Two ways to feed it, use one:
// - setTouchEnabled(true) (it is a layer): the director hands it touches by itself;
// - leave touch handling off and forward the owning layer's touches to those four calls.
// A touch counts only when it begins inside the visible view rectangle (world space, every ancestor
// visible). The content starts to follow the finger once it has moved more than the move threshold
// from where it went down; from then on isTouchMoved() is true, so the game can tell a drag that
// scrolled from a tap. isTouchMoved() keeps its value after the finger lifts, until the next touch
// begins, so handlers that run before or after the scroll view's own see the same answer.
// Dragging moves the content along the scroll direction only and stops at the content's edges (no
// bounce). setContentOffset() places the content exactly where asked (no clamping), so a game may set
// the offset before it sets the content size; setContentOffsetInDuration() glides there linearly and a
// new touch on the view stops the glide.
#include <functional>

#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"

namespace engine {

class ScrollView : public Layer {
 public:
  enum class Direction { Horizontal, Vertical, Both };
  static constexpr float kDefaultMoveThreshold = 8;  // points

  static ScrollView* create(Size viewSize, Node* container = nullptr);
  bool init(Size viewSize, Node* container);
  const char* typeName() const override { return "ScrollView"; }

  void setViewSize(Size s);
  Size getViewSize() const { return viewSize_; }
  void setDirection(Direction d) { direction_ = d; }
  Direction getDirection() const { return direction_; }
  // The content; a plain node is made when none is given. Replacing it removes the old one.
  void setContainer(Node* container);
  Node* getContainer() const { return container_; }
  // The container's content size (its extent for scrolling, times its scale).
  void setContentSize(Size s) override;
  Size getContentSize() const;

  void setContentOffset(Vec2 offset);
  Vec2 getContentOffset() const;
  void setContentOffsetInDuration(Vec2 offset, float seconds);
  bool isGliding() const { return gliding_; }
  // Offsets touch scrolling keeps to: minContainerOffset() shows the content's far end (right or top
  // edge at the view's edge), maxContainerOffset() is (0, 0). Content smaller than the view stays at 0.
  Vec2 minContainerOffset() const;
  Vec2 maxContainerOffset() const { return {0, 0}; }

  void setTouchMoveThreshold(float points) { threshold_ = points; }
  float getTouchMoveThreshold() const { return threshold_; }
  bool isTouchMoved() const { return touchMoved_; }
  bool isDragging() const { return tracked_ != nullptr; }
  // Called after every change of the offset made by touch or glide.
  void setOnScroll(std::function<void(ScrollView*)> cb) { onScroll_ = std::move(cb); }

  // The view rectangle in world space.
  Rect viewRectInWorld() const;
  // True when the point lies in the view and the view is shown.
  bool isTouchInside(const Touch* touch) const;

  // True when the scroll view took the touch (it began inside the view and no other finger is tracked).
  bool touchBegan(Touch* touch);
  void touchMoved(Touch* touch);
  void touchEnded(Touch* touch);
  void touchCancelled(Touch* touch) { touchEnded(touch); }
  // Lets go of the finger being followed, e.g. when the game takes it to drag an item out of the list.
  void releaseTouch();

  // Layer entry points: the first touch of each set.
  void onTouchesBegan(const TouchSet& touches) override;
  void onTouchesMoved(const TouchSet& touches) override;
  void onTouchesEnded(const TouchSet& touches) override;
  void onTouchesCancelled(const TouchSet& touches) override;

  void onExit() override;

 protected:
  ~ScrollView() override;

 private:
  Vec2 clampOffset(Vec2 offset) const;
  void scrollBy(Vec2 worldDelta);
  void stopGlide();
  void notify() {
    if (onScroll_) onScroll_(this);
  }

  Size viewSize_;
  Direction direction_ = Direction::Vertical;
  Node* container_ = nullptr;  // a child
  float threshold_ = kDefaultMoveThreshold;
  Touch* tracked_ = nullptr;   // retained while followed
  Vec2 startLocal_, lastLocal_;  // the finger in the view's space
  bool touchMoved_ = false;
  bool gliding_ = false;
  Vec2 glideFrom_, glideTo_;
  double glideTime_ = 0, glideElapsed_ = 0;
  std::function<void(ScrollView*)> onScroll_;
};

}  // namespace engine
