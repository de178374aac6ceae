#pragma once
// A small scene that exercises the engine until the game's own screens exist: a backdrop, a spinner,
// three boxes that blink, and a marker that follows the finger.
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace app {

class DemoScene : public engine::Layer {
 public:
  static engine::Scene* scene();
  static DemoScene* create();
  bool init() override;
  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;
  void onKeyBackClicked() override;

 private:
  engine::Sprite* spinner = nullptr;
  engine::Sprite* finger = nullptr;
  int taps = 0;
};

}  // namespace app
