// Sandy's cleaning, played like a player: the five spiders tapped away, the bucket broken with three
// hammer strikes, the three splinters plucked onto the plate, the nose drop wiped, the ticks, and the
// next button to the bath's story card; home and more apps.
#include "tests/game/CleaningFixture.h"

#include <algorithm>
#include <set>

#include "game/frontend/StoryDialogueScene.h"
#include "game/stages/cleaning/TurtleCleaningScene.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using kit::HitTest;

namespace {

// The tests drive one cleaning stage with simulated touches and check sprites, tags, sounds and
// counters after measured waits. The steps depend on each other: the tool panels come once the
// spiders are gone, and the plucker and tissue can be picked only after the bucket is off. The
// fixture's helpers replay these steps, so a test calls `toolsIn`, then `hammerDone`, before it
// reaches its own subject. Each finished tool adds a tick, and the third one opens the way to the
// next scene. Many waits end just past a known animation time, so a change of timing in the stage
// shows up here.
constexpr Vec2 kGripFromFinger{-35, 40};

class SandyCleaning : public CleaningFixture {
 protected:
  TurtleCleaningScene* openStage() { return openAs<TurtleCleaningScene>("TurtleCleaningScene", 5); }
  TurtleCleaningScene* stage() const { return screenAs<TurtleCleaningScene>(); }
  Vec2 worldOf(const std::string& name) const { return node(name)->getWorldBoundingBox().center(); }

  // All five have to go, since the tool panels wait for the last spider.
  void killAllSpiders() {
    for (const char* crawler : {"spiders.4", "spiders.5"}) tapPest(crawler);
    for (const char* hanging : {"spiders.1", "spiders.2", "spiders.3"}) tapPest(hanging);
  }
  // The last panel arrives 2 s after the last spider and slides for 0.5 s.
  void toolsIn() {
    killAllSpiders();
    // 2 s of delay and 0.5 s of sliding make 2.5 s, which leaves 0.1 s to spare.
    wait(2.6);
  }

  // The marker is hidden until the hammer is picked, but its position is already set, so it can be
  // read before the drag starts.
  void hammerToMarker() { drag(at("hammerPanel"), at("strikeMarker"), 0.3); }
  // The wait outlasts one swing. A tap during a swing is ignored, so with a shorter wait
  // `hammerDone` would lose strikes and leave the bucket on.
  void strike() {
    tap(worldOf("swingHammer"));
    wait(1.05);
  }
  void hammerDone() {
    hammerToMarker();
    for (int i = 0; i < 3; ++i) strike();
  }

  // Where the finger goes so that the plucker's jaws land on `target`.
  static Vec2 pluckerOver(Vec2 target) { return target - kGripFromFinger; }
  void pluckSplinter(int i) { pluckOntoPlate(i, kGripFromFinger); }
  void pluckerDone() {
    for (int i = 1; i <= 3; ++i) pluckSplinter(i);
  }
  // The wipe starts as soon as the tissue reaches the drop and runs on after the release. Its tick
  // comes between 1.4 and 1.55 s later, so 1.6 s covers it.
  void tissueDone() {
    press(at("tissuePanel"));
    const Vec2 drop = at("noseDrop");
    move(drop);
    release(drop);
    wait(1.6);  // the wipe wiggles, then the tissue goes back
  }
};


TEST_F(SandyCleaning, SandyArrivesWithHerBucketSplintersDropAndSpiders) {
  openStage();
  // The flies buzz from the start.
  EXPECT_TRUE(played("sounds/fly_loop.mp3"));
  EXPECT_EQ(audio().loopingEffects(), 1u);

  // Each row gives name, picture, position, z-order, then where stated scale, visibility and tag.
  // The three panels start 640, one screen width, to the right of where they will rest: the tissue
  // panel at 640 + 541.401367 will come to the x where the tissue itself already lies. Rows with
  // `kAnyPlace` name no position; several of those are checked below in world coordinates.
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"bodyBack", "dressupscene/character/5/2.png", {0.499425f * 640, 0.252635f * 960 * 1.2f + 100}, 0, 1, true},
      {"body", "dressupscene/character/5/1.png", kAnyPlace, 1, 1, true},
      {"eyeWhite", "character/eyeballs/sandy_eyes white area.png", {235, 194.32404f}, -2},
      {"pupilAnchor", "character/eyeballs/dot.png", {240.3844f, 194.32404f}, -1},
      {"closedEyes", "character/eyes/5.png", {0.501512f * 480, 0.479478f * 405}, 0},
      {"lipsNormal", "character/lips/5/1.png", {235.7308f, 93.035706f}, 0, 1, true},
      {"lipsHappy", "character/lips/5/2.png", {235.7308f, 93.035706f}, 1, 1, false},
      {"mud", "BathScene/bath_mudd.png", kAnyPlace, 0},
      {"bucket", "cleaningscene/turtle/bucket/1.png", kAnyPlace, 2, 1, true},
      {"noseDrop", "BathScene/tools/drop.png", kAnyPlace, 1, 0, true},
      {"toolTray", "cleaningscene/turtle/tray.png", kAnyPlace, 0},
      {"hammerPanel", "cleaningscene/turtle/hammer_panel.png", {640 + 120.402359f, 66.692696f}, 2, 1, true},
      {"hammerTick", "cleaningscene/luna/tick icon.png", {114.44223f, 14.122742f}, 1, 1, false, 0},
      {"hammer", "cleaningscene/turtle/hammer.png", kAnyPlace, 2, 1, false, 0},
      {"strikeMarker", "cleaningscene/arrow_icon.png", {267, 674.75775f}, 2, std::nullopt, false},
      {"swingHammer", "cleaningscene/turtle/hammer.png", {246.64117f, 492.88733f}, 2, 1, false},
      {"tapHint", "cleaningscene/turtle/hand.png", {274.79984f, 574.75775f}, 3, std::nullopt, false},
      {"waitHint", "cleaningscene/turtle/hand.png", kAnyPlace, 3, 1, false},
      {"pluckerPanel", "cleaningscene/smalldog/plucker_golden_panel.png", {640 + 324.963989f, 66.69242f}, 1, 1, true},
      {"pluckerTick", "cleaningscene/luna/tick icon.png", {110.55054f, 11.902252f}, 1, 1, false, 0},
      {"plucker", "cleaningscene/kantaplucker.png", {324.964f, 66.69242f}, 3, 1, true, 0},
      {"pluckerHolding", "cleaningscene/turtle/wood_plucker2.png", {65, 75}, 0},
      {"woodPlate", "cleaningscene/tray.png", {-75, 0.374394f * 960}, 2},
      {"plateWood", "cleaningscene/turtle/wood piece_turtle.png", {0.75f * 150, 0.5f * 90}, 0, 1, false},
      {"tissuePanel", "cleaningscene/turtle/panel_tissuebox.png", {640 + 541.401367f, 81.16669f}, 0, 1, true},
      {"tissuePanelEmpty", "cleaningscene/turtle/panel_tissuebox_empty.png", kAnyPlace, 0, 1, false},
      {"tissueTick", "cleaningscene/luna/tick icon.png", {83.417915f, 15.473877f}, 1, 1, false, 0},
      {"tissue", "cleaningscene/tissue paper_picked.png", {541.40137f, 81.16669f}, 1, 1, false, 0},
  }));
  EXPECT_EQ(node("body")->getAnchorPoint(), Vec2(0.5f, 0));
  EXPECT_EQ(node("plucker")->getOpacity(), 0);
  EXPECT_EQ(node("pluckerHolding")->getOpacity(), 0);
  EXPECT_TRUE(sprite("waitHint")->isFlipY());
  EXPECT_LT(node("toolTray")->getPositionY(), 0);
  // The more-apps button keeps its place: no tool here brings the bar up.
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_TRUE(node("moreAppsButton")->isVisible());

  // Parts placed by design-space points, whatever picture they sit on.
  struct Spot {
    const char* name;
    Vec2 world;
  };
  // The world position is compared because these parts hang on different parents, so their local
  // positions can't be compared with design-space points. For example, the body's x is 0.4961 *
  // 640 = 317.504.
  for (const Spot& s : {Spot{"body", {0.4961f * 640, 0.307742f * 960 * 1.2f + 100}}, Spot{"mud", {322.82178f, 552.0321f}},
                        Spot{"bucket", {292.5873f, 615.9651f}}, Spot{"noseDrop", {306.6705f, 603.5614f}},
                        Spot{"woodPieces.1", {236.81613f, 461.67075f}}, Spot{"woodPieces.2", {417.49384f, 301.65634f}},
                        Spot{"woodPieces.3", {348.89426f, 727.70654f}}, Spot{"woodArrows.1", {236.81613f, 461.67075f}},
                        Spot{"woodArrows.3", {348.89426f, 727.70654f}}}) {
    SCOPED_TRACE(s.name);
    EXPECT_NEAR(at(s.name).x, s.world.x, 0.01);
    EXPECT_NEAR(at(s.name).y, s.world.y, 0.01);
  }
  struct Splinter {
    const char* name;
    const char* parent;
    float rotation;
    bool flipX;
  };
  // The parent decides which part of the body a splinter moves with: the first two sit on
  // `bodyBack`, the third on `body`, where it is also mirrored.
  for (const Splinter& s : {Splinter{"woodPieces.1", "bodyBack", 0, false}, Splinter{"woodPieces.2", "bodyBack", 15, false},
                            Splinter{"woodPieces.3", "body", -15, true}}) {
    SCOPED_TRACE(s.name);
    EXPECT_EQ(node(s.name)->getParent()->getName(), s.parent);
    EXPECT_FLOAT_EQ(node(s.name)->getRotation(), s.rotation);
    EXPECT_EQ(sprite(s.name)->isFlipX(), s.flipX);
    EXPECT_EQ(node(s.name)->getLocalZOrder(), 0);
  }
}

// ------------------------------------------------------------------ spiders

TEST_F(SandyCleaning, HangingSpidersDropFromAboveIntoTheUpperMiddleAndClimbBack) {
  openStage();
  expectHangingSpiders(2);
  // Over 30 s every hanging spider stays on its column, never lower than 0.7 W, and goes back above
  // the top edge between drops.
  float lowest[3] = {2000, 2000, 2000};
  int outOfSight[3] = {0, 0, 0};
  for (int f = 0; f < 30 * 60; ++f) {
    frames(1);
    for (int i = 0; i < 3; ++i) {
      const Vec2 p = at("spiders." + std::to_string(i + 1));
      // The allowed columns run from 0.175 * 640 = 112 to 0.875 * 640 = 560. These are assertions,
      // so a spider that strays ends the test at once instead of failing in up to 1800 frames.
      ASSERT_GE(p.x, 0.175f * 640 - 0.01f);
      ASSERT_LT(p.x, 0.875f * 640 + 0.01f);
      ASSERT_LE(p.y, 1060.01f);
      lowest[i] = std::min(lowest[i], p.y);
      if (p.y > 1059.9f) ++outOfSight[i];
    }
  }
  for (int i = 0; i < 3; ++i) {
    // The lowest point of each spider over the whole run must lie between 0.7 * 640 = 448 and 0.85
    // * 640 = 544. The upper limit proves that it really came down, since a spider that stayed at
    // the top would pass the other checks.
    EXPECT_GE(lowest[i], 0.7f * 640 - 0.01f);
    EXPECT_LT(lowest[i], 0.85f * 640);
    EXPECT_GT(outOfSight[i], 1);  // started again from the top
  }
}

TEST_F(SandyCleaning, CrawlersWalkTheShellToTheirFrames) {
  openStage();
  Sprite* c1 = sprite("spiders.4");
  Sprite* c2 = sprite("spiders.5");
  ASSERT_EQ(c1->getParent()->getName(), "bodyBack");
  EXPECT_EQ(c1->getLocalZOrder(), 5);
  EXPECT_FLOAT_EQ(c1->getScale(), 0.8f);
  EXPECT_NEAR(c1->getRotation(), -45, 1e-3);
  EXPECT_NEAR(c2->getRotation(), 0, 1e-3);
  // The waits in this test add up: crawler 1 has arrived at 4.5 s and has turned from -45 to 90 by
  // 5.1 s. The 60 frames that follow bring the clock to about 6.1 s, where crawler 2 is checked.
  wait(4.5);
  EXPECT_NEAR(c1->getPositionX(), 200.39229f, 2);
  EXPECT_NEAR(c1->getPositionY(), 170.35527f, 2);
  wait(0.6);
  EXPECT_NEAR(c1->getRotation(), 90, 1e-3);  // turned by 135
  // The four frames go round every second.
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    seen.insert(c2->getTextureName());
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_TRUE(seen.contains("Insects_spider_animation0004.png"));
  // About 6 s in, crawler 2 has gone across, turned round and is on its way back.
  EXPECT_NEAR(c2->getRotation(), 180, 1e-3);
  // The far end of its walk is at x = 216.99763, so being at least 5 to the left of it shows that
  // it has set off again and has not merely turned.
  EXPECT_LT(c2->getPositionX(), 216.99763f - 5);
  wait(4.8);  // back, and turned to face the way it first went
  EXPECT_NEAR(c2->getRotation(), 0, 1e-3);
  EXPECT_NEAR(c2->getPositionX(), 71.26207f, 8);
}



// ------------------------------------------------------------------ hammer and bucket

TEST_F(SandyCleaning, PluckerAndTissueOnlyPointAtTheHammerUntilTheBucketIsOff) {
  openStage();
  toolsIn();
  // Drops the sounds recorded so far, so the pick-up sound can only come from the taps below.
  audio().clearCalls();
  tap(at("pluckerPanel"));
  EXPECT_TRUE(node("waitHint")->isVisible());
  EXPECT_EQ(node("plucker")->getTag(), 0);
  EXPECT_EQ(node("plucker")->getOpacity(), 0);
  EXPECT_TRUE(node("pluckerPanel")->isVisible());
  // This has to be checked before the tissue is tapped, because the refused tissue does play the
  // pick-up sound while the refused plucker does not.
  EXPECT_FALSE(played("sounds/tool_pick_up.mp3"));
  wait(2.05);
  EXPECT_FALSE(node("waitHint")->isVisible());

  tap(at("tissuePanel"));
  EXPECT_TRUE(played("sounds/tool_pick_up.mp3"));
  EXPECT_TRUE(node("waitHint")->isVisible());
  EXPECT_FALSE(node("tissue")->isVisible());
  EXPECT_TRUE(node("tissuePanel")->isVisible());
  // The hand bobs between 125 and 155 while it shows.
  float lo = 1000, hi = 0;
  for (int i = 0; i < 60; ++i) {
    frames(1);
    lo = std::min(lo, node("waitHint")->getPositionY());
    hi = std::max(hi, node("waitHint")->getPositionY());
  }
  EXPECT_NEAR(lo, 125, 3);
  EXPECT_NEAR(hi, 155, 3);
  // The 60 frames above took 1 s, so the hint is checked 2.1 s after the tap, about as long as the
  // plucker's hint was given.
  wait(1.1);
  EXPECT_FALSE(node("waitHint")->isVisible());
}

TEST_F(SandyCleaning, TheHammerLetGoBeforeTheMarkGoesBackAndTheBucketStays) {
  openStage();
  toolsIn();
  press(at("hammerPanel"));
  EXPECT_TRUE(played("sounds/tool_pick_up.mp3"));
  EXPECT_TRUE(node("strikeMarker")->isVisible());
  EXPECT_FALSE(node("hammerPanel")->isVisible());
  move({400, 300});
  // The hammer follows the finger exactly, unlike the plucker, whose jaws are offset from it.
  EXPECT_EQ(node("hammer")->getPosition(), Vec2(400, 300));
  release({400, 300});
  EXPECT_EQ(node("hammer")->getTag(), 0);
  EXPECT_FALSE(node("hammer")->isVisible());
  // A release away from the marker puts the hammer back at its starting place and swaps the panel
  // in again, so it can be picked anew.
  EXPECT_EQ(node("hammer")->getPosition(), Vec2(109.36f, 109.6464f));
  EXPECT_FALSE(node("strikeMarker")->isVisible());
  EXPECT_TRUE(node("hammerPanel")->isVisible());
  EXPECT_FALSE(node("swingHammer")->isVisible());
  EXPECT_EQ(sprite("bucket")->getTextureName(), "cleaningscene/turtle/bucket/1.png");
}

TEST_F(SandyCleaning, ThreeStrikesCrackTheBucketAndTakeItOff) {
  TurtleCleaningScene* s = openStage();
  toolsIn();
  // Reaching the marker ends the drag: the carried hammer is hidden with its tag back at 0, and a
  // separate `swingHammer` takes over, which is worked by taps.
  hammerToMarker();
  EXPECT_FALSE(node("hammer")->isVisible());
  EXPECT_EQ(node("hammer")->getTag(), 0);
  EXPECT_TRUE(node("swingHammer")->isVisible());
  EXPECT_TRUE(node("tapHint")->isVisible());
  EXPECT_FALSE(node("strikeMarker")->isVisible());
  EXPECT_FALSE(node("hammerPanel")->isVisible());  // the hammer is at work, not back in its panel
  EXPECT_TRUE(s->isSwingReady());

  // A second tap during the swing does nothing.
  tap(worldOf("swingHammer"));
  EXPECT_FALSE(s->isSwingReady());
  wait(0.5);
  EXPECT_NEAR(node("swingHammer")->getRotation(), -45, 3);
  // This tap falls in the middle of the swing. The first swing ends at 0.5 + 0.55 = 1.05 s, and by
  // then one strike and one sound are expected, not two.
  tap(worldOf("swingHammer"));
  wait(0.55);
  EXPECT_EQ(s->getBucketStrikes(), 1);
  EXPECT_EQ(timesPlayed("sounds/hammer.mp3"), 1);
  EXPECT_NEAR(node("swingHammer")->getRotation(), 0, 1e-3);
  EXPECT_EQ(sprite("bucket")->getTextureName(), "cleaningscene/turtle/bucket/2.png");
  // The cracked picture must stay on the same spot and in the same layer, so changing the picture
  // may not shift the bucket.
  EXPECT_NEAR(at("bucket").x, 292.5873f, 0.01);
  EXPECT_NEAR(at("bucket").y, 615.9651f, 0.01);
  EXPECT_EQ(node("bucket")->getLocalZOrder(), 2);
  // One more second shows that the ignored tap was dropped and not kept for a later swing.
  wait(1);
  EXPECT_EQ(s->getBucketStrikes(), 1);

  strike();
  // The bucket starts with picture 1, the first strike shows 2 and the second shows 3. The third
  // strike brings no further picture but hides the bucket.
  EXPECT_EQ(sprite("bucket")->getTextureName(), "cleaningscene/turtle/bucket/3.png");
  EXPECT_FALSE(s->isHammerDone());
  strike();
  EXPECT_TRUE(s->isHammerDone());
  EXPECT_EQ(timesPlayed("sounds/hammer.mp3"), 3);
  EXPECT_FALSE(node("bucket")->isVisible());
  EXPECT_FALSE(node("swingHammer")->isVisible());
  EXPECT_FALSE(node("tapHint")->isVisible());
  EXPECT_TRUE(node("hammerPanel")->isVisible());
  EXPECT_EQ(node("hammerTick")->getTag(), 1);
  // The strike count goes back to 0 with the third strike, so 0 can mean either untouched or
  // finished; `isHammerDone` tells the two apart.
  EXPECT_EQ(s->getBucketStrikes(), 0);
  EXPECT_FALSE(s->isSwingReady());
  EXPECT_TRUE(node("lipsHappy")->isVisible());
  EXPECT_EQ(s->getTickCount(), 1);

  // Picked again, the hammer finds no bucket to strike.
  hammerToMarker();
  EXPECT_FALSE(node("swingHammer")->isVisible());
  EXPECT_TRUE(node("hammerPanel")->isVisible());
  EXPECT_EQ(s->getTickCount(), 1);
}

// ------------------------------------------------------------------ plucker and splinters

TEST_F(SandyCleaning, ThePluckerCarriesOneSplinterAtATimeOntoThePlate) {
  TurtleCleaningScene* s = openStage();
  toolsIn();
  hammerDone();
  wait(1.5);
  audio().clearCalls();
  press(at("pluckerPanel"));
  frames(1);
  EXPECT_EQ(node("plucker")->getOpacity(), 255);
  EXPECT_EQ(node("plucker")->getTag(), 1);
  EXPECT_FALSE(node("pluckerPanel")->isVisible());
  EXPECT_TRUE(played("sounds/tool_pick_up.mp3"));
  EXPECT_EQ(node("woodArrows.2")->getOpacity(), 255);

  move(pluckerOver(at("woodPieces.1")));
  // Taking a splinter swaps three things at once: the piece is hidden, the empty plucker fades to
  // opacity 0 and the holding one shows at 255. Opacity is what tells the two pluckers apart here,
  // not visibility.
  EXPECT_FALSE(node("woodPieces.1")->isVisible());
  EXPECT_EQ(node("plucker")->getOpacity(), 0);
  EXPECT_EQ(node("pluckerHolding")->getOpacity(), 255);
  EXPECT_TRUE(played("sounds/birthday_candle pick up.mp3"));
  // Holding one, passing over another takes nothing.
  move(pluckerOver(at("woodPieces.2")));
  EXPECT_TRUE(node("woodPieces.2")->isVisible());
  EXPECT_EQ(timesPlayed("sounds/birthday_candle pick up.mp3"), 1);
  // Picking up a splinter makes the plate slide in from x = -75 to 64. Its position is read only
  // after this wait, since an earlier reading would aim the finger at a place the plate has
  // already left.
  wait(1);
  EXPECT_NEAR(node("woodPlate")->getPositionX(), 64, 0.1);

  const Vec2 plate = pluckerOver(at("woodPlate"));
  move(plate);
  EXPECT_EQ(s->getPiecesRemoved(), 1);
  EXPECT_TRUE(node("plateWood")->isVisible());
  EXPECT_EQ(node("plucker")->getOpacity(), 255);
  EXPECT_EQ(node("pluckerHolding")->getOpacity(), 0);
  // Moves a little while still over the plate. The plucker is empty by now, so the same splinter
  // must not be counted twice.
  move(plate + Vec2{5, 0});
  EXPECT_EQ(s->getPiecesRemoved(), 1);
  // The delivered splinter sends the plate back out, and the piece lying on it is hidden again,
  // ready for the next delivery.
  wait(1.05);
  EXPECT_NEAR(node("woodPlate")->getPositionX(), -75, 0.1);
  EXPECT_FALSE(node("plateWood")->isVisible());
  wait(0.5);
  EXPECT_EQ(node("woodArrows.2")->getOpacity(), 0);  // the 2 s hint is over

  release(plate);
  EXPECT_EQ(node("plucker")->getTag(), 0);
  EXPECT_EQ(node("plucker")->getOpacity(), 0);
  EXPECT_EQ(node("plucker")->getPosition(), Vec2(320, 0.11928f * 960));
  EXPECT_TRUE(node("pluckerPanel")->isVisible());
  // One splinter of three is not enough for the tick.
  EXPECT_EQ(node("pluckerTick")->getTag(), 0);
}

TEST_F(SandyCleaning, ASplinterHeldAtReleaseStaysInThePluckerForTheNextPick) {
  TurtleCleaningScene* s = openStage();
  toolsIn();
  hammerDone();
  press(at("pluckerPanel"));
  move(pluckerOver(at("woodPieces.2")));
  // Lets the plate slide in fully first, so that the check after the release shows it staying at
  // 64 and not just passing through.
  wait(1.05);
  release({500, 500});
  // The release hides only the empty plucker. The holding one stays visible and the plate stays
  // in, because the splinter is already gone from the body and would otherwise be lost.
  EXPECT_EQ(node("pluckerHolding")->getOpacity(), 255);
  EXPECT_EQ(node("plucker")->getOpacity(), 0);
  EXPECT_NEAR(node("woodPlate")->getPositionX(), 64, 0.1);
  EXPECT_FALSE(node("woodPieces.2")->isVisible());

  press(at("pluckerPanel"));
  move(pluckerOver(at("woodPieces.1")));  // still holding: nothing more is taken
  EXPECT_TRUE(node("woodPieces.1")->isVisible());
  const Vec2 plate = pluckerOver(at("woodPlate"));
  move(plate);
  release(plate);
  // The splinter carried over from the first pick is the one counted. The first piece, passed on
  // the way, is still on the body.
  EXPECT_EQ(s->getPiecesRemoved(), 1);
}

TEST_F(SandyCleaning, AnEmptyPluckerAtTheLeftEdgeCountsNoSplinter) {
  TurtleCleaningScene* s = openStage();
  toolsIn();
  hammerDone();
  // The plate waits just off the left edge; the jaws reach past it from a finger near the edge.
  press(at("pluckerPanel"));
  // With the finger at x = 10 the jaws are at 10 - 35 = -25, and the 40 taken off y is given back
  // by the grip, so they are level with the plate's centre at x = -75.
  const Vec2 edge{10, node("woodPlate")->getPositionY() - 40};
  // Makes sure the jaws really touch the plate; without that, a count of 0 would prove nothing.
  ASSERT_TRUE(HitTest::touched(node("woodPlate"), edge + kGripFromFinger));
  move(edge);
  release(edge);
  EXPECT_EQ(s->getPiecesRemoved(), 0);
  EXPECT_FALSE(node("plateWood")->isVisible());
}

TEST_F(SandyCleaning, ThreeSplintersOnThePlateTickThePlucker) {
  TurtleCleaningScene* s = openStage();
  toolsIn();
  hammerDone();
  wait(1.5);
  pluckSplinter(1);
  pluckSplinter(2);
  ASSERT_EQ(s->getPiecesRemoved(), 2);
  EXPECT_EQ(node("pluckerTick")->getTag(), 0);
  // Clears the sounds of the hammer's own tick, so the single completion sound counted below
  // belongs to the plucker.
  audio().clearCalls();
  pluckSplinter(3);
  EXPECT_EQ(node("pluckerTick")->getTag(), 1);
  // The third splinter sets the count back to 0, so the tick and not the count shows that the
  // plucker's task is done. The two ticks are the hammer's and the plucker's.
  EXPECT_EQ(s->getPiecesRemoved(), 0);
  EXPECT_EQ(s->getTickCount(), 2);
  EXPECT_EQ(timesPlayed("sounds/task complete task.mp3"), 1);
  EXPECT_TRUE(played("sounds/grinch_aa.mp3"));
  EXPECT_FALSE(node("barFrame")->isVisible());
}

// ------------------------------------------------------------------ tissue and nose drop

TEST_F(SandyCleaning, TheNoseDropShowsAfterFiveSecondsAndTwitches) {
  openStage();
  Node* drop = node("noseDrop");
  // The checks fall at 4.9 s, hidden at scale 0, and 5.2 s, fully grown. At 10.25 s the drop is
  // shrunk by a twitch, and at 10.45 s it is back at full size.
  wait(4.9);
  EXPECT_FLOAT_EQ(drop->getScale(), 0);
  wait(0.3);
  EXPECT_NEAR(drop->getScale(), 1, 1e-3);
  wait(5.05);  // the next sniffle
  EXPECT_LT(drop->getScale(), 0.9f);
  wait(0.2);
  EXPECT_NEAR(drop->getScale(), 1, 1e-3);
}

TEST_F(SandyCleaning, TheTissueWipesTheDropEvenBeforeItShows) {
  TurtleCleaningScene* s = openStage();
  toolsIn();
  hammerDone();
  // The drop as it is in its first 5 s: there, but still at scale 0.
  node("noseDrop")->stopAllActions();
  node("noseDrop")->setScale(0);

  audio().clearCalls();
  press(at("tissuePanel"));
  EXPECT_TRUE(node("tissue")->isVisible());
  EXPECT_TRUE(node("tissuePanelEmpty")->isVisible());
  EXPECT_FALSE(node("tissuePanel")->isVisible());
  const Vec2 drop = at("noseDrop");
  move(drop);
  EXPECT_FALSE(node("noseDrop")->isVisible());
  // The tag falls to 0 while the tissue is still visible: it no longer belongs to the finger, and
  // the wipe moves it from here on.
  EXPECT_EQ(node("tissue")->getTag(), 0);
  EXPECT_EQ(node("tissue")->getPosition(), drop);
  EXPECT_TRUE(played("sounds/tissue_blow_nose.mp3"));
  release(drop);  // the wipe goes on after the finger is up
  EXPECT_TRUE(node("tissue")->isVisible());
  // Counted from the touch, the tissue is within about 20 of the drop's x at 0.6 s and more than
  // 100 to the right at 1.4 s. By 1.55 s the tick is set and the tissue is back at rest.
  wait(0.6);
  EXPECT_NEAR(node("tissue")->getPositionX(), drop.x, 20.01);
  wait(0.8);
  EXPECT_GT(node("tissue")->getPositionX(), drop.x + 100);  // off it flies
  EXPECT_EQ(node("tissueTick")->getTag(), 0);
  wait(0.15);
  EXPECT_EQ(node("tissueTick")->getTag(), 1);
  EXPECT_FALSE(node("tissue")->isVisible());
  EXPECT_EQ(node("tissue")->getPosition(), Vec2(541.40137f, 81.16669f));
  EXPECT_TRUE(node("tissuePanel")->isVisible());
  EXPECT_FALSE(node("tissuePanelEmpty")->isVisible());
  EXPECT_EQ(s->getTickCount(), 2);
}

TEST_F(SandyCleaning, TheTissueLetGoBesideTheNoseGoesBackWithoutATick) {
  openStage();
  toolsIn();
  hammerDone();
  press(at("tissuePanel"));
  move({500, 400});
  EXPECT_EQ(node("tissue")->getPosition(), Vec2(500, 400));
  release({500, 400});
  EXPECT_FALSE(node("tissue")->isVisible());
  EXPECT_EQ(node("tissue")->getTag(), 0);
  EXPECT_TRUE(node("tissuePanel")->isVisible());
  EXPECT_EQ(node("tissueTick")->getTag(), 0);
  // The drop must remain, so the player can pick the tissue again and still earn the tick.
  EXPECT_TRUE(node("noseDrop")->isVisible());
}

// ------------------------------------------------------------------ completion and the top bar

TEST_F(SandyCleaning, TheThirdTickRevealsNextWhichLeadsToTheBathCard) {
  TurtleCleaningScene* s = openStage();
  toolsIn();
  hammerDone();
  pluckerDone();
  ASSERT_EQ(s->getTickCount(), 2);
  // The button's place is read before the tick that reveals it, and handed to the check at the
  // end.
  const Vec2 next = at("nextButton");
  tissueDone();
  // The tissue's tick brings no smile.
  EXPECT_FALSE(node("lipsHappy")->isVisible());
  // The third tick completes the stage and sets the counter back to 0, so completion is seen from
  // the sound and the next button, not from a count of 3.
  EXPECT_EQ(s->getTickCount(), 0);
  EXPECT_TRUE(played("sounds/level complete.mp3"));
  expectNextLeadsToBathCard(next, "TurtleCleaningScene", 5, true);
}




}  // namespace
