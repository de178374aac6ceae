/*
 * Draws a bar from a frame and a fill inside it, and swaps it with a button in the same place. The
 * fill's vertical scale is the only record of progress.
 */
#include "game/stages/kit/ProgressBar.h"

namespace kit {

using namespace engine;

void ProgressBar::build(Node* layer) {
  barFrame = Sprite::create("cleaningscene/bar/1.png");
  barFrame->setName("barFrame");
  barFrame->setPosition({320, 798});
  barFrame->setRotation(90);
  layer->addChild(barFrame, 10);

  barFill = Sprite::create("cleaningscene/bar/2.png");
  barFill->setName("barFill");
  // Anchored at its bottom edge, the fill keeps its start in place and grows one way only.
  barFill->setAnchorPoint({0.5f, 0});
  barFill->setPosition({22.99643f, 18.64029f});
  barFill->setScaleY(0);
  barFrame->addChild(barFill);
}

void ProgressBar::show(Node* moreAppsButton) {
  if (moreAppsButton) moreAppsButton->setVisible(false);
  barFrame->setVisible(true);
  barFill->setVisible(true);
}

void ProgressBar::hide(Node* moreAppsButton) {
  if (moreAppsButton) moreAppsButton->setVisible(true);
  barFrame->setVisible(false);
  barFill->setVisible(false);
}

// The value is not clamped, so callers keep it within 0..1.
void ProgressBar::setFill(float f) { barFill->setScaleY(f); }

float ProgressBar::fill() const { return barFill->getScaleY(); }

}  // namespace kit
