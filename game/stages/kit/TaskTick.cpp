/*
 * Flies a tick from the window centre to the place it already holds on its panel, then bounces the
 * panel around its own scale.
 */
#include "game/stages/kit/TaskTick.h"

#include "engine/actions/Actions.h"

namespace kit {

using namespace engine;

void TaskTick::fly(Sprite* tick, Size win) {
  Node* panel = tick->getParent();
  const float s0 = panel->getScale();
  tick->setVisible(true);
  // Read before the next line moves the tick, or the flight would have no way home.
  const Vec2 home = tick->getPosition();
  tick->setPosition(panel->convertToNodeSpace({win.width / 2, win.height / 2}));
  // Three turns of 0.3 s end at 0.9 s, just before the 1 s move does.
  tick->runAction(Spawn::create({Repeat::create(RotateBy::create(0.3f, 359), 3), MoveTo::create(1, home)}));
  panel->runAction(
      Sequence::create({DelayTime::create(1), ScaleTo::create(0.1f, s0 + 0.05f), ScaleTo::create(0.1f, s0)}));
}

}  // namespace kit
