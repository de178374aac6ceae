/*
 * Runs two scenes side by side for a set time, then hands the incoming one to the director.
 * start() takes the outgoing scene and sets the first positions, onEnter() enters the incoming
 * scene and schedules step(), and step() advances time until finish() ends it. Neither scene is
 * added as a child here, so this class forwards enter, exit and drawing to them itself. Slides and
 * moves work through node positions, a fade through a coloured rectangle in draw().
 */
#include "engine/scene/Transition.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

bool TransitionScene::initTransition(float duration, Scene* incoming, Kind kind, Color3B color) {
  if (!incoming || !Scene::init()) return false;
  in_ = incoming;
  // A negative duration counts as zero, for which progress() is 1 and the first step finishes.
  duration_ = std::max(0.0f, duration);
  kind_ = kind;
  color_ = color;
  return true;
}

TransitionScene::~TransitionScene() = default;

void TransitionScene::start(Scene* outgoing) {
  out_ = outgoing;
  if (out_) out_->onExitTransitionDidStart();
  // Places both scenes before any step, so a slide does not show the incoming scene at its final
  // place first.
  placeScenes();
}

void TransitionScene::onEnter() {
  Scene::onEnter();
  in_->onEnter();
  schedule([this](float dt) { step(dt); }, 0, "__transition");
}

void TransitionScene::onExit() {
  Scene::onExit();
}

void TransitionScene::cleanup() {
  Scene::cleanup();
}

void TransitionScene::step(float dt) {
  // Keeps a late tick from running finish() a second time.
  if (finished_) return;
  elapsed_ += dt;
  placeScenes();
  // Frame times add up in float; a hair short of the duration is the end.
  if (elapsed_ >= duration_ - 1e-4f) finish();
}

void TransitionScene::placeScenes() {
  const float w = getContentSize().width;
  // Slides ease out (fast start, soft landing).
  const float t = std::sqrt(progress());
  // At progress 0.25, t is 0.5: with a width of 800, SlideInL has the incoming scene at -400 and
  // the outgoing one at 400.
  switch (kind_) {
    case Kind::SlideInL:
      in_->setPosition(-w + w * t, 0);
      if (out_) out_->setPosition(w * t, 0);
      break;
    case Kind::SlideInR:
      in_->setPosition(w - w * t, 0);
      if (out_) out_->setPosition(-w * t, 0);
      break;
    case Kind::MoveInL:
      in_->setPosition(-w + w * t, 0);
      break;
    case Kind::Fade:
      break;
  }
}

void TransitionScene::finish() {
  finished_ = true;
  unschedule("__transition");
  // Both scenes go back to the origin, so no slide offset stays on them afterwards.
  in_->setPosition(0, 0);
  if (out_) {
    out_->setPosition(0, 0);
    out_->onExit();
    out_->cleanup();
    out_ = nullptr;
  }
  // The handover comes last, after the outgoing scene has exited, been cleaned up and been let go.
  Director::getInstance()->replaceScene(in_.get());
}

void TransitionScene::draw(Renderer& renderer, const Affine& nodeToWorld) {
  const float p = progress();
  if (kind_ == Kind::Fade) {
    // First half: the outgoing scene darkens into the colour; second half: the incoming one appears.
    Scene* shown = p < 0.5f ? out_.get() : in_.get();
    if (shown) shown->visit(renderer, nodeToWorld);
    // The cover's opacity rises to 1 at the midpoint, where the shown scene changes unseen, and
    // falls again: progress 0.25 and 0.75 both give 0.5.
    const float a = p < 0.5f ? p * 2 : (1 - p) * 2;
    const Size s = getContentSize();
    renderer.fillRect(Rect(0, 0, s.width, s.height), nodeToWorld,
                      {color_.r, color_.g, color_.b, static_cast<uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255))},
                      BlendFunc{kBlendSrcAlpha, kBlendOneMinusSrcAlpha});
    return;
  }
  // The incoming scene is drawn second and so lies on top, which MoveInL depends on.
  if (out_) out_->visit(renderer, nodeToWorld);
  in_->visit(renderer, nodeToWorld);
}

namespace {
TransitionScene* make(float d, Scene* s, TransitionScene::Kind k, Color3B c) {
  auto* t = new TransitionScene();
  if (!t->initTransition(d, s, k, c)) {
    t->release();
    return nullptr;
  }
  t->autorelease();
  return t;
}
}  // namespace

TransitionScene* TransitionFade::create(float d, Scene* s, Color3B c) { return make(d, s, TransitionScene::Kind::Fade, c); }
TransitionScene* TransitionSlideInL::create(float d, Scene* s) { return make(d, s, TransitionScene::Kind::SlideInL, Color3B::black()); }
TransitionScene* TransitionSlideInR::create(float d, Scene* s) { return make(d, s, TransitionScene::Kind::SlideInR, Color3B::black()); }
TransitionScene* TransitionMoveInL::create(float d, Scene* s) { return make(d, s, TransitionScene::Kind::MoveInL, Color3B::black()); }

}  // namespace engine
