#include "game/shell/Nodes.h"
#include "game/minigames/CarRacingMiniGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "game/minigames/Random.h"

using namespace engine;

namespace {

constexpr const char* kCarPictures[4] = {
    "carracingminigame/car_green.png",
    "carracingminigame/car_blue.png",
    "carracingminigame/car_pink.png",
    "carracingminigame/car_yellow.png",
};

// Tags of actions that a later event has to find again.
constexpr int kClockTag = 1;
constexpr int kBlinkTag = 2;

float r() { return Utilities::Random::getInstance()->getRandomZerotoOne(); }

// "Option (integer part of r x scale) mod n": the way this game turns a draw into a choice.
int pick(float scale, int n) {
  return static_cast<int>(static_cast<long>(static_cast<double>(r()) * scale) % n);
}

}  // namespace

Scene* CarRacingMiniGame::scene() { return game::sceneWith<CarRacingMiniGame>(); }

CarRacingMiniGame* CarRacingMiniGame::create() { return createObject<CarRacingMiniGame>(); }

bool CarRacingMiniGame::init() {
  game::MiniGameLook look = game::MiniGameLook::fruitsKit(0, 0.7f);  // the bar is a clock, not steps
  look.barY = 798;
  look.barZ = 1;
  look.bannerZ = 3;
  look.closeZ = 1;
  look.backdropDuringFlight = true;
  look.backKeyEndsApplication = true;
  if (!initGame(look)) return false;
  const float H = winSize.height;

  // Lies under the scrolling tiles, so a seam between them never shows the empty screen.
  Sprite* road = Sprite::create("carracingminigame/bg.png");
  road->setName("road");
  road->setAnchorPoint({0.5f, 0});
  road->setPosition(320, 0);
  addChild(road, 0);

  for (int i = 0; i < 2; ++i) {
    Sprite* tile = Sprite::create("carracingminigame/bg.png");
    tile->setName("roadTiles." + std::to_string(i + 1));
    tile->setAnchorPoint({0.5f, 0});
    tile->setPosition(320, i == 0 ? 0 : H);
    tile->setScaleY(1.1f);
    addChild(tile, 0);
    roadTiles.pushBack(tile);
  }

  playerCar = Sprite::create("carracingminigame/car_red.png");
  playerCar->setName("playerCar");
  playerCar->setPosition(kLaneX[1], 109.94475f);
  addChild(playerCar, 1);

  for (size_t i = 0; i < lanes.size(); ++i) lanes[i] = {kLaneX[i], H + 93};

  buildBar();
  buildBanner();
  buildCloseButton();
  buildWinBackdrop();
  buildStarCounter();
  buildGreatJobDialog();
  setItemList(&cars);

  running = true;
  canSteer = true;
  speed = kStartSpeed;
  startClock();
  schedule([this](float) { GenerateCars(); }, kCarInterval, "GenerateCars");
  scheduleUpdate();
  setKeypadEnabled(true);
  setTouchEnabled(true);
  return true;
}

void CarRacingMiniGame::startClock() {
  // The clock keeps one rate whatever the bar shows: the rest of the bar takes its share of raceTime.
  const float p = barPercentage();
  FiniteTimeAction* clock = fillBar(raceTime - p / 100 * raceTime, 100);
  clock->setTag(kClockTag);
  gameProgress->runAction(clock);
}

void CarRacingMiniGame::update(float dt) {
  if (!running) return;
  if (speed < kTopSpeed) speed = std::min(kTopSpeed, speed + kSpeedUp * dt);
  const float H = winSize.height;
  for (Sprite* tile : roadTiles) {
    tile->setPositionY(tile->getPositionY() - dt * speed);
    if (tile->getPositionY() < -H) tile->setPositionY(H);
  }
  CarsCollide();
}

void CarRacingMiniGame::GenerateCars() {
  if (!running) return;
  int busy = 0;
  for (const Vec2& lane : lanes) {
    const bool taken = std::any_of(cars.begin(), cars.end(), [&](Sprite* c) { return c->getPositionX() == lane.x; });
    if (taken) ++busy;
  }
  // One lane always stays open for the player.
  if (busy >= 2) {
    logInfo("already have cars in 2 lanes ********************");
    return;
  }

  const int lane = pick(99, 3);  // may be a busy lane: the new car then follows the one ahead
  const int colour = pick(69, 4);
  Sprite* car = Sprite::create(kCarPictures[colour]);
  car->setName("cars." + std::to_string(++carsSent));
  car->setPosition(lanes[static_cast<size_t>(lane)]);
  addChild(car, 0, colour + 1);
  cars.pushBack(car);

  const float fallTime = 3.0f + static_cast<float>(pick(49, 2));
  const float drop = winSize.height + car->getContentSize().height;
  car->runAction(Sequence::create(
      {MoveBy::create(fallTime, {0, -drop}), CallFuncN::create([this](Node* n) { DestroyCar(n); })}));
}

void CarRacingMiniGame::DestroyCar(Node* car) {
  cars.eraseObject(static_cast<Sprite*>(car));
  car->removeFromParent();
}

void CarRacingMiniGame::onTouchesBegan(const TouchSet& touches) {
  if (touches.empty()) return;
  const Vec2 p = touches.front()->getLocation();
  if (touchLeaveButtons(p)) return;
  // The car lives in the layer, which moves while the screen shakes.
  CarControls(convertToNodeSpace(p));
}

int CarRacingMiniGame::playerLane() const {
  int best = 0;
  for (int i = 1; i < 3; ++i)
    if (std::fabs(playerCar->getPositionX() - kLaneX[static_cast<size_t>(i)]) <
        std::fabs(playerCar->getPositionX() - kLaneX[static_cast<size_t>(best)]))
      best = i;
  return best;
}

void CarRacingMiniGame::CarControls(Vec2 touch) {
  if (!canSteer) return;
  const float x = playerCar->getPositionX();
  const int lane = playerLane();
  int direction = 0;
  if (touch.x > x && lane < 2) direction = 1;
  else if (touch.x <= x && lane > 0) direction = -1;
  if (direction == 0) return;

  canSteer = false;
  const float side = static_cast<float>(direction);
  playerCar->runAction(Sequence::create(
      {MoveBy::create(0.2f, {side * kLaneGap, 0}), CallFunc::create([this] { CarMoveCompleted(); })}));
  playerCar->runAction(Sequence::create({RotateBy::create(0.1f, side * 15), RotateTo::create(0.1f, 0)}));
  AudioEngine::getInstance().playEffect("carracingminigame/tireskid.mp3");
}

void CarRacingMiniGame::CarMoveCompleted() {
  // Right on the lane centre, so rounding never lets the car creep past the outer lanes.
  playerCar->setPositionX(kLaneX[static_cast<size_t>(playerLane())]);
  canSteer = true;
}

void CarRacingMiniGame::CarsCollide() {
  if (!running) return;
  const Rect mine = playerCar->getBoundingBox();
  Sprite* hit = nullptr;
  for (Sprite* car : cars)
    if (car->getOpacity() == 255 && car->getBoundingBox().intersectsRect(mine)) {
      hit = car;
      break;
    }
  if (!hit) return;

  hit->setOpacity(254);  // looks the same, but has had its crash
  AudioEngine& audio = AudioEngine::getInstance();
  audio.playEffect("carracingminigame/car_horn.mp3");
  // A blink still running from an earlier crash would restore "hidden" when it ends.
  playerCar->stopActionByTag(kBlinkTag);
  playerCar->setVisible(true);
  Action* blink = playerCar->runAction(Blink::create(1, 5));
  blink->setTag(kBlinkTag);
  runAction(Sequence::create({MoveTo::create(0.05f, {0, 10}), MoveTo::create(0.05f, {0, 0}),
                              MoveTo::create(0.05f, {0, 10}), MoveTo::create(0.05f, {0, 0})}));

  gameProgress->stopActionByTag(kClockTag);
  gameProgress->setPercentage(std::max(0.0f, barPercentage() - kCrashPenalty));
  startClock();
  audio.playEffect("carracingminigame/crashcrash.mp3");
}
