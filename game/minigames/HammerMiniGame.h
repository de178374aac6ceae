#pragma once
// Whack pets: nine holes in a 3 x 3 grid; every second a rabbit, a pig, a hamster or a bomb pops out of
// a free hole for two seconds. Tapping an animal fills the bar by one of 20 steps and bursts coloured
// stars; tapping a bomb empties one step, shows a boom and shakes the screen. A full bar wins a star.
// Random choices come from the engine's generator, so a seeded run replays a game.
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/minigames/MiniGame.h"

class HammerMiniGame : public game::MiniGame {
 public:
  static engine::Scene* scene();
  static HammerMiniGame* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;

  void StartMiniGame();
  void GeneratePopups();
  // The hole relaxes; the pop-up leaves the list and the hole.
  void DestroyPopup(engine::Node* popup);
  // A whacked pop-up of tag `tag` in `hole`: bar step and effects.
  void GenerateReward(int tag, engine::Node* hole);

  static constexpr int kHoles = 9;
  static constexpr int kKinds = 8;  // drawn 0 to 7
  static constexpr int kBombTag = 5;
  // Picture and tag of a kind drawn 0 to 7.
  static const char* kindPicture(int kind);
  static int kindTag(int kind);
  // In a hole's space: where a pop-up hides and where it looks out.
  static constexpr engine::Vec2 kHidden{100.9483f, 255.46613f};
  static constexpr engine::Vec2 kMouth{100.9483f, 366.58533f};

 private:
  static bool busy(engine::Node* hole);

  engine::RefVector<engine::Sprite> holes;
  engine::RefVector<engine::Sprite> popups;
  float spawnRate = 1.0f;
  int stepCount = 20;
  engine::ParticleSystem* starBurst = nullptr;
  int raised = 0;  // for the pop-ups' names
};
