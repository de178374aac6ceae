// Lola's cleaning, played like a player: the insects tapped away, the shirt into the basket, nails
// gripped and thrown off by shaking the phone, six tufts cut, leaves onto the plate, the ticks and
// the next button to the bath's story card.
#include "engine/scene/Layer.h"
#include "game/stages/cleaning/PoneyCleaningScene.h"
#include "tests/game/CleaningFixture.h"

using namespace engine;

namespace {

// To put the tip on a nail at height 300, the finger has to stop at 223.
constexpr Vec2 kTip{0, 77};  // the plucker's tip, from the finger

// The helpers follow the stage's own order: openStage() first, then toolsIn(), which clears the
// insects and the shirt so that the panels come in. After that throwNail(), cutAll() and
// placeLeaf() each work one tool and can be used in any order.
class LolaCleaning : public CleaningFixture {
 protected:
  PoneyCleaningScene* openStage() { return openAs<PoneyCleaningScene>("PoneyCleaningScene", 6); }
  Layer* layer() const { return screenAs<Layer>(); }
  // Hands the reading straight to the layer's handler, with y as the only value that is not zero.
  void shake(double y) { layer()->onAcceleration({0, y, 0, 0}); }

  void toolsIn() {
    tapPests("insects", 1, 7);
    wait(0.6);
    drag(at("garment"), at("basketFront"), 0.3);
    // The panels set off 0.5, 1 and 1.5 s after the shirt lands and take 0.5 s each, so the last
    // is home at 2 s. A shorter wait would press a panel that is still moving.
    wait(2.1);
  }
  // The nail has to be gripped before the shake, since a shake with nothing gripped is ignored.
  // The closing wait lets the nail fall and the plucker return, so that the next call finds its
  // panel ready.
  void throwNail(int i) {
    press(at("pluckerPanel"));
    move(fingerFor(at("stuckNails." + std::to_string(i)), kTip));
    shake(1);
    release({320, 480});
    wait(0.55);
  }
  void cutAll() {
    press(at("scissorsPanel"));
    // One unbroken stroke: the finger stays down from the panel through all six tufts.
    for (int i = 1; i <= 6; ++i) move(fingerFor(at("hairTufts." + std::to_string(i)), kScissorsTip));
    release({320, 480});
  }
  void placeLeaf(int i) { carryOntoPlate("leaves", i, "trayLeaf"); }
};

TEST_F(LolaCleaning, LolaArrivesWithInsectsHerShirtNailsTuftsAndLeaves) {
  openStage();
  // Positions are in the parent's space. The panels wait one screen width to the right of their
  // homes: the plucker's starts at 740.96 and ends at 100.96. The tray waits beyond the left edge.
  // A fatal failure in the helper ends this test too.
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"bodyBack", "dressupscene/character/6/2.png", {316.42f, 361.39f}, 0, 1, true},
      {"body", "dressupscene/character/6/1.png", {207.04f, 181.59f}, 1, 1, true},
      {"pupilAnchor", "character/eyeballs/dot.png", {172.41f, 191.17f}, -1},
      {"eyeWhite", "character/eyeballs/pony_eyes white area.png", {168.35f, 191.17f}, -2, 1.1f},
      {"lipsHappy", "character/lips/6/2.png", {165.81f, 93.06f}, 1, 1, false},
      {"closedEyes", "character/eyes/6.png", {168.19f, 200.40f}, 0},
      {"garment", "cleaningscene/lola/dirty shirt_pony.png", {177.63f, 160.80f}, 3, 1, true},
      {"garmentInBasket", "cleaningscene/trixie/shirt dirty_in basket.png", {-796.93f, 212.70f}, 2, 1, false},
      {"pluckerPanel", "cleaningscene/lola/nail plucker_panel.png", {640 + 100.96f, 68.18f}, 0},
      {"pluckerTick", "cleaningscene/luna/tick icon.png", {128.85f, 29.07f}, 1, 1, false, 0},
      {"plucker", "cleaningscene/pugdog/tools medkit_glass plucker A.png", {100.96f, 68.18f}, 1, 1, false},
      {"pluckerLoaded", "cleaningscene/pugdog/tools medkit_glass plucker B.png", kAnyPlace, 0, 1, false},
      {"heldNail", "cleaningscene/lola/nail_pony.png", {25.05f, 170}, -1, 1, true, 1},
      {"stuckNails.1", "cleaningscene/lola/nail_pony.png", {181.13f, 306.13f}, 1, 1, true},
      {"stuckNails.3", "cleaningscene/lola/nail_pony.png", {306.60f, 92.03f}, 1, 1, true},
      {"nailArrows.2", "cleaningscene/arrow_icon.png", {20.04f, 90}, 3, std::nullopt, false},
      {"shakePrompt", "cleaningscene/pugdog/tools medkit_shake your device.png", {339.30f, 177}, 1, std::nullopt, false},
      {"scissorsPanel", "cleaningscene/luna/scissor_panel.png", {640 + 298.12f, 66.46f}, 0},
      {"scissorsTick", "cleaningscene/luna/tick icon.png", {162.46f, 19.53f}, 1, 1, false, 0},
      {"hairTufts.1", "cleaningscene/lola/hair piece_pony.png", {191.01f, 125.00f}, 1, 1, true},
      {"hairTufts.5", "cleaningscene/lola/hair piece_pony.png", {184.35f, 231.37f}, 1, 1, true},
      {"glovesPanel", "cleaningscene/luna/gloves_panel.png", {640 + 520.09f, 69.50f}, 0},
      {"glovesTick", "cleaningscene/luna/tick icon.png", {136.01f, 30.47f}, 1, 1, false, 0},
      {"leaves.1", "cleaningscene/lola/leaf_1.png", {110.24f, 42.30f}, 3, 1, true, 1},
      {"leaves.4", "cleaningscene/lola/leaf_4.png", {170.18f, 97.51f}, 1, 1, true, 4},
      {"leafTray", "cleaningscene/tray.png", {-175, 0.374394f * 960}, 0},
      {"trayLeaf", "cleaningscene/luna/candy_1.png", kAnyPlace, 0, 1, false},
      {"homeButton", "common/homebtn.png", {58.06691f, 798}, 0},
      {"nextButton", "cleaningscene/nextbtn.png", {640 - 58.06691f, 798}, 0},
  }));
  EXPECT_EQ(node("plucker")->getAnchorPoint(), Vec2(0.5f, 0.96590906f));
  // The parent decides which picture a piece moves with and what its coordinates mean, so the
  // right numbers under the wrong parent would still misplace it.
  EXPECT_EQ(node("garment")->getParent()->getName(), "bodyBack");
  EXPECT_EQ(node("leaves.4")->getParent()->getName(), "bodyBack");
  EXPECT_EQ(node("hairTufts.4")->getParent()->getName(), "body");
  EXPECT_TRUE(sprite("hairTufts.5")->isFlipX());
  EXPECT_TRUE(sprite("hairTufts.5")->isFlipY());
  EXPECT_FLOAT_EQ(node("stuckNails.3")->getRotation(), 25);
  // Only the two crawlers (on her back picture) and the five bees; no spider hangs here.
  for (int i = 1; i <= 2; ++i) EXPECT_EQ(node("insects." + std::to_string(i))->getParent()->getName(), "bodyBack");
  // rfind with position 0 matches only at the start, which makes this a test for the name's
  // prefix.
  for (int i = 3; i <= 7; ++i) EXPECT_EQ(sprite("insects." + std::to_string(i))->getTextureName().rfind("fly_frame_", 0), 0u);
  EXPECT_EQ(node("insects.8"), nullptr);
  // shake() calls the handler directly and would work even with the sensor off, so the switch is
  // checked here by itself.
  EXPECT_TRUE(layer()->isAccelerometerEnabled());
  // Her pupils lean half as far sideways as the other patients'.
  press({640, 480});
  move({640, 480});
  // The lean follows the finger as seen from the anchor: a point 320 across and 480 up gives 320 /
  // 640 * 15 = 7.5 and 480 / 960 * 20 = 10.
  const Vec2 p = node("pupilAnchor")->convertToNodeSpace({640, 480});
  EXPECT_NEAR(node("pupils")->getPositionX(), p.x / 640 * 15, 1e-3);
  EXPECT_NEAR(node("pupils")->getPositionY(), p.y / 960 * 20, 1e-3);
}

TEST_F(LolaCleaning, TheShirtWaitsForTheLastInsectThenTheBasketComesAtOnce) {
  PoneyCleaningScene* s = openStage();
  // One insect is left on purpose: pressing the shirt must then leave its tag at 0.
  tapPests("insects", 1, 6);
  press(at("garment"));
  EXPECT_EQ(node("garment")->getTag(), 0);
  release(at("garment"));
  tapPest("insects.7");
  // Checked without a wait, as the last insect's tap itself must call the basket; the 0.55 s after
  // it are for the slide to its place.
  EXPECT_TRUE(s->isBasketShown());
  wait(0.55);
  EXPECT_EQ(node("basketBack")->getPosition(), Vec2(92.97f, 265.59f));
  press(at("garment"));
  // The shirt shrinks to half size at the press, before the finger has moved.
  EXPECT_FLOAT_EQ(node("garment")->getScale(), 0.5f);
  move(at("basketFront"));
  release(at("basketFront"));
  EXPECT_FALSE(node("garment")->isVisible());
  // The tray now; the panels at 0.5, 1 and 1.5 s, each home 0.5 s later.
  wait(1.05);
  EXPECT_EQ(node("pluckerPanel")->getPosition(), Vec2(100.96f, 68.18f));
  // At 1.05 s the plucker's panel, due at 1 s, is home, while the gloves' sets off only at 1.5 s
  // and is still off screen. One second later, at 2.05 s, all three have arrived.
  EXPECT_GT(node("glovesPanel")->getPositionX(), 640);
  wait(1);
  EXPECT_EQ(node("scissorsPanel")->getPosition(), Vec2(298.12f, 66.46f));
  EXPECT_EQ(node("glovesPanel")->getPosition(), Vec2(520.09f, 69.50f));
}

TEST_F(LolaCleaning, AGrippedNailTakesItsTurnAndFlipAndOnlyTheThirdThrowLandsTheTick) {
  PoneyCleaningScene* s = openStage();
  toolsIn();
  shake(1);  // nothing gripped: nothing thrown
  EXPECT_FALSE(s->isShakeArmed());
  press(at("pluckerPanel"));
  EXPECT_EQ(node("plucker")->getLocalZOrder(), 2);
  move(fingerFor(at("stuckNails.1"), kTip));
  // A nail leaves the count when it is gripped, not when it is thrown: 3 becomes 2 here.
  EXPECT_EQ(s->nailsLeft(), 2u);
  EXPECT_TRUE(s->isShakeArmed());
  EXPECT_TRUE(sprite("heldNail")->isFlipX());
  EXPECT_TRUE(node("shakeDevice")->isVisible());
  // While a nail is held the plucker stays where it gripped and no longer follows the finger.
  const Vec2 frozen = node("plucker")->getPosition();
  move({500, 500});
  EXPECT_EQ(node("plucker")->getPosition(), frozen);
  // A reading of 0.4 is too weak and keeps the nail armed; 0.8 is strong enough to throw it. The
  // limit lies between the two.
  shake(0.4);
  EXPECT_TRUE(s->isShakeArmed());
  shake(0.8);
  release({500, 500});
  wait(0.55);
  EXPECT_EQ(node("plucker")->getPosition(), Vec2(0.18f * 640, 109.85907f));
  EXPECT_TRUE(node("pluckerPanel")->isVisible());
  throwNail(2);
  EXPECT_EQ(node("pluckerTick")->getTag(), 0);
  press(at("pluckerPanel"));
  move(fingerFor(at("stuckNails.3"), kTip));
  // The held nail copies the look of the one it replaces: the third is turned by 25 and not
  // flipped, whereas the first was flipped.
  EXPECT_FLOAT_EQ(node("heldNail")->getRotation(), 25);
  EXPECT_FALSE(sprite("heldNail")->isFlipX());
  shake(1);
  release({320, 480});
  EXPECT_EQ(node("pluckerTick")->getTag(), 0);  // not before the nail has fallen
  wait(0.55);
  EXPECT_EQ(node("pluckerTick")->getTag(), 1);
}

TEST_F(LolaCleaning, ALeafLetGoInTheGlovesGoesBackAndFourOnThePlateTickTheGloves) {
  PoneyCleaningScene* s = openStage();
  toolsIn();
  expectGlovesCarryFour("leaves", "heldLeaf", "trayLeaf", "cleaningscene/lola/leaf_4.png");
  // With the plate full the count reads 0, not 4, so it cannot tell a finished plate from an
  // untouched one.
  EXPECT_EQ(s->getLeavesPlaced(), 0);
}

TEST_F(LolaCleaning, ThreeTicksRevealNextWhichClearsAtTheTapAndLeadsToTheBathCard) {
  PoneyCleaningScene* s = openStage();
  toolsIn();
  cutAll();
  // The scissors' tick is there as soon as the last tuft is cut, unlike the plucker's, which waits
  // for the nail to fall.
  EXPECT_EQ(node("scissorsTick")->getTag(), 1);
  wait(1.3);
  for (int i = 1; i <= 4; ++i) placeLeaf(i);
  // The nails come last, so the third throw brings the final tick. The wait inside throwNail()
  // covers the fall, which is why the checks below need none of their own.
  for (int i = 1; i <= 3; ++i) throwNail(i);
  // The third tick leaves the counter at 0 instead of 3; the finished stage shows in the sound and
  // the next button.
  EXPECT_EQ(s->getTickCount(), 0);
  EXPECT_TRUE(played("sounds/level complete.mp3"));
  expectNextLeadsToBathCard(at("nextButton"), "PoneyCleaningScene", 6, true);
}

}  // namespace
