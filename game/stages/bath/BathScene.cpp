#include "game/stages/bath/BathScene.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/frontend/SelectionScene.h"
#include "game/shell/InventoryManager.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"
#include "game/stages/kit/PatientVoice.h"
#include "game/stages/kit/TaskTick.h"

using namespace engine;
using kit::HitTest;

namespace {

constexpr const char* kPickUp = "sounds/tool_pick_up.mp3";
constexpr const char* kSoapLoop = "sounds/soap.mp3";
constexpr const char* kTick = "cleaningscene/luna/tick icon.png";
constexpr const char* kBubble = "BathScene/bubble.png";

// --- the patients. Eye centre, closed eyes and mouth follow where each bath picture draws its face.
const BathPatient kPatients[7] = {
    {"Trixie_Bath_Sen", {318.77f, 500.37f}, {254.7f, 458.8f}, {251.1f, 462.4f}, {254.7f, 376.0f}, 0.9f, 0.95f, 0.95f,
     "BathScene/bath_soap areas/trixie_bath_soap area.png", {320.14f, 616.20f}, "BathScene/bath dirt_trixie.png",
     {316.85f, 573.10f}, "BathScene/character/teethdirt.png", {65, 45}, 536.41f, 0.9f},
    {"Luna_Bath_Sen", {318.77f, 500.37f}, {254.7f, 458.8f}, {251.1f, 462.4f}, {254.7f, 376.0f}, 0.9f, 0.95f, 0.95f,
     "BathScene/bath_soap areas/luna_bath_soap area.png", {320.14f, 595.32f}, "BathScene/bath dirt_trixie.png",
     {316.85f, 573.10f}, "BathScene/character/teethdirt.png", {65, 45}, 536.41f, 0.9f},
    {"Buddy_Bath_Sen", {318.77f, 500.37f}, {254.7f, 468.0f}, {251.1f, 471.6f}, {254.7f, 336.6f}, 0.9f, 0.95f, 0.95f,
     "BathScene/bath_soap areas/buddy_bath_soap area.png", {319.23f, 591.27f}, "BathScene/bath dirt_trixie.png",
     {316.85f, 573.10f}, "BathScene/character/teethdirt.png", {65, 45}, 497, 0.9f},
    {"Max_Bath_Sen", {318.77f, 480}, {254.7f, 530.9f}, {251.1f, 534.5f}, {254.7f, 377.0f}, 0.8f, 0.95f, 0.95f,
     "BathScene/bath_soap areas/max_bath_soap area.png", {319.13f, 573.23f}, "BathScene/bath_mudd.png",
     {319.89f, 530.34f}, "BathScene/character/teethdirt.png", {65, 45}, 517, 0.9f},
    {"Sandy_Bath_Sen", {318.77f, 500.37f}, {254.7f, 475.5f}, {251.1f, 479.1f}, {254.7f, 384.6f}, 0.9f, 0.9f, 0.9f,
     "BathScene/bath_soap areas/turtle_bath_soap area.png", {314.06f, 589.24f}, "BathScene/bath_mudd.png",
     {314.92f, 575.13f}, "BathScene/character/sandy_teeth dirt.png", {65, 45}, 545, 0.9f},
    {"Lola_Bath_Sen", {318.77f, 500.37f}, {254.7f, 449.2f}, {251.1f, 452.8f}, {254.7f, 361.0f}, 1.0f, 0.7f, 1,
     "BathScene/bath_soap areas/pony_bath_soap area.png", {341.12f, 620.25f}, "BathScene/dirt_pony_bath.png",
     {316.95f, 554.05f}, "BathScene/character/teethdirt.png", {65, 45}, 521.41f, 0.7f},
    {"Sammy_Bath_Sen", {318.77f, 500.37f}, {254.7f, 446.6f}, {251.1f, 450.2f}, {254.7f, 353.9f}, 0.9f, 1, 1,
     "BathScene/bath_soap areas/panda_bath_soap area.png", {322.17f, 598.36f}, "BathScene/bath_mudd.png",
     {312.89f, 569.05f}, "BathScene/character/teethdirt.png", {65, 45}, 514.32f, 0.9f},
};

// Where the ten water drops sit on the body picture: four on the arms and tummy, six around the eyes.
constexpr Vec2 kDropsOnBody[4] = {{103.5f, 262}, {403.5f, 262}, {150, 300}, {360, 300}};
constexpr Vec2 kDropsAroundEyes[6] = {{-120, -40}, {120, -40}, {-90, 90}, {90, 90}, {0, 130}, {0, -150}};

// --- tools (design space unless said otherwise)
constexpr Vec2 kShowerAt{521.12f, 705.61f};
constexpr Vec2 kShowerGripAt{46.736725f, 1021.96826f};  // in the shower picture: its head
constexpr Vec2 kWaterHitHome{495.92f, 809.45f};
constexpr Vec2 kWaterHitOffset{-40, -20};
constexpr Vec2 kSoapAt{89.93f, 94.06f};
constexpr Vec2 kTowelAt{383.12f, 77.44f};
constexpr Vec2 kBottleAt{241.36f, 119.00f};
constexpr Vec2 kPouringAt{409.50f, 785.23f};
constexpr Vec2 kHairAreaAt{253.56f, 523.87f};  // in the body
constexpr Vec2 kFoamAt{253.04f, 530.43f};      // in the body
constexpr Vec2 kToothbrushAt{550.67f, 70};
constexpr Vec2 kBrushHome{550.67f, 84.13f};
constexpr Vec2 kBristlesAt{29.89f, 10.94f};  // in the brush picture
constexpr Vec2 kGlassAt{583.00f, 162.98f};
constexpr Vec2 kGlassHandAt{603.00f, 257};
constexpr Vec2 kSplashAt{313.73f, 537.83f};

// --- the toy corner (design space unless said otherwise)
constexpr Vec2 kTrayAt{569.31f, 520.98f};
constexpr Vec2 kToyListAt{494.98f, 312.08f};
constexpr Size kToyListView{200, 450};
constexpr Size kToyListContent{200, 1200};
constexpr Vec2 kToyListStart{0, -600};
constexpr Vec2 kTrayHitAt{570.006f, 535.806f};
constexpr Vec2 kTrayOkAt{4, 610};         // in the tray
constexpr Vec2 kTrayUpAt{79.36f, 591.20f};  // in the tray
constexpr Vec2 kTrayDownAt{567.57f, 270.41f};
constexpr Vec2 kTubAt{311.58f, 337.36f};
constexpr Vec2 kDuckAt{63.74f, 697.94f};
constexpr Vec2 kTubHandAt{287.50f, 394.22f};
constexpr Vec2 kDuckHintAt{66.00f, 584.93f};
constexpr float kArrowStep = 150;
constexpr size_t kTubCapacity = 3;
constexpr float kBubbleSpawnSeconds = 2;
constexpr float kBubbleRiseSeconds = 10;
// Toy number 3..6 -> the item that unlocks it.
constexpr ITEM kToyItems[4] = {TOY_ITEM_1, TOY_ITEM_2, TOY_ITEM_3, TOY_ITEM_4};
bool lockable(int toy) { return toy >= 3 && toy <= 6; }
std::string toyFile(int toy) { return "BathScene/toys/" + std::to_string(toy) + ".png"; }

// The duck's hint ends with a bounce: a scale whose timeline overshoots and settles like a dropped ball.
class BouncedScaleTo : public ScaleTo {
 public:
  static BouncedScaleTo* create(float duration, float scale) { return createObject<BouncedScaleTo>(duration, scale, scale); }
  void update(float t) override { ScaleTo::update(t >= 1 ? 1 : bounceOut(t)); }

 private:
  static float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
      t -= 1.5f / 2.75f;
      return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
      t -= 2.25f / 2.75f;
      return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
  }
};

constexpr int kSoapBubbleGoal = 300;
constexpr float kGlassScale = 0.8f;
constexpr float kShampooStep = 0.00392156862745f;  // 1/255: one rub
constexpr int kBrushStrokeGoal = 84;               // more than this many strokes make the teeth clean

Node* area(Node* parent, const std::string& name, Size size, Vec2 at, int z, bool centred) {
  Node* n = Node::create();
  n->setName(name);
  n->setContentSize(size);
  if (centred) n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(at);
  parent->addChild(n, z);
  return n;
}

Sprite* tickOn(Sprite* tool, const std::string& name, float xOfToolWidth, float yOfTickHeight) {
  Sprite* tick = Sprite::create(kTick);
  tick->setName(name);
  tick->setPosition({xOfToolWidth * tool->getContentSize().width, yOfTickHeight * tick->getContentSize().height});
  tick->setVisible(false);
  tool->addChild(tick, 1);
  return tick;
}

Action* bobbing(float depth) {
  return RepeatForever::create(Sequence::create({MoveBy::create(0.5f, {0, -depth}), MoveBy::create(0.5f, {0, depth})}));
}

}  // namespace

const BathPatient& BathScene::patient(int character) {
  return kPatients[(character >= 1 && character <= 7) ? character - 1 : 0];
}

BathScene::BathScene()
    : kit::StageScene({.analyticsName = patient(SelectionScene::characterseleted).analyticsName, .tickGoal = 4}) {}

Scene* BathScene::scene() { return game::sceneWith<BathScene>(); }

BathScene* BathScene::create() { return createObject<BathScene>(); }

bool BathScene::init() {
  if (!beginStage("BathScene/bg.jpg")) return false;
  look = &patient(character);
  soapBubbleCount = 0;
  buildFigure();
  figure.startBlink({.open = 3, .close = 0.1f, .shut = 0.1f, .reopen = 0.1f});
  buildShower();
  buildSoapAndTowel();
  buildToyTray();
  buildWaterDrops();
  buildTeethTools();
  buildShampoo();
  buildToyCorner();
  SpawnBubble();
  topBar.build(this, winSize,
               {.nextStageTag = 3,
                .nextNeedsVisible = true,
                .homeSound = kit::TopBarRules::kClick,
                .homeNeedsVisible = true,
                .homeTransition = game::slideInFromLeft(1),
                .homeZ = 1,
                .nextZ = 2,
                .moreAppsZ = 0});
  bar.build(this);
  popIn();
  // The canvas only answers the soap's pixel test; it is never shown.
  bubbleCanvas = RenderTexture::create(static_cast<int>(winSize.width), static_cast<int>(winSize.height));
  bubbleCanvas->setName("bubbleCanvas");
  bubbleCanvas->setPosition(soapArea->getPosition());
  bubbleCanvas->setVisible(false);
  addChild(bubbleCanvas, -1);
  starBurst = ParticleSystem::create("common/particle/starparticle.plist");
  starBurst->setName("starBurst");
  starBurst->setPosition({winSize.width / 2, winSize.height / 2});
  starBurst->setStartColor({1.0f, 0.843f, 0, 1.0f});
  starBurst->setEndColor({1.0f, 0.843f, 0, 1.0f});
  starBurst->stopSystem();
  addChild(starBurst, 10);
  ALX::sharedALX()->setDelegate(this);
  finishStage();
  return true;
}

void BathScene::buildFigure() {
  kit::FigureLayout layout;
  layout.bodyFile = "BathScene/character/%d.png";
  layout.bodyAt = look->bodyAt;
  layout.eyesAt = layout.eyeWhiteAt = look->eyesAt;
  layout.closedEyesAt = look->closedEyesAt;
  layout.lipsNormalAt = layout.lipsHappyAt = look->mouthAt;
  layout.closedEyesScale = 0.9f;
  layout.eyeWhiteScale = {look->eyeWhiteScale, look->eyeWhiteScale};
  layout.eyesFile = "BathScene/character/dot.png";
  layout.lipsNormalFile = "BathScene/character/lipsnormal%d.png";
  layout.lipsHappyFile = "BathScene/expression/happy/%d.png";
  layout.lipsNormalZ = layout.lipsHappyZ = 1;
  figure.build(this, layout, character);
  figure.pupilAnchor->setScale(0.9f);
  figure.lipsNormal->setScale(look->lipsNormalScale);
  happyFace = figure.lipsHappy;
  happyFace->setName("happyFace");
  happyFace->setScale(look->faceScale);
  lipsTeeth = game::addSprite(figure.body, "lipsTeeth", kit::PatientFigure::fileFor("BathScene/character/lipsteeth%d.png", character),
                              look->mouthAt, 1);
  lipsTeeth->setScale(look->faceScale);
  lipsTeeth->setOpacity(255);
  lipsTeeth->setVisible(false);
}

void BathScene::buildShower() {
  showerHome = kShowerAt;
  showerTool = game::addSprite(this, "showerTool", "BathScene/tools/1.png", kShowerAt, 2);
  showerTool->setAnchorPoint({0.1f, 0.95f});
  showerGrip = area(showerTool, "showerGrip", {100, 100}, kShowerGripAt, 0, true);
  waterSpray = ParticleSystem::create("BathScene/particle/water.plist");
  waterSpray->setName("waterSpray");
  const Size s = showerTool->getContentSize();
  waterSpray->setPosition({0.1f * s.width, 0.95f * s.height});
  waterSpray->setEmitterMode(ParticleSystem::Mode::Gravity);
  waterSpray->setPositionType(ParticleSystem::PositionType::Free);
  waterSpray->stopSystem();
  showerTool->addChild(waterSpray, -1);
  waterHitArea = area(this, "waterHitArea", {50, 50}, kWaterHitHome, 2, false);
}

void BathScene::buildSoapAndTowel() {
  soapHome = kSoapAt;
  soapTool = game::addSprite(this, "soapTool", "BathScene/tools/2.png", kSoapAt, 4);
  soapTick = tickOn(soapTool, "soapTick", 0.85f, -0.65f);
  towelHome = kTowelAt;
  towelTool = game::addSprite(this, "towelTool", "BathScene/tools/3.png", kTowelAt, 4);
  towelInUse = game::addSprite(this, "towelInUse", "BathScene/tools/4.png", kTowelAt, 4);
  towelInUse->setVisible(false);
  towelTick = tickOn(towelTool, "towelTick", 0.7f, 0.5f);
  table = game::addSprite(this, "table", "BathScene/tray.png", {winSize.width / 2, 0}, 3);
  table->setPositionY(table->getContentSize().height / 2);
  soapArea = game::addSprite(this, "soapArea", look->soapAreaFile, look->soapAreaAt, -1);
}

void BathScene::buildWaterDrops() {
  Sprite* body = figure.body;
  int i = 0;
  auto drop = [&](Vec2 onBody) {
    Sprite* d = game::addSprite(this, "waterDrops." + std::to_string(++i), "BathScene/tools/drop.png",
                                body->convertToWorldSpace(onBody), 0);
    d->setScale(0);
    waterDrops.pushBack(d);
  };
  for (Vec2 p : kDropsOnBody) drop(p);
  for (Vec2 d : kDropsAroundEyes) drop(look->eyesAt + d);
}

void BathScene::buildTeethTools() {
  toothbrushTool = game::addSprite(this, "toothbrushTool", "BathScene/tools/5.png", kToothbrushAt, 4);
  teethTick = tickOn(toothbrushTool, "teethTick", 0.575f, 0.6f);
  brushHome = kBrushHome;
  brushInUse = game::addSprite(this, "brushInUse", "BathScene/tools/6.png", kBrushHome, 4);
  brushInUse->setVisible(false);
  bristleArea = area(brushInUse, "bristleArea", {45, 20}, kBristlesAt, 0, false);
  // On the teeth, so it shows only while the mouth is open.
  teethDirt = game::addSprite(lipsTeeth, "teethDirt", look->teethDirtFile, look->teethDirtAt, 2);
  teethDirt->setOpacity(255);

  waterGlass = game::addSprite(this, "waterGlass", "BathScene/mini game_glass.png", kGlassAt, 4);
  waterGlass->setScale(kGlassScale);
  glassHand = game::addSprite(this, "glassHand", "BathScene/hand.png", kGlassHandAt, 4);
  glassHand->setFlipY(true);
  glassHand->setVisible(false);
  glassHand->runAction(bobbing(20));
  tiltedGlass = game::addSprite(this, "tiltedGlass", "BathScene/mini game_glass2.png", {320, look->tiltedGlassY}, 1);
  tiltedGlass->setAnchorPoint({0, 0.4f});
  tiltedGlass->setScale(kGlassScale);
  tiltedGlass->setVisible(false);
  waterSplash = game::addSprite(this, "waterSplash", "BathScene/tools/water_splash.png", kSplashAt, 4);
  waterSplash->setScale(0);
}

void BathScene::buildShampoo() {
  shampooClosed = game::addSprite(this, "shampooClosed", "BathScene/tools/shampoo bottle.png", kBottleAt, 3);
  shampooOpen = game::addSprite(this, "shampooOpen", "BathScene/tools/shampoo bottle_open.png", kBottleAt, 3);
  shampooOpen->setVisible(false);
  shampooTick = tickOn(shampooClosed, "shampooTick", 0.825f, 0.6f);
  hairArea = area(figure.body, "hairArea", {250, 100}, kHairAreaAt, 1, false);
  shampooFoam = game::addSprite(figure.body, "shampooFoam", "BathScene/tools/shampoo on hair.png", kFoamAt, 3);
  shampooFoam->setOpacity(0);
  shampooFoam->setScale(0);
  mud = game::addSprite(this, "mud", look->dirtFile, look->dirtAt, 0);
  mud->setOpacity(255);
}

void BathScene::buildToyTray() {
  toyTray = game::addSprite(this, "toyTray", "BathScene/scroll bar_bg.png", kTrayAt, 4);
  // Tray-space places are taken while the tray still stands at full height.
  toyList = ScrollView::create(kToyListView);
  toyList->setName("toyList");
  toyList->setDirection(ScrollView::Direction::Vertical);
  toyList->setContentSize(kToyListContent);
  toyList->setPosition(toyTray->convertToNodeSpace(kToyListAt));
  toyTray->addChild(toyList);
  Node* content = toyList->getContainer();
  content->setName("toyListContent");
  float y = 50;
  for (int toy = 6; toy >= 1; --toy) {
    Sprite* s = game::addSprite(content, "trayToys." + std::to_string(7 - toy), toyFile(toy), {20, y}, 0);
    // Placed by the corner, so the running y stacks them with even gaps.
    s->setAnchorPoint({0, 0});
    s->setTag(toy);
    Sprite* icon = game::addSprite(s, "videoIcon", "common/video ad_icon.png", {85, 30}, 1);
    icon->setTag(1);
    icon->setScale(0.7f);
    icon->setVisible(lockable(toy) && !InventoryManager::getInstance()->CheckitemUnLock(kToyItems[toy - 3]));
    trayToys.pushBack(s);
    y += 1.5f * s->getContentSize().height + 50;
  }
  toyList->setContentOffset(kToyListStart);
  trayOkButton = game::addSprite(toyTray, "trayOkButton", "BathScene/toys/scroll_ok button.png", kTrayOkAt, 1);
  trayUpArrow = game::addSprite(toyTray, "trayUpArrow", "BathScene/arrow_up.png", kTrayUpAt, 0);
  trayDownArrow = game::addSprite(toyTray, "trayDownArrow", "BathScene/arrow_up.png", toyTray->convertToNodeSpace(kTrayDownAt), 0);
  trayDownArrow->setFlipY(true);
  trayHitArea = area(this, "trayHitArea", {150, 450}, kTrayHitAt, 1, true);
  toyTray->setScale(1, 0);
}

void BathScene::buildToyCorner() {
  tubArea = area(this, "tubArea", {400, 225}, kTubAt, 1, true);
  duckToy = game::addSprite(this, "duckToy", toyFile(3), kDuckAt, 1);
  tubHand = game::addSprite(this, "tubHand", "BathScene/hand.png", kTubHandAt, 1);
  tubHand->setFlipY(true);
  tubHand->setVisible(false);
  tubHand->runAction(bobbing(20));
  duckHint = game::addSprite(this, "duckHint", "BathScene/toyhand.png", kDuckHintAt, 1);
  duckHint->setRotation(40);
  duckHint->setOpacity(0);
  // Now and then the duck and a hand remind the player that the duck belongs in the tub.
  duckToy->runAction(RepeatForever::create(Sequence::create(
      {DelayTime::create(10), ScaleTo::create(0.5f, 1.2f), BouncedScaleTo::create(0.5f, 1)})));
  duckHint->runAction(RepeatForever::create(Sequence::create(
      {DelayTime::create(20), FadeIn::create(0), DelayTime::create(2), FadeOut::create(0)})));
  duckHint->runAction(bobbing(30));
}

void BathScene::popIn() {
  Sprite* tools[] = {soapTool, shampooClosed, towelTool, toothbrushTool, waterGlass, showerTool, duckToy};
  for (size_t i = 0; i < std::size(tools); ++i) {
    Sprite* tool = tools[i];
    const float normal = tool->getScale();
    tool->setScale(0);
    tool->runAction(Sequence::create({DelayTime::create(static_cast<float>(i) * 0.5f),
                                      CallFunc::create([this] { PlayPopUpSound(); }), ScaleTo::create(0.2f, normal)}));
  }
}

// ------------------------------------------------------------------ shared pieces

void BathScene::PlayPopUpSound() { AudioEngine::getInstance().playEffect("sounds/bubleblow.mp3"); }
void BathScene::PlayShampooDropSound() { AudioEngine::getInstance().playEffect("sounds/level 2_cream sound.mp3"); }
void BathScene::PlayBabySpitSound() { AudioEngine::getInstance().playEffect("sounds/spit sound.mp3"); }

void BathScene::closeToyTray() {
  toyTray->runAction(ScaleTo::create(0.2f, 1, 0));
  topBar.nextButton->setVisible(true);
}

void BathScene::openToyTray() {
  toyTray->runAction(ScaleTo::create(0.5f, 1, 1));
  topBar.nextButton->setVisible(false);
}

bool BathScene::toyTrayFullyOpen() const { return toyTray->getScaleY() >= 1; }

// A shut tray has no height: nothing on it can be touched (and its space cannot be entered).
bool BathScene::toyTrayShowing() const { return toyTray->getScaleY() > 0; }

void BathScene::BabyGetshappy() {
  happyFace->runAction(Sequence::create({Show::create(), DelayTime::create(1.5f), Hide::create()}));
  figure.lipsNormal->runAction(Sequence::create({Hide::create(), DelayTime::create(1.5f), Show::create()}));
  kit::PatientVoice::play(character);
}

void BathScene::showtooltick(Sprite* tick) {
  hidebar();
  if (kit::TaskTick::landed(tick)) return;
  bar.setFill(0);
  tick->setTag(1);
  tick->setVisible(true);
  AudioEngine::getInstance().playEffect("sounds/task complete task.mp3");
  kit::TaskTick::fly(tick, winSize);
  completion.addTick(topBar.nextButton);
}

bool BathScene::isSpriteTransparentInPoint(Sprite* sprite, Vec2 point) {
  Node* parent = sprite->getParent();
  if (parent) sprite->setPosition(parent->convertToWorldSpace(sprite->getPosition()));
  bubbleCanvas->begin();
  bubbleCanvas->visitNode(sprite);
  const auto pixel = bubbleCanvas->readPixel(point);
  bubbleCanvas->end();
  return pixel[3] != 255;
}

Sprite* BathScene::addBubble(Vec2 point) {
  Sprite* bubble = game::addSprite(this, "soapBubbles." + std::to_string(++bubblesMade), kBubble, point, 0);
  bubble->setScale(0);
  bubble->runAction(ScaleTo::create(0.5f, 0.3f + 0.3f * static_cast<float>(randomUnit())));
  soapBubbles.pushBack(bubble);
  return bubble;
}

void BathScene::createbubble(Vec2 point) {
  addBubble(point);
  ++soapBubbleCount;
  bar.setFill(static_cast<float>(soapBubbleCount) / kSoapBubbleGoal);
}

void BathScene::CreateShampooBubble(Vec2 point) { addBubble(point); }

// ------------------------------------------------------------------ soap

void BathScene::soapPickUp() {
  closeToyTray();
  soapTool->setTag(1);
  if (!kit::TaskTick::landed(soapTick)) showbar();
  AudioEngine& audio = AudioEngine::getInstance();
  audio.playEffect(kPickUp);
  audio.playEffect(kSoapLoop, true);
  soapTick->setVisible(false);
}

void BathScene::soapMove(Vec2 p) {
  soapTool->setPosition(p);
  if (!isSpriteTransparentInPoint(soapArea, p) && soapBubbleCount <= kSoapBubbleGoal) createbubble(p);
}

void BathScene::soapRelease() {
  soapTool->setTag(0);
  soapTool->setPosition(soapHome);
  AudioEngine::getInstance().stopAllEffects();
  if (soapBubbleCount > kSoapBubbleGoal) {
    soapBubbleCount = 0;
    showtooltick(soapTick);
  }
  hidebar();
  if (kit::TaskTick::landed(soapTick)) soapTick->setVisible(true);
}

// ------------------------------------------------------------------ shower

void BathScene::showerPickUp() {
  showerTool->setTag(1);
  waterSpray->resetSystem();
  AudioEngine& audio = AudioEngine::getInstance();
  audio.playEffect(kPickUp);
  audio.playEffect("sounds/shower.mp3", true);
}

void BathScene::showerMove(Vec2 p) {
  showerTool->setPosition(p);
  waterHitArea->setPosition(p + kWaterHitOffset);
  removesoapbuble(p);
  if (mud->getOpacity() > 0) mud->setOpacity(static_cast<uint8_t>(std::max(0, mud->getOpacity() - 3)));
}

void BathScene::removesoapbuble(Vec2 /*point*/) {
  const Rect water = waterHitArea->getBoundingBox();
  for (size_t i = soapBubbles.size(); i-- > 0;) {
    Sprite* bubble = soapBubbles[i];
    if (!bubble->getBoundingBox().intersectsRect(water)) continue;
    bubble->runAction(ScaleTo::create(0.5f, 0));
    soapBubbles.eraseAt(i);
  }
}

void BathScene::showerRelease() {
  showerTool->setTag(0);
  waterHitArea->setPosition(kWaterHitHome);
  hidebar();
  showerTool->setPosition(showerHome);
  waterSpray->stopSystem();
  AudioEngine::getInstance().stopAllEffects();
  BabyGetshappy();
  showdrops();
}

void BathScene::showdrops() {
  for (Sprite* drop : waterDrops) {
    drop->setOpacity(255);
    drop->setScale(1);
  }
  towelProgress = 0;
  driedDrops = 0;
}

// ------------------------------------------------------------------ towel

void BathScene::towelPickUp() {
  closeToyTray();
  towelTool->setTag(1);
  towelTool->setVisible(false);
  towelInUse->setVisible(true);
  towelInUse->runAction(RepeatForever::create(Sequence::create({RotateBy::create(0.1f, -10), RotateBy::create(0.1f, 10)})));
  AudioEngine& audio = AudioEngine::getInstance();
  audio.playEffect("sounds/towel.mp3", true);
  audio.playEffect(kPickUp);
  if (!kit::TaskTick::landed(towelTick)) showbar();
}

void BathScene::towelMove(Vec2 p) {
  towelInUse->setPosition(p);
  removedrops(p);
}

void BathScene::removedrops(Vec2 /*point*/) {
  const Rect towel = towelInUse->getBoundingBox();
  for (Sprite* drop : waterDrops) {
    if (drop->getOpacity() == 0 || drop->getScale() <= 0 || !drop->getBoundingBox().intersectsRect(towel)) continue;
    drop->setOpacity(static_cast<uint8_t>(std::max(0, drop->getOpacity() - 3)));
    towelProgress += 0.3f / 255;
    bar.setFill(towelProgress);
    if (drop->getOpacity() == 0) ++driedDrops;
  }
}

void BathScene::towelRelease() {
  towelTool->setTag(0);
  towelInUse->stopAllActions();
  // The wiggle stops wherever it is; the towel goes back straight so that it does not tilt further
  // with every use.
  towelInUse->setRotation(0);
  towelInUse->setPosition(towelHome);
  AudioEngine::getInstance().stopAllEffects();
  towelTool->setVisible(true);
  towelInUse->setVisible(false);
  BabyGetshappy();
  hidebar();
  if (driedDrops > 9) {
    towelProgress = 0;
    driedDrops = 0;
    AudioEngine::getInstance().stopAllEffects();
    showtooltick(towelTick);
  }
}

// ------------------------------------------------------------------ shampoo

void BathScene::shampooPickUp() {
  AudioEngine::getInstance().playEffect(kPickUp);
  shampooOpen->setVisible(true);
  shampooClosed->setVisible(false);
  shampooOpen->setTag(1);
  if (!kit::TaskTick::landed(shampooTick)) showbar();
  closeToyTray();
}

void BathScene::bottleMove(Vec2 p) {
  shampooOpen->setPosition(p);
  if (shampooOpen->getBoundingBox().containsPoint(HitTest::worldPosition(shampooFoam))) pourShampoo();
}

void BathScene::pourShampoo() {
  shampooOpen->setTag(0);
  shampooOpen->setPosition(kPouringAt);
  bottleAvailable = false;
  shampooOpen->runAction(Sequence::create(
      {RotateTo::create(0.5f, -115), DelayTime::create(0.5f), CallFunc::create([this] { ShowTableShampoo(); })}));
  shampooFoam->stopAllActions();
  shampooFoam->setScale(0);
  shampooFoam->setOpacity(255);
  shampooFoam->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] { PlayShampooDropSound(); }),
                                           ScaleTo::create(0.5f, 1)}));
}

void BathScene::ShowTableShampoo() {
  bottleAvailable = true;
  shampooOpen->setPosition(kBottleAt);
  shampooOpen->setVisible(false);
  shampooClosed->setVisible(true);
  shampooProgress = 0;
}

void BathScene::bottleRelease() {
  shampooOpen->setTag(0);
  shampooOpen->setPosition(kBottleAt);
  shampooOpen->setVisible(false);
  shampooClosed->setVisible(true);
  hidebar();
}

void BathScene::rubHair(Vec2 p) {
  if (!bottleAvailable || !HitTest::touchedInParent(hairArea, p) || shampooFoam->getOpacity() == 0) return;
  if (showerTool->getTag() == 1 || soapTool->getTag() == 1 || towelTool->getTag() == 1) return;
  shampooFoam->setOpacity(static_cast<uint8_t>(shampooFoam->getOpacity() - 1));
  shampooProgress += kShampooStep;
  bar.setFill(shampooProgress);
  CreateShampooBubble(p);
}

void BathScene::rubbingEnded() {
  rubbing = false;
  AudioEngine::getInstance().stopAllEffects();
  if (shampooProgress >= 1) {
    showtooltick(shampooTick);
    shampooProgress = 0;
  }
}

// ------------------------------------------------------------------ teeth

void BathScene::brushPickUp() {
  closeToyTray();
  toothbrushTool->setVisible(false);
  brushInUse->setVisible(true);
  brushInUse->setTag(1);
  figure.lipsNormal->setVisible(false);
  lipsTeeth->setVisible(true);
  if (teethScore < 255) showbar();
  AudioEngine::getInstance().playEffect("sounds/baby bath_brush teeth.mp3", true);
}

void BathScene::brushMove(Vec2 p) {
  brushInUse->setPosition(p);
  CleanTeethDirt(p);
}

void BathScene::CleanTeethDirt(Vec2 /*point*/) {
  const Vec2 bristles = HitTest::worldPosition(bristleArea);
  if (!HitTest::worldPointOn(bristles, teethDirt)) return;
  Sprite* foam = game::addSprite(this, "brushBubble", kBubble, bristles, 0);
  foam->setScale(0);
  foam->runAction(Sequence::create({ScaleTo::create(1, 0.3f), DelayTime::create(0.5f), ScaleTo::create(0, 0)}));
  ++brushStrokes;
  if (teethDirt->getOpacity() == 0) return;
  teethDirt->setOpacity(static_cast<uint8_t>(std::max(0, teethDirt->getOpacity() - 3)));
  if (teethScore < 255) {
    teethScore += 3;
    bar.setFill(teethScore / 255);
  }
}

void BathScene::brushRelease() {
  brushInUse->setTag(0);
  if (brushStrokes > kBrushStrokeGoal) {
    brushStrokes = 0;
    brushingAllowed = false;
    glassHand->setVisible(true);
    waterGlass->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 0.7f), ScaleTo::create(0.5f, kGlassScale)})));
  }
  toothbrushTool->setVisible(true);
  lipsTeeth->setVisible(false);
  figure.lipsNormal->setVisible(true);
  brushInUse->setVisible(false);
  brushInUse->setPosition(brushHome);
  hidebar();
  AudioEngine::getInstance().stopAllEffects();
}

void BathScene::glassPickUp() {
  waterGlass->setTag(1);
  glassHand->setVisible(false);
  waterGlass->stopAllActions();
  waterGlass->setScale(kGlassScale);
  AudioEngine::getInstance().playEffect(kPickUp);
  closeToyTray();
}

void BathScene::glassMove(Vec2 p) {
  waterGlass->setPosition(p);
  if (waterGlass->isVisible() && waterGlass->getBoundingBox().containsPoint(HitTest::worldPosition(figure.lipsNormal)))
    drink();
}

void BathScene::drink() {
  AudioEngine::getInstance().playEffect("sounds/leve 2_drink syrup.mp3");
  waterGlass->setVisible(false);
  tiltedGlass->setVisible(true);
  tiltedGlass->runAction(Sequence::create(
      {RotateBy::create(0.5f, -15), DelayTime::create(0.3f), Hide::create(), RotateBy::create(0, 15)}));
  waterGlass->setTag(0);
  waterGlass->setPosition(kGlassAt);
  waterGlass->runAction(Sequence::create({DelayTime::create(0.8f), Show::create()}));
  brushingAllowed = true;
  waterSplash->setPosition(kSplashAt);

  // A mouthful, cheeks puffed, then the spit.
  const float c = look->rinseLipsScale;
  figure.lipsNormal->runAction(Sequence::create(
      {DelayTime::create(0.25f), Hide::create(), DelayTime::create(0.55f), Show::create(), ScaleTo::create(1, c - 0.1f),
       Hide::create(), CallFunc::create([this] { PlayBabySpitSound(); }), ScaleTo::create(0.2f, c), Show::create()}));
  happyFace->runAction(Sequence::create({DelayTime::create(0.25f), Show::create(), DelayTime::create(0.55f), Hide::create(),
                                         DelayTime::create(1), Show::create(), DelayTime::create(0.2f), Hide::create()}));
  waterSplash->runAction(Sequence::create({DelayTime::create(2), CallFunc::create([this] { PlayPopUpSound(); }),
                                           ScaleTo::create(0.5f, 1), DelayTime::create(0.5f),
                                           MoveBy::create(3, {0, -winSize.height})}));
  waterSplash->runAction(Sequence::create(
      {DelayTime::create(3), ScaleTo::create(3, 0), CallFunc::create([this] { BrushingCompleted(); })}));
}

void BathScene::BrushingCompleted() {
  showtooltick(teethTick);
  teethScore = 255;
}

void BathScene::glassRelease() {
  waterGlass->setTag(0);
  waterGlass->setPosition(kGlassAt);
}

// ------------------------------------------------------------------ rising bubbles

void BathScene::SpawnBubble() {
  const Vec2 start = getrandompoint();
  Sprite* bubble = game::addSprite(this, "risingBubbles." + std::to_string(++bubblesRisen), kBubble, start, 2);
  bubble->setScale(0.2f);
  risingBubbles.pushBack(bubble);
  bubble->setColor(generateLightColorFrom(generateDarkColor()));
  const float scale = GetRandomScale();
  bubble->runAction(Sequence::create(
      {Spawn::create({ScaleTo::create(kBubbleRiseSeconds, scale),
                      MoveTo::create(kBubbleRiseSeconds, {start.x, start.y + winSize.height + 200})}),
       CallFuncN::create([this](Node* n) { DestroyBubble(n); })}));
  runAction(Sequence::create({DelayTime::create(kBubbleSpawnSeconds), CallFunc::create([this] { SpawnBubble(); })}));
}

Vec2 BathScene::getrandompoint() {
  const float x = static_cast<float>(randomUnit()) * 0.9f * winSize.width + 0.1f * winSize.width;
  return {x, -Sprite::create(kBubble)->getContentSize().height};
}

float BathScene::GetRandomScale() { return static_cast<float>(randomUnit()) * 1.5f + 0.5f; }

Color3B BathScene::generateDarkColor() {
  // Colours are only looks: the system's generator, so the game's own sequence stays untouched.
  Color3B c;
  do {
    c = {static_cast<uint8_t>(engine::systemRandom32() & 0xFF), static_cast<uint8_t>(engine::systemRandom32() & 0xFF),
         static_cast<uint8_t>(engine::systemRandom32() & 0xFF)};
  } while (c.r + c.g + c.b <= 250);
  return c;
}

Color3B BathScene::generateLightColorFrom(Color3B c) {
  auto lighter = [](uint8_t v) { return static_cast<uint8_t>(std::min(255, v + 30)); };
  return {lighter(c.r), lighter(c.g), lighter(c.b)};
}

void BathScene::DestroyBubble(Node* bubble) {
  risingBubbles.eraseObject(static_cast<Sprite*>(bubble));
  bubble->removeFromParent();
}

void BathScene::PlayBubbleDestroySound() { AudioEngine::getInstance().playEffect("sounds/baby bath_bubble pop 2.mp3"); }

void BathScene::popBubbles(Vec2 p) {
  for (Sprite* bubble : risingBubbles) {
    if (!bubble->getBoundingBox().containsPoint(p)) continue;
    bubble->stopAllActions();
    bubble->runAction(Sequence::create({ScaleTo::create(0.2f, bubble->getScale() + 0.25f),
                                        CallFunc::create([this] { PlayBubbleDestroySound(); }),
                                        CallFuncN::create([this](Node* n) { DestroyBubble(n); })}));
  }
}

// ------------------------------------------------------------------ duck, tray and toys

void BathScene::duckPickUp() {
  AudioEngine::getInstance().playEffect("sounds/duck.mp3");
  duckToy->setTag(1);
  tubHand->setVisible(true);
  duckHint->setVisible(false);
}

void BathScene::duckRelease() {
  duckToy->setTag(0);
  tubHand->setVisible(false);
  if (tubArea->getBoundingBox().containsPoint(duckToy->getPosition())) openToyTray();
  duckToy->setPosition(kDuckAt);
}

// True when a tray toy was under the finger.
bool BathScene::touchTrayToy(Vec2 p) {
  // One toy at a time: a second finger takes nothing while a copy is being dragged.
  if (draggedToy || !toyTrayShowing() || !trayHitArea->getBoundingBox().containsPoint(p)) return false;
  const Vec2 inList = toyList->getContainer()->convertToNodeSpace(p);
  for (Sprite* toy : trayToys) {
    if (!toy->getBoundingBox().containsPoint(inList)) continue;
    if (toy->getChildByTag(1)->isVisible()) {
      lockedTrayToy = toy;  // the video waits for the tap to end: a drag only scrolls the list
      return true;
    }
    AudioEngine::getInstance().playEffect(kPickUp);
    pickedTrayToy = toy;
    createToyDraggable(toy->getTag(), p);
    // The finger now carries the toy, not the list.
    toyList->releaseTouch();
    return true;
  }
  return false;
}

void BathScene::createToyDraggable(int toy, Vec2 point) {
  draggedToy = game::addSprite(this, "draggedToy", toyFile(toy), point, 4);
  draggedToy->setScale(1);
  draggedToy->setTag(toy);
  pickedTrayToy->setVisible(false);
  tubHand->setVisible(true);
}

void BathScene::dropToy(Vec2 p) {
  if (tubArea->getBoundingBox().containsPoint(draggedToy->getPosition())) createTubToys(draggedToy->getTag(), p);
  pickedTrayToy->setVisible(true);
  draggedToy->removeFromParent();
  draggedToy = nullptr;
  tubHand->setVisible(false);
}

void BathScene::createTubToys(int toy, Vec2 point) {
  while (tubToys.size() >= kTubCapacity) {
    tubToys[0]->removeFromParent();
    tubToys.eraseAt(0);
  }
  Sprite* s = game::addSprite(this, "tubToys." + std::to_string(tubToyCount + 1), toyFile(toy), point, 1);
  s->setScale(1);
  ++tubToyCount;
  // Every other toy sets off the other way, facing where it swims.
  const bool flipped = tubToyCount % 2 == 0;
  const float left = 0.2f * winSize.width, right = 0.8f * winSize.width;
  const Vec2 first{flipped ? right : left, point.y}, second{flipped ? left : right, point.y};
  s->setFlipX(flipped);
  const float firstSeconds = 40 + 10 * static_cast<float>(randomUnit());
  const float secondSeconds = 40 + 10 * static_cast<float>(randomUnit());
  s->runAction(RepeatForever::create(Sequence::create({MoveTo::create(firstSeconds, first), FlipX::create(!flipped),
                                                       MoveTo::create(secondSeconds, second), FlipX::create(flipped)})));
  s->runAction(RepeatForever::create(
      Sequence::create({RotateTo::create(1.5f, 3), RotateTo::create(0.75f, 0), RotateTo::create(0.75f, -3)})));
  tubToys.pushBack(s);
  // A toy nearer the front of the tub (lower) is drawn over those behind it.
  for (Sprite* other : tubToys)
    if (other != s && other->getPositionY() > s->getPositionY()) s->setLocalZOrder(other->getLocalZOrder() + 1);
}

void BathScene::tapTubToy(Vec2 p) {
  for (Sprite* toy : tubToys) {
    if (!toy->getBoundingBox().containsPoint(p)) continue;
    toy->runAction(Sequence::create({ScaleTo::create(0.1f, 0.8f), ScaleTo::create(0.1f, 1)}));
    PlayRandomToySound();
    return;
  }
}

void BathScene::PlayRandomToySound() {
  const int n = static_cast<int>(std::floor(randomUnit() * 100)) % 2 + 1;
  AudioEngine::getInstance().playEffect("sounds/toysound" + std::to_string(n) + ".mp3");
}

void BathScene::touchTrayArrows(Vec2 p) {
  if (!toyTrayShowing()) return;
  Node* content = toyList->getContainer();
  if (HitTest::touchedInParent(trayDownArrow, p)) {
    AudioEngine::getInstance().playEffect("sounds/btnsound.mp3");
    if (content->getPositionY() > -500) content->runAction(MoveBy::create(0.5f, {0, -kArrowStep}));
  }
  if (HitTest::touchedInParent(trayUpArrow, p)) {
    AudioEngine::getInstance().playEffect("sounds/btnsound.mp3");
    if (content->getPositionY() < 0) content->runAction(MoveBy::create(0.5f, {0, kArrowStep}));
  }
}

// ------------------------------------------------------------------ rewarded video

void BathScene::didLoadAd(const std::string& text) { logInfo("AppLovin*****************didLoadAd: %s", text.c_str()); }

void BathScene::didFailToLoadAdWithError(int code) {
  logInfo("AppLovin*****************didFailToLoadAdWithError %d", code);
}

void BathScene::didWatchedFullVideo() {
  runAction(Sequence::create({DelayTime::create(1), CallFunc::create([this] { Unlockitem(); })}));
}

void BathScene::Unlockitem() {
  // A video that was not asked for here (or already paid) unlocks nothing.
  if (!pendingUnlockToy) return;
  InventoryManager::getInstance()->Unlockitem(static_cast<ITEM>(pendingUnlockItem));
  Sprite* toy = pendingUnlockToy;
  toy->getChildByTag(1)->setVisible(false);
  pendingUnlockToy = nullptr;
  pendingUnlockItem = -1;
  const Size s = toy->getContentSize();
  starBurst->setPosition(HitTest::worldPosition(toy) + Vec2(s.width / 2, s.height / 2));
  starBurst->resetSystem();
  AudioEngine::getInstance().playEffect("sounds/NailParticles.mp3");
}

// ------------------------------------------------------------------ touches

void BathScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  topBar.touchHome(p);
  topBar.touchNext(p);
  topBar.touchMoreApps(p);
  if (HitTest::touched(soapTool, p)) soapPickUp();
  if (HitTest::touched(towelTool, p)) towelPickUp();
  if (!toyTrayFullyOpen() && HitTest::touchedInParent(showerGrip, p)) showerPickUp();
  if (toothbrushTool->isVisible() && brushingAllowed && HitTest::touched(toothbrushTool, p)) brushPickUp();
  if (!brushingAllowed && HitTest::touched(waterGlass, p)) glassPickUp();
  if (shampooClosed->isVisible() && bottleAvailable && HitTest::touched(shampooClosed, p)) shampooPickUp();
  if (shampooFoam->getOpacity() > 0 && HitTest::touchedInParent(hairArea, p)) {
    AudioEngine::getInstance().playEffect(kSoapLoop, true);
    rubbing = true;
  }
  popBubbles(p);
  if (HitTest::touched(duckToy, p)) duckPickUp();
  lockedTrayToy = nullptr;
  if (toyTrayShowing()) toyList->touchBegan(touches.front());
  touchTrayToy(p);
  if (toyTrayShowing() && HitTest::touchedInParent(trayOkButton, p)) {
    AudioEngine::getInstance().playEffect("sounds/btnsound.mp3");
    closeToyTray();
    return;
  }
  tapTubToy(p);
  touchTrayArrows(p);
  if (shampooFoam->getOpacity() > 0) showbar();
}

void BathScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  if (towelTool->getTag() == 1) towelMove(p);
  if (soapTool->getTag() == 1) soapMove(p);
  if (showerTool->getTag() == 1) showerMove(p);
  if (brushInUse->getTag() == 1) brushMove(p);
  if (waterGlass->getTag() == 1) glassMove(p);
  if (shampooOpen->getTag() == 1) bottleMove(p);
  rubHair(p);
  if (duckToy->getTag() == 1) duckToy->setPosition(p);
  if (draggedToy) draggedToy->setPosition(draggedToy->getPosition() + touches.front()->getDelta());
  toyList->touchMoved(touches.front());
}

void BathScene::onTouchesEnded(const TouchSet& touches) {
  figure.gazeReset();
  if (towelTool->getTag() == 1) towelRelease();
  if (soapTool->getTag() == 1) soapRelease();
  if (showerTool->getTag() == 1) showerRelease();
  if (brushInUse->getTag() == 1) brushRelease();
  if (waterGlass->getTag() == 1) glassRelease();
  if (shampooOpen->getTag() == 1) bottleRelease();
  if (rubbing) rubbingEnded();
  if (duckToy->getTag() == 1) duckRelease();
  if (draggedToy) dropToy(touchPoint(touches));
  toyList->touchEnded(touches.front());
  // A tap on a locked toy asks for its video; a drag that scrolled the list does not.
  if (lockedTrayToy && !toyList->isTouchMoved()) {
    pendingUnlockItem = kToyItems[lockedTrayToy->getTag() - 3];
    pendingUnlockToy = lockedTrayToy;
    ALX::sharedALX()->showRewardedVideo();
  }
  lockedTrayToy = nullptr;
}
