/*
 * Builds the dog's care stage, with a comb game, a perfume and a blow-dryer, and feeds touches to
 * them. init() makes the figure in two steps, because one face position depends on the size of the
 * loaded head. The head sprite is then passed to the dryer and the germ game, so both are built
 * after it. Perfume and dryer are registered as tools, while the germ game goes to lockBehind().
 * Each touch phase is passed on to all three.
 */
#include "game/stages/care/PugDogCareScene.h"

#include "game/shell/Nodes.h"
#include "game/stages/kit/StageParticles.h"

using namespace engine;

namespace {

// --- layout (design space; the face, the tuft and the small germs in the head's space, ticks in
// their panel's)
constexpr Vec2 kEyesAt{246.3638f, 265.2662f};
constexpr Vec2 kLipsAt{235.7308f, 93.035706f};
constexpr Vec2 kClosedEyesOfSize{0.513613f, 0.64193f};
constexpr Vec2 kTuftAt{231.87775f, 319.98505f};

constexpr Vec2 kCombAt{105.37955f, 63.797928f};
constexpr Vec2 kCombTickAt{97.61306f, 32.49327f};
constexpr Vec2 kGermSpot{330, 745.7f};
constexpr care::JumpLane kSmallGermLane{202.72937f, 68.88043f, 377, 430};

constexpr Vec2 kPerfumeAt{558.07446f, 118.51745f};
constexpr Vec2 kPerfumeTickAt{72.17071f, 8.585083f};
constexpr Vec2 kDryerAt{319.8461f, 81.416565f};
constexpr Vec2 kDryerTickAt{110.74616f, 28.445374f};

}  // namespace

PugDogCareScene::PugDogCareScene()
    : care::CareStage({.analyticsName = "Max_Care_Sen", .tickGoal = 3, .tickMakesHappy = false}) {}

Scene* PugDogCareScene::scene() { return game::sceneWith<PugDogCareScene>(); }

PugDogCareScene* PugDogCareScene::create() { return createObject<PugDogCareScene>(); }

bool PugDogCareScene::init() {
  if (!beginStage("carescene/bg.jpg")) return false;
  const float W = winSize.width, H = winSize.height;
  // On a 640 by 960 window the torso lands at about (319.6, 386.0): 0.252635 x 1.2 x 960 is 291.0,
  // plus 95.
  torso = game::addSprite(this, "torso", kit::PatientFigure::fileFor("dressupscene/character/%d/2.png", character),
                          {0.499425f * W, 0.252635f * 1.2f * H + 95}, 0);
  kit::FigureLayout figureLayout;
  figureLayout.bodyFile = "dressupscene/character/%d/1.png";
  // Uses the same lift of 95 as the torso. At 960 high this gives 449.5, or 63.5 above the torso's
  // point; changing one lift alone would shift head against torso.
  figureLayout.bodyAt = {0.4961f * W, 0.307742f * 1.2f * H + 95};
  figureLayout.bodyAnchor = {0.5f, 0};
  figureLayout.bodyScale = 0.9f;
  figureLayout.eyesAt = kEyesAt;
  figureLayout.eyeWhiteAt = kEyesAt;
  figureLayout.eyeWhiteFile = "character/eyeballs/eyeback.jpg";
  figureLayout.eyeWhiteScale = {0.9f, 1};
  figureLayout.lipsNormalFile = "character/lips/%d/2.png";
  figureLayout.lipsNormalAt = kLipsAt;
  figureLayout.lipsHappyAt = kLipsAt;
  figureLayout.lipsHappyZ = 1;
  Sprite* body = figure.buildBody(this, figureLayout, character);
  const Size bs = body->getContentSize();
  // Worked out between buildBody() and buildFace(): the size needs the first, and the second is
  // handed the point. A 400 by 500 head gives about (205.4, 321.0).
  figureLayout.closedEyesAt = {kClosedEyesOfSize.x * bs.width, kClosedEyesOfSize.y * bs.height};
  figure.buildFace(body, figureLayout, character);
  figure.startBlink();
  sparkle = kit::StageParticles::sparkle(this, {1, 0.85f, 0.4f, 1}, {1, 0.55f, 0.2f, 1}, {320, 425}, 4);
  buildToolTray();

  care::PerfumeLayout perfumeLayout = care::PerfumeLayout::at(kPerfumeAt, kPerfumeTickAt);
  // While the perfume is disabled, its move() and release() do nothing, just as its panel takes no
  // taps. The finish goes without the task-complete sound.
  perfume.build(this, &bar, &figure, this, perfumeLayout, {.soundAtFinish = false, .movesOnlyWhileEnabled = true});

  care::BlowDryerLayout dryerLayout;
  dryerLayout.panel =
      care::panelAt("blowDryerPanel", "carescene/pugdog/dryer_panel.png", kDryerAt, 1, "blowDryerTick", kDryerTickAt);
  dryerLayout.tuftFile = "carescene/pugdog/hair_pug dog.png";
  dryerLayout.tuftAt = kTuftAt;
  blowDryer.build(this, &bar, this, body, dryerLayout);

  // Built last, so that its close-up covers the other panels.
  care::GermLayout germLayout;
  germLayout.panel = care::panelAt("combPanel", "carescene/pugdog/comb_panel.png", kCombAt, 1, "combTick", kCombTickAt);
  germLayout.toolName = "comb";
  germLayout.toolFile = "carescene/pugdog/comb.png";
  germLayout.toolRest = kCombAt;
  germLayout.finishFlight = 0.2f;
  germLayout.panelBack = 1.7f;
  germLayout.spot = kGermSpot;
  germLayout.arrowName = "";
  germLayout.smallLane = kSmallGermLane;
  germLayout.releaseNeedsEnabled = true;
  germGame.build(this, &bar, this, body, germLayout);

  addTool(perfume.enabled);
  addTool(blowDryer.enabled);
  lockBehind(germGame);
  buildTopBar(kit::TopBarRules::kSilent);
  finishStage();
  return true;
}

// ------------------------------------------------------------------ touches

void PugDogCareScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  touchTopBar(p);
  germGame.touchPanel(p);
  // Comes after touchPanel(), so the touch that opens the close-up is also offered to the germs.
  germGame.KillGerms(p);
  perfume.touchPanel(p);
  blowDryer.touchPanel(p);
}

void PugDogCareScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  germGame.move(p);
  perfume.move(p);
  blowDryer.move(p);
}

void PugDogCareScene::onTouchesEnded(const TouchSet& /*touches*/) {
  // The perfume's release() leaves the closed eyes as they are, so they are restored here, at
  // every touch end, whether or not a tool was held.
  eyesBack();
  germGame.release();
  perfume.release();
  blowDryer.release();
}
