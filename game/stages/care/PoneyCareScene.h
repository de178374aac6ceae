#pragma once
// Lola's care: rash cream put on three spots of her coat and rubbed in, the blow-dryer held on a patch
// of her mane for ten seconds, and the perfume held over her until she is dry. No tool is ever locked.
// Three ticks reveal the next button, which leads to the story card of the dress-up.
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/stages/care/BlowDryerTask.h"
#include "game/stages/care/CareStage.h"
#include "game/stages/care/CreamTask.h"
#include "game/stages/care/PerfumeTask.h"

class PoneyCareScene : public care::CareStage {
 public:
  PoneyCareScene();
  static engine::Scene* scene();
  static PoneyCareScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;

  void applycream(engine::Vec2 point, int spot) { cream.applycream(point, spot); }
  void cleandust() { perfume.cleandust(); }

  const care::CreamTask& getCream() const { return cream; }
  const care::BlowDryerTask& getBlowDryer() const { return blowDryer; }
  const care::PerfumeTask& getPerfume() const { return perfume; }

 private:
  engine::Sprite* torso = nullptr;
  care::CreamTask cream;
  care::BlowDryerTask blowDryer;
  care::PerfumeTask perfume;
};
