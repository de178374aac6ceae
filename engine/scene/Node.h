#pragma once
// The scene-graph node. Rotation is in degrees, positive clockwise on screen. Children are drawn in
// z order (ties in order of adding); children with negative z draw before the node's own content.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
 public:
  Node();
  static Node* create();
  virtual bool init() { return true; }
  // Type name shown in dumps ("Node", "Sprite", "Layer", ...).
  virtual const char* typeName() const { return "Node"; }

  // --- geometry
  void setPosition(Vec2 p) { position_ = p; dirty_ = true; }
  void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition(x, position_.y); }
  void setPositionY(float y) { setPosition(position_.x, y); }
  virtual void setAnchorPoint(Vec2 a) { anchor_ = a; dirty_ = true; }
  Vec2 getAnchorPoint() const { return anchor_; }
  Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
  virtual void setContentSize(Size s) { size_ = s; dirty_ = true; }
  Size getContentSize() const { return size_; }
  // Layers and scenes place their bottom-left corner at the position but still scale about the anchor.
  void setIgnoreAnchorPointForPosition(bool v) { ignoreAnchor_ = v; dirty_ = true; }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; dirty_ = true; }
  void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; dirty_ = true; }
  void setScaleX(float s) { scaleX_ = s; dirty_ = true; }
  void setScaleY(float s) { scaleY_ = s; dirty_ = true; }
  // The uniform scale; with different axis scales it is the x scale.
  float getScale() const { return scaleX_; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  void setRotation(float degrees) { rotation_ = degrees; dirty_ = true; }
  float getRotation() const { return rotation_; }

  // --- looks
  virtual void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  virtual void setOpacity(uint8_t o);
  uint8_t getOpacity() const { return opacity_; }
  uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
  virtual void setColor(Color3B c);
  Color3B getColor() const { return color_; }
  Color3B getDisplayedColor() const { return displayedColor_; }
  // Off by default: a parent's opacity and colour reach its children only when cascading is on.
  void setCascadeOpacityEnabled(bool v);
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setCascadeColorEnabled(bool v);
  bool isCascadeColorEnabled() const { return cascadeColor_; }

  // --- identity
  void setTag(int t) { tag_ = t; }
  int getTag() const { return tag_; }
  void setName(const std::string& n) { name_ = n; }
  const std::string& getName() const { return name_; }

  // --- tree
  void addChild(Node* child);
  void addChild(Node* child, int z);
  void addChild(Node* child, int z, int tag);
  Node* getParent() const { return parent_; }
  const std::vector<Node*>& getChildren() const { return children_; }
  size_t getChildrenCount() const { return children_.size(); }
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  // Depth-first search of the whole subtree, this node included.
  Node* findByName(const std::string& name, bool visibleOnly = false);
  void removeFromParent() { removeFromParentAndCleanup(true); }
  void removeFromParentAndCleanup(bool cleanup);
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren() { removeAllChildrenWithCleanup(true); }
  void removeAllChildrenWithCleanup(bool cleanup);
  void reorderChild(Node* child, int z);
  void setLocalZOrder(int z);
  void setZOrder(int z) { setLocalZOrder(z); }
  int getLocalZOrder() const { return z_; }
  int getZOrder() const { return z_; }
  // Children in drawing order (stable by z, then by order of adding).
  const std::vector<Node*>& sortedChildren();

  // --- transforms
  Affine getNodeToParentTransform() const;
  Affine getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
  Affine getNodeToWorldTransform() const;
  Affine getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 world) const { return getWorldToNodeTransform().apply(world); }
  Vec2 convertToWorldSpace(Vec2 local) const { return getNodeToWorldTransform().apply(local); }
  // Same, relative to the anchor point.
  Vec2 convertToNodeSpaceAR(Vec2 world) const { return convertToNodeSpace(world) - getAnchorPointInPoints(); }
  Vec2 convertToWorldSpaceAR(Vec2 local) const { return convertToWorldSpace(local + getAnchorPointInPoints()); }
  Vec2 convertTouchToNodeSpace(const Touch* touch) const;
  Vec2 convertTouchToNodeSpaceAR(const Touch* touch) const;
  // Axis-aligned box of the transformed content rectangle, in the parent's space.
  Rect getBoundingBox() const;
  // The same box in world space.
  Rect getWorldBoundingBox() const;

  // --- actions
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  Action* getActionByTag(int tag) const;
  size_t getNumberOfRunningActions() const;

  // --- scheduling (paused with the node)
  void scheduleUpdate();
  void unscheduleUpdate();
  virtual void update(float /*dt*/) {}
  // Calls `callback(dt)` every `interval` seconds (0: every frame), under `key`.
  void schedule(std::function<void(float)> callback, float interval, const std::string& key);
  void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
  void unschedule(const std::string& key);
  bool isScheduled(const std::string& key) const;
  void unscheduleAllCallbacks();
  // Pauses or resumes this node's actions and schedules.
  void pause();
  void resume();

  // --- lifecycle
  virtual void onEnter();
  virtual void onEnterTransitionDidFinish();
  virtual void onExitTransitionDidStart();
  virtual void onExit();
  // Stops the node's actions and schedules, and those of its subtree.
  virtual void cleanup();
  bool isRunning() const { return running_; }

  // --- drawing
  void visit(Renderer& renderer, const Affine& parentToWorld);
  virtual void draw(Renderer& /*renderer*/, const Affine& /*nodeToWorld*/) {}
  // A clip in the node's own space for its whole subtree (null rect: none).
  void setClipRect(const Rect& r) { clip_ = r; hasClip_ = true; }
  void clearClipRect() { hasClip_ = false; }
  bool hasClipRect() const { return hasClip_; }
  const Rect& clipRect() const { return clip_; }

  unsigned orderOfArrival() const { return arrival_; }

 protected:
  ~Node() override;
  virtual void updateDisplayedOpacity(uint8_t parentOpacity);
  virtual void updateDisplayedColor(Color3B parentColor);

 private:
  friend class NodeAccess;
  void detachChild(Node* child, bool cleanup);
  void insertChild(Node* child, int z);

  Vec2 position_;
  Vec2 anchor_;
  Size size_;
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0;
  bool ignoreAnchor_ = false;
  bool visible_ = true;
  uint8_t opacity_ = 255, displayedOpacity_ = 255;
  Color3B color_, displayedColor_;
  bool cascadeOpacity_ = false, cascadeColor_ = false;
  int tag_ = 0;
  std::string name_;
  int z_ = 0;
  unsigned arrival_ = 0;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;  // retained
  std::vector<Node*> sorted_;
  bool sortDirty_ = true;
  bool running_ = false;
  bool hasClip_ = false;
  Rect clip_;
  mutable bool dirty_ = true;
  mutable Affine local_;

 public:
  Node(const Node&) = delete;
};

}  // namespace engine
