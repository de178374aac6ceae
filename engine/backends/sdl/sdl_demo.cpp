// A small program for looking at the desktop window without the game: a backdrop, a band near the top
// edge (to see the y-up design space the right way round), a spinning bar, and a disc under the finger.
// Taps play "sounds/btnsound.mp3" when it exists. Escape or Backspace quits.
//
//   sdl_demo [--frames N] [--size WxH] [--software]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/actions/ActionComposite.h"
#include "engine/actions/ActionInterval.h"
#include "engine/audio/AudioEngine.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

// The word is stored as given in all w * h pixels. The bar passes alpha 0xFF, where the straight
// and premultiplied forms of a colour are the same, so no scaling is needed here as it is in disc.
Texture2D* box(int w, int h, uint32_t argb) {
  return Texture2D::create(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, argb), "demo/box");
}

// Builds a premultiplied disc on a transparent square. Each colour channel is scaled by the
// pixel's own alpha, so a corner pixel ends up as plain 0.
Texture2D* disc(int size, uint32_t rgb) {
  std::vector<uint32_t> px(static_cast<size_t>(size) * size);
  const float r = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      // The added half measures from the pixel's centre, which keeps the disc symmetrical: at size
      // 100, x = 0 gives -49.5 and x = 99 gives 49.5.
      const float dx = x + 0.5f - r, dy = y + 0.5f - r;
      // Alpha falls from full to none over the last pixel of the radius, which smooths the rim. At
      // size 100, pixel (99, 50) lies about 49.50 from the centre, so 50 - 49.50 leaves 0.497 and
      // alpha 126; a green of 0xA0 then becomes 160 * 126 / 255 = 79.
      const auto a = static_cast<uint32_t>(std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f) * 255);
      const uint32_t cr = ((rgb >> 16) & 0xFF) * a / 255, cg = ((rgb >> 8) & 0xFF) * a / 255, cb = (rgb & 0xFF) * a / 255;
      px[static_cast<size_t>(y) * size + x] = (a << 24) | (cr << 16) | (cg << 8) | cb;
    }
  return Texture2D::create(size, size, std::move(px), "demo/disc");
}

class DemoLayer : public Layer {
 public:
  bool init() override {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    addChild(LayerColor::create({250, 220, 120, 255}), -1);
    auto* band = LayerColor::create({60, 90, 200, 255}, win.width, 120);
    band->setPosition(0, win.height - 120);
    addChild(band, 0);
    auto* bar = Sprite::createWithTexture(box(300, 50, 0xFFE0504A));
    bar->setPosition(win.width / 2, win.height / 2);
    bar->runAction(RepeatForever::create(RotateBy::create(3.0f, 360)));
    addChild(bar, 1);
    for (int i = 0; i < 3; ++i) {
      auto* d = Sprite::createWithTexture(disc(100, 0x30A050));
      d->setPosition(140.0f + 180.0f * i, 200);
      // The delay sits inside the repeated sequence, so it is paid on every round: the rounds last
      // 0.8, 1.1 and 1.4 seconds, and the three discs drift in and out of step.
      d->runAction(RepeatForever::create(
          Sequence::create({DelayTime::create(0.3f * i), ScaleTo::create(0.4f, 1.3f), ScaleTo::create(0.4f, 1.0f)})));
      addChild(d, 1);
    }
    // Must be set before touches are enabled below, since the touch handlers use finger_ without a
    // null check.
    finger_ = Sprite::createWithTexture(disc(70, 0xFFFFFF));
    finger_->setVisible(false);
    addChild(finger_, 2);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
  }
  // Follows the first touch of the set only, which must therefore hold at least one. Moves change
  // just the position; showing and hiding belong to the began and ended handlers.
  void onTouchesBegan(const TouchSet& t) override {
    finger_->setVisible(true);
    finger_->setPosition(t[0]->getLocation());
    AudioEngine::getInstance().playEffect("sounds/btnsound.mp3");
  }
  void onTouchesMoved(const TouchSet& t) override { finger_->setPosition(t[0]->getLocation()); }
  void onTouchesEnded(const TouchSet&) override { finger_->setVisible(false); }
  void onKeyBackClicked() override { Director::getInstance()->end(); }

 private:
  Sprite* finger_ = nullptr;
};

class DemoApp : public Application {
 public:
  bool applicationDidFinishLaunching() override {
    Director* d = Director::getInstance();
    // Comes before the layer is created, because DemoLayer::init reads getWinSize() to place its
    // nodes.
    d->setDesignResolutionSize(640, 960);
    d->setAnimationInterval(1.0 / 60);
    Scene* s = Scene::create();
    s->addChild(createObject<DemoLayer>());
    d->runWithScene(s);
    return true;
  }
  // Frames stop first, then music and effects. applicationWillEnterForeground undoes the same
  // three steps, so anything paused here needs its partner there.
  void applicationDidEnterBackground() override {
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance().pauseBackgroundMusic();
    AudioEngine::getInstance().pauseAllEffects();
  }
  void applicationWillEnterForeground() override {
    Director::getInstance()->startAnimation();
    AudioEngine::getInstance().resumeBackgroundMusic();
    AudioEngine::getInstance().resumeAllEffects();
  }
};

}  // namespace

int main(int argc, char** argv) {
  SdlOptions options;
  options.title = "Snugglo engine demo";
  for (int i = 1; i < argc; ++i) {
    // An option that lacks its value fails the i + 1 test and falls through to the usage message
    // and exit code 2.
    if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) {
      options.maxSteps = std::strtoull(argv[++i], nullptr, 10);
    } else if (!std::strcmp(argv[i], "--size") && i + 1 < argc) {
      // Both numbers must be read: "800" alone fills only the width, so the pair is reset to 0 and
      // no half-given size is left.
      if (std::sscanf(argv[++i], "%dx%d", &options.width, &options.height) != 2) options.width = options.height = 0;
    } else if (!std::strcmp(argv[i], "--software")) {
      options.softwareRenderer = true;
    } else {
      std::fprintf(stderr, "usage: %s [--frames N] [--size WxH] [--software]\n", argv[0]);
      return 2;
    }
  }
  DemoApp app;
  return runWindow(app, options);
}
