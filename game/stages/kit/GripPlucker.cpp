/*
 * Keeps its state in opacity: holding at 255 means the jaws are full, at 0 empty, and take and
 * drop both read it. A piece goes from take, which calls the plate in, to drop, where the plate
 * decides whether it lands; only then does removed go up for finished to compare.
 */
#include "game/stages/kit/GripPlucker.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"

namespace kit {

using namespace engine;

void GripPlucker::build(Node* layer, const GripLayout& layout) {
  layout_ = layout;
  plucker = game::addSprite(layer, "plucker", "cleaningscene/kantaplucker.png", layout.at, layout.z);
  plucker->setOpacity(0);
  const Size ps = plucker->getContentSize();
  holding = game::addSprite(plucker, "pluckerHolding", layout.holdingFile, {ps.width / 2, ps.height / 2}, 0);
  holding->setOpacity(0);
}

void GripPlucker::pickUp(ToolPanel& tool, HintArrows& arrows) {
  plucker->setOpacity(255);
  tool.panel->setVisible(false);
  plucker->setTag(1);
  AudioEngine::getInstance().playEffect("sounds/tool_pick_up.mp3");
  arrows.flash();
}

void GripPlucker::take(PluckerPlate& plate, Size win) {
  const Vec2 grip = gripPoint();
  for (Sprite* piece : pieces) {
    if (!piece->isVisible() || !HitTest::worldPointOn(grip, piece)) continue;
    // Asked again for each piece, so the first one taken bars the rest of the list in the same
    // pass.
    if (holding->getOpacity() != 0 || plate.busy()) continue;
    piece->setVisible(false);
    plucker->setOpacity(0);
    holding->setOpacity(255);
    plate.comeIn(win);
    AudioEngine::getInstance().playEffect(layout_.takeSound);
  }
}

void GripPlucker::drop(PluckerPlate& plate) {
  if (!plate.drop(holding->getOpacity() == 255, gripPoint())) return;
  plucker->setOpacity(255);
  holding->setOpacity(0);
  ++removed;
}

void GripPlucker::putBack(ToolPanel& tool, Vec2 home) {
  tool.panel->setVisible(true);
  plucker->setOpacity(0);
  plucker->setTag(0);
  plucker->stopAllActions();
  plucker->setPosition(home);
}

bool GripPlucker::finished(int goal) {
  // Only an exact match counts, and it clears the count: with a goal of 4, the call after the
  // fourth drop returns true and the next one false.
  if (removed != goal) return false;
  removed = 0;
  return true;
}

}  // namespace kit
