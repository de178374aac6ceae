#pragma once
// Car racing: the red car drives up a three-lane road that scrolls ever faster while other cars come
// down the lanes; a tap right or left of the car changes lane. The bar is the race clock: it fills in
// 40 s, and every crash knocks it back by 20 points, so a clean race lasts 40 s and pays a star.
// The back key here ends the application. Every random choice asks the host's source.
#include <array>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/minigames/MiniGame.h"

class CarRacingMiniGame : public game::MiniGame {
 public:
  static engine::Scene* scene();
  static CarRacingMiniGame* create();
  bool init() override;

  void update(float dt) override;
  void onTouchesBegan(const engine::TouchSet& touches) override;

  // Sends one car down a lane, unless two lanes are already busy.
  void GenerateCars();
  void DestroyCar(engine::Node* car);
  // `touch` in the layer's space.
  void CarControls(engine::Vec2 touch);
  void CarMoveCompleted();
  void CarsCollide();

  float getSpeed() const { return speed; }
  bool getCanSteer() const { return canSteer; }
  float getRaceTime() const { return raceTime; }

  static constexpr std::array<float, 3> kLaneX{161.38464f, 323.13287f, 484.8811f};
  static constexpr float kLaneGap = 161.74823f;
  static constexpr float kStartSpeed = 250;
  static constexpr float kTopSpeed = 600;
  static constexpr float kSpeedUp = 25;       // points per second, every second
  static constexpr float kCarInterval = 2;    // seconds between two cars
  static constexpr float kCrashPenalty = 20;  // bar points

 private:
  void startClock();
  // The lane whose centre is nearest to the player's car.
  int playerLane() const;

  engine::RefVector<engine::Sprite> roadTiles;
  float speed = kStartSpeed;
  engine::Sprite* playerCar = nullptr;
  bool canSteer = true;
  engine::RefVector<engine::Sprite> cars;
  std::array<engine::Vec2, 3> lanes{};
  float raceTime = 40;
  int carsSent = 0;  // for the cars' names
};
