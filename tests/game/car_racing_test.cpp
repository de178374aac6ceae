// The car race: lanes and steering, the other cars and their draws, crashes against the race clock, the
// win and its freeze, and the ways out.
#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "game/minigames/CarRacingMiniGame.h"

using engine::Vec2;

namespace {

constexpr float kLeft = CarRacingMiniGame::kLaneX[0];
constexpr float kMiddle = CarRacingMiniGame::kLaneX[1];
constexpr float kRight = CarRacingMiniGame::kLaneX[2];
constexpr float kTapY = 150;  // beside the car, below the great-job dialog

// Draws that send the next car down a chosen lane: lane = (int)(r * 99) % 3, fall = 3 + (int)(r * 49) % 2.
constexpr float kLeftLaneDraw = 0.0f;     // left, green, 3 s
constexpr float kMiddleLaneDraw = 0.5f;   // middle, pink, 3 s

// Answers getRandomZerotoOne from a list, in order; everything else does nothing.
class ListHost final : public host::Host {
 public:
  explicit ListHost(std::deque<float> values) : values_(std::move(values)) {}
  void SendFlurryinfo(const std::string&) override {}
  void ShowInterstitial() override {}
  void ShowChartboost(const std::string&) override {}
  void ShowRatingDialogue(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void addImageToGallery(const std::string&) override {}
  float getRandomZerotoOne() override {
    if (values_.empty()) return 0;
    const float v = values_.front();
    values_.pop_front();
    return v;
  }
  void openURL(const std::string&) override {}
  void showRewardedVideo() override {}
  void showInterstitialAd() override {}
  std::string photoPath() const override { return {}; }

 private:
  std::deque<float> values_;
};

class CarRacingTest : public GameFixture {
 protected:
  CarRacingMiniGame* game() const {
    return running() ? dynamic_cast<CarRacingMiniGame*>(running()->getChildren().front()) : nullptr;
  }
  engine::Sprite* player() const { return static_cast<engine::Sprite*>(node("playerCar")); }
  float bar() const { return game()->barPercentage(); }
  int plays(const std::string& path) const {
    int n = 0;
    for (const auto& c : audio().calls())
      if (c.method == "playEffect" && c.path == path) ++n;
    return n;
  }
  int crashes() const { return plays("carracingminigame/crashcrash.mp3"); }
  std::string counterText() const { return static_cast<engine::Label*>(node("starCount"))->getString(); }
  void random(float v) { desktopHost().setFixedRandom(v); }

  // Taps beside the car and lets the 0.2 s lane change finish.
  void steer(int direction) {
    tap(Vec2{player()->getPositionX() + static_cast<float>(direction) * 60, kTapY});
    wait(0.3);
  }

  // Runs frames until the next crash; the bar just before and just after it. Fails after `limit` s.
  struct Crash {
    float before = -1, after = -1;
  };
  Crash runUntilCrash(double limit) {
    const int start = crashes();
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      const float before = bar();
      frames(1);
      if (crashes() > start) return {before, bar()};
    }
    ADD_FAILURE() << "no crash within " << limit << " s";
    return {};
  }
};

// ---------------------------------------------------------------- the clean race and the star

TEST_F(CarRacingTest, ACleanRaceLastsFortySecondsAndPaysExactlyOneStar) {
  random(kLeftLaneDraw);  // every car takes the left lane; the player stays in the middle
  open("CarRacingMiniGame");
  ASSERT_NE(game(), nullptr);
  EXPECT_TRUE(game()->isRunning());
  EXPECT_NEAR(bar(), 0, 0.05);  // one frame in
  EXPECT_FLOAT_EQ(node("starCounter")->getScale(), 0);  // hidden during the race
  EXPECT_FALSE(node("plusButton")->isVisible());

  wait(20);
  EXPECT_NEAR(bar(), 50, 0.5);  // 2.5 % a second
  wait(19.9);
  EXPECT_TRUE(game()->isRunning());
  EXPECT_EQ(settings().getIntegerForKey("stars", -1), -1);
  EXPECT_EQ(crashes(), 0);

  wait(0.2);  // 40 s are up
  EXPECT_FALSE(game()->isRunning());
  EXPECT_EQ(settings().getIntegerForKey("stars", 0), 3);  // saved at once, before any animation
  EXPECT_TRUE(node("winBackdrop")->isVisible());
  EXPECT_TRUE(played("sounds/tool_comes in-1.mp3"));
  EXPECT_TRUE(played("sounds/cheer.mp3"));
  EXPECT_EQ(counterText(), "2");

  wait(0.3);
  EXPECT_FLOAT_EQ(node("starCounter")->getScale(), 1);  // grown into view
  EXPECT_EQ(counterText(), "2");                        // the star is still on its way
  wait(2.7);                                            // 0.7 s wait, then 2.2 s of flight
  EXPECT_EQ(counterText(), "3");
  EXPECT_TRUE(played("sounds/task complete task.mp3"));
  EXPECT_TRUE(node("winBackdrop")->isVisible());  // stays up behind the dialog
  EXPECT_FLOAT_EQ(node("greatJobDialog")->getScale(), 1);

  wait(30);  // nothing wins twice
  EXPECT_EQ(settings().getIntegerForKey("stars", 0), 3);
}

// ---------------------------------------------------------------- crashes and the clock

struct CrashCase {
  const char* name;
  double middleCarAt;  // seconds into the race when a car is sent down the player's lane
  float expectedAfter;  // the bar just after the crash
  double toGo;          // seconds of race left after the crash
};

class CarRacingCrashTest : public CarRacingTest, public ::testing::WithParamInterface<CrashCase> {};

TEST_P(CarRacingCrashTest, ACrashKnocksTheClockBackTwentyPointsAndItKeepsItsRate) {
  const CrashCase& c = GetParam();
  random(kLeftLaneDraw);
  open("CarRacingMiniGame");
  wait(c.middleCarAt - 1);
  random(kMiddleLaneDraw);
  wait(1.1);  // just after the car was sent
  random(kLeftLaneDraw);

  const Crash crash = runUntilCrash(4);
  EXPECT_NEAR(crash.after, c.expectedAfter, 2);  // when the car arrives depends on its picture's height
  EXPECT_NEAR(crash.after, std::max(0.0f, crash.before - 20), 0.05);
  EXPECT_TRUE(played("carracingminigame/car_horn.mp3"));
  frames(1);
  EXPECT_NEAR(game()->getPositionY(), 10.0 / 3, 0.5);  // the screen shakes...
  wait(0.3);
  EXPECT_FLOAT_EQ(game()->getPositionY(), 0);  // ...and settles
  wait(1);
  EXPECT_TRUE(player()->isVisible());  // after its blinking

  // The crashed car drove on through the player's car without a second crash.
  const double toGo = 40.0 * (1 - crash.after / 100);
  EXPECT_NEAR(toGo, c.toGo, 1);
  wait(toGo - 1.3 - 1.0 / 60 - 0.1);
  EXPECT_EQ(crashes(), 1);
  EXPECT_TRUE(game()->isRunning());
  wait(0.2);
  EXPECT_FALSE(game()->isRunning());
  EXPECT_EQ(settings().getIntegerForKey("stars", 0), 3);
}

// The car is sent at t, reaches the player about 2.05 s later.
INSTANTIATE_TEST_SUITE_P(
    Clock, CarRacingCrashTest,
    ::testing::Values(CrashCase{"inTheFirstEightSeconds_restartsWithFortyToGo", 2, 0, 40},
                      CrashCase{"later_costsEightSeconds", 20, 35.1f, 25.96}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarRacingTest, ACrashedCarIsMarkedAndCannotCrashAgain) {
  random(kMiddleLaneDraw);
  open("CarRacingMiniGame");
  wait(2.1);
  random(kLeftLaneDraw);
  runUntilCrash(4);
  engine::Node* car = node("cars.1");
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->getOpacity(), 254);
  // Steer away and back while it is still overlapping: no second crash from the same car.
  steer(+1);
  steer(-1);
  EXPECT_EQ(crashes(), 1);
}

// ---------------------------------------------------------------- the other cars

struct DrawCase {
  const char* name;
  std::vector<float> draws;  // lane, colour, fall time
  int lane;
  int tag;  // colour + 1
  const char* picture;
  double fallSeconds;
};

class CarRacingDrawTest : public CarRacingTest, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(CarRacingDrawTest, EachCarDrawsLaneThenColourThenFallTimeFromTheHost) {
  const DrawCase& c = GetParam();
  ListHost listHost({c.draws.begin(), c.draws.end()});
  host::setCurrentHost(&listHost);
  open("CarRacingMiniGame");
  wait(2);  // the first car comes after 2 s
  engine::Node* car = node("cars.1");
  ASSERT_NE(car, nullptr);
  EXPECT_FLOAT_EQ(car->getPositionX(), CarRacingMiniGame::kLaneX[static_cast<size_t>(c.lane)]);
  EXPECT_EQ(car->getTag(), c.tag);
  EXPECT_EQ(static_cast<engine::Sprite*>(car)->getTextureName(), c.picture);
  EXPECT_EQ(car->getLocalZOrder(), 0);

  // Down by the screen and its own height, then gone.
  wait(c.fallSeconds - 0.05);
  ASSERT_NE(node("cars.1"), nullptr);
  EXPECT_NEAR(node("cars.1")->getPositionY(), 960 + 93 - (960 + 170), 15);
  wait(0.1);
  EXPECT_EQ(node("cars.1"), nullptr);
  host::setCurrentHost(&desktopHost());
}

INSTANTIATE_TEST_SUITE_P(
    Draws, CarRacingDrawTest,
    ::testing::Values(
        // A host that answers 0 (or is missing) makes every choice its first option.
        DrawCase{"zeroTakesFirstOptions", {0, 0, 0}, 0, 1, "carracingminigame/car_green.png", 3},
        // 0.03 alone would give lane 2, pink, 4 s; 0.015 lane 1, blue, 3 s; 0.025 lane 2, blue, 4 s.
        DrawCase{"inOrder", {0.03f, 0.015f, 0.025f}, 2, 2, "carracingminigame/car_blue.png", 4},
        DrawCase{"inOrderOther", {0.015f, 0.03f, 0.015f}, 1, 3, "carracingminigame/car_pink.png", 3},
        DrawCase{"yellow", {0.5f, 0.05f, 0.5f}, 1, 4, "carracingminigame/car_yellow.png", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarRacingTest, WithoutAHostEveryChoiceIsTheFirst) {
  host::setCurrentHost(nullptr);
  open("CarRacingMiniGame");
  wait(2);
  engine::Node* car = node("cars.1");
  ASSERT_NE(car, nullptr);
  EXPECT_FLOAT_EQ(car->getPositionX(), kLeft);
  EXPECT_EQ(car->getTag(), 1);
  wait(2.95);
  EXPECT_NE(node("cars.1"), nullptr);
  wait(0.1);
  EXPECT_EQ(node("cars.1"), nullptr);  // 3 s fall
  host::setCurrentHost(&desktopHost());
}

TEST_F(CarRacingTest, OneLaneAlwaysStaysFree) {
  std::vector<std::string> lines;
  engine::setLogSink([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });
  open("CarRacingMiniGame");
  random(0);
  game()->GenerateCars();
  game()->GenerateCars();  // one busy lane: still sent, into the busy lane if drawn
  EXPECT_NE(node("cars.2"), nullptr);
  EXPECT_FLOAT_EQ(node("cars.2")->getPositionX(), kLeft);

  random(kMiddleLaneDraw);
  game()->GenerateCars();
  ASSERT_NE(node("cars.3"), nullptr);
  desktopHost().clearCalls();
  game()->GenerateCars();  // left and middle busy
  engine::setLogSink(nullptr);
  EXPECT_EQ(node("cars.4"), nullptr);
  EXPECT_TRUE(desktopHost().calls().empty()) << "nothing drawn for a car not sent";
  EXPECT_NE(std::find(lines.begin(), lines.end(), "already have cars in 2 lanes ********************"), lines.end());
}

// ---------------------------------------------------------------- steering

struct SteerCase {
  const char* name;
  std::vector<int> before;  // lane changes made first (+1 right, -1 left)
  float tapDx;              // tap this far right of the car
  float expectedX;
};

class CarRacingSteerTest : public CarRacingTest, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(CarRacingSteerTest, ATapBesideTheCarChangesLaneWithinTheRoad) {
  const SteerCase& c = GetParam();
  random(kLeftLaneDraw);
  open("CarRacingMiniGame");
  for (int d : c.before) steer(d);
  audio().clearCalls();
  const float from = player()->getPositionX();
  tap(Vec2{from + c.tapDx, kTapY});
  wait(0.3);
  EXPECT_FLOAT_EQ(player()->getPositionX(), c.expectedX);
  EXPECT_EQ(played("carracingminigame/tireskid.mp3"), c.expectedX != from);
  EXPECT_FLOAT_EQ(player()->getRotation(), 0);
  EXPECT_TRUE(game()->getCanSteer());
}

INSTANTIATE_TEST_SUITE_P(
    Lanes, CarRacingSteerTest,
    ::testing::Values(SteerCase{"middleRight", {}, 60, kRight}, SteerCase{"middleLeft", {}, -60, kLeft},
                      SteerCase{"onTheCarGoesLeft", {}, 0, kLeft},
                      SteerCase{"rightLaneRightStays", {+1}, 60, kRight},
                      SteerCase{"rightLaneLeft", {+1}, -60, kMiddle},
                      SteerCase{"leftLaneLeftStays", {-1}, -60, kLeft},
                      SteerCase{"leftLaneRight", {-1}, 60, kMiddle}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CarRacingTest, ALaneChangeTiltsTheCarAndIgnoresTapsUntilItEnds) {
  random(kLeftLaneDraw);
  open("CarRacingMiniGame");
  tap(Vec2{600, kTapY});  // right; the tap itself takes one frame
  EXPECT_FALSE(game()->getCanSteer());
  EXPECT_TRUE(played("carracingminigame/tireskid.mp3"));
  wait(0.05);
  EXPECT_GT(player()->getRotation(), 5);  // leaning into the turn
  tap(Vec2{20, kTapY});                   // during the change: nothing
  wait(0.2);
  EXPECT_FLOAT_EQ(player()->getPositionX(), kRight);
  EXPECT_FLOAT_EQ(player()->getRotation(), 0);

  tap(Vec2{20, kTapY});
  wait(0.05);
  EXPECT_LT(player()->getRotation(), -5);
  wait(0.3);
  EXPECT_FLOAT_EQ(player()->getPositionX(), kMiddle);
}

TEST_F(CarRacingTest, ManyLaneChangesNeverLeaveTheRoad) {
  random(kLeftLaneDraw);
  open("CarRacingMiniGame");
  for (int i = 0; i < 40; ++i) {
    steer(+1);
    steer(+1);
    steer(+1);  // already right: stays
    ASSERT_FLOAT_EQ(player()->getPositionX(), kRight);
    steer(-1);
    steer(-1);
    steer(-1);
    ASSERT_FLOAT_EQ(player()->getPositionX(), kLeft);
  }
}

// ---------------------------------------------------------------- the road

TEST_F(CarRacingTest, TheRoadSpeedsUpToSixHundredInFourteenSeconds) {
  random(kLeftLaneDraw);
  open("CarRacingMiniGame");
  const float start = node("roadTiles.1")->getPositionY();
  const float speed = game()->getSpeed();
  frames(1);
  EXPECT_NEAR(start - node("roadTiles.1")->getPositionY(), speed / 60, 0.05);
  wait(7);
  EXPECT_NEAR(game()->getSpeed(), 250 + 25 * 7, 1);
  wait(7);
  EXPECT_NEAR(game()->getSpeed(), 600, 0.5);
  wait(5);
  EXPECT_FLOAT_EQ(game()->getSpeed(), 600);
  // The two tiles keep covering the screen.
  for (int i = 0; i < 120; ++i) {
    frames(1);
    const float a = node("roadTiles.1")->getPositionY(), b = node("roadTiles.2")->getPositionY();
    ASSERT_GE(a, -960);
    ASSERT_GE(b, -960);
    ASSERT_LE(std::min(a, b), 0);
    ASSERT_LE(std::max(a, b), std::min(a, b) + 960 * 1.1f);
  }
}

// ---------------------------------------------------------------- after the win

TEST_F(CarRacingTest, AfterTheWinEverythingFreezesButTheCarStillSteers) {
  random(kLeftLaneDraw);
  open("CarRacingMiniGame");
  wait(40.1);
  ASSERT_FALSE(game()->isRunning());
  tap(Vec2{600, kTapY});  // touches wait for the star to land
  EXPECT_TRUE(game()->getCanSteer());
  EXPECT_FLOAT_EQ(player()->getPositionX(), kMiddle);

  std::vector<std::pair<std::string, float>> carsAt;
  for (engine::Node* n : game()->getChildren())
    if (n->getName().rfind("cars.", 0) == 0) carsAt.emplace_back(n->getName(), n->getPositionY());
  ASSERT_FALSE(carsAt.empty());
  const float tileY = node("roadTiles.1")->getPositionY();
  wait(3);
  for (const auto& [name, y] : carsAt) EXPECT_FLOAT_EQ(node(name)->getPositionY(), y) << name;
  EXPECT_FLOAT_EQ(node("roadTiles.1")->getPositionY(), tileY);
  EXPECT_EQ(node("cars." + std::to_string(carsAt.size() + 1)), nullptr) << "no car after the win";

  // Into a frozen car's lane: no crash, the clock stays full.
  steer(-1);
  EXPECT_FLOAT_EQ(player()->getPositionX(), kLeft);
  wait(2);
  EXPECT_EQ(crashes(), 0);
  EXPECT_FLOAT_EQ(bar(), 100);
  EXPECT_EQ(settings().getIntegerForKey("stars", 0), 3);
}

// ---------------------------------------------------------------- ways out

TEST_F(CarRacingTest, TheBackKeyEndsTheApplication) {
  open("CarRacingMiniGame");
  engine::Director::getInstance()->handleKeyBack();
  EXPECT_TRUE(engine::Director::getInstance()->isEnded());
  frames(1);
  EXPECT_EQ(screen(), "CarRacingMiniGame");
}

TEST_F(CarRacingTest, TheCloseButtonReturnsToTheHub) {
  open("CarRacingMiniGame");
  tap("closeButton");
  frames(1);
  EXPECT_EQ(screen(), "MinigamesDialogueScene");
  EXPECT_TRUE(played("fruitsminigame/btnsound.mp3"));
  EXPECT_FALSE(hostCalled("ShowInterstitial"));
  EXPECT_EQ(settings().getIntegerForKey("stars", -1), -1);
}

TEST_F(CarRacingTest, TheThanksButtonShowsTheInterstitialAndReturnsToTheHub) {
  random(kLeftLaneDraw);
  open("CarRacingMiniGame");
  // Where the thanks button will be: during the race it only steers.
  const Vec2 thanksAt{320, 410 - 105};
  tap(thanksAt);
  wait(0.3);
  EXPECT_EQ(screen(), "CarRacingMiniGame");
  EXPECT_FALSE(hostCalled("ShowInterstitial"));
  EXPECT_FLOAT_EQ(player()->getPositionX(), kLeft);
  steer(+1);  // out of the left lane, where every car comes

  wait(40);
  ASSERT_FALSE(game()->isRunning());
  wait(3);
  tap("thanksButton");
  EXPECT_TRUE(hostCalled("ShowInterstitial"));
  EXPECT_TRUE(played("fruitsminigame/btnsound.mp3"));
  frames(1);
  EXPECT_EQ(screen(), "MinigamesDialogueScene");
}

}  // namespace
