// Max's cleaning, played like a player: glass gripped and thrown off by shaking the phone, tufts
// shaved off, wounds wiped while the scene zooms in, the ticks and the next button to the bath's
// story card.
#include <algorithm>

#include "engine/particles/ParticleSystem.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Layer.h"
#include "game/stages/cleaning/PugDogCleaningScene.h"
#include "tests/game/CleaningFixture.h"

using namespace engine;

namespace {

// Plays the cleaning scene by touch points, acceleration and elapsed time, then reads the result
// back from named nodes, the played sounds and the scene's own counters. A test opens the scene
// first; a tool is then picked up by a press on its panel, worked by moves while the finger stays
// down, and put back by a release. The helpers bundle those steps and end with a wait where an
// animation has to finish before the next tool can be used. Finger positions are worked out from
// the two offsets below, because a tool acts at its tip or blade and not under the finger.
constexpr Vec2 kTip{0, 80};     // the glass plucker's tip, from the finger
constexpr Vec2 kBlade{-25, 75};  // the shaver's blade, from the finger

class MaxCleaning : public CleaningFixture {
 protected:
  // The 4 is the number in Max's pictures, such as character/4.png, and comes back in the check
  // for the bath card.
  PugDogCleaningScene* openStage() { return openAs<PugDogCleaningScene>("PugDogCleaningScene", 4); }
  Layer* layer() const { return screenAs<Layer>(); }
  // Only the y axis carries the shake, in units of g; the layer gets it directly, so the scene
  // reacts within this call.
  void shake(double y) { layer()->onAcceleration({0, y, 0, 0}); }

  // Leaves the finger down on purpose: the grip happens during the move, and the tests go on from
  // there with a shake or more moves.
  void gripShard(int i) {
    press(at("glassPanel"));
    move(fingerFor(at("shards." + std::to_string(i)), kTip));
  }
  void throwShard(int i) {
    gripShard(i);
    // 1 g is above the limit of half a g, so the gripped piece comes loose; without it the release
    // would leave the plucker frozen.
    shake(1);
    release({320, 480});
    // The fall takes just over half a second; only after it is the glass panel back to be pressed
    // for the next shard.
    wait(0.55);
  }
  void shave(int i, int passes) {
    press(at("shaverPanel"));
    // A pass takes 3 off the opacity of 255, so 85 passes finish a tuft: 85 x 3 = 255.
    holdMoves(fingerFor(at("tufts." + std::to_string(i)), kBlade), passes);
    release({320, 480});
  }
  // The tissue out, the zoom done, `passes` rubs on wound i (where the zoom shows it), let go.
  void wipe(int i, int passes) {
    press(at("tissueBoxFull"));
    // The wound's centre is read after this wait, because the zoom to 1.1 moves it on the screen;
    // a position taken earlier would miss it.
    wait(1.05);
    holdMoves(node("wounds." + std::to_string(i))->getWorldBoundingBox().center(), passes);
    release({320, 480});
    // The zoom runs back after the release, and the next press on the box needs the layer at scale
    // 1 for its position to hold.
    wait(1.05);
  }
};

TEST_F(MaxCleaning, MaxSitsWithEveryToolOnTheShelfAndHisMouthUnseen) {
  openStage();
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"body", "character/4.png", {320, 0.505067f * 960}, 0, 0.9f, true},
      {"pupilAnchor", "character/eyeballs/dot.png", {217.52261f, 496.54156f}, -1},
      {"eyeWhite", "character/eyeballs/eyeback.jpg", {217.52261f, 496.54156f}, -2, 0.9f},
      {"lipsNormal", "character/lips/4/1.png", {209.29358f, 325.70224f}, 0, 1, true},
      {"lipsHappy", "character/lips/4/2.png", {209.29358f, 325.70224f}, 0, 1, false},
      {"toolTray", "cleaningscene/trixie/tray_cleaning.png", kAnyPlace, 0},
      {"glassPanel", "cleaningscene/pugdog/Insect plucker_panel.png", {111.14617f, 93.846405f}, 1, 1, true},
      {"glassTick", "cleaningscene/luna/tick icon.png", {93.43704f, 28.059357f}, 1, 1, false, 0},
      {"glassPlucker", "cleaningscene/pugdog/tools medkit_glass plucker A.png", {111.14617f, 93.846405f}, 1, 1, false},
      {"pluckerLoaded", "cleaningscene/pugdog/tools medkit_glass plucker A.png", kAnyPlace, 0, 1, false},
      {"heldShard", "cleaningscene/pugdog/tools medkit_glass.png", {25.047089f, 170.14313f}, -1, 1, true, 1},
      {"shards.1", "cleaningscene/pugdog/tools medkit_glass.png", {290.07504f, 106.6253f}, 1, 1, true},
      {"shardArrows.3", "cleaningscene/arrow_icon.png", {336.60086f, 391.52295f}, 3, std::nullopt, false},
      {"shakeDevice", "cleaningscene/pugdog/tools medkit_device.png", kAnyPlace, 1, 0.75f, false},
      {"shakePrompt", "cleaningscene/pugdog/tools medkit_shake your device.png", {339.29523f, 835.0519f}, 1, std::nullopt, false},
      {"shaverPanel", "cleaningscene/pugdog/hair shaver_panel.png", {299.8828f, 93.846405f}, 1, 1, true},
      {"shaverTick", "cleaningscene/luna/tick icon.png", {121.42811f, 33.497055f}, 1, 1, false, 0},
      {"shaver", "cleaningscene/pugdog/shaver.png", {299.8828f, 93.846405f}, 1, 1, false},
      {"hairFlakes", nullptr, {50, 0}, -1, std::nullopt, false},
      {"tufts.1", "cleaningscene/pugdog/hair.png", {125.27948f, 224.1932f}, 1, 1, true},
      {"tufts.3", "cleaningscene/pugdog/hair.png", {83.403885f, 594.8139f}, 1, 1, true},
      {"wounds.1", "cleaningscene/wound.png", {204.76566f, 526.3723f}, 0, 0.9f, true},
      {"woundArrows.1", "cleaningscene/arrow_icon.png", {204.76566f, 526.3723f}, 1},
      {"tissueBoxFull", "cleaningscene/tissue box_filled.png", {533.3949f, 87.04474f}, 0, 1, true},
      {"tissueTick", "cleaningscene/luna/tick icon.png", {86.11792f, 24.64444f}, 1, 1, false, 0},
      {"tissue", "cleaningscene/tissue paper_picked.png", {533.3949f, 87.04474f}, 1, 1, false},
      {"homeButton", "common/homebtn.png", {58.06691f, 798}, 1},
      {"nextButton", "cleaningscene/nextbtn.png", {640 - 58.06691f, 798}, 1},
  }));
  // The layout above counts these lips as visible, so the zero opacity is what keeps the mouth out
  // of sight.
  EXPECT_EQ(node("lipsNormal")->getOpacity(), 0);
  // With y at half its own height the tray stands on the bottom edge, whatever the size of its
  // picture.
  EXPECT_NEAR(node("toolTray")->getPositionY(), sprite("toolTray")->getContentSize().height / 2, 1e-3);
  EXPECT_TRUE(sprite("tufts.1")->isFlipX());
  EXPECT_FLOAT_EQ(node("tufts.3")->getRotation(), -45);
  EXPECT_TRUE(sprite("wounds.3")->isFlipX());
  EXPECT_EQ(node("woundArrows.2")->getOpacity(), 0);
  EXPECT_TRUE(layer()->isAccelerometerEnabled());
  // The expected place is a fraction of the 640 x 960 screen, about (320.95, 646.43).
  const Vec2 lids = at("closedEyes");
  EXPECT_NEAR(lids.x, 0.501483f * 640, 0.01);
  EXPECT_NEAR(lids.y, 0.673367f * 960, 0.01);
}

TEST_F(MaxCleaning, AGrippedPieceFreezesThePluckerUntilAShakeAboveHalfAGThrowsIt) {
  PugDogCleaningScene* s = openStage();
  shake(2);  // nothing gripped: nothing happens
  EXPECT_FALSE(played("sounds/task complete task.mp3"));
  gripShard(2);
  EXPECT_EQ(s->shardsLeft(), 2u);
  EXPECT_FALSE(node("shards.2")->isVisible());
  EXPECT_TRUE(s->isShakeArmed());
  EXPECT_TRUE(node("pluckerLoaded")->isVisible());
  EXPECT_TRUE(node("shakePrompt")->isVisible());
  EXPECT_EQ(node("glassPlucker")->getOpacity(), 0);
  // Snapped onto the piece: 3 right of and 93 below it in Max's space.
  const Vec2 snap = node("body")->convertToWorldSpace(Vec2{181.52444f + 3, 220.13458f - 93});
  EXPECT_NEAR(node("glassPlucker")->getPositionX(), snap.x, 0.01);
  EXPECT_NEAR(node("glassPlucker")->getPositionY(), snap.y, 0.01);
  // Touches cannot move it, and the panel cannot be tapped meanwhile.
  move({500, 500});
  EXPECT_NEAR(node("glassPlucker")->getPositionX(), snap.x, 0.01);
  release({500, 500});
  // Forgets the sounds of the pick-up and the grip, so the check after the tap hears only what the
  // tap caused.
  audio().clearCalls();
  tap(at("glassPanel"));
  EXPECT_FALSE(played("sounds/tool_pick_up.mp3"));
  // Exactly half a g is not a shake.
  shake(0.5);
  EXPECT_TRUE(s->isShakeArmed());
  shake(0.6);
  EXPECT_FALSE(s->isShakeArmed());
  EXPECT_TRUE(played("sounds/task complete task.mp3"));
  audio().clearCalls();
  shake(1);  // only the first one counts
  EXPECT_FALSE(played("sounds/task complete task.mp3"));
  const float y0 = node("pluckerLoaded")->getPositionY();
  wait(0.25);
  EXPECT_LT(node("pluckerLoaded")->getPositionY(), y0 - 100);
  wait(0.3);
  EXPECT_FALSE(node("pluckerLoaded")->isVisible());
  EXPECT_FALSE(node("glassPlucker")->isVisible());
  // The plucker went transparent while the loaded picture stood in for it, so it must be opaque
  // again or the next pick-up would show nothing.
  EXPECT_EQ(node("glassPlucker")->getOpacity(), 255);
  EXPECT_EQ(node("glassPlucker")->getPosition(), Vec2(0.18f * 640, 109.85907f));
  EXPECT_TRUE(node("glassPanel")->isVisible());
  EXPECT_FALSE(node("shakePrompt")->isVisible());
  // One shard out of three is gone, so the tick has not landed yet.
  EXPECT_EQ(node("glassTick")->getTag(), 0);
}

TEST_F(MaxCleaning, ThePluckerLetGoWithoutAGripGoesBackAndTheThirdThrowLandsTheTick) {
  openStage();
  press(at("glassPanel"));
  // A held tool is raised to order 2 to pass over its neighbours, and drops back to 1 once it is
  // let go.
  EXPECT_EQ(node("glassPlucker")->getLocalZOrder(), 2);
  move({600, 600});
  release({600, 600});
  EXPECT_EQ(node("glassPlucker")->getTag(), 0);
  EXPECT_FALSE(node("glassPlucker")->isVisible());
  EXPECT_EQ(node("glassPlucker")->getLocalZOrder(), 1);
  EXPECT_TRUE(node("glassPanel")->isVisible());
  throwShard(1);
  throwShard(2);
  EXPECT_EQ(node("glassTick")->getTag(), 0);
  throwShard(3);
  EXPECT_EQ(node("glassTick")->getTag(), 1);
  // A smile appears a frame after its tick, as the tuft test shows, so a frame must pass before
  // its absence means anything.
  frames(1);
  EXPECT_FALSE(node("lipsHappy")->isVisible());  // no smile for the glass
}

TEST_F(MaxCleaning, ATuftTremblesOnlyUnderTheBladeAndStopsExactlyInItsPlace) {
  PugDogCleaningScene* s = openStage();
  press(at("shaverPanel"));
  EXPECT_TRUE(node("tuftArrows.2")->isVisible());
  const Vec2 home = node("tufts.2")->getPosition();
  const Vec2 p = fingerFor(at("tufts.2"), kBlade);
  // 13 passes stop it partway up its shiver.
  holdMoves(p, 13);
  // 13 passes at 3 each make 39, leaving 216.
  EXPECT_EQ(node("tuftArrows.2")->getOpacity(), 255 - 39);
  auto* flakes = dynamic_cast<ParticleSystem*>(node("hairFlakes"));
  ASSERT_NE(flakes, nullptr);
  EXPECT_TRUE(flakes->isVisible());
  EXPECT_EQ(flakes->getStartColor(), (Color4F{0.545f, 0.271f, 0.075f, 1}));
  // The shiver runs on for three frames without a move, so an exact match with the home position
  // afterwards must come from a reset when the blade leaves.
  frames(3);
  move({600, 300});
  EXPECT_EQ(node("tufts.2")->getPosition(), home);
  EXPECT_EQ(node("tufts.2")->getNumberOfRunningActions(), 0u);
  EXPECT_FALSE(flakes->isVisible());
  release({600, 300});
  EXPECT_EQ(node("shaver")->getPosition(), Vec2(0.4f * 640, 109.85907f));
  EXPECT_EQ(audio().loopingEffects(), 0u);
  // The rest of the 85 passes, then the other two tufts: the tick and a smile.
  shave(2, 72);
  EXPECT_EQ(s->getTuftsShaved(), 1);
  wait(0.6);
  shave(1, 85);
  wait(0.6);
  shave(3, 85);
  EXPECT_EQ(node("shaverTick")->getTag(), 1);
  frames(1);
  EXPECT_TRUE(node("lipsHappy")->isVisible());
  // Picked again after its tick, the shaver hides the tick until it moves.
  wait(1.5);
  press(at("shaverPanel"));
  EXPECT_FALSE(node("shaverTick")->isVisible());
  move({600, 300});
  EXPECT_TRUE(node("shaverTick")->isVisible());
  release({600, 300});
}

TEST_F(MaxCleaning, TheShaversPointAndItsFlakesBothLieOnItsBlade) {
  openStage();
  const Sprite* shaver = sprite("shaver");
  const Texture2D* picture = shaver->getTexture();
  ASSERT_NE(picture, nullptr);
  const Size size = shaver->getContentSize();
  // The points below are used directly as pixel positions, which only works if the sprite has the
  // size of its picture.
  ASSERT_EQ(picture->width(), static_cast<int>(size.width));
  // Steel: opaque and grey, unlike the lavender body or the clear background.
  auto steelAt = [&](Vec2 p) {
    // Pixel rows count down from the top while node coordinates count up from the bottom, so y = 0
    // maps to row height - 1.
    const uint32_t c = picture->pixel(static_cast<int>(p.x), picture->height() - 1 - static_cast<int>(p.y));
    const int a = c >> 24, r = (c >> 16) & 0xff, g = (c >> 8) & 0xff, b = c & 0xff;
    // Grey means the three channels lie close together: (150, 160, 170) spreads by 20 and passes,
    // while a tinted colour spreads wider.
    return a > 200 && std::max({r, g, b}) - std::min({r, g, b}) < 45;
  };
  const Vec2 centre{size.width / 2, size.height / 2};
  EXPECT_TRUE(steelAt(centre + kBlade)) << "the point that shaves";
  const Vec2 flakes = node("hairFlakes")->getPosition();
  // The emitter sits at y 0, the very edge of the picture, so the sample is taken 2 higher.
  EXPECT_TRUE(steelAt({flakes.x, flakes.y + 2})) << "where the flakes come out";
}

TEST_F(MaxCleaning, TheTissueZoomsInAndTheThirdCleanWoundLandsItsTickAtTheRelease) {
  PugDogCleaningScene* s = openStage();
  press(at("tissueBoxFull"));
  EXPECT_TRUE(node("barFrame")->isVisible());
  EXPECT_TRUE(node("tissueBoxEmpty")->isVisible());
  wait(1.05);
  EXPECT_FLOAT_EQ(layer()->getScale(), 1.1f);
  release({320, 480});
  wait(1.05);
  EXPECT_FLOAT_EQ(layer()->getScale(), 1);
  wipe(1, 85);
  EXPECT_EQ(node("wounds.1")->getOpacity(), 0);
  // 85 rubs at 3 each give 255 for a wound, and the progress adds up over the three wounds to 765.
  EXPECT_EQ(s->getWipeProgress(), 255);
  wipe(2, 90);  // clean is clean: the extra rubs add nothing
  // Uncapped, 90 rubs would add 270 and give 525; the wound stops at 255, so the sum is 510.
  EXPECT_EQ(s->getWipeProgress(), 510);
  EXPECT_EQ(node("tissueTick")->getTag(), 0);
  wipe(3, 85);
  EXPECT_EQ(node("tissueTick")->getTag(), 1);
  EXPECT_NEAR(node("barFill")->getScaleY(), 1, 1e-5);
  EXPECT_FALSE(node("barFrame")->isVisible());
}

TEST_F(MaxCleaning, ThreeTicksRevealNextWhichLeadsToTheBathCard) {
  PugDogCleaningScene* s = openStage();
  for (int i = 1; i <= 3; ++i) wipe(i, 85);
  for (int i = 1; i <= 3; ++i) {
    shave(i, 85);
    // Gives the finished tuft time to leave before the shaver is picked up again.
    wait(0.6);
  }
  for (int i = 1; i <= 3; ++i) throwShard(i);
  // It reads 0 with all three jobs finished, so do not take it for the number of ticks earned.
  EXPECT_EQ(s->getTickCount(), 0);
  EXPECT_TRUE(played("sounds/level complete.mp3"));
  expectNextLeadsToBathCard(at("nextButton"), "PugDogCleaningScene", 4, false);
}

}  // namespace
