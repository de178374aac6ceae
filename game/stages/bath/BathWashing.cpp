/*
 * Runs the bath's washing tools as pick-up, move and release steps that share bubbles, drops and
 * progress counters. buildShower has to come first, since it stores the scene that the other build
 * steps read, and the canvas can only follow the soap area. Soap and rubbed shampoo put their
 * bubbles into one list, which the shower thins out while it fades the mud; letting go of the
 * shower lays out fresh drops for the towel. Soap, towel and shampoo keep separate progress, and a
 * tick is given when the finger lifts, not at the moment the goal is reached.
 */
#include "game/stages/bath/BathWashing.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "game/shell/Nodes.h"
#include "game/stages/bath/BathScene.h"
#include "game/stages/kit/HitTest.h"
#include "game/stages/kit/TaskTick.h"

using namespace engine;
using bath::area;
using bath::kBubble;
using bath::kPickUp;
using bath::tickOn;
using kit::HitTest;

namespace {

constexpr const char* kSoapLoop = "sounds/soap.mp3";

// Where the ten water drops sit on the body picture: four on the arms and tummy, six around the eyes.
constexpr Vec2 kDropsOnBody[4] = {{103.5f, 262}, {403.5f, 262}, {150, 300}, {360, 300}};
// Offsets from the look's eye position, unlike the four above, which are points in the body's own
// space.
constexpr Vec2 kDropsAroundEyes[6] = {{-120, -40}, {120, -40}, {-90, 90}, {90, 90}, {0, 130}, {0, -150}};

// Design space unless said otherwise.
constexpr Vec2 kShowerAt{521.12f, 705.61f};
constexpr Vec2 kShowerGripAt{46.736725f, 1021.96826f};  // in the shower picture: its head
constexpr Vec2 kWaterHitHome{495.92f, 809.45f};
// Added to the finger's point, so a touch at (300, 500) puts the rinsing box at (260, 480).
constexpr Vec2 kWaterHitOffset{-40, -20};
constexpr Vec2 kSoapAt{89.93f, 94.06f};
constexpr Vec2 kTowelAt{383.12f, 77.44f};
constexpr Vec2 kBottleAt{241.36f, 119.00f};
constexpr Vec2 kPouringAt{409.50f, 785.23f};
constexpr Vec2 kHairAreaAt{253.56f, 523.87f};  // in the body
constexpr Vec2 kFoamAt{253.04f, 530.43f};      // in the body

constexpr int kSoapBubbleGoal = 300;
constexpr float kShampooStep = 0.00392156862745f;  // 1/255: one rub

}  // namespace

void BathWashing::buildShower(BathScene* scene) {
  scene_ = scene;
  showerHome = kShowerAt;
  showerTool = game::addSprite(scene_, "showerTool", "BathScene/tools/1.png", kShowerAt, 2);
  // The anchor lies on the shower head, so moving the tool puts the head under the finger. The
  // spray uses the same fractions of the picture's size and therefore leaves from that very point;
  // change both together.
  showerTool->setAnchorPoint({0.1f, 0.95f});
  showerGrip = area(showerTool, "showerGrip", {100, 100}, kShowerGripAt, 0, true);
  waterSpray = ParticleSystem::create("BathScene/particle/water.plist");
  waterSpray->setName("waterSpray");
  const Size s = showerTool->getContentSize();
  waterSpray->setPosition({0.1f * s.width, 0.95f * s.height});
  waterSpray->setEmitterMode(ParticleSystem::Mode::Gravity);
  // Free particles stay where they were emitted, so the water trails behind a moving shower
  // instead of swinging with it.
  waterSpray->setPositionType(ParticleSystem::PositionType::Free);
  waterSpray->stopSystem();
  showerTool->addChild(waterSpray, -1);
  waterHitArea = area(scene_, "waterHitArea", {50, 50}, kWaterHitHome, 2, false);
}

void BathWashing::buildSoapAndTowel() {
  soapHome = kSoapAt;
  soapTool = game::addSprite(scene_, "soapTool", "BathScene/tools/2.png", kSoapAt, 4);
  soapTick = tickOn(soapTool, "soapTick", 0.85f, -0.65f);
  towelHome = kTowelAt;
  towelTool = game::addSprite(scene_, "towelTool", "BathScene/tools/3.png", kTowelAt, 4);
  towelInUse = game::addSprite(scene_, "towelInUse", "BathScene/tools/4.png", kTowelAt, 4);
  towelInUse->setVisible(false);
  towelTick = tickOn(towelTool, "towelTick", 0.7f, 0.5f);
  table = game::addSprite(scene_, "table", "BathScene/tray.png", {scene_->winSize.width / 2, 0}, 3);
  table->setPositionY(table->getContentSize().height / 2);
  // This picture doubles as a mask: soapMove makes a bubble only where its pixel is fully opaque.
  soapArea = game::addSprite(scene_, "soapArea", scene_->look->soapAreaFile, scene_->look->soapAreaAt, -1);
}

void BathWashing::buildWaterDrops() {
  Sprite* body = scene_->figure.body;
  int i = 0;
  auto drop = [&](Vec2 onBody) {
    // The body point is converted once, here. The drops are children of the scene, so the body
    // must already stand in its place and they do not follow it later.
    Sprite* d = game::addSprite(scene_, "waterDrops." + std::to_string(++i), "BathScene/tools/drop.png",
                                body->convertToWorldSpace(onBody), 0);
    // At scale 0 a drop is unseen and removedrops skips it, so the towel has nothing to dry until
    // showdrops has run.
    d->setScale(0);
    waterDrops.pushBack(d);
  };
  for (Vec2 p : kDropsOnBody) drop(p);
  for (Vec2 d : kDropsAroundEyes) drop(scene_->look->eyesAt + d);
}

void BathWashing::buildShampoo() {
  shampooClosed = game::addSprite(scene_, "shampooClosed", "BathScene/tools/shampoo bottle.png", kBottleAt, 3);
  shampooOpen = game::addSprite(scene_, "shampooOpen", "BathScene/tools/shampoo bottle_open.png", kBottleAt, 3);
  shampooOpen->setVisible(false);
  shampooTick = tickOn(shampooClosed, "shampooTick", 0.825f, 0.6f);
  hairArea = area(scene_->figure.body, "hairArea", {250, 100}, kHairAreaAt, 1, false);
  shampooFoam = game::addSprite(scene_->figure.body, "shampooFoam", "BathScene/tools/shampoo on hair.png", kFoamAt, 3);
  shampooFoam->setOpacity(0);
  shampooFoam->setScale(0);
  mud = game::addSprite(scene_, "mud", scene_->look->dirtFile, scene_->look->dirtAt, 0);
  mud->setOpacity(255);
}

void BathWashing::PlayShampooDropSound() { AudioEngine::getInstance().playEffect("sounds/level 2_cream sound.mp3"); }

// Draws the sprite alone onto the cleared canvas and reads back the alpha under the point. A
// half-transparent edge, say alpha 200, counts as transparent. The read has to happen before
// end(), while the canvas is still the render target.
bool BathWashing::isSpriteTransparentInPoint(Sprite* sprite, Vec2 point) {
  Node* parent = sprite->getParent();
  // This really moves the sprite, to its own world position. Repeated calls leave it in place only
  // while the parent's space matches world space.
  if (parent) sprite->setPosition(parent->convertToWorldSpace(sprite->getPosition()));
  // Cleared each time: drawn over again and again, soft edges would turn solid and the area would grow.
  bubbleCanvas->beginWithClear(0, 0, 0, 0);
  bubbleCanvas->visitNode(sprite);
  const auto pixel = bubbleCanvas->readPixel(point);
  bubbleCanvas->end();
  return pixel[3] != 255;
}

Sprite* BathWashing::addBubble(Vec2 point) {
  Sprite* bubble = game::addSprite(scene_, "soapBubbles." + std::to_string(++bubblesMade), kBubble, point, 0);
  bubble->setScale(0);
  bubble->runAction(ScaleTo::create(0.5f, 0.3f + 0.3f * static_cast<float>(randomUnit())));
  soapBubbles.pushBack(bubble);
  return bubble;
}

// Only soap bubbles count towards the bar; shampoo bubbles go through addBubble alone, yet the
// shower rinses both kinds.
void BathWashing::createbubble(Vec2 point) {
  addBubble(point);
  ++soapBubbleCount;
  scene_->bar.setFill(static_cast<float>(soapBubbleCount) / kSoapBubbleGoal);
}

void BathWashing::CreateShampooBubble(Vec2 point) { addBubble(point); }

void BathWashing::soapPickUp() {
  scene_->toys.closeToyTray();
  soapTool->setTag(1);
  if (!kit::TaskTick::landed(soapTick)) scene_->showbar();
  AudioEngine& audio = AudioEngine::getInstance();
  audio.playEffect(kPickUp);
  audio.playEffect(kSoapLoop, true);
  soapTick->setVisible(false);
}

void BathWashing::soapMove(Vec2 p) {
  soapTool->setPosition(p);
  // The limit is inclusive: at a count of 300 one more bubble is made, giving 301, and then
  // lathering stops. That extra one is what lets soapRelease, which asks for more than 300, award
  // the tick. With fewer, the count is kept for the next pick-up.
  if (!isSpriteTransparentInPoint(soapArea, p) && soapBubbleCount <= kSoapBubbleGoal) createbubble(p);
}

void BathWashing::soapRelease() {
  soapTool->setTag(0);
  soapTool->setPosition(soapHome);
  AudioEngine::getInstance().stopAllEffects();
  if (soapBubbleCount > kSoapBubbleGoal) {
    soapBubbleCount = 0;
    scene_->showtooltick(soapTick);
  }
  scene_->hidebar();
  // soapPickUp hid the tick while the soap was in hand; one that has already landed is shown again
  // here.
  if (kit::TaskTick::landed(soapTick)) soapTick->setVisible(true);
}

void BathWashing::showerPickUp() {
  showerTool->setTag(1);
  waterSpray->resetSystem();
  AudioEngine& audio = AudioEngine::getInstance();
  audio.playEffect(kPickUp);
  audio.playEffect("sounds/shower.mp3", true);
}

void BathWashing::showerMove(Vec2 p) {
  showerTool->setPosition(p);
  // The box must move before removesoapbuble runs, because that method ignores its argument and
  // tests against the box.
  waterHitArea->setPosition(p + kWaterHitOffset);
  removesoapbuble(p);
  // Each move takes 3 off the mud wherever the shower is, so 255 is gone after 85 moves. Clamping
  // at 0 keeps the byte from wrapping round to opaque.
  if (mud->getOpacity() > 0) mud->setOpacity(static_cast<uint8_t>(std::max(0, mud->getOpacity() - 3)));
}

void BathWashing::removesoapbuble(Vec2 /*point*/) {
  const Rect water = waterHitArea->getBoundingBox();
  // Walks backwards so that erasing an entry does not shift one still to be checked.
  for (size_t i = soapBubbles.size(); i-- > 0;) {
    Sprite* bubble = soapBubbles[i];
    if (!bubble->getBoundingBox().intersectsRect(water)) continue;
    // Washed off: it shrinks away and leaves the scene.
    bubble->runAction(Sequence::create({ScaleTo::create(0.5f, 0), RemoveSelf::create()}));
    // Leaving the list at once keeps the next move from starting a second shrink on the same
    // bubble; the scene holds it until the action removes it.
    soapBubbles.eraseAt(i);
  }
}

void BathWashing::showerRelease() {
  showerTool->setTag(0);
  waterHitArea->setPosition(kWaterHitHome);
  scene_->hidebar();
  showerTool->setPosition(showerHome);
  waterSpray->stopSystem();
  AudioEngine::getInstance().stopAllEffects();
  scene_->BabyGetshappy();
  showdrops();
}

// Makes all the drops wet again and restarts the drying count, so using the shower halfway through
// drying discards what the towel has done.
void BathWashing::showdrops() {
  for (Sprite* drop : waterDrops) {
    drop->setOpacity(255);
    drop->setScale(1);
  }
  towelProgress = 0;
  driedDrops = 0;
}

void BathWashing::towelPickUp() {
  scene_->toys.closeToyTray();
  towelTool->setTag(1);
  towelTool->setVisible(false);
  towelInUse->setVisible(true);
  towelInUse->runAction(RepeatForever::create(Sequence::create({RotateBy::create(0.1f, -10), RotateBy::create(0.1f, 10)})));
  AudioEngine& audio = AudioEngine::getInstance();
  audio.playEffect("sounds/towel.mp3", true);
  audio.playEffect(kPickUp);
  if (!kit::TaskTick::landed(towelTick)) scene_->showbar();
}

void BathWashing::towelMove(Vec2 p) {
  towelInUse->setPosition(p);
  removedrops(p);
}

void BathWashing::removedrops(Vec2 /*point*/) {
  const Rect towel = towelInUse->getBoundingBox();
  for (Sprite* drop : waterDrops) {
    // Dried drops are passed over, which is why each is counted in driedDrops just once per
    // shower.
    if (drop->getOpacity() == 0 || drop->getScale() <= 0 || !drop->getBoundingBox().intersectsRect(towel)) continue;
    drop->setOpacity(static_cast<uint8_t>(std::max(0, drop->getOpacity() - 3)));
    // A drop takes 85 passes of 3 to vanish, and 85 × 0.3 / 255 is 0.1, so the ten drops together
    // fill the bar to about 1.
    towelProgress += 0.3f / 255;
    scene_->bar.setFill(towelProgress);
    if (drop->getOpacity() == 0) ++driedDrops;
  }
}

void BathWashing::towelRelease() {
  towelTool->setTag(0);
  towelInUse->stopAllActions();
  // The wiggle stops wherever it is; the towel goes back straight so that it does not tilt further
  // with every use.
  towelInUse->setRotation(0);
  towelInUse->setPosition(towelHome);
  AudioEngine::getInstance().stopAllEffects();
  towelTool->setVisible(true);
  towelInUse->setVisible(false);
  scene_->BabyGetshappy();
  scene_->hidebar();
  // More than 9 means all ten drops are dry. Otherwise both counters stay, and the next pick-up
  // carries on from there.
  if (driedDrops > 9) {
    towelProgress = 0;
    driedDrops = 0;
    AudioEngine::getInstance().stopAllEffects();
    scene_->showtooltick(towelTick);
  }
}

void BathWashing::shampooPickUp() {
  AudioEngine::getInstance().playEffect(kPickUp);
  shampooOpen->setVisible(true);
  shampooClosed->setVisible(false);
  shampooOpen->setTag(1);
  if (!kit::TaskTick::landed(shampooTick)) scene_->showbar();
  scene_->toys.closeToyTray();
}

void BathWashing::bottleMove(Vec2 p) {
  shampooOpen->setPosition(p);
  if (shampooOpen->getBoundingBox().containsPoint(HitTest::worldPosition(shampooFoam))) pourShampoo();
}

// Takes the bottle out of the hand and plays the pour by itself. The bottle tips for 0.5 s and
// waits 0.5 s; the foam waits 0.5 s and grows for 0.5 s, so it is full size about when the bottle
// returns to the table.
void BathWashing::pourShampoo() {
  shampooOpen->setTag(0);
  shampooOpen->setPosition(kPouringAt);
  // Blocks rubHair until ShowTableShampoo, so the foam cannot be rubbed away while it is still
  // growing.
  bottleAvailable = false;
  shampooOpen->runAction(Sequence::create(
      {RotateTo::create(0.5f, -115), DelayTime::create(0.5f), CallFunc::create([this] { ShowTableShampoo(); })}));
  shampooFoam->stopAllActions();
  shampooFoam->setScale(0);
  shampooFoam->setOpacity(255);
  shampooFoam->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] { PlayShampooDropSound(); }),
                                           ScaleTo::create(0.5f, 1)}));
}

void BathWashing::ShowTableShampoo() {
  bottleAvailable = true;
  shampooOpen->setPosition(kBottleAt);
  shampooOpen->setVisible(false);
  shampooClosed->setVisible(true);
  // A new pour brings foam at full opacity, so the rubbing starts from zero with it.
  shampooProgress = 0;
}

// For a bottle let go without pouring: it returns to the table and the foam and rubbing progress
// stay as they were.
void BathWashing::bottleRelease() {
  shampooOpen->setTag(0);
  shampooOpen->setPosition(kBottleAt);
  shampooOpen->setVisible(false);
  shampooClosed->setVisible(true);
  scene_->hidebar();
}

void BathWashing::rubHair(Vec2 p) {
  // Foam opacity is 0 both before the first pour and once it is rubbed away, so either way there
  // is nothing to rub.
  if (!bottleAvailable || !HitTest::touchedInParent(hairArea, p) || shampooFoam->getOpacity() == 0) return;
  // A held tool dragged across the head must not count as rubbing.
  if (showerTool->getTag() == 1 || soapTool->getTag() == 1 || towelTool->getTag() == 1) return;
  // Opacity is the supply of rubs: 255 steps of 1 use up the foam while the bar climbs by 1/255
  // each time.
  shampooFoam->setOpacity(static_cast<uint8_t>(shampooFoam->getOpacity() - 1));
  shampooProgress += kShampooStep;
  scene_->bar.setFill(shampooProgress);
  CreateShampooBubble(p);
}

void BathWashing::rubbingEnded() {
  rubbing = false;
  AudioEngine::getInstance().stopAllEffects();
  if (shampooProgress >= 1) {
    scene_->showtooltick(shampooTick);
    shampooProgress = 0;
  }
}

void BathWashing::buildBubbleCanvas() {
  // The canvas only answers the soap's pixel test; it is never shown.
  const Size win = scene_->winSize;
  // The canvas is as large as the scene's window, so a touch point can be passed to readPixel
  // unchanged.
  bubbleCanvas = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
  bubbleCanvas->setName("bubbleCanvas");
  bubbleCanvas->setPosition(soapArea->getPosition());
  bubbleCanvas->setVisible(false);
  scene_->addChild(bubbleCanvas, -1);
}

void BathWashing::startRubbing() {
  AudioEngine::getInstance().playEffect(kSoapLoop, true);
  rubbing = true;
}
