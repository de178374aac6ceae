#pragma once
// Small helpers every screen uses to build its nodes and its scene.
#include <string>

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

// A scene holding one new `Screen` layer: what every screen's scene() returns.
template <class Screen>
engine::Scene* sceneWith() {
  engine::Scene* s = engine::Scene::create();
  s->addChild(Screen::create());
  return s;
}

}  // namespace game
