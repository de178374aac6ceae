// Trixie's cleaning, played like a player: the shirt into the basket, the sweets onto the plate, the
// tufts cut, the stains wiped, the ticks, the next button to the bath's story card, home and more apps.
#include "tests/game/CleaningFixture.h"

#include <cmath>

#include "game/frontend/StoryDialogueScene.h"
#include "game/stages/cleaning/CleaningScene.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using kit::HitTest;

namespace {

// The helpers build on one another: toolsIn drops the shirt, and dropShirt waits for the basket. A
// test therefore calls just the furthest one it needs, once, on a freshly opened stage.
// glovesDone, scissorsDone and tissueDone expect toolsIn to have run, because their panels start
// off-screen.
class TrixieCleaning : public CleaningFixture {
 protected:
  CleaningScene* openStage() {
    open("CleaningScene");
    return stage();
  }
  CleaningScene* stage() const { return screenAs<CleaningScene>(); }

  // The basket is there 1.03 s after the start and on screen 0.5 s later.
  void basketIn() { wait(1.6); }
  void dropShirt() {
    basketIn();
    drag(at("garment"), at("basketFront"), 0.5);
  }
  // The arrival sound of the last tool is heard within 2.75 s of the drop, so 3.1 s leaves time
  // for its slide. Shortening the wait could make at() read a panel still on the move.
  void toolsIn() {
    dropShirt();
    wait(3.1);
  }

  // Where the finger goes so that the gloves' grip (the held sweet's place) lands on `target`.
  Vec2 glovesOver(Vec2 target) const { return target + (node("glovesEmpty")->getPosition() - at("heldCandy")); }
  // Where the finger goes so that the scissors' blade tip lands on `target`.
  Vec2 scissorsOver(Vec2 target) const { return target + (node("scissors")->getPosition() - at("bladeTip")); }

  // Leaves the finger down with the sweet held. glovesOver is evaluated after the press, so the
  // offset between gloves and grip is read with the gloves already picked up.
  void takeSweet(int i) {
    press(at("glovesPanel"));
    move(glovesOver(at("candies." + std::to_string(i))));
  }
  // The plate's place is read after the wait. Read before it, the target would be where the plate
  // stood during its slide. The sweet is counted by the move onto the plate, and the release then
  // puts the gloves away.
  void placeSweet(int i) {
    takeSweet(i);
    wait(0.5);  // the plate slides in
    const Vec2 p = glovesOver(at("trayCandy"));
    move(p);
    release(p);
  }
  // Needs the scissors already in hand, since this is a single move with no press. One such move
  // cuts at most one tuft, so five tufts take five calls.
  void cutTuft(int i) { move(scissorsOver(at("hairTufts." + std::to_string(i)))); }
  // Stays on one point and lets a frame pass before each move. A move on a stain takes 3 off its
  // opacity, so 85 moves wipe 255 down to 0, while 84 leave 3.
  void rub(const std::string& stain, int moves) {
    const Vec2 p = at(stain);
    for (int k = 0; k < moves; ++k) {
      frames(1);
      move(p);
    }
  }

  void glovesDone() {
    for (int i = 1; i <= 4; ++i) placeSweet(i);
  }
  void scissorsDone() {
    press(at("scissorsPanel"));
    for (int i = 1; i <= 5; ++i) cutTuft(i);
    // The release lands the tick, not the fifth cut. Without it the scissors would stay in hand
    // and the task would remain open.
    release({320, 480});
  }
  void tissueDone() {
    press(at("tissueBoxFull"));
    for (const char* s : {"paintSpots.1", "paintSpots.2", "paintSpots.3"}) rub(s, 85);
    release({320, 480});
  }
};

TEST_F(TrixieCleaning, TrixieWaitsInHerShirtWithEveryToolOffScreen) {
  openStage();
  EXPECT_EQ(sprite("body")->getTextureName(), "character/1.png");
  EXPECT_FLOAT_EQ(node("closedEyes")->getScale(), 0.95f);
  EXPECT_EQ(sprite("bathDirt")->getTextureName(), "BathScene/bath dirt_trixie.png");
  // Every tool waits off-screen until the shirt is in the basket.
  for (const char* panel : {"glovesPanel", "scissorsPanel", "tissueBoxFull"}) EXPECT_GT(node(panel)->getPositionX(), 640) << panel;
  EXPECT_LT(node("toolTray")->getPositionY(), 0);
}

// ------------------------------------------------------------------ the shirt

TEST_F(TrixieCleaning, TheShirtCannotBeTakenBeforeTheBasketArrives) {
  CleaningScene* s = openStage();
  wait(0.5);
  const Vec2 shirt = at("garment");
  press(shirt);
  move(at("basketFront"));
  // The shirt's tag tells whether it is held: 0 at rest, 1 in the hand. A press at 0.5 s, before
  // the basket comes at 1.03 s, must leave it at 0.
  EXPECT_EQ(node("garment")->getTag(), 0);
  EXPECT_FALSE(played("sounds/tool_pick_up.mp3"));
  EXPECT_TRUE(node("garment")->isVisible());
  release(at("basketFront"));

  wait(0.55);  // 1.05 s
  EXPECT_TRUE(s->isBasketShown());
  EXPECT_TRUE(node("guideHand")->isVisible());
  EXPECT_EQ(timesPlayed("sounds/tool_comes in-1.mp3"), 1);
  // Now 1.55 s after the start, just past the 1.53 s at which the basket's slide ends (1.03 +
  // 0.5).
  wait(0.5);
  EXPECT_NEAR(node("basketFront")->getPositionX(), 92.97458f, 1e-3);
  EXPECT_NEAR(node("basketBack")->getPositionY(), 155.58612f, 1e-3);
  EXPECT_LT(node("garmentInBasket")->getPositionX(), 0);  // stays out of sight until the drop
}

TEST_F(TrixieCleaning, TheShirtLetGoBesideTheBasketGoesBackOnTrixie) {
  openStage();
  basketIn();
  Node* shirt = node("garment");
  // Taken before the press, because a held shirt follows the finger and this place would be lost.
  const Vec2 home = shirt->getPosition();
  press(at("garment"));
  EXPECT_EQ(shirt->getTag(), 1);
  EXPECT_FLOAT_EQ(shirt->getScale(), 0.7f);
  EXPECT_FLOAT_EQ(shirt->getRotation(), 60);
  move({400, 300});
  EXPECT_NEAR(at("garment").x, 400, 1e-2);
  EXPECT_NEAR(at("garment").y, 300, 1e-2);
  release({400, 300});
  // No frame runs between the release and these checks, so the shirt must be put back at once,
  // with tag, scale, rotation, place and draw order all restored, rather than glide home.
  EXPECT_EQ(shirt->getTag(), 0);
  EXPECT_FLOAT_EQ(shirt->getScale(), 1);
  EXPECT_FLOAT_EQ(shirt->getRotation(), 0);
  EXPECT_EQ(shirt->getPosition(), home);
  EXPECT_EQ(shirt->getLocalZOrder(), 3);
  EXPECT_FALSE(played("sounds/trash.mp3"));
}

TEST_F(TrixieCleaning, TheShirtInTheBasketBringsTheTrayAndThreeToolsOneByOne) {
  openStage();
  dropShirt();
  EXPECT_TRUE(played("sounds/trash.mp3"));
  EXPECT_FALSE(node("garment")->isVisible());
  EXPECT_TRUE(node("garmentInBasket")->isVisible());
  EXPECT_FALSE(node("guideHand")->isVisible());

  const std::string coming = "sounds/tool_comes in-1.mp3";
  // The basket came in with this same sound. Clearing the record makes the counts below start from
  // zero at the drop.
  audio().clearCalls();
  // Four sounds are expected, one for the tray and one for each of three tools. The repeated 4 at
  // the end shows that no fifth follows.
  const int expected[] = {0, 1, 2, 3, 4, 4};  // at 0.75, 1.25, 1.75, 2.25, 2.75 and 3.25 s
  wait(0.75);
  for (int n : expected) {
    EXPECT_EQ(timesPlayed(coming), n);
    wait(0.5);
  }
  // By now 3.75 s have passed since the drop (0.75 + 6 x 0.5), so the slides are over and resting
  // places can be compared.
  EXPECT_NEAR(node("toolTray")->getPositionY(), sprite("toolTray")->getContentSize().height / 2, 1e-3);
  EXPECT_EQ(node("glovesPanel")->getPosition(), Vec2(0.175f * 640, 101));
  EXPECT_EQ(node("scissorsPanel")->getPosition(), Vec2(310, 93));
  EXPECT_NEAR(node("tissueBoxFull")->getPositionX(), 0.861617f * 640, 1e-3);
  EXPECT_NEAR(node("tissueBoxFull")->getPositionY(), 0.091726f * 960, 1e-3);
  // The basket has left with the shirt in it.
  EXPECT_NEAR(node("basketFront")->getPositionX(), -792.9746f, 1e-3);
  EXPECT_EQ(node("garmentInBasket")->getPosition(), Vec2(-796.92554f, 97));
}

// ------------------------------------------------------------------ gloves and sweets

TEST_F(TrixieCleaning, ASweetLetGoInTheGlovesGoesBackOnTheCoat) {
  CleaningScene* s = openStage();
  toolsIn();
  takeSweet(2);
  EXPECT_FALSE(node("candies.2")->isVisible());
  EXPECT_TRUE(node("glovesHolding")->isVisible());
  // The empty gloves are hidden through their opacity while the holding picture shows. The release
  // has to bring the opacity back to 255 as well as hide the node, or the next pick-up would show
  // nothing.
  EXPECT_EQ(node("glovesEmpty")->getOpacity(), 0);
  EXPECT_EQ(sprite("heldCandy")->getTextureName(), "cleaningscene/luna/candy_2.png");
  EXPECT_TRUE(played("sounds/birthday_candle pick up.mp3"));
  release({400, 400});
  EXPECT_TRUE(node("candies.2")->isVisible());
  EXPECT_FALSE(node("glovesHolding")->isVisible());
  EXPECT_FALSE(node("glovesEmpty")->isVisible());
  EXPECT_EQ(node("glovesEmpty")->getOpacity(), 255);
  EXPECT_TRUE(node("glovesPanel")->isVisible());
  EXPECT_EQ(s->getCandiesPlaced(), 0);
  // Time for the plate to slide back out to the left, since no sweet is held any more.
  wait(0.5);
  EXPECT_FLOAT_EQ(node("candyTray")->getPositionX(), -175);
}

TEST_F(TrixieCleaning, OneMoveTakesOneSweetAndNoneMoreWhileOneIsHeld) {
  CleaningScene* s = openStage();
  toolsIn();
  // Two sweets under the grip at once.
  node("candies.2")->setPosition(node("candies.1")->getPosition());
  takeSweet(1);
  EXPECT_FALSE(node("candies.1")->isVisible());
  EXPECT_TRUE(node("candies.2")->isVisible());
  // The held sweet's tag carries its number, here 1: of two sweets under the grip, the one earlier
  // in the list is taken.
  EXPECT_EQ(node("heldCandy")->getTag(), 1);
  move(glovesOver(at("candies.3")));
  EXPECT_TRUE(node("candies.3")->isVisible());
  EXPECT_EQ(node("heldCandy")->getTag(), 1);

  wait(0.5);
  move(glovesOver(at("trayCandy")));
  // Counted by the move alone, with the finger still down. This is what lets one pick-up of the
  // gloves carry several sweets in turn.
  EXPECT_EQ(s->getCandiesPlaced(), 1);
  EXPECT_TRUE(node("trayCandy")->isVisible());
  EXPECT_EQ(sprite("trayCandy")->getTextureName(), "cleaningscene/luna/candy_1.png");
  EXPECT_EQ(node("glovesEmpty")->getOpacity(), 255);
  // Empty again, the gloves take the other sweet on the next move.
  move(glovesOver(at("candies.2")));
  EXPECT_FALSE(node("candies.2")->isVisible());
  EXPECT_FALSE(node("trayCandy")->isVisible());
  release({400, 400});
  // The second sweet was let go away from the plate, so the count stays at 1.
  EXPECT_EQ(s->getCandiesPlaced(), 1);
}

TEST_F(TrixieCleaning, FourSweetsOnThePlateTickTheGlovesAtTheRelease) {
  CleaningScene* s = openStage();
  toolsIn();
  for (int i = 1; i <= 3; ++i) placeSweet(i);
  EXPECT_EQ(s->getCandiesPlaced(), 3);
  takeSweet(4);
  wait(0.5);
  move(glovesOver(at("trayCandy")));
  EXPECT_EQ(s->getCandiesPlaced(), 4);
  // The fourth sweet is on the plate, yet the tick waits for the gloves to be put down.
  EXPECT_EQ(node("glovesTick")->getTag(), 0);
  audio().clearCalls();
  release({100, 400});
  EXPECT_EQ(node("glovesTick")->getTag(), 1);
  EXPECT_TRUE(node("glovesTick")->isVisible());
  // The count goes back to 0 as the tick lands, so a later release no longer finds four sweets and
  // cannot finish the task again.
  EXPECT_EQ(s->getCandiesPlaced(), 0);
  // The task's sound, then the tick's own.
  EXPECT_EQ(timesPlayed("sounds/task complete task.mp3"), 2);
  EXPECT_EQ(s->getTickCount(), 1);
  frames(1);
  EXPECT_TRUE(node("lipsHappy")->isVisible());
  wait(0.25);
  EXPECT_TRUE(played("sounds/cat.mp3"));
}

// ------------------------------------------------------------------ scissors and tufts

TEST_F(TrixieCleaning, OneMoveCutsOneTuftAndEachTuftOnlyOnce) {
  CleaningScene* s = openStage();
  toolsIn();
  // Stacked so that both tufts lie under the blade tip. Without this the test could not tell one
  // cut per move from one cut per tuft.
  node("hairTufts.2")->setPosition(node("hairTufts.1")->getPosition());
  press(at("scissorsPanel"));
  EXPECT_TRUE(node("scissors")->isVisible());
  EXPECT_FALSE(node("scissorsPanel")->isVisible());
  frames(1);
  EXPECT_TRUE(node("hairArrows.1")->isVisible());
  // Worked out once, before the tuft starts to fall. The later moves must hit the same spot, not
  // follow the falling hair.
  const Vec2 p = scissorsOver(at("hairTufts.1"));
  const float y0 = node("hairTufts.1")->getPositionY();
  move(p);
  EXPECT_EQ(s->getTuftsCut(), 1);
  // A cut shows at once as a drop in opacity from 255 to 250, while the second tuft under the
  // blade keeps its full 255.
  EXPECT_EQ(node("hairTufts.1")->getOpacity(), 250);
  EXPECT_EQ(node("hairTufts.2")->getOpacity(), 255);
  EXPECT_EQ(node("hairArrows.1")->getOpacity(), 0);
  EXPECT_TRUE(played("sounds/scissor.mp3"));
  // The first tuft is already cut and is passed over, so this move reaches the second. The third
  // move finds both cut and adds nothing.
  move(p);
  EXPECT_EQ(s->getTuftsCut(), 2);
  move(p);
  EXPECT_EQ(s->getTuftsCut(), 2);

  // The blades close and open after a cut: the second picture shows at 0.2 s and the first is back
  // at 0.4 s.
  wait(0.2);
  EXPECT_EQ(sprite("scissors")->getTextureName(), "scissor big_2.png");
  wait(0.2);
  EXPECT_EQ(sprite("scissors")->getTextureName(), "scissor big_1.png");
  wait(0.8);  // 1.2 s after the cut: fallen 500 points and gone
  EXPECT_FALSE(node("hairTufts.1")->isVisible());
  EXPECT_NEAR(node("hairTufts.1")->getPositionY(), y0 - 500, 1e-3);
  release(p);
}

TEST_F(TrixieCleaning, TheScissorsTickComesAtTheReleaseAfterTheFifthCut) {
  CleaningScene* s = openStage();
  toolsIn();
  press(at("scissorsPanel"));
  for (int i = 1; i <= 5; ++i) cutTuft(i);
  EXPECT_EQ(s->getTuftsCut(), 5);
  EXPECT_EQ(node("scissorsTick")->getTag(), 0);
  release({320, 480});
  EXPECT_EQ(node("scissorsTick")->getTag(), 1);
  EXPECT_EQ(s->getTuftsCut(), 0);
  EXPECT_FALSE(node("scissors")->isVisible());
  EXPECT_TRUE(node("scissorsPanel")->isVisible());
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(node("hairArrows." + std::to_string(i))->isVisible());
}

// ------------------------------------------------------------------ tissue and stains

TEST_F(TrixieCleaning, TheTissueTickComesAtTheReleaseAfterTheLastStainWithTheBarExactlyFull) {
  CleaningScene* s = openStage();
  toolsIn();
  Node* stain1 = node("paintSpots.1");
  press(at("tissueBoxFull"));
  EXPECT_TRUE(node("tissue")->isVisible());
  EXPECT_TRUE(node("tissueBoxEmpty")->isVisible());
  EXPECT_FALSE(node("tissueBoxFull")->isVisible());
  EXPECT_TRUE(node("barFrame")->isVisible());
  EXPECT_FALSE(node("moreAppsButton")->isVisible());
  // The wiping sound loops for as long as the tissue is out, and must end with the release or it
  // would play on over the stage.
  EXPECT_EQ(audio().loopingEffects(), 1u);
  // 84 moves x 3 = 252, which leaves an opacity of 3. The stain is not clean until the next move
  // takes the rest.
  rub("paintSpots.1", 84);
  EXPECT_EQ(stain1->getOpacity(), 3);
  rub("paintSpots.1", 1);
  EXPECT_EQ(stain1->getOpacity(), 0);
  EXPECT_TRUE(played("sounds/task complete task.mp3"));
  auto* burst = static_cast<ParticleSystem*>(node("cleanBurst"));
  EXPECT_TRUE(burst->isActive());
  EXPECT_NEAR(burst->getPositionX(), HitTest::worldPosition(stain1).x, 1e-3);
  // Rubbing on where it was adds nothing more.
  rub("paintSpots.1", 5);
  // One stain gives 255 points of progress in all. The five extra moves on the wiped stain must
  // not count, or the bar would fill before the other stains are gone.
  EXPECT_EQ(s->getWipeProgress(), 255);
  release({320, 480});
  EXPECT_EQ(audio().loopingEffects(), 0u);
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_TRUE(node("moreAppsButton")->isVisible());
  EXPECT_EQ(node("tissueTick")->getTag(), 0);

  // The bar keeps its fill to the next pick-up.
  press(at("tissueBoxFull"));
  // One stain of three: 255 / 765 is a third of the bar, kept although the bar was hidden in
  // between.
  EXPECT_NEAR(node("barFill")->getScaleY(), 255.0f / 765, 1e-6);
  rub("paintSpots.2", 85);
  rub("paintSpots.3", 85);
  EXPECT_EQ(s->getWipeProgress(), 765);
  EXPECT_FLOAT_EQ(node("barFill")->getScaleY(), 1.0f);
  EXPECT_EQ(node("tissueTick")->getTag(), 0);
  release({320, 480});
  EXPECT_EQ(node("tissueTick")->getTag(), 1);
  EXPECT_TRUE(node("tissueTick")->isVisible());

  // Picking the tissue again hides the tick while the tissue is out; nothing is ticked twice.
  wait(1.5);
  audio().clearCalls();
  press(at("tissueBoxFull"));
  EXPECT_FALSE(node("tissueTick")->isVisible());
  release({320, 480});
  EXPECT_TRUE(node("tissueTick")->isVisible());
  EXPECT_FALSE(played("sounds/task complete task.mp3"));
  EXPECT_EQ(s->getTickCount(), 1);
}

// ------------------------------------------------------------------ ticks, next, home, more apps

TEST_F(TrixieCleaning, ASecondTickOnTheSamePanelDoesNothing) {
  CleaningScene* s = openStage();
  toolsIn();
  glovesDone();
  EXPECT_EQ(s->getTickCount(), 1);
  audio().clearCalls();
  // Called directly to get past the release logic. The tick itself must refuse a second landing,
  // with no sound and no change in the count.
  s->showtooltick(sprite("glovesTick"));
  EXPECT_TRUE(audio().calls().empty());
  EXPECT_EQ(s->getTickCount(), 1);
  // Using the finished gloves again changes nothing either.
  press(at("glovesPanel"));
  release({320, 480});
  EXPECT_FALSE(played("sounds/task complete task.mp3"));
  EXPECT_EQ(s->getTickCount(), 1);
}

TEST_F(TrixieCleaning, NextDoesNothingUntilFullyFadedInThenLeadsToTheBathCard) {
  CleaningScene* s = openStage();
  toolsIn();
  // Tissue, scissors, then gloves: the tasks may be finished in an order other than that of the
  // panels. Two ticks are not enough for the next button.
  tissueDone();
  scissorsDone();
  EXPECT_EQ(s->getTickCount(), 2);
  // The button already stands in its place while transparent, so its position can be read now and
  // used for both the early tap and the final one.
  const Vec2 next = at("nextButton");
  tap(next);
  EXPECT_EQ(StoryDialogueScene::SCENETAG, 1);
  glovesDone();
  // The third tick completes the set and puts the count back to 0, so 0 here means finished, not
  // untouched.
  EXPECT_EQ(s->getTickCount(), 0);
  EXPECT_TRUE(played("sounds/level complete.mp3"));
  expectNextLeadsToBathCard(next, "CleaningScene", 1, false);
}



}  // namespace
