/*
 * Builds a progress bar from two sprites, a turned frame with the fill as its child, and keeps no
 * number of its own: the fill's vertical scale is both what is drawn and what is read back.
 */
#include "game/minigames/MiniGameBarLayer.h"

#include <algorithm>

using namespace engine;

MiniGameBarLayer* MiniGameBarLayer::create() { return createObject<MiniGameBarLayer>(); }

bool MiniGameBarLayer::init() {
  if (!Layer::init()) return false;
  barFrame = Sprite::create("cleaningscene/bar/1.png");
  barFrame->setName("barFrame");
  barFrame->setPosition(320, 820);
  barFrame->setRotation(90);
  addChild(barFrame, 10);

  barFill = Sprite::create("cleaningscene/bar/2.png");
  barFill->setName("barFill");
  // Anchored at its bottom edge, so a growing y scale stretches it in one direction only.
  barFill->setAnchorPoint({0.5f, 0});
  barFill->setPosition(22.99643f, 18.64029f);
  barFill->setScaleY(0);
  barFrame->addChild(barFill);
  return true;
}

void MiniGameBarLayer::setBarScale(float scale) { barFill->setScaleY(scale >= 0 ? std::min(scale, 1.0f) : 0.0f); }

float MiniGameBarLayer::getBarScale() const { return barFill->getScaleY(); }
