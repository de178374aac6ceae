/*
 * Runs a cleaning stage as a chain of three steps. Taps empty one swarm of crawlers and bees, the
 * last kill brings the laundry basket, and dragging the garment ends with touchMoved returning
 * true, which sends the three tool panels in. Each touch handler passes the finger's point to the
 * kit objects, and these keep their own state, so this class mostly decides the order and which
 * tick to land. The plucker also needs the accelerometer: a gripped nail is shaken off, and
 * onAcceleration then reports back through RemoveGlasses.
 */
#include "game/stages/cleaning/PoneyCleaningScene.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/FrameAnimation.h"
#include "game/stages/kit/HangingSpiders.h"

using namespace engine;

namespace {

// --- the figure: the back layer on the scene, the head on it (face parts in the head's space)
constexpr Vec2 kBodyBackAt{316.42f, 361.39f};
constexpr Vec2 kBodyAt{207.04f, 181.59f};
constexpr Vec2 kEyesAt{172.41f, 191.17f};
constexpr Vec2 kEyeWhiteAt{168.35f, 191.17f};
constexpr Vec2 kLipsAt{165.81f, 93.06f};
constexpr Vec2 kClosedEyesAt{168.19f, 200.40f};
constexpr Vec2 kGarmentAt{177.63f, 160.80f};
constexpr Vec2 kGazeFactors{15, 20};

// --- targets: on the head (true) or on the back layer
struct Piece {
  // A target's place is in the space of the layer that onHead picks, so changing the flag alone
  // would move it. Tufts use every field, nails use rotation and flipX, and leaves use only the
  // layer and the place.
  bool onHead;
  Vec2 at;
  float rotation;
  bool flipX, flipY;
};
constexpr Piece kNails[3] = {{true, {181.13f, 306.13f}, 0, true, false}, {false, {20.04f, 90}, 0, false, false},
                             {false, {306.60f, 92.03f}, 25, false, false}};
constexpr Piece kTufts[6] = {{false, {191.01f, 125.00f}, -170, false, false}, {false, {161.11f, 179.12f}, 0, false, false},
                             {false, {290.82f, 129.45f}, 0, true, false},     {true, {231.08f, 102.58f}, 0, true, false},
                             {true, {184.35f, 231.37f}, 0, true, true},       {true, {146.26f, 174.13f}, 15, false, false}};
// The number of leaves has to match the 4 passed to gloves.release in onTouchesEnded.
constexpr Piece kLeaves[4] = {{true, {110.24f, 42.30f}, 0, false, false}, {true, {248.09f, 354.95f}, 0, false, false},
                              {true, {45.24f, 331.01f}, 0, false, false}, {false, {170.18f, 97.51f}, 0, false, false}};

// --- tools
constexpr Vec2 kPluckerAt{100.96f, 68.18f};
constexpr Vec2 kScissorsAt{298.12f, 66.46f};
constexpr Vec2 kScissorsPickedAt{310.07f, 67.48f};
constexpr Vec2 kGlovesAt{520.09f, 69.50f};

}  // namespace

// Three ticks are needed, one for each tool.
PoneyCleaningScene::PoneyCleaningScene() : kit::StageScene({.analyticsName = "Lola_Cleaning_Sen", .tickGoal = 3, .tickMakesHappy = false}) {}

Scene* PoneyCleaningScene::scene() { return game::sceneWith<PoneyCleaningScene>(); }

PoneyCleaningScene* PoneyCleaningScene::create() { return createObject<PoneyCleaningScene>(); }

// The figure comes first because the basket's garment, the crawlers and the targets are attached
// to it. Tools are built before buildTargets, which adds its pieces to them.
bool PoneyCleaningScene::init() {
  if (!beginStage("cleaningscene/smalldog/bg.jpg")) return false;
  buildFigure();
  figure.startBlink();
  shelf.build(this, winSize);
  buildTools();
  buildBasket();
  topBar.build(this, winSize,
               {.nextStageTag = 2, .nextClearsOpacity = true,
                .homeSound = kit::TopBarRules::kStopEffects | kit::TopBarRules::kClick, .homeNeedsVisible = true,
                .homeZ = 0, .nextZ = 0, .moreAppsZ = 0});
  bar.build(this);  // never shown here
  buildInsects();
  // The insects buzz until the last one is gone.
  AudioEngine::getInstance().playEffect("sounds/fly_loop.mp3", true);
  buildTargets();
  // Without this no shake would reach onAcceleration and a gripped nail could not be thrown off.
  setAccelerometerEnabled(true);
  finishStage();
  return true;
}

void PoneyCleaningScene::buildFigure() {
  bodyBack = game::addSprite(this, "bodyBack", kit::PatientFigure::fileFor("dressupscene/character/%d/2.png", character), kBodyBackAt, 0);
  bodyBack->setOpacity(255);

  // The layout's face positions are in the head's space, while bodyAt is in bodyBack's, since the
  // head is built as its child.
  kit::FigureLayout layout;
  layout.bodyFile = "dressupscene/character/%d/1.png";
  layout.bodyAt = kBodyAt;
  layout.bodyZ = 1;
  layout.bodyAnchor = {0.5f, 0};
  layout.eyesAt = kEyesAt;
  layout.eyeWhiteAt = kEyeWhiteAt;
  layout.eyeWhiteFile = "character/eyeballs/pony_eyes white area.png";
  layout.eyeWhiteScale = {1.1f, 1.1f};
  layout.closedEyesAt = kClosedEyesAt;
  layout.lipsNormalAt = layout.lipsHappyAt = kLipsAt;
  layout.lipsNormalZ = 0;
  layout.lipsHappyZ = 1;
  figure.build(bodyBack, layout, character);
}

// ------------------------------------------------------------------ insects and the basket

void PoneyCleaningScene::buildInsects() {
  // The two crawlers first: a tap where a spider and a bee overlap takes the spider.
  kit::HangingSpiders::build(this, bodyBack, winSize, {.hanging = false, .listName = "insects", .crawlerZ = 5}, insects);
  // The frames must be in the cache before the bees below ask for one by name.
  SpriteFrameCache::getInstance().addSpriteFramesWithFile("cleaningscene/lola/purplebeeflyanimtion.plist");
  for (int i = 0; i < 5; ++i) {
    Sprite* bee = Sprite::createWithSpriteFrameName("fly_frame_1.png");
    // Numbering carries on from the crawlers already in the swarm: with two of them, the bees
    // become insects.3 to insects.7. The name is set before the bee is added, hence the + 1.
    bee->setName("insects." + std::to_string(insects.left() + 1));
    bee->setPosition(getrandompoint());
    addChild(bee, 2);
    insects.add(bee);
    // Flight and wing beat are separate actions that run at the same time, so a new flight leg
    // does not interrupt the flapping.
    bee->runAction(CallFuncN::create([this](Node* n) { movetorandompoint(n); }));
    bee->runAction(kit::FrameAnimation::forever(2, "fly_frame_%d.png", 0.1f));
  }
  insects.buildPuff(this, winSize, "squashPuff");
}

// The zero delay hands the basket's start to the action system instead of running it inside the
// kill, so the cheer comes first and the tap that killed the last insect is handled before the
// basket moves.
void PoneyCleaningScene::killInsects(Vec2 p) {
  insects.kill(p, [this] {
    runAction(Sequence::create({DelayTime::create(0), CallFunc::create([this] { BucketMovesIn(); })}));
    kit::PestSwarm::cheer(*this);
  });
}

void PoneyCleaningScene::buildBasket() {
  kit::BasketLayout layout;
  layout.garmentFile = "cleaningscene/lola/dirty shirt_pony.png";
  layout.garmentAt = kGarmentAt;
  // Picked up or let go, the garment keeps the same z.
  layout.garmentZ = layout.garmentReleaseZ = 3;
  layout.pickScale = 0.5f;
  layout.inBasketFile = "cleaningscene/trixie/shirt dirty_in basket.png";
  // The basket waits far off the left edge and slides right: x goes from -792.97 to 92.97, a
  // distance of 885.94. The shirt picture inside it has its own pair of positions and must travel
  // along with it, so change both pairs together.
  layout.basketOut = {-792.97f, 265.59f};
  layout.basketIn = {92.97f, 265.59f};
  layout.inBasketOut = {-796.93f, 212.70f};
  layout.inBasketArrive = {96.93f, 212.70f};
  layout.dropShowAt = {96.93f, 350};
  layout.dropEndAt = {92.97f, 212.70f};
  layout.inBasketLeave = {-796.93f, 212.70f};
  layout.handAt = {299.61f, 408.11f};
  // The first point equals handAt, so the hand starts its path without a jump.
  layout.handPath = {{299.61f, 408.11f}, {165.09f, 470.21f}, {65.09f, 385.21f}};
  basket.build(this, bodyBack, layout);
}

// The tool sound is passed as a callback, so the basket decides when it is played.
void PoneyCleaningScene::BucketMovesIn() {
  basket.moveIn([this] { PlayToolComingSound(); });
}

// ------------------------------------------------------------------ tools

void PoneyCleaningScene::buildTools() {
  const float W = winSize.width;
  // Both finger offsets are {0, 77} and the anchor is near the plucker's upper end, so the anchor
  // point is also the tip: a finger at (200, 100) puts it at (200, 177), where the hand does not
  // cover the nail.
  nails.build(this, winSize,
              {.panel = {.name = "pluckerPanel", .file = "cleaningscene/lola/nail plucker_panel.png", .start = {W + kPluckerAt.x, kPluckerAt.y},
                         .home = kPluckerAt, .z = 0, .tickName = "pluckerTick", .tickAt = {.x = 128.85f, .y = 29.07f}},
               .pluckerName = "plucker", .at = kPluckerAt, .anchor = {0.5f, 0.96590906f},
               .loadedFile = "cleaningscene/pugdog/tools medkit_glass plucker B.png", .heldName = "heldNail",
               .heldFile = "cleaningscene/lola/nail_pony.png", .heldAt = {25.05f, 170}, .heldTakesFlip = true,
               .fingerToPlucker = {0, 77}, .fingerToTip = {0, 77}, .snapOffset = {2.5f, 0}, .deviceAt = {324.61f, 360},
               .promptAt = {339.30f, 177}, .piecesName = "stuckNails", .arrowsName = "nailArrows",
               .pieceFile = "cleaningscene/lola/nail_pony.png"});
  // Like the other panels, this one starts a window width to the right of its home: at 640 wide, x
  // goes from 938.12 to 298.12.
  scissors.build(this, {.panel = {.name = "scissorsPanel", .file = "cleaningscene/luna/scissor_panel.png", .start = {W + kScissorsAt.x, kScissorsAt.y},
                                  .home = kScissorsAt, .z = 0, .tickName = "scissorsTick", .tickAt = {.x = 162.46f, .y = 19.53f}},
                        .pickedAt = kScissorsPickedAt, .z = 0, .tuftFile = "cleaningscene/lola/hair piece_pony.png", .tuftZ = 1,
                        .arrowZ = 1});
  gloves.build(this, winSize,
               {.panel = {.name = "glovesPanel", .file = "cleaningscene/luna/gloves_panel.png", .start = {W + kGlovesAt.x, kGlovesAt.y},
                          .home = kGlovesAt, .z = 0, .tickName = "glovesTick", .tickAt = {.x = 136.01f, .y = 30.47f}},
                .pickedAt = kGlovesAt, .pieceFile = "cleaningscene/lola/leaf_%d.png", .heldName = "heldLeaf",
                .plateName = "leafTray", .plateItemName = "trayLeaf"});
}

void PoneyCleaningScene::buildTargets() {
  // Chooses the parent for a target, so that it moves with the layer it is stuck to.
  auto parentOf = [this](const Piece& p) -> Node* { return p.onHead ? static_cast<Node*>(figure.body) : bodyBack; };
  for (const Piece& n : kNails) nails.addPiece(parentOf(n), n.at, 1, n.rotation, n.flipX);
  for (const Piece& t : kTufts)
    scissors.addTuft({.parent = parentOf(t), .at = t.at, .rotation = t.rotation, .flipX = t.flipX, .flipY = t.flipY});
  // Leaves on the head get z 3, above the nails and tufts there at z 1; the one on the back layer
  // gets 1.
  for (const Piece& l : kLeaves) gloves.addPiece(parentOf(l), "leaves", l.at, l.onHead ? 3 : 1);
}

void PoneyCleaningScene::PickGlasses(Vec2 tip) { nails.grip(tip); }

// Called after every thrown nail, but the tick lands only once none is left.
void PoneyCleaningScene::RemoveGlasses() {
  if (nails.emptied()) showtooltick(nails.tool.tick);
}

void PoneyCleaningScene::onAcceleration(const Acceleration& a) {
  nails.accelerate(a, [this] { RemoveGlasses(); });
}

void PoneyCleaningScene::ScissorStartDragAgain() { scissors.startDragAgain(); }

// ------------------------------------------------------------------ touches

void PoneyCleaningScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  topBar.touchNext(p);
  topBar.touchHome(p);
  topBar.touchMoreApps(p);
  killInsects(p);
  basket.touchBegan(p);
  if (nails.touched(p)) nails.pickUp();
  if (scissors.touched(p)) scissors.pickUp();
  if (gloves.touched(p)) gloves.pickUp();
}

void PoneyCleaningScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize, kGazeFactors);
  if (gloves.heldInHand()) gloves.move(p);
  // This is the only place that brings the tools in, so they stay off screen until the basket step
  // returns true. The delays stagger them by half a second: plucker at 0.5 s, scissors at 1 s,
  // gloves at 1.5 s.
  if (basket.touchMoved(p))
    shelf.arrive(*this, {&nails.tool, &scissors.tool, &gloves.tool}, {.panelDelays = {0.5f, 1, 1.5f}});
  // Unlike the gloves and the scissors, the plucker gets every move, without a test here for being
  // held.
  nails.move(p);
  if (scissors.held()) scissors.move(p, *this, [this] { ScissorStartDragAgain(); });
}

void PoneyCleaningScene::onTouchesEnded(const TouchSet& /*touches*/) {
  figure.gazeReset();
  // The left side guards the right: release has effects of its own and must run only while the
  // gloves are in the hand. Its true result leads to the tick.
  if (gloves.heldInHand() && gloves.release(4)) completeTask(gloves.placed, gloves.tool.tick);
  basket.touchEnded();
  // While pluckerEnabled is false, lifting the finger leaves the plucker out, so the player can
  // let go and shake; it returns once the nail has fallen.
  if (nails.inHand() && nails.pluckerEnabled) nails.release();
  if (scissors.held() && scissors.release()) completeTask(scissors.tuftsCut, scissors.tool.tick);
}
