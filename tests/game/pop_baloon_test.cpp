// Pop balloons, played through touches and time: balloons, their shows, the bar, the win and the ways
// back to the hub.
#include <cmath>
#include <string>

#include "GameFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "game/minigames/PopBaloonMiniGame.h"

using engine::Vec2;

namespace {

constexpr const char* kButtonSound = "fruitsminigame/btnsound.mp3";
constexpr const char* kStarsSound = "popbaloonminigame/task complete task.mp3";

// A host answer whose draws "integer part of r x 999999" come out as `k`: balloon type k mod 6 + 1,
// odd or even as k.
float drawOf(int k) { return (static_cast<float>(k) + 0.5f) / 999999.0f; }

class PopBalloons : public GameFixture {
 protected:
  void start(float hostRandom) {
    desktopHost().setFixedRandom(hostRandom);
    open("PopBaloonMiniGame");
    ASSERT_NE(game(), nullptr);
  }
  PopBaloonMiniGame* game() const {
    auto* s = running();
    return s && !s->getChildren().empty() ? dynamic_cast<PopBaloonMiniGame*>(s->getChildren().front()) : nullptr;
  }
  float bar() const {
    auto* p = dynamic_cast<engine::ProgressTimer*>(node("gameProgress"));
    return p ? p->getPercentage() : -1;
  }
  std::string counterText() const {
    auto* label = dynamic_cast<engine::Label*>(node("starCount"));
    return label ? label->getString() : "<none>";
  }
  std::string balloon(int n) const { return "bubbles." + std::to_string(n); }
  // Waits until balloon `n` has risen fully into view.
  void waitInView(int n) {
    for (int i = 0; i < 600; ++i) {
      engine::Node* b = node(balloon(n));
      if (b && b->getScale() >= 1 && b->getWorldBoundingBox().getMinY() > 0) return;
      frames(1);
    }
    FAIL() << balloon(n) << " never came into view";
  }
  // Waits for balloon `n`, then taps its middle.
  void popBalloon(int n) {
    waitInView(n);
    engine::Node* b = node(balloon(n));
    ASSERT_NE(b, nullptr);
    tap(b->getWorldBoundingBox().center());
  }
  // Runs frames until balloon `n` appears; null when it does not within two seconds. Its position is
  // then still where it was put.
  engine::Node* waitForBalloon(int n) {
    for (int i = 0; i < 120 && !node(balloon(n)); ++i) frames(1);
    return node(balloon(n));
  }
  // The balloon that rose last.
  engine::Node* latestBalloon() const {
    // Popped and flown-off ones have left the scene: the numbers have gaps.
    engine::Node* found = nullptr;
    for (int n = 1; n < 1000; ++n)
      if (engine::Node* b = node(balloon(n))) found = b;
    return found;
  }
  // Pops balloons first .. last, one as each comes into view, letting each bar step finish.
  void popBalloons(int first, int last) {
    for (int n = first; n <= last; ++n) {
      popBalloon(n);
      wait(0.25);
    }
  }
  bool popped(int n) const {
    // A popped balloon grows a little, then vanishes where it stood and leaves the scene.
    return node(balloon(n)) == nullptr;
  }
};

TEST_F(PopBalloons, BuildsTheGameKitAndItsOwnPieces) {
  start(0);
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"background", "popbaloonminigame/bg.jpg", {320, 480}, 0, 1, true},
      {"winBackdrop", "popbaloonminigame/blackbg.png", {320, 480}, 3, 1, false},
      {"gameBar", "popbaloonminigame/minigames_bar.png", {320, 800}, 5, 0.9f, true},
      {"bannerBackdrop", "popbaloonminigame/admob-banner_bg.jpg", {320, 960}, 5, 1, true},
      {"closeButton", "popbaloonminigame/close_btn.png", {588.5458f, 803.3404f}, 5, 1, true},
      {"starCounter", "popbaloonminigame/total stars_hud_bg.png", {321.69348f, 798}, 5, 0, true},
      {"plusButton", "popbaloonminigame/plus_btn.png", {153.74188f, 33.84955f}, 1, 1, false},
      {"greatJobDialog", "popbaloonminigame/great_job_diag.png", {320, 410}, 4, 0, true},
  }));
  EXPECT_FLOAT_EQ(node("gameBar")->getRotation(), 90);
  EXPECT_EQ(node("bannerBackdrop")->getAnchorPoint(), Vec2(0.5f, 1));
  EXPECT_FLOAT_EQ(node("bannerBackdrop")->getScaleY(), 0.9f);

  auto* progress = dynamic_cast<engine::ProgressTimer*>(node("gameProgress"));
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->getParent(), node("gameBar"));
  EXPECT_EQ(progress->getLocalZOrder(), -1);
  EXPECT_EQ(progress->getSprite()->getTextureName(), "popbaloonminigame/minigames_bar_fill.png");
  const engine::Size barSize = node("gameBar")->getContentSize();
  EXPECT_EQ(progress->getPosition(), Vec2(barSize.width / 2, barSize.height / 2));
  EXPECT_EQ(progress->getMidpoint(), Vec2(0, 0));
  EXPECT_EQ(progress->getBarChangeRate(), Vec2(0, 1));
  EXPECT_FLOAT_EQ(progress->getPercentage(), 0);

  auto* label = dynamic_cast<engine::Label*>(node("starCount"));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getFntFile(), "popbaloonminigame/scorefont.fnt");
  EXPECT_EQ(label->getLocalZOrder(), 3);
  EXPECT_EQ(label->getString(), "2");

  engine::Node* dialog = node("greatJobDialog");
  engine::Node* thanks = node("thanksButton");
  ASSERT_NE(thanks, nullptr);
  EXPECT_EQ(thanks->getParent(), dialog);
  EXPECT_EQ(thanks->getPosition(), Vec2(dialog->getContentSize().width / 2, dialog->getContentSize().height / 4));
  EXPECT_EQ(dynamic_cast<engine::Sprite*>(thanks)->getTextureName(), "popbaloonminigame/thanks_btn.png");

  engine::ParticleSystem* burst = idleStarBurst(5, 15);
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(burst->getBlendFunc(), (engine::BlendFunc{engine::kBlendOne, engine::kBlendOneMinusSrcAlpha}));

  auto& frames = engine::SpriteFrameCache::getInstance();
  EXPECT_NE(frames.getSpriteFrameByName("bird flappying_animation0001.png"), nullptr);
  EXPECT_NE(frames.getSpriteFrameByName("copter_animation0003.png"), nullptr);
  EXPECT_TRUE(game()->isRunning());
  EXPECT_TRUE(game()->isTouchEnabled());
  EXPECT_TRUE(game()->isKeypadEnabled());
}

TEST_F(PopBalloons, WithoutAHostEveryRandomChoiceTakesItsFirstOption) {
  host::setCurrentHost(nullptr);  // no host method: every answer is 0
  open("PopBaloonMiniGame");
  wait(0.9);
  EXPECT_EQ(node("bubbles.1"), nullptr);  // one a second
  auto* b = dynamic_cast<engine::Sprite*>(waitForBalloon(1));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getTag(), 1);
  EXPECT_EQ(b->getTextureName(), "popbaloonminigame/baloons/1.png");
  EXPECT_EQ(b->getLocalZOrder(), 2);
  const float half = b->getContentSize().height / 2;
  EXPECT_NEAR(b->getPositionX(), 0.2f * 640, 0.01);
  EXPECT_NEAR(b->getPositionY(), -half, 0.5);

  wait(2);  // half way: the path bends to the left
  EXPECT_LT(b->getPositionX(), 0.2f * 640 - 50);
  EXPECT_EQ(b->getScale(), 1);
  audio().clearCalls();
  tap(b->getWorldBoundingBox().center());
  EXPECT_TRUE(played("popbaloonminigame/bubbleblow2.mp3"));
  EXPECT_FALSE(played("popbaloonminigame/bubbleblow1.mp3"));

  // The popped balloon grows, waits and is gone, from the screen and the scene.
  engine::RefPtr<engine::Node> popped(b);
  wait(0.25);
  EXPECT_EQ(popped->getParent(), nullptr);

  // An unpopped balloon ends its 4 s rise straight above where it started, out of sight, and leaves
  // the scene there instead of swaying for the rest of the game.
  engine::RefPtr<engine::Node> second(node("bubbles.2"));
  ASSERT_NE(second.get(), nullptr);
  wait(2.85);
  EXPECT_NEAR(second->getPositionX(), 0.2f * 640, 0.01);
  EXPECT_NEAR(second->getPositionY(), -half + 960 + 200, 0.5);
  EXPECT_EQ(second->getParent(), nullptr);
  EXPECT_EQ(engine::Director::getInstance()->getActionManager().numberOfRunningActionsInTarget(second), 0u);
}

TEST_F(PopBalloons, HostAnswersPickTypePlacePathAndSound) {
  struct Case {
    float r;
    int type;
    float x;
    bool bendsRight;
    float riseSeconds;
    const char* popSound;
  };
  const Case cases[] = {
      {0.5f, 2, 0.5f * 403.2f + 128, true, 6, "popbaloonminigame/bubbleblow1.mp3"},
      {0.999f, 6, 0.999f * 403.2f + 128, false, 7.996f, "popbaloonminigame/bubbleblow1.mp3"},
      {0.25f, 4, 0.25f * 403.2f + 128, false, 5, "popbaloonminigame/bubbleblow1.mp3"},
      {drawOf(3), 4, 128, false, 4, "popbaloonminigame/bubbleblow1.mp3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.r);
    engine::Director::getInstance()->reset();
    start(c.r);
    wait(0.9);
    engine::RefPtr<engine::Node> b(waitForBalloon(1));  // held: at the top it leaves the scene
    ASSERT_NE(b.get(), nullptr);
    EXPECT_EQ(b->getTag(), c.type);
    EXPECT_NEAR(b->getPositionX(), c.x, 0.01);
    wait(c.riseSeconds / 2);
    EXPECT_EQ(b->getPositionX() > c.x, c.bendsRight);
    wait(c.riseSeconds / 2 + 0.02);
    EXPECT_NEAR(b->getPositionX(), c.x, 0.01);  // the rise is over
    EXPECT_GT(b->getPositionY(), 960);
    EXPECT_EQ(b->getParent(), nullptr);
    // Pop a fresh one while it is on screen.
    wait(1);
    engine::Node* fresh = latestBalloon();
    ASSERT_NE(fresh, nullptr);
    audio().clearCalls();
    tap(fresh->getWorldBoundingBox().center());
    EXPECT_TRUE(played(c.popSound));
  }
}

TEST_F(PopBalloons, EachColourHasItsShowAndSound) {
  struct Case {
    int type;
    int tapDraw;  // the host's draw while the balloon is tapped: odd mirrors, even does not
    const char* show;
    const char* sound;  // played 0.2 s after the pop (the bomb's at once)
    bool mirrored;
    float flyX;  // sign of the horizontal flight, 0 none
    bool burst;
    float barAfter;
  };
  const Case cases[] = {
      {1, 0, "rewardStar", "popbaloonminigame/task complete task.mp3", false, 0, true, 2.5f},
      {2, 1, "duck", "popbaloonminigame/duck_sound.mp3", true, 0, true, 2.5f},
      {2, 0, "duck", "popbaloonminigame/duck_sound.mp3", false, 0, true, 2.5f},
      {3, 1, "bird", "popbaloonminigame/birdsound.mp3", true, -1, true, 2.5f},
      {3, 0, "bird", "popbaloonminigame/birdsound.mp3", false, 1, true, 2.5f},
      {4, 0, "boomText", "popbaloonminigame/bird-crash.mp3", false, 0, false, 0},
      {5, 1, "copter", "popbaloonminigame/copter.mp3", false, -1, false, 2.5f},
      {5, 0, "copter", "popbaloonminigame/copter.mp3", true, 1, false, 2.5f},
      {6, 1, "toyCar", "popbaloonminigame/car_horn.mp3", true, 0, true, 2.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.show) + (c.mirrored ? " mirrored" : ""));
    engine::Director::getInstance()->reset();
    start(drawOf(c.type - 1));
    wait(2);
    engine::Node* b = node("bubbles.1");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->getTag(), c.type);
    const Vec2 at = b->getPosition();
    desktopHost().setFixedRandom(drawOf(c.tapDraw));
    audio().clearCalls();
    press(b->getWorldBoundingBox().center());
    release(b->getWorldBoundingBox().center());

    // Held here too: a show that is over leaves the scene.
    engine::RefPtr<engine::Sprite> show(dynamic_cast<engine::Sprite*>(node(c.show)));
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->getLocalZOrder(), 3);
    EXPECT_EQ(show->isFlipX(), c.mirrored);
    auto* burst = dynamic_cast<engine::ParticleSystem*>(node("starBurst"));
    EXPECT_EQ(burst->isActive(), c.burst);
    EXPECT_EQ(burst->getPosition(), at);
    if (c.type == 4) {
      EXPECT_TRUE(played(c.sound));
      EXPECT_TRUE(show->isVisible());
    } else {
      EXPECT_FALSE(played(c.sound));
      EXPECT_FALSE(show->isVisible());
    }
    EXPECT_TRUE(played(c.tapDraw % 2 ? "popbaloonminigame/bubbleblow1.mp3" : "popbaloonminigame/bubbleblow2.mp3"));

    wait(0.25);
    EXPECT_TRUE(played(c.sound));
    EXPECT_NEAR(bar(), c.barAfter, 0.001);
    if (c.type == 4) {
      wait(0.2);
      EXPECT_EQ(show->getScale(), 0);  // the boom is over and the screen stands still again
      EXPECT_EQ(show->getParent(), nullptr);
      EXPECT_EQ(game()->getPosition(), Vec2(0, 0));
    } else {
      EXPECT_TRUE(show->isVisible());
      const Vec2 before = show->getPosition();
      wait(1);
      if (c.flyX != 0) {
        EXPECT_GT((show->getPositionX() - before.x) * c.flyX, 0);
      } else {
        EXPECT_NEAR(show->getPositionX(), before.x, 0.01);
      }
    }
  }
}

TEST_F(PopBalloons, TheBombShakesTheScreenAndAnEmptyBarStaysEmpty) {
  start(drawOf(3));
  wait(2);
  audio().clearCalls();
  tap(node("bubbles.1")->getWorldBoundingBox().center());
  frames(2);  // 0.05 s after the pop: the screen is at the top of its first shake
  EXPECT_NEAR(game()->getPositionY(), 10, 1.0);
  wait(0.2);
  EXPECT_EQ(game()->getPosition(), Vec2(0, 0));
  EXPECT_FLOAT_EQ(bar(), 0);
  EXPECT_TRUE(played("popbaloonminigame/bird-crash.mp3"));
  EXPECT_TRUE(game()->isRunning());
}

TEST_F(PopBalloons, OverlappingBalloonsPopOnlyTheTopOne) {
  start(0);
  wait(2.5);
  engine::Node* under = node("bubbles.1");
  engine::Node* over = node("bubbles.2");
  ASSERT_NE(over, nullptr);
  for (engine::Node* b : {under, over}) {
    b->stopAllActions();
    b->setPosition(300, 500);
    b->setScale(1);
  }
  tap(Vec2(300, 500));
  wait(0.3);
  EXPECT_TRUE(popped(2));
  EXPECT_EQ(under->getScale(), 1);
  tap(Vec2(300, 500));
  wait(0.3);
  EXPECT_TRUE(popped(1));
  EXPECT_NEAR(bar(), 5, 0.001);
}

TEST_F(PopBalloons, FortyGoodPopsWinExactlyOneStarThatLandsInTheCounter) {
  start(0);
  popBalloons(1, 39);
  EXPECT_NEAR(bar(), 97.5, 0.001);
  EXPECT_TRUE(game()->isRunning());
  EXPECT_FALSE(node("winBackdrop")->isVisible());
  EXPECT_EQ(settings().getIntegerForKey("stars", 2), 2);

  popBalloon(41);  // the 40th pop; balloon 40 is still rising below the 39th's place
  audio().clearCalls();
  wait(0.2);
  // The win.
  EXPECT_FLOAT_EQ(bar(), 100);
  EXPECT_FALSE(game()->isRunning());
  EXPECT_EQ(settings().getIntegerForKey("stars", 0), 3);
  EXPECT_TRUE(node("winBackdrop")->isVisible());
  EXPECT_EQ(node("gameBar")->getLocalZOrder(), 1);  // under the backdrop now
  EXPECT_EQ(node("closeButton")->getLocalZOrder(), 1);
  EXPECT_FALSE(game()->isTouchEnabled());
  EXPECT_TRUE(played("popbaloonminigame/tool_comes in-1.mp3"));
  EXPECT_TRUE(played("popbaloonminigame/cheer.mp3"));
  wait(0.6);
  EXPECT_NEAR(node("starCounter")->getScale(), 1, 0.001);
  EXPECT_NEAR(node("greatJobDialog")->getScale(), 1, 0.001);
  EXPECT_EQ(counterText(), "2");  // the star has not landed yet

  // Everything freezes; nothing new rises.
  engine::Node* last = node("bubbles.40");
  ASSERT_NE(last, nullptr);
  const Vec2 frozenAt = last->getPosition();
  const float frozenTurn = last->getRotation();
  wait(0.6);
  EXPECT_EQ(node("flyingStar"), nullptr);
  wait(0.35);  // the star sets off 1.5 s after the win
  ASSERT_NE(node("flyingStar"), nullptr);
  EXPECT_EQ(dynamic_cast<engine::Sprite*>(node("flyingStar"))->getTextureName(),
            "popbaloonminigame/star_for particle.png");
  audio().clearCalls();
  wait(2.1);
  EXPECT_EQ(counterText(), "2");
  EXPECT_FALSE(game()->isTouchEnabled());
  wait(0.1);
  EXPECT_EQ(counterText(), "3");
  EXPECT_TRUE(game()->isTouchEnabled());
  EXPECT_TRUE(played(kStarsSound));
  EXPECT_TRUE(node("winBackdrop")->isVisible());  // stays behind the dialog
  EXPECT_EQ(last->getPosition(), frozenAt);
  EXPECT_EQ(last->getRotation(), frozenTurn);
  EXPECT_EQ(node("bubbles.43"), nullptr);  // 42 rose just before the win

  // A frozen balloon takes no pop; the star stays one.
  audio().clearCalls();
  tap(last->getWorldBoundingBox().center());
  wait(1);
  EXPECT_FALSE(popped(40));
  EXPECT_FALSE(played("popbaloonminigame/bubbleblow2.mp3"));
  EXPECT_EQ(settings().getIntegerForKey("stars", 0), 3);
  EXPECT_EQ(counterText(), "3");
}

TEST_F(PopBalloons, QuickPopsCanLeaveTheBarShortAndCostMoreBalloons) {
  start(0);
  wait(4.5);  // balloons 2 and 3 are both in view
  popBalloon(2);
  frames(3);
  popBalloon(3);
  wait(0.3);
  EXPECT_GT(bar(), 2.5f);
  EXPECT_LT(bar(), 4.0f);
  const float shortBy = 5.0f - bar();

  popBalloons(4, 41);  // 38 more: two steps' worth, less what the quick pair lost
  EXPECT_NEAR(bar(), 100 - shortBy, 0.01);
  EXPECT_TRUE(game()->isRunning());
  EXPECT_EQ(settings().getIntegerForKey("stars", 2), 2);
  popBalloon(42);
  wait(0.25);
  EXPECT_FALSE(game()->isRunning());
  EXPECT_EQ(settings().getIntegerForKey("stars", 0), 3);
}

TEST_F(PopBalloons, TwoStepsEndingAtTheTopWinOnce) {
  start(0);
  popBalloons(1, 39);
  ASSERT_NEAR(bar(), 97.5, 0.001);
  // Two pops within one step's time at 97.5 %: both steps end at or over the mark.
  waitInView(41);
  popBalloon(40);
  frames(3);
  popBalloon(41);
  wait(0.5);
  EXPECT_FLOAT_EQ(bar(), 100);
  EXPECT_EQ(settings().getIntegerForKey("stars", 0), 3);
}

TEST_F(PopBalloons, TheThanksButtonWorksOnlyOnceTheDialogHasGrown) {
  start(0);
  engine::Node* dialog = node("greatJobDialog");
  engine::Node* thanks = node("thanksButton");
  // Where it will stand once the dialog has grown, and where its own space lies while the dialog is
  // still nothing.
  const Vec2 finalPlace = dialog->getPosition() - Vec2(dialog->getContentSize().width / 2,
                                                        dialog->getContentSize().height / 2) +
                          thanks->getPosition();
  for (Vec2 p : {finalPlace, thanks->getPosition()}) {
    audio().clearCalls();
    tap(p);
    frames(1);
    EXPECT_EQ(screen(), "PopBaloonMiniGame");
    EXPECT_FALSE(played(kButtonSound));
    EXPECT_FALSE(hostCalled("ShowInterstitial"));
  }

  popBalloons(1, 40);
  wait(4);  // the star has landed and touches are back
  ASSERT_TRUE(game()->isTouchEnabled());
  EXPECT_NEAR(thanks->getWorldBoundingBox().center().x, finalPlace.x, 0.01);
  EXPECT_NEAR(thanks->getWorldBoundingBox().center().y, finalPlace.y, 0.01);
  audio().clearCalls();
  tap(finalPlace);
  frames(1);
  EXPECT_TRUE(played(kButtonSound));
  EXPECT_TRUE(hostCalled("ShowInterstitial"));
  EXPECT_EQ(screen(), "MinigamesDialogueScene");
}

TEST_F(PopBalloons, CloseButtonAndBackKeyReturnToTheHub) {
  struct Case {
    const char* way;
    bool won;
    bool backKey;
  };
  const Case cases[] = {
      {"close while playing", false, false},
      {"back key while playing", false, true},
      {"close after the win", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    engine::Director::getInstance()->reset();
    start(0);
    if (c.won) {
      popBalloons(1, 40);
      wait(4);
    } else {
      wait(1.5);
    }
    audio().clearCalls();
    desktopHost().clearCalls();
    if (c.backKey) engine::Director::getInstance()->handleKeyBack();
    else tap(node("closeButton")->getWorldBoundingBox().center());
    frames(1);
    EXPECT_EQ(screen(), "MinigamesDialogueScene");
    EXPECT_EQ(played(kButtonSound), !c.backKey);
    EXPECT_FALSE(hostCalled("ShowInterstitial"));
  }
}

}  // namespace
