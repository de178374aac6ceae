/*
 * Runs one cleaning stage as a chain of touch-driven tasks. init() builds the figure, basket,
 * tools and targets, and a timer brings the basket in. Once basket.touchMoved() reports true, the
 * tray and three tools slide in, and from then on the touch handlers pass each point to whichever
 * tool is held. Gloves and scissors report their finished task through completeTask(), the tissue
 * through showtooltick(). The tissue has no helper class of its own for being carried: its tag is
 * 1 while it is in the hand and 0 otherwise.
 */
#include "game/stages/cleaning/CleaningScene.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"
#include "game/stages/kit/StageParticles.h"

using namespace engine;
using kit::HitTest;

namespace {

constexpr const char* kPickUp = "sounds/tool_pick_up.mp3";

// --- layout (design space; the patient's parts in the body's space)
constexpr Vec2 kBodyAt{322.81952f, 477.88818f};
constexpr Vec2 kBathDirtAt{240.86224f, 343};
constexpr Vec2 kClosedEyesAt{234.91263f, 395.80365f};
constexpr Vec2 kEyesAt{241.5416f, 391.74982f};
constexpr Vec2 kLipsNormalAt{238.90714f, 298.43323f};
constexpr Vec2 kLipsHappyAt{235.96811f, 311.40552f};

constexpr Vec2 kGarmentAt{241.47513f, 211.47208f};

// Arrows are placed from this same table, so moving a sweet here moves its hint too.
constexpr Vec2 kCandyAt[4] = {{77.09622f, 456.60144f}, {290.10175f, 522.04834f}, {413.6512f, 402.67706f},
                              {265.94766f, 176.35785f}};
struct Tuft {
  Vec2 at;
  bool flipX, flipY;
};
constexpr Tuft kTufts[5] = {{{212.79854f, 490.65372f}, true, false},
                            {{224.04793f, 384.64575f}, false, false},
                            {{294.67102f, 335.3833f}, true, false},
                            {{178.70837f, 292.76575f}, false, true},
                            {{249.21265f, 439.94168f}, false, false}};
constexpr Vec2 kStainAt[3] = {{335.60837f, 301.13885f}, {185.12961f, 104.04904f}, {169.0156f, 481.46155f}};
// Hint arrows sit above everything else on the body.
constexpr int kArrowZ = 4;

constexpr Vec2 kScissorsPickedAt{310.07202f, 93};

}  // namespace

// The goal of 3 matches the three tools that can earn a tick: gloves, scissors and tissue. Adding
// or dropping a tool means changing it as well.
CleaningScene::CleaningScene() : kit::StageScene({.analyticsName = "Trixie_Cleaning_Sen", .tickGoal = 3, .tickMakesHappy = true}) {}

Scene* CleaningScene::scene() { return game::sceneWith<CleaningScene>(); }

CleaningScene* CleaningScene::create() { return createObject<CleaningScene>(); }

bool CleaningScene::init() {
  if (!beginStage("cleaningscene/bg.jpg")) return false;
  // Comes before the basket and the targets, which hang their sprites on figure.body.
  buildFigure();
  figure.startBlink();
  buildBasket();
  // The tools first: the sweets and tufts take their pictures and depths from the tools' layouts.
  buildTools();
  buildTargets();
  buildParticles();
  topBar.build(this, winSize, {.nextStageTag = 2, .homeSound = kit::TopBarRules::kSilent, .homeZ = 1, .nextZ = 1});
  bar.build(this);
  // The basket comes once Trixie has been seen in her dirty shirt for a moment.
  runAction(Sequence::create({DelayTime::create(1.03f), CallFunc::create([this] { BucketMovesIn(); })}));
  finishStage();
  return true;
}

void CleaningScene::buildFigure() {
  kit::FigureLayout layout;
  layout.bodyAt = kBodyAt;
  layout.eyesAt = layout.eyeWhiteAt = kEyesAt;
  layout.closedEyesAt = kClosedEyesAt;
  layout.closedEyesScale = 0.95f;
  layout.lipsNormalAt = kLipsNormalAt;
  layout.lipsHappyAt = kLipsHappyAt;
  // Built in two halves so that the dirt can be added between the body and the face.
  figure.buildBody(this, layout, character);
  // The bath's dirt stays on her all through this stage, under the face.
  game::addSprite(figure.body, "bathDirt", "BathScene/bath dirt_trixie.png", kBathDirtAt, 0);
  figure.buildFace(figure.body, layout, character);
}

void CleaningScene::buildBasket() {
  kit::BasketLayout layout;
  layout.garmentFile = "cleaningscene/trixie/dirst shirt_trixie.png";
  layout.garmentAt = kGarmentAt;
  layout.garmentZ = layout.garmentReleaseZ = 3;
  layout.pickScale = 0.7f;
  layout.inBasketFile = "cleaningscene/trixie/shirt dirty_in basket.png";
  layout.basketOut = {-792.9746f, 155.58612f};
  layout.basketIn = {92.97458f, 155.58612f};
  // The two places are equal, so the shirt's basket picture stays left of the screen while the
  // basket slides in. It is needed only at the drop, where it goes from y 235 down to about 98, a
  // fall of some 137 points.
  layout.inBasketOut = layout.inBasketArrive = {-796.92554f, 97.70444f};
  layout.dropShowAt = {96.92551f, 235};
  layout.dropEndAt = {92.97458f, 97.70444f};
  layout.inBasketLeave = {-796.92554f, 97};
  layout.handAt = {299.61353f, 408.1059f};
  layout.handPath = {{299.61353f, 408}, {165.09038f, 370.2107f}, {65.09038f, 215}};
  basket.build(this, figure.body, layout);
}

void CleaningScene::buildTargets() {
  Sprite* body = figure.body;
  for (int i = 0; i < 4; ++i) {
    // Sweets share z 3 with the shirt, while stains lie at 0 and arrows at 4. These depths count
    // within the body, not within the scene.
    gloves.addPiece(body, "candies", kCandyAt[i], 3);
    candyArrows.add(body, kCandyAt[i], kArrowZ, "candyArrows");
  }
  for (const Tuft& t : kTufts) scissors.addTuft({.parent = body, .at = t.at, .flipX = t.flipX, .flipY = t.flipY});
  for (int i = 0; i < 3; ++i) {
    // Files are numbered from 1 and the table from 0, so kStainAt[0] belongs to
    // trixie_paint_1.png.
    paintSpots.add(body, "cleaningscene/trixie/trixie_paint_" + std::to_string(i + 1) + ".png", kStainAt[i], 0, "paintSpots");
    paintArrows.add(body, kStainAt[i], kArrowZ, "paintArrows");
  }
}

// Each panel starts one screen width to the right of its home, out of sight until toolsArrive().
// At a width of 640 the gloves wait at x 752 and come to rest at 112.
void CleaningScene::buildTools() {
  const float W = winSize.width, H = winSize.height;
  shelf.build(this, winSize, "cleaningscene/trixie/tray_cleaning.png");

  // Gloves, and the plate the sweets go onto.
  gloves.build(this, winSize,
               {.panel = {.name = "glovesPanel", .file = "cleaningscene/luna/gloves_panel.png", .start = {W + 0.175f * W, 101},
                          .home = {0.175f * W, 101}, .z = 0, .tickName = "glovesTick", .tickAt = {.xOfPanelWidth = 0.875f, .y = 7}},
                .pickedAt = {0.15f * W, 101}, .pieceFile = "cleaningscene/luna/candy_%d.png", .heldName = "heldCandy",
                .plateName = "candyTray", .plateItemName = "trayCandy"});

  // Scissors with the point they cut at.
  scissors.build(this, {.panel = {.name = "scissorsPanel", .file = "cleaningscene/luna/scissor_panel.png", .start = {W + 310.07202f, 93},
                                  .home = {310, 93}, .z = 0, .tickName = "scissorsTick", .tickAt = {.xOfPanelWidth = 0.9f}},
                        .pickedAt = kScissorsPickedAt, .z = 0, .tuftFile = "cleaningscene/trixie/hair piece.png", .tuftZ = 1,
                        .arrowZ = kArrowZ});

  // Tissue box: full while the tissue is in it, empty while it is in the hand.
  tissueHome = {0.861617f * W, 0.091726f * H};
  tissueBox.build(this, {.name = "tissueBoxFull", .file = "cleaningscene/tissue box_filled.png", .start = {W + tissueHome.x, tissueHome.y},
                         .home = tissueHome, .z = 0, .tickName = "tissueTick", .tickAt = {.xOfPanelWidth = 0.8f, .yOfTickHeight = 1}});
  // The empty box lies exactly over the full one; picking up and putting back only swap which of
  // the two is visible.
  tissueBoxEmpty = game::addSprite(this, "tissueBoxEmpty", "cleaningscene/tissue box_empty.png", tissueHome, 0);
  tissueBoxEmpty->setVisible(false);
  tissue = game::addSprite(this, "tissue", "cleaningscene/tissue paper_picked.png", tissueHome, 1);
  tissue->setVisible(false);
}

void CleaningScene::buildParticles() {
  cleanBurst = kit::StageParticles::burst(this,
                                          {.file = "cleaningscene/pugdog/choclateparticle.plist",
                                           .startColor = {0.976f, 0.459f, 0.922f, 1},
                                           .endColor = {1, 0, 0, 1},
                                           .startSize = 10,
                                           .endSize = 25},
                                          {winSize.width / 2, winSize.height / 2}, 3);
  sparkle = kit::StageParticles::sparkle(this, {0, 0.078f, 0.576f, 1}, {0, 0.412f, 0.706f, 1});
}

// ------------------------------------------------------------------ basket

void CleaningScene::BucketMovesIn() {
  basket.moveIn([this] { PlayToolComingSound(); });
}

void CleaningScene::toolsArrive() {
  // The tools are listed in the order of their delays: gloves after 1.5 seconds, scissors after 2,
  // tissue box after 2.5, with the tray ahead of them at 1.
  shelf.arrive(*this, {&gloves.tool, &scissors.tool, &tissueBox}, {.panelDelays = {1.5f, 2, 2.5f}, .trayDelay = 1});
}

// ------------------------------------------------------------------ gloves and sweets

void CleaningScene::glovesRelease() {
  // The 4 stands for the four sweets placed in buildTargets(), so the two must change together.
  if (gloves.release(4)) completeTask(gloves.placed, gloves.tool.tick);
}

// ------------------------------------------------------------------ scissors and tufts

void CleaningScene::ScissorStartDragAgain() { scissors.startDragAgain(); }

void CleaningScene::scissorsRelease() {
  if (scissors.release()) completeTask(scissors.tuftsCut, scissors.tool.tick);
}

// ------------------------------------------------------------------ tissue and stains

void CleaningScene::tissuePickUp() {
  AudioEngine& audio = AudioEngine::getInstance();
  audio.playEffect(kPickUp);
  tissue->setVisible(true);
  tissue->setTag(1);
  // A tick earned earlier is hidden along with the full box and comes back in tissuecameback().
  if (tissueBox.done()) tissueBox.tick->setVisible(false);
  tissueBoxEmpty->setVisible(true);
  tissueBox.panel->setVisible(false);
  paintArrows.flash();
  showbar();
  audio.playEffect("sounds/cotton_swab.mp3", true);
}

void CleaningScene::tissueMove(Vec2 p) {
  // The position must be set first, since cleanwoud() wipes at the place where the tissue stands.
  tissue->setPosition(p);
  cleanwoud();
}

void CleaningScene::cleanwoud() {
  const bool changed = paintSpots.wipe(tissue, tissue->getPosition(), [this](Sprite* stain) {
    AudioEngine::getInstance().playEffect("sounds/task complete task.mp3");
    // The stain's place is in the body's space but the burst belongs to the scene, so it is turned
    // into a world position first.
    kit::StageParticles::fireAt(cleanBurst, HitTest::worldPosition(stain));
  });
  if (changed) bar.setFill(paintSpots.fill());
}

void CleaningScene::tissueRelease() {
  // Stops all effects, not just the swab, so it has to come before the steps below: a sound they
  // start would otherwise be cut off.
  AudioEngine::getInstance().stopAllEffects();  // ends the looped swab
  tissuecameback();
  hidebar();
}

void CleaningScene::tissuecameback() {
  tissue->setPosition(tissueHome);
  tissue->setVisible(false);
  tissueBoxEmpty->setVisible(false);
  tissueBox.panel->setVisible(true);
  tissue->setTag(0);
  if (tissueBox.done()) tissueBox.tick->setVisible(true);
  // Judged by the list of stains left, so putting the tissue back with one still there earns no
  // tick, and the next pick-up goes on from the same progress.
  if (paintSpots.spots().empty()) showtooltick(tissueBox.tick);
}

// ------------------------------------------------------------------ touches

void CleaningScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  LipsStartBlink();
  topBar.touchNext(p);
  topBar.touchHome(p);
  topBar.touchMoreApps(p);
  basket.touchBegan(p);
  if (scissors.touched(p)) scissors.pickUp();
  if (tissueBox.touched(p)) tissuePickUp();
  if (gloves.touched(p)) {
    gloves.pickUp();
    candyArrows.flash();
  }
}

void CleaningScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  if (gloves.heldInHand()) gloves.move(p);
  if (scissors.held()) scissors.move(p, *this, [this] { ScissorStartDragAgain(); });
  if (tissue->getTag() == 1) tissueMove(p);
  // This is the one place that starts the tools, so they cannot come before the basket's part is
  // done.
  if (basket.touchMoved(p)) toolsArrive();
}

void CleaningScene::onTouchesEnded(const TouchSet& /*touches*/) {
  figure.chatterStop();
  figure.gazeReset();
  // Ahead of the other releases because it silences all effects, which would cut off a sound begun
  // by the basket, scissors or gloves.
  if (tissue->getTag() == 1) tissueRelease();
  basket.touchEnded();
  if (scissors.held()) scissorsRelease();
  if (gloves.heldInHand()) glovesRelease();
}
