#pragma once
// The main menu: play, mini-games, a sound toggle, rate and five cross-promoted apps, with blinking
// faces, a rocking title and soap bubbles that rise through the picture and pop when tapped.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

class MenuScene : public engine::Layer {
 public:
  static engine::Scene* scene();
  static MenuScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;

  // Starts one bubble on its way up and arms the next one 2 s later.
  void SpawnBubble();
  // End of a bubble's rise: it leaves the list and the layer.
  void DestroyBubble(engine::Node* bubble);
  // Somewhere along the bottom edge, just below the screen.
  engine::Vec2 getrandompoint();
  float GetRandomScale();
  engine::Color3B generateDarkColor();
  static engine::Color3B generateLightColorFrom(engine::Color3B color);
  void PlayBubbleDestroySound();
  static void openURLjni(const std::string& url);

  // The bubbles still rising (popped ones have left it).
  const engine::RefVector<engine::Sprite>& getBubbles() const { return bubbles; }
  const engine::RefVector<engine::Sprite>& getCrossPromIcons() const { return crossPromIcons; }

 private:
  void buildCrossPromotion();

  engine::Size winSize;
  engine::Sprite* playButton = nullptr;
  engine::Sprite* soundOnButton = nullptr;
  engine::Sprite* soundOffButton = nullptr;
  engine::Sprite* rateButton = nullptr;
  engine::Sprite* miniGamesButton = nullptr;
  engine::Sprite* title = nullptr;
  engine::RefVector<engine::Sprite> bubbles;
  engine::Sprite* crossPromPanel = nullptr;
  engine::RefVector<engine::Sprite> crossPromIcons;
  // Numbers the bubbles' node names in order of birth.
  int bubblesBorn = 0;
};
