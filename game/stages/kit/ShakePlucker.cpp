/*
 * Runs a plucker through a cycle of pick-up, grip, shake and return. While it is in the hand,
 * move() carries it and looks for a piece under the tip; a grip swaps in the loaded picture, locks
 * the plucker and arms the shake. accelerate() then throws the piece and reports through its
 * callback, and emptied() makes the plucker ready for the next piece. `pluckerEnabled` and
 * `shakeArmed` keep these phases apart.
 */
#include "game/stages/kit/ShakePlucker.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"

namespace kit {

using namespace engine;

void ShakePlucker::build(Node* layer, Size win, const ShakePluckerLayout& layout) {
  layout_ = layout;
  park_ = {0.18f * win.width, 109.85907f};
  tool.build(layer, layout.panel);
  plucker = game::addSprite(layer, layout.pluckerName, "cleaningscene/pugdog/tools medkit_glass plucker A.png", layout.at, 1);
  plucker->setAnchorPoint(layout.anchor);
  plucker->setVisible(false);
  const Size ps = plucker->getContentSize();
  // A child of the plucker, so it moves with it and is hidden whenever the plucker is invisible.
  loaded = game::addSprite(plucker, "pluckerLoaded", layout.loadedFile, {ps.width / 2, ps.height / 2}, 0);
  loaded->setVisible(false);
  held = game::addSprite(loaded, layout.heldName, layout.heldFile, layout.heldAt, -1);
  held->setTag(1);

  shakeDevice = game::addSprite(layer, "shakeDevice", "cleaningscene/pugdog/tools medkit_device.png", layout.deviceAt, 1);
  shakeDevice->setScale(0.75f);
  // The loops for the device and the prompt start once here; afterwards grip() and emptied() only
  // switch their visibility.
  shakeDevice->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.5f, {0, -30}), MoveBy::create(0.5f, {0, 30})})));
  shakeDevice->setVisible(false);
  shakePrompt = game::addSprite(layer, "shakePrompt", "cleaningscene/pugdog/tools medkit_shake your device.png", layout.promptAt, 1);
  shakePrompt->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 0.7f), ScaleTo::create(0.5f, 0.9f)})));
  shakePrompt->setVisible(false);
}

Sprite* ShakePlucker::addPiece(Node* parent, Vec2 at, int z, float rotation, bool flipX, float scale) {
  // The number comes from the current list size, and a grip shortens the list. Add the pieces
  // before play begins: with three added and one gripped, the next would be named ".3" again.
  Sprite* piece = game::addSprite(parent, layout_.piecesName + "." + std::to_string(pieces.size() + 1), layout_.pieceFile, at, z);
  piece->setRotation(rotation);
  piece->setFlipX(flipX);
  piece->setScale(scale);
  pieces.pushBack(piece);
  arrows.add(parent, at, 3, layout_.arrowsName);
  return piece;
}

void ShakePlucker::pickUp() {
  tool.pickUp(plucker, layout_.at);
  arrows.showAndFade();
  // Above its neighbours at z 1 while in use; release() lowers it again.
  plucker->setLocalZOrder(2);
}

void ShakePlucker::move(Vec2 p) {
  // Both tests matter: the tag says the plucker is held, and the flag is off from a grip until
  // emptied().
  if (!inHand() || !pluckerEnabled) return;
  plucker->setPosition(p + layout_.fingerToPlucker);
  grip(p + layout_.fingerToTip);
}

bool ShakePlucker::grip(Vec2 tip) {
  for (size_t i = 0; i < pieces.size(); ++i) {
    Sprite* piece = pieces[i];
    if (!piece->isVisible() || !HitTest::worldPointOn(tip, piece)) continue;
    // The tip snaps onto the piece.
    const Vec2 snap = piece->getParent()->convertToWorldSpace(piece->getPosition() + layout_.snapOffset);
    // Goes through world space because the piece and the plucker can have different parents.
    plucker->setPosition(plucker->getParent()->convertToNodeSpace(snap));
    piece->setVisible(false);
    // Made transparent instead of invisible, since hiding the plucker would hide `loaded`, its
    // child, as well.
    plucker->setOpacity(0);
    pluckerEnabled = false;
    shakeArmed = true;
    // Ends the hold, so later touch moves no longer drag the plucker off the piece.
    plucker->setTag(0);
    loaded->setVisible(true);
    held->setRotation(piece->getRotation());
    if (layout_.heldTakesFlip) held->setFlipX(piece->isFlipX());
    shakeDevice->setVisible(true);
    shakePrompt->setVisible(true);
    arrows.hideAll();
    // Only the list entry goes, after its rotation and flip have been copied; emptied() uses the
    // list to tell whether work is left.
    pieces.eraseAt(i);
    return true;
  }
  return false;
}

void ShakePlucker::accelerate(const Acceleration& a, const std::function<void()>& fallen) {
  logDebug("accelerometer %.3f %.3f %.3f", a.x, a.y, a.z);
  // The limit itself does not count: y = 0.5 is ignored, 0.51 throws. Samples are also ignored
  // until a grip has armed the shake.
  if (!(a.y > kShakeY) || !shakeArmed) return;
  shakeArmed = false;  // only the first strong sample throws
  loaded->stopAllActions();
  AudioEngine::getInstance().playEffect("sounds/task complete task.mp3");
  loaded->runAction(Sequence::create({MoveBy::create(0.5f, {0, -300}), CallFunc::create(fallen)}));
}

bool ShakePlucker::emptied() {
  const Size ps = plucker->getContentSize();
  // Undoes the 300 drop from accelerate(), so the next grip shows the loaded picture in place.
  loaded->setPosition({ps.width / 2, ps.height / 2});
  loaded->setVisible(false);
  plucker->setVisible(false);
  // Undoes the transparency set by grip(); without it the plucker would stay unseen at the next
  // pick-up.
  plucker->setOpacity(255);
  tool.panel->setVisible(true);
  plucker->setPosition(park_);
  pluckerEnabled = true;
  shakeDevice->setVisible(false);
  shakePrompt->setVisible(false);
  return pieces.empty();
}

void ShakePlucker::release() {
  plucker->setTag(0);
  plucker->setPosition(park_);
  arrows.hideAll();
  plucker->setLocalZOrder(1);
  plucker->setVisible(false);
  tool.panel->setVisible(true);
}

}  // namespace kit
