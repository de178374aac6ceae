/*
 * Slides a tray in from the left, takes a dropped piece and carries it off again. The piece's
 * visibility is the only state: drop() shows it, the end of the slide hides it through empty(),
 * and busy() reads it in between.
 */
#include "game/stages/kit/PluckerPlate.h"

#include "engine/actions/Actions.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"

namespace kit {

using namespace engine;

void PluckerPlate::build(Node* layer, Size win, const PlateLayout& layout) {
  plate = game::addSprite(layer, layout.name, "cleaningscene/tray.png", {0, 0.374394f * win.height}, layout.z);
  const Size ps = plate->getContentSize();
  plate->setPositionX(-ps.width / 2);
  item = game::addSprite(plate, layout.itemName, layout.itemFile, {0.75f * ps.width, 0.5f * ps.height}, 0);
  item->setVisible(false);
}

void PluckerPlate::comeIn(Size win) {
  plate->stopAllActions();
  plate->runAction(MoveTo::create(1, {0.1f * win.width, plate->getPositionY()}));
}

bool PluckerPlate::drop(bool holding, Vec2 at) {
  if (!holding || busy() || !HitTest::touched(plate, at)) return false;
  item->setVisible(true);
  // Ends a slide-in that may still be running, so that two moves don't pull the plate in opposite
  // directions.
  plate->stopAllActions();
  // The piece is hidden only after the 1 s slide, so a second drop during that time is refused.
  plate->runAction(Sequence::create({MoveTo::create(1, {-plate->getContentSize().width / 2, plate->getPositionY()}),
                                     CallFunc::create([this] { empty(); })}));
  return true;
}

}  // namespace kit
