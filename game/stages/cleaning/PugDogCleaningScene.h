#pragma once
// Max's cleaning: all three tools are on the shelf from the start: a glass plucker (grip a piece of
// glass, then shake the phone to throw it away), a shaver (three tufts shaved until they drop) and a
// tissue (three wounds wiped clean, with a zoom on Max while it is out). Three ticks reveal the next
// button, which leads to the story card of the bath.
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/HintArrows.h"
#include "game/stages/kit/ShakePlucker.h"
#include "game/stages/kit/Shaver.h"
#include "game/stages/kit/StageScene.h"
#include "game/stages/kit/ToolPanel.h"
#include "game/stages/kit/ToolShelf.h"
#include "game/stages/kit/WipeRule.h"

class PugDogCleaningScene : public kit::StageScene {
 public:
  PugDogCleaningScene();
  static engine::Scene* scene();
  static PugDogCleaningScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;
  void onAcceleration(const engine::Acceleration& a) override;

  // The glass plucker grips the first piece under its tip (a world point).
  void PickGlasses(engine::Vec2 tip);
  // The thrown piece has fallen: the plucker goes back; the last piece lands the tick.
  void RemoveGlasses();
  // One wipe of the tissue over the wounds.
  void cleanwoud();
  // The tissue goes back into its box; with every wound clean the tissue's tick lands.
  void tissuecameback();

  size_t shardsLeft() const { return glass.pieces.size(); }
  bool isShakeArmed() const { return glass.shakeArmed; }
  int getTuftsShaved() const { return shaver.tuftsShaved; }
  int getWipeProgress() const { return wounds.progress(); }

 private:
  void buildFigure();
  void buildGlass();
  void buildShaver();
  void buildTissue();

  void tissuePickUp();
  void tissueRelease();

  kit::ToolShelf shelf;
  kit::ShakePlucker glass;  // glassPanel with glassTick, glassPlucker, the three shards
  kit::Shaver shaver;       // shaverPanel with shaverTick, the three tufts

  kit::ToolPanel tissueBox;  // tissueBoxFull with tissueTick
  engine::Sprite* tissueBoxEmpty = nullptr;
  engine::Sprite* tissue = nullptr;
  engine::Vec2 tissueHome;
  kit::WipeRule wounds{{.step = 3, .removeCleaned = false, .reportAfterWalk = false}};
  kit::HintArrows woundArrows{kit::HintArrows::Look::Clear};
};
