#pragma once
// Lola's cleaning: two spiders crawl on her and five bees buzz round her; once every insect is tapped
// away the laundry basket comes for her dirty shirt; then a shelf brings three tools: a plucker (grip a
// nail, then shake the phone to throw it away), scissors (six tufts) and gloves (four leaves onto a
// plate). Three ticks reveal the next button, which leads to the story card of the bath.
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/GlovesCarry.h"
#include "game/stages/kit/LaundryBasket.h"
#include "game/stages/kit/PestSwarm.h"
#include "game/stages/kit/ScissorsTufts.h"
#include "game/stages/kit/ShakePlucker.h"
#include "game/stages/kit/StageScene.h"
#include "game/stages/kit/ToolShelf.h"

class PoneyCleaningScene : public kit::StageScene {
 public:
  PoneyCleaningScene();
  static engine::Scene* scene();
  static PoneyCleaningScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;
  void onAcceleration(const engine::Acceleration& a) override;

  // A tap squashes the first insect under it (spiders first); the last one brings the basket.
  void killInsects(engine::Vec2 p);
  void BucketMovesIn();
  // The plucker grips the first nail under its tip (a world point).
  void PickGlasses(engine::Vec2 tip);
  // The thrown nail has fallen: the plucker goes back; the last nail lands the tick.
  void RemoveGlasses();
  void ScissorStartDragAgain();

  size_t insectsLeft() const { return insects.left(); }
  size_t nailsLeft() const { return nails.pieces.size(); }
  bool isShakeArmed() const { return nails.shakeArmed; }
  int getLeavesPlaced() const { return gloves.placed; }
  int getTuftsCut() const { return scissors.tuftsCut; }
  bool isBasketShown() const { return basket.basketShown; }

 private:
  void buildFigure();
  void buildInsects();
  void buildBasket();
  void buildTools();
  void buildTargets();

  engine::Sprite* bodyBack = nullptr;
  kit::PestSwarm insects{{.hitInParent = true, .puffAtTouch = true}};
  kit::LaundryBasket basket;
  kit::ToolShelf shelf;

  kit::ShakePlucker nails;      // pluckerPanel with pluckerTick, plucker, the three stuckNails
  kit::ScissorsTufts scissors;  // scissorsPanel with scissorsTick; six hairTufts
  kit::GlovesCarry gloves;      // glovesPanel with glovesTick; four leaves onto leafTray
};
