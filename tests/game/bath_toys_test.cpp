// The bath's free play, played like a player: rising bubbles that pop, the duck that opens the toy
// tray, toys taken from the tray into the tub, the tray's list and arrows, and locked toys unlocked
// for good by a rewarded video.
#include "tests/game/BathFixture.h"


#include "engine/scene/ScrollView.h"
#include "game/frontend/SelectionScene.h"
#include "game/shell/ALX.h"
#include "game/shell/InventoryManager.h"
#include "game/stages/bath/BathScene.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using kit::HitTest;

namespace {

constexpr Vec2 kInTub{300, 330};
constexpr Vec2 kOutOfTub{320, 700};

class BathToys : public BathFixture {
 protected:
  // The duck, last to pop in, is back at its size.
  BathScene* openBath() { return BathFixture::openBath(1, 3.3); }

  // The tray list holds toy 6 first.
  Sprite* trayToy(int toy) const { return sprite("trayToys." + std::to_string(7 - toy)); }
  Node* videoIcon(int toy) const { return trayToy(toy)->getChildByTag(1); }
  // The middle of a tray toy on screen.
  Vec2 onTrayToy(int toy) const { return trayToy(toy)->getWorldBoundingBox().center(); }
  ScrollView* list() const { return static_cast<ScrollView*>(node("toyList")); }
  float listY() const { return list()->getContainer()->getPositionY(); }

  void openTray() {
    drag(at("duckToy"), kInTub, 0.2);
    wait(0.6);
  }
  // Shows the list where `toy` lies fully inside the tray's touch area.
  void scrollTo(float offsetY) { list()->setContentOffset({0, offsetY}); }
  void dragToy(int toy, Vec2 to) { drag(onTrayToy(toy), to, 0.3); }

  int videosAsked() const {
    int n = 0;
    for (const auto& c : const_cast<BathToys*>(this)->desktopHost().calls())
      if (c.method == "showRewardedVideo") ++n;
    return n;
  }
};

// ------------------------------------------------------------------ the toy corner as it is built

TEST_F(BathToys, TheTrayStartsShutWithSixToysOfWhichFourWaitForAVideo) {
  openBath();
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"toyTray", "BathScene/scroll bar_bg.png", {569.31f, 520.98f}, 4, 1},
      {"trayHitArea", nullptr, {570.006f, 535.806f}, 1},
      {"trayOkButton", "BathScene/toys/scroll_ok button.png", {4, 610}, 1},
      {"trayUpArrow", "BathScene/arrow_up.png", {79.36f, 591.20f}, 0},
      {"tubArea", nullptr, {311.58f, 337.36f}, 1},
      {"duckToy", "BathScene/toys/3.png", {63.74f, 697.94f}, 1, 1, true, 0},
      {"tubHand", "BathScene/hand.png", kAnyPlace, 1, 1, false},  // both hands bob from the start
      {"duckHint", "BathScene/toyhand.png", kAnyPlace, 1, 1, true},
      {"starBurst", nullptr, {320, 480}, 10},
  }));
  EXPECT_FLOAT_EQ(node("toyTray")->getScaleY(), 0);
  EXPECT_EQ(node("trayHitArea")->getContentSize(), Size(150, 450));
  EXPECT_EQ(node("tubArea")->getContentSize(), Size(400, 225));
  EXPECT_NEAR(node("tubHand")->getPositionX(), 287.50f, 0.01);
  EXPECT_NEAR(node("duckHint")->getPositionX(), 66.00f, 0.01);
  EXPECT_TRUE(sprite("tubHand")->isFlipY());
  EXPECT_TRUE(sprite("trayDownArrow")->isFlipY());
  EXPECT_FLOAT_EQ(node("duckHint")->getRotation(), 40);
  EXPECT_EQ(node("duckHint")->getOpacity(), 0);
  auto* burst = static_cast<ParticleSystem*>(node("starBurst"));
  EXPECT_FALSE(burst->isActive());
  EXPECT_EQ(burst->getStartColor(), (Color4F{1.0f, 0.843f, 0, 1.0f}));
  EXPECT_EQ(burst->getEndColor(), (Color4F{1.0f, 0.843f, 0, 1.0f}));
  EXPECT_EQ(ALX::sharedALX()->getDelegate(), static_cast<ALXAdLoadDelegate*>(stage()));

  // The list: a 200 x 450 window onto 1200 points of toys, starting 600 down; the tray-space places
  // are those of the design points when the tray stands open.
  ScrollView* l = list();
  EXPECT_EQ(l->getViewSize(), Size(200, 450));
  EXPECT_EQ(l->getContentSize(), Size(200, 1200));
  EXPECT_EQ(listY(), -600);
  node("toyTray")->setScale(1, 1);
  EXPECT_NEAR(HitTest::worldPosition(l).x, 494.98f, 0.01);
  EXPECT_NEAR(HitTest::worldPosition(l).y, 312.08f, 0.01);
  EXPECT_NEAR(at("trayDownArrow").x, 567.57f, 0.01);
  EXPECT_NEAR(at("trayDownArrow").y, 270.41f, 0.01);

  // Toy 6 lowest, each 1.5 toy heights and 50 points above the one before.
  float y = 50;
  for (int toy = 6; toy >= 1; --toy) {
    SCOPED_TRACE(toy);
    Sprite* s = trayToy(toy);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getTextureName(), "BathScene/toys/" + std::to_string(toy) + ".png");
    EXPECT_EQ(s->getTag(), toy);
    EXPECT_EQ(s->getPosition(), Vec2(20, y));
    y += 1.5f * s->getContentSize().height + 50;
    auto* icon = static_cast<Sprite*>(videoIcon(toy));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getTextureName(), "common/video ad_icon.png");
    EXPECT_EQ(icon->getPosition(), Vec2(85, 30));
    EXPECT_FLOAT_EQ(icon->getScale(), 0.7f);
    EXPECT_EQ(icon->getLocalZOrder(), 1);
    EXPECT_EQ(icon->isVisible(), toy >= 3);
  }
}

TEST_F(BathToys, TheDuckPopsInSeventhAndRemindsNowAndThen) {
  SelectionScene::characterseleted = 1;
  open("BathScene");
  wait(2.95);
  EXPECT_FLOAT_EQ(node("duckToy")->getScale(), 0);
  EXPECT_EQ(timesPlayed("sounds/bubleblow.mp3"), 6);
  wait(0.1);
  EXPECT_EQ(timesPlayed("sounds/bubleblow.mp3"), 7);
  wait(0.2);
  EXPECT_FLOAT_EQ(node("duckToy")->getScale(), 1);
  // From the 10th second the duck swells to 1.2 and bounces back; at 20 s the hand shows for 2 s.
  wait(7.233);  // 10.5 s
  EXPECT_NEAR(node("duckToy")->getScale(), 1.2f, 0.01);
  wait(0.55);
  EXPECT_FLOAT_EQ(node("duckToy")->getScale(), 1);
  wait(9.45);  // 20.5 s
  EXPECT_EQ(node("duckHint")->getOpacity(), 255);
  wait(2);
  EXPECT_EQ(node("duckHint")->getOpacity(), 0);
}

// ------------------------------------------------------------------ the duck and the tray

TEST_F(BathToys, TheDuckInTheTubOpensTheTrayAndHidesNextUntilOk) {
  openBath();
  press(at("duckToy"));
  EXPECT_TRUE(played("sounds/duck.mp3"));
  EXPECT_EQ(node("duckToy")->getTag(), 1);
  EXPECT_TRUE(node("tubHand")->isVisible());
  EXPECT_FALSE(node("duckHint")->isVisible());
  move(kOutOfTub);
  EXPECT_EQ(node("duckToy")->getPosition(), kOutOfTub);
  release(kOutOfTub);  // beside the tub: home, tray shut
  EXPECT_EQ(node("duckToy")->getPosition(), Vec2(63.74f, 697.94f));
  EXPECT_FALSE(node("tubHand")->isVisible());
  wait(0.6);
  EXPECT_FLOAT_EQ(node("toyTray")->getScaleY(), 0);
  EXPECT_TRUE(node("nextButton")->isVisible());

  openTray();
  EXPECT_EQ(node("duckToy")->getPosition(), Vec2(63.74f, 697.94f));
  EXPECT_EQ(node("duckToy")->getTag(), 0);
  EXPECT_FLOAT_EQ(node("toyTray")->getScaleY(), 1);
  EXPECT_FALSE(node("nextButton")->isVisible());
  // The shower hangs behind the open tray.
  press(at("showerGrip"));
  EXPECT_EQ(node("showerTool")->getTag(), 0);
  release(at("showerGrip"));

  // OK shuts the tray and ends that touch: with foam on the head the bar would otherwise come up.
  node("shampooFoam")->setOpacity(100);
  audio().clearCalls();
  tap(HitTest::worldPosition(node("trayOkButton")));
  EXPECT_TRUE(played("sounds/btnsound.mp3"));
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_TRUE(node("nextButton")->isVisible());
  wait(0.25);
  EXPECT_FLOAT_EQ(node("toyTray")->getScaleY(), 0);
}

TEST_F(BathToys, AWashingToolShutsTheTrayAndBringsNextBack) {
  openBath();
  for (const char* tool : {"soapTool", "towelTool", "shampooClosed"}) {
    SCOPED_TRACE(tool);
    openTray();
    ASSERT_FALSE(node("nextButton")->isVisible());
    tap(at(tool));
    EXPECT_TRUE(node("nextButton")->isVisible());
    wait(0.25);
    EXPECT_FLOAT_EQ(node("toyTray")->getScaleY(), 0);
  }
}

TEST_F(BathToys, NextRevealedWhileTheTrayIsOpenStaysHiddenUntilTheTrayShuts) {
  BathScene* s = openBath();
  openTray();
  for (const char* t : {"soapTick", "towelTick", "shampooTick", "teethTick"}) s->showtooltick(sprite(t));
  wait(1.1);
  ASSERT_EQ(node("nextButton")->getOpacity(), 255);
  EXPECT_FALSE(node("nextButton")->isVisible());
  tap(at("nextButton"));
  frames(2);
  EXPECT_EQ(screen(), "BathScene");
  tap(HitTest::worldPosition(node("trayOkButton")));
  EXPECT_TRUE(node("nextButton")->isVisible());
}

// ------------------------------------------------------------------ toys from the tray into the tub

TEST_F(BathToys, AShutTrayGivesNoToysEvenWhereTheListWouldBe) {
  openBath();
  node("toyTray")->setScale(1, 1);
  const Vec2 p = onTrayToy(2);
  node("toyTray")->setScale(1, 0);
  audio().clearCalls();
  press(p);
  EXPECT_EQ(stage()->getDraggedToy(), nullptr);
  EXPECT_FALSE(played("sounds/tool_pick_up.mp3"));
  release(p);
  EXPECT_EQ(videosAsked(), 0);
}

TEST_F(BathToys, AFreeToyDraggedIntoTheTubFloatsThereAndOneDroppedElsewhereGoesBack) {
  BathScene* s = openBath();
  openTray();
  audio().clearCalls();
  const Vec2 from = onTrayToy(2);
  press(from);
  EXPECT_TRUE(played("sounds/tool_pick_up.mp3"));
  Sprite* copy = s->getDraggedToy();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->getTextureName(), "BathScene/toys/2.png");
  EXPECT_EQ(copy->getTag(), 2);
  EXPECT_EQ(copy->getPosition(), from);
  EXPECT_EQ(copy->getLocalZOrder(), 4);
  EXPECT_FALSE(trayToy(2)->isVisible());
  EXPECT_TRUE(node("tubHand")->isVisible());
  // The copy follows the finger by its moves; the list under it stays put.
  move(from + Vec2(-100, -30));
  move(kOutOfTub);
  EXPECT_LT(copy->getPosition().distance(kOutOfTub), 1e-3f);
  EXPECT_EQ(listY(), -600);
  release(kOutOfTub);
  EXPECT_EQ(s->getDraggedToy(), nullptr);
  EXPECT_TRUE(trayToy(2)->isVisible());
  EXPECT_FALSE(node("tubHand")->isVisible());
  EXPECT_TRUE(s->getTubToys().empty());
  EXPECT_EQ(s->getTubToyCount(), 0);

  dragToy(2, kInTub);
  ASSERT_EQ(s->getTubToys().size(), 1u);
  Sprite* toy = s->getTubToys()[0];
  EXPECT_EQ(toy->getTextureName(), "BathScene/toys/2.png");
  EXPECT_EQ(toy->getPosition(), kInTub);
  EXPECT_EQ(toy->getLocalZOrder(), 1);
  EXPECT_TRUE(trayToy(2)->isVisible());
  EXPECT_EQ(node("draggedToy"), nullptr);
  // It rocks and swims off to the left.
  wait(1.5);
  EXPECT_NEAR(toy->getRotation(), 3, 0.1);
  EXPECT_LT(toy->getPositionX(), kInTub.x);
  EXPECT_EQ(toy->getPositionY(), kInTub.y);

  // Tapped, it squeaks and squeezes.
  audio().clearCalls();
  tap(toy->getPosition());
  EXPECT_TRUE(played("sounds/toysound1.mp3") || played("sounds/toysound2.mp3"));
  frames(5);
  EXPECT_NEAR(toy->getScale(), 0.8f, 0.01);
  wait(0.12);
  EXPECT_FLOAT_EQ(toy->getScale(), 1);
}

TEST_F(BathToys, TheTubHoldsThreeToysThatSetOffInTurnsAndTheFrontOneIsDrawnOver) {
  BathScene* s = openBath();
  openTray();
  const Vec2 drops[] = {{250, 400}, {300, 300}, {350, 350}, {200, 260}};
  for (const Vec2 d : drops) dragToy(1, d);
  EXPECT_EQ(s->getTubToyCount(), 4);
  ASSERT_EQ(s->getTubToys().size(), 3u);
  EXPECT_EQ(node("tubToys.1"), nullptr);  // the oldest went first
  EXPECT_EQ(s->getTubToys()[0], node("tubToys.2"));
  // Odd ones head left unflipped, even ones head right flipped.
  EXPECT_TRUE(sprite("tubToys.2")->isFlipX());
  EXPECT_FALSE(sprite("tubToys.3")->isFlipX());
  EXPECT_TRUE(sprite("tubToys.4")->isFlipX());
  // Each new toy goes in front of those lying higher in the tub: no.2 and no.3 over no.1 (still there
  // then), no.4, the lowest, over both others.
  EXPECT_EQ(node("tubToys.2")->getLocalZOrder(), 2);
  EXPECT_EQ(node("tubToys.3")->getLocalZOrder(), 2);
  EXPECT_GT(node("tubToys.4")->getLocalZOrder(), node("tubToys.2")->getLocalZOrder());
  EXPECT_GT(node("tubToys.4")->getLocalZOrder(), node("tubToys.3")->getLocalZOrder());
  wait(2);
  EXPECT_GT(node("tubToys.2")->getPositionX(), 300);
  EXPECT_LT(node("tubToys.3")->getPositionX(), 350);
}

// ------------------------------------------------------------------ the list: scroll and arrows

struct ArrowCase {
  const char* arrow;
  float from, to;
};

TEST_F(BathToys, ArrowsClickAlwaysButMoveTheListOnlyWithinItsEnds) {
  openBath();
  openTray();
  const ArrowCase cases[] = {
      {"trayDownArrow", -600, -600}, {"trayUpArrow", -600, -450}, {"trayUpArrow", 0, 0},
      {"trayUpArrow", -100, 50},     {"trayDownArrow", -450, -600}, {"trayDownArrow", -500, -500},
  };
  for (const ArrowCase& c : cases) {
    SCOPED_TRACE(std::string(c.arrow) + " from " + std::to_string(c.from));
    scrollTo(c.from);
    audio().clearCalls();
    tap(HitTest::worldPosition(node(c.arrow)));
    EXPECT_TRUE(played("sounds/btnsound.mp3"));
    wait(0.55);
    EXPECT_NEAR(listY(), c.to, 0.01);
  }
}

// Quick taps each move a whole step, even while the steps before are still under way.
TEST_F(BathToys, QuickArrowTapsEachMoveTheListAStep) {
  openBath();
  openTray();
  for (int i = 0; i < 3; ++i) {
    tap(HitTest::worldPosition(node("trayUpArrow")));
    frames(5);
  }
  wait(0.6);
  EXPECT_NEAR(listY(), -600 + 3 * 150, 0.01);
}

TEST_F(BathToys, DraggingALockedToyScrollsTheListAndAsksForNoVideo) {
  openBath();
  openTray();
  ASSERT_TRUE(videoIcon(3)->isVisible());
  const Vec2 from = onTrayToy(3);
  drag(from, from + Vec2(0, 100), 0.3);
  EXPECT_EQ(videosAsked(), 0);
  EXPECT_NEAR(listY(), -500, 0.01);
  EXPECT_EQ(stage()->getDraggedToy(), nullptr);
  // A tap on it asks, every time.
  for (int n = 1; n <= 2; ++n) {
    tap(onTrayToy(3));
    EXPECT_EQ(videosAsked(), n);
  }
  EXPECT_EQ(stage()->getDraggedToy(), nullptr);
  EXPECT_EQ(stage()->getPendingUnlockItem(), TOY_ITEM_1);
}

// ------------------------------------------------------------------ unlocking by video

struct UnlockCase {
  int toy;
  float listOffset;  // where the toy shows whole in the tray
  int keyNumber;
};

void PrintTo(const UnlockCase& c, std::ostream* os) { *os << "toy " << c.toy; }

class BathToyUnlock : public BathToys, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(BathToyUnlock, AWatchedVideoUnlocksExactlyTheToyTappedLastForGood) {
  const UnlockCase& c = GetParam();
  BathScene* s = openBath();
  openTray();
  // Another locked toy first: the later request is the one paid.
  const int other = c.toy == 6 ? 5 : 6;
  scrollTo(other == 6 ? 0 : -150);
  tap(onTrayToy(other));
  scrollTo(c.listOffset);
  tap(onTrayToy(c.toy));
  ASSERT_EQ(videosAsked(), 2);
  EXPECT_EQ(s->getPendingUnlockItem(), TOY_ITEM_1 + c.toy - 3);
  // The desktop's videos end after a second; the reward comes a second after the last.
  wait(host::DesktopHost::kVideoSeconds + 0.95);
  EXPECT_TRUE(videoIcon(c.toy)->isVisible());
  audio().clearCalls();
  wait(0.1);
  const std::string key = "unlock_item_" + std::to_string(c.keyNumber);
  EXPECT_EQ(onDisk(key), "true");  // written and flushed
  EXPECT_FALSE(videoIcon(c.toy)->isVisible());
  for (int toy = 3; toy <= 6; ++toy) {
    if (toy != c.toy) {
      EXPECT_TRUE(videoIcon(toy)->isVisible()) << toy;
    }
  }
  for (int n = 1; n <= 16; ++n) {
    if (n != c.keyNumber) {
      EXPECT_EQ(onDisk("unlock_item_" + std::to_string(n)), "<absent>") << n;
    }
  }
  EXPECT_TRUE(played("sounds/NailParticles.mp3"));
  auto* burst = static_cast<ParticleSystem*>(node("starBurst"));
  EXPECT_TRUE(burst->isActive());
  EXPECT_LT(burst->getPosition().distance(trayToy(c.toy)->getWorldBoundingBox().center()), 0.5f);
  // The second video's reward finds nothing left to pay.
  wait(2);
  EXPECT_EQ(onDisk("unlock_item_" + std::to_string(other + 8)), "<absent>");

  // Now it is taken like any free toy, and the next bath keeps it free.
  press(onTrayToy(c.toy));
  EXPECT_NE(s->getDraggedToy(), nullptr);
  release(kInTub);
  Director::getInstance()->replaceScene(BathScene::scene());
  frames(2);
  ASSERT_NE(stage(), s);
  EXPECT_FALSE(videoIcon(c.toy)->isVisible());
  EXPECT_TRUE(videoIcon(other)->isVisible());
}

INSTANTIATE_TEST_SUITE_P(Toys3To6, BathToyUnlock,
                         ::testing::Values(UnlockCase{3, -450, 11}, UnlockCase{4, -300, 12},
                                           UnlockCase{5, -150, 13}, UnlockCase{6, 0, 14}),
                         [](const auto& info) { return "Toy" + std::to_string(info.param.toy); });

// What the child watched for is paid even when the bath is gone by the end of the video.
TEST_F(BathToys, AVideoFinishedAfterLeavingTheBathStillUnlocksTheToy) {
  openBath();
  openTray();
  desktopHost().setVideoMode(host::DesktopHost::VideoMode::Never);
  tap(onTrayToy(3));
  ASSERT_EQ(videosAsked(), 1);
  tap(at("homeButton"));
  wait(1.2);
  ASSERT_EQ(screen(), "MenuScene");
  EXPECT_EQ(ALX::sharedALX()->getDelegate(), nullptr);
  ASSERT_TRUE(desktopHost().completeVideo());
  frames(1);
  EXPECT_EQ(onDisk("unlock_item_11"), "true");
  Director::getInstance()->replaceScene(BathScene::scene());
  frames(2);
  EXPECT_FALSE(videoIcon(3)->isVisible());
}

TEST_F(BathToys, AVideoNotAskedForHereUnlocksNothing) {
  BathScene* s = openBath();
  s->didWatchedFullVideo();
  wait(1.1);
  for (int n = 11; n <= 14; ++n) EXPECT_EQ(onDisk("unlock_item_" + std::to_string(n)), "<absent>") << n;
  EXPECT_FALSE(static_cast<ParticleSystem*>(node("starBurst"))->isActive());
}

// ------------------------------------------------------------------ rising bubbles

TEST_F(BathToys, ABubbleRisesEveryTwoSecondsAndLeavesTheListAtTheTop) {
  BathScene* s = openBath();
  Node* first = node("risingBubbles.1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(static_cast<Sprite*>(first)->getTextureName(), "BathScene/bubble.png");
  EXPECT_EQ(first->getLocalZOrder(), 2);
  EXPECT_GE(first->getPositionX(), 64);
  EXPECT_LT(first->getPositionX(), 640);
  // 3.3 s in: bubbles of 0, 2 s.
  EXPECT_EQ(s->getRisingBubbles().size(), 2u);
  EXPECT_NE(node("risingBubbles.2"), nullptr);
  wait(0.75);  // 4.05 s
  EXPECT_NE(node("risingBubbles.3"), nullptr);
  wait(6);  // 10.05 s: the first is past the top and gone
  EXPECT_EQ(node("risingBubbles.1"), nullptr);
  EXPECT_NE(node("risingBubbles.2"), nullptr);
  for (Sprite* b : s->getRisingBubbles()) {
    EXPECT_GE(b->getScale(), 0.2f);
    EXPECT_LT(b->getScale(), 2.0f);
    EXPECT_NE(b->getName(), "risingBubbles.1");
  }
}

TEST_F(BathToys, OneTouchPopsEveryBubbleUnderIt) {
  BathScene* s = openBath();
  // Kept alive here to look at them once the scene has let go.
  RefPtr<Sprite> a = s->getRisingBubbles()[0];
  RefPtr<Sprite> b = s->getRisingBubbles()[1];
  // Bring two bubbles over one spot, away from any tool.
  for (Sprite* bubble : {a.get(), b.get()}) {
    bubble->stopAllActions();
    bubble->setPosition({330, 650});
    bubble->setScale(1);
  }
  audio().clearCalls();
  tap(Vec2(330, 650));
  frames(5);
  EXPECT_NEAR(a->getScale(), 1.125f, 0.01);
  wait(0.12);
  EXPECT_EQ(timesPlayed("sounds/baby bath_bubble pop 2.mp3"), 2);
  EXPECT_FALSE(s->getRisingBubbles().contains(a.get()));
  EXPECT_FALSE(s->getRisingBubbles().contains(b.get()));
  EXPECT_EQ(a->getParent(), nullptr);
  EXPECT_EQ(b->getParent(), nullptr);
}

}  // namespace
