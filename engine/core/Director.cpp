#include "engine/core/Director.h"

#include <algorithm>

#include "engine/core/MainQueue.h"
#include "engine/render/Renderer.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

namespace engine {

Director* Director::getInstance() {
  static Director* director = new Director();  // lives for the whole process
  return director;
}

Vec2 Director::convertViewToDesign(Vec2 p) const {
  const float sx = frameSize_.width > 0 ? designSize_.width / frameSize_.width : 1;
  const float sy = frameSize_.height > 0 ? designSize_.height / frameSize_.height : 1;
  return {p.x * sx, designSize_.height - p.y * sy};
}

void Director::runWithScene(Scene* scene) {
  if (!scene || running_) return;
  replaceScene(scene);
  setNextScene();
}

void Director::replaceScene(Scene* scene) {
  if (!scene || scene == next_) return;
  scene->retain();
  if (next_) next_->release();
  next_ = scene;
}

bool Director::isInTransition() const { return running_ && running_->isTransition(); }

void Director::setNextScene() {
  Scene* incoming = next_;
  next_ = nullptr;
  if (!incoming) return;
  Scene* outgoing = running_;
  ++sceneSerial_;
  auto* transition = incoming->isTransition() ? static_cast<TransitionScene*>(incoming) : nullptr;
  const bool fromTransition = outgoing && outgoing->isTransition();

  if (transition) {
    // The outgoing scene keeps running under the transition until it finishes.
    running_ = incoming;
    transition->start(outgoing);
    transition->onEnter();
    if (outgoing) outgoing->release();
    return;
  }
  if (fromTransition) {
    // The transition has already entered the incoming scene and retired the outgoing one.
    outgoing->onExit();
    outgoing->cleanup();
    running_ = incoming;
    outgoing->release();
    incoming->onEnterTransitionDidFinish();
    return;
  }
  if (outgoing) {
    outgoing->onExitTransitionDidStart();
    outgoing->onExit();
    outgoing->cleanup();
  }
  // Free the old screen before the new one enters, so two full screens never live at once.
  if (outgoing) outgoing->release();
  running_ = incoming;
  incoming->onEnter();
  incoming->onEnterTransitionDidFinish();
}

void Director::tick(float dt) {
  if (ended_) return;
  runMainThreadQueue();
  if (!animating_) {
    // In the background only the queue runs, but what its work made must not pile up until return.
    AutoreleasePool::instance().drain();
    return;
  }
  ++frames_;
  time_ += dt;
  actions_.update(dt);
  scheduler_.update(dt);
  if (next_) setNextScene();
  drawScene();
  AutoreleasePool::instance().drain();
}

void Director::drawScene() {
  if (renderer_) drawScene(*renderer_);
}

void Director::drawScene(Renderer& renderer) {
  renderer.beginFrame();
  renderer.showingScene(sceneSerial_, isInTransition());
  if (running_) running_->visit(renderer, Affine::identity());
  renderer.endFrame();
}

// ---------------------------------------------------------------- input

std::vector<Layer*> Director::inputLayers() const {
  std::vector<Layer*> out;
  if (!running_ || running_->isTransition()) return out;
  // Parent before children, children in the order they were added: the order layers entered.
  std::vector<Node*> stack{running_};
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    if (auto* l = dynamic_cast<Layer*>(n)) out.push_back(l);
    const auto& kids = n->getChildren();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
  }
  return out;
}

void Director::dispatchTouches(Phase phase, const std::vector<std::pair<int, Vec2>>& points) {
  TouchSet set;
  for (const auto& [id, p] : points) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [id = id](const auto& e) { return e.first == id; });
    if (phase == Phase::Began) {
      if (it != touches_.end()) continue;  // already down
      auto* t = new Touch();
      t->begin(id, p);
      touches_.emplace_back(id, t);
      set.push_back(t);
    } else {
      if (it == touches_.end()) continue;  // never began
      it->second->moveTo(p);
      set.push_back(it->second);
    }
  }
  if (set.empty()) return;
  for (Touch* t : set) t->retain();

  std::vector<Layer*> layers = inputLayers();
  for (Layer* l : layers) l->retain();
  for (Layer* l : layers) {
    // A handler may switch scenes or disable a layer; later layers of the old scene still get this set,
    // as they were registered when it arrived, but only while they still take touches.
    if (!l->isTouchEnabled() || !l->isRunning()) continue;
    switch (phase) {
      case Phase::Began: l->onTouchesBegan(set); break;
      case Phase::Moved: l->onTouchesMoved(set); break;
      case Phase::Ended: l->onTouchesEnded(set); break;
      case Phase::Cancelled: l->onTouchesCancelled(set); break;
    }
  }
  for (Layer* l : layers) l->release();

  if (phase == Phase::Ended || phase == Phase::Cancelled) {
    for (Touch* t : set) {
      auto it = std::find_if(touches_.begin(), touches_.end(), [t](const auto& e) { return e.second == t; });
      if (it != touches_.end()) {
        it->second->release();
        touches_.erase(it);
      }
    }
  }
  for (Touch* t : set) t->release();
}

void Director::handleTouchesBegin(const std::vector<std::pair<int, Vec2>>& t) { dispatchTouches(Phase::Began, t); }
void Director::handleTouchesMove(const std::vector<std::pair<int, Vec2>>& t) { dispatchTouches(Phase::Moved, t); }
void Director::handleTouchesEnd(const std::vector<std::pair<int, Vec2>>& t) { dispatchTouches(Phase::Ended, t); }
void Director::handleTouchesCancel(const std::vector<std::pair<int, Vec2>>& t) { dispatchTouches(Phase::Cancelled, t); }

void Director::handleKeyBack() {
  std::vector<Layer*> layers = inputLayers();
  for (Layer* l : layers) l->retain();
  for (Layer* l : layers)
    if (l->isKeypadEnabled() && l->isRunning()) l->onKeyBackClicked();
  for (Layer* l : layers) l->release();
}

void Director::handleAcceleration(const Acceleration& a) {
  std::vector<Layer*> layers = inputLayers();
  for (Layer* l : layers) l->retain();
  for (Layer* l : layers)
    if (l->isAccelerometerEnabled() && l->isRunning()) l->onAcceleration(a);
  for (Layer* l : layers) l->release();
}

void Director::reset() {
  for (auto& [id, t] : touches_) t->release();
  touches_.clear();
  if (next_) {
    next_->release();
    next_ = nullptr;
  }
  if (running_) {
    running_->onExit();
    running_->cleanup();
    running_->release();
    running_ = nullptr;
    ++sceneSerial_;
  }
  AutoreleasePool::instance().drain();
  actions_.removeAllActions();
  scheduler_.unscheduleAll();
  AutoreleasePool::instance().drain();
  designSize_ = {640, 960};
  frameSize_ = {640, 960};
  interval_ = 1.0 / 60.0;
  animating_ = true;
  ended_ = false;
  frames_ = 0;
  time_ = 0;
}

void Director::purge() {
  reset();
  // Releasing one object may hand others to the pool (a scene's last reference going with an action).
  for (int round = 0; round < 16 && AutoreleasePool::instance().size() > 0; ++round)
    AutoreleasePool::instance().drain();
  SpriteFrameCache::getInstance().removeAll();
  TextureCache::getInstance().removeAll();
  AutoreleasePool::instance().drain();
}

}  // namespace engine
