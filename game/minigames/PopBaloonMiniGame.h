#pragma once
// Pop balloons: coloured balloons rise along curved paths and the player taps them. Each colour has its
// own little show and fills the bar by one step; the bomb balloon empties one step and shakes the
// screen. Forty good pops fill the bar and win a star. Every random choice asks the host's source.
#include "engine/actions/Animation.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/minigames/MiniGame.h"

class PopBaloonMiniGame : public game::MiniGame {
 public:
  static engine::Scene* scene();
  static PopBaloonMiniGame* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;

  void StartMiniGame();
  void SpawnBubble();
  // Just below the screen, somewhere between 0.2 W and 0.83 W.
  engine::Vec2 getrandompoint();
  // 4 to 8 seconds.
  float getMoveTime();
  // The pop of a balloon of `type` at `at`: sound, burst, bar step and the type's show.
  void GenerateReward(int type, engine::Vec2 at);

  void PlayBubbleDestroySound();
  void PlayDuckSound();
  void PlayBirdSound();
  void PlayCopterSound();
  void PlayCarSound();
  void PlayStarsSound();
  // Frames 1..count of `format` (a "%d" frame name) from the frame cache, `delay` seconds each.
  engine::Animate* Animation(int count, const char* format, float delay, bool restoreOriginalFrame);

  static constexpr int kBalloonTypes = 6;
  static constexpr int kBombType = 4;

 private:
  static float r();

  engine::RefVector<engine::Sprite> bubbles;
  engine::ParticleSystem* starBurst = nullptr;
  int stepCount = 40;
  float spawnRate = 1.0f;
  int spawned = 0;  // for the balloons' names
};
