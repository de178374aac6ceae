#pragma once
// Trixie's cleaning: the dirty shirt goes into the laundry basket, then three tools slide in on a tray:
// gloves (four sweets off her coat onto a plate), scissors (five tufts) and a tissue (three paint
// stains). Three ticks reveal the next button, which leads to the story card of the bath.
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/GlovesCarry.h"
#include "game/stages/kit/HintArrows.h"
#include "game/stages/kit/LaundryBasket.h"
#include "game/stages/kit/ScissorsTufts.h"
#include "game/stages/kit/StageScene.h"
#include "game/stages/kit/ToolPanel.h"
#include "game/stages/kit/ToolShelf.h"
#include "game/stages/kit/WipeRule.h"

class CleaningScene : public kit::StageScene {
 public:
  CleaningScene();
  static engine::Scene* scene();
  static CleaningScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;

  // The laundry basket slides in and the shirt can be taken.
  void BucketMovesIn();
  // One wipe of the tissue over the paint stains.
  void cleanwoud();
  // The tissue goes back into its box; with every stain gone the tissue's tick lands.
  void tissuecameback();
  // After a cut tuft has fallen: the scissors are live again.
  void ScissorStartDragAgain();

  int getCandiesPlaced() const { return gloves.placed; }
  int getTuftsCut() const { return scissors.tuftsCut; }
  int getWipeProgress() const { return paintSpots.progress(); }
  bool isBasketShown() const { return basket.basketShown; }

 private:
  void buildFigure();
  void buildBasket();
  void buildTargets();
  void buildTools();
  void buildParticles();
  void toolsArrive();

  void glovesRelease();
  void scissorsRelease();
  void tissuePickUp();
  void tissueMove(engine::Vec2 p);
  void tissueRelease();

  kit::LaundryBasket basket;
  kit::ToolShelf shelf;

  kit::GlovesCarry gloves;  // glovesPanel with glovesTick; sweets onto candyTray
  kit::HintArrows candyArrows{kit::HintArrows::Look::Hidden};

  kit::ScissorsTufts scissors;  // scissorsPanel with scissorsTick; five hairTufts

  kit::ToolPanel tissueBox;  // tissueBoxFull with tissueTick
  engine::Sprite* tissueBoxEmpty = nullptr;
  engine::Sprite* tissue = nullptr;
  engine::Vec2 tissueHome;
  kit::WipeRule paintSpots{kit::WipeSettings{.step = 3}};
  kit::HintArrows paintArrows{kit::HintArrows::Look::Clear};
};
