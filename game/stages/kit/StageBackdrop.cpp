/*
 * Puts the stage picture at z 0 and the banner strip at z 11, so siblings with a z between those
 * draw over the picture and under the strip.
 */
#include "game/stages/kit/StageBackdrop.h"

namespace kit {

using namespace engine;

void StageBackdrop::build(Node* layer, Size win, const std::string& backgroundFile) {
  background = Sprite::create(backgroundFile);
  background->setName("background");
  background->setPosition({win.width / 2, win.height / 2});
  layer->addChild(background, 0);

  bannerBackdrop = Sprite::create("common/admob-banner_bg.jpg");
  bannerBackdrop->setName("bannerBackdrop");
  // Anchored at its top middle, the strip keeps its upper edge on the window's top when the 0.9
  // scale shortens it.
  bannerBackdrop->setAnchorPoint({0.5f, 1.0f});
  bannerBackdrop->setPosition({320, win.height});
  bannerBackdrop->setScaleY(0.9f);
  layer->addChild(bannerBackdrop, 11);
}

}  // namespace kit
