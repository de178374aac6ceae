/*
 * Runs a cleaning stage in a fixed order: spiders are tapped away, then a bucket is hammered off
 * the turtle's head, and only then can splinters be pulled and the nose be wiped. Killing the last
 * spider brings the panels in, and hammerDone opens the other two tools. A tool follows the finger
 * while its tag is 1; clearing the tag hands it over to an animation or puts it away. Each
 * finished job shows its tool's tick. Most props are placed in scene coordinates and converted
 * into the space of the layer they are attached to.
 */
#include "game/stages/cleaning/TurtleCleaningScene.h"

#include <array>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HangingSpiders.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using kit::HitTest;

namespace {

constexpr const char* kPickUp = "sounds/tool_pick_up.mp3";
constexpr const char* kSplinterSound = "sounds/birthday_candle pick up.mp3";

// --- the figure: a shell picture with the head layer on it (face parts in the head's space)
constexpr Vec2 kEyesAt{240.3844f, 194.32404f};
constexpr Vec2 kEyeWhiteAt{235, 194.32404f};
constexpr Vec2 kLipsAt{235.7308f, 93.035706f};
// Fractions of the body picture's size, not points: on a body 400 wide the x comes to about 200.6.
constexpr Vec2 kClosedEyesOfBody{0.501512f, 0.479478f};
constexpr Vec2 kMudAt{322.82178f, 552.0321f};  // design space
constexpr Vec2 kBucketAt{292.5873f, 615.9651f};  // design space
constexpr Vec2 kNoseDropAt{306.6705f, 603.5614f};  // design space

// --- splinters (design space) and the picture each sits on
struct Splinter {
  // Used twice in buildPlucker: converted for the splinter, which is attached to the turtle, and
  // as it stands for its arrow, which is on the scene.
  Vec2 at;
  // This picks the parent: the splinter belongs to that layer and moves with it.
  bool onHead;  // on the head layer, else on the shell
  float rotation;
  bool flipX;
};
constexpr Splinter kSplinters[3] = {{{236.81613f, 461.67075f}, false, 0, false},
                                    {{417.49384f, 301.65634f}, false, 15, false},
                                    {{348.89426f, 727.70654f}, true, -15, true}};

// --- the two spiders crawling on the shell (the shell's space)
constexpr std::array<Vec2, 3> kCrawler1{{{61.431503f, 63.458466f}, {200.39229f, 170.35527f}, {224.41133f, 52.591232f}}};
constexpr std::array<Vec2, 2> kCrawler2{{{71.26207f, 449.78937f}, {216.99763f, 454.8567f}}};

// --- tools
constexpr Vec2 kHammerPanelAt{120.40236f, 66.692696f};
constexpr Vec2 kHammerRestAt{109.36f, 109.6464f};
constexpr Vec2 kStrikeMarkerAt{267, 674.75775f};
constexpr Vec2 kSwingHammerAt{246.64117f, 492.88733f};
constexpr Vec2 kTapHintAt{274.79984f, 574.75775f};
constexpr Vec2 kWaitHintAt{139.87119f, 125.96664f};
// The hand travels these 30 units up and down in 0.25 s each way, so one bob takes half a second.
constexpr float kWaitHintHighY = 155, kWaitHintLowY = 125;
constexpr Vec2 kPluckerPanelAt{324.964f, 66.69242f};
// With the finger at (300, 200) the jaws are at (265, 240), up and to the left of it, where the
// finger does not cover them.
constexpr Vec2 kGripOffset{-35, 40};  // where the plucker's jaws are, from the finger
constexpr Vec2 kTissuePanelAt{541.40137f, 81.16669f};

// Marks the timed flash among the hand's actions, so that it can be stopped without ending the
// endless bobbing.
constexpr int kWaitHintFlashTag = 7401;

// Shrinks to 80% and grows back in one second. Each call makes a new sequence, because an action
// belongs to the one node that runs it.
Sequence* pulse() { return Sequence::create({ScaleTo::create(0.5f, 0.8f), ScaleTo::create(0.5f, 1)}); }

}  // namespace

// With tickMakesHappy off, a tick alone brings no happy reaction. The hammer and the plucker ask
// for it themselves through BabyGetshappy, and the tissue does not.
TurtleCleaningScene::TurtleCleaningScene()
    : kit::StageScene({.analyticsName = "Sandy_Cleaning_Sen", .tickGoal = 3, .tickMakesHappy = false}) {}

Scene* TurtleCleaningScene::scene() { return game::sceneWith<TurtleCleaningScene>(); }

TurtleCleaningScene* TurtleCleaningScene::create() { return createObject<TurtleCleaningScene>(); }

// The figure comes first because the builders after it attach their pieces to bodyBack or
// figure.body, or convert positions through them. buildHammer also builds the shelf.
bool TurtleCleaningScene::init() {
  if (!beginStage("cleaningscene/smalldog/bg.jpg")) return false;
  buildFigure();
  figure.startBlink();
  buildSpiders();
  buildHammer();
  buildPlucker();
  buildTissue();
  topBar.build(this, winSize,
               {.nextStageTag = 2, .nextClearsOpacity = true, .homeSound = kit::TopBarRules::kStopEffects,
                .homeNeedsVisible = true, .homeZ = 1, .nextZ = 1});
  bar.build(this);
  // The flies buzz until the last spider is gone.
  AudioEngine::getInstance().playEffect("sounds/fly_loop.mp3", true);
  finishStage();
  return true;
}

// Turns a scene position into one for a child of the body. It reads the body's present placement,
// so the body must already be built and in place.
Vec2 TurtleCleaningScene::inBody(Vec2 world) const { return figure.body->convertToNodeSpace(world); }

void TurtleCleaningScene::buildFigure() {
  const float W = winSize.width, H = winSize.height;
  // At a height of 960 and a figureScaleY of 1 the y is 0.252635 * 960 + 100, about 342.5. The 100
  // is added after scaling, so it stays the same on every screen.
  bodyBack = game::addSprite(this, "bodyBack", kit::PatientFigure::fileFor("dressupscene/character/%d/2.png", character),
                             {0.499425f * W, 0.252635f * H * figureScaleY + 100}, 0);

  kit::FigureLayout layout;
  layout.bodyFile = "dressupscene/character/%d/1.png";
  // The head layer is a child of bodyBack, so its scene position is converted, which works only
  // once bodyBack has been placed.
  layout.bodyAt = bodyBack->convertToNodeSpace({0.4961f * W, 0.307742f * H * figureScaleY + 100});
  layout.bodyZ = 1;
  layout.bodyAnchor = {0.5f, 0};
  figure.buildBody(bodyBack, layout, character);
  // The bath's mud stays on her all through this stage, under the face.
  game::addSprite(figure.body, "mud", "BathScene/bath_mudd.png", inBody(kMudAt), 0);

  // The size is known only after buildBody has loaded the picture. That is why the closed eyes are
  // placed here, between the two build calls.
  const Size bs = figure.body->getContentSize();
  layout.eyesAt = kEyesAt;
  layout.eyeWhiteAt = kEyeWhiteAt;
  layout.closedEyesAt = {kClosedEyesOfBody.x * bs.width, kClosedEyesOfBody.y * bs.height};
  layout.lipsNormalAt = layout.lipsHappyAt = kLipsAt;
  layout.lipsNormalZ = 0;
  layout.lipsHappyZ = 1;
  figure.buildFace(figure.body, layout, character);
}

void TurtleCleaningScene::buildSpiders() {
  // The scene and bodyBack are both passed in: the crawlers' points are given in the shell's
  // space, while hanging spiders are placed by the screen size.
  kit::HangingSpiders::build(this, bodyBack, winSize,
                             {.hangingZ = 2, .crawlerZ = 5, .crawler1 = kCrawler1, .crawler2 = kCrawler2}, spiders);
  spiders.buildPuff(this, winSize, "squashPuff");
}

// Two sprites play the one hammer: hammer follows the finger to the bucket, then swingHammer takes
// its place there and strikes when tapped.
void TurtleCleaningScene::buildHammer() {
  const float W = winSize.width;
  shelf.build(this, winSize);

  // This pointer does not stay the same: HammerSceneCompleted replaces the sprite after every
  // strike, so do not keep a copy of it.
  bucket = game::addSprite(figure.body, "bucket", "cleaningscene/turtle/bucket/1.png", inBody(kBucketAt), 2);

  hammerTool.build(this, {.name = "hammerPanel", .file = "cleaningscene/turtle/hammer_panel.png",
                          .start = {W + 120.402359f, 66.692696f}, .home = kHammerPanelAt, .z = 2,
                          .tickName = "hammerTick", .tickAt = {.x = 114.44223f, .y = 14.122742f}});
  hammer = game::addSprite(this, "hammer", "cleaningscene/turtle/hammer.png", kHammerRestAt, 2);
  hammer->setVisible(false);

  strikeMarker = game::addSprite(this, "strikeMarker", "cleaningscene/arrow_icon.png", kStrikeMarkerAt, 2);
  strikeMarker->runAction(RepeatForever::create(pulse()));
  strikeMarker->setVisible(false);

  swingHammer = game::addSprite(this, "swingHammer", "cleaningscene/turtle/hammer.png", kSwingHammerAt, 2);
  // The anchor at the middle of the bottom edge makes the hammer turn about its lower end. It also
  // means that kSwingHammerAt is the place of that end and not of the picture's centre.
  swingHammer->setAnchorPoint({0.5f, 0});
  swingHammer->setVisible(false);

  tapHint = game::addSprite(this, "tapHint", "cleaningscene/turtle/hand.png", kTapHintAt, 3);
  tapHint->runAction(RepeatForever::create(pulse()));
  tapHint->setVisible(false);

  // Points down at the hammer panel when another tool is tried first.
  waitHint = game::addSprite(this, "waitHint", "cleaningscene/turtle/hand.png", kWaitHintAt, 3);
  waitHint->setFlipY(true);
  waitHint->runAction(RepeatForever::create(Sequence::create(
      {MoveTo::create(0.25f, {kWaitHintAt.x, kWaitHintHighY}), MoveTo::create(0.25f, {kWaitHintAt.x, kWaitHintLowY})})));
  waitHint->setVisible(false);
}

void TurtleCleaningScene::buildPlucker() {
  const float W = winSize.width, H = winSize.height;
  for (int i = 0; i < 3; ++i) {
    const Splinter& s = kSplinters[i];
    // The first two splinters go on the shell and the third on the head. The position below must
    // be converted by this same parent, or the splinter lands in the wrong place.
    Node* parent = s.onHead ? static_cast<Node*>(figure.body) : bodyBack;
    Sprite* piece = game::addSprite(parent, "woodPieces." + std::to_string(i + 1), "cleaningscene/turtle/wood piece_turtle.png",
                                    parent->convertToNodeSpace(s.at), 0);
    piece->setRotation(s.rotation);
    piece->setFlipX(s.flipX);
    splinterPlucker.pieces.pushBack(piece);
    woodArrows.add(this, s.at, 3, "woodArrows");
  }

  pluckerTool.build(this, {.name = "pluckerPanel", .file = "cleaningscene/smalldog/plucker_golden_panel.png",
                           .start = {W + 324.963989f, 66.69242f}, .home = kPluckerPanelAt, .z = 1,
                           .tickName = "pluckerTick", .tickAt = {.x = 110.55054f, .y = 11.902252f}});
  // This is where pluckerRelease puts the plucker back, which differs from the panel's place where
  // it is first built: 640 by 960 gives (320, 114.5).
  pluckerHome = {0.5f * W, 0.11928f * H};
  splinterPlucker.build(this, {.at = kPluckerPanelAt, .z = 3, .grip = kGripOffset, .takeSound = kSplinterSound});

  woodPlate.build(this, winSize, {.name = "woodPlate", .itemName = "plateWood",
                                 .itemFile = "cleaningscene/turtle/wood piece_turtle.png", .z = 2});
}

void TurtleCleaningScene::buildTissue() {
  const float W = winSize.width;
  tissueHome = kTissuePanelAt;
  tissueTool.build(this, {.name = "tissuePanel", .file = "cleaningscene/turtle/panel_tissuebox.png",
                          .start = {W + 541.401367f, 81.16669f}, .home = kTissuePanelAt, .z = 0,
                          .tickName = "tissueTick", .tickAt = {.x = 83.417915f, .y = 15.473877f}});
  // The empty box lies at the same place as the full one. Picking up the tissue and bringing it
  // back swap the two, so just one of them should show.
  tissuePanelEmpty = game::addSprite(this, "tissuePanelEmpty", "cleaningscene/turtle/panel_tissuebox_empty.png", kTissuePanelAt, 0);
  tissuePanelEmpty->setVisible(false);
  tissue = game::addSprite(this, "tissue", "cleaningscene/tissue paper_picked.png", tissueHome, 1);
  tissue->setVisible(false);

  noseDrop = game::addSprite(figure.body, "noseDrop", "BathScene/tools/drop.png", inBody(kNoseDropAt), 1);
  // From scale 0 the first round makes the drop grow out. In later rounds it starts at full size,
  // so the same steps shrink it to 0.2 and let it swell again.
  noseDrop->setScale(0);
  // Out after 5 s, then a sniffle every 5.2 s.
  noseDrop->runAction(RepeatForever::create(
      Sequence::create({DelayTime::create(5), ScaleTo::create(0.1f, 0.2f), ScaleTo::create(0.1f, 1)})));
}

// ------------------------------------------------------------------ spiders

Vec2 TurtleCleaningScene::getrandomStartpoint() { return kit::HangingSpiders::startPoint(winSize); }

Vec2 TurtleCleaningScene::getrandomEndpoint() { return kit::HangingSpiders::endPoint(winSize); }

void TurtleCleaningScene::moveSpidertorandomPoint(Node* spider) { kit::HangingSpiders::drop(spider, winSize); }

void TurtleCleaningScene::killSpiders(Vec2 p) { spiders.kill(p, [this] { toolsArrive(); }); }

void TurtleCleaningScene::toolsArrive() {
  kit::PestSwarm::cheer(*this);
  shelf.arrive(*this, {&hammerTool, &pluckerTool, &tissueTool});
}

// The hand bobs at the hammer panel for 2 s: the hammer's job comes first.
void TurtleCleaningScene::flashWaitHint() {
  // A second tap during the 2 s starts the time afresh. Without this stop, the Hide of the earlier
  // flash would cut the new one short.
  waitHint->stopActionByTag(kWaitHintFlashTag);
  Action* flash = Sequence::create({Show::create(), DelayTime::create(2), Hide::create()});
  flash->setTag(kWaitHintFlashTag);
  waitHint->runAction(flash);
}

// ------------------------------------------------------------------ hammer and bucket

void TurtleCleaningScene::hammerPickUp() {
  AudioEngine::getInstance().playEffect(kPickUp);
  hammer->setVisible(true);
  hammerTool.panel->setVisible(false);
  hammer->setTag(1);
  strikeMarker->setVisible(true);
  hammer->setLocalZOrder(2);
}

// Called on every move of the held hammer. When the marker's position comes under the hammer, the
// dragging ends and the tapping begins. The bucket test matters after the job is done: the bucket
// is hidden then, so a hammer picked up again cannot start the strikes anew.
void TurtleCleaningScene::ApplyHammer() {
  if (!HitTest::positionUnder(strikeMarker, hammer) || !hammer->isVisible() || !bucket->isVisible()) return;
  hammer->setVisible(false);
  // With the tag cleared, lifting the finger no longer calls hammerRelease, so the panel stays
  // hidden until the last strike.
  hammer->setTag(0);
  swingHammer->setVisible(true);
  swingReady = true;
  strikeMarker->setVisible(false);
  tapHint->setVisible(true);
}

void TurtleCleaningScene::swing() {
  swingReady = false;  // taps during the swing do nothing
  // The two turns cancel out, so the hammer ends at its starting angle, and the strike counts
  // after one second. A second swing started in between would mix the turns and count twice.
  swingHammer->runAction(Sequence::create({RotateBy::create(0.5f, -45), RotateBy::create(0.5f, 45),
                                           CallFunc::create([this] { PlayHammerSound(); }),
                                           CallFunc::create([this] { HammerSceneCompleted(); })}));
}

void TurtleCleaningScene::PlayHammerSound() { AudioEngine::getInstance().playEffect("sounds/hammer.mp3"); }

void TurtleCleaningScene::HammerSceneCompleted() {
  swingReady = true;
  ++bucketStrikes;
  // The position is read before the sprite is removed, since the old bucket may be gone
  // afterwards. It is in the body's space and fits the new one as it is, because the parent is the
  // same.
  const Vec2 at = bucket->getPosition();
  bucket->removeFromParent();
  // Strike 1 shows picture 2, strike 2 shows picture 3, and strike 3 uses picture 3 again but
  // hides it further down.
  bucket = game::addSprite(figure.body, "bucket",
                           bucketStrikes == 1 ? "cleaningscene/turtle/bucket/2.png" : "cleaningscene/turtle/bucket/3.png", at, 2);
  if (bucketStrikes < 3) return;
  strikeMarker->setVisible(false);
  bucketStrikes = 0;
  // Takes back the true set at the top of this method, so no more swings follow the third strike.
  swingReady = false;
  hammer->setPosition(kHammerRestAt);
  hammerTool.panel->setVisible(true);
  hammer->setVisible(false);
  swingHammer->setVisible(false);
  bucket->setVisible(false);
  showtooltick(hammerTool.tick);
  tapHint->setVisible(false);
  // From here on pluckerPickUp and tissuePickUp let their tools out instead of flashing the hand.
  hammerDone = true;
  BabyGetshappy();
}

// Reached only when the hammer is let go before it meets the marker; everything returns to how it
// was before the pick-up.
void TurtleCleaningScene::hammerRelease() {
  hammer->setTag(0);
  hammer->stopAllActions();
  hammer->setPosition(kHammerRestAt);
  strikeMarker->setVisible(false);
  hammer->setVisible(false);
  hammerTool.panel->setVisible(true);
}

// ------------------------------------------------------------------ plucker and splinters

void TurtleCleaningScene::pluckerPickUp() {
  // Returning before the pick-up leaves the panel in place and the tool undragged.
  if (!hammerDone) {
    flashWaitHint();
    return;
  }
  splinterPlucker.pickUp(pluckerTool, woodArrows);
}

void TurtleCleaningScene::pluckerMove(Vec2 p) {
  splinterPlucker.plucker->setPosition(p);
  removkanta();
  dropkanta();
}

void TurtleCleaningScene::removkanta() { splinterPlucker.take(woodPlate, winSize); }

// An empty plucker near the left edge must not count a splinter that is still in her skin.
void TurtleCleaningScene::dropkanta() { splinterPlucker.drop(woodPlate); }

void TurtleCleaningScene::hidetraykanta() { woodPlate.empty(); }

void TurtleCleaningScene::pluckerRelease() {
  splinterPlucker.putBack(pluckerTool, pluckerHome);  // a splinter still held stays in view in the plucker at its home
  hidebar();
  // The 3 has to match the number of entries in kSplinters.
  if (splinterPlucker.finished(3)) {
    showtooltick(pluckerTool.tick);
    BabyGetshappy();
  }
}

// ------------------------------------------------------------------ tissue and nose drop

void TurtleCleaningScene::tissuePickUp() {
  AudioEngine::getInstance().playEffect(kPickUp);
  // The test comes after the sound, so even a refused tap is heard.
  if (!hammerDone) {
    flashWaitHint();
    return;
  }
  tissue->setVisible(true);
  tissue->setTag(1);
  tissuePanelEmpty->setVisible(true);
  tissueTool.panel->setVisible(false);
}

void TurtleCleaningScene::tissueMove(Vec2 p) {
  tissue->setPosition(p);
  // The drop's place counts even while it is still too small to see.
  if (!HitTest::positionUnder(noseDrop, tissue)) return;
  // The drop lives in the body's space and the tissue in the scene's, so the drop's position is
  // taken as a world point.
  tissue->setPosition(HitTest::worldPosition(noseDrop));
  // Four rubs of 0.3 s take 1.2 s, which is the delay before the tissue slides off to the right;
  // it is back home after 1.5 s. If the rubs change, the delay has to change with them, or the
  // slide overlaps the rubbing.
  tissue->runAction(Spawn::create(
      {Repeat::create(Sequence::create({MoveBy::create(0.15f, {20, 0}), MoveBy::create(0.15f, {-20, 0})}), 4),
       Sequence::create({DelayTime::create(1.2f), MoveBy::create(0.3f, {400, 0}),
                         CallFunc::create([this] { tissuecameback(); })})}));
  // The finger loses its hold here: more moves cannot pull the tissue away or start the wipe
  // again, and lifting the finger does not send it home early.
  tissue->setTag(0);
  noseDrop->setVisible(false);
  AudioEngine::getInstance().playEffect("sounds/tissue_blow_nose.mp3");
}

// Reached in two ways: from the end of the wipe, or when the finger lifts before the nose was
// touched. The drop tells them apart, since tissueMove hides it at the start of the wipe; while it
// still shows, the tissue just goes back with no tick.
void TurtleCleaningScene::tissuecameback() {
  tissue->setPosition(tissueHome);
  tissue->setVisible(false);
  tissuePanelEmpty->setVisible(false);
  tissueTool.panel->setVisible(true);
  tissue->setTag(0);
  if (noseDrop->isVisible()) return;
  showtooltick(tissueTool.tick);  // lands once; no happy reaction for this one
}

// ------------------------------------------------------------------ touches

void TurtleCleaningScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  topBar.touchNext(p);
  topBar.touchHome(p);
  topBar.touchMoreApps(p);
  LipsStartBlink();
  killSpiders(p);
  if (pluckerTool.touched(p)) pluckerPickUp();
  // swingReady is false during a swing and after the last strike, so a tap on the hammer counts
  // only while it is at rest and the bucket still holds.
  if (swingReady && swingHammer->isVisible() && HitTest::touched(swingHammer, p)) swing();
  if (hammerTool.touched(p)) hammerPickUp();
  if (tissueTool.touched(p)) tissuePickUp();
}

void TurtleCleaningScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  if (hammer->getTag() == 1) {
    // The hammer moves first, because ApplyHammer compares its new position with the marker.
    hammer->setPosition(p);
    ApplyHammer();
  }
  if (splinterPlucker.plucker->getTag() == 1) pluckerMove(p);
  // Once the drop is gone a tissue taken out again stays where it is, and the lift below puts it
  // away.
  if (tissue->getTag() == 1 && noseDrop->isVisible()) tissueMove(p);
}

void TurtleCleaningScene::onTouchesEnded(const TouchSet& /*touches*/) {
  figure.chatterStop();
  figure.gazeReset();
  // The tags are checked on their own: a hammer handed over to the swing or a tissue in the middle
  // of its wipe has tag 0 and is left alone.
  if (hammer->getTag() == 1) hammerRelease();
  if (splinterPlucker.plucker->getTag() == 1 && splinterPlucker.plucker->isVisible()) pluckerRelease();
  if (tissue->getTag() == 1) tissuecameback();
}
