#pragma once
// Luna's care: her claws clipped in a close-up of her front legs, the perfume held over her until she
// is dry, and the small brush drawn over her coat until she is brushed. Three ticks reveal the next
// button, which leads to the story card of the dress-up.
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/stages/care/BrushTask.h"
#include "game/stages/care/CareStage.h"
#include "game/stages/care/NailTask.h"
#include "game/stages/care/PerfumeTask.h"

class LunaCareScene : public care::CareStage {
 public:
  LunaCareScene();
  static engine::Scene* scene();
  static LunaCareScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;

  // One drying step of the perfume.
  void cleandust() { perfume.cleandust(); }

  const care::NailTask& getNails() const { return nails; }
  const care::PerfumeTask& getPerfume() const { return perfume; }
  const care::BrushTask& getBrush() const { return brush; }

 private:
  engine::Sprite* torso = nullptr;
  care::NailTask nails;
  care::PerfumeTask perfume;
  care::BrushTask brush;
};
