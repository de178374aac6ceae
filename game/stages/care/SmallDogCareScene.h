#pragma once
// Buddy's care: the magnifying glass on his coat opens a close-up of his hair where eight germs jump
// (tap each one clear of the hair), the perfume held over him until he is dry, and the hair brush
// drawn over him until he is brushed. Three ticks reveal the next button, which leads to the story
// card of the dress-up.
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/stages/care/BrushTask.h"
#include "game/stages/care/GermGame.h"
#include "game/stages/care/PerfumeTask.h"
#include "game/stages/care/CareStage.h"

class SmallDogCareScene : public care::CareStage {
 public:
  SmallDogCareScene();
  static engine::Scene* scene();
  static SmallDogCareScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;

  // His sparkle goes off with the smile and again with the voice.
  void BabyGetshappy() override;

  // The germ game's own steps.
  bool KillGerms(engine::Vec2 p) { return germGame.KillGerms(p); }
  void GermsMiniGameCompleted() { germGame.GermsMiniGameCompleted(); }
  void ShowGermBlast(engine::Sprite* germ) { germGame.ShowGermBlast(germ); }
  void PlayGermsJumpSound() { care::GermGame::PlayGermsJumpSound(); }
  void PlayRandomSound() { care::GermGame::PlayRandomSound(); }
  engine::Vec2 getrandomStartPoint() const { return germGame.getrandomStartPoint(); }
  engine::Vec2 getrandomEndPoint() const { return germGame.getrandomEndPoint(); }
  engine::Vec2 getSmallrandomStartPoint() const { return germGame.getSmallrandomStartPoint(); }
  engine::Vec2 getSmallrandomEndPoint() const { return germGame.getSmallrandomEndPoint(); }
  void movetoRandomPoint(engine::Sprite* germ) { germGame.movetoRandomPoint(germ); }
  void moveSmalltoRandomPoint(engine::Sprite* germ) { germGame.moveSmalltoRandomPoint(germ); }
  // One drying step of the perfume.
  void cleandust() { perfume.cleandust(); }

  const care::GermGame& getGermGame() const { return germGame; }
  const care::PerfumeTask& getPerfume() const { return perfume; }
  const care::BrushTask& getBrush() const { return brush; }

 private:
  void buildFigure();
  void buildGermGame();
  void buildPerfume();
  void buildBrush();

  care::GermGame germGame;
  care::PerfumeTask perfume;
  care::BrushTask brush;
};
