/*
 * Keeps a tree of reference-counted nodes and carries transforms, colour, opacity, lifecycle
 * events and drawing down through it. A parent holds one reference to each child, taken in
 * addChild() and given back in detachChild() or the destructor. Setters mark the local transform
 * and the drawing order as stale, and both are rebuilt on the next read. Actions and schedules
 * live in the Director's managers, keyed by node; onEnter() resumes them and onExit() pauses them,
 * so they advance only while the node is in a running tree.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/actions/ActionManager.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// One counter for all nodes: a higher number means added or reordered later, which settles the
// order of siblings with equal z.
unsigned g_arrival = 0;
ActionManager& actions() { return Director::getInstance()->getActionManager(); }
Scheduler& scheduler() { return Director::getInstance()->getScheduler(); }
}  // namespace

Node::Node() = default;

Node::~Node() {
  // Children outlive nothing of ours; a node being destroyed has no running actions (cleanup ran or it
  // never ran any), but be safe against a node dropped without cleanup.
  actions().removeAllActionsFromTarget(this);
  scheduler().unscheduleAllForTarget(this);
  for (Node* c : children_) {
    // A child that someone else still retains survives the release, so its parent pointer is
    // cleared first.
    c->parent_ = nullptr;
    c->release();
  }
}

Node* Node::create() { return createObject<Node>(); }

void Node::setOpacity(uint8_t o) {
  opacity_ = o;
  // The parent's displayed value already includes its own ancestors' share, so one level up is
  // enough.
  uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
  updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
  // The product is computed as int, so it can't overflow a byte: 128 under a parent at 128 gives
  // 16384 / 255 = 64.
  displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
  if (cascadeOpacity_)
    for (Node* c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setColor(Color3B c) {
  color_ = c;
  Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::white();
  updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(Color3B p) {
  displayedColor_ = {static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
                     static_cast<uint8_t>(color_.b * p.b / 255)};
  if (cascadeColor_)
    for (Node* c : children_) c->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeOpacityEnabled(bool v) {
  cascadeOpacity_ = v;
  // Switching cascading off passes 255, which puts the children back to their own opacity.
  for (Node* c : children_) c->updateDisplayedOpacity(v ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool v) {
  cascadeColor_ = v;
  for (Node* c : children_) c->updateDisplayedColor(v ? displayedColor_ : Color3B::white());
}

// ---------------------------------------------------------------- tree

void Node::addChild(Node* child) { addChild(child, child ? child->z_ : 0); }

void Node::addChild(Node* child, int z, int tag) {
  if (!child) return;
  // Set before the child is added, so its onEnter() already sees the tag when this node is
  // running.
  child->tag_ = tag;
  addChild(child, z);
}

void Node::addChild(Node* child, int z) {
  if (!child) return;
  assert(child->parent_ == nullptr && "a node has one parent");
  if (child->parent_) return;
  child->retain();
  child->parent_ = this;
  insertChild(child, z);
  // A child may arrive with displayed values from a former parent or from none, so both are worked
  // out again before it enters.
  child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
  child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::white());
  // A running parent has had its own enter calls already, so the child gets both here; otherwise
  // it waits for the parent's onEnter().
  if (running_) {
    child->onEnter();
    child->onEnterTransitionDidFinish();
  }
}

void Node::insertChild(Node* child, int z) {
  child->z_ = z;
  child->arrival_ = ++g_arrival;
  children_.push_back(child);
  sortDirty_ = true;
}

Node* Node::getChildByTag(int tag) const {
  for (Node* c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

Node* Node::findByName(const std::string& name, bool visibleOnly) {
  // A hidden node ends the search for its whole subtree, even if nodes below it are flagged
  // visible.
  if (visibleOnly && !visible_) return nullptr;
  if (name_ == name) return this;
  for (Node* c : sortedChildren())
    if (Node* hit = c->findByName(name, visibleOnly)) return hit;
  return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
  if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
  if (!child) return;
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;
  // Taken out of the list before the exit callbacks run, so they see the parent without this
  // child. The parent's reference still keeps it alive until detachChild() releases it.
  children_.erase(it);
  sortDirty_ = true;
  detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
  if (child->running_) {
    child->onExitTransitionDidStart();
    child->onExit();
  }
  if (cleanup) child->cleanup();
  // The exit callbacks and cleanup() still see the parent. The release comes last because it may
  // destroy the child.
  child->parent_ = nullptr;
  child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
  std::vector<Node*> old;
  // The list is emptied first, so callbacks that add or remove children work on the new list and
  // don't disturb the loop.
  std::swap(old, children_);
  sorted_.clear();
  sortDirty_ = true;
  for (Node* c : old) detachChild(c, cleanup);
}

void Node::reorderChild(Node* child, int z) {
  if (!child || child->parent_ != this) return;
  child->z_ = z;
  // A fresh number puts the child behind its siblings of equal z, even when z itself hasn't
  // changed.
  child->arrival_ = ++g_arrival;
  sortDirty_ = true;
}

void Node::setLocalZOrder(int z) {
  if (parent_) parent_->reorderChild(this, z);
  else z_ = z;
}

const std::vector<Node*>& Node::sortedChildren() {
  if (sortDirty_) {
    sorted_ = children_;
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const Node* a, const Node* b) {
      return a->z_ != b->z_ ? a->z_ < b->z_ : a->arrival_ < b->arrival_;
    });
    sortDirty_ = false;
  }
  return sorted_;
}

// ---------------------------------------------------------------- transforms

Affine Node::getNodeToParentTransform() const {
  if (!dirty_) return local_;
  const Vec2 ap = getAnchorPointInPoints();
  // Adding the anchor offset here cancels the -ap shift below while the node is unscaled and
  // unrotated. With size 100 x 50, centre anchor and position (0, 0), the origin is (50, 25) and
  // the corner lands at (0, 0); at scale 2 it lands at (-50, -25).
  const Vec2 origin = ignoreAnchor_ ? position_ + ap : position_;
  // Clockwise on screen is negative in the y-up maths convention.
  local_ = Affine::translation(origin.x, origin.y) * Affine::rotation(-degToRad(rotation_)) *
           Affine::scaling(scaleX_, scaleY_) * Affine::translation(-ap.x, -ap.y);
  dirty_ = false;
  return local_;
}

Affine Node::getNodeToWorldTransform() const {
  Affine t = getNodeToParentTransform();
  // Each ancestor is multiplied on the left, so a point passes through the node's own transform
  // first and the root's last.
  for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
  return t;
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }
Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const { return convertToNodeSpaceAR(touch->getLocation()); }

Rect Node::getBoundingBox() const {
  return getNodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

Rect Node::getWorldBoundingBox() const {
  return getNodeToWorldTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

// ---------------------------------------------------------------- actions and schedules

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  // Added paused while the node isn't running; resume() in onEnter() starts it. The scheduling
  // calls below do the same.
  actions().addAction(action, this, !running_);
  return action;
}
void Node::stopAllActions() { actions().removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { actions().removeAction(action); }
void Node::stopActionByTag(int tag) { actions().removeActionByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return actions().getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const { return actions().numberOfRunningActionsInTarget(this); }

void Node::scheduleUpdate() {
  scheduler().schedule(this, "__update", [this](float dt) { update(dt); }, 0, !running_);
}
void Node::unscheduleUpdate() { scheduler().unschedule(this, "__update"); }
void Node::schedule(std::function<void(float)> cb, float interval, const std::string& key) {
  scheduler().schedule(this, key, std::move(cb), interval, !running_);
}
void Node::scheduleOnce(std::function<void(float)> cb, float delay, const std::string& key) {
  scheduler().scheduleOnce(this, key, std::move(cb), delay, !running_);
}
void Node::unschedule(const std::string& key) { scheduler().unschedule(this, key); }
bool Node::isScheduled(const std::string& key) const { return scheduler().isScheduled(this, key); }
void Node::unscheduleAllCallbacks() { scheduler().unscheduleAllForTarget(this); }

void Node::pause() {
  actions().pauseTarget(this);
  scheduler().pauseTarget(this);
}
void Node::resume() {
  actions().resumeTarget(this);
  scheduler().resumeTarget(this);
}

// ---------------------------------------------------------------- lifecycle

void Node::onEnter() {
  running_ = true;
  // Copy: a child's onEnter may add or remove siblings.
  std::vector<Node*> kids = children_;
  for (Node* c : kids) c->retain();
  for (Node* c : kids) {
    // Skips a child that an earlier sibling removed, and one added meanwhile that addChild() has
    // already entered because running_ is set.
    if (c->parent_ == this && !c->running_) c->onEnter();
    c->release();
  }
  resume();
}

void Node::onEnterTransitionDidFinish() {
  std::vector<Node*> kids = children_;
  for (Node* c : kids) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
  std::vector<Node*> kids = children_;
  for (Node* c : kids) c->onExitTransitionDidStart();
}

void Node::onExit() {
  pause();
  running_ = false;
  std::vector<Node*> kids = children_;
  // The extra reference keeps each child valid in the copy even if a sibling's onExit() removes
  // it.
  for (Node* c : kids) c->retain();
  for (Node* c : kids) {
    if (c->running_) c->onExit();
    c->release();
  }
}

void Node::cleanup() {
  stopAllActions();
  unscheduleAllCallbacks();
  for (Node* c : children_) c->cleanup();
}

// ---------------------------------------------------------------- drawing

void Node::visit(Renderer& renderer, const Affine& parentToWorld) {
  if (!visible_) return;
  const Affine world = parentToWorld * getNodeToParentTransform();
  // The scissor is the upright box around the transformed clip, so under rotation it covers more
  // than the clip itself. It must be popped at the end, or it would also cut later siblings.
  if (hasClip_) renderer.pushScissor(world.applyRect(clip_));
  const std::vector<Node*>& kids = sortedChildren();
  size_t i = 0;
  // i carries on into the second loop: with z values -1, 0, 2, one child is drawn behind this
  // node's content and two in front.
  for (; i < kids.size() && kids[i]->z_ < 0; ++i) kids[i]->visit(renderer, world);
  draw(renderer, world);
  for (; i < kids.size(); ++i) kids[i]->visit(renderer, world);
  if (hasClip_) renderer.popScissor();
}

}  // namespace engine
