#pragma once
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

// The splash picture, shown for 3 s before the main menu.
class SplashScene : public engine::Layer {
 public:
  static engine::Scene* scene();
  static SplashScene* create();
  bool init() override;
  void changeScene();

 private:
  engine::Size winSize;
  engine::Sprite* background = nullptr;
};
