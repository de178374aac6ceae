// The bar progress timer (which part of the sprite it draws, percentage bounds, progress actions) and
// the scroll view (clamped dragging, tap versus drag, clipping, gliding).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/actions/ActionProgress.h"
#include "engine/core/Director.h"
#include "engine/input/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

struct TextureDraw {
  Rect src;
  Affine quad;
  Color4B color;
  bool flipX, flipY;
};

class Recorder : public Renderer {
 public:
  void drawTexture(const Texture2D*, const Rect& src, const Affine& q, Color4B c, BlendFunc, bool fx,
                   bool fy) override {
    draws.push_back({src, q, c, fx, fy});
  }
  void fillRect(const Rect&, const Affine&, Color4B, BlendFunc) override {}
  void pushScissor(const Rect& r) override { scissors.push_back(r); }
  void popScissor() override { ++pops; }
  std::vector<TextureDraw> draws;
  std::vector<Rect> scissors;
  int pops = 0;
};

class NodesTest : public ::testing::Test {
 protected:
  void SetUp() override { Director::getInstance()->reset(); }
  void TearDown() override { Director::getInstance()->reset(); }
};

void expectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.origin.x, want.origin.x, 1e-3);
  EXPECT_NEAR(got.origin.y, want.origin.y, 1e-3);
  EXPECT_NEAR(got.size.width, want.size.width, 1e-3);
  EXPECT_NEAR(got.size.height, want.size.height, 1e-3);
}

// ---------------------------------------------------------------- progress timer

using ProgressTimerTest = NodesTest;

// A 100 x 40 bar cut from (10, 20) of a bigger texture, so the texture rectangle's origin matters.
ProgressTimer* makeBar() {
  Texture2D* tex = Texture2D::create(200, 100, {}, "bar");
  Sprite* s = Sprite::createWithTexture(tex, Rect(10, 20, 100, 40));
  ProgressTimer* bar = ProgressTimer::create(s);
  bar->setAnchorPoint({0, 0});
  return bar;
}

TEST_F(ProgressTimerTest, DrawsTheFilledPartOfTheSprite) {
  struct Case {
    const char* name;
    Vec2 midpoint, rate;
    float percentage;
    Rect src;   // texture pixels, y down
    Vec2 quad;  // where the quad's bottom-left lands, in the timer's space
  };
  const Case cases[] = {
      {"left to right 37", {0, 0.5f}, {1, 0}, 37, Rect(10, 20, 37, 40), {0, 0}},
      {"left to right 100", {0, 0.5f}, {1, 0}, 100, Rect(10, 20, 100, 40), {0, 0}},
      {"right to left 37", {1, 0.5f}, {1, 0}, 37, Rect(10 + 63, 20, 37, 40), {63, 0}},
      // Bottom to top: the filled part is the texture's lower rows.
      {"bottom up 37", {0, 0}, {0, 1}, 37, Rect(10, 20 + 25.2f, 100, 14.8f), {0, 0}},
      {"top down 37", {0, 1}, {0, 1}, 37, Rect(10, 20, 100, 14.8f), {0, 25.2f}},
      {"from the middle 50", {0.5f, 0.5f}, {1, 1}, 50, Rect(10 + 25, 20 + 10, 50, 20), {25, 10}},
      {"half rate 50", {0, 0}, {0.5f, 0}, 50, Rect(10, 20, 75, 40), {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgressTimer* bar = makeBar();
    bar->setPosition(5, 7);
    bar->setMidpoint(c.midpoint);
    bar->setBarChangeRate(c.rate);
    bar->setPercentage(c.percentage);
    Recorder r;
    bar->visit(r, Affine::identity());
    ASSERT_EQ(r.draws.size(), 1u);
    expectRect(r.draws[0].src, c.src);
    EXPECT_NEAR(r.draws[0].quad.tx, 5 + c.quad.x, 1e-3);
    EXPECT_NEAR(r.draws[0].quad.ty, 7 + c.quad.y, 1e-3);
    EXPECT_FLOAT_EQ(r.draws[0].quad.a, 1);  // texels map one to one
    EXPECT_FLOAT_EQ(r.draws[0].quad.d, 1);

    bar->setPercentage(0);
    Recorder none;
    bar->visit(none, Affine::identity());
    EXPECT_TRUE(none.draws.empty());
  }
}

TEST_F(ProgressTimerTest, FlippedSpriteShowsTheMirroredTexels) {
  ProgressTimer* bar = makeBar();
  bar->getSprite()->setFlipX(true);
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPercentage(37);
  Recorder r;
  bar->visit(r, Affine::identity());
  ASSERT_EQ(r.draws.size(), 1u);
  // On screen the left 37 points; a mirrored sprite shows its right-hand texels there.
  expectRect(r.draws[0].src, Rect(10 + 63, 20, 37, 40));
  EXPECT_TRUE(r.draws[0].flipX);
  EXPECT_FLOAT_EQ(r.draws[0].quad.tx, 0);
}

TEST_F(ProgressTimerTest, KeepsPercentageMidpointAndRateInRange) {
  ProgressTimer* bar = makeBar();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::pair<float, float> pct[] = {{-5, 0}, {0, 0}, {37.5f, 37.5f}, {100, 100}, {150, 100}, {nan, 0}};
  for (auto [in, want] : pct) {
    bar->setPercentage(in);
    EXPECT_EQ(bar->getPercentage(), want) << in;
  }
  bar->setMidpoint({-1, 2});
  EXPECT_EQ(bar->getMidpoint(), Vec2(0, 1));
  bar->setBarChangeRate({3, nan});
  EXPECT_EQ(bar->getBarChangeRate(), Vec2(1, 0));
  EXPECT_EQ(bar->getContentSize(), Size(100, 40));
}

TEST_F(ProgressTimerTest, ProgressActionsDriveItAndStayInRange) {
  Scene* scene = Scene::create();
  ProgressTimer* bar = makeBar();
  scene->addChild(bar);
  Director::getInstance()->runWithScene(scene);
  Director::getInstance()->tick(1.0f / 60);

  bar->runAction(ProgressTo::create(0.5f, 60));
  for (int i = 0; i < 15; ++i) Director::getInstance()->tick(1.0f / 60);
  EXPECT_NEAR(bar->getPercentage(), 30, 1e-3);
  for (int i = 0; i < 15; ++i) Director::getInstance()->tick(1.0f / 60);
  EXPECT_FLOAT_EQ(bar->getPercentage(), 60);

  // Past the end the bar stops at 100 and the action still finishes; below 0 it stops at 0.
  bar->runAction(ProgressTo::create(0.2f, 60 + 100.0f / 40 * 30));
  for (int i = 0; i < 12; ++i) Director::getInstance()->tick(1.0f / 60);
  EXPECT_EQ(bar->getPercentage(), 100);
  EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);
  bar->runAction(ProgressFromTo::create(0.1f, 10, -20));
  for (int i = 0; i < 6; ++i) Director::getInstance()->tick(1.0f / 60);
  EXPECT_EQ(bar->getPercentage(), 0);
}

// ---------------------------------------------------------------- scroll view

using ScrollViewTest = NodesTest;

// The bath's toy list: a 200 x 450 view on 200 x 1200 of content, starting at offset (0, -600),
// with its bottom-left corner at (100, 100).
ScrollView* makeList() {
  ScrollView* v = ScrollView::create(Size(200, 450));
  v->setDirection(ScrollView::Direction::Vertical);
  v->setContentSize(Size(200, 1200));
  v->setContentOffset({0, -600});
  v->setPosition(100, 100);
  return v;
}

struct Finger {
  RefPtr<Touch> touch;
  explicit Finger(Vec2 p) : touch(new Touch()) {
    touch->release();  // the RefPtr holds the only reference
    touch->begin(1, p);
  }
  void to(Vec2 p) { touch->moveTo(p); }
};

TEST_F(ScrollViewTest, ViewSizeContentSizeAndClipping) {
  ScrollView* v = makeList();
  EXPECT_EQ(v->getViewSize(), Size(200, 450));
  EXPECT_EQ(v->getContentSize(), Size(200, 1200));
  EXPECT_EQ(v->getContainer()->getContentSize(), Size(200, 1200));
  EXPECT_EQ(v->getBoundingBox(), Rect(100, 100, 200, 450));
  EXPECT_EQ(v->minContainerOffset(), Vec2(0, -750));

  Sprite* toy = Sprite::createWithTexture(Texture2D::create(10, 10, {}, "toy"));
  toy->setPosition(50, 650);
  v->getContainer()->addChild(toy);
  Recorder r;
  v->visit(r, Affine::identity());
  ASSERT_EQ(r.scissors.size(), 1u);
  EXPECT_EQ(r.scissors[0], Rect(100, 100, 200, 450));
  EXPECT_EQ(r.pops, 1);
  ASSERT_EQ(r.draws.size(), 1u);
  // Content point (50, 650) at offset -600 is view point (50, 50); the sprite's centre anchor takes 5.
  EXPECT_FLOAT_EQ(r.draws[0].quad.tx, 100 + 50 - 5);
  EXPECT_FLOAT_EQ(r.draws[0].quad.ty, 100 + 50 - 5);
}

TEST_F(ScrollViewTest, DraggingFollowsTheFingerAndStopsAtTheEdges) {
  ScrollView* v = makeList();
  Finger f({200, 300});
  ASSERT_TRUE(v->touchBegan(f.touch));
  f.to({230, 400});  // sideways movement is ignored by a vertical list
  v->touchMoved(f.touch);
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -500));
  f.to({230, 1000});  // far up: the bottom edge stops at the view's bottom
  v->touchMoved(f.touch);
  EXPECT_EQ(v->getContentOffset(), Vec2(0, 0));
  f.to({230, 900});  // coming back moves at once, no dead zone
  v->touchMoved(f.touch);
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -100));
  f.to({230, -2000});
  v->touchMoved(f.touch);
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -750));
  v->touchEnded(f.touch);
  f.to({230, 0});
  v->touchMoved(f.touch);  // no longer followed
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -750));

  // Horizontal strips clamp x and ignore y; content narrower than the view does not move.
  ScrollView* h = ScrollView::create(Size(300, 100));
  h->setDirection(ScrollView::Direction::Horizontal);
  h->setContentSize(Size(1000, 100));
  Finger g({150, 50});
  ASSERT_TRUE(h->touchBegan(g.touch));
  g.to({-1000, 80});
  h->touchMoved(g.touch);
  EXPECT_EQ(h->getContentOffset(), Vec2(-700, 0));
  h->touchEnded(g.touch);
  h->setContentSize(Size(200, 100));
  Finger k({150, 50});
  ASSERT_TRUE(h->touchBegan(k.touch));
  k.to({50, 50});
  h->touchMoved(k.touch);
  EXPECT_EQ(h->getContentOffset(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, TellsATapFromADrag) {
  ScrollView* v = makeList();
  Finger tap({200, 300});
  ASSERT_TRUE(v->touchBegan(tap.touch));
  tap.to({203, 305});  // within the move threshold: a shaky tap, nothing scrolls
  v->touchMoved(tap.touch);
  EXPECT_FALSE(v->isTouchMoved());
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -600));
  v->touchEnded(tap.touch);
  EXPECT_FALSE(v->isTouchMoved());

  Finger drag({200, 300});
  ASSERT_TRUE(v->touchBegan(drag.touch));
  drag.to({200, 305});
  v->touchMoved(drag.touch);
  drag.to({200, 320});  // past the threshold: the content catches up with the whole 20 points
  v->touchMoved(drag.touch);
  EXPECT_TRUE(v->isTouchMoved());
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -580));
  v->touchEnded(drag.touch);
  EXPECT_TRUE(v->isTouchMoved());  // still readable by handlers that run after the scroll view's

  Finger next({200, 300});
  v->touchBegan(next.touch);
  EXPECT_FALSE(v->isTouchMoved());
}

TEST_F(ScrollViewTest, TakesOnlyTouchesThatBeginOnTheShownView) {
  Node* tray = Node::create();
  ScrollView* v = makeList();
  tray->addChild(v);
  const Vec2 inside(150, 200), outside(350, 200);

  Finger out(outside);
  EXPECT_FALSE(v->touchBegan(out.touch));
  out.to({350, 600});
  v->touchMoved(out.touch);
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -600));

  tray->setVisible(false);
  EXPECT_FALSE(v->touchBegan(Finger(inside).touch));
  tray->setVisible(true);
  tray->setScaleY(0);  // a closed tray
  EXPECT_FALSE(v->touchBegan(Finger(inside).touch));
  tray->setScaleY(1);

  // One finger at a time: a second one is refused while the first is followed.
  Finger first(inside), second(inside);
  EXPECT_TRUE(v->touchBegan(first.touch));
  EXPECT_FALSE(v->touchBegan(second.touch));
  second.to({150, 400});
  v->touchMoved(second.touch);
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -600));
  v->touchEnded(first.touch);
  EXPECT_TRUE(v->touchBegan(second.touch));

  // The game may take the finger for itself (dragging a toy out): the list lets go of it.
  v->releaseTouch();
  EXPECT_FALSE(v->isDragging());
  second.to({150, 500});
  v->touchMoved(second.touch);
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -600));
}

TEST_F(ScrollViewTest, DirectorFeedsATouchEnabledViewAndGlidesPauseWithIt) {
  Scene* scene = Scene::create();
  ScrollView* v = makeList();
  v->setTouchEnabled(true);
  scene->addChild(v);
  Director* d = Director::getInstance();
  d->runWithScene(scene);
  d->tick(1.0f / 60);

  d->handleTouchesBegin({{7, {150, 200}}});
  d->handleTouchesMove({{7, {150, 300}}});
  d->handleTouchesEnd({{7, {150, 300}}});
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -500));
  EXPECT_TRUE(v->isTouchMoved());

  int notified = 0;
  v->setOnScroll([&](ScrollView*) { ++notified; });
  v->setContentOffsetInDuration({0, -300}, 0.5f);
  for (int i = 0; i < 15; ++i) d->tick(1.0f / 60);
  EXPECT_NEAR(v->getContentOffset().y, -400, 1e-3);
  v->pause();
  for (int i = 0; i < 30; ++i) d->tick(1.0f / 60);
  EXPECT_NEAR(v->getContentOffset().y, -400, 1e-3);
  v->resume();
  for (int i = 0; i < 20; ++i) d->tick(1.0f / 60);
  EXPECT_EQ(v->getContentOffset(), Vec2(0, -300));
  EXPECT_FALSE(v->isGliding());
  EXPECT_EQ(notified, 30);

  // A finger on the view stops a glide where it is.
  v->setContentOffsetInDuration({0, -700}, 1);
  for (int i = 0; i < 6; ++i) d->tick(1.0f / 60);
  d->handleTouchesBegin({{8, {150, 200}}});
  const Vec2 held = v->getContentOffset();
  for (int i = 0; i < 30; ++i) d->tick(1.0f / 60);
  EXPECT_EQ(v->getContentOffset(), held);
  EXPECT_FALSE(v->isGliding());
  d->handleTouchesEnd({{8, {150, 200}}});
}

}  // namespace
