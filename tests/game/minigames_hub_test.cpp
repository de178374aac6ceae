// The mini-games hub as a player meets it (buttons, the way back, the video star) and the small bar
// layer of the X-ray hunt.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "game/minigames/MiniGameBarLayer.h"
#include "game/minigames/MinigamesDialogueScene.h"
#include "game/shell/ALX.h"

using engine::Vec2;

namespace {

constexpr const char* kNavigate = "sounds/btnsound.mp3";
constexpr const char* kClick = "sounds/birthday_candle pick up.mp3";

// Every hub test shares this fixture. It collects warnings while a test runs and offers helpers
// that read the running screen, so the tests can steer by node names instead of holding scene
// pointers across screen changes.
class MinigamesHub : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The sink goes in after the base set-up and keeps lines of level Warn and above, because
    // expectSwitchedTo later searches them for the name of a screen that could not be opened.
    engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
      if (level >= engine::LogLevel::Warn) warnings.push_back(line);
    });
  }
  // Opens the screen fresh, also when another one is running.
  void enter(const std::string& className) {
    // A loop can call this in each round: the first round finds nothing running and opens the
    // screen, later rounds replace whatever the round before left behind.
    if (!running()) {
      open(className);
      return;
    }
    ASSERT_TRUE(game::switchTo(className));
    // The new screen is looked for only after a frame has run, since the switch is not expected to
    // show before that.
    frames(1);
    ASSERT_EQ(screen(), className);
  }
  MinigamesDialogueScene* hub() const {
    auto* s = running();
    // The hub is expected as the first child of the running scene. The result is null when nothing
    // runs, when the scene is empty or when that child is of another type, so tests check it
    // before the first use.
    return s && !s->getChildren().empty() ? dynamic_cast<MinigamesDialogueScene*>(s->getChildren().front()) : nullptr;
  }
  std::string counterText() const {
    auto* label = dynamic_cast<engine::Label*>(node("starCount"));
    // A missing label gives a readable text that matches no star count, so the comparison fails
    // with a clear message instead of a crash.
    return label ? label->getString() : "<none>";
  }
  bool sent(const std::string& event) const { return hostCalled("SendFlurryinfo", &event); }
  bool warned(const std::string& text) const {
    for (const auto& w : warnings)
      if (w.find(text) != std::string::npos) return true;
    return false;
  }
  // The player lands on `className`, or stays here with a log line when this build lacks that screen.
  void expectSwitchedTo(const std::string& className, const std::string& from) {
    frames(1);
    // The registry decides which outcome is right. Without FruitsMiniGame, for instance, the
    // screen must still be MinigamesDialogueScene and some warning must contain "FruitsMiniGame".
    if (engine::SceneRegistry::getInstance().has(className)) {
      EXPECT_EQ(screen(), className);
    } else {
      EXPECT_EQ(screen(), from);
      EXPECT_TRUE(warned(className)) << className;
    }
  }

  // Filled by the log sink and not emptied between the rounds of a test. The game names looked for
  // do not contain one another, so a warning from an earlier round cannot pass for a later one.
  std::vector<std::string> warnings;
};

TEST_F(MinigamesHub, BuildsItsButtonsCounterAndVideoButton) {
  open("MinigamesDialogueScene");
  EXPECT_TRUE(sent("Minigames_SelectionScreen_Load"));
  ASSERT_NE(hub(), nullptr);
  // The cast gives the address of the hub's delegate base, which can differ from the hub's own
  // address when a class has several bases.
  EXPECT_EQ(ALX::sharedALX()->getDelegate(), static_cast<ALXAdLoadDelegate*>(hub()));
  EXPECT_TRUE(hub()->isKeypadEnabled());
  EXPECT_TRUE(hub()->isTouchEnabled());

  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"background", "minigamesdialogue/bg.jpg", {320, 480}, 0, std::nullopt, true, 0},
      {"gameButtons.1", "minigamesdialogue/1.png", {169.26f, 566.1939f}, 1, std::nullopt, true, 1},
      {"gameButtons.2", "minigamesdialogue/2.png", {470.7417f, 566.1939f}, 1, std::nullopt, true, 2},
      {"gameButtons.3", "minigamesdialogue/3.png", {169.26f, 285}, 1, std::nullopt, true, 3},
      {"gameButtons.4", "minigamesdialogue/4.png", {470.7417f, 285}, 1, std::nullopt, true, 4},
      {"gameButtons.5", "minigamesdialogue/5.png", {591.744f, 818}, 1, std::nullopt, true, 5},
      {"darkOverlay", "dressupscene/blackbg.png", {320, 480}, 1, std::nullopt, false, 0},
      {"starCounter", "selectionscene/total stars_hud_bg.png", {321.69348f, 813}, 5, std::nullopt, true, 0},
  }));
  EXPECT_EQ(node("plusButton"), nullptr);  // the hub's counter has no plus button
  EXPECT_EQ(counterText(), "2");

  auto* video = dynamic_cast<engine::Sprite*>(node("videoButton"));
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->getTextureName(), "selectionscene/characterunlock/watch video win stars_btn.png");
  EXPECT_FLOAT_EQ(video->getPositionX(), 320);
  // The height follows from the picture's size: a button 100 high would have to stand at y = 65.
  EXPECT_FLOAT_EQ(video->getPositionY(), video->getContentSize().height / 2 + 15);
  EXPECT_EQ(video->getLocalZOrder(), 1);
}

TEST_F(MinigamesHub, GameButtonsSendTheirEventAndOpenTheirGame) {
  struct Case {
    const char* button;
    const char* event;
    const char* game;
  };
  const Case cases[] = {
      {"gameButtons.1", "Minigames_CatchFruits_Load", "FruitsMiniGame"},
      {"gameButtons.2", "Minigames_WhackPets_Load", "HammerMiniGame"},
      {"gameButtons.3", "Minigames_PopBalloons_Load", "PopBaloonMiniGame"},
      {"gameButtons.4", "Minigames_CarRacing_Load", "CarRacingMiniGame"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    enter("MinigamesDialogueScene");
    // Both records are emptied after the hub has loaded, so the sound and event found below can
    // only come from this tap.
    audio().clearCalls();
    desktopHost().clearCalls();
    tap(c.button);
    EXPECT_TRUE(played(kNavigate));
    EXPECT_TRUE(sent(c.event));
    // Only the tapped button's event goes out.
    for (const auto& other : cases)
      if (other.event != c.event) {
        // The condition above compares pointers, not text. That is enough here because each row
        // holds its own, different event name.
        EXPECT_FALSE(sent(other.event)) << other.event;
      }
    expectSwitchedTo(c.game, "MinigamesDialogueScene");
  }
}

TEST_F(MinigamesHub, ReturnsToSelectionOnceThenToTheMenu) {
  struct Case {
    const char* way;
    bool closeButton;  // else the back key
  };
  for (const Case c : {Case{"close button", true}, Case{"back key", false}}) {
    SCOPED_TRACE(c.way);
    auto leave = [&] {
      audio().clearCalls();
      if (c.closeButton) tap("gameButtons.5");
      else engine::Director::getInstance()->handleKeyBack();
      frames(1);
      EXPECT_EQ(played(kNavigate), c.closeButton);  // the back key makes no sound
    };

    MinigamesDialogueScene::flagselection = true;  // as the earn-more-stars dialog sets it
    enter("MinigamesDialogueScene");
    leave();
    EXPECT_EQ(screen(), "SelectionScene");
    EXPECT_FALSE(MinigamesDialogueScene::flagselection);

    // The flag is not set again. The first exit used it up, so the same way out now leads to the
    // menu.
    enter("MinigamesDialogueScene");
    leave();
    EXPECT_EQ(screen(), "MenuScene");
    EXPECT_FALSE(MinigamesDialogueScene::flagselection);
  }
}

TEST_F(MinigamesHub, AGameAndBackKeepsTheWayToSelection) {
  // The flag is static and so outlives the hub that is destroyed when a game opens. Only the final
  // exit to the selection may use it up, not the trips in between.
  MinigamesDialogueScene::flagselection = true;
  open("MinigamesDialogueScene");
  tap("gameButtons.3");
  frames(1);
  ASSERT_EQ(screen(), "PopBaloonMiniGame");
  engine::Director::getInstance()->handleKeyBack();
  frames(1);
  ASSERT_EQ(screen(), "MinigamesDialogueScene");
  EXPECT_TRUE(MinigamesDialogueScene::flagselection);

  // Into the game again, out through its close button this time.
  tap("gameButtons.3");
  frames(1);
  ASSERT_EQ(screen(), "PopBaloonMiniGame");
  tap("closeButton");
  frames(1);
  ASSERT_EQ(screen(), "MinigamesDialogueScene");
  EXPECT_TRUE(MinigamesDialogueScene::flagselection);

  tap("gameButtons.5");
  frames(1);
  EXPECT_EQ(screen(), "SelectionScene");
}

TEST_F(MinigamesHub, AWatchedVideoPaysOneStarThatFliesIntoTheCounter) {
  settings().setIntegerForKey("stars", 4);
  open("MinigamesDialogueScene");
  tap("videoButton");
  EXPECT_TRUE(played(kClick));
  EXPECT_TRUE(sent("MiniGames_Sel_VideoAd"));
  EXPECT_TRUE(hostCalled("showRewardedVideo"));

  // The desktop host finishes its video after a second; the star is saved at once.
  wait(host::DesktopHost::kVideoSeconds);
  frames(1);
  ASSERT_EQ(settings().getIntegerForKey("stars", 0), 5);
  EXPECT_FALSE(hub()->isTouchEnabled());
  // Payment and show are separate: 5 is already saved while the star has yet to appear and the
  // counter still lags behind.
  EXPECT_EQ(node("flyingStar"), nullptr);

  wait(0.5);
  engine::Node* star = node("flyingStar");
  ASSERT_NE(star, nullptr);
  EXPECT_TRUE(node("darkOverlay")->isVisible());
  EXPECT_EQ(counterText(), "4");

  // This ends about 2.65 s after the payment and the next wait about 2.75 s after it, so the
  // landing is pinned to that tenth of a second.
  wait(2.15);
  EXPECT_EQ(counterText(), "4");  // still flying
  wait(0.1);
  EXPECT_EQ(counterText(), "5");
  // The pointer taken before the flight is still used here, so the star must be hidden on landing,
  // not removed.
  EXPECT_NEAR(star->getPositionX(), 269.58954f, 0.01f);
  EXPECT_NEAR(star->getPositionY(), 813, 0.01f);
  EXPECT_FALSE(star->isVisible());
  EXPECT_TRUE(hub()->isTouchEnabled());
  EXPECT_TRUE(played("sounds/task complete task.mp3"));
  EXPECT_TRUE(node("darkOverlay")->isVisible());
  wait(1.05);
  EXPECT_FALSE(node("darkOverlay")->isVisible());

  // Extra time in which a second payment would show up.
  wait(3);
  EXPECT_EQ(settings().getIntegerForKey("stars", 0), 5);  // once
  EXPECT_EQ(counterText(), "5");
}

// What the child watched for is paid even when the hub is gone by the end of the video.
TEST_F(MinigamesHub, AVideoFinishedAfterLeavingStillPaysItsStar) {
  settings().setIntegerForKey("stars", 4);
  open("MinigamesDialogueScene");
  tap("videoButton");
  // The hub is left while its video is still running, so the reward has to arrive without it.
  tap("gameButtons.5");
  frames(1);
  ASSERT_EQ(screen(), "MenuScene");
  wait(host::DesktopHost::kVideoSeconds + 3);
  EXPECT_EQ(settings().getIntegerForKey("stars", 0), 5);
  settings().setDirectory(settings().getDirectory());  // read back from disk: it was flushed
  EXPECT_EQ(settings().getIntegerForKey("stars", 0), 5);
}

TEST_F(MinigamesHub, ADoubleTapOnTheVideoButtonAsksForOneVideo) {
  // In this mode no video finishes, so the pending count equals the number of requests made.
  desktopHost().setVideoMode(host::DesktopHost::VideoMode::Never);
  open("MinigamesDialogueScene");
  tap("videoButton");
  tap("videoButton");
  EXPECT_EQ(desktopHost().pendingVideos(), 1u);
  // Once the repeat time has passed a tap counts again. The first video is still pending, which
  // makes two.
  wait(ALX::kRepeatSeconds);
  tap("videoButton");
  EXPECT_EQ(desktopHost().pendingVideos(), 2u) << "a later tap asks again";
}

TEST(MiniGameBarLayerTest, FrameAcrossTheTopAndAFillThatGrowsWithTheScale) {
  // This test has no fixture, so it resets the director itself, before and after.
  engine::Director::getInstance()->reset();
  engine::RefPtr<MiniGameBarLayer> bar = MiniGameBarLayer::create();
  ASSERT_NE(bar.get(), nullptr);
  auto* frame = dynamic_cast<engine::Sprite*>(bar->getChildByName("barFrame"));
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->getTextureName(), "cleaningscene/bar/1.png");
  EXPECT_EQ(frame->getPosition(), Vec2(320, 820));
  EXPECT_EQ(frame->getLocalZOrder(), 10);
  EXPECT_FLOAT_EQ(frame->getRotation(), 90);
  auto* fill = dynamic_cast<engine::Sprite*>(frame->getChildByName("barFill"));
  ASSERT_NE(fill, nullptr);
  EXPECT_EQ(fill->getTextureName(), "cleaningscene/bar/2.png");
  // Anchored at the middle of its lower edge, the fill keeps its foot in place and grows in one
  // direction only.
  EXPECT_EQ(fill->getAnchorPoint(), Vec2(0.5f, 0));
  EXPECT_EQ(fill->getPosition(), Vec2(22.99643f, 18.64029f));
  EXPECT_FLOAT_EQ(bar->getBarScale(), 0);

  struct Case {
    float given, kept;
  };
  // Values inside 0 to 1 are kept, 7/6 is cut to 1 and -0.5 raised to 0. NaN needs its own row
  // because every ordering comparison with it is false, so a plain clamp would let it through.
  for (const Case c : {Case{1.0f / 6, 1.0f / 6}, Case{1, 1}, Case{7.0f / 6, 1}, Case{-0.5f, 0},
                       Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
    SCOPED_TRACE(c.given);
    bar->setBarScale(c.given);
    EXPECT_FLOAT_EQ(bar->getBarScale(), c.kept);
    EXPECT_FLOAT_EQ(fill->getScaleY(), c.kept);
    EXPECT_FLOAT_EQ(fill->getScaleX(), 1);
  }
  engine::Director::getInstance()->reset();
}

}  // namespace
