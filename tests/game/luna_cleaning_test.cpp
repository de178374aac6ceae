// Luna's cleaning, played like a player: the bees tapped away, the shirt into the basket that comes
// 2 s later, the sweets onto the plate, six tufts cut, three mud patches wiped with the finger on
// them, the ticks and the next button to the bath's story card.
#include "game/stages/cleaning/LunaCleaningScene.h"
#include "tests/game/CleaningFixture.h"

using namespace engine;

namespace {

// The helpers build on one another: toolsIn() calls basketIn(), which calls beesGone(). Call just
// the furthest one needed, once, on a freshly opened stage.
class LunaCleaning : public CleaningFixture {
 protected:
  LunaCleaningScene* openStage() { return openAs<LunaCleaningScene>("LunaCleaningScene", 2); }
  LunaCleaningScene* stage() const { return screenAs<LunaCleaningScene>(); }

  void beesGone() { tapPests("bees", 1, 5); }
  // The basket starts 2 s after the last bee and slides for about half a second; 2.6 s sees it at
  // rest, so the shirt can be dropped on it.
  void basketIn() {
    beesGone();
    wait(2.6);
  }
  // The last panel slides home 2.5 s after the drop.
  void toolsIn() {
    // The drop works only with the basket in place, and the tools come only after the drop, so
    // this order is fixed.
    basketIn();
    drag(at("garment"), at("basketFront"), 0.3);
    wait(2.6);
  }
  void placeSweet(int i) { carryOntoPlate("candies", i, "trayCandy"); }
  // One press, then one move for each tuft without letting go. A move cuts one tuft at most, so
  // six moves are needed. fingerFor() places the finger so that the scissors' tip, not the finger,
  // is on the tuft.
  void cutAll() {
    press(at("scissorsPanel"));
    for (int i = 1; i <= 6; ++i) move(fingerFor(at("hairTufts." + std::to_string(i)), kScissorsTip));
    release({320, 480});
  }
  // The tissue out of its panel, `passes` rubs with the finger on patch i, then let go.
  void wipe(int i, int passes) {
    // The finger itself must be on the patch, so unlike cutAll() no tip offset is used. One pass
    // takes 5 off the patch's opacity, so 51 passes clean a fresh one.
    press(at("tissuePanel"));
    holdMoves(at("mudSpots." + std::to_string(i)), passes);
    release({320, 480});
  }
};

TEST_F(LunaCleaning, LunaStandsOnHerBodyPictureWithSweetsTuftsAndMud) {
  openStage();
  // Positions are local to each node's parent. The panels wait one screen width, 640, to the right
  // of their places and the basket waits off the left edge, so none of them is in sight at the
  // start.
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"body", "cleaningscene/luna/body_cleaning.png", {316.4162f, 361.38718f}, 0, 0.9f, true},
      {"figureLayer", "dressupscene/character/2/1.png", {170.86661f, 201.53705f}, 1, 1, true},
      {"pupilAnchor", "character/eyeballs/dot.png", {240.48575f, 183.37863f}, -1},
      {"eyeWhite", "character/eyeballs/eyeback.jpg", {235.41843f, 174.4602f}, -2},
      {"lipsNormal", "character/lips/2/1.png", {235.7308f, 93.035706f}, 0, 1, true},
      {"lipsHappy", "character/lips/2/2.png", {232.79178f, 104.18378f}, 1, 1, false},
      {"closedEyes", "character/eyes/2.png", {235.91852f, 191.16794f}, 0},
      {"garment", "cleaningscene/luna/dirty shirt_luna.png", {175.7023f, 144.79274f}, 0, 1, true},
      {"basketBack", "cleaningscene/luna/basket_02.png", {-792.9746f, 265.58612f}, 1},
      {"garmentInBasket", "cleaningscene/luna/shirt dirty_in basket.png", {-796.92554f, 212.70444f}, 2, 1, false},
      {"guideHand", "BathScene/toyhand.png", {299.61353f, 408.1059f}, 3, 1, false},
      {"candies.1", "cleaningscene/luna/candy_1.png", {71.218155f, 237.89679f}, 1, 1, true, 1},
      {"candies.4", "cleaningscene/luna/candy_4.png", {160.24384f, 117.37448f}, 1, 1, true, 4},
      {"hairTufts.1", "cleaningscene/luna/hair piece_luna.png", {326.81277f, 136.14539f}, 1, 1, true},
      {"hairTufts.6", "cleaningscene/luna/hair piece_luna.png", {165.2098f, 248.11081f}, 1, 1, true},
      {"hairArrows.3", "cleaningscene/arrow_icon.png", {324.66943f, 287.3453f}, 1, std::nullopt, false},
      {"mudSpots.2", "cleaningscene/luna/mud/mud_2.png", {215.7823f, 290.74612f}, 1, 1, true},
      {"mudArrows.2", "cleaningscene/arrow_icon.png", {215.7823f, 290.74612f}, 1, std::nullopt, false},
      {"glovesPanel", "cleaningscene/luna/gloves_panel.png", {640 + 117.307999f, 76.39154f}, 0},
      {"scissorsPanel", "cleaningscene/luna/scissor_panel.png", {640 + 310.072021f, 67.47662f}, 0},
      {"tissuePanel", "cleaningscene/turtle/panel_tissuebox.png", {640 + 541.401367f, 81.16669f}, 0},
      {"tissueTick", "cleaningscene/luna/tick icon.png", {83.417915f, 15.473877f}, 1, 1, false, 0},
      {"homeButton", "common/homebtn.png", {58.06691f, 798}, 0},
      {"nextButton", "cleaningscene/nextbtn.png", {640 - 58.06691f, 798}, 0},
  }));
  // The anchor is the middle of the bottom edge, so the figure's position names its base and not
  // its centre.
  EXPECT_EQ(node("figureLayer")->getAnchorPoint(), Vec2(0.5f, 0));
  EXPECT_EQ(node("lipsNormal")->getParent()->getName(), "figureLayer");
  // The first three sweets belong to the figure and the fourth to the body, so their positions in
  // the table above are not in the same coordinates.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(node("candies." + std::to_string(i))->getParent()->getName(), "figureLayer");
  EXPECT_EQ(node("candies.4")->getParent()->getName(), "body");
  EXPECT_FLOAT_EQ(node("hairTufts.1")->getRotation(), -170);
  EXPECT_TRUE(sprite("hairTufts.3")->isFlipX());
  EXPECT_EQ(node("hairTufts.2")->getParent()->getName(), "body");
  EXPECT_EQ(node("hairTufts.5")->getParent()->getName(), "figureLayer");
  // No chatter: a touch leaves the mouth still.
  press({600, 150});
  frames(3);
  EXPECT_FLOAT_EQ(node("lipsNormal")->getScaleY(), 1);
  release({600, 150});
  // The bees flap for ever.
  EXPECT_GT(node("bees.1")->getNumberOfRunningActions(), 1u);
}

TEST_F(LunaCleaning, TheBasketComesTwoSecondsAfterTheLastBeeAndOnlyThenTheShirtCanBeTaken) {
  LunaCleaningScene* s = openStage();
  // Longer than the basket's 2 s delay: with bees still about, time alone must not free the shirt.
  wait(3);
  press(at("garment"));
  // The shirt's tag tells whether it is held: 0 at rest, 1 in the hand.
  EXPECT_EQ(node("garment")->getTag(), 0);
  release(at("garment"));
  beesGone();
  EXPECT_EQ(s->beesLeft(), 0u);
  // 1.9 s and then 0.2 s more close in on the 2 s delay from both sides.
  wait(1.9);
  EXPECT_FALSE(s->isBasketShown());
  wait(0.2);
  EXPECT_TRUE(s->isBasketShown());
  EXPECT_TRUE(node("guideHand")->isVisible());
  // With the 0.1 s already gone since it started, the basket has had about 0.6 s to slide from x
  // -792.97 to 92.97.
  wait(0.5);
  EXPECT_EQ(node("basketBack")->getPosition(), Vec2(92.97458f, 265.58612f));
  // Picked up, the shirt shrinks to half and tilts; let go beside the basket it goes back.
  press(at("garment"));
  EXPECT_EQ(node("garment")->getTag(), 1);
  EXPECT_FLOAT_EQ(node("garment")->getScale(), 0.5f);
  EXPECT_FLOAT_EQ(node("garment")->getRotation(), 60);
  // Order 3 lifts the held shirt above the figure's other parts; it must drop to 0 again when the
  // shirt goes back.
  EXPECT_EQ(node("garment")->getLocalZOrder(), 3);
  move({400, 300});
  release({400, 300});
  // No time passes between letting go and these checks, so the return is immediate and not a
  // slide. Size and order must be restored with the place.
  EXPECT_EQ(node("garment")->getPosition(), Vec2(175.7023f, 144.79274f));
  EXPECT_EQ(node("garment")->getLocalZOrder(), 0);
  EXPECT_FLOAT_EQ(node("garment")->getScale(), 1);
}

TEST_F(LunaCleaning, TheShirtInTheBasketBringsTheTrayAtOnceAndThePanelsOneByOne) {
  openStage();
  basketIn();
  // Sounds from before the drop are forgotten, so the counts below begin with the tray.
  audio().clearCalls();
  drag(at("garment"), at("basketFront"), 0.3);
  EXPECT_TRUE(played("sounds/trash.mp3"));
  EXPECT_FALSE(node("guideHand")->isVisible());
  // The same sound marks the tray and the three panels. It has played once at the drop, twice by
  // 1.05 s and four times by 2.55 s.
  EXPECT_EQ(timesPlayed("sounds/tool_comes in-1.mp3"), 1);
  wait(1.05);
  EXPECT_EQ(timesPlayed("sounds/tool_comes in-1.mp3"), 2);
  wait(1.5);
  EXPECT_EQ(timesPlayed("sounds/tool_comes in-1.mp3"), 4);
  EXPECT_EQ(node("glovesPanel")->getPosition(), Vec2(117.308f, 76.39154f));
  // The scissors panel stops at 310 exactly, not at 310.072 as its start less 640 would give; the
  // other two end at their start less 640.
  EXPECT_EQ(node("scissorsPanel")->getPosition(), Vec2(310, 67.47662f));
  EXPECT_EQ(node("tissuePanel")->getPosition(), Vec2(541.40137f, 81.16669f));
  // The basket leaves again, back to the place off the screen where it started.
  EXPECT_EQ(node("basketBack")->getPosition(), Vec2(-792.9746f, 265.58612f));
}

TEST_F(LunaCleaning, ASweetLetGoInTheGlovesGoesBackAndFourOnThePlateTickTheGloves) {
  LunaCleaningScene* s = openStage();
  toolsIn();
  expectGlovesCarryFour("candies", "heldCandy", "trayCandy", "cleaningscene/luna/candy_4.png");
  // After the fourth sweet the count reads 0 and not 4: it starts over once the gloves have their
  // tick.
  EXPECT_EQ(s->getCandiesPlaced(), 0);
  // This tick brings no smile: the only one follows the bees.
  frames(1);
  EXPECT_FALSE(node("lipsHappy")->isVisible());
}

TEST_F(LunaCleaning, SixTuftsCutOnePerMoveTickTheScissors) {
  LunaCleaningScene* s = openStage();
  toolsIn();
  press(at("scissorsPanel"));
  // Tufts 5 and 6 both under the tip: one move cuts one.
  node("hairTufts.6")->setPosition(node("hairTufts.5")->getPosition());
  // The position is worked out from tuft 5, where tuft 6 now lies as well.
  move(fingerFor(at("hairTufts.5"), kScissorsTip));
  EXPECT_EQ(s->getTuftsCut(), 1);
  // The opacity tells which one was cut: 250 is the first step of its fade, while 255 means
  // untouched.
  EXPECT_EQ(node("hairTufts.5")->getOpacity(), 250);
  EXPECT_EQ(node("hairTufts.6")->getOpacity(), 255);
  release({320, 480});
  // Lets the cut tuft finish fading before the scissors are taken again.
  wait(1.3);
  // Goes over all six places again. With one tuft already cut, the five left bring the total to
  // six.
  cutAll();
  EXPECT_EQ(node("scissorsTick")->getTag(), 1);
  // With the work done the tool is put away: its panel shows again and the scissors in the hand
  // are hidden.
  EXPECT_TRUE(node("scissorsPanel")->isVisible());
  EXPECT_FALSE(node("scissors")->isVisible());
}

TEST_F(LunaCleaning, OnlyTheFingerOnAPatchWipesAndHalfWipedPatchesKeepTheirMud) {
  LunaCleaningScene* s = openStage();
  toolsIn();
  audio().clearCalls();
  press(at("tissuePanel"));
  EXPECT_TRUE(played("sounds/cotton_swab.mp3"));
  EXPECT_TRUE(node("barFrame")->isVisible());
  EXPECT_TRUE(node("tissuePanelEmpty")->isVisible());
  // Just beside the patch the tissue picture covers it, but the finger is off it: nothing.
  const Rect box = node("mudSpots.1")->getWorldBoundingBox();
  // Five rubs with the finger 5 to the left of the patch's box. If the tissue's picture counted
  // instead of the finger, the mud would fade here.
  holdMoves({box.getMinX() - 5, box.getMidY()}, 5);
  EXPECT_EQ(node("mudSpots.1")->getOpacity(), 255);
  EXPECT_FLOAT_EQ(node("barFill")->getScaleY(), 0);
  // Ten rubs at 5 each take 50 off, leaving 255 - 50 = 205.
  holdMoves(at("mudSpots.1"), 10);
  EXPECT_EQ(node("mudSpots.1")->getOpacity(), 255 - 50);
  // The bar counts rubs over all three patches: 255 / 5 = 51 for one, 3 * 51 = 153 for a full bar.
  EXPECT_NEAR(node("barFill")->getScaleY(), 10.0f / 153, 1e-5);
  release({320, 480});
  // The wiping sound loops while the tissue is held, so letting go must end it.
  EXPECT_EQ(audio().loopingEffects(), 0u);
  EXPECT_FALSE(node("barFrame")->isVisible());
  // Letting go hides the bar but undoes nothing: the next wipe goes on from 205.
  EXPECT_EQ(node("mudSpots.1")->getOpacity(), 205);
  // Rubbed clean, then rubbed on: nothing more is added.
  wipe(1, 60);
  EXPECT_EQ(node("mudSpots.1")->getOpacity(), 0);
  EXPECT_EQ(s->getMudCleaned(), 1);
  EXPECT_NEAR(node("barFill")->getScaleY(), 51.0f / 153, 1e-5);
  // One patch is not enough: the tick waits for all three.
  EXPECT_EQ(node("tissueTick")->getTag(), 0);
  wipe(2, 51);
  wipe(3, 51);
  EXPECT_NEAR(node("barFill")->getScaleY(), 1, 1e-5);
  EXPECT_EQ(node("tissueTick")->getTag(), 1);
}

TEST_F(LunaCleaning, ThreeTicksRevealNextWhichClearsAtTheTapAndLeadsToTheBathCard) {
  LunaCleaningScene* s = openStage();
  toolsIn();
  // The tools are used in another order than their panels came in: scissors, tissue, then gloves.
  // The next button needs all three ticks, in whatever order they are earned.
  cutAll();
  // The last tuft needs its time to fade before the scissors' work is counted as done.
  wait(1.3);
  for (int i = 1; i <= 3; ++i) wipe(i, 51);
  for (int i = 1; i <= 4; ++i) placeSweet(i);
  // The third tick sets the count back to 0, so a finished stage reads 0 here and not 3. The sound
  // checked next shows that the stage was completed.
  EXPECT_EQ(s->getTickCount(), 0);
  EXPECT_TRUE(played("sounds/level complete.mp3"));
  expectNextLeadsToBathCard(at("nextButton"), "LunaCleaningScene", 2, true);
}

}  // namespace
