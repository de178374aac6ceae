/*
 * Runs a care scene in two visits, told apart by the static flagearminigame. While it is set, the
 * cotton and the perfume are locked and the torch has to be held on the ear germs; the move
 * handler notes whether the beam is on them, and the frame callback turns that into progress and
 * finally switches to the X-ray scene. A scene built with the flag cleared starts with the torch
 * ticked and the other two tools free. Progress lives in the scene object, so it outlasts single
 * touches but not the scene.
 */
#include "game/stages/care/PandaCareScene.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "game/shell/Nodes.h"
#include "game/shell/SceneFlow.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using kit::HitTest;

// Static because the scene is replaced by the hunt and built anew afterwards; a member would lose
// the result.
bool PandaCareScene::flagearminigame = true;

namespace {

// --- layout (design space; the face and the ear in the head's space)
constexpr Vec2 kTorsoAt{316.4162f, 361.38718f};
constexpr Vec2 kBodyAt{145.13724f, 213.59814f};
constexpr Vec2 kEyesAt{209.28204f, 142.33731f};
constexpr Vec2 kEyeWhiteAt{211.51022f, 144.47365f};
constexpr Vec2 kLipsAt{206.56152f, 39.036377f};
constexpr Vec2 kClosedEyesAt{205.02023f, 142.33849f};

constexpr Vec2 kTorchAt{110, 70};
// One rectangle serves twice: its size is the beam's 50 x 50 hit area and its origin the beam's
// place in the torch's space.
constexpr Rect kTorchBeam{41.999573f, 135, 50, 50};
constexpr Vec2 kEarGermsAt{354.87103f, 250.46942f};
constexpr Vec2 kEarAt{347.8781f, 242.56442f};
constexpr Vec2 kHintHandAt{110, 170};
constexpr Vec2 kCottonAt{320, 60};
constexpr Vec2 kPerfumeAt{560, 123.38208f};

// Lets pointAtTorch() stop the hand's flash without stopping its endless bobbing.
constexpr int kHandFlashTag = 7302;

// Shrinks to 0.8 and returns to 1, one second a round; the scales are absolute, so nothing drifts.
Action* pulse() { return RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 0.8f), ScaleTo::create(0.5f, 1)})); }

}  // namespace

PandaCareScene::PandaCareScene()
    : care::CareStage({.analyticsName = "Sammy_Care_Sen", .tickGoal = 3, .tickMakesHappy = false}) {}

Scene* PandaCareScene::scene() { return game::sceneWith<PandaCareScene>(); }

PandaCareScene* PandaCareScene::create() { return createObject<PandaCareScene>(); }

bool PandaCareScene::init() {
  if (!beginStage("cleaningscene/smalldog/bg.jpg")) return false;
  buildFigure();
  figure.startBlink();
  buildToolTray();
  // Needs the figure built first, since the ear's sprites become children of its body.
  buildEar();

  // His perfume stands where Trixie's does.
  perfume.build(this, &bar, &figure, this,
                care::PerfumeLayout::at(kPerfumeAt, {.xOfPanelWidth = 0.6f, .yOfTickHeight = 0.5f}),
                {.soundAtFinish = false});

  buildTopBar(kit::TopBarRules::kSilent);
  // The flag is read once here to set up the tools, so clearing it later does not unlock them in
  // this scene.
  if (flagearminigame) {
    cottonEnabled = false;
    perfume.enabled = false;
  } else {
    // Back from the X-ray hunt: the ear is clean.
    showtooltick(torchPanel.tick);
  }
  everyFrame([this](float dt) { frame(dt); });
  finishStage();
  return true;
}

void PandaCareScene::buildFigure() {
  torso = game::addSprite(this, "torso", kit::PatientFigure::fileFor("dressupscene/character/%d/2.png", character),
                          kTorsoAt, 0);
  torso->setOpacity(255);
  kit::FigureLayout layout;
  layout.bodyFile = "dressupscene/character/%d/1.png";
  layout.bodyAt = kBodyAt;
  layout.bodyZ = 1;
  // Anchored at the middle of its lower edge, so the 0.95 scale leaves the body standing on the
  // same point.
  layout.bodyAnchor = {0.5f, 0};
  layout.bodyScale = 0.95f;
  layout.eyesAt = kEyesAt;
  layout.eyeWhiteAt = kEyeWhiteAt;
  layout.eyeWhiteFile = "character/eyeballs/sammy_eyes white area.jpg";
  layout.closedEyesAt = kClosedEyesAt;
  layout.lipsNormalAt = kLipsAt;
  layout.lipsHappyAt = kLipsAt;
  layout.lipsHappyZ = 1;
  figure.build(torso, layout, character);
}

void PandaCareScene::buildEar() {
  // What belongs to the ear hangs on the body and moves with it; the tools hang on the scene,
  // where they can take touch points as positions.
  Sprite* body = figure.body;
  torchPanel.build(this, {.name = "torchPanel",
                          .file = "carescene/panda/earminigame/torch_panel.png",
                          .start = kTorchAt,
                          .home = kTorchAt,
                          .z = 1,
                          .tickName = "torchTick",
                          .tickAt = {.xOfPanelWidth = 0.7f, .yOfTickHeight = 0.5f}});
  torch = game::addSprite(this, "torch", "carescene/panda/earminigame/torch_On.png", kTorchAt, 1);
  torch->setVisible(false);
  // Has a size but no picture. As the torch's child it travels with it, and it is used for hit
  // testing although it stays invisible.
  torchBeam = Sprite::create();
  torchBeam->setName("torchBeam");
  torchBeam->setTextureRect(kTorchBeam);
  torchBeam->setPosition(kTorchBeam.origin);
  torchBeam->setVisible(false);
  torch->addChild(torchBeam, 1);

  earGerms = game::addSprite(body, "earGerms", "carescene/panda/earminigame/germs in ear.png", kEarGermsAt, 1);
  // The two turns cancel out, so the germs rock about their starting angle for ever.
  earGerms->runAction(RepeatForever::create(Sequence::create({RotateBy::create(0.25f, 3), RotateBy::create(0.25f, -3)})));
  earGerms->setVisible(flagearminigame);

  hintHand = game::addSprite(this, "hintHand", "BathScene/toyhand.png", kHintHandAt, 1);
  hintHand->setRotation(-130);
  hintHand->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.5f, {0, 30}), MoveBy::create(0.5f, {0, -30})})));
  // Bobs unseen from the start; pointAtTorch() only has to change its opacity.
  hintHand->setOpacity(0);

  cottonInEar = game::addSprite(body, "cottonInEar", "carescene/panda/earminigame/cotton_in ear.png", kEarAt, 1);
  // Even while hidden it marks the drop point for the cotton, and once visible it tells that the
  // cotton has been placed.
  cottonInEar->setVisible(false);
  earArrow = game::addSprite(body, "earArrow", "cleaningscene/arrow_icon.png", kEarAt, 1);
  earArrow->runAction(pulse());
  earArrow->setVisible(false);
  cotton = game::addSprite(this, "cotton", "carescene/panda/earminigame/cotton_panel.png", kCottonAt, 1);
  cotton->setVisible(false);
  cottonPanel.build(this, {.name = "cottonPanel",
                           .file = "carescene/panda/earminigame/cotton_panel.png",
                           .start = kCottonAt,
                           .home = kCottonAt,
                           .z = 1,
                           .tickName = "cottonTick",
                           .tickAt = {.xOfPanelWidth = 0.8f, .yOfTickHeight = 1}});
}

void PandaCareScene::pointAtTorch() {
  // Another tap during a flash starts the two seconds afresh; the earlier fade-out would otherwise
  // cut the new flash short.
  hintHand->stopActionByTag(kHandFlashTag);
  Action* flash = Sequence::create({FadeIn::create(0), DelayTime::create(2), FadeOut::create(0)});
  flash->setTag(kHandFlashTag);
  hintHand->runAction(flash);
}

void PandaCareScene::frame(float dt) {
  // Counts time on the germs, not finger movement: 0.2 a second fills the bar in 5 s. The last
  // step may pass 1 slightly, after which adding stops.
  if (earColliding_ && earProgress_ <= 1) {
    earProgress_ += dt * kEarPerSecond;
    bar.setFill(earProgress_);
    logDebug("colliding with ear ****************");
  }
  // Frames may go on during the one-second fade, so the pending flag makes sure the switch is
  // asked for once.
  if (earProgress_ >= 1 && xrayPending_) {
    xrayPending_ = false;
    game::switchTo("XraySkeleton", game::fade(1));
  }
}

// ------------------------------------------------------------------ touches

void PandaCareScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  // Leaving, the ear is to do again next time.
  if (touchTopBar(p)) flagearminigame = true;
  // Until the ear is clean the cotton and the perfume only point at the torch.
  if (perfume.panel.touched(p)) {
    // Either lock is enough: the tap gives the pick-up sound and the hint, and the task never
    // hears of it.
    if (flagearminigame || !perfume.enabled) {
      AudioEngine::getInstance().playEffect("sounds/tool_pick_up.mp3");
      pointAtTorch();
    } else {
      perfume.touchPanel(p);
    }
  }
  if (torchPanel.touched(p)) {
    torchPanel.pickUp(torch, kTorchAt);
    earArrow->runAction(Sequence::create({Show::create(), DelayTime::create(2), Hide::create()}));
    if (!torchPanel.done()) {
      // The perfume is built with the same bar, so the ear's own progress is written back whenever
      // the torch is taken up.
      showbar();
      bar.setFill(earProgress_);
    }
  }
  if (cottonPanel.touched(p)) {
    if (flagearminigame || !cottonEnabled) {
      pointAtTorch();
    } else {
      cottonPanel.pickUp(cotton, kCottonAt);
      earArrow->runAction(Sequence::create({Show::create(), DelayTime::create(2), Hide::create()}));
    }
  }
}

void PandaCareScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  perfume.move(p);
  if (torch->getTag() == 1) {
    torch->setPosition(p);
    // Tested on moves alone, and the result stands until the next move or the touch end, so a
    // torch held still keeps working. With the flag cleared it stays false.
    earColliding_ = flagearminigame && HitTest::worldPointOn(HitTest::worldPosition(earGerms), torchBeam);
  }
  if (cotton->getTag() == 1 && cottonEnabled) {
    cotton->setPosition(p);
    // The target is a single point, the centre of the ear's cotton, which must fall inside the
    // dragged ball's box. The visibility test lets this happen once.
    if (!cottonInEar->isVisible() && cotton->getBoundingBox().containsPoint(HitTest::worldPosition(cottonInEar))) {
      // The cotton is done the moment it touches the ear.
      cottonInEar->setVisible(true);
      cotton->setPosition(kCottonAt);
      cottonPanel.putBack(cotton);
      // Hides the arrow at once instead of waiting for the rest of its two seconds.
      earArrow->setVisible(false);
      showtooltick(cottonPanel.tick);
      BabyGetshappy();
      AudioEngine::getInstance().playEffect("sounds/birthday_candle pick up.mp3");
    }
  }
}

void PandaCareScene::onTouchesEnded(const TouchSet& /*touches*/) {
  eyesBack();
  perfume.release();
  if (torch->getTag() == 1) {
    // Stops the count but keeps earProgress_: 2 s on the germs leave 0.4, and the next hold needs
    // 3 s more.
    earColliding_ = false;
    torchPanel.putBack(torch);
    torch->setPosition(kTorchAt);
    hidebar();
  }
  // A ball let go short of the ear returns to its panel without a tick and can be tried again.
  if (cotton->getTag() == 1 && cottonEnabled) {
    cotton->setPosition(kCottonAt);
    cottonPanel.putBack(cotton);
  }
}
