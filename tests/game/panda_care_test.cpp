// Sammy's care and the X-ray germ hunt: the torch on his ear for five seconds in all opens the hunt,
// the lens glides after the finger and shows the ear only through its window, six germs tapped in the
// lens fill the bar in sixths, and the last one brings back his care with the ear ticked, where the
// cotton and the perfume now answer.
#include "tests/game/CareFixture.h"

#include <set>

#include "engine/render/Compositor.h"
#include "engine/scene/Transition.h"
#include "game/stages/care/PandaCareScene.h"
#include "game/stages/care/XraySkeleton.h"

using namespace engine;

namespace {

class SammyCare : public CareFixture {
 protected:
  PandaCareScene* openStage() { return openCare<PandaCareScene>("PandaCareScene", 7); }
  PandaCareScene* stage() const { return screenAs<PandaCareScene>(); }
  // Where the finger goes so that the torch's beam is on the germs in his ear.
  Vec2 torchOnEar() const { return at("torch") + (at("earGerms") - at("torchBeam")); }
  void shine(double seconds) {
    press(at("torchPanel"));
    move(torchOnEar());
    wait(seconds);
    release(torchOnEar());
  }
  XraySkeleton* hunt() const { return screenAs<XraySkeleton>(); }
  // Opens the hunt straight away, its lens resting at `lensAt`.
  XraySkeleton* openHunt(Vec2 lensAt) {
    SelectionScene::characterseleted = 7;
    open("XraySkeleton");
    node("lens")->setPosition(lensAt);
    frames(1);
    return hunt();
  }
  // Taps germ `i` where it stands, with the lens first carried over it.
  void tapGerm(int i) {
    const Vec2 g = node("germs." + std::to_string(i))->getPosition();
    node("lens")->setPosition(g);
    frames(1);
    tap(g);
  }
};

TEST_F(SammyCare, OnTheFirstVisitOnlyTheTorchWorksTheOtherPanelsPointAtIt) {
  openStage();
  EXPECT_TRUE(node("earGerms")->isVisible());
  EXPECT_EQ(stage()->getTickCount(), 0);
  tap(at("perfumePanel"));
  EXPECT_TRUE(played("sounds/tool_pick_up.mp3"));
  EXPECT_FALSE(node("perfume")->isVisible());
  frames(2);
  EXPECT_EQ(node("hintHand")->getOpacity(), 255);
  wait(2.1);
  EXPECT_EQ(node("hintHand")->getOpacity(), 0);
  audio().clearCalls();
  tap(at("cottonPanel"));
  EXPECT_FALSE(played("sounds/tool_pick_up.mp3"));
  EXPECT_FALSE(node("cotton")->isVisible());
  frames(2);
  EXPECT_EQ(node("hintHand")->getOpacity(), 255);
}

TEST_F(SammyCare, TheTorchCountsOnlyOnTheEarKeepsItsTimeBetweenHoldsAndOpensTheHuntOnce) {
  openStage();
  press(at("torchPanel"));
  EXPECT_TRUE(node("barFrame")->isVisible());
  move({600, 600});
  wait(1);
  EXPECT_FLOAT_EQ(stage()->earProgress(), 0);
  release({600, 600});
  shine(2);
  EXPECT_NEAR(stage()->earProgress(), 0.4f, 0.01f);
  EXPECT_FALSE(node("barFrame")->isVisible());
  press(at("torchPanel"));
  EXPECT_NEAR(fill(), stage()->earProgress(), 1e-6);
  move(torchOnEar());
  wait(2.9);
  EXPECT_EQ(screen(), "PandaCareScene");
  // Five seconds in all: the hunt fades in while the finger is still down.
  wait(0.2);
  ASSERT_NE(transitionTo("XraySkeleton"), nullptr);
  wait(1.2);
  EXPECT_EQ(screen(), "XraySkeleton");
  ASSERT_NE(XraySkeleton::barlayer, nullptr);
  EXPECT_FLOAT_EQ(XraySkeleton::barlayer->getBarScale(), 0);
}

TEST_F(SammyCare, TheHuntsLensGlidesAFractionOfTheWayEachFrameAndStopsWithTheFinger) {
  openHunt({0, 0});
  Node* lens = node("lens");
  const Rect clip = hunt()->getClipRect();
  EXPECT_FLOAT_EQ(clip.size.width, 161);
  EXPECT_NEAR(clip.origin.x, -lens->getContentSize().width / 2 + 10, 1e-3);
  press({400, 500});
  frames(1);
  EXPECT_NEAR(lens->getPositionX(), 400.0f / 60, 0.05f);
  frames(59);
  EXPECT_GT(lens->getPositionX(), 200);
  EXPECT_LT(lens->getPositionX(), 400);
  release({400, 500});
  const Vec2 stopped = lens->getPosition();
  frames(30);
  EXPECT_EQ(lens->getPosition(), stopped);
  // The window goes with the lens.
  EXPECT_NEAR(hunt()->getClipRect().origin.x, stopped.x - lens->getContentSize().width / 2 + 10, 1e-3);
}

TEST_F(SammyCare, TheEarShowsOnlyThroughTheLensWindow) {
  openHunt({320, 480});
  Compositor c;
  Director::getInstance()->drawScene(c);
  const auto inside = c.pixelRGBA(320, 480);
  const auto outside = c.pixelRGBA(100, 200);
  EXPECT_GT(inside[0] + inside[1] + inside[2], 60);
  EXPECT_EQ(outside[0] + outside[1] + outside[2], 0);
}

TEST_F(SammyCare, OnlyAGermInsideTheLensDiesOnePerTapAndTheBarGrowsInSixths) {
  openHunt({0, 0});
  // Six places whose 100 x 100 boxes do not meet.
  const auto& points = hunt()->getGermPoints();
  ASSERT_EQ(points.size(), 6u);
  for (size_t i = 0; i < points.size(); ++i)
    for (size_t j = i + 1; j < points.size(); ++j)
      EXPECT_FALSE(Rect(points[i].x, points[i].y, 100, 100).intersectsRect({points[j].x, points[j].y, 100, 100}));
  // A tap on a germ outside the lens kills nothing.
  const Vec2 g1 = node("germs.1")->getPosition();
  node("lens")->setPosition(g1 + Vec2(300, 300));
  frames(1);
  press(g1);
  release(g1);
  EXPECT_NE(node("germs.1"), nullptr);
  EXPECT_FLOAT_EQ(XraySkeleton::barlayer->getBarScale(), 0);
  for (int i = 1; i <= 5; ++i) {
    tapGerm(i);
    EXPECT_EQ(node("germs." + std::to_string(i)), nullptr);
    EXPECT_NEAR(XraySkeleton::barlayer->getBarScale(), i / 6.0f, 1e-5);
  }
  EXPECT_EQ(screen(), "XraySkeleton");
  EXPECT_TRUE(PandaCareScene::flagearminigame);
}

TEST_F(SammyCare, TheSixthGermBringsBackHisCareWithTheEarTickedAndTheOtherTasksOpen) {
  openHunt({0, 0});
  for (int i = 1; i <= 6; ++i) tapGerm(i);
  EXPECT_FALSE(PandaCareScene::flagearminigame);
  EXPECT_EQ(XraySkeleton::barlayer, nullptr);
  ASSERT_NE(transitionTo("PandaCareScene"), nullptr);
  wait(1.2);
  ASSERT_EQ(screen(), "PandaCareScene");
  EXPECT_EQ(stage()->getTickCount(), 1);
  EXPECT_TRUE(ticked("torchTick"));
  EXPECT_FALSE(node("earGerms")->isVisible());
  // The torch still comes out but counts nothing now.
  press(at("torchPanel"));
  EXPECT_FALSE(node("barFrame")->isVisible());
  move(torchOnEar());
  EXPECT_FALSE(stage()->earColliding());
  release(torchOnEar());
  // The cotton is done the moment it touches the ear, before any touch end.
  press(at("cottonPanel"));
  EXPECT_TRUE(node("cotton")->isVisible());
  move(at("cottonInEar"));
  EXPECT_TRUE(ticked("cottonTick"));
  EXPECT_TRUE(node("cottonInEar")->isVisible());
  EXPECT_FALSE(node("cotton")->isVisible());
  EXPECT_EQ(stage()->getTickCount(), 2);
  release(at("cottonInEar"));
  wait(1.5);
  perfumeDone();
  EXPECT_TRUE(ticked("perfumeTick"));
  wait(1.1);
  EXPECT_EQ(node("nextButton")->getOpacity(), 255);
  tap(at("nextButton"));
  EXPECT_TRUE(PandaCareScene::flagearminigame);  // the next visit starts with the ear to do
  EXPECT_EQ(StoryDialogueScene::SCENETAG, 4);
}

}  // namespace
