#pragma once
// Max's care: the comb on his head opens a close-up of his hair where eight germs jump (tap each one
// clear of the hair), the perfume held over him until he is dry, and the blow-dryer held on his tuft
// for ten seconds. Three ticks reveal the next button, which leads to the story card of the dress-up.
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/stages/care/BlowDryerTask.h"
#include "game/stages/care/CareStage.h"
#include "game/stages/care/GermGame.h"
#include "game/stages/care/PerfumeTask.h"

class PugDogCareScene : public care::CareStage {
 public:
  PugDogCareScene();
  static engine::Scene* scene();
  static PugDogCareScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;

  bool KillGerms(engine::Vec2 p) { return germGame.KillGerms(p); }
  void GermsMiniGameCompleted() { germGame.GermsMiniGameCompleted(); }
  void cleandust() { perfume.cleandust(); }

  const care::GermGame& getGermGame() const { return germGame; }
  const care::PerfumeTask& getPerfume() const { return perfume; }
  const care::BlowDryerTask& getBlowDryer() const { return blowDryer; }

 private:
  engine::Sprite* torso = nullptr;
  care::GermGame germGame;
  care::PerfumeTask perfume;
  care::BlowDryerTask blowDryer;
};
