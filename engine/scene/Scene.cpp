/*
 * Sizes each new scene to the director's window and places it by its bottom-left corner.
 */
#include "engine/scene/Scene.h"

#include "engine/core/Director.h"

namespace engine {

Scene* Scene::create() { return createObject<Scene>(); }

bool Scene::init() {
  setIgnoreAnchorPointForPosition(true);
  // Position ignores this anchor, but scaling still pivots about it, here the centre.
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

}  // namespace engine
