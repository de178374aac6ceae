// Start-up, the splash, the application's lifecycle, the item register and the star fly-back.
#include "tests/game/GameFixture.h"

#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "game/frontend/SelectionScene.h"
#include "game/frontend/StoryDialogueScene.h"
#include "game/minigames/MinigamesDialogueScene.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/InventoryManager.h"
#include "game/shell/StarCounter.h"

using namespace engine;

namespace {

class Shell : public GameFixture {};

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

  settings().setIntegerForKey("stars", 4);
  settings().flush();
  layer->setTouchEnabled(false);
  game::StarFlyBackLook look;
  look.overlay = layer->overlay;
  game::startStarFlyBack(layer, layer->counter, look);
  EXPECT_TRUE(layer->overlay->isVisible());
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

}  // namespace
