/*
 * Sets up a bath for the chosen patient and hands touches to the washing, teeth and toy parts.
 * init picks the patient's table row, then builds the figure, the tools and the bars in an order
 * the parts rely on. A touch begins by testing what lies under the finger; later moves and
 * releases go to whatever is marked as held, mostly by a node tag of 1. The parts report a
 * finished task through showtooltick, which counts it toward the next button. A watched reward
 * video comes back through the ad callbacks and ends in the toy tray.
 */
#include "game/stages/bath/BathScene.h"

#include <iterator>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "game/frontend/SelectionScene.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"
#include "game/stages/kit/PatientVoice.h"
#include "game/stages/kit/TaskTick.h"

using namespace engine;
using kit::HitTest;

namespace {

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

}  // namespace

namespace bath {

// The size has to be set for the node to have any extent to hit, since it draws nothing. Without
// `centred` the node keeps its default anchor.
Node* area(Node* parent, const std::string& name, Size size, Vec2 at, int z, bool centred) {
  Node* n = Node::create();
  n->setName(name);
  n->setContentSize(size);
  if (centred) n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(at);
  parent->addChild(n, z);
  return n;
}

// The height uses the tick's own picture, not the tool's, so a tall tool does not push the tick
// upwards. With 0.575 and a tool 100 wide, the tick sits at x 57.5 in the tool's space.
Sprite* tickOn(Sprite* tool, const std::string& name, float xOfToolWidth, float yOfTickHeight) {
  Sprite* tick = Sprite::create("cleaningscene/luna/tick icon.png");
  tick->setName(name);
  tick->setPosition({xOfToolWidth * tool->getContentSize().width, yOfTickHeight * tick->getContentSize().height});
  tick->setVisible(false);
  tool->addChild(tick, 1);
  return tick;
}

// The two moves cancel out, so the node does not drift however long it runs. They are relative, so
// the node bobs around wherever it stands. A fresh action is made for each call; give every node
// its own.
Action* bobbing(float depth) {
  return RepeatForever::create(Sequence::create({MoveBy::create(0.5f, {0, -depth}), MoveBy::create(0.5f, {0, depth})}));
}

}  // namespace bath

// Character 3 reads entry 2; 0 or 8 falls back to entry 0 instead of reading outside the table.
// The reference points into a static table, so `look` can keep its address for the scene's whole
// life.
const BathPatient& BathScene::patient(int character) {
  return kPatients[(character >= 1 && character <= 7) ? character - 1 : 0];
}

// The name is needed as an argument to the base constructor, before the inherited `character` can
// be read, so the patient comes from the selection screen's static value.
BathScene::BathScene()
    : kit::StageScene({.analyticsName = patient(SelectionScene::characterseleted).analyticsName, .tickGoal = 4}) {}

Scene* BathScene::scene() { return game::sceneWith<BathScene>(); }

BathScene* BathScene::create() { return createObject<BathScene>(); }

bool BathScene::init() {
  if (!beginStage("BathScene/bg.jpg")) return false;
  // Must be set before buildFigure and teeth.build, which both read face places and files through
  // it.
  look = &patient(character);
  washing.soapBubbleCount = 0;
  buildFigure();
  figure.startBlink({.open = 3, .close = 0.1f, .shut = 0.1f, .reopen = 0.1f});
  washing.buildShower(this);
  washing.buildSoapAndTowel();
  // Hands the scene to the toys; buildToyCorner, SpawnBubble and buildStarBurst further down use
  // that pointer and cannot run before this.
  toys.buildToyTray(this);
  washing.buildWaterDrops();
  // Comes after buildFigure because the teeth's dirt becomes a child of lipsTeeth.
  teeth.build(this);
  washing.buildShampoo();
  toys.buildToyCorner();
  toys.SpawnBubble();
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
  // Reads seven tool sprites from the three parts, so those must exist by now.
  popIn();
  washing.buildBubbleCanvas();
  toys.buildStarBurst();
  ALX::sharedALX()->setDelegate(this);
  finishStage();
  return true;
}

void BathScene::buildFigure() {
  kit::FigureLayout layout;
  layout.bodyFile = "BathScene/character/%d.png";
  layout.bodyAt = look->bodyAt;
  // The pupils and the eye white share one place, as the two kinds of lips do below. Since the
  // mouths overlap, code that shows one has to hide the other.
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
  // Stays hidden until the toothbrush is picked up; brushRelease hides it again and brings the
  // normal lips back.
  lipsTeeth->setVisible(false);
}
// Lets the tools appear one after another, half a second apart. The first starts at 0 s and the
// seventh, the duck, at 3 s, full size at 3.2 s. That is well before the duck's own reminder first
// changes its scale at 10 s.
void BathScene::popIn() {
  Sprite* tools[] = {washing.soapTool, washing.shampooClosed, washing.towelTool, teeth.toothbrushTool,
                     teeth.waterGlass,  washing.showerTool,    toys.duckToy};
  for (size_t i = 0; i < std::size(tools); ++i) {
    Sprite* tool = tools[i];
    // The scale has to be read before it is zeroed, because the tools differ: the water glass, for
    // one, must return to 0.8 and not to 1.
    const float normal = tool->getScale();
    tool->setScale(0);
    tool->runAction(Sequence::create({DelayTime::create(static_cast<float>(i) * 0.5f),
                                      CallFunc::create([this] { PlayPopUpSound(); }), ScaleTo::create(0.2f, normal)}));
  }
}

void BathScene::PlayPopUpSound() { AudioEngine::getInstance().playEffect("sounds/bubleblow.mp3"); }

// Both sequences wait the same 1.5 s, so the normal lips come back just as the happy face goes.
// Changing one delay alone would leave two mouths or none.
void BathScene::BabyGetshappy() {
  happyFace->runAction(Sequence::create({Show::create(), DelayTime::create(1.5f), Hide::create()}));
  figure.lipsNormal->runAction(Sequence::create({Hide::create(), DelayTime::create(1.5f), Show::create()}));
  kit::PatientVoice::play(character);
}

void BathScene::showtooltick(Sprite* tick) {
  hidebar();
  // A task done again stops here: its bar is hidden, but the tick does not fly or count toward the
  // goal of four a second time.
  if (kit::TaskTick::landed(tick)) return;
  // The bar is shared between tasks, so it is emptied for the next one.
  bar.setFill(0);
  tick->setTag(1);
  tick->setVisible(true);
  AudioEngine::getInstance().playEffect("sounds/task complete task.mp3");
  kit::TaskTick::fly(tick, winSize);
  completion.addTick(topBar.nextButton);
}

// ------------------------------------------------------------------ rewarded video

void BathScene::didLoadAd(const std::string& text) { logInfo("AppLovin*****************didLoadAd: %s", text.c_str()); }

void BathScene::didFailToLoadAdWithError(int code) {
  logInfo("AppLovin*****************didFailToLoadAdWithError %d", code);
}

void BathScene::didWatchedFullVideo() {
  // Only a toy asked for here is shown unlocking; the bridge has saved it already.
  const int paid = ALX::sharedALX()->paidReward().item;
  // Unlockitem resets the pending item to -1, so a negative paid item must be refused first;
  // otherwise "nothing paid" would match "nothing pending".
  if (paid < 0 || paid != toys.pendingUnlockItem) return;
  runAction(Sequence::create({DelayTime::create(1), CallFunc::create([this] { toys.Unlockitem(); })}));
}

// ------------------------------------------------------------------ touches

void BathScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  topBar.touchHome(p);
  topBar.touchNext(p);
  topBar.touchMoreApps(p);
  BathWashing& w = washing;
  if (HitTest::touched(w.soapTool, p)) w.soapPickUp();
  if (HitTest::touched(w.towelTool, p)) w.towelPickUp();
  // A tray that is still opening or closing does not block the shower; only one at full height
  // does.
  if (!toys.toyTrayFullyOpen() && HitTest::touchedInParent(w.showerGrip, p)) w.showerPickUp();
  if (teeth.toothbrushTool->isVisible() && teeth.brushingAllowed && HitTest::touched(teeth.toothbrushTool, p))
    teeth.brushPickUp();
  // Brush and glass take turns through brushingAllowed: enough strokes turn it off when the brush
  // is let go, and a sip turns it on again.
  if (!teeth.brushingAllowed && HitTest::touched(teeth.waterGlass, p)) teeth.glassPickUp();
  if (w.shampooClosed->isVisible() && w.bottleAvailable && HitTest::touched(w.shampooClosed, p)) w.shampooPickUp();
  if (w.shampooFoam->getOpacity() > 0 && HitTest::touchedInParent(w.hairArea, p)) w.startRubbing();
  toys.popBubbles(p);
  if (HitTest::touched(toys.duckToy, p)) toys.duckPickUp();
  // Cleared before touchTrayToy, which may set it for this touch; endListTouch reads it when the
  // finger lifts.
  toys.lockedTrayToy = nullptr;
  // The list gets the touch before touchTrayToy, which releases it again if a toy is taken. The
  // other way round, the list would still hold the finger and scroll under the dragged toy.
  if (toys.toyTrayShowing()) toys.toyList->touchBegan(touches.front());
  toys.touchTrayToy(p);
  if (toys.toyTrayShowing() && HitTest::touchedInParent(toys.trayOkButton, p)) {
    AudioEngine::getInstance().playEffect("sounds/btnsound.mp3");
    toys.closeToyTray();
    // Leaves out the tub toys, the arrows and the bar, so the tap that closes the tray does
    // nothing else below.
    return;
  }
  toys.tapTubToy(p);
  toys.touchTrayArrows(p);
  if (w.shampooFoam->getOpacity() > 0) showbar();
}

void BathScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  BathWashing& w = washing;
  // Tag 1 marks a tool as held. The tests are independent, so tools picked up by the same touch
  // move together.
  if (w.towelTool->getTag() == 1) w.towelMove(p);
  if (w.soapTool->getTag() == 1) w.soapMove(p);
  if (w.showerTool->getTag() == 1) w.showerMove(p);
  if (teeth.brushInUse->getTag() == 1) teeth.brushMove(p);
  if (teeth.waterGlass->getTag() == 1) teeth.glassMove(p);
  if (w.shampooOpen->getTag() == 1) w.bottleMove(p);
  w.rubHair(p);
  if (toys.duckToy->getTag() == 1) toys.duckToy->setPosition(p);
  // Moved by the finger's step instead of set to its place like the duck, so the toy keeps its
  // distance from the finger.
  if (toys.draggedToy) toys.draggedToy->setPosition(toys.draggedToy->getPosition() + touches.front()->getDelta());
  toys.toyList->touchMoved(touches.front());
}

void BathScene::onTouchesEnded(const TouchSet& touches) {
  figure.gazeReset();
  BathWashing& w = washing;
  if (w.towelTool->getTag() == 1) w.towelRelease();
  if (w.soapTool->getTag() == 1) w.soapRelease();
  if (w.showerTool->getTag() == 1) w.showerRelease();
  if (teeth.brushInUse->getTag() == 1) teeth.brushRelease();
  // A sip taken during the drag has already set the tag to 0 and sent the glass home, so the
  // release is skipped then.
  if (teeth.waterGlass->getTag() == 1) teeth.glassRelease();
  if (w.shampooOpen->getTag() == 1) w.bottleRelease();
  if (w.rubbing) w.rubbingEnded();
  if (toys.duckToy->getTag() == 1) toys.duckRelease();
  if (toys.draggedToy) toys.dropToy(touchPoint(touches));
  // Runs for any touch that ends, since the list must let go of its finger and a tap on a locked
  // toy asks for its video here.
  toys.endListTouch(touches.front());
}
