/*
 * Builds the small dog's stage out of four helpers and routes touches to its germ game, perfume
 * and brush. buildFigure() runs first because the others reach into the figure: the germ game and
 * the brush are given its body, and the perfume keeps a pointer to the figure itself. Afterwards
 * perfume and brush are registered as tools and the germ game goes to lockBehind(). When the
 * perfume is finished, its cheer arrives at the override of BabyGetshappy(), which fires the
 * sparkle before the usual reaction.
 */
#include "game/stages/care/SmallDogCareScene.h"

#include "game/shell/Nodes.h"
#include "game/stages/kit/StageParticles.h"

using namespace engine;

namespace {

// --- layout (design space; the face, the arrow and the small germs in the body's space)
constexpr Vec2 kBodyAt{322.0701f, 521.0758f};
// Points in the body's space shrink with it: 100 units there cover 90 on the scene.
constexpr float kBodyScale = 0.9f;
constexpr Vec2 kClosedEyesAt{208.04959f, 411.0155f};
constexpr Vec2 kEyesAt{215.59698f, 401.81708f};
constexpr Vec2 kEyeWhiteAt{228.56927f, 401.61444f};
constexpr Vec2 kLipsAt{223.40085f, 259.7664f};

constexpr Vec2 kMagnifierPanelAt{93.31229f, 77.5715f};
constexpr Vec2 kMagnifierTickAt{131.49045f, 34.42177f};
constexpr Vec2 kMagnifierArrowAt{372.04507f, 209.73462f};
constexpr Vec2 kGermSpot{398.89224f, 442.0109f};

constexpr Vec2 kPerfumeAt{557.9731f, 119.32825f};
constexpr Vec2 kPerfumeTickAt{75.207146f, 7.568085f};

constexpr Vec2 kBrushPanelAt{322.98895f, 73.7189f};
constexpr Vec2 kBrushTickAt{133.99127f, 25.404968f};
constexpr Vec2 kBrushTakeUpAt{324.91376f, 64.60138f};
constexpr Color4F kBuddysHair{0.54509807f, 0.27058825f, 0.07450981f, 1};

}  // namespace

SmallDogCareScene::SmallDogCareScene()
    : care::CareStage({.analyticsName = "Buddy_Care_Sen", .tickGoal = 3, .tickMakesHappy = true}) {}

Scene* SmallDogCareScene::scene() { return game::sceneWith<SmallDogCareScene>(); }

SmallDogCareScene* SmallDogCareScene::create() { return createObject<SmallDogCareScene>(); }

bool SmallDogCareScene::init() {
  if (!beginStage("carescene/bg.jpg")) return false;
  buildFigure();
  buildToolTray();
  figure.startBlink();
  sparkle = kit::StageParticles::sparkle(this, {1, 0.85f, 0.4f, 1}, {1, 0.55f, 0.2f, 1}, {320, 320}, 4);
  buildGermGame();
  buildPerfume();
  buildBrush();
  addTool(perfume.enabled);
  addTool(brush.enabled);
  lockBehind(germGame);
  buildTopBar({.nextClearsOpacity = false,
                .homeSound = kit::TopBarRules::kStopEffects,
                .homeNeedsVisible = false,
                .homeZ = 1,
                .nextZ = 1});
  finishStage();
  return true;
}

// The body is one image hung directly on the scene, unlike the stages that put a head on a
// separate torso, so the face is placed in the full body's space.
void SmallDogCareScene::buildFigure() {
  kit::FigureLayout layout;
  layout.bodyFile = "character/%d.png";
  layout.bodyAt = kBodyAt;
  layout.bodyScale = kBodyScale;
  layout.eyesAt = kEyesAt;
  layout.eyeWhiteAt = kEyeWhiteAt;
  layout.eyeWhiteFile = "character/eyeballs/eyeback.jpg";
  layout.pupilsFile = "cleaningscene/smalldog/level2_dog_pupils.png";
  layout.closedEyesFile = "cleaningscene/smalldog/eyeclose.png";
  layout.closedEyesAt = kClosedEyesAt;
  layout.lipsNormalFile = "BathScene/character/lipsnormal3.png";
  layout.lipsHappyFile = "BathScene/expression/happy/3.png";
  layout.lipsNormalAt = kLipsAt;
  layout.lipsHappyAt = kLipsAt;
  figure.build(this, layout, character);
}

void SmallDogCareScene::buildGermGame() {
  care::GermLayout layout;
  layout.panel = {.name = "magnifierPanel",
                  .file = "carescene/smalldog/magnifying glass_panel.png",
                  .start = kMagnifierPanelAt,
                  .home = kMagnifierPanelAt,
                  .z = 1,
                  .tickName = "magnifierTick",
                  .tickAt = {.x = kMagnifierTickAt.x, .y = kMagnifierTickAt.y}};
  layout.spot = kGermSpot;
  layout.arrowAt = kMagnifierArrowAt;
  germGame.build(this, &bar, this, figure.body, layout);
}

// Fills the panel field by field, as PerfumeLayout::at() would give it z 1 and here both panel and
// perfume sit at z 0. perfumeHome stays unset, so the perfume rests at the panel's home,
// kPerfumeAt.
void SmallDogCareScene::buildPerfume() {
  care::PerfumeLayout layout;
  layout.panel = {.name = "perfumePanel",
                  .file = "carescene/trixie/perfume_panel.png",
                  .start = kPerfumeAt,
                  .home = kPerfumeAt,
                  .z = 0,
                  .tickName = "perfumeTick",
                  .tickAt = {.x = kPerfumeTickAt.x, .y = kPerfumeTickAt.y}};
  layout.perfumeZ = 0;
  // With rocksBody off, the perfume starts and stops no action on the body. Once the task is done,
  // the tick disappears at each pick-up and returns on release.
  perfume.build(this, &bar, &figure, this, layout,
                {.rocksBody = false, .soundAtFinish = false, .hideTickWhileHeld = true});
}

void SmallDogCareScene::buildBrush() {
  care::BrushLayout layout;
  layout.panel = {.name = "brushPanel",
                  .file = "carescene/smalldog/hair brush_panel.png",
                  .start = kBrushPanelAt,
                  .home = kBrushPanelAt,
                  .z = 0,
                  .tickName = "brushTick",
                  .tickAt = {.x = kBrushTickAt.x, .y = kBrushTickAt.y}};
  layout.takeUpAt = kBrushTakeUpAt;
  layout.hair = kBuddysHair;
  brush.build(this, &bar, this, {figure.body}, layout);
}

// The perfume's release() gets here through its StageScene pointer. The sparkle is made partway
// through init(), hence the null test; without the base call the stage's normal reaction would be
// lost.
void SmallDogCareScene::BabyGetshappy() {
  if (sparkle) sparkle->resetSystem();
  kit::StageScene::BabyGetshappy();
}

// ------------------------------------------------------------------ touches

void SmallDogCareScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  topBar.touchMoreApps(p);
  topBar.touchHome(p);
  topBar.touchNext(p);
  // Asked before touchPanel(), the reverse of the pug's order, so the touch that opens the
  // close-up cannot also kill a germ.
  germGame.KillGerms(p);
  germGame.touchPanel(p);
  perfume.touchPanel(p);
  brush.touchPanel(p);
}

void SmallDogCareScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  germGame.move(p);
  perfume.move(p);
  brush.move(p);
}

void SmallDogCareScene::onTouchesEnded(const TouchSet& /*touches*/) {
  // Unconditional, because gazeFollow() is called on every move, even with no tool in hand, and
  // the perfume's release() does not reopen the eyes it shut.
  eyesBack();
  germGame.release();
  perfume.release();
  brush.release();
}
