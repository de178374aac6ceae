// Buddy's care, played like a player: the magnifying glass on his coat opens the germ close-up, the
// germs that jump clear of the hair are tapped away, the perfume dries him, the brush brushes him, and
// the three ticks bring the next button to the dress-up's story card.
#include "tests/game/CareFixture.h"

#include <algorithm>
#include <map>

#include "engine/scene/Transition.h"
#include "game/frontend/SelectionScene.h"
#include "game/frontend/StoryDialogueScene.h"
#include "game/stages/care/SmallDogCareScene.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using kit::HitTest;

namespace {

// The glass is expected to snap to exactly this point once it covers the spot, so the tests
// compare its position with this value without a tolerance.
constexpr Vec2 kGermSpot{398.89224f, 442.0109f};
// This differs from where the glass is first laid out, (93.31, 77.57): after its first use it is
// put down about 30 to the right and 10 higher, and the next pick-up starts from here.
constexpr Vec2 kMagnifierRest{123.3107f, 87.706116f};
// In the close-up's space: well above the hair, and well under it.
constexpr Vec2 kClear{255, 380};
// It shares its x with kClear, so a hit at one and a miss at the other can come from the height
// alone.
constexpr Vec2 kUnderHair{255, 180};
// Finger places whose bristles lie on Buddy and beside him.
constexpr Vec2 kOnBuddy{320, 480};
constexpr Vec2 kBesideBuddy{600, 500};

// Holds the steps the tests share. They look nodes up on the current screen, so openStage() or
// another way into the scene has to come first; the helpers for the germs also need the close-up
// to be open before their taps can count.
class BuddyCare : public CareFixture {
 protected:
  SmallDogCareScene* openStage() { return openCare<SmallDogCareScene>("SmallDogCareScene", 3); }
  SmallDogCareScene* stage() const { return screenAs<SmallDogCareScene>(); }
  const care::GermGame& germs() const { return stage()->getGermGame(); }
  // Germs are placed in the close-up's own space while touches are given in screen space. The
  // result follows the view's current scale, which is 0 while it is closed, so convert after it
  // has grown in.
  Vec2 inView(Vec2 v) const { return node("germView")->convertToWorldSpace(v); }

  // Taking the glass from its panel and moving it over the spot is what opens the close-up. The
  // finger stays down while the view grows to full scale, and letting go afterwards leaves the
  // game open.
  void openGermGame() {
    press(at("magnifierPanel"));
    move(kGermSpot);
    wait(0.3);  // the close-up grows in
    release(kGermSpot);
  }
  // Stops every germ of the close-up under the hair, so that a test decides which one is where.
  void parkGerms() {
    for (int i = 1; i <= 8; ++i) {
      Node* g = node("germs." + std::to_string(i));
      // The jump has to be stopped before the position is set, or its running action would move
      // the germ away again on the next frame. Waiting germs are hidden, hence the explicit show;
      // the y used here is the foot of the jumping lane.
      g->stopAllActions();
      g->setPosition({200, 155.20505f});
      g->setVisible(true);
    }
  }
  void place(int germ, Vec2 v) { node("germs." + std::to_string(germ))->setPosition(v); }
  // Needs an open close-up with the other germs parked, because one tap takes just one germ.
  // Killed germs may go on lying at kClear: they have left the set of live germs, so after germs 1
  // and 2 the third tap there still reaches germ 3.
  void killGerm(int germ) {
    place(germ, kClear);
    tap(inView(kClear));
  }
  // Plays the whole germ task. The game closes half a second after the eighth kill, so the 0.6 s
  // at the end carries it past the tick; the glass is still on its way back to the panel then, and
  // a caller that needs that finished must wait longer.
  void germGameDone() {
    openGermGame();
    parkGerms();
    for (int i = 1; i <= 8; ++i) killGerm(i);
    wait(0.6);
  }
  // Supplies the finger place that lies on Buddy. The base class has to be named in the call,
  // since this method hides the one it forwards to and an unqualified call would not compile.
  void brushDone() { CareFixture::brushDone(kOnBuddy); }
};

// This test enters through the story card instead of openStage(), so it also checks that character
// 3 at story step 3 is sent to this scene.
TEST_F(BuddyCare, TheStoryHubOpensItForBuddysThirdStageLaidOutAsDrawn) {
  SelectionScene::characterseleted = 3;
  StoryDialogueScene::SCENETAG = 3;
  open("StoryDialogueScene");
  tap("playButton");
  frames(1);
  ASSERT_EQ(screen(), "SmallDogCareScene");
  const std::string name = "Buddy_Care_Sen";
  EXPECT_TRUE(hostCalled("SendFlurryinfo", &name));
  const char* germ1 = "germsminigame/germs/level 5_mini game_germ1.png";
  const char* germ4 = "germsminigame/germs/level 5_mini game_germ4.png";
  const char* tick = "cleaningscene/luna/tick icon.png";
  // A fatal failure inside a helper ends just that helper, so the wrapper is needed to stop the
  // test before it goes on to use nodes that may be missing. In a row, std::nullopt and kAnyPlace
  // leave a value open: the germs are already jumping and have no fixed place. Their pictures
  // repeat after four, so germs 1 and 5 share picture and tag 1, and germs 4 and 8 share picture
  // and tag 4.
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"background", "carescene/bg.jpg", {320, 480}, 0, 1, true},
      {"bannerBackdrop", "common/admob-banner_bg.jpg", {320, 960}, 11},
      {"body", "character/3.png", {322.0701f, 521.0758f}, 0, 0.9f, true},
      {"toolTray", "cleaningscene/turtle/tray.png", {320, 85}, 0, 1, true},
      {"closedEyes", "cleaningscene/smalldog/eyeclose.png", {208.04959f, 411.0155f}, 0},
      {"pupilAnchor", "character/eyeballs/dot.png", {215.59698f, 401.81708f}, -1},
      {"pupils", "cleaningscene/smalldog/level2_dog_pupils.png", {0, 0}, 0},
      {"eyeWhite", "character/eyeballs/eyeback.jpg", {228.56927f, 401.61444f}, -2},
      {"lipsNormal", "BathScene/character/lipsnormal3.png", {223.40085f, 259.7664f}, 0, 1, true},
      {"lipsHappy", "BathScene/expression/happy/3.png", {223.40085f, 259.7664f}, 0, 1, false},
      {"sparkle", nullptr, {320, 320}, 4},
      {"magnifierArrow", "cleaningscene/arrow_icon.png", {372.04507f, 209.73462f}, 3, std::nullopt, false},
      {"magnifierPanel", "carescene/smalldog/magnifying glass_panel.png", {93.31229f, 77.5715f}, 1, 1, true},
      {"magnifier", "germsminigame/magnifying_tool.png", {93.31229f, 77.5715f}, 1, 1, false, 0},
      {"magnifierTick", tick, {131.49045f, 34.42177f}, 1, 1, false, 0},
      {"germBackdrop", "dressupscene/blackbg.png", {320, 480}, 1, 1, false},
      {"germView", "germsminigame/JumpingInsect_minigame_bg.png", {320, 480}, 1, 0},
      {"germHair", "germsminigame/JumpingInsect_hair.png", {255.73904f, 168.89249f}, 3},
      {"germs.1", germ1, kAnyPlace, 1, 1, std::nullopt, 1},
      {"germs.4", germ4, kAnyPlace, 1, 1, std::nullopt, 4},
      {"germs.5", germ1, kAnyPlace, 1, 1, std::nullopt, 1},
      {"germs.8", germ4, kAnyPlace, 1, 1, std::nullopt, 4},
      {"smallGerms.1", germ1, kAnyPlace, 1, 0.3f, std::nullopt, 1},
      {"smallGerms.4", germ4, kAnyPlace, 1, 0.3f, std::nullopt, 4},
      {"dust", "cleaningscene/dust.png", {0.5013f * 640, 0.502367f * 960}, 0, 1, false},
      {"perfume", "carescene/Perfume.png", {557.9731f, 119.32825f}, 0, 0.85f, false, 0},
      {"perfumePanel", "carescene/trixie/perfume_panel.png", {557.9731f, 119.32825f}, 0, 1, true},
      {"perfumeTick", tick, {75.207146f, 7.568085f}, 1, 1, false, 0},
      {"dryerParticle", nullptr, {22, 127.5f}, 1, 0.25f},
      {"brushPanel", "carescene/smalldog/hair brush_panel.png", {322.98895f, 73.7189f}, 0, 1, true},
      {"brushTick", tick, {133.99127f, 25.404968f}, 1, 1, false, 0},
      {"brush", "carescene/turtle/hair brush_big.png", {322.98895f, 73.7189f}, 0, 1, false, 0},
      {"hairParticle", nullptr, {38.842957f, 0}, -1, std::nullopt, false},
      {"bristles", nullptr, {46.923187f, 118.7775f}, 1, std::nullopt, false},
      {"homeButton", "common/homebtn.png", {58.06691f, 798}, 1, 1, true},
      {"nextButton", "cleaningscene/nextbtn.png", {640 - 58.06691f, 798}, 1, std::nullopt, true},
      {"moreAppsButton", "mainscene/moreapps.png", {175.72394f, 798}, 0, std::nullopt, true},
      {"barFrame", "cleaningscene/bar/1.png", {320, 798}, 10, 1, false},
  }));
  // The positions in the table count from each node's parent, so they fix a place on the screen
  // only together with these parents.
  EXPECT_EQ(node("germs.8")->getParent(), node("germView"));
  EXPECT_EQ(node("smallGerms.4")->getParent(), node("body"));
  EXPECT_EQ(node("magnifierArrow")->getParent(), node("body"));
  // The lists have to end here: together with the rows above this pins eight germs in the close-up
  // and four on the coat.
  EXPECT_EQ(node("germs.9"), nullptr);
  EXPECT_EQ(node("smallGerms.5"), nullptr);
  EXPECT_EQ(node("bristles")->getContentSize(), Size(70, 70));
  auto* hair = static_cast<ParticleSystem*>(node("hairParticle"));
  // The colours are eighth-bit steps written as fractions: 139/255 gives 0.5451 for the red at the
  // start and 19/255 gives 0.0745 for the blue at the end.
  EXPECT_FLOAT_EQ(hair->getStartColor().r, 0.54509807f);
  EXPECT_FLOAT_EQ(hair->getEndColor().b, 0.07450981f);
  // The button counts as visible in the table and is hidden by its opacity alone, so a check of
  // isVisible() would not tell whether it can be seen.
  EXPECT_EQ(node("nextButton")->getOpacity(), 0);
  EXPECT_EQ(node("closedEyes")->getOpacity(), 0);
}

// ------------------------------------------------------------------ germs jumping

TEST_F(BuddyCare, GermsJumpStraightUpAndDownInsideTheirLanesForEver) {
  openStage();
  struct Lane {
    std::string list;
    int count;
    float x0, x1, yLow, yHigh;
  };
  // Each lane is given in the space of its germs' parent: the close-up for the eight, Buddy's body
  // for the four small ones. The numbers of the two rows can't be compared with each other.
  const Lane lanes[] = {{"germs", 8, 117.09894f, 377.65949f, 155.20505f, 416.90604f},
                        {"smallGerms", 4, 340.04507f, 382.6098f, 177, 255}};
  for (const Lane& lane : lanes) {
    SCOPED_TRACE(lane.list);
    // Entries that are missing start as 0 or false, so on the first frame no germ counts as having
    // been in the air and there is no earlier x to compare with.
    std::map<int, float> lastX, topY;
    std::map<int, int> jumps;
    std::map<int, bool> wasUp;
    // Each list is watched for 720 frames, one at a time, so a germ that leaves its lane for a
    // single frame is caught as well.
    for (int f = 0; f < 12 * 60; ++f) {
      frames(1);
      for (int i = 1; i <= lane.count; ++i) {
        Node* g = node(lane.list + "." + std::to_string(i));
        const Vec2 p = g->getPosition();
        ASSERT_GE(p.x, lane.x0);
        ASSERT_LE(p.x, lane.x1);
        ASSERT_GE(p.y, lane.yLow - 0.01f);
        ASSERT_LE(p.y, lane.yHigh + 0.01f);
        // A germ waits hidden at the foot of its lane; in the air it keeps its x.
        if (!g->isVisible()) {
          ASSERT_NEAR(p.y, lane.yLow, 0.01f);
        }
        // The half unit keeps rounding at the foot of the lane from passing for a jump. With a
        // foot at 155.2, a germ is in the air above 155.7.
        const bool up = p.y > lane.yLow + 0.5f;
        // The x is compared just between two frames of the same flight. Between landing and the
        // next start a germ may pick another x, so comparing across a landing would fail a correct
        // jump.
        if (up && wasUp[i]) {
          ASSERT_FLOAT_EQ(p.x, lastX[i]);
        }
        // Counting the change from down to up makes one flight one jump, however many frames it
        // lasts.
        if (up && !wasUp[i]) ++jumps[i];
        wasUp[i] = up;
        lastX[i] = p.x;
        topY[i] = std::max(topY[i], p.y);
        if (lane.list == "smallGerms") {
          ASSERT_GE(g->getRotation(), 0);
          ASSERT_LE(g->getRotation(), 180);
        }
      }
    }
    // Every germ has been up to the top of its lane, and jumps again after landing.
    for (int i = 1; i <= lane.count; ++i) {
      // The height is sampled once a frame and the turning point can fall between two samples, so
      // 8 units of slack are allowed: a germ in the close-up has to be seen above 408.9 in a lane
      // that ends at 416.9.
      EXPECT_GT(topY[i], lane.yHigh - 8) << i;
      EXPECT_GE(jumps[i], 1) << i;
    }
    int total = 0;
    for (const auto& j : jumps) total += j.second;
    // Every germ has at least one jump by now, so a total above their number proves a repeat: nine
    // jumps among eight germs mean that at least one of them went up twice.
    EXPECT_GT(total, lane.count);
  }
}

// ------------------------------------------------------------------ the magnifier

TEST_F(BuddyCare, TheMagnifierOverTheSpotOpensTheCloseUpAndLocksTheOtherTools) {
  openStage();
  audio().clearCalls();
  press(at("magnifierPanel"));
  EXPECT_TRUE(node("magnifier")->isVisible());
  EXPECT_EQ(node("magnifier")->getTag(), 1);
  EXPECT_EQ(node("magnifier")->getPosition(), Vec2(93.31229f, 77.5715f));  // where it rested
  EXPECT_FALSE(node("magnifierPanel")->isVisible());
  EXPECT_TRUE(node("magnifierArrow")->isVisible());
  EXPECT_TRUE(played("sounds/tool_pick_up.mp3"));
  EXPECT_FALSE(node("barFrame")->isVisible());

  // Away from the spot the glass simply follows the finger, and the close-up has to stay shut.
  move({200, 300});
  EXPECT_EQ(node("magnifier")->getPosition(), Vec2(200, 300));
  EXPECT_FALSE(node("germBackdrop")->isVisible());
  // Anywhere the glass still covers the spot will do.
  move(kGermSpot + Vec2(30, -20));
  // The finger is at (428.89, 422.01), and yet the glass jumps to the spot itself. Its tag drops
  // from 1 to 0 at the same moment: it is no longer held, so later moves and the release must not
  // carry it off.
  EXPECT_EQ(node("magnifier")->getPosition(), kGermSpot);
  EXPECT_EQ(node("magnifier")->getTag(), 0);
  EXPECT_TRUE(node("magnifier")->isVisible());
  EXPECT_FALSE(node("magnifierArrow")->isVisible());
  EXPECT_TRUE(node("germBackdrop")->isVisible());
  EXPECT_TRUE(node("barFrame")->isVisible());
  EXPECT_FLOAT_EQ(fill(), 0);
  EXPECT_TRUE(playedLooped("sounds/level 5_mini game_germs jump.mp3"));
  // The view grows from 0 to its full size within this quarter of a second; positions inside it
  // can be turned into touches once that is over.
  wait(0.25);
  EXPECT_FLOAT_EQ(node("germView")->getScale(), 1);
  release(kGermSpot);
  EXPECT_EQ(node("magnifier")->getPosition(), kGermSpot);  // it stays on him while the game runs
  EXPECT_FALSE(node("magnifierPanel")->isVisible());

  // While the close-up is open the perfume and the brush stay in their panels.
  tap(at("perfumePanel"));
  tap(at("brushPanel"));
  tap(at("magnifierPanel"));
  EXPECT_FALSE(node("perfume")->isVisible());
  EXPECT_FALSE(node("brush")->isVisible());
  EXPECT_TRUE(node("perfumePanel")->isVisible());
  EXPECT_TRUE(node("brushPanel")->isVisible());
  // Even the panel of the glass must not answer now; picking it up again would set the tag back to
  // 1.
  EXPECT_EQ(node("magnifier")->getTag(), 0);
}

TEST_F(BuddyCare, AMagnifierLetGoBeforeTheSpotRestsBesideItsPanelAndComesOutThere) {
  openStage();
  press(at("magnifierPanel"));
  move({200, 300});
  release({200, 300});
  EXPECT_EQ(node("magnifier")->getTag(), 0);
  EXPECT_FALSE(node("magnifier")->isVisible());
  EXPECT_FALSE(node("magnifierArrow")->isVisible());
  EXPECT_TRUE(node("magnifierPanel")->isVisible());
  EXPECT_EQ(node("magnifier")->getPosition(), kMagnifierRest);
  // This press comes without a move, so it shows where the glass appears by itself: at its resting
  // place and not under the finger, which is on the panel.
  press(at("magnifierPanel"));
  EXPECT_EQ(node("magnifier")->getPosition(), kMagnifierRest);
  release(at("magnifierPanel"));
  EXPECT_EQ(node("germView")->getScale(), 0);
}

// ------------------------------------------------------------------ tapping germs

TEST_F(BuddyCare, AGermCanBeHitOnlyInTheOpenCloseUpAndClearOfTheHair) {
  SmallDogCareScene* s = openStage();
  // Closed: the close-up takes no touches, wherever its germs would be.
  parkGerms();
  place(1, kClear);
  // Three taps are tried because a closed view has scale 0 and the conversion gives no usable
  // place: the middle of the screen, the converted point and the raw numbers of the germ's
  // position.
  tap(Vec2(320, 480));
  tap(inView(kClear));
  tap(kClear);
  EXPECT_EQ(germs().germsKilled(), 0);

  openGermGame();
  parkGerms();
  place(1, kUnderHair);
  tap(inView(kUnderHair));
  EXPECT_EQ(germs().germsKilled(), 0);
  EXPECT_EQ(germs().germs.size(), 8u);
  // The same germ, jumped clear of the hair.
  place(1, kClear);
  // Calling the method directly checks its answer too: it takes a screen point and returns true
  // for a hit. The kill then shows both in the counter and in the germ leaving the set.
  EXPECT_TRUE(s->KillGerms(inView(kClear)));
  EXPECT_EQ(germs().germsKilled(), 1);
  EXPECT_FALSE(germs().germs.contains(sprite("germs.1")));
}

TEST_F(BuddyCare, OneTouchKillsOnlyTheFirstGermHitAndEachShowsOnTheBar) {
  openStage();
  openGermGame();
  parkGerms();
  // Germ 3 is put there first on purpose, so that the order of placing can't explain the result:
  // germ 2 is hit because it comes earlier among the germs.
  place(3, kClear);
  place(2, kClear);
  audio().clearCalls();
  tap(inView(kClear));
  EXPECT_EQ(germs().germsKilled(), 1);
  EXPECT_FALSE(germs().germs.contains(sprite("germs.2")));
  EXPECT_TRUE(germs().germs.contains(sprite("germs.3")));
  EXPECT_FLOAT_EQ(fill(), 0.125f);
  // Either of the two sounds may be drawn, so the test adds up both and expects exactly one in
  // all.
  EXPECT_EQ(timesPlayed("sounds/level 5_germs_kill sound 2.mp3") + timesPlayed("sounds/level 5_gems_kill sound 1.mp3"),
            1);
  // It swells, vanishes and leaves its own blast that fades.
  frames(6);
  EXPECT_GT(node("germs.2")->getScale(), 1.05f);
  wait(0.2);
  EXPECT_FLOAT_EQ(node("germs.2")->getScale(), 0);
  // The blast takes the number of the germ it replaces, here germ 2. The pointer is used again
  // after the fade, so this test relies on a faded blast staying in the view instead of being
  // removed.
  Sprite* blast = sprite("germBlast");
  ASSERT_NE(blast, nullptr);
  EXPECT_EQ(blast->getTextureName(), "germsminigame/germsdie/germ2_die sprite.png");
  EXPECT_EQ(blast->getParent(), node("germView"));
  EXPECT_EQ(blast->getPosition(), kClear);
  EXPECT_FLOAT_EQ(blast->getScale(), 1.25f);
  EXPECT_EQ(blast->getLocalZOrder(), 3);
  wait(0.6);
  EXPECT_EQ(blast->getOpacity(), 0);

  // The same place now gives germ 3, since the dead one no longer stops the touch. Two of eight
  // fill a quarter of the bar.
  tap(inView(kClear));
  EXPECT_EQ(germs().germsKilled(), 2);
  EXPECT_FLOAT_EQ(fill(), 0.25f);
}

TEST_F(BuddyCare, TheKillSoundFollowsTheParityOfTheDraw) {
  openStage();
  for (uint32_t seed : {0u, 1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE(seed);
    // The seed is set twice: the test first makes the draw itself, then winds the generator back
    // so that the scene gets the same number. A draw of 0.375 becomes 37, which is odd and means
    // sound 2; 0.425 becomes 42 and means sound 1. This holds as long as the scene's first draw is
    // the one that picks the sound.
    seedRandom(seed);
    const bool odd = static_cast<int>(randomUnit() * 100) % 2 == 1;
    seedRandom(seed);
    audio().clearCalls();
    stage()->PlayRandomSound();
    EXPECT_TRUE(played(odd ? "sounds/level 5_germs_kill sound 2.mp3" : "sounds/level 5_gems_kill sound 1.mp3"));
  }
}

TEST_F(BuddyCare, TheEighthGermClosesTheGameHalfASecondLaterAndItNeverOpensAgain) {
  SmallDogCareScene* s = openStage();
  openGermGame();
  parkGerms();
  for (int i = 1; i <= 7; ++i) killGerm(i);
  audio().clearCalls();
  killGerm(8);
  EXPECT_FLOAT_EQ(fill(), 1);
  // The two waits close in on the half second from both sides: at 0.45 s nothing may have happened
  // yet, at 0.55 s the game must be over.
  wait(0.45);
  EXPECT_EQ(node("magnifierTick")->getTag(), 0);
  EXPECT_TRUE(node("germBackdrop")->isVisible());
  // No further touch is needed.
  wait(0.1);
  EXPECT_EQ(node("magnifierTick")->getTag(), 1);
  EXPECT_EQ(s->getTickCount(), 1);
  // The counter is cleared as the game ends, so 0 here means finished and not that nothing was
  // hit.
  EXPECT_EQ(germs().germsKilled(), 0);
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_FALSE(node("germBackdrop")->isVisible());
  EXPECT_TRUE(called("stopAllEffects"));
  for (int i = 1; i <= 4; ++i) EXPECT_FLOAT_EQ(node("smallGerms." + std::to_string(i))->getScale(), 0);
  // He is happy at once: the sparkle, the happy mouth, and the voice 0.2 s later.
  EXPECT_TRUE(static_cast<ParticleSystem*>(node("sparkle"))->isActive());
  EXPECT_TRUE(node("lipsHappy")->isVisible());
  // Counted from the end of the game, the checks fall at about 0.6 s, 1.2 s and 1.7 s. That puts
  // the first before the glass leaves at 1 s, the second between its landing at 1.1 s and the
  // panel's return at 1.6 s, and the third after everything.
  wait(0.55);
  EXPECT_FLOAT_EQ(node("germView")->getScale(), 0);
  EXPECT_TRUE(played("sounds/small dog_normal sound.mp3"));
  // The glass waits on him for 1 s, flies back in 0.1 s and is put away; its panel shows after 1.6 s.
  EXPECT_EQ(node("magnifier")->getPosition(), kGermSpot);
  wait(0.6);
  EXPECT_EQ(node("magnifier")->getPosition(), kMagnifierRest);
  EXPECT_TRUE(node("magnifier")->isVisible());
  EXPECT_FALSE(node("magnifierPanel")->isVisible());
  wait(0.5);
  EXPECT_FALSE(node("magnifier")->isVisible());
  EXPECT_TRUE(node("magnifierPanel")->isVisible());

  // The other tools answer again, and the glass goes over the spot without opening anything.
  tap(at("brushPanel"));
  EXPECT_EQ(node("brush")->getTag(), 0);
  EXPECT_TRUE(node("brushPanel")->isVisible());
  EXPECT_TRUE(played("sounds/cotton_swab.mp3"));
  press(at("magnifierPanel"));
  // With the task done the glass stays in the hand, tag 1, where the first visit took it away. The
  // wait is as long as the one that opens the game, so a late opening would show.
  move(kGermSpot);
  EXPECT_EQ(node("magnifier")->getTag(), 1);
  EXPECT_FALSE(node("germBackdrop")->isVisible());
  wait(0.3);
  EXPECT_FLOAT_EQ(node("germView")->getScale(), 0);
  release(kGermSpot);
  EXPECT_EQ(s->getTickCount(), 1);
}

// ------------------------------------------------------------------ perfume

TEST_F(BuddyCare, ThePerfumeShutsHisEyesWithoutRockingAndTicksAtTheReleaseAfterTheLastStep) {
  SmallDogCareScene* s = openStage();
  audio().clearCalls();
  press(at("perfumePanel"));
  EXPECT_TRUE(node("perfume")->isVisible());
  EXPECT_EQ(node("perfume")->getTag(), 1);
  EXPECT_EQ(node("closedEyes")->getOpacity(), 255);
  EXPECT_TRUE(node("barFrame")->isVisible());
  EXPECT_TRUE(playedLooped("sounds/shower.mp3"));
  // Stops one step short of the 255 the task needs, which leaves the single move after the next
  // pick-up to finish it. That also shows that progress outlives putting the perfume down.
  for (int k = 0; k < 254; ++k) move({320, 480});
  wait(1);
  EXPECT_FLOAT_EQ(node("body")->getRotation(), 0);
  // Outside the drying area nothing counts.
  move({600, 900});
  EXPECT_NEAR(s->getPerfume().dryProgress(), 254.0f / 255, 1e-4);
  release({600, 900});
  EXPECT_EQ(node("perfumeTick")->getTag(), 0);
  EXPECT_EQ(node("closedEyes")->getOpacity(), 0);
  EXPECT_TRUE(node("perfumePanel")->isVisible());

  press(at("perfumePanel"));
  move({320, 480});
  EXPECT_EQ(node("perfumeTick")->getTag(), 0);  // only at the touch end
  audio().clearCalls();
  release({320, 480});
  EXPECT_EQ(node("perfumeTick")->getTag(), 1);
  EXPECT_EQ(timesPlayed("sounds/task complete task.mp3"), 1);  // the tick's own, nothing before it
  EXPECT_TRUE(node("perfumeTick")->isVisible());
  EXPECT_FALSE(node("perfume")->isVisible());
  EXPECT_FALSE(node("barFrame")->isVisible());
  wait(1.5);

  // A done task's perfume comes out without the bar, its tick hidden until it is put back.
  press(at("perfumePanel"));
  EXPECT_TRUE(node("perfume")->isVisible());
  EXPECT_FALSE(node("perfumeTick")->isVisible());
  EXPECT_FALSE(node("barFrame")->isVisible());
  release({320, 480});
  EXPECT_TRUE(node("perfumeTick")->isVisible());
  EXPECT_EQ(s->getTickCount(), 1);
}

// ------------------------------------------------------------------ brush

TEST_F(BuddyCare, TheBrushCountsOnlyOnBuddyAndTicksAtTheReleaseAfterTheLastStep) {
  SmallDogCareScene* s = openStage();
  audio().clearCalls();
  press(at("brushPanel"));
  EXPECT_EQ(node("brush")->getPosition(), Vec2(324.91376f, 64.60138f));
  EXPECT_EQ(node("brush")->getTag(), 1);
  EXPECT_TRUE(node("brush")->isVisible());
  EXPECT_FALSE(node("brushPanel")->isVisible());
  EXPECT_TRUE(played("sounds/tool_pick_up.mp3"));
  EXPECT_TRUE(playedLooped("sounds/cotton_swab.mp3"));
  EXPECT_TRUE(node("barFrame")->isVisible());

  auto* hair = static_cast<ParticleSystem*>(node("hairParticle"));
  // What counts is where the bristles are, and they sit beside the finger's point. Off Buddy there
  // must be neither falling hair nor progress.
  move(kBesideBuddy);
  EXPECT_FALSE(hair->isVisible());
  EXPECT_FLOAT_EQ(s->getBrush().brushProgress(), 0);
  move(kOnBuddy);
  EXPECT_TRUE(hair->isVisible());
  EXPECT_TRUE(hair->isActive());
  EXPECT_FLOAT_EQ(s->getBrush().brushProgress(), 1.0f / 255);
  EXPECT_FLOAT_EQ(fill(), 1.0f / 255);
  move(kBesideBuddy);
  EXPECT_FALSE(hair->isVisible());
  EXPECT_FLOAT_EQ(s->getBrush().brushProgress(), 1.0f / 255);
  // With the one step made before, these moves reach 255 of 255. One more must leave the bar at 1
  // instead of running over it.
  for (int k = 0; k < 254; ++k) move(kOnBuddy);
  EXPECT_FLOAT_EQ(s->getBrush().brushProgress(), 1);
  EXPECT_FLOAT_EQ(fill(), 1);
  move(kOnBuddy);
  EXPECT_FLOAT_EQ(s->getBrush().brushProgress(), 1);
  EXPECT_EQ(node("brushTick")->getTag(), 0);  // only at the touch end

  audio().clearCalls();
  release(kOnBuddy);
  // Silencing has to be the first call of the release: it ends the looping swab, and coming later
  // it would also cut off the sound of the tick.
  EXPECT_EQ(audio().calls().front().method, "stopAllEffects");
  EXPECT_EQ(node("brushTick")->getTag(), 1);
  EXPECT_EQ(s->getTickCount(), 1);
  EXPECT_FLOAT_EQ(s->getBrush().brushProgress(), 0);
  EXPECT_FALSE(node("brush")->isVisible());
  EXPECT_TRUE(node("brushPanel")->isVisible());
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_FALSE(hair->isVisible());
  wait(0.3);
  EXPECT_TRUE(played("sounds/small dog_normal sound.mp3"));
  wait(1.2);

  // Done: the brush still sheds hair over him, but nothing counts and the bar stays away.
  press(at("brushPanel"));
  EXPECT_FALSE(node("barFrame")->isVisible());
  move(kOnBuddy);
  EXPECT_TRUE(hair->isVisible());
  EXPECT_FLOAT_EQ(s->getBrush().brushProgress(), 0);
  release(kOnBuddy);
  EXPECT_EQ(s->getTickCount(), 1);
}

TEST_F(BuddyCare, TheBarShowsTheBrushesOwnProgressFromItsPickUp) {
  openStage();
  press(at("brushPanel"));
  // 51 of 255 steps fill a fifth of the bar. The perfume is then taken to 200 of 255, about 0.78
  // and short of its tick, so a bar that kept the last tool's level would be told apart at the
  // next brush pick-up.
  for (int k = 0; k < 51; ++k) move(kOnBuddy);
  release(kOnBuddy);
  press(at("perfumePanel"));
  for (int k = 0; k < 200; ++k) move({320, 480});
  release({320, 480});
  press(at("brushPanel"));
  EXPECT_FLOAT_EQ(fill(), 51.0f / 255);
  release(at("brushPanel"));
}

TEST_F(BuddyCare, ABrushStillHeldWhenTheCloseUpOpensCountsNothing) {
  SmallDogCareScene* s = openStage();
  press(at("brushPanel"));
  move(kOnBuddy);
  ASSERT_FLOAT_EQ(s->getBrush().brushProgress(), 1.0f / 255);
  // A second finger takes the glass; both follow the one finger that moves.
  Director::getInstance()->handleTouchesBegin({{1, at("magnifierPanel")}});
  ASSERT_EQ(node("magnifier")->getTag(), 1);
  // This move opens the close-up while the brush is still in hand. The progress expected at the
  // end is the same 1/255 as before, so neither this move nor the twenty after it may count.
  move(kGermSpot);
  ASSERT_TRUE(node("germBackdrop")->isVisible());
  for (int k = 0; k < 20; ++k) move(kOnBuddy);
  EXPECT_FLOAT_EQ(s->getBrush().brushProgress(), 1.0f / 255);
}

// ------------------------------------------------------------------ next and home

TEST_F(BuddyCare, ThreeTicksRevealNextWhichLeadsToBuddysDressUpCard) {
  SmallDogCareScene* s = openStage();
  const Vec2 next = at("nextButton");
  germGameDone();
  wait(1.5);
  brushDone();
  EXPECT_EQ(s->getTickCount(), 2);
  // With two of three ticks the button is still unseen, and a tap on its place must leave the
  // story step as it was.
  tap(next);
  EXPECT_EQ(StoryDialogueScene::SCENETAG, 1);
  wait(1.5);
  perfumeDone();
  // The third tick sets the count back to 0, so the sound checked next is what tells a finished
  // stage from an untouched one.
  EXPECT_EQ(s->getTickCount(), 0);
  EXPECT_TRUE(played("sounds/level complete.mp3"));
  wait(0.5);
  // Makes sure the button is still fading in; were it already at 255, the check that follows would
  // test nothing.
  ASSERT_LT(node("nextButton")->getOpacity(), 255);
  audio().clearCalls();
  expectNextIgnoredWhileFading(next, "SmallDogCareScene");
  wait(0.6);
  tapShownNext(next, 4);
  expectSlideInToStoryCard();
  wait(0.8);
  ASSERT_EQ(screen(), "StoryDialogueScene");
  // The path joins the character's number with the card's: 3 is Buddy and 4 the step handed over
  // above.
  EXPECT_EQ(sprite("storyCard")->getTextureName(), "storydialogue/3/4.png");
}

TEST_F(BuddyCare, HomeStopsTheSoundsWithoutAClickAndFadesThroughWhiteToTheMenu) {
  openStage();
  // Leaving from inside the close-up means that its looping sound is running and that the other
  // tools are locked, so home has to work in spite of both.
  openGermGame();
  audio().clearCalls();
  tap(at("homeButton"));
  EXPECT_TRUE(called("stopAllEffects"));
  EXPECT_FALSE(played("sounds/btnsound.mp3"));
  expectWhiteFadeToMenu();
}

}  // namespace
