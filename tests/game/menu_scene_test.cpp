// The main menu as a player meets it: music, sound toggle, bubbles, buttons and the cross-promotion strip.
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/core/Log.h"
#include "engine/resources/TextureCache.h"
#include "game/frontend/MenuScene.h"
#include "game/shell/AdManager.h"
#include "game/shell/Links.h"

using engine::Color3B;
using engine::Vec2;

namespace {

constexpr const char* kMusic = "sounds/bgmusic.mp3";
// Heard from the buttons that leave the player on the menu: sound, rate and the promotion icons.
constexpr const char* kClick = "sounds/birthday_candle pick up.mp3";
// Heard from the buttons that open another screen, play and mini games.
constexpr const char* kNavigate = "sounds/btnsound.mp3";
constexpr const char* kPop = "sounds/baby bath_bubble pop 2.mp3";

// The menu's own draws for its first bubble, in the order the menu makes them.
struct BubbleDraws {
  float startX = 0;
  Color3B colour;
  bool swaysRight = false;
  float endScale = 0;
};

// Repeats the menu's draws from the same seed. It uses up the random source, so the caller must
// seed again before opening the menu. A draw added, dropped or moved in the menu shifts all later
// ones, and this function has to follow.
BubbleDraws predictFirstBubble(uint32_t seed) {
  engine::seedRandom(seed);
  // From 64 up to, but not including, 640: a draw of 0.5 gives 352.
  auto pointX = [] { return 64.0f + static_cast<float>(engine::randomUnit()) * 576.0f; };
  BubbleDraws d;
  d.startX = pointX();
  int r, g, b;
  // A refused colour has used three draws, so the loop must refuse exactly what the menu refuses.
  // 80 + 80 + 90 = 250 is drawn again, 251 is kept.
  do {
    // Separate statements fix the order of the draws; as arguments of one call their order would
    // be unspecified.
    r = static_cast<int>(engine::randomUnit() * 256);
    g = static_cast<int>(engine::randomUnit() * 256);
    b = static_cast<int>(engine::randomUnit() * 256);
  } while (r + g + b <= 250);
  // The cap comes before the cast to a byte: 240 + 30 would otherwise wrap to 14 instead of
  // stopping at 255.
  auto light = [](int v) { return static_cast<uint8_t>(std::min(255, v + 30)); };
  d.colour = {light(r), light(g), light(b)};
  // A second draw from the same range decides the side by its whole part: 301.7 becomes 301, odd,
  // so right; 300.9 sways left.
  d.swaysRight = static_cast<long>(pointX()) % 2 != 0;
  // From 0.5 up to just under 2. This is the last of the first bubble's draws, so it depends on
  // all those before it.
  d.endScale = 0.5f + static_cast<float>(engine::randomUnit()) * 1.5f;
  return d;
}

}  // namespace

class MenuSceneTest : public GameFixture {
 protected:
  // The menu is the scene's first child; null when another screen is running, so this also tells
  // whether the switch back worked.
  MenuScene* menu() const {
    auto* s = running();
    return s && !s->getChildren().empty() ? dynamic_cast<MenuScene*>(s->getChildren().front()) : nullptr;
  }
  int musicStarts() const {
    int n = 0;
    for (const auto& c : audio().calls())
      if (c.method == "playBackgroundMusic") ++n;
    return n;
  }
  bool sent(const std::string& event) const { return hostCalled("SendFlurryinfo", &event); }
  bool opened(const std::string& link) const { return hostCalled("openURL", &link); }
  // Index of the first host call with that method and first argument; -1 when absent.
  long hostCallIndex(const std::string& method, const std::string& arg) {
    // Two results can be compared to see which call came first. Calls without arguments are passed
    // over before args[0] is read.
    const auto& calls = desktopHost().calls();
    for (size_t i = 0; i < calls.size(); ++i)
      if (calls[i].method == method && !calls[i].args.empty() && calls[i].args[0] == arg) return static_cast<long>(i);
    return -1;
  }
  // Rebuilds the menu the way a home button does.
  void reenterMenu() {
    // The switch takes effect with the next frame. Node pointers taken from the old menu must not
    // be used after this.
    ASSERT_TRUE(game::switchTo("MenuScene"));
    frames(1);
    ASSERT_NE(menu(), nullptr);
  }
  // Moves a rising bubble to `p` and freezes it there, so a tap can find it.
  void parkBubble(const std::string& name, Vec2 p) {
    engine::Node* b = node(name);
    ASSERT_NE(b, nullptr);
    // Must come before the move: the running rise would set its own position again at the next
    // frame. It also ends the sequence that would take the bubble off the layer at the top.
    b->stopAllActions();
    b->setPosition(p);
  }
  // Captures warnings while a test runs (a switch to a screen this build lacks logs one).
  std::vector<std::string> warnings;
  // Call this before the switch, since only lines logged afterwards are kept. Warnings and
  // anything more severe are collected.
  void captureWarnings() {
    engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
      if (level >= engine::LogLevel::Warn) warnings.push_back(line);
    });
  }
  bool warned(const std::string& text) const {
    for (const auto& w : warnings)
      if (w.find(text) != std::string::npos) return true;
    return false;
  }
  // The player lands on `className`, or stays on the menu (with a log line) when this build lacks it.
  void expectSwitchedTo(const std::string& className) {
    // The switch is only asked for at the touch; this frame carries it out.
    frames(1);
    if (engine::SceneRegistry::getInstance().has(className)) {
      EXPECT_EQ(screen(), className);
    } else {
      EXPECT_EQ(screen(), "MenuScene");
      EXPECT_TRUE(warned(className));
    }
  }
};

TEST_F(MenuSceneTest, BuildsTheLayoutAndSendsItsEvent) {
  open("MenuScene");
  EXPECT_TRUE(sent("MainMenuScreen"));

  // The title's place is given as shares of the 640 by 960 screen, about (322, 755.5). The two
  // sound buttons lie on the same spot, and only the one that is visible tells the state.
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"background", nullptr, {320, 480}, 0, 1, true, 1},
      {"title", nullptr, {0.503232f * 640, 0.787f * 960}, 3, 0.9f, true},
      {"soundOnButton", nullptr, {69.15814f, 291.16846f}, 3, 1, true},
      {"soundOffButton", nullptr, {69.15814f, 291.16846f}, 3, 1, false},
      {"rateButton", nullptr, {69.15814f, 502.46622f}, 3, 1, true},
      {"miniGamesButton", nullptr, {69.15814f, 398.10706f}, 1, 1, true},
      {"leftEyes", nullptr, {186.97598f, 498.5685f}, 0, 0.75f, true},
      {"rightEyes", nullptr, {447.63934f, 505.4624f}, 0, 0.75f, true},
      {"crossPromIcons.1", nullptr, {71.82588f, 86.71784f}, 1, 1, true},
      {"crossPromIcons.2", nullptr, {196.63474f, 85.70479f}, 1, 1, true},
      {"crossPromIcons.3", nullptr, {321.3423f, 85.70479f}, 1, 1, true},
      {"crossPromIcons.4", nullptr, {446.15115f, 85.70478f}, 1, 1, true},
      {"crossPromIcons.5", nullptr, {569.94696f, 86.920456f}, 1, 1, true},
  }));

  engine::Node* banner = node("bannerBackdrop");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->getLocalZOrder(), 11);
  // Anchored at the middle of its top edge and placed at the top of the screen, the banner hangs
  // down from there whatever its height.
  EXPECT_EQ(banner->getAnchorPoint(), Vec2(0.5f, 1.0f));
  EXPECT_EQ(banner->getPosition(), Vec2(320, 960));
  EXPECT_NEAR(banner->getScaleY(), 0.9, 1e-6);

  // The strip sits on the bottom edge and holds the five icons, tagged in order.
  engine::Node* panel = node("crossPromPanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->getLocalZOrder(), 1);
  EXPECT_NEAR(panel->getWorldBoundingBox().getMinY(), 0, 0.01);
  EXPECT_NEAR(panel->getPositionX(), 320, 0.01);
  ASSERT_EQ(menu()->getCrossPromIcons().size(), 5u);
  for (int i = 0; i < 5; ++i) {
    // The list counts from 0, tags and node names from 1.
    engine::Sprite* icon = menu()->getCrossPromIcons()[static_cast<size_t>(i)];
    EXPECT_EQ(icon->getTag(), i + 1);
    // As children of the strip the icons have positions in its coordinates, not the screen's.
    EXPECT_EQ(icon->getParent(), panel);
  }

  EXPECT_FALSE(menu()->isKeypadEnabled());
  EXPECT_TRUE(menu()->isTouchEnabled());
}

TEST_F(MenuSceneTest, TitleRocksPlayButtonPulsesEyesBlink) {
  open("MenuScene");
  engine::Node* title = node("title");
  engine::Node* play = node("playButton");
  engine::Node* leftEyes = node("leftEyes");
  engine::Node* rightEyes = node("rightEyes");
  // The eye pictures are visible nodes, as the layout shows; it is their opacity that hides them
  // until a blink.
  EXPECT_EQ(leftEyes->getOpacity(), 0);
  EXPECT_EQ(rightEyes->getOpacity(), 0);

  // The title leans to 7 degrees at 1 s and to -7 at 2 s, while the button is at its smallest at 1
  // s and back to 0.8 at 2 s. The margins allow for a frame more or less.
  wait(1.0);
  EXPECT_NEAR(title->getRotation(), 7, 0.3);
  EXPECT_NEAR(play->getScale(), 0.65, 0.01);
  wait(1.0);
  EXPECT_NEAR(title->getRotation(), -7, 0.3);
  EXPECT_NEAR(play->getScale(), 0.8, 0.01);

  // Left eyes close at 2.5 s for half a second; the right ones wait 3 s.
  wait(0.65);  // 2.65 s
  // 2.65 s lies between the two starts, so this shows that the eyes blink apart: the left are
  // shut, the right not yet.
  EXPECT_EQ(leftEyes->getOpacity(), 255);
  EXPECT_EQ(rightEyes->getOpacity(), 0);
  wait(0.5);  // 3.15 s
  EXPECT_EQ(rightEyes->getOpacity(), 255);
  wait(0.4);  // 3.55 s
  EXPECT_EQ(leftEyes->getOpacity(), 0);
}

TEST_F(MenuSceneTest, FirstMenuStartsTheMusicAndComingBackDoesNotRestartIt) {
  open("MenuScene");
  EXPECT_EQ(audio().musicPath(), kMusic);
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.15f);
  ASSERT_EQ(musicStarts(), 1);
  for (const auto& c : audio().calls()) {
    if (c.method == "playBackgroundMusic") {
      EXPECT_EQ(c.arg, "loop");
    }
  }

  // The recorded calls are not cleared, so a count that stays at 1 means the second menu found the
  // music playing and left it alone.
  reenterMenu();
  EXPECT_EQ(musicStarts(), 1);
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(MenuSceneTest, MenuStartsTheMusicAgainWhenNothingPlays) {
  open("MenuScene");
  // Silence is what makes the next menu start the music: the first start and this one make two.
  engine::AudioEngine::getInstance().stopBackgroundMusic();
  reenterMenu();
  EXPECT_EQ(musicStarts(), 2);
  EXPECT_TRUE(audio().isBackgroundMusicPlaying());
}

TEST_F(MenuSceneTest, SoundButtonTogglesOncePerTapWithItsVolumes) {
  open("MenuScene");

  // Leaves just the calls of the tap, so calls[0] below is the first thing it does.
  audio().clearCalls();
  tap("soundOnButton");
  EXPECT_FALSE(node("soundOnButton")->isVisible());
  EXPECT_TRUE(node("soundOffButton")->isVisible());
  // The event is named after the button that was tapped, not after the result: the on button mutes
  // and sends "Volumeon".
  EXPECT_TRUE(sent("MM_Volumeon_Btn"));
  // Both buttons share one place, so a tap that also reached the one just shown would switch the
  // sound straight back. That second event must be missing.
  EXPECT_FALSE(sent("MM_Volumeoff_Btn"));
  EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0);
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0);
  // Muting still clicks: the click comes before the effects volume drops.
  const auto& calls = audio().calls();
  ASSERT_GE(calls.size(), 2u);
  EXPECT_EQ(calls[0].method, "playEffect");
  EXPECT_EQ(calls[0].path, kClick);
  // In the other order the click would be played at volume 0 and not be heard.
  EXPECT_EQ(calls[1].method, "setEffectsVolume");

  tap("soundOffButton");
  EXPECT_TRUE(node("soundOnButton")->isVisible());
  EXPECT_FALSE(node("soundOffButton")->isVisible());
  EXPECT_TRUE(sent("MM_Volumeoff_Btn"));
  EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.0f);
  // The music returns to its own quiet 0.15, not to the full volume of the effects.
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.15f);
}

TEST_F(MenuSceneTest, MutedPlayerComingBackHearsMusicButNotEffects) {
  open("MenuScene");
  tap("soundOnButton");
  reenterMenu();
  // A new menu starts with its on button showing and sets the music to 0.15, but it does not touch
  // the effects' volume, which stays 0.
  EXPECT_TRUE(node("soundOnButton")->isVisible());
  EXPECT_FALSE(node("soundOffButton")->isVisible());
  EXPECT_FLOAT_EQ(audio().getBackgroundMusicVolume(), 0.15f);
  EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 0);

  // Two taps bring the effects back.
  tap("soundOnButton");
  tap("soundOffButton");
  EXPECT_FLOAT_EQ(audio().getEffectsVolume(), 1.0f);
}

TEST_F(MenuSceneTest, RateButtonOpensTheStorePage) {
  open("MenuScene");
  tap("rateButton");
  EXPECT_TRUE(played(kClick));
  EXPECT_TRUE(sent("MM_Rate_Btn"));
  // First the link that was opened is compared with the stored one, then the stored one with its
  // fixed text, so a change to either shows.
  EXPECT_TRUE(opened(AdManager::getinstance()->storeUrl));
  EXPECT_EQ(AdManager::getinstance()->storeUrl, "https://play.google.com/store/apps/details?id=com.brightowl.snugglo");
  EXPECT_EQ(screen(), "MenuScene");
}

TEST_F(MenuSceneTest, CrossPromotionIconsOpenTheirLinksThenSendTheirEvents) {
  open("MenuScene");
  const char* const events[5] = {"CrossProm_AppOne", "CrossProm_AppTwo", "CrossProm_AppThree", "CrossProm_AppFour",
                                 "CrossProm_AppFive"};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(events[i]);
    // Both records are emptied for each icon, so the positions and the count below belong to this
    // tap alone.
    desktopHost().clearCalls();
    audio().clearCalls();
    tap("crossPromIcons." + std::to_string(i + 1));
    const std::string link = game::crossPromotionUrls[i];
    EXPECT_EQ(link.rfind("https://", 0), 0u);
    const long linkAt = hostCallIndex("openURL", link);
    const long eventAt = hostCallIndex("SendFlurryinfo", events[i]);
    ASSERT_GE(linkAt, 0);
    ASSERT_GE(eventAt, 0);
    // The link must be opened before the event is sent.
    EXPECT_LT(linkAt, eventAt);
    EXPECT_TRUE(played(kClick));
    // One tap, one icon.
    EXPECT_EQ(desktopHost().calls().size(), 2u);
  }
  EXPECT_EQ(screen(), "MenuScene");
}

TEST_F(MenuSceneTest, CrossPromotionLinksAreDistinct) {
  // Starting j at i + 1 compares each of the ten pairs once and no link with itself. The check is
  // on the text, not on the pointers.
  for (int i = 0; i < 5; ++i)
    for (int j = i + 1; j < 5; ++j) EXPECT_STRNE(game::crossPromotionUrls[i], game::crossPromotionUrls[j]);
  EXPECT_EQ(std::string(game::developerPageUrl).rfind("https://play.google.com/store/apps/dev?id=", 0), 0u);
}

TEST_F(MenuSceneTest, BubblesAreBornEveryTwoSecondsBelowTheScreen) {
  open("MenuScene");
  // The height comes from the picture itself, so the expected start follows when the picture is
  // replaced.
  const float bubbleHeight =
      static_cast<float>(engine::TextureCache::getInstance().addImage("BathScene/bubble.png")->height());
  engine::Node* first = node("bubbles.1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getParent(), menu());
  EXPECT_EQ(first->getLocalZOrder(), 2);
  // Opening runs one frame, so the bubble is a trace above 0.2 and a trace above its starting
  // height; the margins allow for it.
  EXPECT_NEAR(first->getScale(), 0.2, 0.01);
  EXPECT_GE(first->getPositionX(), 64);
  EXPECT_LT(first->getPositionX(), 640);
  EXPECT_NEAR(first->getPositionY(), -bubbleHeight, 1.0);

  // Births fall at 0, 2, 4 and 6 s. After the 6 s waited here there are four, and the first, which
  // needs 10 s to the top, is still among them.
  EXPECT_EQ(node("bubbles.2"), nullptr);
  wait(2.0);
  EXPECT_NE(node("bubbles.2"), nullptr);
  wait(4.0);
  EXPECT_NE(node("bubbles.4"), nullptr);
  EXPECT_EQ(menu()->getBubbles().size(), 4u);
  // New bubbles are added at the end, so the oldest is in front.
  EXPECT_EQ(menu()->getBubbles().front(), first);
}

// Where the first bubble is after `t` of its rise (0..1): a cubic from (x0, y0) through (x0, y0) and
// (x0 +- 600, H / 2) to (x0, y0 + H + 200).
static Vec2 bubbleAt(const BubbleDraws& d, float y0, float t) {
  // The first two points coincide, so only the third pushes sideways and the bubble ends under its
  // starting x again. Halfway, at t = 0.5, the push is 3 * 0.5 * 0.25 * 600 = 225.
  const float u = 1 - t;
  const float side = d.swaysRight ? 600.0f : -600.0f;
  const float x = d.startX + 3 * u * t * t * side;
  // 480 is half the screen's height and 1160 the height plus 200. At t = 0.5 this gives 0.625 * y0
  // + 180 + 145.
  const float y = (u * u * u + 3 * u * u * t) * y0 + 3 * u * t * t * 480.0f + t * t * t * (y0 + 1160.0f);
  return {x, y};
}

// The first bubble's start, colour, sway and size follow the menu's draws in order, for both sways.
TEST_F(MenuSceneTest, BubblePathFollowsTheOddEvenRule) {
  bool sawRight = false, sawLeft = false;
  // The seeds must give both sways between them, which the two flags prove at the end; keep that
  // true when changing the list.
  for (uint32_t seed : {0u, 1u, 2u, 3u, 7u, 42u, 1234u}) {
    SCOPED_TRACE(seed);
    // Removes the last seed's menu, so "bubbles.1" is the new one.
    engine::Director::getInstance()->reset();
    const BubbleDraws expect = predictFirstBubble(seed);
    (expect.swaysRight ? sawRight : sawLeft) = true;
    // The prediction used up the draws, so the source goes back to the same start before the menu
    // makes its own.
    engine::seedRandom(seed);
    open("MenuScene");  // one frame of the rise
    engine::Node* bubble = node("bubbles.1");
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->getColor(), expect.colour);
    const float y0 = -static_cast<float>(engine::TextureCache::getInstance().addImage("BathScene/bubble.png")->height());

    // Opening the menu has already run frame 1. The loop therefore steps 0, then 299, then 299
    // frames to stand at 1, 300 and 599.
    int done = 1;
    for (int frame : {1, 300, 599}) {
      SCOPED_TRACE(frame);
      frames(frame - done);
      done = frame;
      // The rise lasts 10 s, 600 frames. 599 is the last frame to check, because at 600 the bubble
      // is taken away.
      const float t = static_cast<float>(frame) / 600;
      const Vec2 at = bubbleAt(expect, y0, t);
      EXPECT_NEAR(bubble->getPositionX(), at.x, 0.5);
      EXPECT_NEAR(bubble->getPositionY(), at.y, 0.5);
      // The size grows evenly from 0.2: with an end size of 1.2 it is 0.7 halfway.
      EXPECT_NEAR(bubble->getScale(), 0.2f + (expect.endScale - 0.2f) * t, 0.01);
    }
  }
  EXPECT_TRUE(sawRight);
  EXPECT_TRUE(sawLeft);
}

TEST_F(MenuSceneTest, BubbleThatReachesTheTopLeavesListAndLayer) {
  open("MenuScene");
  ASSERT_EQ(menu()->getBubbles().front()->getName(), "bubbles.1");
  wait(10.0);
  EXPECT_EQ(node("bubbles.1"), nullptr);
  // By name: the freed bubble's address may already belong to a newer one.
  for (engine::Sprite* b : menu()->getBubbles()) EXPECT_NE(b->getName(), "bubbles.1");
  // Born 2 s later, the second bubble still has about 2 s to rise, so only the finished one has
  // gone.
  EXPECT_NE(node("bubbles.2"), nullptr);
}

TEST_F(MenuSceneTest, PoppedBubbleStaysShrunkAndNeverReachesDestroy) {
  open("MenuScene");
  wait(1.0);
  parkBubble("bubbles.1", {520, 680});
  engine::Node* bubble = node("bubbles.1");
  const float before = bubble->getScale();
  press({520, 680});
  EXPECT_TRUE(played(kPop));
  // The bubble leaves the list at the press, before its animation ends, so a second touch cannot
  // pop it again. The node itself stays on the layer.
  EXPECT_FALSE(menu()->getBubbles().contains(static_cast<engine::Sprite*>(bubble)));
  // It first swells by 0.3 in 0.1 s, then shrinks to nothing within 0.25 s of the press.
  wait(0.1);
  EXPECT_NEAR(bubble->getScale(), before + 0.3f, 0.01);
  wait(0.15);
  EXPECT_EQ(bubble->getScale(), 0);
  release({520, 680});

  // Long after its rise would have ended it is still on the layer, where it popped.
  wait(12.0);
  EXPECT_EQ(node("bubbles.1"), bubble);
  EXPECT_EQ(bubble->getParent(), menu());
  EXPECT_EQ(bubble->getPosition(), Vec2(520, 680));
  EXPECT_EQ(bubble->getNumberOfRunningActions(), 0u);
}

TEST_F(MenuSceneTest, OneTapPopsEveryBubbleUnderIt) {
  open("MenuScene");
  // The second bubble is born at 2 s, so both exist to be parked.
  wait(2.0);
  parkBubble("bubbles.1", {520, 680});
  parkBubble("bubbles.2", {522, 682});
  // The point lies between the two, inside both; the search must not stop at the first bubble it
  // finds.
  tap(Vec2(521, 681));
  EXPECT_TRUE(menu()->getBubbles().empty());
  for (const char* name : {"bubbles.1", "bubbles.2"}) EXPECT_NE(node(name), nullptr) << name;
}

TEST_F(MenuSceneTest, TapOnPlayButtonUnderABubblePopsItAndOpensSelection) {
  captureWarnings();
  open("MenuScene");
  wait(1.0);
  // The button pulses, so its centre is taken from the box it has right now.
  const Vec2 play = node("playButton")->getWorldBoundingBox().center();
  parkBubble("bubbles.1", play);
  press(play);
  EXPECT_TRUE(played(kNavigate));
  EXPECT_TRUE(played(kPop));
  // Read before the next frame: the press has asked for the switch, but the menu is still the
  // running screen. After expectSwitchedTo() menu() may be null.
  EXPECT_TRUE(menu()->getBubbles().empty());
  expectSwitchedTo("SelectionScene");
  release(play);
}

TEST_F(MenuSceneTest, MiniGamesButtonSendsItsEventAndOpensTheHub) {
  captureWarnings();
  open("MenuScene");
  // A press without a release is enough: the button acts when it is touched.
  press(centreOf("miniGamesButton"));
  EXPECT_TRUE(sent("MM_MiniGames_Btn"));
  EXPECT_TRUE(played(kNavigate));
  expectSwitchedTo("MinigamesDialogueScene");
}

TEST_F(MenuSceneTest, BackKeyDoesNothing) {
  open("MenuScene");
  engine::Director::getInstance()->handleKeyBack();
  // A switch or an end asked for by the key would have taken effect within these frames.
  frames(2);
  EXPECT_EQ(screen(), "MenuScene");
  EXPECT_FALSE(engine::Director::getInstance()->isEnded());
}

TEST_F(MenuSceneTest, ComingBackStartsANewBubbleChain) {
  open("MenuScene");
  // By now the old menu has its second bubble and more, so the checks below can tell a new chain
  // from the old one carried on.
  wait(4.0);
  reenterMenu();
  EXPECT_NE(node("bubbles.1"), nullptr);
  // The new menu numbers from 1 again and brings none of the old bubbles along.
  EXPECT_EQ(node("bubbles.2"), nullptr);
  EXPECT_EQ(menu()->getBubbles().size(), 1u);
}

TEST_F(MenuSceneTest, DarkColourHasEnoughLightAndLighteningCaps) {
  open("MenuScene");
  // The colours are random, so the rule is tried on many. The sum is worked out in int and cannot
  // wrap at 255.
  for (int i = 0; i < 2000; ++i) {
    const Color3B c = menu()->generateDarkColor();
    ASSERT_GT(c.r + c.g + c.b, 250);
  }
  struct Case {
    Color3B in, out;
  };
  // The last two rows meet the cap from both sides: 225 + 30 = 255 just fits, 226 + 30 = 256 is
  // cut to 255.
  const Case cases[] = {
      {{0, 0, 0}, {30, 30, 30}},
      {{100, 200, 225}, {130, 230, 255}},
      {{226, 254, 255}, {255, 255, 255}},
  };
  for (const auto& c : cases) EXPECT_EQ(MenuScene::generateLightColorFrom(c.in), c.out);
}
