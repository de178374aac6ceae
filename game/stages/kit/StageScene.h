#pragma once
// What every stage scene is built on: one full-screen layer with the patient's face and voice, the top
// bar, the progress bar, the task ticks and the next-button reveal. A scene derives from it, builds its
// own tools and targets from its layout tables and writes its touch handlers in its own order, calling
// the kit's pieces. The kit methods keep the names the scenes have always used.
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/PatientFigure.h"
#include "game/stages/kit/ProgressBar.h"
#include "game/stages/kit/StageBackdrop.h"
#include "game/stages/kit/StageCompletion.h"
#include "game/stages/kit/TopBar.h"

namespace kit {

// How a scene's copy of the shared rules differs.
struct StageRules {
  std::string analyticsName{};  // sent when the scene is built
  int tickGoal = 3;             // ticks that reveal the next button
  bool tickMakesHappy = false;  // showtooltick starts with BabyGetshappy
  float happySeconds = 1.1f;    // the happy mouth's time
  float voiceDelay = 0.2f;      // from the smile to the voice
  // The happy mouth is on from the start (care scenes): the reaction only stills the normal mouth
  // and shows the happy one, then the voice.
  bool smileStays = false;
};

class StageScene : public engine::Layer {
 public:
  // Lips chatter.
  void LipsStartBlink();
  // Happy reaction: the happy mouth for a moment, then the voice.
  virtual void BabyGetshappy();
  // Patient voice: restarts the sparkle (if the scene has one) and plays the patient's sound.
  virtual void PlayCatSound();
  void PlayToolComingSound();
  // Progress bar and more-apps button take turns in the top line.
  void showbar();
  void hidebar();
  // Task tick and Stage completion. A tick that has landed once never lands again.
  virtual void showtooltick(engine::Sprite* tick);
  // Frame animation from the frame cache ("scissor big_%d.png", 2 frames, 0.15 s each).
  engine::Animate* Animation(int count, const std::string& format, float delay, bool restore);
  // Random wanderer.
  engine::Vec2 getrandompoint();
  void movetorandompoint(engine::Node* node);

  // Per-frame hooks (pieces that count time, like a dryer or a torch): each runs every frame with
  // the frame's time step, in the order they were added. The first one turns the frame updates on.
  void everyFrame(std::function<void(float)> hook);
  void update(float dt) override;

  int getTickCount() const { return completion.tickCount(); }
  const StageRules& getRules() const { return rules; }

 protected:
  explicit StageScene(StageRules stageRules);

  // Scene shell, first half: the base layer, the analytics event, the window size, the backdrop.
  // False when the layer could not be initialised.
  bool beginStage(const std::string& backgroundFile);
  // Scene shell, last step: the bar hides and touches come on (all at once).
  void finishStage();

  // A tool's goal reached at its release: the task-complete sound, the counter back to 0, the tick.
  void completeTask(int& counter, engine::Sprite* tick);
  // The one touch of a set that the handlers use, in design space.
  static engine::Vec2 touchPoint(const engine::TouchSet& touches);

  StageRules rules;
  int character = 1;
  engine::Size winSize;
  StageBackdrop backdrop;
  PatientFigure figure;
  TopBar topBar;
  ProgressBar bar;
  StageCompletion completion;
  engine::ParticleSystem* sparkle = nullptr;
  engine::ParticleSystem* cleanBurst = nullptr;

 private:
  std::vector<std::function<void(float)>> frameHooks_;
};

}  // namespace kit
