#include "game/stages/care/CareScene.h"

#include "engine/core/Director.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/StageParticles.h"

using namespace engine;

namespace {

// --- layout (design space; the face in the head's space, spots and paws in the torso's)
constexpr Vec2 kTorsoAt{316.4162f, 361.38718f};
constexpr float kTorsoScale = 0.9f;
constexpr Vec2 kBodyAt{170.86661f, 201.53705f};
constexpr Vec2 kEyesAt{240.48575f, 183.37863f};
constexpr Vec2 kEyeWhiteAt{235.41843f, 174.4602f};
constexpr Vec2 kLipsNormalAt{235.7308f, 93.035706f};
constexpr Vec2 kLipsHappyAt{232.79178f, 104.18378f};
constexpr Vec2 kClosedEyesAt{235.91852f, 191.16794f};

constexpr Vec2 kCreamSpotOnHead{245, 197};
constexpr Vec2 kCreamSpotsOnTorso[2] = {{245, 127}, {115, 127}};

constexpr Vec2 kNailPanelAt{330, 62.727448f};
constexpr Vec2 kPawPointA{246.57855f, 27.960426f};
constexpr Vec2 kPawPointB{90.87137f, 27.960426f};

constexpr Vec2 kPerfumeAt{560, 123.38208f};

Size pictureSize(const std::string& file) { return Sprite::create(file)->getContentSize(); }

}  // namespace

CareScene::CareScene()
    : kit::StageScene({.analyticsName = "Trixie_Care_Sen", .tickGoal = 3, .tickMakesHappy = false, .smileStays = true}) {}

Scene* CareScene::scene() { return game::sceneWith<CareScene>(); }

CareScene* CareScene::create() { return createObject<CareScene>(); }

bool CareScene::init() {
  if (!beginStage("carescene/bg.jpg")) return false;
  buildFigure();
  figure.startBlink();
  buildParticles();
  const float W = winSize.width;
  toolTray = game::addSprite(this, "toolTray", "cleaningscene/turtle/tray.png", {W / 2, 0}, 0);
  toolTray->setPositionY(toolTray->getContentSize().height / 2);
  buildCream();
  buildNails();
  buildPerfume();
  topBar.build(this, winSize,
               {.nextStageTag = 4,
                .nextClearsOpacity = true,
                .homeSound = kit::TopBarRules::kStopEffects | kit::TopBarRules::kClick,
                .homeNeedsVisible = true,
                .homeZ = 0,
                .nextZ = 0});
  bar.build(this);
  finishStage();
  return true;
}

void CareScene::buildFigure() {
  torso = game::addSprite(this, "torso", "carescene/trixie/body_cleaning.png", kTorsoAt, 0);
  torso->setScale(kTorsoScale);
  torso->setOpacity(255);

  kit::FigureLayout layout;
  layout.bodyFile = "dressupscene/character/%d/1.png";
  layout.bodyAt = kBodyAt;
  layout.bodyZ = 1;
  layout.bodyAnchor = {0.5f, 0};
  layout.eyesAt = kEyesAt;
  layout.eyeWhiteAt = kEyeWhiteAt;
  layout.eyeWhiteFile = "character/eyeballs/eyeback.jpg";
  layout.closedEyesAt = kClosedEyesAt;
  layout.lipsNormalAt = kLipsNormalAt;
  layout.lipsHappyAt = kLipsHappyAt;
  layout.lipsHappyZ = 1;
  figure.build(torso, layout, character);
  // She smiles all through her care.
  figure.lipsNormal->setVisible(false);
  figure.lipsHappy->setVisible(true);
}

void CareScene::buildParticles() {
  sparkle = kit::StageParticles::sparkle(this, {1, 0.78f, 0.3f, 1}, {1, 0.4f, 0.75f, 1}, {320, 480}, 4);
  cleanBurst = kit::StageParticles::burst(this,
                                          {.file = "cleaningscene/pugdog/choclateparticle.plist",
                                           .startColor = {249 / 255.0f, 117 / 255.0f, 235 / 255.0f, 1},
                                           .endColor = {1, 0, 0, 1},
                                           .startSize = 10,
                                           .endSize = 25},
                                          {winSize.width / 2, winSize.height / 2}, 3);
}

void CareScene::buildCream() {
  const float W = winSize.width;
  const Size panelSize = pictureSize("carescene/trixie/skin tube_panel.png");
  const Vec2 panelAt{0.175f * W, panelSize.height / 2 + 10};
  care::CreamLayout layout;
  layout.panel = {.name = "creamPanel",
                  .file = "carescene/trixie/skin tube_panel.png",
                  .start = panelAt,
                  .home = panelAt,
                  .z = 2,
                  .tickName = "creamTick",
                  .tickAt = {.xOfPanelWidth = 0.9f, .yOfTickHeight = 1.5f}};
  layout.tubeHome = {0.175f * W, pictureSize("carescene/rash_cream closed.png").height / 2};
  layout.tubeZ = 2;
  layout.spots = {{{figure.body, kCreamSpotOnHead}, {torso, kCreamSpotsOnTorso[0]}, {torso, kCreamSpotsOnTorso[1]}}};
  layout.arrowZ = 3;
  cream.build(this, &bar, this, cleanBurst, layout);
}

void CareScene::buildNails() {
  care::NailLayout layout;
  layout.panel = {.name = "nailPanel",
                  .file = "carescene/trixie/nail cutter_panel.png",
                  .start = kNailPanelAt,
                  .home = kNailPanelAt,
                  .z = 3,
                  .tickName = "nailTick",
                  .tickAt = {.xOfPanelWidth = 0.97f, .yOfTickHeight = 1.5f}};
  layout.pawPointA = kPawPointA;
  layout.pawPointB = kPawPointB;
  nails.build(this, this, torso, layout);
  // While the close-up is open the perfume stays in its panel.
  nails.onOpen = [this] { perfume.enabled = false; };
  nails.onFinish = [this] { perfume.enabled = true; };
}

void CareScene::buildPerfume() {
  care::PerfumeLayout layout;
  layout.panel = {.name = "perfumePanel",
                  .file = "carescene/trixie/perfume_panel.png",
                  .start = kPerfumeAt,
                  .home = kPerfumeAt,
                  .z = 1,
                  .tickName = "perfumeTick",
                  .tickAt = {.xOfPanelWidth = 0.6f, .yOfTickHeight = 0.5f}};
  perfume.build(this, &bar, &figure, this, layout);
}

void CareScene::applycream(Vec2 point, int spot) { cream.applycream(point, spot); }

void CareScene::cleandust() { perfume.cleandust(); }

// ------------------------------------------------------------------ touches

void CareScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  topBar.touchNext(p);
  topBar.touchHome(p);
  topBar.touchMoreApps(p);
  cream.touchPanel(p);
  nails.touchPanel(p);
  nails.touchCutter(p);
  perfume.touchPanel(p);
}

void CareScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  cream.moveTube(p);
  cream.rub(p);
  nails.move(p);
  perfume.move(p);
}

void CareScene::onTouchesEnded(const TouchSet& /*touches*/) {
  figure.gazeReset();
  figure.closedEyes->setOpacity(0);
  figure.closedEyes->resume();
  cream.releaseTube();
  cream.finishIfDone();
  nails.release();
  perfume.release();
}
