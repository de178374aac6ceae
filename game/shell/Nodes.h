#pragma once
// Small helpers every screen uses to build its nodes and its scene.
#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace game {

// A sprite of `file`, named `name` (the member it is kept in), at `at` on `parent` with z order `z`.
inline engine::Sprite* addSprite(engine::Node* parent, const std::string& name, const std::string& file,
                                 engine::Vec2 at, int z) {
  engine::Sprite* s = engine::Sprite::create(file);
  s->setName(name);
  s->setPosition(at);
  parent->addChild(s, z);
  return s;
}

// Nothing of `n` can be seen: hidden, shrunk to nothing, fully transparent or wholly off the screen.
inline bool outOfSight(const engine::Node* n) {
  if (!n->isVisible() || n->getScaleX() == 0 || n->getScaleY() == 0 || n->getOpacity() == 0) return true;
  const engine::Rect box = n->getWorldBoundingBox();
  const engine::Size win = engine::Director::getInstance()->getWinSize();
  return box.getMaxX() <= 0 || box.getMinX() >= win.width || box.getMaxY() <= 0 || box.getMinY() >= win.height;
}

// The last step of a one-off show (a star flying off, a bird leaving the screen, a bubble shrinking
// away): the node leaves the scene once nothing of it can be seen, so that long play does not pile
// them up. One that ends where it can still be seen stays, as it was.
inline engine::CallFuncN* removeWhenOutOfSight() {
  return engine::CallFuncN::create([](engine::Node* n) {
    if (outOfSight(n)) n->removeFromParent();
  });
}

// A scene holding one new `Screen` layer: what every screen's scene() returns.
template <class Screen>
engine::Scene* sceneWith() {
  engine::Scene* s = engine::Scene::create();
  s->addChild(Screen::create());
  return s;
}

}  // namespace game
