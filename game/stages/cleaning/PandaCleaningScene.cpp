/*
 * Runs a cleaning stage in two phases. Taps go to killSpiders until the swarm is empty, which
 * makes toolsArrive bring in three panels built one window width to the right of their homes.
 * After that the work is dragging: the began handler picks a tool up, the moved handler works it
 * on its targets, and the ended handler puts it home and lands a tick if its job is finished. The
 * plucker and the cream tube carry node tag 1 while held, which links the three handlers. Thorns,
 * tufts and stings are children of the figure's two layers, so the figure is built first.
 */
#include "game/stages/cleaning/PandaCleaningScene.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HangingSpiders.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using kit::HitTest;

namespace {

constexpr const char* kPickUp = "sounds/tool_pick_up.mp3";
constexpr const char* kThornSound = "sounds/birthday_candle pick up.mp3";

// --- the figure: the back layer on the scene, the head on it (face parts in the head's space)
constexpr Vec2 kBodyBackAt{316.42f, 361.39f};
// With the anchor {0.5, 0} set in buildFigure, this is where the bottom centre of the head sits in
// bodyBack's space, so moving bodyBack carries the head along.
constexpr Vec2 kBodyAt{145.14f, 213.60f};
constexpr Vec2 kEyesAt{209.28f, 142.34f};
constexpr Vec2 kEyeWhiteAt{211.51f, 144.47f};
constexpr Vec2 kLipsAt{206.56f, 39.04f};
constexpr Vec2 kClosedEyesAt{205.02f, 142.34f};

// --- plucker and thorns (thorns in the head's space)
struct Thorn {
  Vec2 at;
  float rotation;
  bool flipX;
};
// A negative y puts a thorn below the head picture's own origin; it is still a child of the head
// and moves with it.
constexpr Thorn kThorns[3] = {{{311.62f, -123.00f}, 7, false}, {{109.04f, 268.74f}, 0, false}, {{133.31f, -12.60f}, -15, true}};
constexpr Vec2 kPluckerAt{105.02f, 64.67f};
// With the plucker's centre at (200, 300), the jaws are at (165, 340).
constexpr Vec2 kGripOffset{-35, 40};  // where the plucker's jaws are, from its centre

// --- shaver and tufts
constexpr Vec2 kShaverAt{319.67f, 67.81f};

// --- cream and stings
constexpr Vec2 kCreamAt{517.90f, 65.46f};
constexpr Vec2 kStingsOnHead[3] = {{206.51f, 267.56f}, {97.72f, 59.58f}, {291.95f, 48.84f}};
constexpr Vec2 kStingsOnBack[2] = {{167.51f, 179.88f}, {141.52f, 116.01f}};
constexpr Vec2 kStingArrowOffset{7, 0};

}  // namespace

// The goal of 3 is one tick for each tool. Because tickMakesHappy is off, each release method
// calls BabyGetshappy itself when its tool is finished.
PandaCleaningScene::PandaCleaningScene()
    : kit::StageScene({.analyticsName = "Sammy_Cleaning_Sen", .tickGoal = 3, .tickMakesHappy = false}) {}

Scene* PandaCleaningScene::scene() { return game::sceneWith<PandaCleaningScene>(); }

PandaCleaningScene* PandaCleaningScene::create() { return createObject<PandaCleaningScene>(); }

// The order matters: the spiders and all targets need bodyBack or figure.body as a parent, and
// buildPlucker also builds the shelf that toolsArrive uses later. A failed beginStage stops here,
// before anything is built.
bool PandaCleaningScene::init() {
  if (!beginStage("cleaningscene/smalldog/bg.jpg")) return false;
  buildFigure();
  figure.startBlink();
  buildSpiders();
  buildPlucker();
  buildShaver();
  buildCream();
  topBar.build(this, winSize,
               {.nextStageTag = 2, .nextClearsOpacity = true,
                .homeSound = kit::TopBarRules::kStopEffects | kit::TopBarRules::kClick, .homeNeedsVisible = true,
                .homeZ = 0, .nextZ = 0, .moreAppsZ = 0});
  // Built so the cream can fill it, but never shown here: the more-apps button keeps its place.
  bar.build(this);
  // The flies buzz until the last spider is gone.
  AudioEngine::getInstance().playEffect("sounds/fly_loop.mp3", true);
  finishStage();
  return true;
}

// Builds two layers: bodyBack sits on the scene and the kit figure is built on top of it. Targets
// are placed in the space of one or the other, so changing either position moves its targets with
// it.
void PandaCleaningScene::buildFigure() {
  bodyBack = game::addSprite(this, "bodyBack", kit::PatientFigure::fileFor("dressupscene/character/%d/2.png", character),
                             kBodyBackAt, 0);
  bodyBack->setOpacity(255);

  kit::FigureLayout layout;
  layout.bodyFile = "dressupscene/character/%d/1.png";
  layout.bodyAt = kBodyAt;
  layout.bodyZ = 1;
  layout.bodyAnchor = {0.5f, 0};
  layout.eyesAt = kEyesAt;
  layout.eyeWhiteAt = kEyeWhiteAt;
  layout.eyeWhiteFile = "character/eyeballs/sammy_eyes white area.jpg";
  layout.closedEyesAt = kClosedEyesAt;
  // Both mouths share one spot; the happy one has the higher z and covers the normal one when both
  // are drawn.
  layout.lipsNormalAt = layout.lipsHappyAt = kLipsAt;
  layout.lipsNormalZ = 0;
  layout.lipsHappyZ = 1;
  figure.build(bodyBack, layout, character);
}

// ------------------------------------------------------------------ spiders

void PandaCleaningScene::buildSpiders() {
  kit::HangingSpiders::build(this, bodyBack, winSize, {.hangingZ = 1, .crawlerZ = 3, .firstDropNextFrame = true}, spiders);
  spiders.buildPuff(this, winSize, "squashPuff");
}

Vec2 PandaCleaningScene::getrandomStartpoint() { return kit::HangingSpiders::startPoint(winSize); }

Vec2 PandaCleaningScene::getrandomEndpoint() { return kit::HangingSpiders::endPoint(winSize); }

void PandaCleaningScene::moveSpidertorandomPoint(Node* spider) { kit::HangingSpiders::drop(spider, winSize); }

// The callback is how the stage moves on: nothing else here calls toolsArrive, so without it the
// panels would stay off screen.
void PandaCleaningScene::killSpiders(Vec2 p) { spiders.kill(p, [this] { toolsArrive(); }); }

// Takes the panels from their start to their home. In a window 640 wide the plucker panel goes
// from x 745.02 to 105.02.
void PandaCleaningScene::toolsArrive() {
  kit::PestSwarm::cheer(*this);
  shelf.arrive(*this, {&pluckerTool, &shaver.tool, &creamTool});
}

// ------------------------------------------------------------------ plucker and thorns

void PandaCleaningScene::buildPlucker() {
  const float W = winSize.width;
  shelf.build(this, winSize);

  Sprite* body = figure.body;
  // Each thorn gets an arrow at the same point and in the same order, so thorn i and arrow i
  // belong together. The names count from 1, the array from 0.
  for (int i = 0; i < 3; ++i) {
    const Thorn& t = kThorns[i];
    Sprite* piece = game::addSprite(body, "woodPieces." + std::to_string(i + 1), "cleaningscene/turtle/wood piece_turtle.png", t.at, 3);
    piece->setRotation(t.rotation);
    piece->setFlipX(t.flipX);
    thornPlucker.pieces.pushBack(piece);
    woodArrows.add(body, t.at, 3, "woodArrows");
  }

  pluckerTool.build(this, {.name = "pluckerPanel", .file = "cleaningscene/smalldog/plucker_golden_panel.png",
                           .start = {W + kPluckerAt.x, kPluckerAt.y}, .home = kPluckerAt, .z = 1,
                           .tickName = "pluckerTick", .tickAt = {.x = 126.46f, .y = 10.95f}});
  pluckerHome = kPluckerAt;
  thornPlucker.build(this, {.at = pluckerHome, .z = 1, .grip = kGripOffset, .takeSound = kThornSound});

  woodPlate.build(this, winSize, {.name = "woodPlate", .itemName = "plateWood",
                                 .itemFile = "cleaningscene/turtle/wood piece_turtle.png", .z = 0});
}

Vec2 PandaCleaningScene::gripPoint() const { return thornPlucker.gripPoint(); }

void PandaCleaningScene::pluckerPickUp() { thornPlucker.pickUp(pluckerTool, woodArrows); }

// Taking comes before dropping, so a thorn gripped by this very move is already held when the
// plate is checked.
void PandaCleaningScene::pluckerMove(Vec2 p) {
  thornPlucker.plucker->setPosition(p);
  removkanta();
  dropkanta();
}

void PandaCleaningScene::removkanta() { thornPlucker.take(woodPlate, winSize); }

// An empty plucker at the left edge must not count a thorn that is still in his fur.
void PandaCleaningScene::dropkanta() { thornPlucker.drop(woodPlate); }

void PandaCleaningScene::hidetraykanta() { woodPlate.empty(); }

// Letting go always sends the plucker home, finished or not. The 3 has to match the number of
// entries in kThorns, or the tick would come at the wrong count.
void PandaCleaningScene::pluckerRelease() {
  thornPlucker.putBack(pluckerTool, pluckerHome);  // a thorn still held stays in view in the plucker at its home
  hidebar();
  if (thornPlucker.finished(3)) {
    showtooltick(pluckerTool.tick);
    BabyGetshappy();
  }
}

// ------------------------------------------------------------------ shaver and tufts

void PandaCleaningScene::buildShaver() {
  const float W = winSize.width;
  // Sammy's white tuft (the second) sheds white hair, the black ones black.
  shaver.build(this, winSize,
               {.panel = {.name = "shaverPanel", .file = "cleaningscene/panda/shaver_panel.png", .start = {W + kShaverAt.x, kShaverAt.y},
                          .home = kShaverAt, .z = 1, .tickName = "shaverTick", .tickAt = {.x = 106.43f, .y = 17.84f}},
                .at = kShaverAt, .parkAt = kShaverAt, .z = 1, .flakesName = "shaveParticle", .tuftListName = "pandaTufts",
                .flakeColor = [](size_t i) { return i == 1 ? Color4F{1, 1, 1, 1} : Color4F{0, 0, 0, 1}; }});
  // The order of these three calls is what flakeColor's index refers to: the second call is index
  // 1, the white one. Swapping them would change the colour of the falling hair.
  shaver.addTuft(figure.body, "cleaningscene/panda/Hair Panda_1.png", {403.98f, 288.85f}, 1);
  shaver.addTuft(figure.body, "cleaningscene/panda/Hair Panda_2.png", {351.60f, 60.91f}, 1);
  // This tuft is on the back layer, so its position is in bodyBack's space, unlike the two above.
  // It reuses the first picture, mirrored.
  shaver.addTuft(bodyBack, "cleaningscene/panda/Hair Panda_1.png", {45.40f, 174.11f}, 1)->setFlipX(true);
}

// A false result means there is nothing to reward yet, so an early release ends without a tick.
void PandaCleaningScene::shaverRelease() {
  if (!shaver.release()) return;
  showtooltick(shaver.tool.tick);
  BabyGetshappy();
}

// ------------------------------------------------------------------ cream and stings

void PandaCleaningScene::buildCream() {
  const float W = winSize.width;
  creamTool.build(this, {.name = "creamPanel", .file = "carescene/trixie/skin tube_panel.png",
                         .start = {W + kCreamAt.x, kCreamAt.y}, .home = kCreamAt, .z = 2,
                         .tickName = "creamTick", .tickAt = {.x = 120.62f, .y = 19.93f}});
  // The tube waits hidden at the same spot as its panel; picking up and putting back only swap
  // which of the two is visible.
  creamTubeHome = kCreamAt;
  creamTube = game::addSprite(this, "creamTube", "carescene/rash_cream open.png", creamTubeHome, 2);
  creamTube->setVisible(false);

  // The number is taken before the push, so the first sting is stings.1 and the fifth stings.5.
  // The arrow is added in the same call, which keeps arrow i paired with sting i + 1.
  auto addSting = [this](Node* parent, Vec2 at) {
    Sprite* sting = game::addSprite(parent, "stings." + std::to_string(cream.stings.size() + 1), "cleaningscene/smalldog/bees_wound.png", at, 1);
    cream.stings.pushBack(sting);
    stingArrows.add(parent, at + kStingArrowOffset, 3, "stingArrows", "carescene/arrow_icon.png");
  };
  // The head's stings come first and get numbers 1 to 3; the two on the back get 4 and 5.
  for (Vec2 at : kStingsOnHead) addSting(figure.body, at);
  for (Vec2 at : kStingsOnBack) addSting(bodyBack, at);
}

// Tag 1 is what lets later moves and the release reach the tube. It jumps straight to the finger,
// so the first move does not start from its home.
void PandaCleaningScene::creamPickUp(Vec2 p) {
  AudioEngine::getInstance().playEffect(kPickUp);
  creamTool.panel->setVisible(false);
  creamTube->setPosition(p);
  creamTube->setVisible(true);
  creamTube->setTag(1);
  stingArrows.flash(2);
}

void PandaCleaningScene::creamMove(Vec2 p) {
  creamTube->setPosition(p);
  cream.dab(p, [this](Vec2 world, int number) { applycream(world, number); });
}

// Only the bar's height follows the progress, over 0.2 s: after two of the five dabs it goes to
// 0.4 while its width stays 1.
void PandaCleaningScene::applycream(Vec2 world, int number) {
  cream.splash(this, world, number);
  bar.barFill->runAction(ScaleTo::create(0.2f, 1, cream.progress));
}

// The tag is cleared and running actions are stopped before the tube is moved, so no leftover
// action can pull it away from its home. This reset happens even when stings remain, and the
// progress is kept for the next try.
void PandaCleaningScene::creamRelease() {
  creamTube->setTag(0);
  creamTube->stopAllActions();
  creamTube->setPosition(creamTubeHome);
  creamTool.panel->setVisible(true);
  creamTube->setVisible(false);
  hidebar();
  stingArrows.hideAll();
  // The pick-up does not look at the tick, so the tube can be taken again after it is finished;
  // the done() test keeps that later release from landing a second tick.
  if (cream.progress >= 1 && !creamTool.done()) {  // five dabs of 0.2
    for (size_t i = 0; i < stingArrows.size(); ++i) stingArrows.retire(i);
    creamTool.panel->setVisible(true);
    creamTube->setVisible(false);
    hidebar();
    BabyGetshappy();
    showtooltick(creamTool.tick);
  }
}

// ------------------------------------------------------------------ touches

void PandaCleaningScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  topBar.touchNext(p);
  topBar.touchHome(p);
  topBar.touchMoreApps(p);
  killSpiders(p);
  if (pluckerTool.touched(p)) pluckerPickUp();
  if (shaver.touched(p)) shaver.pickUp();
  if (HitTest::touched(creamTool.panel, p)) creamPickUp(p);
}

// The eyes follow the finger on every move, with or without a tool; each tool moves only while it
// is held.
void PandaCleaningScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  if (thornPlucker.plucker->getTag() == 1) pluckerMove(p);
  if (shaver.held()) shaver.move(p);
  if (creamTube->getTag() == 1) creamMove(p);
}

// The touch set is ignored, so any finger that lifts puts back whatever is held.
void PandaCleaningScene::onTouchesEnded(const TouchSet& /*touches*/) {
  figure.gazeReset();
  if (thornPlucker.plucker->getTag() == 1) pluckerRelease();
  if (shaver.held()) shaverRelease();
  if (creamTube->getTag() == 1) creamRelease();
}
