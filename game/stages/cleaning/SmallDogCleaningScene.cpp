/*
 * Runs a cleaning stage in two phases: bees to tap away, then honey, thorns and stings, each with
 * its own tool. The tool panels wait off screen until the last bee is gone. From then on a touch
 * on a panel takes its tool out, moves drag it while its tag is 1, and lifting the finger puts it
 * back and checks whether its job is finished. Progress is kept in honeyWiped, thornsRemoved and
 * cream.progress, so it survives putting a tool down halfway. A finished job shows the tick of its
 * tool.
 */
#include "game/stages/cleaning/SmallDogCleaningScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/FrameAnimation.h"
#include "game/stages/kit/HitTest.h"
#include "game/stages/kit/StageParticles.h"

using namespace engine;
using kit::HitTest;

namespace {

constexpr const char* kPickUp = "sounds/tool_pick_up.mp3";

// --- layout (design space; Buddy's parts in the body's space)
constexpr Vec2 kBodyAt{347.0701f, 471.0758f};
// The body's children are scaled with it, so the face, dirt and sting positions are in its
// unscaled space: a step of 10 there covers 9 on the screen.
constexpr float kBodyScale = 0.9f;
constexpr Vec2 kClosedEyesAt{208.04959f, 411.0155f};
constexpr Vec2 kEyesAt{215.59698f, 401.81708f};
constexpr Vec2 kEyeWhiteAt{228.56927f, 401.61444f};
constexpr Vec2 kMouthAt{229.38025f, 251.86139f};
constexpr Vec2 kHurtFaceAt{207.82764f, 351.3454f};
constexpr Vec2 kDirtAt{221.0133f, 292.88608f};

constexpr Vec2 kHoneyAt{312.85095f, 484.08484f};
// The honey and the thorns are added to the scene and not to the body, so they do not inherit its
// scale and carry their own 0.9.
constexpr float kHoneyScale = 0.9f;

struct Thorn {
  Vec2 at;
  bool flipX;
};
// The count of five is repeated in buildPlucker's loop and in pluckerRelease's finish test. Change
// all of them together, or some thorns are never built or the tick lands at the wrong time.
constexpr Thorn kThorns[5] = {{{447.6183f, 317.48376f}, false},
                              {{420.51547f, 489.96396f}, false},
                              {{265.90262f, 559.0923f}, true},
                              {{272.8956f, 683.9508f}, false},
                              {{125.05223f, 444.89554f}, true}};
constexpr float kThornScale = 0.9f;

// Their number is tied to perSting in the header: five stings at 0.2 each fill the cream's
// progress to 1, so with a sixth the tick could land while one is still untreated.
constexpr Vec2 kStingAt[5] = {{208.54247f, 440.1161f}, {297.53293f, 279.3801f}, {152.19272f, 269.64777f},
                              {256.32526f, 20.062408f}, {369.1427f, 166.884f}};
// The cream's arrows point at a sting from just right of it.
constexpr Vec2 kStingArrowOffset{7, 0};

// Both sequences in removkanta use this time, so the hurt face goes just as the normal lips
// return.
constexpr float kWinceSeconds = 1.1f;

}  // namespace

// The goal of 3 matches the ticks of the towel, the plucker and the cream.
SmallDogCleaningScene::SmallDogCleaningScene()
    : kit::StageScene({.analyticsName = "Buddy_Cleaning_Sen", .tickGoal = 3, .tickMakesHappy = true}) {}

Scene* SmallDogCleaningScene::scene() { return game::sceneWith<SmallDogCleaningScene>(); }

SmallDogCleaningScene* SmallDogCleaningScene::create() { return createObject<SmallDogCleaningScene>(); }

// Nothing is built if beginStage fails. The figure has to exist before its blink starts, and the
// tools are built before the bees because the last bee's callback sends in their panels.
bool SmallDogCleaningScene::init() {
  if (!beginStage("cleaningscene/smalldog/bg.jpg")) return false;
  shelf.build(this, winSize);
  buildFigure();
  figure.startBlink();
  buildTowel();
  buildPlucker();
  buildCream();
  buildParticles();
  buildBees();
  AudioEngine::getInstance().playEffect("sounds/fly_loop.mp3", true);
  topBar.build(this, winSize,
               {.nextStageTag = 2, .homeSound = kit::TopBarRules::kStopEffects, .homeZ = 1, .nextZ = 1, .moreAppsZ = 0});
  bar.build(this);
  finishStage();
  return true;
}

void SmallDogCleaningScene::buildFigure() {
  kit::FigureLayout layout;
  layout.bodyAt = kBodyAt;
  layout.bodyScale = kBodyScale;
  layout.eyesAt = kEyesAt;
  layout.eyeWhiteAt = kEyeWhiteAt;
  layout.eyeWhiteFile = "character/eyeballs/eyeback.jpg";
  layout.pupilsFile = "cleaningscene/smalldog/level2_dog_pupils.png";
  layout.closedEyesFile = "cleaningscene/smalldog/eyeclose.png";
  layout.closedEyesAt = kClosedEyesAt;
  layout.lipsNormalFile = "cleaningscene/smalldog/level2_dog_face sad.png";
  layout.lipsHappyFile = "cleaningscene/smalldog/level2_dog_face happy.png";
  // Both mouths share one place, so a change of mood swaps the picture without a jump.
  layout.lipsNormalAt = layout.lipsHappyAt = kMouthAt;
  Sprite* body = figure.buildBody(this, layout, character);
  // The coat's dirt stays on him all through this stage, under the face.
  game::addSprite(body, "dirtOverlay", "cleaningscene/smalldog/dirt_cleaning_buddy.png", kDirtAt, 0);
  figure.buildFace(body, layout, character);
  hurtFace = game::addSprite(body, "hurtFace", "cleaningscene/smalldog/level2_dog_face hurt.png", kHurtFaceAt, 1);
  // Opacity hides this face only until the first thorn is pulled. removkanta then sets it to 255
  // for good, and from there Show and Hide decide whether it is seen.
  hurtFace->setOpacity(0);

  for (int i = 0; i < 5; ++i) {
    Sprite* sting = game::addSprite(body, "stings." + std::to_string(i + 1), "cleaningscene/smalldog/bees_wound.png", kStingAt[i], 1);
    cream.stings.pushBack(sting);
    // The offset is added in the body's space: the first sting at (208.54, 440.12) gets its arrow
    // at (215.54, 440.12).
    stingArrows.add(body, kStingAt[i] + kStingArrowOffset, 2, "stingArrows", "carescene/arrow_icon.png");
  }
}

void SmallDogCleaningScene::buildTowel() {
  const float W = winSize.width, H = winSize.height;
  honey = game::addSprite(this, "honey", "cleaningscene/smalldog/honey.png", kHoneyAt, 0);
  honey->setScale(kHoneyScale);
  honeyArrows.add(this, {0.5f * W, 0.668321f * H}, 0, "honeyArrows");
  honeyArrows.add(this, {0.6512143f * W, 0.308321f * H}, 0, "honeyArrows");

  // The start is the home moved right by one screen width: at a width of 640 the panel waits at x
  // 739.09 and comes in to 99.09 at the same height.
  towelTool.build(this, {.name = "towelPanel", .file = "cleaningscene/smalldog/towel_dirt_panel.png",
                         .start = {W + 99.091034f, 67.61005f}, .home = {99.091034f, 67.61005f}, .z = 1,
                         .tickName = "towelTick", .tickAt = {.x = 121.48816f, .y = 34.726425f}});
  // Unlike the panel's fixed place, this one follows the screen size: 640 by 960 gives (160,
  // 109.65).
  towelHome = {0.25f * W, 0.114215f * H};
  towel = game::addSprite(this, "towel", "cleaningscene/towel.png", towelHome, 1);
  towel->setVisible(false);
}

// Two pictures make up one tool: plucker is empty, pluckerHolding grips a thorn. At most one of
// them is visible, and the move and release code reads that as the tool's state, so they must be
// switched together.
void SmallDogCleaningScene::buildPlucker() {
  const float W = winSize.width;
  for (int i = 0; i < 5; ++i) {
    Sprite* thorn = game::addSprite(this, "thorns." + std::to_string(i + 1), "cleaningscene/kanta.png", kThorns[i].at, 0);
    thorn->setScale(kThornScale);
    thorn->setFlipX(kThorns[i].flipX);
    thorns.pushBack(thorn);
    thornArrows.add(this, kThorns[i].at, 0, "thornArrows");
  }

  pluckerHome = {315.94775f, 64.6663f};
  pluckerTool.build(this, {.name = "pluckerPanel", .file = "cleaningscene/smalldog/plucker_golden_panel.png",
                           .start = {W + 315.947754f, 64.6663f}, .home = pluckerHome, .z = 1,
                           .tickName = "pluckerTick", .tickAt = {.x = 100.74065f, .y = 16.157104f}});
  plucker = game::addSprite(this, "plucker", "cleaningscene/kantaplucker.png", pluckerHome, 1);
  plucker->setVisible(false);
  const Size ps = plucker->getContentSize();
  // As a child of the plucker this marker moves along with it. It is never shown and only gives
  // removkanta a spot to test, 40% across and 85% up the picture: (40, 170) on one of 100 by 200.
  gripMarker = game::addSprite(plucker, "gripMarker", "cleaningscene/kanta.png", {0.4f * ps.width, 0.85f * ps.height}, 0);
  gripMarker->setVisible(false);
  pluckerHolding = game::addSprite(this, "pluckerHolding", "cleaningscene/kantaplucker2.png", pluckerHome, 1);
  pluckerHolding->setVisible(false);

  thornPlate.build(this, winSize, {.name = "thornPlate", .itemName = "plateThorn", .itemFile = "cleaningscene/kanta.png", .z = 0});
}

void SmallDogCleaningScene::buildCream() {
  const float W = winSize.width;
  creamHome = {520.95996f, 62.421997f};
  creamTool.build(this, {.name = "creamPanel", .file = "carescene/trixie/skin tube_panel.png",
                         .start = {W + 520.959961f, 62.421997f}, .home = creamHome, .z = 2,
                         .tickName = "creamTick", .tickAt = {.x = 95.55383f, .y = 28.648071f}});
  creamTube = game::addSprite(this, "creamTube", "carescene/rash_cream open.png", creamHome, 2);
  creamTube->setVisible(false);
}

void SmallDogCleaningScene::buildParticles() {
  // Honey-gold sparkles go with his happy bark.
  sparkle = kit::StageParticles::sparkle(this, {1, 0.843f, 0, 1}, {1, 0.549f, 0, 1});
  bees.buildPuff(this, winSize, "beePuff");
}

void SmallDogCleaningScene::buildBees() {
  // The sheet must be in the cache before the loop asks for a frame by name.
  SpriteFrameCache::getInstance().addSpriteFramesWithFile("cleaningscene/beesheet.plist");
  for (int i = 0; i < 5; ++i) {
    Sprite* bee = Sprite::createWithSpriteFrameName("beef1.png");
    bee->setName("bees." + std::to_string(i + 1));
    bee->setPosition(getrandompoint());
    addChild(bee, 2);
    bees.add(bee);
    movetorandompoint(bee);
    // The wings run alongside the flight started above. Two frames at 0.1 s each make a cycle of
    // 0.2 s.
    bee->runAction(Animation(2, "beef%d.png", 0.1f));
  }
}

RepeatForever* SmallDogCleaningScene::Animation(int count, const std::string& format, float delay) {
  return kit::FrameAnimation::forever(count, format, delay);
}

// ------------------------------------------------------------------ bees

void SmallDogCleaningScene::killmakhi(Vec2 p) { bees.kill(p, [this] { toolsArrive(); }); }

// Runs as the callback of bees.kill. Until then the three panels are off screen, out of reach of a
// tap.
void SmallDogCleaningScene::toolsArrive() {
  kit::PestSwarm::cheer(*this);
  shelf.arrive(*this, {&towelTool, &pluckerTool, &creamTool});
}

// ------------------------------------------------------------------ towel and honey

void SmallDogCleaningScene::towelPickUp() {
  towelTool.pickUp(towel, towelTool.panel->getPosition());
  // Buddy keeps his eyes shut while the towel is out.
  figure.closedEyes->pause();
  // The pause keeps the blink from changing this opacity while he is being wiped. onTouchesEnded
  // undoes both steps, not towelRelease.
  figure.closedEyes->setOpacity(255);
  showbar();
  // The bar opens at what was wiped earlier: after 51 rubs it starts at 51 / 255 = 0.2.
  bar.setFill(static_cast<float>(honeyWiped) / 255);
  AudioEngine::getInstance().playEffect("sounds/cotton_swab.mp3", true);
  honeyArrows.flash();
}

// The towel moves first, because cleandust tests the honey against the towel's position and not
// against the finger.
void SmallDogCleaningScene::towelMove(Vec2 p) {
  towel->setPosition(p);
  cleandust();
}

// Each move event over the honey takes one step off its opacity, so progress follows movement and
// not time: from 255 it takes 255 such moves. The test for 0 has to come first, since one more
// subtraction would wrap the 8-bit value round to 255 and bring the honey back.
void SmallDogCleaningScene::cleandust() {
  if (honey->getOpacity() == 0 || !HitTest::touched(honey, towel->getPosition())) return;
  honey->setOpacity(static_cast<uint8_t>(honey->getOpacity() - 1));
  ++honeyWiped;
  bar.setFill(static_cast<float>(honeyWiped) / 255);
}

void SmallDogCleaningScene::towelRelease() {
  towel->setTag(0);
  towel->stopAllActions();
  towel->setPosition(towelHome);
  towel->setVisible(false);
  AudioEngine::getInstance().stopAllEffects();  // ends the looped swab
  hidebar();
  towelTool.panel->runAction(Sequence::create({DelayTime::create(0), Show::create()}));
  // The honey stays at opacity 0 once it is gone, so without the done test every later use of the
  // towel would ask for the tick again.
  if (honey->getOpacity() == 0 && !towelTool.done()) showtooltick(towelTool.tick);
}

// ------------------------------------------------------------------ plucker and thorns

void SmallDogCleaningScene::pluckerPickUp() {
  pluckerTool.pickUp(plucker, plucker->getPosition());
  thornArrows.flash();
}

// Both pictures follow the finger, the hidden one too, so the swap between empty and holding
// happens on the spot.
void SmallDogCleaningScene::pluckerMove(Vec2 p) {
  plucker->setPosition(p);
  pluckerHolding->setPosition(p);
  removkanta();
  dropkanta();
}

void SmallDogCleaningScene::removkanta() {
  for (Sprite* thorn : thorns) {
    // An empty plucker (the visible one) takes a thorn only while the plate has none on it.
    if (!plucker->isVisible() || !thorn->isVisible() || thornPlate.busy()) continue;
    if (!HitTest::markerOn(gripMarker, thorn)) continue;
    thorn->setVisible(false);
    // This also fails the visibility test above for the rest of the loop, so one move grips no
    // more than one thorn, even where two lie under the tip.
    plucker->setVisible(false);
    pluckerHolding->setVisible(true);
    thornPlate.comeIn(winSize);
    AudioEngine& audio = AudioEngine::getInstance();
    audio.playEffect("sounds/bugs_plucker1.mp3");
    audio.playEffect("sounds/level2_dog_hurt.mp3");
    // Buddy winces for a moment.
    hurtFace->setOpacity(255);
    figure.lipsNormal->runAction(Sequence::create({Hide::create(), DelayTime::create(kWinceSeconds), Show::create()}));
    hurtFace->runAction(Sequence::create({Show::create(), DelayTime::create(kWinceSeconds), Hide::create()}));
  }
}

// The plate decides whether the thorn is let go, given whether one is held and where. The count
// goes up only then, so a thorn still in the plucker does not count as removed.
void SmallDogCleaningScene::dropkanta() {
  if (!thornPlate.drop(pluckerHolding->isVisible(), pluckerHolding->getPosition())) return;
  plucker->setVisible(true);
  pluckerHolding->setVisible(false);
  ++thornsRemoved;
}

void SmallDogCleaningScene::hidetraykanta() { thornPlate.empty(); }

void SmallDogCleaningScene::pluckerRelease() {
  // With a thorn held (the plucker itself hidden) nothing happens: the next drag carries it on.
  if (!plucker->isVisible()) return;
  plucker->setTag(0);
  plucker->setVisible(false);
  pluckerTool.panel->setVisible(true);
  plucker->stopAllActions();
  plucker->setPosition(pluckerHome);
  hidebar();
  // The reset keeps the tick from being asked for again when the plucker is next put back.
  if (thornsRemoved == 5) {
    thornsRemoved = 0;
    showtooltick(pluckerTool.tick);
  }
}

// ------------------------------------------------------------------ cream and stings

void SmallDogCleaningScene::creamPickUp(Vec2 p) {
  creamTool.pickUp(creamTube, p);
  for (Sprite* arrow : stingArrows.arrows()) arrow->setVisible(true);  // shown while the tube is held
}

void SmallDogCleaningScene::creamMove(Vec2 p) {
  creamTube->setPosition(p);
  // dab reports a hit through the callback with the place of the splash and the number of the
  // sting; moves that hit nothing leave applycream uncalled.
  cream.dab(p, [this](Vec2 world, int tag) { applycream(world, tag); });
}

void SmallDogCleaningScene::applycream(Vec2 world, int tag) { cream.splash(this, world, tag); }

void SmallDogCleaningScene::creamRelease() {
  creamTube->setTag(0);
  creamTube->stopAllActions();
  creamTube->setPosition(creamHome);
  creamTool.panel->setVisible(true);
  creamTube->setVisible(false);
  hidebar();
  stingArrows.hideAll();
  // Five stings at 0.2 reach 1. Progress is judged only here, so the tick waits until the tube is
  // let go, and the reset keeps it from landing twice.
  if (cream.progress >= 1) {
    cream.progress = 0;
    showtooltick(creamTool.tick);
  }
}

// ------------------------------------------------------------------ touches

void SmallDogCleaningScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  topBar.touchMoreApps(p);
  topBar.touchHome(p);
  topBar.touchNext(p);
  LipsStartBlink();
  killmakhi(p);
  if (towelTool.touched(p)) towelPickUp();
  if (pluckerTool.touched(p)) pluckerPickUp();
  if (creamTool.touched(p)) creamPickUp(p);
}

void SmallDogCleaningScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  // The tag decides what moves, not what lies under the finger, so a fast drag cannot lose its
  // tool.
  if (towel->getTag() == 1) towelMove(p);
  if (plucker->getTag() == 1) pluckerMove(p);
  if (creamTube->getTag() == 1) creamMove(p);
}

void SmallDogCleaningScene::onTouchesEnded(const TouchSet& /*touches*/) {
  figure.chatterStop();
  // Eyes open again; the blink goes on.
  figure.closedEyes->resume();
  // This runs on every lift, with or without the towel.
  figure.closedEyes->setOpacity(0);
  figure.gazeReset();
  if (towel->getTag() == 1) towelRelease();
  // After this call the tag may still be 1: a plucker that grips a thorn stays out and follows the
  // next drag from wherever it starts.
  if (plucker->getTag() == 1) pluckerRelease();
  if (creamTube->getTag() == 1) creamRelease();
}
