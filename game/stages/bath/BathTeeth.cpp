/*
 * Runs the teeth task as a loop between brush and glass. Moving the brush over the teeth fades the
 * dirt, fills the bar and counts strokes; letting go after enough of them locks the brush and
 * makes the glass call for attention. Carrying the glass to the mouth starts drink, a set of timed
 * actions on the glass, lips, happy face and splash that ends in the tick. Faces, bar and toy tray
 * belong to the scene, which must have built its figure before build runs.
 */
#include "game/stages/bath/BathTeeth.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/shell/Nodes.h"
#include "game/stages/bath/BathScene.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using bath::area;
using bath::bobbing;
using bath::kBubble;
using bath::kPickUp;
using bath::tickOn;
using kit::HitTest;

namespace {

// Design space unless said otherwise.
constexpr Vec2 kToothbrushAt{550.67f, 70};
constexpr Vec2 kBrushHome{550.67f, 84.13f};
constexpr Vec2 kBristlesAt{29.89f, 10.94f};  // in the brush picture
constexpr Vec2 kGlassAt{583.00f, 162.98f};
constexpr Vec2 kGlassHandAt{603.00f, 257};
constexpr Vec2 kSplashAt{313.73f, 537.83f};

constexpr float kGlassScale = 0.8f;
// The dirt starts at opacity 255 and loses 3 a stroke, so the 85th stroke both clears it (85 * 3 =
// 255) and is the first to pass this goal.
constexpr int kBrushStrokeGoal = 84;  // more than this many strokes make the teeth clean

}  // namespace

void BathTeeth::build(BathScene* scene) {
  scene_ = scene;
  toothbrushTool = game::addSprite(scene_, "toothbrushTool", "BathScene/tools/5.png", kToothbrushAt, 4);
  teethTick = tickOn(toothbrushTool, "teethTick", 0.575f, 0.6f);
  brushHome = kBrushHome;
  brushInUse = game::addSprite(scene_, "brushInUse", "BathScene/tools/6.png", kBrushHome, 4);
  brushInUse->setVisible(false);
  bristleArea = area(brushInUse, "bristleArea", {45, 20}, kBristlesAt, 0, false);
  // On the teeth, so it shows only while the mouth is open.
  teethDirt = game::addSprite(scene_->lipsTeeth, "teethDirt", scene_->look->teethDirtFile, scene_->look->teethDirtAt, 2);
  teethDirt->setOpacity(255);

  waterGlass = game::addSprite(scene_, "waterGlass", "BathScene/mini game_glass.png", kGlassAt, 4);
  waterGlass->setScale(kGlassScale);
  glassHand = game::addSprite(scene_, "glassHand", "BathScene/hand.png", kGlassHandAt, 4);
  glassHand->setFlipY(true);
  glassHand->setVisible(false);
  // Bobs from the start while hidden, so brushRelease only has to show it.
  glassHand->runAction(bobbing(20));
  tiltedGlass = game::addSprite(scene_, "tiltedGlass", "BathScene/mini game_glass2.png", {320, scene_->look->tiltedGlassY}, 1);
  tiltedGlass->setAnchorPoint({0, 0.4f});
  tiltedGlass->setScale(kGlassScale);
  tiltedGlass->setVisible(false);
  waterSplash = game::addSprite(scene_, "waterSplash", "BathScene/tools/water_splash.png", kSplashAt, 4);
  waterSplash->setScale(0);
}

void BathTeeth::PlayBabySpitSound() { AudioEngine::getInstance().playEffect("sounds/spit sound.mp3"); }

void BathTeeth::brushPickUp() {
  scene_->toys.closeToyTray();
  toothbrushTool->setVisible(false);
  brushInUse->setVisible(true);
  brushInUse->setTag(1);
  scene_->figure.lipsNormal->setVisible(false);
  scene_->lipsTeeth->setVisible(true);
  if (teethScore < 255) scene_->showbar();
  // Plays in a loop until brushRelease stops the effects.
  AudioEngine::getInstance().playEffect("sounds/baby bath_brush teeth.mp3", true);
}

void BathTeeth::brushMove(Vec2 p) {
  brushInUse->setPosition(p);
  CleanTeethDirt(p);
}

void BathTeeth::CleanTeethDirt(Vec2 /*point*/) {
  // Measured at the bristles instead of the finger. brushMove sets the brush's position first, so
  // this place is up to date.
  const Vec2 bristles = HitTest::worldPosition(bristleArea);
  if (!HitTest::worldPointOn(bristles, teethDirt)) return;
  Sprite* foam = game::addSprite(scene_, "brushBubble", kBubble, bristles, 0);
  foam->setScale(0);
  // Gone once it has shrunk away: a long brush would otherwise leave thousands of them behind.
  foam->runAction(Sequence::create({ScaleTo::create(1, 0.3f), DelayTime::create(0.5f), ScaleTo::create(0, 0), RemoveSelf::create()}));
  // Counted before the test for clean teeth, so brushing them again still leads to the glass.
  ++brushStrokes;
  if (teethDirt->getOpacity() == 0) return;
  teethDirt->setOpacity(static_cast<uint8_t>(std::max(0, teethDirt->getOpacity() - 3)));
  if (teethScore < 255) {
    teethScore += 3;
    scene_->bar.setFill(teethScore / 255);
  }
}

// Strokes below the goal are kept, so brushing in several short goes adds up. Past the goal the
// count starts over and the brush stays locked until the sip.
void BathTeeth::brushRelease() {
  brushInUse->setTag(0);
  if (brushStrokes > kBrushStrokeGoal) {
    brushStrokes = 0;
    brushingAllowed = false;
    glassHand->setVisible(true);
    waterGlass->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 0.7f), ScaleTo::create(0.5f, kGlassScale)})));
  }
  toothbrushTool->setVisible(true);
  scene_->lipsTeeth->setVisible(false);
  scene_->figure.lipsNormal->setVisible(true);
  brushInUse->setVisible(false);
  brushInUse->setPosition(brushHome);
  scene_->hidebar();
  AudioEngine::getInstance().stopAllEffects();
}

void BathTeeth::glassPickUp() {
  waterGlass->setTag(1);
  glassHand->setVisible(false);
  waterGlass->stopAllActions();
  // The pulse may have been stopped anywhere between 0.7 and 0.8, so the size is put back.
  waterGlass->setScale(kGlassScale);
  AudioEngine::getInstance().playEffect(kPickUp);
  scene_->toys.closeToyTray();
}

void BathTeeth::glassMove(Vec2 p) {
  waterGlass->setPosition(p);
  // drink hides the glass, so the visibility test keeps one visit to the mouth from starting it
  // twice.
  if (waterGlass->isVisible() && waterGlass->getBoundingBox().containsPoint(HitTest::worldPosition(scene_->figure.lipsNormal)))
    drink();
}

void BathTeeth::drink() {
  AudioEngine::getInstance().playEffect("sounds/leve 2_drink syrup.mp3");
  waterGlass->setVisible(false);
  tiltedGlass->setVisible(true);
  // The turn back happens after hiding, unseen, so the next sip starts upright. Without it each
  // sip would begin 15 degrees further round.
  tiltedGlass->runAction(Sequence::create(
      {RotateBy::create(0.5f, -15), DelayTime::create(0.3f), Hide::create(), RotateBy::create(0, 15)}));
  waterGlass->setTag(0);
  waterGlass->setPosition(kGlassAt);
  // 0.8 s is the tilted glass's 0.5 s turn plus its 0.3 s wait, so one glass replaces the other.
  waterGlass->runAction(Sequence::create({DelayTime::create(0.8f), Show::create()}));
  brushingAllowed = true;
  waterSplash->setPosition(kSplashAt);

  // A mouthful, cheeks puffed, then the spit.
  const float c = scene_->look->rinseLipsScale;
  // Runs in step with the happy face below: the lips are away from 0.25 to 0.8 s and from 1.8 to 2
  // s, just when the happy face shows. Change the delays of both together.
  scene_->figure.lipsNormal->runAction(Sequence::create(
      {DelayTime::create(0.25f), Hide::create(), DelayTime::create(0.55f), Show::create(), ScaleTo::create(1, c - 0.1f),
       Hide::create(), CallFunc::create([this] { PlayBabySpitSound(); }), ScaleTo::create(0.2f, c), Show::create()}));
  scene_->happyFace->runAction(Sequence::create({DelayTime::create(0.25f), Show::create(), DelayTime::create(0.55f), Hide::create(),
                                         DelayTime::create(1), Show::create(), DelayTime::create(0.2f), Hide::create()}));
  waterSplash->runAction(Sequence::create({DelayTime::create(2), CallFunc::create([this] { scene_->PlayPopUpSound(); }),
                                           ScaleTo::create(0.5f, 1), DelayTime::create(0.5f),
                                           MoveBy::create(3, {0, -scene_->winSize.height})}));
  // Runs beside the splash's other sequence: that one starts the fall at 3 s for 3 s, while this
  // one shrinks it over the same time. The tick therefore comes 6 s after the sip.
  waterSplash->runAction(Sequence::create(
      {DelayTime::create(3), ScaleTo::create(3, 0), CallFunc::create([this] { BrushingCompleted(); })}));
}

void BathTeeth::BrushingCompleted() {
  scene_->showtooltick(teethTick);
  // Keeps the bar from appearing when clean teeth are brushed again.
  teethScore = 255;
}

// Reached when the glass is let go short of the mouth. brushingAllowed is still false, so the
// glass can be picked up again.
void BathTeeth::glassRelease() {
  waterGlass->setTag(0);
  waterGlass->setPosition(kGlassAt);
}
