#pragma once
// Trixie's care: rash cream on three spots of her coat (then rubbed in), her claws clipped in a
// close-up of her front legs, and perfume sprayed over her until she is dry. Three ticks reveal the
// next button, which leads to the story card of the dress-up.
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/stages/care/CreamTask.h"
#include "game/stages/care/NailTask.h"
#include "game/stages/care/PerfumeTask.h"
#include "game/stages/care/CareStage.h"

class CareScene : public care::CareStage {
 public:
  CareScene();
  static engine::Scene* scene();
  static CareScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;

  // One splash of cream at a world point for spot 1..3.
  void applycream(engine::Vec2 point, int spot);
  // One drying step of the perfume.
  void cleandust();

  const care::CreamTask& getCream() const { return cream; }
  const care::NailTask& getNails() const { return nails; }
  const care::PerfumeTask& getPerfume() const { return perfume; }

 private:
  void buildFigure();
  void buildParticles();
  void buildCream();
  void buildNails();
  void buildPerfume();

  engine::Sprite* torso = nullptr;
  care::CreamTask cream;
  care::NailTask nails;
  care::PerfumeTask perfume;
};
