/*
 * Puts the cream, nail and perfume tasks on one stage and hands each touch to all of them in a
 * fixed order; the tasks decide for themselves whether they answer. init builds the torso and the
 * clean burst before the tasks that are given them. Cream and perfume draw on the same progress
 * bar, and the nail close-up switches both off through the flags registered in init.
 */
#include "game/stages/care/CareScene.h"

#include "engine/core/Director.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/StageParticles.h"

using namespace engine;

namespace {

// --- layout (design space; spots and paws in the torso's)

constexpr Vec2 kCreamSpotOnHead{245, 197};
// These become spots 2 and 3 of the cream; the first of them carries the rubbing hand.
constexpr Vec2 kCreamSpotsOnTorso[2] = {{245, 127}, {115, 127}};

constexpr Vec2 kNailPanelAt{330, 62.727448f};

constexpr Vec2 kPerfumeAt{560, 123.38208f};

Size pictureSize(const std::string& file) { return Sprite::create(file)->getContentSize(); }

}  // namespace

// One tick each for cream, nails and perfume makes up the goal of 3.
CareScene::CareScene()
    : care::CareStage({.analyticsName = "Trixie_Care_Sen", .tickGoal = 3, .tickMakesHappy = false, .smileStays = true}) {}

Scene* CareScene::scene() { return game::sceneWith<CareScene>(); }

CareScene* CareScene::create() { return createObject<CareScene>(); }

bool CareScene::init() {
  if (!beginStage("carescene/bg.jpg")) return false;
  // Comes before the blink and the tasks: startBlink needs the built figure, and the cream and
  // nails hang on the torso set here.
  buildFigure();
  figure.startBlink();
  buildParticles();
  buildToolTray();
  buildCream();
  buildNails();
  buildPerfume();
  // The stage keeps the address of each flag, so the tasks have to stay in place as members while
  // the scene lives.
  addTool(cream.enabled);
  addTool(perfume.enabled);
  // Registers the nails' own flag too and fills their onOpen and onFinish.
  lockBehind(nails);
  buildTopBar(kit::TopBarRules::kStopEffects | kit::TopBarRules::kClick);
  finishStage();
  return true;
}

void CareScene::buildFigure() {
  torso = buildCatFigure("carescene/trixie/body_cleaning.png");
}

void CareScene::buildParticles() {
  sparkle = kit::StageParticles::sparkle(this, {1, 0.78f, 0.3f, 1}, {1, 0.4f, 0.75f, 1}, {320, 480}, 4);
  cleanBurst = buildCreamBurst({249 / 255.0f, 117 / 255.0f, 235 / 255.0f, 1}, {1, 0, 0, 1});
}

void CareScene::buildCream() {
  const float W = winSize.width;
  const Size panelSize = pictureSize("carescene/trixie/skin tube_panel.png");
  // Half the height plus 10 leaves a gap of 10 under a centred picture: a panel 100 high has its
  // centre at 60. At a width of 640, x is 112.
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
  // Each point is in its own parent's space, and the order here fixes the spot numbers 1 to 3.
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
  nails.build(this, this, torso, layout);
}

void CareScene::buildPerfume() {
  perfume.build(this, &bar, &figure, this,
                care::PerfumeLayout::at(kPerfumeAt, {.xOfPanelWidth = 0.6f, .yOfTickHeight = 0.5f}));
}

void CareScene::applycream(Vec2 point, int spot) { cream.applycream(point, spot); }

void CareScene::cleandust() { perfume.cleandust(); }

// ------------------------------------------------------------------ touches

void CareScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  touchTopBar(p);
  cream.touchPanel(p);
  nails.touchPanel(p);
  nails.touchCutter(p);
  perfume.touchPanel(p);
}

void CareScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  // The tube moves before rub looks at it, so rub judges the tube's place after this touch and not
  // before.
  cream.moveTube(p);
  cream.rub(p);
  nails.move(p);
  perfume.move(p);
}

void CareScene::onTouchesEnded(const TouchSet& /*touches*/) {
  eyesBack();
  cream.releaseTube();
  // Looks only at the splashes and the count, not at where the finger was, so a touch end anywhere
  // can land the tick.
  cream.finishIfDone();
  nails.release();
  perfume.release();
}
