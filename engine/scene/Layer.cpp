/*
 * Sets up window-sized nodes and, for the coloured kind, paints their content rectangle in one
 * colour. The colour given at creation is split into the node's colour and opacity, so later
 * changes to either, and cascading from a parent, show up in draw().
 */
#include "engine/scene/Layer.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

Layer* Layer::create() { return createObject<Layer>(); }

bool Layer::init() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

LayerColor* LayerColor::create(Color4B color) {
  Size s = Director::getInstance()->getWinSize();
  return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
  return createObject<LayerColor>(color, width, height);
}

bool LayerColor::init(Color4B color, float width, float height) {
  if (!Layer::init()) return false;
  // Replaces the window size that Layer::init() has just set, so it has to come after that call.
  setContentSize({width, height});
  setColor({color.r, color.g, color.b});
  setOpacity(color.a);
  return true;
}

void LayerColor::draw(Renderer& renderer, const Affine& nodeToWorld) {
  Color3B c = getDisplayedColor();
  uint8_t a = getDisplayedOpacity();
  if (a == 0) return;
  Size s = getContentSize();
  // The rectangle is in local space with its origin at the bottom-left corner; nodeToWorld places
  // it.
  renderer.fillRect(Rect(0, 0, s.width, s.height), nodeToWorld, {c.r, c.g, c.b, a}, BlendFunc{kBlendSrcAlpha, kBlendOneMinusSrcAlpha});
}

}  // namespace engine
