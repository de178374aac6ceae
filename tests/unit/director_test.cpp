// Scene switching, transitions, input dispatch and the scheduler.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/MainQueue.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transition.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

class Probe : public Layer {
 public:
  static Probe* make(const std::string& name) {
    auto* p = createObject<Probe>();
    p->setName(name);
    return p;
  }
  void onEnter() override { Layer::onEnter(); g_events.push_back(getName() + ".enter"); }
  void onExit() override { g_events.push_back(getName() + ".exit"); Layer::onExit(); }
  void onTouchesBegan(const TouchSet& t) override { record("began", t); }
  void onTouchesMoved(const TouchSet& t) override { record("moved", t); }
  void onTouchesEnded(const TouchSet& t) override { record("ended", t); }
  void onKeyBackClicked() override { g_events.push_back(getName() + ".back"); }
  ~Probe() override { g_events.push_back(getName() + ".destroyed"); }

 private:
  void record(const char* what, const TouchSet& t) {
    const Vec2 p = t.front()->getLocation();
    g_events.push_back(getName() + "." + what + "@" + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
  }
};

Scene* sceneWith(Probe* layer) {
  Scene* s = Scene::create();
  s->addChild(layer);
  return s;
}

class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->reset();
    g_events.clear();
  }
  void TearDown() override { Director::getInstance()->reset(); }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) Director::getInstance()->tick(1.0f / 60);
  }
};

TEST_F(DirectorTest, CutSwitchExitsOldBeforeEnteringNewAndReleasesIt) {
  Director* d = Director::getInstance();
  d->runWithScene(sceneWith(Probe::make("a")));
  frames(1);
  d->replaceScene(sceneWith(Probe::make("b")));
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.enter"}));  // nothing happens until the frame ends
  frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.enter", "a.exit", "a.destroyed", "b.enter"}));
}

TEST_F(DirectorTest, TransitionEntersAtStartExitsAtEndAndBlocksInput) {
  Director* d = Director::getInstance();
  Probe* a = Probe::make("a");
  a->setTouchEnabled(true);
  d->runWithScene(sceneWith(a));
  frames(1);
  Probe* b = Probe::make("b");
  b->setTouchEnabled(true);
  d->replaceScene(TransitionSlideInR::create(1.0f, sceneWith(b)));
  frames(1);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.enter", "b.enter"}));
  EXPECT_TRUE(d->isInTransition());
  d->handleTouchesBegin({{0, {10, 10}}});
  d->handleTouchesEnd({{0, {10, 10}}});
  frames(58);
  EXPECT_TRUE(d->isInTransition());
  EXPECT_EQ(g_events.size(), 2u);  // no touches reached either scene, the old one still lives
  frames(2);
  EXPECT_FALSE(d->isInTransition());
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.enter", "b.enter", "a.exit", "a.destroyed"}));
  EXPECT_EQ(b->getParent()->getPosition(), Vec2(0, 0));
  d->handleTouchesBegin({{0, {5, 6}}});
  EXPECT_EQ(g_events.back(), "b.began@5,6");
}

TEST_F(DirectorTest, TouchesReachOnlyEnabledLayersOfTheRunningScene) {
  Director* d = Director::getInstance();
  Probe* on = Probe::make("on");
  on->setTouchEnabled(true);
  Probe* off = Probe::make("off");
  Scene* s = sceneWith(on);
  on->addChild(off);
  d->runWithScene(s);
  d->handleTouchesBegin({{1, {100, 200}}});
  d->handleTouchesMove({{1, {110, 220}}});
  d->handleTouchesMove({{2, {0, 0}}});  // a finger that never went down is ignored
  d->handleTouchesEnd({{1, {120, 230}}});
  d->handleKeyBack();  // keypad not enabled anywhere
  EXPECT_EQ(g_events, (std::vector<std::string>{"off.enter", "on.enter", "on.began@100,200", "on.moved@110,220",
                                                "on.ended@120,230"}));
}

// A modal layer (a dialog over the screen) holds what begins while it is up; a finger already down
// finishes where it began, and one that began on the dialog is not handed to the screen when the
// dialog goes.
TEST_F(DirectorTest, ModalLayerHoldsTheTouchesThatBeginOnItAndTheBackKey) {
  Director* d = Director::getInstance();
  Probe* screen = Probe::make("screen");
  screen->setTouchEnabled(true);
  screen->setKeypadEnabled(true);
  d->runWithScene(sceneWith(screen));
  d->handleTouchesBegin({{1, {10, 10}}});  // down before the dialog opens
  Probe* dialog = Probe::make("dialog");
  dialog->setTouchEnabled(true);
  dialog->setKeypadEnabled(true);
  dialog->setModal(true);
  screen->addChild(dialog);
  d->handleTouchesBegin({{2, {20, 20}}});
  d->handleKeyBack();
  d->handleTouchesMove({{1, {11, 11}}});
  d->handleTouchesEnd({{1, {12, 12}}});
  dialog->removeFromParent();
  d->handleTouchesEnd({{2, {21, 21}}});
  d->handleTouchesBegin({{3, {30, 30}}});
  d->handleKeyBack();
  EXPECT_EQ(g_events, (std::vector<std::string>{"screen.enter", "screen.began@10,10", "dialog.enter",
                                                "dialog.began@20,20", "dialog.back", "screen.moved@11,11",
                                                "screen.ended@12,12", "dialog.exit",
                                                "screen.began@30,30", "screen.back"}));
}

TEST_F(DirectorTest, ViewPixelsMapToDesignPointsWithExactFit) {
  Director* d = Director::getInstance();
  d->setFrameSize(320, 960);  // squeezed window: x stretched by 2, y by 1
  const Vec2 p = d->convertViewToDesign({160, 0});
  EXPECT_FLOAT_EQ(p.x, 320);
  EXPECT_FLOAT_EQ(p.y, 960);  // top of the window is the top of the design space
}

TEST_F(DirectorTest, StoppedLoopFreezesTimeAndEndStopsEverything) {
  Director* d = Director::getInstance();
  Scene* s = Scene::create();
  int calls = 0;
  s->schedule([&](float) { ++calls; }, 0, "tick");
  d->runWithScene(s);
  frames(3);
  d->stopAnimation();
  frames(5);
  EXPECT_EQ(calls, 3);
  d->startAnimation();
  frames(1);
  EXPECT_EQ(calls, 4);
  d->end();
  frames(1);
  EXPECT_EQ(calls, 4);
}

// Objects that only the pool holds: made by a host call-back in the background, or a scene switch
// asked for just before the process ends. Both must be freed, not left for the exit.
TEST_F(DirectorTest, BackgroundFramesDrainThePoolAndPurgeFreesEverything) {
  Director* d = Director::getInstance();
  d->runWithScene(sceneWith(Probe::make("a")));
  frames(1);
  d->stopAnimation();
  postToMainThread([] { Probe::make("made-in-background"); });
  frames(1);
  EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.enter", "made-in-background.destroyed"}));

  d->startAnimation();
  d->replaceScene(sceneWith(Probe::make("b")));  // never shown: the process ends first
  d->end();
  g_events.clear();
  d->purge();
  EXPECT_EQ(AutoreleasePool::instance().size(), 0u);
  EXPECT_EQ(d->getRunningScene(), nullptr);
  EXPECT_EQ(g_events, (std::vector<std::string>{"a.exit", "a.destroyed", "b.destroyed"}));
}

TEST_F(DirectorTest, IntervalCallbacksKeepAnExactPeriodAndPauseWithTheNode) {
  Director* d = Director::getInstance();
  Scene* s = Scene::create();
  std::vector<uint64_t> fired;
  s->schedule([&](float dt) { EXPECT_FLOAT_EQ(dt, 1.0f); fired.push_back(d->getTotalFrames()); }, 1.0f, "second");
  d->runWithScene(s);
  for (int i = 0; i < 180; ++i) d->tick(1.0f / 60);
  EXPECT_EQ(fired.size(), 3u);
  s->pause();
  frames(120);
  EXPECT_EQ(fired.size(), 3u);
  s->resume();
  d->tick(2.5f);  // one long frame covers two periods
  EXPECT_EQ(fired.size(), 5u);
  s->unschedule("second");
  frames(120);
  EXPECT_EQ(fired.size(), 5u);
}

TEST_F(DirectorTest, MainThreadQueueRunsBeforeTheFrame) {
  Director* d = Director::getInstance();
  d->runWithScene(Scene::create());
  int order = 0, queued = 0;
  postToMainThread([&] { queued = ++order; });
  frames(1);
  EXPECT_EQ(queued, 1);
}

}  // namespace
