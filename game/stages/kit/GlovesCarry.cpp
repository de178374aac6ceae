/*
 * Drags gloves that are drawn as two nested sprites, and whether glovesHolding is visible decides
 * what a move does: take while it is hidden, drop while it shows. The piece's number ties the
 * pictures together, going from the piece's tag to held's tag in take and from there to the plate
 * item's file in drop. Taken pieces are hidden rather than removed, so release can show one again.
 * build has to come first, since the other methods use its sprites and layout.
 */
#include "game/stages/kit/GlovesCarry.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/FrameAnimation.h"
#include "game/stages/kit/HitTest.h"

namespace kit {

using namespace engine;

namespace {
// The piece sits behind the closed fingers, where the picture leaves the gap open.
constexpr Vec2 kHeldAt{22.141235f, 57.859222f};
}  // namespace

// The number goes in as both values, so a second "%d" in the pattern would repeat it.
std::string GlovesCarry::pieceFile(int number) const { return FrameAnimation::frameName(layout_.pieceFile, number, number); }

void GlovesCarry::build(Node* layer, Size win, const GlovesLayout& layout) {
  layout_ = layout;
  tool.build(layer, layout.panel);
  glovesEmpty = game::addSprite(layer, "glovesEmpty", "cleaningscene/luna/gloves big_1.png", layout.pickedAt, 1);
  glovesEmpty->setVisible(false);
  const Size gs = glovesEmpty->getContentSize();
  glovesHolding = game::addSprite(glovesEmpty, "glovesHolding", "cleaningscene/luna/gloves big_2.png", {gs.width / 2, gs.height / 2}, 1);
  glovesHolding->setVisible(false);
  // Until the first grip the gloves "hold" the first sweet's picture, hidden with them.
  held = game::addSprite(glovesHolding, layout.heldName, "cleaningscene/luna/candy_1.png", kHeldAt, -1);
  held->setTag(1);

  plate = game::addSprite(layer, layout.plateName, "cleaningscene/tray.png", {layout.plateOutX, layout.plateYOfHeight * win.height}, 0);
  const Size ps = plate->getContentSize();
  plateItem = game::addSprite(plate, layout.plateItemName, "cleaningscene/luna/candy_1.png", {0.75f * ps.width, 0.5f * ps.height}, 0);
  plateItem->setVisible(false);
}

Sprite* GlovesCarry::addPiece(Node* parent, const std::string& listName, Vec2 at, int z) {
  const int number = static_cast<int>(pieces.size()) + 1;
  Sprite* piece = game::addSprite(parent, listName + "." + std::to_string(number), pieceFile(number), at, z);
  piece->setTag(number);
  pieces.pushBack(piece);
  if (!picked) picked = piece;
  return piece;
}

void GlovesCarry::pickUp() { tool.pickUp(glovesEmpty, layout_.pickedAt); }

void GlovesCarry::move(Vec2 p) {
  glovesEmpty->setPosition(p);
  if (!glovesHolding->isVisible()) take();
  // Tested afresh rather than as an else, so a piece taken just above can be dropped in the same
  // move if it already lies over the plate's piece.
  if (glovesHolding->isVisible()) drop();
}

void GlovesCarry::take() {
  // held stays in the gloves' tree even while they are empty, so its position serves as the grip
  // point before anything is taken.
  const Vec2 grip = HitTest::worldPosition(held);
  for (Sprite* piece : pieces) {
    if (!piece->isVisible() || !HitTest::worldPointOn(grip, piece)) continue;
    piece->setVisible(false);
    picked = piece;
    // glovesHolding is a child of glovesEmpty, so the empty picture is cleared by opacity; hiding
    // it would hide the child too.
    glovesEmpty->setOpacity(0);
    glovesHolding->setVisible(true);
    plateItem->setVisible(false);
    const int number = piece->getTag();
    held->removeFromParent();
    held = game::addSprite(glovesHolding, layout_.heldName, pieceFile(number), kHeldAt, -1);
    held->setTag(number);
    // A slide out may still be running; stopping it keeps two moves from pulling the plate both
    // ways.
    plate->stopAllActions();
    plate->runAction(MoveTo::create(0.5f, {layout_.plateInX, plate->getPositionY()}));
    AudioEngine::getInstance().playEffect(layout_.sound);
    return;  // one piece per move
  }
}

void GlovesCarry::drop() {
  // The hit test looks at the box and not at visibility, so the plate item works as a drop target
  // although take has hidden it.
  if (!HitTest::worldPointOn(HitTest::worldPosition(held), plateItem)) return;
  glovesHolding->setVisible(false);
  glovesEmpty->setOpacity(255);
  const Size ps = plate->getContentSize();
  plateItem->removeFromParent();
  plateItem = game::addSprite(plate, layout_.plateItemName, pieceFile(held->getTag()), {0.75f * ps.width, 0.5f * ps.height}, 0);
  plate->stopAllActions();
  plate->runAction(MoveTo::create(0.5f, {layout_.plateOutX, plate->getPositionY()}));
  AudioEngine::getInstance().playEffect(layout_.sound);
  ++placed;
}

bool GlovesCarry::release(int goal) {
  glovesEmpty->setTag(0);
  if (glovesHolding->isVisible()) {
    // A piece still in the gloves goes back onto the coat.
    glovesHolding->setVisible(false);
    // Only visibility was changed when the piece was taken, so showing it again puts it back in
    // its old place, and placed has not counted it.
    picked->setVisible(true);
    glovesEmpty->setOpacity(255);
  }
  glovesEmpty->setVisible(false);
  tool.panel->setVisible(true);
  plate->stopAllActions();
  plate->runAction(MoveTo::create(0.5f, {layout_.plateOutX, plate->getPositionY()}));
  // placed is not cleared here, so it adds up over several pick-ups: with a goal of 3, two drops,
  // a release and a third drop make the next release return true.
  return placed >= goal;
}

}  // namespace kit
