/*
 * Builds a layer that mostly runs by itself: init() makes sprites from textures generated in
 * memory and gives them endless actions. After that the touch handlers work on one sprite, finger,
 * which init() must have created before a touch arrives. The back key ends the application.
 */
#include "app/DemoScene.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/resources/Texture2D.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

using namespace engine;

// A disc with a soft edge, made in memory so the demo needs no asset files.
Texture2D* disc(int size, uint32_t rgb) {
  std::vector<uint32_t> px(static_cast<size_t>(size) * size);
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The half pixel measures from the pixel's centre, which keeps the disc symmetric.
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      // Cover falls from 1 to 0 over the last pixel of the radius. With size 60, a pixel 29.75
      // from the centre gets 0.25, so alpha 64.
      const float cover = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      const uint32_t a = static_cast<uint32_t>(cover * 255 + 0.5f);
      // Colour is premultiplied by alpha: white at alpha 64 is stored as 0x40404040.
      const uint32_t cr = ((rgb >> 16) & 0xFF) * a / 255, cg = ((rgb >> 8) & 0xFF) * a / 255, cb = (rgb & 0xFF) * a / 255;
      px[static_cast<size_t>(y) * size + x] = (a << 24) | (cr << 16) | (cg << 8) | cb;
    }
  return Texture2D::create(size, size, std::move(px), "demo/disc");
}

// The argb word is stored unchanged, without the multiplication disc() does; for the opaque
// colours used here the two forms are equal.
Texture2D* box(int w, int h, uint32_t argb) {
  return Texture2D::create(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb), "demo/box");
}

}  // namespace

Scene* DemoScene::scene() {
  Scene* s = Scene::create();
  s->addChild(DemoScene::create());
  return s;
}

DemoScene* DemoScene::create() { return createObject<DemoScene>(); }

bool DemoScene::init() {
  if (!Layer::init()) return false;
  const Size win = Director::getInstance()->getWinSize();

  auto* background = LayerColor::create({120, 200, 240, 255});
  background->setName("background");
  addChild(background, -1);

  spinner = Sprite::createWithTexture(box(160, 40, 0xFFFF8844));
  spinner->setName("spinner");
  spinner->setPosition(win.width / 2, win.height * 0.65f);
  spinner->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
  addChild(spinner, 1);

  for (int i = 1; i <= 3; ++i) {
    auto* b = Sprite::createWithTexture(box(90, 90, 0xFF66CC66));
    b->setName("boxes." + std::to_string(i));
    b->setTag(i);
    b->setPosition(160.0f * i, 300);
    // The delay is part of the repeated sequence, so the boxes have cycles of 1.1, 1.6 and 2.1
    // seconds and drift out of step.
    b->runAction(RepeatForever::create(Sequence::create(
        {DelayTime::create(0.5f * i), ScaleTo::create(0.3f, 1.2f), ScaleTo::create(0.3f, 1.0f)})));
    addChild(b, 1);
  }

  finger = Sprite::createWithTexture(disc(60, 0xFFFFFF));
  finger->setName("finger");
  finger->setVisible(false);
  addChild(finger, 2);

  setKeypadEnabled(true);
  setTouchEnabled(true);
  return true;
}

void DemoScene::onTouchesBegan(const TouchSet& touches) {
  finger->setPosition(touches.front()->getLocation());
  finger->setVisible(true);
  // The tag carries the number of touches begun so far, 1 after the first, where a script can read
  // it with "expect finger tag N".
  finger->setTag(++taps);
}

void DemoScene::onTouchesMoved(const TouchSet& touches) { finger->setPosition(touches.front()->getLocation()); }

void DemoScene::onTouchesEnded(const TouchSet&) {
  // The zero-length FadeIn restores the opacity once the sprite is hidden; onTouchesBegan() only
  // switches visibility on, so the next touch would otherwise show a faded-out marker.
  finger->runAction(Sequence::create({FadeOut::create(0.25f), Hide::create(), FadeIn::create(0)}));
}

void DemoScene::onKeyBackClicked() { Director::getInstance()->end(); }

}  // namespace app
