// Catch fruits, played through a finger and time; and what catch fruits and whack pets share (the win,
// bad hits at an empty bar, the random source, the ways back), as one table over both games.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "game/minigames/FruitsMiniGame.h"
#include "game/minigames/HammerMiniGame.h"
#include "game/minigames/MiniGame.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;

namespace {

constexpr const char* kButtonSound = "fruitsminigame/btnsound.mp3";
constexpr const char* kCollectSound = "fruitsminigame/fruits-collect2.mp3";
constexpr int kPoop = FruitsMiniGame::kPoopTag;
constexpr int kBomb = HammerMiniGame::kBombTag;

void collect(Node* n, const std::string& prefix, std::vector<Sprite*>& out) {
  if (n->getName().rfind(prefix, 0) == 0 && n->isVisible())
    if (auto* s = dynamic_cast<Sprite*>(n)) out.push_back(s);
  for (Node* c : n->getChildren()) collect(c, prefix, out);
}

// Plays either game like a child: a finger that slides the basket, or taps on what looks out of a hole.
class MiniGamePlay : public GameFixture {
 public:
  // One good or bad hit of each game, for the table below.
  bool catchGood() { return catchNext(false); }
  bool catchPoop() { return catchNext(true); }
  bool whackAnimal() { return whackNext(false); }
  bool whackBomb() { return whackNext(true); }
  // An animal while something else is up as well, so that something is left to freeze.
  bool whackAnimalInCompany() { return whackNext(false, true); }

 protected:
  void TearDown() override {
    lift();
    GameFixture::TearDown();
  }

  game::MiniGame* game() const {
    engine::Scene* s = running();
    return s && !s->getChildren().empty() ? dynamic_cast<game::MiniGame*>(s->getChildren().front()) : nullptr;
  }
  float bar() const { return game() ? game()->barPercentage() : -1; }
  std::string counterText() const {
    auto* label = dynamic_cast<engine::Label*>(node("starCount"));
    return label ? label->getString() : "<none>";
  }
  // Visible sprites of the running scene whose names start with `prefix` ("fruits.", "popups.").
  std::vector<Sprite*> items(const std::string& prefix) const {
    std::vector<Sprite*> out;
    if (running()) collect(running(), prefix, out);
    return out;
  }

  // --- catch fruits
  Node* basket() const { return node("basketFront"); }
  Vec2 catchPoint(const char* name) const { return basket()->convertToWorldSpace(node(name)->getPosition()); }
  void lift() {
    if (fingerDown_) release({-1000, 150});
    fingerDown_ = false;
  }
  // Leaves the running game for a fresh one of the next case.
  void restart() {
    lift();
    engine::Director::getInstance()->reset();
    audio().clearCalls();
    host::hostScriptBegin();
    desktopHost().clearCalls();
  }
  // Puts the basket at x, as a finger that stays down would.
  void slide(float x) {
    if (!fingerDown_) {
      press({x, 150});
      fingerDown_ = true;
    }
    move({x, 150});
  }
  // Highest y at which a falling item's box first reaches a catch point.
  float catchZoneTop(const Sprite* item) const {
    return std::max(catchPoint("catchRight").y, catchPoint("catchCentre").y) + item->getContentSize().height / 2;
  }
  float fallSpeed(const Sprite* item) const {
    return (960 + 50 + item->getContentSize().height) / FruitsMiniGame::kindFallTime(item->getTag() - 1);
  }
  // The item of the wanted sort still above the basket that reaches it first.
  Sprite* nextFalling(bool poop) const {
    Sprite* best = nullptr;
    float soonest = 1e9f;
    for (Sprite* s : items("fruits.")) {
      if ((s->getTag() == kPoop) != poop || s->getPositionY() <= catchZoneTop(s)) continue;
      const float seconds = (s->getPositionY() - catchZoneTop(s)) / fallSpeed(s);
      if (seconds < soonest) soonest = seconds, best = s;
    }
    return best;
  }
  int plays(const std::string& path) const {
    int n = 0;
    for (const auto& c : audio().calls()) n += c.method == "playEffect" && c.path == path;
    return n;
  }
  // Waits off the screen (nothing is caught there) for the next item of that sort, puts the basket
  // under it (offset: from the item to the basket's middle) and returns on the frame it is caught,
  // leaving the basket there. Null when none was caught.
  Sprite* catchHere(bool poop, float offset = 0) {
    slide(-1000);
    for (int i = 0; i < 60 * 20; ++i) {
      Sprite* target = nextFalling(poop);
      if (target && target->getPositionY() <= catchZoneTop(target) + 12) {
        caught_ = target;
        const int before = plays(kCollectSound);
        slide(target->getPositionX() + offset);
        for (int j = 0; j < 60 && plays(kCollectSound) == before; ++j) frames(1);
        return plays(kCollectSound) > before ? target : nullptr;
      }
      frames(1);
    }
    return nullptr;
  }
  // The same, moving the basket away again at once.
  bool catchNext(bool poop) {
    const bool caught = catchHere(poop) != nullptr;
    slide(-1000);
    return caught;
  }

  // --- whack pets
  // Waits for an animal (or a bomb) to look out and taps it.
  bool whackNext(bool bomb, bool inCompany = false) {
    for (int i = 0; i < 60 * 20; ++i) {
      const std::vector<Sprite*> up = items("popups.");
      for (Sprite* p : up) {
        if ((p->getTag() == kBomb) != bomb || p->getPositionY() < HammerMiniGame::kMouth.y - 40) continue;
        if (inCompany && up.size() < 2) continue;
        tap(p->getWorldBoundingBox().center());
        return true;
      }
      frames(1);
    }
    return false;
  }

 private:
  bool fingerDown_ = false;
  engine::RefPtr<Sprite> caught_;  // the last item caught, kept to look at after it left the scene
};

// ---------------------------------------------------------------------------------------------------
// What both games share, one row per game.

struct GameCase {
  const char* scene;
  int steps;
  float flyBackWait;
  const char* items;  // name prefix of the falling items / pop-ups
  bool (MiniGamePlay::*goodHit)();
  bool (MiniGamePlay::*badHit)();
  bool (MiniGamePlay::*lastHit)();  // the winning one: leaves something in play to freeze
};
void PrintTo(const GameCase& c, std::ostream* os) { *os << c.scene; }

class BothMiniGames : public MiniGamePlay, public ::testing::WithParamInterface<GameCase> {
 protected:
  bool good() { return (this->*GetParam().goodHit)(); }
  bool bad() { return (this->*GetParam().badHit)(); }
  bool last() { return (this->*GetParam().lastHit)(); }

  void start() {
    open(GetParam().scene);
    ASSERT_NE(game(), nullptr);
    ASSERT_EQ(screen(), GetParam().scene);
  }
  // Good hits, one step at a time, until the bar is full; returns how many it took, at the frame of
  // the win.
  int win() {
    int hits = 0;
    while (game()->isRunning() && hits < GetParam().steps + 10) {
      if (!good()) return -1;
      ++hits;
      for (int i = 0; i < 20 && game()->isRunning(); ++i) frames(1);
    }
    lift();
    return hits;
  }
  std::map<std::string, Vec2> places() const {
    std::map<std::string, Vec2> at;
    for (Sprite* s : items(GetParam().items)) at[s->getName()] = s->getPosition();
    if (Node* b = node("basketFront")) at["basketFront"] = b->getPosition();
    return at;
  }
};

}  // namespace

TEST_P(BothMiniGames, AWinPaysExactlyOneStarThatShowsWhenItLands) {
  start();
  const GameCase& c = GetParam();
  EXPECT_EQ(counterText(), "2");
  EXPECT_EQ(node("starCounter")->getScale(), 0);  // out of sight during play

  int hits = 0;
  while (hits < c.steps - 1) {
    ASSERT_TRUE(good()) << "hit " << hits + 1;
    ++hits;
    wait(0.25);
    ASSERT_NEAR(bar(), hits * 100.0f / c.steps, 0.01) << "hit " << hits;
    ASSERT_TRUE(game()->isRunning());
  }
  audio().clearCalls();
  ASSERT_TRUE(last());
  for (int i = 0; i < 20 && game()->isRunning(); ++i) frames(1);
  lift();
  ASSERT_FALSE(game()->isRunning()) << "the last step did not win";

  // Saved at once; the counter grows into view but still shows the old count.
  EXPECT_EQ(settings().getIntegerForKey("stars", -1), 3);
  EXPECT_EQ(counterText(), "2");
  EXPECT_TRUE(node("winBackdrop")->isVisible());
  EXPECT_FALSE(game()->isTouchEnabled());
  EXPECT_TRUE(played("sounds/tool_comes in-1.mp3"));
  EXPECT_TRUE(played("sounds/cheer.mp3"));
  const auto frozen = places();
  ASSERT_FALSE(frozen.empty());

  wait(0.6);
  EXPECT_FLOAT_EQ(node("starCounter")->getScale(), 1);
  EXPECT_FLOAT_EQ(node("greatJobDialog")->getScale(), 1);
  wait(c.flyBackWait - 0.6 + 0.1);
  ASSERT_NE(node("flyingStar"), nullptr);
  wait(2.2 - 0.3);
  EXPECT_EQ(counterText(), "2");  // the star is still on its way
  EXPECT_FALSE(played("sounds/task complete task.mp3"));
  wait(0.3);
  EXPECT_EQ(counterText(), "3");
  EXPECT_TRUE(played("sounds/task complete task.mp3"));
  EXPECT_TRUE(game()->isTouchEnabled());
  EXPECT_TRUE(node("winBackdrop")->isVisible());  // stays up behind the dialog

  // Frozen: nothing falls, rises or follows the finger, and no second star comes.
  for (const auto& [name, at] : frozen)
    if (Node* n = node(name)) tap(n->getWorldBoundingBox().center());
  drag({100, 150}, {500, 150}, 0.3);
  wait(2);
  EXPECT_EQ(places(), frozen);
  EXPECT_EQ(settings().getIntegerForKey("stars", -1), 3);
  EXPECT_EQ(counterText(), "3");
  EXPECT_EQ(screen(), c.scene);
}

TEST_P(BothMiniGames, ABadHitAtAnEmptyBarLeavesItEmpty) {
  start();
  ASSERT_TRUE(bad());
  wait(0.3);
  EXPECT_FLOAT_EQ(bar(), 0);
  // The bar squishes and keeps its new shape.
  EXPECT_FLOAT_EQ(node("gameBar")->getScaleX(), 1);
  EXPECT_FLOAT_EQ(node("gameBar")->getScaleY(), 0.9f);
  // Not below zero underneath: the next good hit is one whole step.
  ASSERT_TRUE(good());
  wait(0.3);
  EXPECT_NEAR(bar(), 100.0f / GetParam().steps, 0.01);
}

TEST_P(BothMiniGames, RandomChoicesComeFromTheSeededEngineGeneratorNotTheHost) {
  // A host that would answer 0 is never asked; a seed replays the first choices exactly.
  for (uint32_t seed : {1u, 2u, 7u, 12345u}) {
    SCOPED_TRACE(seed);
    restart();
    desktopHost().setFixedRandom(0.0f);
    engine::seedRandom(seed);
    const double first = engine::randomUnit(), second = engine::randomUnit();
    engine::seedRandom(seed);
    start();
    std::vector<Sprite*> found;
    for (int i = 0; i < 90 && found.empty(); ++i) {
      frames(1);
      found = items(GetParam().items);
    }
    ASSERT_EQ(found.size(), 1u);
    Sprite* item = found.front();
    if (std::string(GetParam().scene) == "FruitsMiniGame") {
      // First the spawn point, then the kind.
      EXPECT_NEAR(item->getPositionX(), first * 0.75 * 640 + 0.1 * 640, 0.01);
      const int kind = static_cast<int>(second * 99) % FruitsMiniGame::kKinds;
      EXPECT_EQ(item->getTextureName(), FruitsMiniGame::kindPicture(kind));
      EXPECT_EQ(item->getTag(), kind + 1);
    } else {
      // First the hole (all are free), then the kind.
      const int hole = static_cast<int>(first * 99) % HammerMiniGame::kHoles;
      EXPECT_EQ(item->getParent()->getName(), "holes." + std::to_string(hole + 1));
      const int kind = static_cast<int>(second * 79) % HammerMiniGame::kKinds;
      EXPECT_EQ(item->getTextureName(), HammerMiniGame::kindPicture(kind));
      EXPECT_EQ(item->getTag(), HammerMiniGame::kindTag(kind));
    }
    for (const host::HostCall& call : desktopHost().calls()) EXPECT_NE(call.method, "getRandomZerotoOne");
  }
}

TEST_P(BothMiniGames, CloseButtonAndBackKeyReturnToTheHub) {
  for (bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "back key" : "close button");
    restart();
    start();
    wait(1.5);
    if (backKey) engine::Director::getInstance()->handleKeyBack();
    else tap("closeButton");
    frames(1);
    EXPECT_EQ(screen(), "MinigamesDialogueScene");
    EXPECT_EQ(played(kButtonSound), !backKey);
    EXPECT_FALSE(hostCalled("ShowInterstitial"));
  }
}

TEST_P(BothMiniGames, TheThanksButtonShowsAnInterstitialAndReturnsToTheHub) {
  start();
  // During play the dialog has no size: a tap where its button will be does nothing.
  Node* dialog = node("greatJobDialog");
  const engine::Size size = dialog->getContentSize();
  const Vec2 thanksAt =
      dialog->getPosition() - Vec2(size.width / 2, size.height / 2) + node("thanksButton")->getPosition();
  tap(thanksAt);
  frames(2);
  EXPECT_EQ(screen(), GetParam().scene);
  EXPECT_FALSE(hostCalled("ShowInterstitial"));

  ASSERT_EQ(win(), GetParam().steps);
  wait(GetParam().flyBackWait + 2.3);
  audio().clearCalls();
  tap("thanksButton");
  frames(1);
  EXPECT_TRUE(hostCalled("ShowInterstitial"));
  EXPECT_TRUE(played(kButtonSound));
  EXPECT_EQ(screen(), "MinigamesDialogueScene");
}

INSTANTIATE_TEST_SUITE_P(
    Games, BothMiniGames,
    ::testing::Values(GameCase{"FruitsMiniGame", 25, 1.5f, "fruits.", &MiniGamePlay::catchGood,
                               &MiniGamePlay::catchPoop, &MiniGamePlay::catchGood},
                      GameCase{"HammerMiniGame", 20, 0.7f, "popups.", &MiniGamePlay::whackAnimal,
                               &MiniGamePlay::whackBomb, &MiniGamePlay::whackAnimalInCompany}),
    [](const ::testing::TestParamInfo<GameCase>& info) { return std::string(info.param.scene); });

// ---------------------------------------------------------------------------------------------------
// Catch fruits on its own.

namespace {

class Fruits : public MiniGamePlay {
 protected:
  void start() {
    open("FruitsMiniGame");
    ASSERT_NE(game(), nullptr);
  }
};

}  // namespace

TEST_F(Fruits, BuildsTheGameKitAndTheBasket) {
  start();
  const float barWidth = node("gameBar")->getContentSize().width;
  ASSERT_NO_FATAL_FAILURE(expectLayout(fruitsKitLayout()));
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"background", "fruitsminigame/bg.png", {320, 480}, 0, 1, true},
      {"basketBack", "fruitsminigame/basket_back.png", {319.54395f, 199.92715f}, 0, 1, true},
      {"basketFront", "fruitsminigame/basket_front.png", {320, 200.69812f}, 3, 1, true},
      {"gameBar", "fruitsminigame/minigames_bar.png", {640 - 10 - barWidth / 2, 480}, 1, 0.9f, true},
      {"thanksButton", "fruitsminigame/thanks_btn.png", kAnyPlace, 1, 1, true},
  }));
  // The thanks button sits in its dialog, half across and a quarter up.
  const engine::Size dialog = node("greatJobDialog")->getContentSize();
  EXPECT_EQ(node("thanksButton")->getPosition(), Vec2(dialog.width / 2, dialog.height / 4));
  EXPECT_FLOAT_EQ(node("gameBar")->getRotation(), 0);  // upright on the right edge
  auto* progress = dynamic_cast<engine::ProgressTimer*>(node("gameProgress"));
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->getSprite()->getTextureName(), "fruitsminigame/minigames_bar_fill.png");
  EXPECT_FLOAT_EQ(progress->getPercentage(), 0);

  // The catch points: hidden markers on the basket's front.
  const struct {
    const char* name;
    Vec2 at;
  } points[] = {
      {"catchCentre", {77.5f, 114.67827f}}, {"catchRight", {125, 134.67827f}}, {"catchLeft", {30, 134.67827f}}};
  for (const auto& p : points) {
    SCOPED_TRACE(p.name);
    Node* marker = node(p.name);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getParent(), node("basketFront"));
    EXPECT_EQ(marker->getPosition(), p.at);
    EXPECT_EQ(marker->getContentSize(), engine::Size(30, 20));
    EXPECT_FALSE(marker->isVisible());
  }

  auto* burst = dynamic_cast<engine::ParticleExplosion*>(idleStarBurst(15, 25));
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->getTotalParticles(), 10);
  EXPECT_EQ(burst->getPosVar(), Vec2(50, 50));
  EXPECT_FLOAT_EQ(burst->getDuration(), 0.25f);
  EXPECT_FLOAT_EQ(burst->getLife(), 0);
  EXPECT_FLOAT_EQ(burst->getLifeVar(), 0.5f);
  ASSERT_NE(burst->getTexture(), nullptr);
  EXPECT_EQ(burst->getTexture()->name(), "hammerminigame/particle_texture.png");

  EXPECT_TRUE(game()->isRunning());
  EXPECT_TRUE(game()->isTouchEnabled());
  EXPECT_TRUE(game()->isKeypadEnabled());
}

TEST_F(Fruits, ItemsFallStraightDownInTheirKindsTimeAndLeaveBelowTheScreen) {
  start();
  slide(-1000);  // nothing is caught
  constexpr int kWatched = 10;
  int appeared[kWatched + 1] = {}, landed[kWatched + 1] = {};
  std::vector<engine::RefPtr<Sprite>> seen(kWatched + 1);
  std::vector<float> xs(kWatched + 1);
  for (int f = 1; f <= 60 * 14; ++f) {
    frames(1);
    for (int n = 1; n <= kWatched; ++n) {
      if (!appeared[n]) {
        auto* s = dynamic_cast<Sprite*>(node("fruits." + std::to_string(n)));
        if (!s) continue;
        appeared[n] = f;
        seen[n] = s;
        xs[n] = s->getPositionX();
        SCOPED_TRACE(s->getName());
        EXPECT_EQ(s->getLocalZOrder(), 1);
        ASSERT_GE(s->getTag(), 1);
        ASSERT_LE(s->getTag(), FruitsMiniGame::kKinds);
        EXPECT_EQ(s->getTextureName(), FruitsMiniGame::kindPicture(s->getTag() - 1));
        EXPECT_GE(xs[n], 0.1f * 640);
        EXPECT_LT(xs[n], 0.85f * 640);
        EXPECT_NEAR(s->getPositionY(), 960 + 50, fallSpeed(s) / 60 + 0.01);
      } else if (!landed[n] && seen[n]->getPositionY() == -seen[n]->getContentSize().height) {
        landed[n] = f;
      }
    }
  }
  bool poop = false, fruit = false;
  for (int n = 1; n <= kWatched; ++n) {
    Sprite* s = seen[n];
    ASSERT_NE(s, nullptr) << n;
    SCOPED_TRACE(s->getName());
    if (n > 1) {
      EXPECT_EQ(appeared[n] - appeared[n - 1], 45) << "one every 0.75 s";
    }
    // 5 s for every kind but the poop, which drops in 3 s; then, just below the screen, it leaves.
    const int seconds = s->getTag() == kPoop ? 3 : 5;
    EXPECT_FLOAT_EQ(FruitsMiniGame::kindFallTime(s->getTag() - 1), seconds);
    EXPECT_NEAR(landed[n] - appeared[n], seconds * 60, 1);
    EXPECT_FLOAT_EQ(s->getPositionX(), xs[n]);
    EXPECT_FLOAT_EQ(s->getPositionY(), -s->getContentSize().height);
    EXPECT_EQ(s->getParent(), nullptr);
    (s->getTag() == kPoop ? poop : fruit) = true;
  }
  EXPECT_TRUE(poop && fruit) << "the watched items should hold both fall times";
}

TEST_F(Fruits, TheBasketFollowsTheFingerSidewaysOnly) {
  start();
  Node* front = node("basketFront");
  Node* back = node("basketBack");
  press({100, 600});  // a touch that begins does not move it
  frames(1);
  EXPECT_FLOAT_EQ(front->getPositionX(), 320);
  EXPECT_FLOAT_EQ(back->getPositionX(), 319.54395f);
  // No clamp, no easing: straight under the finger, off the edges as well.
  for (float x : {450.0f, -50.0f, 700.0f}) {
    move({x, 600});
    frames(1);
    EXPECT_FLOAT_EQ(front->getPositionX(), x);
    EXPECT_FLOAT_EQ(back->getPositionX(), x);
    EXPECT_FLOAT_EQ(front->getPositionY(), 200.69812f);
    EXPECT_FLOAT_EQ(back->getPositionY(), 199.92715f);
  }
  release({700, 600});
}

TEST_F(Fruits, TheMiddleTakesAnItemStraightInAndEitherRimRollsItIn) {
  struct Case {
    const char* where;
    const char* point;  // the catch point put under the item
    bool rolls;
    float turn;
  };
  const Case cases[] = {
      {"middle", "catchCentre", false, 0},
      {"right rim", "catchRight", true, -90},
      {"left rim", "catchLeft", true, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    restart();
    start();
    const float offset = basket()->getPositionX() - catchPoint(c.point).x;
    engine::RefPtr<Sprite> item = catchHere(false, offset);
    ASSERT_NE(item.get(), nullptr);
    const Vec2 basketAt = basket()->getPosition();
    EXPECT_NEAR(basketAt.x, item->getPositionX() + offset, 0.01);

    // The burst of the kind's colour, just above the basket.
    auto* burst = dynamic_cast<engine::ParticleSystem*>(node("starBurst"));
    EXPECT_TRUE(burst->isActive());
    EXPECT_EQ(burst->getPosition(), Vec2(basketAt.x, basketAt.y + 75));
    const engine::Color4F colours[] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {139 / 255.0f, 0, 139 / 255.0f, 1},
                                       {184 / 255.0f, 134 / 255.0f, 11 / 255.0f, 1}, {1, 1, 0, 1}};
    EXPECT_EQ(burst->getStartColor(), colours[item->getTag() - 1]);
    EXPECT_EQ(burst->getEndColor(), colours[item->getTag() - 1]);

    engine::RefPtr<Node> roll = node("rollingFruit");
    if (!c.rolls) {
      // Straight in: it goes on a moment, then hides and goes.
      EXPECT_EQ(roll.get(), nullptr);
      EXPECT_NE(item->getParent(), nullptr);
      EXPECT_TRUE(item->isVisible());
      wait(0.05);
      EXPECT_TRUE(item->isVisible());
      wait(0.1);
      EXPECT_FALSE(item->isVisible());
      frames(2);
      EXPECT_EQ(item->getParent(), nullptr);
    } else {
      // The falling item goes at once; a copy behind the basket's front rolls to its middle.
      EXPECT_EQ(item->getParent(), nullptr);
      ASSERT_NE(roll.get(), nullptr);
      auto* copy = dynamic_cast<Sprite*>(roll.get());
      EXPECT_EQ(copy->getTextureName(), item->getTextureName());
      EXPECT_EQ(roll->getParent(), basket());
      EXPECT_EQ(roll->getLocalZOrder(), -1);
      const Vec2 startWorld = basket()->convertToWorldSpace(roll->getPosition());
      EXPECT_NEAR(startWorld.x, item->getPositionX(), 4);  // where the item was (one frame on)
      wait(0.3);
      EXPECT_NEAR(roll->getRotation(), c.turn, 0.01);
      EXPECT_TRUE(roll->isVisible());
      wait(0.25);
      const engine::Size b = basket()->getContentSize();
      EXPECT_EQ(roll->getPosition(), Vec2(b.width / 2, b.height / 2));
      EXPECT_FALSE(roll->isVisible());
      EXPECT_EQ(node("rollingFruit"), nullptr);
    }
    wait(0.2);
    EXPECT_NEAR(bar(), 4, 0.01);
    EXPECT_EQ(plays(kCollectSound), 1);
  }
}
