/*
 * Runs a cleaning stage that opens with a swarm of bees. Taps go to the swarm, whose callback
 * brings the laundry basket two seconds later; the basket's drag then brings in gloves, scissors
 * and tissue. Targets are split between two pictures, the body and the figure standing on it, so
 * each position counts in the space of its own parent. The touch handlers forward points to the
 * tool in hand, and each of the three tools ends in completeTask() when its targets are done.
 */
#include "game/stages/cleaning/LunaCleaningScene.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/FrameAnimation.h"
#include "game/stages/kit/StageParticles.h"

using namespace engine;

namespace {

// --- the figure: the scene's body picture, Luna standing on it, her face in her own space
constexpr Vec2 kBodyAt{316.4162f, 361.38718f};
// In the space of the body picture and, because of the anchor set in buildFigure(), the middle of
// the figure's lower edge. The face positions below count in the figure's own space.
constexpr Vec2 kFigureAt{170.86661f, 201.53705f};
constexpr Vec2 kEyesAt{240.48575f, 183.37863f};
constexpr Vec2 kEyeWhiteAt{235.41843f, 174.4602f};
constexpr Vec2 kLipsNormalAt{235.7308f, 93.035706f};
constexpr Vec2 kLipsHappyAt{232.79178f, 104.18378f};
constexpr Vec2 kClosedEyesAt{235.91852f, 191.16794f};
constexpr Vec2 kGarmentAt{175.7023f, 144.79274f};

// --- targets: sweets 1-3 and tufts 3-6 on Luna, the rest on the body picture
constexpr Vec2 kCandyOnLuna[3] = {{71.218155f, 237.89679f}, {277.99924f, 336.0935f}, {400.67896f, 216.80847f}};
constexpr Vec2 kCandyOnBody{160.24384f, 117.37448f};
struct Tuft {
  bool onLuna;
  Vec2 at;
  float rotation;
  bool flipX;
};
// The flag picks the space in which the position is read: the first two tufts lie on the body
// picture and the other four on Luna. Changing a flag without new coordinates would move the tuft
// elsewhere.
constexpr Tuft kTufts[6] = {{false, {326.81277f, 136.14539f}, -170, false}, {false, {15.275162f, 171.00842f}, 0, false},
                            {true, {324.66943f, 287.3453f}, 0, true},       {true, {261.9952f, 220.13931f}, -15, false},
                            {true, {135.40106f, 292.17923f}, 0, false},     {true, {165.2098f, 248.11081f}, 15, false}};
constexpr Vec2 kMudAt[3] = {{133.77673f, 98.71103f}, {215.7823f, 290.74612f}, {357.54868f, 107.83215f}};

// --- tools
constexpr Vec2 kGlovesAt{117.308f, 76.39154f};
constexpr Vec2 kScissorsPanelAt{310, 67.47662f};
constexpr Vec2 kScissorsPickedAt{310.07202f, 67.47662f};
constexpr Vec2 kTissueAt{541.40137f, 81.16669f};

}  // namespace

// Three ticks are the goal, one each for gloves, scissors and tissue.
LunaCleaningScene::LunaCleaningScene() : kit::StageScene({.analyticsName = "Luna_Cleaning_Sen", .tickGoal = 3, .tickMakesHappy = false}) {}

Scene* LunaCleaningScene::scene() { return game::sceneWith<LunaCleaningScene>(); }

LunaCleaningScene* LunaCleaningScene::create() { return createObject<LunaCleaningScene>(); }

bool LunaCleaningScene::init() {
  if (!beginStage("cleaningscene/smalldog/bg.jpg")) return false;
  // Sets figure.body and figureLayer, which the basket and the targets take as parents, so it has
  // to run before both.
  buildFigure();
  figure.startBlink();
  buildBasket();
  shelf.build(this, winSize);
  // Tools come before targets, because sweets and tufts are added through the gloves and scissors
  // that are set up here.
  buildTools();
  buildTargets();
  cleanBurst = kit::StageParticles::burst(this,
                                          {.file = "cleaningscene/pugdog/starparticle.plist",
                                           .startColor = {0.976f, 0.459f, 0.922f, 1},
                                           .endColor = {1, 0, 0, 1},
                                           .startSize = 5,
                                           .endSize = 15},
                                          {winSize.width / 2, winSize.height / 2}, 3);
  buildBees();
  // The bees buzz until the last one is gone.
  AudioEngine::getInstance().playEffect("sounds/fly_loop.mp3", true);
  topBar.build(this, winSize,
               {.nextStageTag = 2, .nextClearsOpacity = true,
                .homeSound = kit::TopBarRules::kStopEffects | kit::TopBarRules::kClick, .homeNeedsVisible = true,
                .homeZ = 0, .nextZ = 0, .moreAppsZ = 0});
  bar.build(this);
  finishStage();
  return true;
}

void LunaCleaningScene::buildFigure() {
  kit::FigureLayout layout;
  layout.bodyFile = "cleaningscene/luna/body_cleaning.png";
  layout.bodyAt = kBodyAt;
  layout.bodyScale = 0.9f;
  layout.eyesAt = kEyesAt;
  layout.eyeWhiteAt = kEyeWhiteAt;
  layout.eyeWhiteFile = "character/eyeballs/eyeback.jpg";
  layout.closedEyesAt = kClosedEyesAt;
  layout.lipsNormalAt = kLipsNormalAt;
  layout.lipsHappyAt = kLipsHappyAt;
  layout.lipsNormalZ = 0;
  layout.lipsHappyZ = 1;
  Sprite* body = figure.buildBody(this, layout, character);
  figureLayer = game::addSprite(body, "figureLayer", kit::PatientFigure::fileFor("dressupscene/character/%d/1.png", character), kFigureAt, 1);
  // Anchored at the lower edge, so a figure picture of another height still stands on the same
  // spot and grows upward.
  figureLayer->setAnchorPoint({0.5f, 0});
  // The face hangs on the figure, not on the body, and so moves and scales with it.
  figure.buildFace(figureLayer, layout, character);
}

void LunaCleaningScene::buildBees() {
  bees.buildPuff(this, winSize, "beePuff");
  // The frames must be in the cache before the loop, which creates each bee from a frame name.
  SpriteFrameCache::getInstance().addSpriteFramesWithFile("cleaningscene/luna/blackbeeanimation.plist");
  for (int i = 0; i < 5; ++i) {
    Sprite* bee = Sprite::createWithSpriteFrameName("black bee_f1.png");
    bee->setName("bees." + std::to_string(i + 1));
    // Each bee gets a random start first and then sets off for another random point, so the five
    // do not leave from one spot.
    bee->setPosition(getrandompoint());
    addChild(bee, 2);
    bees.add(bee);
    movetorandompoint(bee);
    // Wing beat of two frames at 0.1 seconds each, running beside the flight that was started just
    // above.
    bee->runAction(kit::FrameAnimation::forever(2, "black bee_f%d.png", 0.1f, true));
  }
}

void LunaCleaningScene::buildBasket() {
  kit::BasketLayout layout;
  layout.garmentFile = "cleaningscene/luna/dirty shirt_luna.png";
  layout.garmentAt = kGarmentAt;
  layout.garmentZ = 3;
  // Differs from garmentZ: the shirt has depth 3 at first but 0 as its release depth.
  layout.garmentReleaseZ = 0;
  layout.pickScale = 0.5f;
  layout.inBasketFile = "cleaningscene/luna/shirt dirty_in basket.png";
  layout.basketOut = {-792.9746f, 265.58612f};
  layout.basketIn = {92.97458f, 265.58612f};
  layout.inBasketOut = {-796.92554f, 212.70444f};
  // Here the shirt's basket picture travels in with the basket, from x -797 to 97, while the
  // basket goes from -793 to 93. At the drop it falls from y 350 to about 213.
  layout.inBasketArrive = {96.92551f, 212.70444f};
  layout.dropShowAt = {96.92551f, 350};
  layout.dropEndAt = {92.97458f, 212.70444f};
  layout.inBasketLeave = {-796.92554f, 212.70444f};
  layout.handAt = {299.61353f, 408.1059f};
  layout.handPath = {{299.61353f, 408.1059f}, {165.09038f, 470.2107f}, {65.09038f, 385.2107f}};
  basket.build(this, figure.body, layout);
}

// Panels wait one screen width to the right of their homes. At a width of 640 the tissue panel
// starts near x 1181 and slides to 541.
void LunaCleaningScene::buildTools() {
  const float W = winSize.width;
  gloves.build(this, winSize,
               {.panel = {.name = "glovesPanel", .file = "cleaningscene/luna/gloves_panel.png", .start = {W + kGlovesAt.x, kGlovesAt.y},
                          .home = kGlovesAt, .z = 0, .tickName = "glovesTick", .tickAt = {.xOfPanelWidth = 0.9f, .yOfTickHeight = 0.5f}},
                .pickedAt = kGlovesAt, .pieceFile = "cleaningscene/luna/candy_%d.png", .heldName = "heldCandy",
                .plateName = "candyTray", .plateItemName = "trayCandy"});
  scissors.build(this, {.panel = {.name = "scissorsPanel", .file = "cleaningscene/luna/scissor_panel.png",
                                  .start = {W + 310.072021f, kScissorsPanelAt.y}, .home = kScissorsPanelAt, .z = 0,
                                  .tickName = "scissorsTick", .tickAt = {.xOfPanelWidth = 0.9f, .yOfTickHeight = 0.5f}},
                        .pickedAt = kScissorsPickedAt, .z = 0, .tuftFile = "cleaningscene/luna/hair piece_luna.png", .tuftZ = 1,
                        .arrowZ = 1});

  tissueHome = kTissueAt;
  tissueTool.build(this, {.name = "tissuePanel", .file = "cleaningscene/turtle/panel_tissuebox.png", .start = {W + kTissueAt.x, kTissueAt.y},
                          .home = kTissueAt, .z = 0, .tickName = "tissueTick", .tickAt = {.x = 83.417915f, .y = 15.473877f}});
  // Same place as the full panel; the tissue's pick-up and return show one and hide the other.
  tissuePanelEmpty = game::addSprite(this, "tissuePanelEmpty", "cleaningscene/turtle/panel_tissuebox_empty.png", kTissueAt, 0);
  tissuePanelEmpty->setVisible(false);
  tissue = game::addSprite(this, "tissue", "cleaningscene/tissue paper_picked.png", kTissueAt, 1);
  tissue->setVisible(false);
}

void LunaCleaningScene::buildTargets() {
  Sprite* body = figure.body;
  // Three sweets go on Luna and the fourth on the body, which makes the four that the gloves'
  // release is asked about in onTouchesEnded().
  for (Vec2 at : kCandyOnLuna) gloves.addPiece(figureLayer, "candies", at, 1);
  gloves.addPiece(body, "candies", kCandyOnBody, 1);
  for (const Tuft& t : kTufts)
    scissors.addTuft({.parent = t.onLuna ? figureLayer : body, .at = t.at, .rotation = t.rotation, .flipX = t.flipX});
  for (int i = 0; i < 3; ++i) {
    // Patch and arrow share one table entry and one parent, so they stay together when the figure
    // moves.
    mudSpots.add(figureLayer, "cleaningscene/luna/mud/mud_" + std::to_string(i + 1) + ".png", kMudAt[i], 1, "mudSpots");
    mudArrows.add(figureLayer, kMudAt[i], 1, "mudArrows");
  }
}

// ------------------------------------------------------------------ bees and the basket

void LunaCleaningScene::killmakhi(Vec2 p) {
  bees.kill(p, [this] {
    // The wait is an action of this scene, so touches are still handled during the two seconds
    // before the basket comes.
    runAction(Sequence::create({DelayTime::create(2), CallFunc::create([this] { BucketMovesIn(); })}));
    kit::PestSwarm::cheer(*this);
  });
}

void LunaCleaningScene::BucketMovesIn() {
  basket.moveIn([this] { PlayToolComingSound(); });
}

// ------------------------------------------------------------------ scissors

void LunaCleaningScene::ScissorStartDragAgain() { scissors.startDragAgain(); }

// ------------------------------------------------------------------ tissue and mud

void LunaCleaningScene::tissuePickUp() {
  AudioEngine& audio = AudioEngine::getInstance();
  audio.playEffect("sounds/tool_pick_up.mp3");
  audio.playEffect("sounds/cotton_swab.mp3", true);
  tissue->setVisible(true);
  // Marks the tissue as held; onTouchesMoved() and onTouchesEnded() look at this tag, not at
  // whether the tissue is visible.
  tissue->setTag(1);
  tissuePanelEmpty->setVisible(true);
  tissueTool.panel->setVisible(false);
  showbar();
  mudArrows.flash();
}

void LunaCleaningScene::tissueMove(Vec2 p) {
  tissue->setPosition(p);
  // The burst is fired at the finger, which is already in scene space, so the patch's own position
  // needs no conversion. The count kept here decides in tissueRelease() whether the task is done.
  const bool changed = mudSpots.wipe(tissue, p, [this, p](Sprite*) {
    ++mudCleaned;
    kit::StageParticles::fireAt(cleanBurst, p);
    AudioEngine::getInstance().playEffect("sounds/task complete task.mp3");
  });
  // Three patches of 51 steps fill the bar exactly.
  if (changed) bar.setFill(mudSpots.fill());
}

void LunaCleaningScene::tissuecameback() {
  // Would silence the bees' loop as well, but the tissue slides in only after the basket's part,
  // which the swarm's callback starts.
  AudioEngine::getInstance().stopAllEffects();  // ends the looped swab
  tissue->setPosition(tissueHome);
  tissue->setVisible(false);
  tissuePanelEmpty->setVisible(false);
  tissueTool.panel->setVisible(true);
  tissue->setTag(0);
}

void LunaCleaningScene::tissueRelease() {
  // Has to run before completeTask(): it stops all effects, which would cut off a sound started
  // there, and it shows the full panel again before the tick is handed over.
  tissuecameback();
  mudArrows.hideAll();
  hidebar();
  // True from the third patch on: letting go after two leaves the task open, and the count is kept
  // for the next pick-up.
  if (mudCleaned > 2) completeTask(mudCleaned, tissueTool.tick);
}

// ------------------------------------------------------------------ touches

void LunaCleaningScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  topBar.touchNext(p);
  topBar.touchHome(p);
  topBar.touchMoreApps(p);
  if (gloves.touched(p)) gloves.pickUp();
  basket.touchBegan(p);
  if (tissueTool.touched(p)) tissuePickUp();
  // Offered on each touch, whatever else that touch has hit, as the bees fly over the whole scene.
  killmakhi(p);
  if (scissors.touched(p)) scissors.pickUp();
}

void LunaCleaningScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  if (gloves.heldInHand()) gloves.move(p);
  // A true result means the basket's part is over and sends the three tools in.
  if (basket.touchMoved(p)) shelf.arrive(*this, {&gloves.tool, &scissors.tool, &tissueTool});
  if (tissue->getTag() == 1) tissueMove(p);
  if (scissors.held()) scissors.move(p, *this, [this] { ScissorStartDragAgain(); });
}

void LunaCleaningScene::onTouchesEnded(const TouchSet& /*touches*/) {
  figure.gazeReset();
  // release() is called only while the gloves are held, and the task completes only if it then
  // returns true; the scissors below follow the same pattern.
  if (gloves.heldInHand() && gloves.release(4)) completeTask(gloves.placed, gloves.tool.tick);
  basket.touchEnded();
  if (tissue->getTag() == 1) tissueRelease();
  if (scissors.held() && scissors.release()) completeTask(scissors.tuftsCut, scissors.tool.tick);
}
