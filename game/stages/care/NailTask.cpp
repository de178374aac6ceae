/*
 * Runs the claw clipping from touch to touch, with much of its state kept in the sprites: tag 1 on
 * the cutter means it is held, a non-zero scale on the view means the close-up is open, and
 * opacity 255 on a claw means it is uncut. A drag over a paw opens the close-up and ends that
 * drag; a second touch takes up the cutter, and moving it clips claws. The touch end then decides
 * between finishing, putting the cutter back and leaving it where it is. build() must come before
 * any other call.
 */
#include "game/stages/care/NailTask.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"

namespace care {

using namespace engine;
using kit::HitTest;

void NailTask::build(kit::StageScene* stage, Node* layer, Node* pawHolder, const NailLayout& layout,
                     const NailRules& rules) {
  stage_ = stage;
  rules_ = rules;
  pawHolder_ = pawHolder;
  cutterRest_ = layout.cutterRest;
  pawPointA_ = layout.pawPointA;
  pawPointB_ = layout.pawPointB;
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 centre{win.width / 2, win.height / 2};

  // The close-up goes in before the panel and the cutter, so that the cutter flies in above it.
  backdrop = game::addSprite(layer, "nailBackdrop", "dressupscene/blackbg.png", centre, layout.backdropZ);
  backdrop->setVisible(false);
  view = game::addSprite(layer, "nailView", "carescene/turtle/nail cutting_bg.png", centre, layout.viewZ);
  view->setScale(0);
  game::addSprite(view, "closeUpBody", layout.closeUpBodyFile, layout.closeUpBodyAt, 0);
  game::addSprite(view, "closeUpFrame", "carescene/turtle/frame_nail cutting.png", layout.frameAt, 3);
  rightLeg = game::addSprite(view, "rightLeg", layout.legFile, layout.rightLegAt, 1);
  rightLeg->setFlipX(true);
  leftLeg = game::addSprite(view, "leftLeg", layout.legFile, layout.leftLegAt, 1);
  for (size_t i = 0; i < layout.nails.size(); ++i) {
    // Claws 0 to 3 hang on the right leg and 4 to 7 on the left, in the leg's own space; z -1
    // draws them behind it.
    Sprite* leg = i < 4 ? rightLeg : leftLeg;
    Sprite* nail = game::addSprite(leg, "nails." + std::to_string(i + 1), "carescene/turtle/nail_turtle.png", layout.nails[i].at, -1);
    nail->setRotation(layout.nails[i].rotation);
    nail->setOpacity(255);
    nails.pushBack(nail);
  }

  panel.build(layer, layout.panel);
  cutter = game::addSprite(layer, "nailCutter", "carescene/turtle/nail cutter_A.png", layout.panel.home, layout.cutterZ);
  cutter->setVisible(false);
  const Size cs = cutter->getContentSize();
  // A child of the cutter, so it follows every move; clip() swaps the two pictures by opacity.
  cutterShut = game::addSprite(cutter, "nailCutterShut", "carescene/turtle/nail cutter_B.png", {cs.width / 2, cs.height / 2}, -1);
  cutterShut->setOpacity(0);
}

bool NailTask::touchPanel(Vec2 p) {
  if (!enabled || !panel.touched(p)) return false;
  panel.pickUp(cutter, cutter->getPosition());
  return true;
}

bool NailTask::touchCutter(Vec2 p) {
  if (!enabled || !cutter->isVisible() || !HitTest::touched(cutter, p)) return false;
  cutter->setTag(1);
  AudioEngine::getInstance().playEffect("sounds/tool_pick_up.mp3");
  return true;
}

void NailTask::move(Vec2 p) {
  if (!enabled || cutter->getTag() != 1) return;
  cutter->setPosition(p);
  // The count check keeps the close-up from opening again once claws have been cut.
  if (!closeUpOpen() && nailsCut_ == 0) {
    // The box is in the layer's space but the paws are in world space, so the layer must stay
    // unscaled at the origin.
    const Rect box = cutter->getBoundingBox();
    if (box.containsPoint(pawHolder_->convertToWorldSpace(pawPointB_)) ||
        box.containsPoint(pawHolder_->convertToWorldSpace(pawPointA_)))
      openCloseUp();
  }
  // The claws are out of reach while the close-up is shut (it has no size to hit then).
  if (!closeUpOpen()) return;
  // A finger at (300, 200) puts the blade at (265, 290), clear of the fingertip.
  const Vec2 blade = p + kBlade;
  for (Sprite* nail : nails)
    if (nail->getOpacity() == 255 && HitTest::worldPointOn(blade, nail)) clip(nail);
}

void NailTask::openCloseUp() {
  const Size win = Director::getInstance()->getWinSize();
  backdrop->setVisible(true);
  view->runAction(ScaleTo::create(0.2f, 1));
  // Ends the current drag, otherwise the finger still down would pull the cutter out of its
  // flight.
  cutter->setTag(0);
  cutter->setPosition({win.width + cutter->getContentSize().width, win.height / 4});
  cutter->runAction(MoveTo::create(0.5f, {win.width / 2, win.height / 4}));
  stage_->PlayToolComingSound();
  if (onOpen) onOpen();
}

void NailTask::clip(Sprite* nail) {
  // Barely visible, but no longer 255: further moves during the half-second fall cannot count this
  // claw twice.
  nail->setOpacity(250);
  nail->runAction(Sequence::create({MoveBy::create(0.5f, {0, -130}), FadeOut::create(0)}));
  // Eight steps of 0.125 add up to exactly 1 in a float, so release() can test for 1 without a
  // tolerance.
  nailsCut_ += kPerNail;
  // A clip within 0.17 s of the last one restarts the snap; the old sequence would otherwise
  // reopen the cutter too early.
  cutter->stopAllActions();
  cutterShut->stopAllActions();
  // The cutter snaps shut for a moment.
  cutter->runAction(Sequence::create({FadeOut::create(0), DelayTime::create(0.17f), FadeIn::create(0)}));
  cutterShut->runAction(Sequence::create({FadeIn::create(0), DelayTime::create(0.17f), FadeOut::create(0)}));
  AudioEngine::getInstance().playEffect("sounds/nail_cutter.mp3");
}

void NailTask::rest() {
  cutter->setTag(0);
  cutter->setPosition(cutterRest_);
  panel.panel->setVisible(true);
  cutter->setVisible(false);
}

void NailTask::release() {
  if (cutter->getTag() != 1) return;
  // done() keeps a later release from finishing the task a second time.
  if (nailsCut_ >= 1 && !done()) {
    backdrop->setVisible(false);
    view->runAction(ScaleTo::create(0.5f, 0));
    rest();
    if (!rules_.tickBeforeSmile) stage_->BabyGetshappy();
    if (onFinish) onFinish();
    stage_->showtooltick(panel.tick);
    if (rules_.tickBeforeSmile) stage_->BabyGetshappy();
  } else if (!closeUpOpen()) {
    rest();
  }
  // Otherwise the close-up is open with claws left: the cutter stays live for the next drag.
}

}  // namespace care
