/*
 * Keeps a node moving by chaining actions: each leg ends in a callback that starts the next, until
 * the node's actions are stopped.
 */
#include "game/stages/kit/RandomWanderer.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/core/Random.h"

namespace kit {

using namespace engine;

Vec2 RandomWanderer::point(Size win) {
  const float x = static_cast<float>(randomUnit()) * (0.75f * win.width) + 0.125f * win.width;
  const float y = static_cast<float>(randomUnit()) * (0.5f * win.height) + 0.25f * win.height;
  return {x, y};
}

void RandomWanderer::wander(Node* node, Size win) {
  const Vec2 target = point(win);
  const Vec2 d = node->getPosition() - target;
  // Zero means straight down. A target to the right gives d.x < 0 and a negative angle, -90 when
  // level, and so the flip.
  const float angle = std::atan2(d.x, d.y) * 57.29578f;
  // The picture faces one way; once it has turned round it stays mirrored.
  if (angle < 0) node->runAction(FlipX::create(true));
  node->runAction(Sequence::create({RotateTo::create(0.5f, angle), MoveTo::create(0.5f, target),
                                    CallFuncN::create([win](Node* n) { wander(n, win); })}));
  // Runs beside the turn and ends after 0.4 s, before the flight begins at 0.5 s.
  node->runAction(Sequence::create({ScaleTo::create(0.2f, 0.95f), ScaleTo::create(0.2f, 1)}));
}

}  // namespace kit
