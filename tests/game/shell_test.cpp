// Start-up, the splash, the application's lifecycle, the item register and the star fly-back.
#include "tests/game/GameFixture.h"

#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Compositor.h"
#include "engine/scene/Label.h"
#include "engine/scene/Transition.h"
#include "game/frontend/SelectionScene.h"
#include "game/frontend/StoryDialogueScene.h"
#include "game/minigames/MinigamesDialogueScene.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/InventoryManager.h"
#include "game/shell/StarCounter.h"
#include "game/shell/Stars.h"

using namespace engine;

namespace {

// Adds one helper to the shared fixture: it boils a scene change down to a short string, so the
// flow table further down can compare destination, kind and length of a switch in a single string
// check.
class Shell : public GameFixture {
 protected:
  // How the running screen gives way after `trigger`: "stays" when nothing switched within `seconds`,
  // else the new screen and "cut", or the transition with its kind and length ("MenuScene fade-black
  // 1s", "StoryDialogueScene slide-in-right 1s").
  std::string watchSwitch(const std::function<void()>& trigger, double seconds) {
    // The old scene pointer is kept only for comparison. The loop steps a frame at a time and ends
    // as soon as another scene is running, so `seconds` limits the wait for a switch to begin, not
    // the transition after it. At 60 frames a second, 0.5 allows 30 frames.
    Scene* from = running();
    trigger();
    for (int i = 0; i < static_cast<int>(seconds * 60) && running() == from; ++i) frames(1);
    if (running() == from) return "stays";
    // A transition runs as a scene of its own between the old and the new one. If the cast fails,
    // the new screen replaced the old one directly, which is a cut.
    auto* t = dynamic_cast<TransitionScene*>(running());
    if (!t) return screen() + " cut";
    char length[32];
    // `%g` drops trailing zeros, so a duration of 1 gives " 1s" and 0.5 gives " 0.5s". The leading
    // space separates it from the kind when the parts are joined.
    std::snprintf(length, sizeof length, " %gs", static_cast<double>(t->getDuration()));
    while (running() == t && t->progress() < 0.25f) frames(1);
    // Positions are sampled a quarter of the way in, while sliding scenes are still away from x =
    // 0. An incoming scene right of zero with the outgoing one left of it is a slide from the
    // right. Both left-hand kinds have `in < 0`, so the slide, which also needs `out > 0`, has to
    // be tested before the move-in.
    const float in = t->getInScene()->getPositionX();
    const float out = t->getOutScene() ? t->getOutScene()->getPositionX() : 0;
    std::string how;
    if (in > 0 && out < 0) how = "slide-in-right";
    else if (in < 0 && out > 0) how = "slide-in-left";
    else if (in < 0) how = "move-in-left";
    else {
      // Halfway through a fade the whole screen is its colour.
      while (running() == t && t->progress() < 0.5f) frames(1);
      // Neither scene is displaced in the recognised ways, so colour decides. The frame is drawn
      // off to the side and its centre pixel read; the three channels add up to 0 to 765, and a
      // margin of 30 at either end tolerates a midpoint that is not exactly black or white.
      Compositor c;
      Director::getInstance()->drawScene(c);
      const auto px = c.pixelRGBA(320, 480);
      const int sum = px[0] + px[1] + px[2];
      how = sum < 30 ? "fade-black" : sum > 735 ? "fade-white" : "fade-other";
    }
    // Lets the transition finish before the destination's name is read, with a cap of 600 frames,
    // ten seconds at 60 a second, so one that never ends cannot hang the test.
    for (int i = 0; i < 600 && running() == t; ++i) frames(1);
    return screen() + " " + how + length;
  }
};

// These are static members, shared by the whole process. `SceneFlowTable` assigns two of them
// later, and gtest runs a suite in declaration order by default, so this check has to stay ahead
// of it.
TEST_F(Shell, FreshProcessStartsWithTheInitialPlayState) {
  EXPECT_EQ(SelectionScene::characterseleted, 1);
  EXPECT_EQ(StoryDialogueScene::SCENETAG, 1);
  EXPECT_FALSE(MinigamesDialogueScene::flagselection);
  EXPECT_FALSE(SelectionScene::flagnextpatient);
}

TEST_F(Shell, StartUpShowsTheSplashForThreeSecondsThenTheMenu) {
  AppDelegate app;
  ASSERT_TRUE(app.applicationDidFinishLaunching());
  Director* d = Director::getInstance();
  EXPECT_EQ(d->getWinSize(), Size(640, 960));
  EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60);
  EXPECT_EQ(screen(), "SplashScene");
  auto* bg = dynamic_cast<Sprite*>(node("background"));
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->getTextureName(), "splash/bg.png");
  EXPECT_EQ(bg->getPosition(), Vec2(320, 480));
  // The two waits bracket the three-second mark: still the splash at 2.9 s, the menu by 3.1 s.
  wait(2.9);
  EXPECT_EQ(screen(), "SplashScene");
  wait(0.2);
  if (SceneRegistry::getInstance().has("MenuScene")) {
    EXPECT_EQ(screen(), "MenuScene");
  }
}

TEST_F(Shell, BackgroundStopsTheLoopAndPausesSoundForegroundResumes) {
  AppDelegate app;
  app.applicationDidFinishLaunching();
  AudioEngine::getInstance().playBackgroundMusic("sounds/bgmusic.mp3", true);
  app.applicationDidEnterBackground();
  EXPECT_FALSE(Director::getInstance()->isAnimating());
  EXPECT_TRUE(audio().isMusicPaused());
  EXPECT_TRUE(audio().effectsPaused());
  // The frame counter shows that the loop has really stopped: asking for ten more frames must
  // leave it unchanged.
  const uint64_t before = Director::getInstance()->getTotalFrames();
  frames(10);
  EXPECT_EQ(Director::getInstance()->getTotalFrames(), before);
  app.applicationWillEnterForeground();
  EXPECT_TRUE(Director::getInstance()->isAnimating());
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
  EXPECT_FALSE(audio().effectsPaused());
}

TEST_F(Shell, ItemRegisterUsesTheValuePlusOneAndLogsTheName) {
  InventoryManager* inv = InventoryManager::getInstance();
  EXPECT_FALSE(inv->CheckitemUnLock(TOY_ITEM_1));
  std::vector<std::string> lines;
  // The sink holds a reference to the local `lines`, so it is removed before that vector goes out
  // of scope. Removing it right after the unlock also keeps other messages out of the exact
  // comparison below.
  setLogSink([&](LogLevel, const std::string& m) { lines.push_back(m); });
  inv->Unlockitem(TOY_ITEM_1);
  setLogSink(nullptr);
  EXPECT_TRUE(settings().getBoolForKey("unlock_item_11", false));
  EXPECT_TRUE(inv->CheckitemUnLock(TOY_ITEM_1));
  EXPECT_FALSE(inv->CheckitemUnLock(TOY_ITEM_2));
  EXPECT_EQ(lines, std::vector<std::string>{"unlocking item = TOY_ITEM_1"});
  // The write is on disk at once.
  settings().setDirectory(settings().getDirectory());
  EXPECT_TRUE(settings().getBoolForKey("unlock_item_11", false));
}

// A bare screen with a counter, to watch the fly-back on its own.
class CounterProbe : public Layer {
 public:
  bool init() override {
    if (!Layer::init()) return false;
    counter = game::StarCounter::build(this, game::StarCounterLook{});
    // The overlay starts hidden, so its becoming visible can be put down to the fly-back.
    overlay = Sprite::create("dressupscene/blackbg.png");
    overlay->setVisible(false);
    addChild(overlay, 2);
    return true;
  }
  game::StarCounter counter;
  Sprite* overlay = nullptr;
};

TEST_F(Shell, FlyBackShowsTheNewCountOnlyWhenTheStarLands) {
  settings().setIntegerForKey("stars", 3);
  auto* layer = createObject<CounterProbe>();
  Scene* s = Scene::create();
  s->addChild(layer);
  Director::getInstance()->runWithScene(s);
  frames(1);
  EXPECT_EQ(layer->counter.label->getString(), "3");

  // The stored count moves to 4 before the flight begins while the label still reads 3; that gap
  // is what the test watches.
  settings().setIntegerForKey("stars", 4);
  settings().flush();
  // Touch is switched off here by the test, so finding it on again after the landing shows that
  // the fly-back restored it.
  layer->setTouchEnabled(false);
  game::StarFlyBackLook look;
  look.overlay = layer->overlay;
  game::startStarFlyBack(layer, layer->counter, look);
  EXPECT_TRUE(layer->overlay->isVisible());
  // Checks at 2.15 s and 2.25 s enclose the landing: old count and no touch before it, new count
  // and touch after it.
  wait(2.15);
  EXPECT_EQ(layer->counter.label->getString(), "3");
  EXPECT_FALSE(layer->isTouchEnabled());
  wait(0.1);
  EXPECT_EQ(layer->counter.label->getString(), "4");
  EXPECT_TRUE(layer->isTouchEnabled());
  EXPECT_TRUE(played("sounds/task complete task.mp3"));
  Node* star = node("flyingStar");
  ASSERT_NE(star, nullptr);
  EXPECT_FALSE(star->isVisible());
  EXPECT_NEAR(star->getPositionX(), 269.58954f, 0.01f);
  EXPECT_NEAR(star->getScale(), 0.5f, 0.01f);
  wait(1.0);
  EXPECT_FALSE(layer->overlay->isVisible());  // hidden 1 s after the catch-up
}

// Every switch the shell and the front end make, with its transition; the back key on each of them.
// Awards stop at the largest count instead of wrapping round; a negative hand-edited count reads as
// the default; whatever is stored, the counter's text stays between its star and its plus button.
TEST_F(Shell, StarsSaturateAndTheCounterTextFitsItsFrame) {
  // Starting one below the maximum, the first award reaches it exactly and the second has to leave
  // it there.
  const int most = std::numeric_limits<int>::max();
  settings().setIntegerForKey("stars", most - 1);
  EXPECT_EQ(game::awardStars(1), most);
  EXPECT_EQ(game::awardStars(1), most);
  EXPECT_EQ(game::storedStars(2), most);
  // With -4 stored the count reads as the default 2, so spending 3 is refused and spending 2
  // succeeds. The 0 left behind is a valid count and must not be replaced by the default.
  settings().setIntegerForKey("stars", -4);
  EXPECT_EQ(game::storedStars(2), 2);
  EXPECT_FALSE(game::spendStars(3));
  EXPECT_TRUE(game::spendStars(2));
  EXPECT_EQ(game::storedStars(2), 0);

  // The counts run from one digit to the ten of the largest int. Each is stored before the scene
  // is opened afresh, so the label is built from it.
  for (int stars : {0, 7, 42, 999, 123456, most}) {
    SCOPED_TRACE(stars);
    settings().setIntegerForKey("stars", stars);
    Director::getInstance()->reset();
    open("SelectionScene");
    auto* label = dynamic_cast<Label*>(node("starCount"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), std::to_string(stars));
    const Rect box = label->getBoundingBox();  // in the counter's space
    EXPECT_GE(box.getMinX(), 66) << "over the star icon";
    EXPECT_LE(box.getMaxX(), node("plusButton")->getBoundingBox().getMinX()) << "over the plus button";
    if (stars < 100) {
      EXPECT_NEAR(label->getScale(), 0.7f, 1e-4) << "short counts keep their size";
    }
  }
}

TEST_F(Shell, SceneFlowTable) {
  // A node's position is relative to its parent, so the button's position is converted from the
  // dialog's space to world space before the tap.
  auto tapIn = [this](const char* dialog, const char* button) {
    tap(node(dialog)->convertToWorldSpace(node(button)->getPosition()));
  };
  auto back = [] { Director::getInstance()->handleKeyBack(); };
  auto story = [this](int patient, int stage) {
    SelectionScene::characterseleted = patient;
    StoryDialogueScene::SCENETAG = stage;
    open("StoryDialogueScene");
  };
  // One row is one switch: `setUp` brings up the starting screen, `trigger` causes the change,
  // `within` is the time allowed for it to begin and `expect` is the string `watchSwitch` should
  // return. A "stays" row always uses up its whole `within`.
  struct Row {
    const char* name;
    std::function<void()> setUp, trigger;
    double within;
    const char* expect;
  };
  const Row rows[] = {
      {"splash after 3 s", [&] { open("SplashScene"); }, [] {}, 3.1, "MenuScene cut"},
      {"splash back key", [&] { open("SplashScene"); }, back, 1, "stays"},
      {"menu play", [&] { open("MenuScene"); }, [&] { tap("playButton"); }, 0.5, "SelectionScene cut"},
      {"menu mini-games", [&] { open("MenuScene"); }, [&] { tap("miniGamesButton"); }, 0.5,
       "MinigamesDialogueScene cut"},
      {"menu back key", [&] { open("MenuScene"); }, back, 1, "stays"},
      {"selection home", [&] { open("SelectionScene"); }, [&] { tap("homeButton"); }, 0.5,
       "MenuScene fade-black 1s"},
      {"selection back key", [&] { open("SelectionScene"); }, back, 0.5, "MenuScene cut"},
      {"selection unlocked patient",
       [&] {
         // Has to be written before the scene opens, and inside `setUp`, because the loop clears
         // the settings just before calling it.
         settings().setBoolForKey("characterlock1", true);
         open("SelectionScene");
       },
       [&] { tap("patients.1"); }, 1, "StoryDialogueScene slide-in-right 1s"},
      {"selection earn dialog mini-games",
       [&] {
         open("SelectionScene");
         tap(node("starCounter")->convertToWorldSpace(node("plusButton")->getPosition()));
         wait(0.3);
       },
       [&] { tapIn("earnDialog", "earnMiniGamesButton"); }, 0.5, "MinigamesDialogueScene cut"},
      {"story play, cleaning", [&] { story(1, 1); }, [&] { tap("playButton"); }, 0.5, "CleaningScene cut"},
      {"story play, bath", [&] { story(2, 2); }, [&] { tap("playButton"); }, 0.5, "BathScene cut"},
      {"story play, care", [&] { story(3, 3); }, [&] { tap("playButton"); }, 0.5, "SmallDogCareScene cut"},
      {"story play, dress-up", [&] { story(4, 4); }, [&] { tap("playButton"); }, 0.5,
       "DressupScene fade-black 0.5s"},
      {"story quit yes",
       [&] {
         story(1, 1);
         tap("closeButton");
         wait(0.7);
       },
       [&] { tapIn("quitDialog", "yesButton"); }, 0.5, "MenuScene cut"},
      {"story back key", [&] { story(1, 1); }, back, 1, "stays"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string expect = row.expect;
    // The destination is the text up to the first space: "MenuScene fade-black 1s" gives
    // "MenuScene". "stays" has no space, so `find` returns npos and `substr` keeps the whole word.
    const std::string to = expect.substr(0, expect.find(' '));
    // Stages still being written are skipped until they are part of the build.
    if (to != "stays" && !SceneRegistry::getInstance().has(to)) continue;
    // Each row starts from a reset director and empty settings, so no row depends on an earlier
    // one. `setUp` comes last because it may store settings of its own.
    Director::getInstance()->reset();
    settings().clear();
    settings().setBoolForKey("parentalGate", false);  // home goes straight to the menu
    row.setUp();
    EXPECT_EQ(watchSwitch(row.trigger, row.within), expect);
  }
}

// Every screen the story hub can open for a (stage, patient) pair is part of the build.
TEST_F(Shell, EveryStageOfTheStoryTableIsRegistered) {
  // Covers all 28 pairs of four stages and seven patients. An empty name means no screen for the
  // pair, and the assertion ends the test there.
  for (int stage = 1; stage <= 4; ++stage) {
    for (int patient = 1; patient <= 7; ++patient) {
      const std::string name = game::stageSceneClass(stage, patient);
      SCOPED_TRACE(name);
      ASSERT_FALSE(name.empty());
      EXPECT_TRUE(SceneRegistry::getInstance().has(name)) << "stage " << stage << ", patient " << patient;
    }
  }
  EXPECT_TRUE(SceneRegistry::getInstance().has("XraySkeleton"));
  // Outside the table, stage 0 or patient 8, the lookup answers with an empty string.
  EXPECT_EQ(game::stageSceneClass(0, 1), "");
  EXPECT_EQ(game::stageSceneClass(3, 8), "");
}

}  // namespace
