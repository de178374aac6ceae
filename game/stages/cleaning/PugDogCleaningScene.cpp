/*
 * Runs a cleaning stage in which the tools are at hand from the start, so they can be used in any
 * order. Each touch handler offers the finger's point to the glass plucker, the shaver and the
 * tissue. The first two keep their own state, while the tissue is handled here, with tag 1 on its
 * sprite marking it as held. A finished tool lands a tick: the shaver and the tissue on release,
 * the plucker from onAcceleration once its last shard has been shaken off.
 */
#include "game/stages/cleaning/PugDogCleaningScene.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"
#include "game/stages/kit/StageParticles.h"

using namespace engine;

namespace {

// --- the figure (face parts in the body's space)
constexpr float kBodyYOfHeight = 0.505067f;
// In a 640 by 960 window this is about (320.9, 646.4); buildFigure turns it into the body's space.
constexpr Vec2 kClosedEyesOfWin{0.501483f, 0.673367f};  // design space, as fractions of the window
constexpr Vec2 kEyesAt{217.52261f, 496.54156f};
constexpr Vec2 kLipsAt{209.29358f, 325.70224f};

// --- targets in the body's space
constexpr Vec2 kShardAt[3] = {{290.07504f, 106.6253f}, {181.52444f, 220.13458f}, {336.60086f, 391.52295f}};
struct Tuft {
  Vec2 at;
  float rotation;
  bool flipX;
};
constexpr Tuft kTufts[3] = {{{125.27948f, 224.1932f}, 0, true}, {{356.65244f, 353.7134f}, 0, false}, {{83.403885f, 594.8139f}, -45, false}};
constexpr Vec2 kWoundAt[3] = {{204.76566f, 526.3723f}, {94.221924f, 394.91223f}, {245.77719f, 215.43317f}};

// --- tools
constexpr Vec2 kGlassAt{111.14617f, 93.846405f};
constexpr Vec2 kShaverAt{299.8828f, 93.846405f};
constexpr Vec2 kTissueAt{533.3949f, 87.04474f};
// The release scales back to 1, so this value can change without touching anything else.
constexpr float kZoom = 1.1f;

}  // namespace

// The goal is one tick for each of the three tools. Ticks do not make him happy by themselves, so
// a tool that should do so has to call BabyGetshappy, as the shaver does.
PugDogCleaningScene::PugDogCleaningScene() : kit::StageScene({.analyticsName = "Max_Cleaning_Sen", .tickGoal = 3, .tickMakesHappy = false}) {}

Scene* PugDogCleaningScene::scene() { return game::sceneWith<PugDogCleaningScene>(); }

PugDogCleaningScene* PugDogCleaningScene::create() { return createObject<PugDogCleaningScene>(); }

// The figure is built before the tools because shards, tufts and wounds become children of its
// body. If beginStage fails, nothing else is built.
bool PugDogCleaningScene::init() {
  if (!beginStage("cleaningscene/bg.jpg")) return false;
  buildFigure();
  figure.startBlink();
  shelf.build(this, winSize, "cleaningscene/trixie/tray_cleaning.png", true);
  buildGlass();
  buildShaver();
  buildTissue();
  cleanBurst = kit::StageParticles::burst(this,
                                          {.file = "cleaningscene/pugdog/starparticle.plist",
                                           .startColor = {0.976f, 0.459f, 0.922f, 1},
                                           .endColor = {1, 0, 0, 1},
                                           .startSize = 5,
                                           .endSize = 15},
                                          {winSize.width / 2, winSize.height / 2}, 3);
  sparkle = kit::StageParticles::sparkle(this, {0.545f, 0.271f, 0.075f, 1}, {1, 0.8f, 0.4f, 1});
  topBar.build(this, winSize, {.nextStageTag = 2, .homeSound = kit::TopBarRules::kClick, .homeZ = 1, .nextZ = 1, .moreAppsZ = 0});
  bar.build(this);
  // The plucker's shards leave only by shaking, so the stage could not be completed without this.
  setAccelerometerEnabled(true);
  finishStage();
  return true;
}

// The figure is built in two halves. The closed eyes are given in window terms and can only be
// converted once the body has its position and its 0.9 scale, so the body must exist before the
// face layout is complete.
void PugDogCleaningScene::buildFigure() {
  const float W = winSize.width, H = winSize.height;
  kit::FigureLayout layout;
  layout.bodyAt = {W / 2, kBodyYOfHeight * H};
  layout.bodyScale = 0.9f;
  layout.eyesAt = layout.eyeWhiteAt = kEyesAt;
  layout.eyeWhiteFile = "character/eyeballs/eyeback.jpg";
  layout.eyeWhiteScale = {0.9f, 1};
  layout.lipsNormalAt = layout.lipsHappyAt = kLipsAt;
  layout.lipsNormalOpacity = 0;  // Max's mouth shows only when he is happy
  Sprite* body = figure.buildBody(this, layout, character);
  layout.closedEyesAt = body->convertToNodeSpace({kClosedEyesOfWin.x * W, kClosedEyesOfWin.y * H});
  figure.buildFace(body, layout, character);
}

// ------------------------------------------------------------------ glass plucker and glass

void PugDogCleaningScene::buildGlass() {
  // Start and home are the same point, so the panel needs no arrival. The plucker's picture sits
  // right on the finger and its tip 80 above: a finger at (200, 300) grips at (200, 380).
  glass.build(this, winSize,
              {.panel = {.name = "glassPanel", .file = "cleaningscene/pugdog/Insect plucker_panel.png", .start = kGlassAt, .home = kGlassAt,
                         .z = 1, .tickName = "glassTick", .tickAt = {.x = 93.43704f, .y = 28.059357f}},
               .pluckerName = "glassPlucker", .at = kGlassAt,
               .loadedFile = "cleaningscene/pugdog/tools medkit_glass plucker A.png", .heldName = "heldShard",
               .heldFile = "cleaningscene/pugdog/tools medkit_glass.png", .fingerToPlucker = {0, 0}, .fingerToTip = {0, 80},
               .snapOffset = {3, -93}, .deviceAt = {324.61035f, 692.4275f}, .promptAt = {339.29523f, 835.0519f},
               .piecesName = "shards", .arrowsName = "shardArrows", .pieceFile = "cleaningscene/pugdog/tools medkit_glass.png"});
  for (Vec2 at : kShardAt) glass.addPiece(figure.body, at, 1);
}

void PugDogCleaningScene::PickGlasses(Vec2 tip) { glass.grip(tip); }

// Runs each time a thrown shard is gone; only an empty list earns the tick.
void PugDogCleaningScene::RemoveGlasses() {
  if (glass.emptied()) showtooltick(glass.tool.tick);
}

void PugDogCleaningScene::onAcceleration(const Acceleration& a) {
  glass.accelerate(a, [this] { RemoveGlasses(); });
}

// ------------------------------------------------------------------ shaver and tufts

void PugDogCleaningScene::buildShaver() {
  // The parking place is not the panel's: in a window 640 wide it is x 256, against 299.88 for the
  // panel. The flake colour ignores the tuft's index, so all tufts shed the same hair.
  shaver.build(this, winSize,
               {.panel = {.name = "shaverPanel", .file = "cleaningscene/pugdog/hair shaver_panel.png", .start = kShaverAt, .home = kShaverAt,
                          .z = 1, .tickName = "shaverTick", .tickAt = {.x = 121.42811f, .y = 33.497055f}},
                .at = kShaverAt, .parkAt = {0.4f * winSize.width, 109.85907f}, .z = 1, .flakesName = "hairFlakes", .tuftListName = "tufts",
                .flakeColor = [](size_t) { return Color4F{0.545f, 0.271f, 0.075f, 1}; }, .tickHiddenWhileHeld = true});
  for (const Tuft& t : kTufts) {
    Sprite* tuft = shaver.addTuft(figure.body, "cleaningscene/pugdog/hair.png", t.at, 1);
    tuft->setRotation(t.rotation);
    tuft->setFlipX(t.flipX);
  }
}

// ------------------------------------------------------------------ tissue and wounds

void PugDogCleaningScene::buildTissue() {
  // Full box, empty box and loose tissue share one point. Picking up and putting back only change
  // which of them is visible.
  tissueHome = kTissueAt;
  tissueBox.build(this, {.name = "tissueBoxFull", .file = "cleaningscene/tissue box_filled.png", .start = kTissueAt, .home = kTissueAt,
                         .z = 0, .tickName = "tissueTick", .tickAt = {.x = 86.11792f, .y = 24.64444f}});
  tissueBoxEmpty = game::addSprite(this, "tissueBoxEmpty", "cleaningscene/tissue box_empty.png", kTissueAt, 0);
  tissueBoxEmpty->setVisible(false);
  tissue = game::addSprite(this, "tissue", "cleaningscene/tissue paper_picked.png", kTissueAt, 1);
  tissue->setVisible(false);
  // Wounds and arrows are added in the same order, so they share an index, and each arrow is drawn
  // above its wound. The wound at index 2 is mirrored for variety from the same picture.
  for (int i = 0; i < 3; ++i) {
    Sprite* wound = wounds.add(figure.body, "cleaningscene/wound.png", kWoundAt[i], 0, "wounds");
    wound->setScale(0.9f);
    wound->setFlipX(i == 2);
    woundArrows.add(figure.body, kWoundAt[i], 1, "woundArrows");
  }
}

// Starts the drag: tag 1 lets later moves wipe and tells the release that there is something to
// put back. The swab sound loops, so it lasts until it is stopped there.
void PugDogCleaningScene::tissuePickUp() {
  AudioEngine& audio = AudioEngine::getInstance();
  audio.playEffect("sounds/tool_pick_up.mp3");
  audio.playEffect("sounds/cotton_swab.mp3", true);
  tissue->setVisible(true);
  tissue->setTag(1);
  runAction(ScaleTo::create(1, kZoom));  // a zoom on Max while the tissue is out
  showbar();
  // Wounds keep their state between pick-ups, so the bar opens at what has already been wiped
  // instead of at zero.
  bar.setFill(wounds.fill());
  woundArrows.flash();
  tissueBoxEmpty->setVisible(true);
  tissueBox.panel->setVisible(false);
}

// The callback handles a wound that has just become clean, with a burst at its place and a sound,
// while the returned flag reports any progress. The bar is therefore updated for partly wiped
// wounds too.
void PugDogCleaningScene::cleanwoud() {
  // The tissue's own box and position count, even while the zoom draws it away from the finger.
  const bool changed = wounds.wipe(tissue, tissue->getPosition(), [this](Sprite* wound) {
    kit::StageParticles::fireAt(cleanBurst, kit::HitTest::worldPosition(wound));
    AudioEngine::getInstance().playEffect("sounds/task complete task.mp3");
  });
  if (changed) bar.setFill(wounds.fill());
}

// Resets the tissue whether or not the work is finished, then lands the tick if every wound is
// clean. The done() test matters because the tissue may be put back again later, and that must not
// count a second time.
void PugDogCleaningScene::tissuecameback() {
  tissue->setPosition(tissueHome);
  tissue->setVisible(false);
  tissueBoxEmpty->setVisible(false);
  tissueBox.panel->setVisible(true);
  tissue->setTag(0);
  if (wounds.allClean() && !tissueBox.done()) {
    hidebar();
    showtooltick(tissueBox.tick);
  }
}

// Also undoes the zoom and hides the bar when wounds remain, since tissuecameback hides it only on
// success.
void PugDogCleaningScene::tissueRelease() {
  // The swab stops before the tick, so the tick's own sound is heard.
  AudioEngine::getInstance().stopAllEffects();
  tissuecameback();
  runAction(ScaleTo::create(1, 1));
  hidebar();
}

// ------------------------------------------------------------------ touches

void PugDogCleaningScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  topBar.touchHome(p);
  topBar.touchNext(p);
  topBar.touchMoreApps(p);
  if (shaver.touched(p)) shaver.pickUp();
  if (glass.touched(p)) glass.pickUp();
  LipsStartBlink();
  if (tissueBox.touched(p)) tissuePickUp();
}

void PugDogCleaningScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  if (shaver.held()) shaver.move(p);
  figure.gazeFollow(p, winSize);
  glass.move(p);
  // The tissue is moved before wiping, because cleanwoud reads the sprite's position and not the
  // finger's. In the other order each wipe would lag one move behind.
  if (tissue->getTag() == 1) {
    tissue->setPosition(p);
    cleanwoud();
  }
}

// Undoes what the touch began, for any finger that lifts. The closed eyes are made transparent so
// that they are not left drawn over the open ones.
void PugDogCleaningScene::onTouchesEnded(const TouchSet& /*touches*/) {
  figure.chatterStop();
  figure.closedEyes->resume();
  figure.closedEyes->setOpacity(0);
  figure.gazeReset();
  // A plucker that is not enabled stays out when the finger lifts, which leaves the player free to
  // shake.
  if (glass.inHand() && glass.pluckerEnabled) glass.release();
  // The release runs only while the shaver is held, and only its true result brings the tick and
  // the happy face.
  if (shaver.held() && shaver.release()) {
    showtooltick(shaver.tool.tick);
    BabyGetshappy();
  }
  if (tissue->getTag() == 1) tissueRelease();
}
