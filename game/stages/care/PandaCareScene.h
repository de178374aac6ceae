#pragma once
// Sammy's care: first the torch on the germs in his ear, for five seconds in all, which opens the X-ray
// germ hunt; back from the hunt (with the ear ticked) a cotton ball into the cleaned ear and the
// perfume held over him until he is dry. Until the ear is done the other two panels only point at the
// torch. Three ticks reveal the next button, which leads to the story card of the dress-up.
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/stages/care/CareStage.h"
#include "game/stages/care/PerfumeTask.h"
#include "game/stages/kit/ToolPanel.h"

class PandaCareScene : public care::CareStage {
 public:
  // True while Sammy's ear still holds germs: the X-ray hunt is still to do. The hunt clears it when
  // it is won; leaving this scene by next or home sets it again.
  static bool flagearminigame;

  static constexpr float kEarPerSecond = 0.2f;

  PandaCareScene();
  static engine::Scene* scene();
  static PandaCareScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;

  void cleandust() { perfume.cleandust(); }

  const care::PerfumeTask& getPerfume() const { return perfume; }
  float earProgress() const { return earProgress_; }
  bool earColliding() const { return earColliding_; }

 private:
  void buildFigure();
  void buildEar();
  void frame(float dt);
  // The pointing hand over the torch, for 2 s.
  void pointAtTorch();

  engine::Sprite* torso = nullptr;
  kit::ToolPanel torchPanel;  // torchPanel with torchTick
  engine::Sprite* torch = nullptr;
  engine::Sprite* torchBeam = nullptr;  // never shown: the lit patch
  engine::Sprite* earGerms = nullptr;
  engine::Sprite* hintHand = nullptr;
  engine::Sprite* earArrow = nullptr;
  kit::ToolPanel cottonPanel;  // cottonPanel with cottonTick
  engine::Sprite* cotton = nullptr;
  engine::Sprite* cottonInEar = nullptr;
  bool cottonEnabled = true;
  care::PerfumeTask perfume;

  bool earColliding_ = false;
  bool xrayPending_ = true;
  float earProgress_ = 0;
};
