#pragma once
// Scene switches that play over time. During a transition both scenes exist and neither takes input;
// the incoming scene enters at the start, the outgoing scene exits at the end and is then released.
#include <algorithm>

#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
 public:
  enum class Kind { Fade, SlideInL, SlideInR, MoveInL };
  bool initTransition(float duration, Scene* incoming, Kind kind, Color3B color);
  const char* typeName() const override { return "TransitionScene"; }
  bool isTransition() const override { return true; }
  Scene* getInScene() const { return in_.get(); }
  Scene* getOutScene() const { return out_.get(); }
  float getDuration() const { return duration_; }
  float progress() const { return duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f; }

  // Called by the director when the transition becomes the running scene.
  void start(Scene* outgoing);
  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 protected:
  ~TransitionScene() override;

 private:
  void step(float dt);
  void placeScenes();
  void finish();

  RefPtr<Scene> in_;
  RefPtr<Scene> out_;
  float duration_ = 0;
  float elapsed_ = 0;
  Kind kind_ = Kind::Fade;
  Color3B color_ = Color3B::black();
  bool finished_ = false;
};

struct TransitionFade {
  static TransitionScene* create(float duration, Scene* scene, Color3B color = Color3B::black());
};
// Incoming enters from the left while the outgoing leaves to the right.
struct TransitionSlideInL {
  static TransitionScene* create(float duration, Scene* scene);
};
// Incoming enters from the right while the outgoing leaves to the left.
struct TransitionSlideInR {
  static TransitionScene* create(float duration, Scene* scene);
};
// Incoming moves in from the left over the outgoing, which stays.
struct TransitionMoveInL {
  static TransitionScene* create(float duration, Scene* scene);
};

}  // namespace engine
