#include "game/stages/cleaning/CleaningScene.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"
#include "game/stages/kit/StageParticles.h"

using namespace engine;
using kit::HitTest;

namespace {

constexpr const char* kPickUp = "sounds/tool_pick_up.mp3";
constexpr const char* kCandySound = "sounds/birthday_candle pick up.mp3";

// --- layout (design space; the patient's parts in the body's space)
constexpr Vec2 kBodyAt{322.81952f, 477.88818f};
constexpr Vec2 kBathDirtAt{240.86224f, 343};
constexpr Vec2 kClosedEyesAt{234.91263f, 395.80365f};
constexpr Vec2 kEyesAt{241.5416f, 391.74982f};
constexpr Vec2 kLipsNormalAt{238.90714f, 298.43323f};
constexpr Vec2 kLipsHappyAt{235.96811f, 311.40552f};

constexpr Vec2 kGarmentAt{241.47513f, 211.47208f};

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
constexpr Vec2 kBladeTipAt{24.921204f, 91.78314f};
constexpr Vec2 kHeldCandyAt{22.141235f, 57.859222f};
constexpr float kCandyTrayOutX = -175, kCandyTrayInX = 50;

std::string candyFile(int number) { return "cleaningscene/luna/candy_" + std::to_string(number) + ".png"; }

}  // namespace

CleaningScene::CleaningScene() : kit::StageScene({.analyticsName = "Trixie_Cleaning_Sen", .tickGoal = 3, .tickMakesHappy = true}) {}

Scene* CleaningScene::scene() { return game::sceneWith<CleaningScene>(); }

CleaningScene* CleaningScene::create() { return createObject<CleaningScene>(); }

bool CleaningScene::init() {
  if (!beginStage("cleaningscene/bg.jpg")) return false;
  buildFigure();
  figure.startBlink();
  buildBasket();
  buildTargets();
  buildTools();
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
    Sprite* candy = game::addSprite(body, "candies." + std::to_string(i + 1), candyFile(i + 1), kCandyAt[i], 3);
    candy->setTag(i + 1);
    candies.pushBack(candy);
    candyArrows.add(body, kCandyAt[i], kArrowZ, "candyArrows");
  }
  pickedCandy = candies.front();

  for (int i = 0; i < 5; ++i) {
    Sprite* tuft = game::addSprite(body, "hairTufts." + std::to_string(i + 1), "cleaningscene/trixie/hair piece.png", kTufts[i].at, 1);
    tuft->setFlipX(kTufts[i].flipX);
    tuft->setFlipY(kTufts[i].flipY);
    hairTufts.pushBack(tuft);
    hairArrows.add(body, kTufts[i].at, kArrowZ, "hairArrows");
  }

  for (int i = 0; i < 3; ++i) {
    paintSpots.add(body, "cleaningscene/trixie/trixie_paint_" + std::to_string(i + 1) + ".png", kStainAt[i], 0, "paintSpots");
    paintArrows.add(body, kStainAt[i], kArrowZ, "paintArrows");
  }
}

void CleaningScene::buildTools() {
  const float W = winSize.width, H = winSize.height;

  toolTray = game::addSprite(this, "toolTray", "cleaningscene/trixie/tray_cleaning.png", {W / 2, 0}, 0);
  toolTray->setPositionY(-toolTray->getContentSize().height / 2);

  // Gloves, and the plate the sweets go onto.
  gloves.build(this, {.name = "glovesPanel", .file = "cleaningscene/luna/gloves_panel.png", .start = {W + 0.175f * W, 101},
                      .home = {0.175f * W, 101}, .z = 0, .tickName = "glovesTick", .tickAt = {.xOfPanelWidth = 0.875f, .y = 7}});
  glovesEmpty = game::addSprite(this, "glovesEmpty", "cleaningscene/luna/gloves big_1.png", {0.15f * W, 101}, 1);
  glovesEmpty->setVisible(false);
  const Size gs = glovesEmpty->getContentSize();
  glovesHolding = game::addSprite(glovesEmpty, "glovesHolding", "cleaningscene/luna/gloves big_2.png", {gs.width / 2, gs.height / 2}, 1);
  glovesHolding->setVisible(false);
  heldCandy = game::addSprite(glovesHolding, "heldCandy", candyFile(1), kHeldCandyAt, -1);
  heldCandy->setTag(1);

  candyTray = game::addSprite(this, "candyTray", "cleaningscene/tray.png", {kCandyTrayOutX, 0.374394f * H}, 0);
  const Size ts = candyTray->getContentSize();
  trayCandy = game::addSprite(candyTray, "trayCandy", candyFile(1), {0.75f * ts.width, 0.5f * ts.height}, 0);
  trayCandy->setVisible(false);

  // Scissors with the point they cut at.
  scissorsTool.build(this, {.name = "scissorsPanel", .file = "cleaningscene/luna/scissor_panel.png", .start = {W + 310.07202f, 93},
                            .home = {310, 93}, .z = 0, .tickName = "scissorsTick", .tickAt = {.xOfPanelWidth = 0.9f}});
  SpriteFrameCache::getInstance().addSpriteFramesWithFile("cleaningscene/luna/scissoranimation.plist");
  scissors = Sprite::createWithSpriteFrameName("scissor big_1.png");
  scissors->setName("scissors");
  scissors->setPosition(kScissorsPickedAt);
  scissors->setVisible(false);
  addChild(scissors, 0);
  bladeTip = game::addSprite(scissors, "bladeTip", "cleaningscene/luna/hair piece_luna.png", kBladeTipAt, 1);
  bladeTip->setVisible(false);

  // Tissue box: full while the tissue is in it, empty while it is in the hand.
  tissueHome = {0.861617f * W, 0.091726f * H};
  tissueBox.build(this, {.name = "tissueBoxFull", .file = "cleaningscene/tissue box_filled.png", .start = {W + tissueHome.x, tissueHome.y},
                         .home = tissueHome, .z = 0, .tickName = "tissueTick", .tickAt = {.xOfPanelWidth = 0.8f, .yOfTickHeight = 1}});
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
  auto coming = [this] { PlayToolComingSound(); };
  kit::ToolPanel::slideIn(toolTray, 1, {toolTray->getPositionX(), toolTray->getContentSize().height / 2}, coming);
  gloves.arrive(1.5f, coming);
  scissorsTool.arrive(2, coming);
  tissueBox.arrive(2.5f, coming);
}

// ------------------------------------------------------------------ gloves and sweets

void CleaningScene::glovesPickUp() {
  gloves.pickUp(glovesEmpty, {0.15f * winSize.width, 101});
  candyArrows.flash();
}

void CleaningScene::glovesMove(Vec2 p) {
  glovesEmpty->setPosition(p);
  if (!glovesHolding->isVisible()) takeCandy();
  if (glovesHolding->isVisible()) dropCandy();
}

void CleaningScene::takeCandy() {
  const Vec2 grip = HitTest::worldPosition(heldCandy);
  for (Sprite* candy : candies) {
    if (!candy->isVisible() || !HitTest::worldPointOn(grip, candy)) continue;
    candy->setVisible(false);
    pickedCandy = candy;
    glovesEmpty->setOpacity(0);
    glovesHolding->setVisible(true);
    trayCandy->setVisible(false);
    const int number = candy->getTag();
    heldCandy->removeFromParent();
    heldCandy = game::addSprite(glovesHolding, "heldCandy", candyFile(number), kHeldCandyAt, -1);
    heldCandy->setTag(number);
    candyTray->stopAllActions();
    candyTray->runAction(MoveTo::create(0.5f, {kCandyTrayInX, candyTray->getPositionY()}));
    AudioEngine::getInstance().playEffect(kCandySound);
    return;  // one sweet per move
  }
}

void CleaningScene::dropCandy() {
  if (!HitTest::worldPointOn(HitTest::worldPosition(heldCandy), trayCandy)) return;
  glovesHolding->setVisible(false);
  glovesEmpty->setOpacity(255);
  const Size ts = candyTray->getContentSize();
  trayCandy->removeFromParent();
  trayCandy = game::addSprite(candyTray, "trayCandy", candyFile(heldCandy->getTag()), {0.75f * ts.width, 0.5f * ts.height}, 0);
  candyTray->stopAllActions();
  candyTray->runAction(MoveTo::create(0.5f, {kCandyTrayOutX, candyTray->getPositionY()}));
  AudioEngine::getInstance().playEffect(kCandySound);
  ++candiesPlaced;
}

void CleaningScene::glovesRelease() {
  glovesEmpty->setTag(0);
  if (glovesHolding->isVisible()) {
    // A sweet still in the gloves goes back onto the coat.
    glovesHolding->setVisible(false);
    pickedCandy->setVisible(true);
    glovesEmpty->setVisible(false);
    glovesEmpty->setOpacity(255);
  } else {
    glovesEmpty->setVisible(false);
  }
  gloves.panel->setVisible(true);
  candyTray->stopAllActions();
  candyTray->runAction(MoveTo::create(0.5f, {kCandyTrayOutX, candyTray->getPositionY()}));
  if (candiesPlaced >= 4) completeTask(candiesPlaced, gloves.tick);
}

// ------------------------------------------------------------------ scissors and tufts

void CleaningScene::scissorsPickUp() {
  scissorsTool.pickUp(scissors, kScissorsPickedAt);
  hairArrows.flash();
}

void CleaningScene::scissorsMove(Vec2 p) {
  scissors->setPosition(p);
  for (size_t i = 0; i < hairTufts.size(); ++i) {
    Sprite* tuft = hairTufts[i];
    if (tuft->getOpacity() != 255 || !HitTest::markerOn(bladeTip, tuft)) continue;
    ++tuftsCut;
    tuft->setOpacity(250);
    hairArrows.retire(i);
    AudioEngine::getInstance().playEffect("sounds/scissor.mp3");
    scissors->runAction(Animation(2, "scissor big_%d.png", 0.15f, true));
    tuft->runAction(Sequence::create({DelayTime::create(0.15f), MoveBy::create(1, {0, -500}), Hide::create(),
                                      CallFunc::create([this] { ScissorStartDragAgain(); })}));
    return;  // one cut per move
  }
}

void CleaningScene::ScissorStartDragAgain() {
  scissorsEnabled = true;
  scissors->setTag(1);
}

void CleaningScene::scissorsRelease() {
  scissorsTool.putBack(scissors);
  hairArrows.hideAll();
  if (tuftsCut > 4) {
    scissorsTool.panel->setVisible(true);
    scissors->setVisible(false);
    completeTask(tuftsCut, scissorsTool.tick);
  }
}

// ------------------------------------------------------------------ tissue and stains

void CleaningScene::tissuePickUp() {
  AudioEngine& audio = AudioEngine::getInstance();
  audio.playEffect(kPickUp);
  tissue->setVisible(true);
  tissue->setTag(1);
  if (tissueBox.done()) tissueBox.tick->setVisible(false);
  tissueBoxEmpty->setVisible(true);
  tissueBox.panel->setVisible(false);
  paintArrows.flash();
  showbar();
  audio.playEffect("sounds/cotton_swab.mp3", true);
}

void CleaningScene::tissueMove(Vec2 p) {
  tissue->setPosition(p);
  cleanwoud();
}

void CleaningScene::cleanwoud() {
  const bool changed = paintSpots.wipe(tissue, tissue->getPosition(), [this](Sprite* stain) {
    AudioEngine::getInstance().playEffect("sounds/task complete task.mp3");
    kit::StageParticles::fireAt(cleanBurst, HitTest::worldPosition(stain));
  });
  if (changed) bar.setFill(paintSpots.fill());
}

void CleaningScene::tissueRelease() {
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
  if (scissorsEnabled && scissorsTool.touched(p)) scissorsPickUp();
  if (tissueBox.touched(p)) tissuePickUp();
  if (gloves.touched(p)) glovesPickUp();
}

void CleaningScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  if (glovesEmpty->getTag() == 1) glovesMove(p);
  if (scissors->getTag() == 1) scissorsMove(p);
  if (tissue->getTag() == 1) tissueMove(p);
  if (basket.touchMoved(p)) toolsArrive();
}

void CleaningScene::onTouchesEnded(const TouchSet& /*touches*/) {
  figure.chatterStop();
  figure.gazeReset();
  if (tissue->getTag() == 1) tissueRelease();
  basket.touchEnded();
  if (scissors->getTag() == 1) scissorsRelease();
  if (glovesEmpty->getTag() == 1) glovesRelease();
}
