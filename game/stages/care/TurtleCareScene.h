#pragma once
// Sandy's care: her claws clipped in a close-up of her legs, the perfume held over her until she is
// dry, and rash cream put on three spots of her upper body and rubbed in. Three ticks reveal the next
// button, which leads to the story card of the dress-up.
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/stages/care/CareStage.h"
#include "game/stages/care/CreamTask.h"
#include "game/stages/care/NailTask.h"
#include "game/stages/care/PerfumeTask.h"

class TurtleCareScene : public care::CareStage {
 public:
  TurtleCareScene();
  static engine::Scene* scene();
  static TurtleCareScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;

  void applycream(engine::Vec2 point, int spot) { cream.applycream(point, spot); }
  void cleandust() { perfume.cleandust(); }

  const care::CreamTask& getCream() const { return cream; }
  const care::NailTask& getNails() const { return nails; }
  const care::PerfumeTask& getPerfume() const { return perfume; }

 private:
  engine::Sprite* torso = nullptr;
  care::NailTask nails;
  care::PerfumeTask perfume;
  care::CreamTask cream;
};
