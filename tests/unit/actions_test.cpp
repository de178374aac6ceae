/*
 * Checks how timed and instant actions play out on scene nodes, with time fed in by hand through
 * the Director instead of read from a clock. The usual path is to put nodes into the running
 * scene, start actions on them, tick a chosen number of frames and compare node state with values
 * worked out from duration and elapsed time. An action first steps at the tick after it was run,
 * and time one part of a sequence does not use passes on to the next. The Director is shared
 * global state, so the fixture resets it before and after the test body.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// As a float this is about 0.0166666675, a hair above 1/60, so 30 frames add up to slightly more
// than 0.5 s and not less. The frame counts in the tests depend on a whole number of frames
// reaching the end of an action.
constexpr float kFrame = 1 / 60.f;

// A node that reports its own destruction.
class Probe : public Node {
 public:
  // The flag is attached after construction because createObject is called without arguments. The
  // bool has to outlive the node: TearDown resets the Director after the test body has returned,
  // so a probe still alive then would write to a local that is gone.
  static Probe* create(bool* destroyed) {
    Probe* p = createObject<Probe>();
    p->destroyed_ = destroyed;
    return p;
  }
  ~Probe() override {
    // The pointer is null until create() has set it, hence the check.
    if (destroyed_) *destroyed_ = true;
  }

 private:
  bool* destroyed_ = nullptr;
};

// A stand-in progress bar, clamping like the real one.
class Bar : public Node, public ProgressTarget {
 public:
  static Bar* create() { return createObject<Bar>(); }
  float getPercentage() const override { return pct_; }
  // Because of the clamp, a value animated past the end is held: 110 is stored as 100. The
  // progress test relies on this when it runs from 90 to 110.
  void setPercentage(float p) override { pct_ = std::clamp(p, 0.0f, 100.0f); }

 private:
  float pct_ = 0;
};

// Gives each test a running scene of its own, plus short helpers for stepping time and adding
// nodes. The nodes the helpers return are plain pointers kept alive by the scene, so they must not
// be used once they have been removed from it, unless the test holds them in some other way.
class ActionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resetting before the scene is made means that nothing set on the shared Director by an
    // earlier test in the same process carries over.
    Director::getInstance()->reset();
    scene_ = Scene::create();
    Director::getInstance()->runWithScene(scene_);
  }
  void TearDown() override { Director::getInstance()->reset(); }

  static void tick(float dt = kFrame) { Director::getInstance()->tick(dt); }
  static void ticks(int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i) tick(dt);
  }
  // Returns the pointer with its own type, so a Probe, Bar or Sprite can be created, added and
  // kept in one expression without a cast.
  template <class T = Node>
  T* add(T* n) {
    scene_->addChild(n);
    return n;
  }
  Node* node() { return add(Node::create()); }

  // A plain pointer that is good only while the Director keeps the scene. A test that resets the
  // Director midway must assign a new scene here, or node() would add to the old one.
  Scene* scene_ = nullptr;
};

Texture2D* texture(const std::string& name) {
  // The vector holds one opaque white pixel for each of the 4 x 4 = 16 texels, so its length has
  // to change together with the size.
  return Texture2D::create(4, 4, std::vector<uint32_t>(16, 0xFFFFFFFFu), name);
}

// ---------------------------------------------------------------- timing

TEST_F(ActionsTest, IntervalTakesExactlyItsFramesAndStartsAtTheNextTick) {
  Node* n = node();
  n->setPosition(0, 0);
  n->runAction(MoveTo::create(0.5f, {60, 0}));
  // A second action on the same node, which shows that an instant action does not wait for the
  // timed one started before it.
  n->runAction(Hide::create());
  // Nothing happens in the frame the actions were run from.
  EXPECT_EQ(n->getPosition(), Vec2(0, 0));
  EXPECT_TRUE(n->isVisible());
  tick();
  EXPECT_FALSE(n->isVisible());
  // One frame is 1/30 of the 0.5 s move, so the node has covered 60 / 30 = 2 points. After 29
  // frames it stands at 58, with the action still counted as running.
  EXPECT_NEAR(n->getPositionX(), 2, 1e-4);
  ticks(28);
  EXPECT_NEAR(n->getPositionX(), 58, 1e-3);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  tick();  // frame 30 of 1/60 s reaches 0.5 s
  // Compared without a tolerance, since the last step has to land on the target itself and not
  // merely close to it.
  EXPECT_EQ(n->getPosition(), Vec2(60, 0));
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ZeroDelayAndCallbackRunInTheFirstStep) {
  Node* n = node();
  int calls = 0;
  // None of the four parts takes time, so one step has to run through the whole sequence. A
  // sequence that moved on by one part per tick would need four ticks and fail the checks below.
  n->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++calls; }), FadeOut::create(0),
                                Hide::create()));
  EXPECT_EQ(calls, 0);
  tick();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(n->getOpacity(), 0);
  EXPECT_FALSE(n->isVisible());
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, LongFrameRunsEveryDueStepInOrderAndCarriesTheRest) {
  Node* n = node();
  // The first call-back logs the node's x at the moment it runs. The entry "a@10" therefore proves
  // that the move before it had been brought to its target first, even though the frame went far
  // beyond that point.
  std::vector<std::string> log;
  n->runAction(Sequence::create({
      MoveTo::create(0.1f, {10, 0}),
      CallFuncN::create([&](Node* t) { log.push_back("a@" + std::to_string(static_cast<int>(t->getPositionX()))); }),
      DelayTime::create(0.2f),
      CallFunc::create([&] { log.push_back("b"); }),
      MoveBy::create(0.5f, {100, 0}),
      CallFunc::create([&] { log.push_back("c"); }),
  }));
  // Of the 0.35 s, the move uses 0.1 and the delay 0.2, which leaves 0.05 s for the next move: 100
  // * 0.05 / 0.5 = 10 points on top of the 10 already reached, so x is 20.
  tick(0.35f);
  EXPECT_EQ(log, (std::vector<std::string>{"a@10", "b"}));
  // 0.05 s of the 0.5 s move went into the same frame.
  EXPECT_NEAR(n->getPositionX(), 20, 1e-3);
  // 0.35 + 0.45 = 0.8 s, the length of the whole sequence, so this tick finishes the second move
  // and must also run the call-back that sits right at the end.
  tick(0.45f);
  EXPECT_EQ(log, (std::vector<std::string>{"a@10", "b", "c"}));
  EXPECT_EQ(n->getPosition(), Vec2(110, 0));
}

TEST_F(ActionsTest, RepeatEndsAtExactlyTimesTheDuration) {
  Node* n = node();
  int hits = 0;
  n->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++hits; })), 5));
  // One round lasts 6 frames, so rounds end at frames 6, 12, 18, 24 and 30. After 29 frames four
  // are complete and the fifth call-back is still due.
  ticks(29);
  EXPECT_EQ(hits, 4);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  tick();
  EXPECT_EQ(hits, 5);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  // Ticks well past the end show that a finished repeat does not start a sixth round.
  ticks(20);
  EXPECT_EQ(hits, 5);
}

TEST_F(ActionsTest, InstantRepeatsRunAllInOneStepAndEndlessInstantOncePerStep) {
  Node* n = node();
  int counted = 0, forever = 0;
  n->runAction(Repeat::create(CallFunc::create([&] { ++counted; }), 4));
  // An endless repeat of something that takes no time would never leave its step if it ran for as
  // long as time was left, so it is limited to one round per step. The counted repeat above has an
  // end and may run all four rounds at once.
  n->runAction(RepeatForever::create(CallFunc::create([&] { ++forever; })));
  // Zero repeats must not run the action even once. The 100 makes a stray call stand out from the
  // four single counts.
  n->runAction(Repeat::create(CallFunc::create([&] { counted += 100; }), 0));
  tick();
  EXPECT_EQ(counted, 4);
  EXPECT_EQ(forever, 1);
  ticks(3);
  EXPECT_EQ(counted, 4);
  EXPECT_EQ(forever, 4);
}

TEST_F(ActionsTest, SequenceInRepeatInSequenceComposes) {
  // The same action is run once in fine frames and once in a single 10 s tick, and both have to
  // give the same log, position and end state.
  for (const float dt : {kFrame, 10.0f}) {
    SCOPED_TRACE(dt);
    Node* n = node();
    std::vector<std::string> log;
    int inner = 0;
    n->runAction(Sequence::create(
        CallFunc::create([&] { log.push_back("start"); }),
        Repeat::create(Sequence::create(MoveBy::create(0.25f, {1, 0}), CallFunc::create([&] { ++inner; })), 3),
        CallFunc::create([&] { log.push_back("end@" + std::to_string(inner)); })));
    if (dt == kFrame) {
      // The three inner rounds take 15 frames each and end at frames 15, 30 and 45. At frame 44
      // two are done and the closing call-back has not run, so the tick below completes
      // everything.
      ticks(44);
      EXPECT_EQ(inner, 2);
      EXPECT_EQ(log, std::vector<std::string>{"start"});
    }
    tick(dt);
    EXPECT_EQ(inner, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "end@3"}));
    EXPECT_EQ(n->getPosition(), Vec2(3, 0));
    // The call-backs capture locals of this loop pass by reference, while the node stays in the
    // scene for the next pass. The action must be over by now, or later ticks would write to
    // variables that no longer exist.
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(ActionsTest, EndlessBlinkStaysOnPhaseAfterAnHour) {
  // Gives the opacity that belongs to a moment t by its place in the 3.7 s cycle. For example,
  // 3.05 s into a cycle is half way through the fade in: 255 * 0.05 / 0.1 = 127.5. At 3.65 s the
  // fade out gives the same value.
  const auto expected = [](double t) {
    const double p = std::fmod(t, 3.7);
    if (p < 3.0) return 0.0;
    if (p < 3.1) return 255 * (p - 3.0) / 0.1;
    if (p < 3.6) return 255.0;
    return 255 * (1 - (p - 3.6) / 0.1);
  };
  // Steady 1/60 s frames, and uneven ones that never line up with the steps' ends.
  const std::vector<std::vector<float>> patterns = {{kFrame}, {0.013f, 0.021f, 0.0165f}};
  for (const auto& pattern : patterns) {
    SCOPED_TRACE(pattern.size());
    // The expected phase is computed from the Director's total time, so the clock and the blink
    // must start together for each pattern. The reset drops the old scene, which is why scene_ is
    // assigned again.
    Director::getInstance()->reset();
    Director::getInstance()->runWithScene(scene_ = Scene::create());
    // The eye blink: wait 3 s, fade in 0.1 s, wait 0.5 s, fade out 0.1 s, for ever.
    Node* eyes = node();
    // The cycle opens with a 3 s wait at opacity 0. Without this the first wait would show the
    // node's default opacity, and the first fade in would have nothing to do.
    eyes->setOpacity(0);
    eyes->runAction(RepeatForever::create(Sequence::create(DelayTime::create(3), FadeIn::create(0.1f),
                                                           DelayTime::create(0.5f), FadeOut::create(0.1f))));
    Director* d = Director::getInstance();
    // The index runs on from the long loop into the checking loop, so the uneven pattern continues
    // without a break.
    size_t k = 0;
    while (d->getTotalTime() < 3600) tick(pattern[k++ % pattern.size()]);
    // One full cycle after the hour: every frame's opacity is where the clock says it should be. A
    // one-frame slip would be off by 40 or so in the fades.
    int fadeFrames = 0;
    // 240 frames are 4 s at a steady rate and about 4.04 s with the uneven pattern, so in both
    // cases a whole 3.7 s cycle is seen, wherever in it the hour ended.
    for (int i = 0; i < 240; ++i) {
      tick(pattern[k++ % pattern.size()]);
      const double want = expected(d->getTotalTime());
      // In a fade the opacity changes by 2.55 per millisecond. A tolerance of 1 therefore allows
      // about 0.4 ms of drift after an hour, including the rounding to whole opacity steps.
      ASSERT_NEAR(eyes->getOpacity(), want, 1.0) << "at " << d->getTotalTime();
      if (want > 0 && want < 255) ++fadeFrames;
    }
    // Two fades of 0.1 s give around 12 frames with an opacity strictly between the ends. Without
    // this count the loop could pass on flat stretches alone.
    EXPECT_GE(fadeFrames, 10);
  }
}

TEST_F(ActionsTest, SpeedScalesTime) {
  Node* a = node();
  a->runAction(Speed::create(MoveBy::create(1, {60, 0}), 2));
  Node* b = node();
  int cycles = 0;
  // The pointer is kept so that the factor can be changed while the action runs. At 0.5 the inner
  // 0.5 s delay takes 1 s of ticks, so the first cycle ends at frame 60 and not at frame 30.
  auto* slow = Speed::create(RepeatForever::create(Sequence::create(DelayTime::create(0.5f),
                                                                    CallFunc::create([&] { ++cycles; }))),
                             0.5f);
  b->runAction(slow);
  ticks(30);
  EXPECT_EQ(a->getPosition(), Vec2(60, 0));
  EXPECT_EQ(a->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(cycles, 0);
  ticks(30);
  EXPECT_EQ(cycles, 1);
  // The new factor applies from here on: the next 0.5 s cycle now needs 0.25 s, which is 15
  // frames. A factor of 0 then freezes the inner action without ending it.
  slow->setSpeed(2);
  ticks(15);
  EXPECT_EQ(cycles, 2);
  slow->setSpeed(0);
  ticks(100);
  EXPECT_EQ(cycles, 2);
}

TEST_F(ActionsTest, StopByTagStopAllPauseAndResume) {
  Node* n = node();
  Action* move = MoveBy::create(1, {60, 0});
  move->setTag(7);
  n->runAction(move);
  n->runAction(RotateBy::create(1, 60));
  EXPECT_EQ(n->getActionByTag(7), move);
  EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
  ticks(10);
  // After 10 frames both actions have advanced by 10. The move stops there while the rotation goes
  // on to 20, which shows that the tag picks out one action and leaves the other running.
  n->stopActionByTag(7);
  EXPECT_EQ(n->getActionByTag(7), nullptr);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  ticks(10);
  EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
  EXPECT_NEAR(n->getRotation(), 20, 1e-3);

  n->pause();
  ticks(100);
  EXPECT_NEAR(n->getRotation(), 20, 1e-3);
  n->resume();
  ticks(10);
  EXPECT_NEAR(n->getRotation(), 30, 1e-3);  // paused time does not count

  // Uses the action returned by runAction as the handle for stopping it. It is stopped before any
  // tick, so it adds nothing to the 30 degrees checked at the end.
  Action* spin = n->runAction(RepeatForever::create(RotateBy::create(1, 60)));
  n->stopAction(spin);
  EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
  n->stopAllActions();
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  ticks(10);
  EXPECT_NEAR(n->getRotation(), 30, 1e-3);
}

TEST_F(ActionsTest, CallbackStoppingAndPausingOtherNodesTakesEffectAtOnce) {
  Node* first = node();
  Node* boss = node();
  Node* second = node();
  Node* third = node();
  first->runAction(MoveBy::create(1, {60, 0}));
  // Nodes are stepped in the order of their first runAction, here first, boss, second, third. The
  // one-frame delay makes this call-back run inside the first tick, when first has already moved
  // and the two others have not, so both sides of "at once" are covered.
  boss->runAction(Sequence::create(DelayTime::create(kFrame), CallFunc::create([&] {
    first->stopAllActions();
    second->pause();
    third->stopActionByTag(3);
  })));
  second->runAction(MoveBy::create(1, {60, 0}));
  Action* tagged = MoveBy::create(1, {60, 0});
  tagged->setTag(3);
  third->runAction(tagged);
  // This untagged move on the other axis must go on. It reaches 31 after 31 frames, while the
  // tagged move on x never takes a step.
  third->runAction(MoveBy::create(1, {0, 60}));
  tick();
  EXPECT_NEAR(first->getPositionX(), 1, 1e-4);  // stepped before the call-back
  EXPECT_EQ(second->getPositionX(), 0);
  EXPECT_EQ(third->getPositionX(), 0);
  EXPECT_NEAR(third->getPositionY(), 1, 1e-4);
  ticks(30);
  EXPECT_NEAR(first->getPositionX(), 1, 1e-4);
  EXPECT_EQ(second->getPositionX(), 0);
  EXPECT_EQ(third->getPositionX(), 0);
  EXPECT_NEAR(third->getPositionY(), 31, 1e-3);
  second->resume();
  ticks(30);
  EXPECT_NEAR(second->getPositionX(), 30, 1e-3);
}

TEST_F(ActionsTest, ActionsOfANodeOffStageWaitUntilItEnters) {
  // Nothing else owns a node without a parent, so the test must hold a reference or the node would
  // not survive the ticks before it is added.
  RefPtr<Node> n = Node::create();
  n->runAction(MoveBy::create(1, {60, 0}));
  ticks(30);
  EXPECT_EQ(n->getPosition(), Vec2(0, 0));
  scene_->addChild(n);
  // These 30 frames are half of the 1 s move, so x is 30. Had the 30 frames off stage counted as
  // well, the move would be finished at 60.
  ticks(30);
  EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
}

TEST_F(ActionsTest, ActionsRunFromAStepStartAtTheNextTick) {
  Node* busy = node();
  busy->runAction(RepeatForever::create(RotateBy::create(1, 360)));
  Node* idle = node();
  Node* runner = node();
  Node* after = node();
  int later = 0;
  runner->runAction(CallFunc::create([&] {
    // Covers the three states a target can be in during a step: already stepped in this tick,
    // without any actions, and still waiting for its turn. The moves take no time, so one that was
    // stepped too early would show as 5 at once.
    for (Node* n : {busy, idle, after}) n->runAction(MoveBy::create(0, {5, 0}));
    runner->runAction(CallFunc::create([&] { ++later; }));
  }));
  after->runAction(RepeatForever::create(RotateBy::create(1, 360)));  // stepped after the runner
  tick();
  for (Node* n : {busy, idle, after}) EXPECT_EQ(n->getPositionX(), 0);
  EXPECT_EQ(later, 0);
  tick();
  for (Node* n : {busy, idle, after}) EXPECT_EQ(n->getPositionX(), 5);
  EXPECT_EQ(later, 1);
}

// ---------------------------------------------------------------- removal from call-backs

TEST_F(ActionsTest, CallbackRemovingItsOwnNodeMidSequenceIsSafe) {
  bool destroyed = false;
  bool ranOn = false;
  Probe* p = add(Probe::create(&destroyed));  // held by the scene only, after the first tick
  // The move takes 6 frames, so the node is removed in the middle of the sixth tick while its own
  // sequence is being stepped. The parts after the removal must be dropped, which ranOn checks.
  p->runAction(Sequence::create(MoveBy::create(0.1f, {10, 0}), CallFuncN::create([](Node* n) { n->removeFromParent(); }),
                                CallFunc::create([&] { ranOn = true; }), MoveBy::create(1, {10, 0})));
  // A second action on the same node, still in the list when the first one removes the node. The
  // step loop must cope with the target going away between the two.
  p->runAction(RepeatForever::create(RotateBy::create(1, 90)));
  ticks(5);
  EXPECT_FALSE(destroyed);
  tick();
  EXPECT_TRUE(destroyed);
  EXPECT_FALSE(ranOn);
  ticks(5);
  EXPECT_EQ(Director::getInstance()->getActionManager().targetCount(), 0u);
}

TEST_F(ActionsTest, CallbackRemovingOtherNodesAndRestartingItselfIsSafe) {
  bool destroyedA = false, destroyedB = false;
  Probe* a = add(Probe::create(&destroyedA));
  Node* self = node();
  Probe* b = add(Probe::create(&destroyedB));
  int aSteps = 0, bSteps = 0, restarted = 0;
  // Stepped in the order they got their first action: a, self, b.
  a->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++aSteps; }))));
  // The call-back runs in the second tick, after a has stepped twice and b once, which is what the
  // two counters check. The repeats on a and b take no time and so count exactly one per step.
  self->runAction(Sequence::create(DelayTime::create(2 * kFrame), CallFuncN::create([&](Node* n) {
    a->removeFromParent();  // already stepped this frame
    b->removeFromParent();  // not yet stepped this frame
    // Stops the very sequence this call-back belongs to and then starts another on the same node.
    // The new one must survive the clean-up of the old one and begin only at the next tick.
    n->stopAllActions();
    n->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++restarted; })));
  })));
  b->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++bSteps; }))));
  ticks(2);
  EXPECT_EQ(aSteps, 2);
  EXPECT_EQ(bSteps, 1);
  EXPECT_TRUE(destroyedA);
  EXPECT_TRUE(destroyedB);
  EXPECT_EQ(restarted, 0);
  ticks(3);
  EXPECT_EQ(restarted, 1);
  EXPECT_EQ(self->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, RemoveSelfAndClearingTheSceneFromACallback) {
  Node* a = node();
  a->runAction(Sequence::create(DelayTime::create(0.1f), RemoveSelf::create()));
  Node* b = node();
  b->runAction(RepeatForever::create(RotateBy::create(1, 90)));
  ticks(5);
  EXPECT_EQ(scene_->getChildrenCount(), 2u);
  tick();
  ASSERT_EQ(scene_->getChildrenCount(), 1u);
  EXPECT_EQ(scene_->getChildren()[0], b);

  Node* c = node();
  // c has its turn before the three nodes added below it, so the scene is emptied while they still
  // wait to be stepped. The manager must end up with no targets at all.
  c->runAction(CallFunc::create([this] { scene_->removeAllChildren(); }));
  for (int i = 0; i < 3; ++i) node()->runAction(RepeatForever::create(MoveBy::create(1, {1, 0})));
  ticks(3);
  EXPECT_EQ(scene_->getChildrenCount(), 0u);
  EXPECT_EQ(Director::getInstance()->getActionManager().targetCount(), 0u);
}

// ---------------------------------------------------------------- values

struct IntervalCase {
  const char* name;
  std::function<void(Node*)> setup;
  std::function<FiniteTimeAction*()> make;  // 1 s long
  // Two numbers suit positions and scales. Readers of a single value fill the second slot with 0,
  // and the expected arrays must do the same.
  std::function<std::array<float, 2>(Node*)> read;
  std::array<float, 2> half, end;
};

std::array<float, 2> pos(Node* n) { return {n->getPositionX(), n->getPositionY()}; }
std::array<float, 2> scl(Node* n) { return {n->getScaleX(), n->getScaleY()}; }
std::array<float, 2> rot(Node* n) { return {n->getRotation(), 0}; }
std::array<float, 2> opa(Node* n) { return {static_cast<float>(n->getOpacity()), 0}; }

TEST_F(ActionsTest, IntervalValuesHalfWayAndAtTheEnd) {
  // Two control points and then the end point. At half time the cubic weights are 1/8, 3/8, 3/8
  // and 1/8, so from the origin x = 37.5 + 12.5 = 50 and y = 37.5 + 37.5 = 75.
  const BezierConfig arch{{0, 100}, {100, 100}, {100, 0}};
  // In each row the half value is reached after 0.5 s and the end after 1 s. RotateTo takes the
  // short way round: from 350 to 10 it passes 360 and is then set to 10, and from 730, which is 10
  // past two turns, it goes back through 725. Ease rate 2 gives 0.5 * 0.5 = 0.25 going in and 1 -
  // 0.25 = 0.75 going out. Fades half way between 0 and 255 round 127.5 up to 128.
  const std::vector<IntervalCase> cases = {
      {"MoveTo", [](Node* n) { n->setPosition(10, 20); }, [] { return MoveTo::create(1, {110, 220}); }, pos,
       {60, 120}, {110, 220}},
      {"MoveBy", [](Node* n) { n->setPosition(10, 20); }, [] { return MoveBy::create(1, {100, -20}); }, pos,
       {60, 10}, {110, 0}},
      {"ScaleTo uniform", [](Node*) {}, [] { return ScaleTo::create(1, 2); }, scl, {1.5f, 1.5f}, {2, 2}},
      {"ScaleTo per axis", [](Node* n) { n->setScale(1, 0.5f); }, [] { return ScaleTo::create(1, 2, 1); }, scl,
       {1.5f, 0.75f}, {2, 1}},
      {"ScaleBy", [](Node* n) { n->setScale(0.5f, 1); }, [] { return ScaleBy::create(1, 2, 3); }, scl,
       {0.75f, 2}, {1, 3}},
      {"RotateTo across 0 clockwise", [](Node* n) { n->setRotation(350); }, [] { return RotateTo::create(1, 10); },
       rot, {360, 0}, {10, 0}},
      {"RotateTo across 0 anticlockwise", [](Node* n) { n->setRotation(10); },
       [] { return RotateTo::create(1, -10); }, rot, {0, 0}, {-10, 0}},
      {"RotateTo from a wound-up angle", [](Node* n) { n->setRotation(730); }, [] { return RotateTo::create(1, 0); },
       rot, {725, 0}, {0, 0}},
      {"RotateTo half turn goes clockwise", [](Node*) {}, [] { return RotateTo::create(1, 180); }, rot, {90, 0},
       {180, 0}},
      {"RotateBy more than a turn", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(1, 720); },
       rot, {370, 0}, {730, 0}},
      {"FadeTo from current", [](Node* n) { n->setOpacity(100); }, [] { return FadeTo::create(1, 200); }, opa,
       {150, 0}, {200, 0}},
      {"FadeIn", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(1); }, opa, {128, 0}, {255, 0}},
      {"FadeOut", [](Node*) {}, [] { return FadeOut::create(1); }, opa, {128, 0}, {0, 0}},
      {"FadeIn from half", [](Node* n) { n->setOpacity(155); }, [] { return FadeIn::create(1); }, opa, {205, 0},
       {255, 0}},
      {"BezierTo", [](Node*) {}, [arch] { return BezierTo::create(1, arch); }, pos, {50, 75}, {100, 0}},
      {"BezierBy", [](Node* n) { n->setPosition(10, 10); }, [arch] { return BezierBy::create(1, arch); }, pos,
       {60, 85}, {110, 10}},
      {"EaseIn", [](Node*) {}, [] { return EaseIn::create(MoveTo::create(1, {100, 0}), 2); }, pos, {25, 0},
       {100, 0}},
      {"EaseOut", [](Node*) {}, [] { return EaseOut::create(MoveTo::create(1, {100, 0}), 2); }, pos, {75, 0},
       {100, 0}},
      {"EaseInOut", [](Node*) {}, [] { return EaseInOut::create(MoveTo::create(1, {100, 0}), 2); }, pos, {50, 0},
       {100, 0}},
      {"Spawn", [](Node*) {},
       [] { return Spawn::create(MoveTo::create(0.5f, {100, 0}), RotateBy::create(1, 90)); },
       [](Node* n) { return std::array<float, 2>{n->getPositionX(), n->getRotation()}; }, {100, 45}, {100, 90}},
  };
  for (const IntervalCase& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = node();
    c.setup(n);
    FiniteTimeAction* a = c.make();
    EXPECT_DOUBLE_EQ(a->getDuration(), 1.0);
    n->runAction(a);
    // Two ticks of 0.5 s make exactly 1 s, because 0.5 has no rounding error in binary. That
    // allows the end values to be compared exactly, while the half-way ones get a tolerance.
    tick(0.5f);
    EXPECT_NEAR(c.read(n)[0], c.half[0], 1e-3);
    EXPECT_NEAR(c.read(n)[1], c.half[1], 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    tick(0.5f);
    EXPECT_EQ(c.read(n), c.end);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

// Relative moves running together on one node each add their own delta: five quick taps on an arrow
// move a list five steps, and a path flown while the node bobs ends where both together put it.
TEST_F(ActionsTest, RelativeMovesRunningTogetherAddUp) {
  const BezierConfig arch{{0, 100}, {100, 100}, {100, 0}};
  struct Case {
    const char* name;
    std::function<void(Node*)> run;  // starts actions over the first 0.4 s; all end by 2 s
    // For relative moves this is the plain sum of their deltas, whatever the overlap in time.
    Vec2 end;
  };
  const std::vector<Case> cases = {
      {"five overlapping move-bys", [](Node* n) {
         // The outer action only launches moves: one every 0.1 s, each lasting 0.5 s, so all five
         // are in flight together for a moment. The sum is 5 * -150 = -750. A move that wrote
         // start plus its own delta would overwrite the others.
         n->runAction(Sequence::create({Repeat::create(Sequence::create(
             {CallFunc::create([n] { n->runAction(MoveBy::create(0.5f, {0, -150})); }), DelayTime::create(0.1f)}), 5)}));
       }, {0, -750}},
      {"move-by beside a Bezier path", [arch](Node* n) {
         n->runAction(BezierBy::create(1, arch));
         n->runAction(MoveBy::create(0.5f, {0, 40}));
       }, {100, 40}},
      {"two Bezier paths", [arch](Node* n) {
         // Each path ends at (100, 0) relative to its start, so the rises in y cancel out by the
         // end and the x parts add up to 200, although the two paths have different lengths.
         n->runAction(BezierBy::create(1, arch));
         n->runAction(BezierBy::create(0.7f, arch));
       }, {200, 0}},
      {"move-by while the node is set by hand", [](Node* n) {
         n->runAction(MoveBy::create(1, {60, 0}));
         n->runAction(Sequence::create({DelayTime::create(0.5f), CallFuncN::create([](Node* m) {
                                          // Changes the position from outside while the move is
                                          // half done. The 25 must still be there at the end, so
                                          // the move may add only what it covered since its last
                                          // step.
                                          m->setPosition(m->getPosition() + Vec2(0, 25));
                                        })}));
       }, {60, 25}},
      {"move-to over a move-by wins at its end", [](Node* n) {
         n->runAction(MoveBy::create(0.5f, {60, 0}));
         n->runAction(MoveTo::create(1, {10, 10}));
       }, {10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node* n = node();
    c.run(n);
    // 150 frames are 2.5 s, beyond the 2 s within which every case must have ended. A new case
    // that lasts longer would be measured too early.
    ticks(150);
    EXPECT_NEAR(n->getPositionX(), c.end.x, 1e-3);
    EXPECT_NEAR(n->getPositionY(), c.end.y, 1e-3);
  }
}

TEST_F(ActionsTest, EaseKeepsInnerCallbacksAndLength) {
  Node* n = node();
  bool called = false;
  n->runAction(EaseIn::create(Sequence::create(MoveBy::create(0.5f, {10, 0}), CallFunc::create([&] { called = true; })),
                              3));
  // The inner call-back sits at the very end of the eased time. After 29 of 30 frames the eased
  // share is only (29/30) cubed, about 0.90, so it is not due until the last frame brings the
  // share to 1.
  ticks(29);
  EXPECT_FALSE(called);
  tick();
  EXPECT_TRUE(called);
  EXPECT_EQ(n->getPosition(), Vec2(10, 0));
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, SpawnHandsOnTheTimeLeftByItsLongestPart) {
  Node* n = node();
  n->runAction(Sequence::create(Spawn::create(DelayTime::create(0.25f), DelayTime::create(0.5f)),
                                MoveBy::create(1, {100, 0})));
  // The spawn lasts as long as its longer part, 0.5 s, which leaves 0.25 s and 25 points for the
  // move. Passing on what the shorter part had left would give 50.
  tick(0.75f);
  EXPECT_NEAR(n->getPositionX(), 25, 1e-3);
}

// A row must make "changed" false after its setup and true after one tick. The setup therefore has
// to put the sprite into the opposite state wherever the default already equals the result.
struct InstantCase {
  const char* name;
  std::function<void(Sprite*)> setup;
  std::function<FiniteTimeAction*()> make;
  std::function<bool(Sprite*)> changed;
};

TEST_F(ActionsTest, InstantActionsTakeEffectAtTheirFirstStep) {
  const std::vector<InstantCase> cases = {
      {"Show", [](Sprite* s) { s->setVisible(false); }, [] { return Show::create(); },
       [](Sprite* s) { return s->isVisible(); }},
      {"Hide", [](Sprite*) {}, [] { return Hide::create(); }, [](Sprite* s) { return !s->isVisible(); }},
      {"ToggleVisibility", [](Sprite*) {}, [] { return ToggleVisibility::create(); },
       [](Sprite* s) { return !s->isVisible(); }},
      {"FlipX", [](Sprite*) {}, [] { return FlipX::create(true); }, [](Sprite* s) { return s->isFlipX(); }},
      {"FlipX off", [](Sprite* s) { s->setFlipX(true); }, [] { return FlipX::create(false); },
       [](Sprite* s) { return !s->isFlipX(); }},
      {"FlipY", [](Sprite*) {}, [] { return FlipY::create(true); }, [](Sprite* s) { return s->isFlipY(); }},
      {"Place", [](Sprite*) {}, [] { return Place::create({3, 4}); },
       [](Sprite* s) { return s->getPosition() == Vec2(3, 4); }},
      {"MoveTo in no time", [](Sprite*) {}, [] { return MoveTo::create(0, {3, 4}); },
       [](Sprite* s) { return s->getPosition() == Vec2(3, 4); }},
      {"FadeIn in no time", [](Sprite* s) { s->setOpacity(0); }, [] { return FadeIn::create(0); },
       [](Sprite* s) { return s->getOpacity() == 255; }},
  };
  for (const InstantCase& c : cases) {
    SCOPED_TRACE(c.name);
    Sprite* s = add(Sprite::create());
    c.setup(s);
    s->runAction(c.make());
    EXPECT_FALSE(c.changed(s));
    tick();
    EXPECT_TRUE(c.changed(s));
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
  }
  // Flips leave plain nodes alone.
  Node* plain = node();
  plain->runAction(FlipX::create(true));
  tick();
  EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, BlinkAlternatesAndEndsAsItBegan) {
  for (const bool startVisible : {true, false}) {
    Node* n = node();
    n->setVisible(startVisible);
    // Two blinks in 1 s give slots of 0.5 s, each with the node switched to the opposite state for
    // the first half and back for the second. Samples every 0.125 s then read o S S o in the first
    // slot, whose last sample already opens the second one. The sample at 1 s is the end, where
    // the starting state is restored.
    n->runAction(Blink::create(1, 2));
    std::string seen;
    for (int i = 0; i < 8; ++i) {
      tick(0.125f);
      seen += n->isVisible() == startVisible ? 'S' : 'o';
    }
    EXPECT_EQ(seen, "oSSooSSS") << startVisible;
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
  }
}

TEST_F(ActionsTest, AnimateShowsEachFrameForItsDelayAndRestoresOnRequest) {
  // Held here: the pool lets go of them at the first tick.
  Texture2D* sheet = texture("sheet.png");
  RefVector<SpriteFrame> keep;
  std::vector<SpriteFrame*> frames;
  for (int i = 1; i <= 3; ++i) {
    // Frame i is i points wide, so the sprite's size tells which frame is showing as well as its
    // name does.
    frames.push_back(SpriteFrame::create(sheet, Rect(0, 0, static_cast<float>(i), 1), "f" + std::to_string(i)));
    keep.pushBack(frames.back());
  }
  RefPtr<SpriteFrame> original = SpriteFrame::create(texture("orig.png"), Rect(0, 0, 4, 4), "orig.png");

  for (const bool restore : {false, true}) {
    SCOPED_TRACE(restore);
    Animation* anim = Animation::create(frames, 0.1f);
    anim->setRestoreOriginalFrame(restore);
    EXPECT_NEAR(anim->getDuration(), 0.3, 1e-6);
    Sprite* s = add(Sprite::createWithSpriteFrame(original));
    s->runAction(Animate::create(anim));
    std::vector<std::string> names;
    for (int i = 0; i < 19; ++i) {
      tick();
      names.push_back(s->getTextureName());
    }
    const std::string last = restore ? "orig.png" : "f3";
    for (int i = 0; i < 19; ++i) {
      // The second frame is due at 0.1 s, the sixth tick, which is index 5. The third follows at
      // index 11 and the end of the animation at index 17. The 19 ticks leave two samples after
      // the end, to see whether the last frame stays or the original returns.
      const std::string want = i < 5 ? "f1" : i < 11 ? "f2" : i < 17 ? "f3" : last;
      EXPECT_EQ(names[static_cast<size_t>(i)], want) << "frame " << i + 1;
    }
    EXPECT_EQ(s->getContentSize(), restore ? Size(4, 4) : Size(3, 1));
  }

  // Frames by name come from the frame cache; unknown names add nothing.
  SpriteFrameCache::getInstance().addSpriteFrame(frames[1], "cached_f2");
  Animation* named = Animation::create();
  EXPECT_TRUE(named->addSpriteFrameWithName("cached_f2"));
  EXPECT_FALSE(named->addSpriteFrameWithName("no such frame"));
  EXPECT_EQ(named->getFrameCount(), 1u);
  // The cache is a singleton that outlives this test, so the entry added above is removed again.
  SpriteFrameCache::getInstance().removeAll();
}

TEST_F(ActionsTest, ProgressStartsFromTheShownPercentage) {
  Bar* bar = add(Bar::create());
  bar->runAction(ProgressTo::create(1, 100));
  tick(0.5f);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 50);
  bar->stopAllActions();
  // Starts at the 50 reached before and heads for 0, so half way it reads 25. Starting from 100 or
  // from 0 would give 50 or 0 instead.
  bar->runAction(ProgressTo::create(1, 0));
  tick(0.5f);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 25);
  bar->stopAllActions();

  // The midpoint of 90 and 110 is 100, reached at 0.1 s. From there the raw value goes on to 110,
  // but the bar shows no more than 100, so the call-back at the end sees 100 too.
  bar->runAction(Sequence::create(ProgressFromTo::create(0.2f, 90, 110), CallFunc::create([bar] {
    EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
  })));
  tick(0.1f);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 100);
  ticks(2, 0.05f);
  EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);

  // A node that is not a bar just lets the time pass.
  Node* n = node();
  bool after = false;
  // Six frames make up the 0.1 s, after which the call-back must run. The progress action has to
  // keep its length even on a target it cannot change.
  n->runAction(Sequence::create(ProgressTo::create(0.1f, 50), CallFunc::create([&] { after = true; })));
  ticks(6);
  EXPECT_TRUE(after);
}

TEST_F(ActionsTest, NullPartsAreSkippedAndNullInnerFailsToCreate) {
  // Wrappers that need exactly one inner action return null when they get none, so a caller must
  // check the result before running it.
  EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
  EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
  EXPECT_EQ(Speed::create(nullptr, 1), nullptr);
  EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
  EXPECT_EQ(Animate::create(nullptr), nullptr);
  // A null is skipped and does not end the list: the 0.25 s delay after it still counts, giving
  // two parts and 0.75 s.
  Sequence* s = Sequence::create(DelayTime::create(0.5f), nullptr, DelayTime::create(0.25f), nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->size(), 2u);
  EXPECT_DOUBLE_EQ(s->getDuration(), 0.75);
  EXPECT_DOUBLE_EQ(Spawn::create({DelayTime::create(0.5f), nullptr, DelayTime::create(0.25f)})->getDuration(), 0.5);
  EXPECT_DOUBLE_EQ(Repeat::create(DelayTime::create(0.25f), 3)->getDuration(), 0.75);
}

}  // namespace
