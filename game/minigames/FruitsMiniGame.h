#pragma once
// Catch fruits: fruit, gems, clocks and the odd poop fall from the top; the player slides a basket left
// and right to catch them. The middle of the basket takes an item straight in, either rim rolls it in
// with a quarter turn. Every good catch fills the bar by one of 25 steps, a poop empties one; a full bar
// wins a star. Random choices come from the engine's generator, so a seeded run replays a game.
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/minigames/MiniGame.h"

class FruitsMiniGame : public game::MiniGame {
 public:
  static engine::Scene* scene();
  static FruitsMiniGame* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  // The catch test.
  void update(float dt) override;

  void StartMiniGame();
  // Above the screen, somewhere between 0.1 W and 0.85 W.
  engine::Vec2 GenerateRandomPoint();
  void GenerateFruitAtRandomPoint();
  // A caught item of tag `tag` (kind + 1): bar step, sound, burst.
  void GenerateReward(int tag);
  void DestroyFruit(engine::Node* node);

  // Kinds 0 to 4: apple, cherries, gem, poop, clock; an item's tag is its kind + 1.
  static constexpr int kKinds = 5;
  static constexpr int kPoopTag = 4;
  static constexpr float kDropInterval = 0.75f;
  // Picture and fall time of a kind.
  static const char* kindPicture(int kind);
  static float kindFallTime(int kind);

 private:
  // Tries the basket's three catch points on `item`; true when one caught it.
  bool tryCatch(engine::Sprite* item);
  void rollIntoBasket(engine::Sprite* item, float turnTo);

  engine::RefVector<engine::Sprite> fruits;
  engine::Sprite* basketFront = nullptr;
  engine::Sprite* basketBack = nullptr;
  engine::Sprite* catchCentre = nullptr;
  engine::Sprite* catchRight = nullptr;
  engine::Sprite* catchLeft = nullptr;
  int stepCount = 25;
  engine::ParticleSystem* starBurst = nullptr;
  int dropped = 0;  // for the items' names
};
