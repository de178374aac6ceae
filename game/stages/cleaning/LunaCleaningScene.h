#pragma once
// Luna's cleaning: five black bees are tapped away; two seconds after the last one the laundry basket
// comes for her dirty shirt; then three tools slide in: gloves (four sweets onto a plate), scissors
// (six tufts) and a tissue (three mud patches). Three ticks reveal the next button, which leads to the
// story card of the bath.
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/GlovesCarry.h"
#include "game/stages/kit/HintArrows.h"
#include "game/stages/kit/LaundryBasket.h"
#include "game/stages/kit/PestSwarm.h"
#include "game/stages/kit/ScissorsTufts.h"
#include "game/stages/kit/StageScene.h"
#include "game/stages/kit/ToolPanel.h"
#include "game/stages/kit/ToolShelf.h"
#include "game/stages/kit/WipeRule.h"

class LunaCleaningScene : public kit::StageScene {
 public:
  LunaCleaningScene();
  static engine::Scene* scene();
  static LunaCleaningScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;

  // A tap squashes the first bee under it; the last one brings the basket 2 s later.
  void killmakhi(engine::Vec2 p);
  void BucketMovesIn();
  // The tissue goes back into its box (and the swab sound stops).
  void tissuecameback();
  void ScissorStartDragAgain();

  size_t beesLeft() const { return bees.left(); }
  int getCandiesPlaced() const { return gloves.placed; }
  int getTuftsCut() const { return scissors.tuftsCut; }
  int getMudCleaned() const { return mudCleaned; }
  bool isBasketShown() const { return basket.basketShown; }

 private:
  void buildFigure();
  void buildBees();
  void buildBasket();
  void buildTools();
  void buildTargets();

  void tissuePickUp();
  void tissueMove(engine::Vec2 p);
  void tissueRelease();

  engine::Sprite* figureLayer = nullptr;  // Luna herself, standing on the scene's body picture
  kit::PestSwarm bees{{}};
  kit::LaundryBasket basket;
  kit::ToolShelf shelf;

  kit::GlovesCarry gloves;      // glovesPanel with glovesTick; four sweets onto candyTray
  kit::ScissorsTufts scissors;  // scissorsPanel with scissorsTick; six hairTufts

  kit::ToolPanel tissueTool;  // tissuePanel with tissueTick
  engine::Sprite* tissuePanelEmpty = nullptr;
  engine::Sprite* tissue = nullptr;
  engine::Vec2 tissueHome;
  // The finger, not the tissue picture, has to be on a patch; clean patches stay in the list.
  kit::WipeRule mudSpots{{.step = 5, .test = kit::WipeSettings::Test::TouchOnSpot, .removeCleaned = false, .reportAfterWalk = false}};
  kit::HintArrows mudArrows{kit::HintArrows::Look::Hidden};
  int mudCleaned = 0;
};
