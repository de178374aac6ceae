// Trixie's care, played like a player: cream on three spots and rubbed in, the claws clipped in the
// close-up, the perfume held over her until she is dry, the ticks, the next button to the dress-up's
// story card, home and more apps.
#include "tests/game/CareFixture.h"

#include <array>

#include "engine/scene/Transition.h"
#include "game/frontend/SelectionScene.h"
#include "game/frontend/StoryDialogueScene.h"
#include "game/stages/care/CareScene.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using kit::HitTest;

namespace {

// Helpers the tests below share. The stage has three tasks (cream, nails, perfume), and each
// finished task is seen in two places: its tick sprite's tag turns from 0 to 1, and getTickCount
// goes up by one.
class TrixieCare : public CareFixture {
 protected:
  CareScene* openStage() { return openCare<CareScene>("CareScene", 1); }
  CareScene* stage() const { return screenAs<CareScene>(); }
  // The paw is a fixed point in the torso's own space, converted on each call because the torso is
  // drawn at scale 0.9. The stage must be open, or there is no torso node to ask.
  Vec2 pawB() const { return node("torso")->convertToWorldSpace({90.87137f, 27.960426f}); }
  void openCloseUp() { openNailCloseUp(pawB()); }
  // The close-up has to be open before any claw can be clipped, so the order of these two calls
  // matters.
  void nailsDone() {
    openCloseUp();
    clipAllNails();
  }
};

// Reaches the stage by the player's route, from the story card with tag 3, instead of through
// openStage, so the hub's routing is covered along with the start layout.
TEST_F(TrixieCare, TheStoryHubOpensItForTrixiesThirdStageLaidOutAsDrawn) {
  StoryDialogueScene::SCENETAG = 3;
  open("StoryDialogueScene");
  tap("playButton");
  frames(1);
  ASSERT_EQ(screen(), "CareScene");
  const std::string name = "Trixie_Care_Sen";
  EXPECT_TRUE(hostCalled("SendFlurryinfo", &name));
  // A fatal failure inside a helper only returns from that helper, so the macro is needed to stop
  // the test here. Positions are in each node's parent space: nails.1 at about (152, 21) lies
  // within its leg, not on the screen.
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"background", "carescene/bg.jpg", {320, 480}, 0, 1, true},
      {"torso", "carescene/trixie/body_cleaning.png", {316.4162f, 361.38718f}, 0, 0.9f, true},
      {"body", "dressupscene/character/1/1.png", {170.86661f, 201.53705f}, 1, 1, true},
      {"pupilAnchor", "character/eyeballs/dot.png", {240.48575f, 183.37863f}, -1},
      {"eyeWhite", "character/eyeballs/eyeback.jpg", {235.41843f, 174.4602f}, -2},
      {"lipsNormal", "character/lips/1/1.png", {235.7308f, 93.035706f}, 0, 1, false},
      {"lipsHappy", "character/lips/1/2.png", {232.79178f, 104.18378f}, 1, 1, true},
      {"closedEyes", "character/eyes/1.png", {235.91852f, 191.16794f}, 0},
      {"toolTray", "cleaningscene/turtle/tray.png", {320, 85}, 0},
      {"creamPanel", "carescene/trixie/skin tube_panel.png", {112, 70}, 2, 1, true},
      {"creamTick", "cleaningscene/luna/tick icon.png", {162, 66}, 1, 1, false, 0},
      {"creamTube", "carescene/rash_cream open.png", {112, 95}, 2, 1, false, 0},
      {"creamArrows.1", "carescene/arrow_icon.png", {245, 197}, 3, std::nullopt, false},
      {"creamArrows.2", "carescene/arrow_icon.png", {245, 127}, 3, std::nullopt, false},
      {"creamArrows.3", "carescene/arrow_icon.png", {115, 127}, 3, std::nullopt, false},
      {"cleanBurst", nullptr, {320, 480}, 3},
      {"nailPanel", "carescene/trixie/nail cutter_panel.png", {330, 62.727448f}, 3, 1, true},
      {"nailTick", "cleaningscene/luna/tick icon.png", {174.6f, 66}, 1, 1, false, 0},
      {"nailCutter", "carescene/turtle/nail cutter_A.png", {330, 62.727448f}, 3, 1, false, 0},
      {"nailCutterShut", "carescene/turtle/nail cutter_B.png", {60, 105}, -1},
      {"nailBackdrop", "dressupscene/blackbg.png", {320, 480}, 2, 1, false},
      {"nailView", "carescene/turtle/nail cutting_bg.png", {320, 480}, 3, 0},
      {"closeUpBody", "carescene/trixie/body_trixie.png", {233.6784f, 425.51837f}, 0},
      {"closeUpFrame", "carescene/turtle/frame_nail cutting.png", {242.7786f, 225.66725f}, 3},
      {"rightLeg", "carescene/trixie/leg_trixie.png", {355.53207f, 326.3654f}, 1},
      {"leftLeg", "carescene/trixie/leg_trixie.png", {114.01883f, 333.4568f}, 1},
      {"nails.1", "carescene/turtle/nail_turtle.png", {151.81625f, 21.079956f}, -1},
      {"nails.8", "carescene/turtle/nail_turtle.png", {7.904975f, 21.890747f}, -1},
      {"perfumePanel", "carescene/trixie/perfume_panel.png", {560, 123.38208f}, 1, 1, true},
      {"perfumeTick", "cleaningscene/luna/tick icon.png", {96, 22}, 1, 1, false, 0},
      {"perfume", "carescene/Perfume.png", {560, 123.38208f}, 1, 0.85f, false, 0},
      {"dryerParticle", nullptr, {22, 127.5f}, 1, 0.25f},
      {"dust", "cleaningscene/dust.png", {0.5013f * 640, 0.502367f * 960}, 0, 1, false},
      {"sparkle", nullptr, {320, 480}, 4},
      {"homeButton", "common/homebtn.png", {58.06691f, 798}, 0, 1, true},
      {"nextButton", "cleaningscene/nextbtn.png", {640 - 58.06691f, 798}, 0, std::nullopt, true},
      {"moreAppsButton", "mainscene/moreapps.png", {175.72394f, 798}, 0, std::nullopt, true},
      {"barFrame", "cleaningscene/bar/1.png", {320, 798}, 10, 1, false},
  }));
  // Both legs use one picture and the right one is mirrored. Nails 4 and 5 mark where the parent
  // changes from the right leg to the left.
  EXPECT_TRUE(sprite("rightLeg")->isFlipX());
  EXPECT_FALSE(sprite("leftLeg")->isFlipX());
  EXPECT_EQ(node("nails.4")->getParent(), node("rightLeg"));
  EXPECT_EQ(node("nails.5")->getParent(), node("leftLeg"));
  EXPECT_FLOAT_EQ(node("nails.3")->getRotation(), 45);
  EXPECT_FLOAT_EQ(node("nails.5")->getRotation(), -10);
  // The layout above lists the next button as visible, so only its opacity of 0 keeps it from
  // being seen. A check of isVisible alone would miss that.
  EXPECT_EQ(node("nextButton")->getOpacity(), 0);
  EXPECT_EQ(node("closedEyes")->getOpacity(), 0);
  EXPECT_FALSE(static_cast<ParticleSystem*>(node("dryerParticle"))->isActive());
}

// ------------------------------------------------------------------ cream

class TrixieCreamOrder : public TrixieCare, public testing::WithParamInterface<std::array<int, 3>> {};

// One drag splashes all three spots. Whatever the order, the hand must belong to the splash on
// spot 2 and stay out of sight until the last splash is on.
TEST_P(TrixieCreamOrder, CreamGoesOnInAnyOrderAndTheRubbingHandShowsWithTheThirdOnSpotTwo) {
  {
    const std::array<int, 3> order = GetParam();
    CareScene* s = openStage();
    press(at("creamPanel"));
    EXPECT_TRUE(node("creamTube")->isVisible());
    EXPECT_FALSE(node("creamPanel")->isVisible());
    EXPECT_TRUE(node("barFrame")->isVisible());
    // The arrows are checked a frame after the press, while the swap of panel for tube is already
    // in place right after it.
    frames(1);
    EXPECT_TRUE(node("creamArrows.2")->isVisible());
    // Both moves go to the same point, yet the count rises by one per spot. The arrow's opacity of
    // 250 goes with a used spot.
    for (int k = 0; k < 3; ++k) {
      const Vec2 p = nozzleOn(order[k]);
      move(p);
      move(p);  // a used spot takes no second splash
      EXPECT_EQ(s->getCream().creamCount(), k + 1);
      EXPECT_EQ(node("creamArrows." + std::to_string(order[k]))->getOpacity(), 250);
      // The hand may not exist before the third splash, so a missing node is accepted here; if it
      // does exist early, it must be hidden.
      Node* hand = node("creamHand");
      if (hand) {
        EXPECT_EQ(hand->isVisible(), k == 2);
      }
    }
    // Six moves were made over the spots but only three sounds are expected, so the repeated move
    // must be silent too.
    EXPECT_EQ(timesPlayed("sounds/level 2_cream sound.mp3"), 3);
    // A splash is matched to its arrow through its tag, which holds the spot, because its number
    // in the name need not be the spot's number when the order is 3, 1, 2.
    for (int i = 1; i <= 3; ++i) {
      Node* splash = node("creamSplashes." + std::to_string(i));
      ASSERT_NE(splash, nullptr);
      const int spot = splash->getTag();
      EXPECT_NEAR(splash->getPositionX(), at("creamArrows." + std::to_string(spot)).x, 1e-3);
      EXPECT_NEAR(splash->getPositionY(), at("creamArrows." + std::to_string(spot)).y, 1e-3);
    }
    ASSERT_NE(node("creamHand"), nullptr);
    // The parent's tag shows that the hand sits on spot 2 even when that spot was creamed first or
    // second.
    EXPECT_EQ(node("creamHand")->getParent()->getTag(), 2);
    release({320, 480});
    // The arrows go, the tube rests in its panel, and the bar stays for the rubbing.
    EXPECT_FALSE(node("creamArrows.1")->isVisible());
    EXPECT_FALSE(node("creamTube")->isVisible());
    EXPECT_EQ(node("creamTube")->getPosition(), Vec2(112, 95));
    EXPECT_TRUE(node("creamPanel")->isVisible());
    EXPECT_TRUE(node("barFrame")->isVisible());
  }
}

// The three orders put spot 2 second, last and first, so the hand's place cannot come from
// whichever splash happened to be the latest.
INSTANTIATE_TEST_SUITE_P(Orders, TrixieCreamOrder,
                         testing::Values(std::array<int, 3>{1, 2, 3}, std::array<int, 3>{3, 1, 2},
                                         std::array<int, 3>{2, 3, 1}));

TEST_F(TrixieCare, RubbingNeedsAllThreeSplashesAndTheTubePutBack) {
  CareScene* s = openStage();
  // Two splashes on, tube put back: the finger rubs nothing.
  press(at("creamPanel"));
  move(nozzleOn(1));
  move(nozzleOn(2));
  release({320, 480});
  wait(0.2);
  // The arrow is hidden by now but its node still gives the position of the splash to rub.
  rub(at("creamArrows.1"), 5);
  EXPECT_EQ(s->getCream().creamRubbed(), 0);
  // Third splash on, tube still held: rubbing with the tube over a splash does nothing either.
  press(at("creamPanel"));
  move(nozzleOn(3));
  wait(0.2);
  // The third splash is on, so the held tube is the one condition still in the way.
  for (int k = 0; k < 5; ++k) move(at("creamArrows.1"));
  EXPECT_EQ(s->getCream().creamRubbed(), 0);
  EXPECT_EQ(node("creamSplashes.1")->getOpacity(), 255);
  release({320, 480});
  rub(at("creamArrows.1"), 1);
  // One rub is worth 5: it adds 5 to the total and takes 5 off the splash's opacity, 255 to 250.
  // The full bar is 765, three splashes of 255 each.
  EXPECT_EQ(s->getCream().creamRubbed(), 5);
  EXPECT_NEAR(node("barFill")->getScaleY(), 5.0f / 765, 1e-6);
  EXPECT_EQ(node("creamSplashes.1")->getOpacity(), 250);
}

// At 5 a rub a splash needs 255 / 5 = 51 rubs. The test stops one short, makes the last rub, and
// then repeats this for the other two splashes to reach the tick.
TEST_F(TrixieCare, EachSplashTakesFiftyOneRubsAndTheTickComesAtTheNextTouchEnd) {
  CareScene* s = openStage();
  putCreamOn({1, 2, 3});
  Node* splash2 = node("creamSplashes.2");
  const Vec2 p2 = at("creamArrows.2");
  press(p2);
  // 50 rubs take off 250, which leaves an opacity of 5 and puts the bar at 250 of 765.
  for (int k = 0; k < 50; ++k) move(p2);
  EXPECT_EQ(splash2->getOpacity(), 5);
  EXPECT_EQ(node("creamHand")->getOpacity(), 5);  // the hand fades with the splash it sits on
  EXPECT_NEAR(node("barFill")->getScaleY(), 250.0f / 765, 1e-6);
  audio().clearCalls();
  move(p2);
  EXPECT_EQ(splash2->getOpacity(), 0);
  EXPECT_EQ(node("creamHand")->getOpacity(), 0);
  EXPECT_TRUE(played("sounds/task complete task.mp3"));
  auto* burst = static_cast<ParticleSystem*>(node("cleanBurst"));
  EXPECT_TRUE(burst->isActive());
  EXPECT_NEAR(burst->getPositionX(), splash2->getPositionX(), 1e-3);
  // A splash leaves the list as soon as it is rubbed away, which is why another move over its
  // place cannot push the total past 255.
  EXPECT_EQ(s->getCream().creamSplashes().size(), 2u);
  // Rubbing where it was adds nothing.
  move(p2);
  EXPECT_EQ(s->getCream().creamRubbed(), 255);
  release(p2);
  // Two splashes are still on, so this release must not tick.
  EXPECT_EQ(node("creamTick")->getTag(), 0);

  rub(at("creamArrows.1"), 51);
  const Vec2 p3 = at("creamArrows.3");
  press(p3);
  // These moves are made by hand, with the release kept apart, to show the state between the last
  // rub and the touch end: the list is empty and the bar full at 765 / 765, but there is no tick
  // yet.
  for (int k = 0; k < 51; ++k) move(p3);
  EXPECT_TRUE(s->getCream().creamSplashes().empty());
  EXPECT_FLOAT_EQ(node("barFill")->getScaleY(), 1.0f);
  EXPECT_EQ(node("creamTick")->getTag(), 0);
  audio().clearCalls();
  release(p3);
  EXPECT_EQ(node("creamTick")->getTag(), 1);
  EXPECT_TRUE(node("creamTick")->isVisible());
  // The bar and the more apps button take turns: one is hidden while the other shows.
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_TRUE(node("moreAppsButton")->isVisible());
  EXPECT_EQ(s->getTickCount(), 1);
  // Happy: the smile stays on and the voice comes 0.2 s later.
  EXPECT_TRUE(node("lipsHappy")->isVisible());
  EXPECT_FALSE(node("lipsNormal")->isVisible());
  // The voice is checked on both sides of its delay, silent at the tick and heard 0.25 s later.
  EXPECT_FALSE(played("sounds/cat.mp3"));
  wait(0.25);
  EXPECT_TRUE(played("sounds/cat.mp3"));
  EXPECT_TRUE(static_cast<ParticleSystem*>(node("sparkle"))->isActive());
  EXPECT_TRUE(node("lipsHappy")->isVisible());
}

TEST_F(TrixieCare, ADoneTasksToolStillComesOutWithoutTheBarAndASecondTickDoesNothing) {
  CareScene* s = openStage();
  creamDone();
  ASSERT_EQ(node("creamTick")->getTag(), 1);
  // The voice of the first tick comes after a delay, so it must have played before the calls are
  // cleared; otherwise it would look like a sound of the second tick.
  wait(1.5);
  audio().clearCalls();
  // Calls the tick directly on a sprite whose tag is already 1. Nothing may be played or counted,
  // since a repeat would bring the stage to its end with a task still open.
  s->showtooltick(sprite("creamTick"));
  EXPECT_TRUE(audio().calls().empty());
  EXPECT_EQ(s->getTickCount(), 1);

  press(at("creamPanel"));
  EXPECT_TRUE(node("creamTube")->isVisible());
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_TRUE(node("moreAppsButton")->isVisible());
  release({320, 480});
  EXPECT_TRUE(node("creamPanel")->isVisible());
  EXPECT_FALSE(node("creamTube")->isVisible());
  EXPECT_FALSE(played("sounds/task complete task.mp3"));
  EXPECT_EQ(s->getTickCount(), 1);

  // The same is checked for the perfume, where 255 steps finish the drying. The count goes to 2
  // for this task and stays there when the bottle is taken out again.
  press(at("perfumePanel"));
  dry(255);
  release({320, 480});
  wait(1.5);
  audio().clearCalls();
  press(at("perfumePanel"));
  EXPECT_FALSE(node("barFrame")->isVisible());
  release({320, 480});
  EXPECT_FALSE(played("sounds/task complete task.mp3"));
  EXPECT_EQ(s->getTickCount(), 2);
}

// ------------------------------------------------------------------ nails

TEST_F(TrixieCare, TheCutterOnAPawOpensTheCloseUpAndLocksThePerfume) {
  CareScene* s = openStage();
  press(at("nailPanel"));
  Node* cutter = node("nailCutter");
  EXPECT_TRUE(cutter->isVisible());
  // Tag 1 means the cutter follows the finger, tag 0 that it does not.
  EXPECT_EQ(cutter->getTag(), 1);
  EXPECT_FALSE(node("nailPanel")->isVisible());
  // Beside the paws nothing opens; let go there, the cutter rests in its panel.
  move({560, 600});
  EXPECT_FALSE(s->getNails().closeUpOpen());
  release({560, 600});
  EXPECT_EQ(cutter->getTag(), 0);
  EXPECT_FALSE(cutter->isVisible());
  // The resting point is not the starting one: the cutter began at (330, 62.7) and rests 10 to the
  // left and 25 higher.
  EXPECT_EQ(cutter->getPosition(), Vec2(320, 87.72745f));
  EXPECT_TRUE(node("nailPanel")->isVisible());

  audio().clearCalls();
  press(at("nailPanel"));
  EXPECT_EQ(cutter->getPosition(), Vec2(320, 87.72745f));  // where it last rested
  move(pawB());
  EXPECT_TRUE(node("nailBackdrop")->isVisible());
  // Opening the close-up takes the cutter out of the finger's hold and puts it past the right edge
  // of the 640 wide screen. From there it slides to (320, 240), where it has arrived 0.55 s later.
  EXPECT_EQ(cutter->getTag(), 0);
  EXPECT_EQ(cutter->getPosition(), Vec2(640 + 120, 240));
  EXPECT_TRUE(played("sounds/tool_comes in-1.mp3"));
  wait(0.2);
  EXPECT_FLOAT_EQ(node("nailView")->getScale(), 1);
  wait(0.35);
  EXPECT_EQ(cutter->getPosition(), Vec2(320, 240));
  // The finger is still down from the drag that opened the close-up. Its release must not send the
  // cutter back to the panel, as a release beside the paws did.
  release(pawB());
  EXPECT_TRUE(cutter->isVisible());  // it stays in the close-up

  // The perfume panel ignores taps while the close-up is open.
  tap(at("perfumePanel"));
  EXPECT_EQ(node("perfume")->getTag(), 0);
  EXPECT_FALSE(node("perfume")->isVisible());
  EXPECT_FALSE(played("sounds/shower.mp3"));
}

TEST_F(TrixieCare, EachClawIsClippedOnceAndTheCutterSnapsShut) {
  CareScene* s = openStage();
  openCloseUp();
  press(at("nailCutter"));
  Node* cutter = node("nailCutter");
  EXPECT_EQ(cutter->getTag(), 1);
  Node* nail = node("nails.3");
  // The height is kept before the clip because the claw falls from it afterwards.
  const float y0 = nail->getPositionY();
  audio().clearCalls();
  move(bladeOn(3));
  // The opacity of 250 is there at once, before the claw has begun to fade. One claw of eight is 1
  // / 8 = 0.125 of the task.
  EXPECT_EQ(nail->getOpacity(), 250);
  EXPECT_FLOAT_EQ(s->getNails().nailsCut(), 0.125f);
  EXPECT_TRUE(played("sounds/nail_cutter.mp3"));
  frames(1);
  // The open cutter and its shut picture trade opacities for the snap, and 0.2 s later they have
  // traded back.
  EXPECT_EQ(cutter->getOpacity(), 0);
  EXPECT_EQ(node("nailCutterShut")->getOpacity(), 255);
  // A move of one unit keeps the blade at the claw, which has not fallen away yet, so this would
  // count twice if clipped claws were not told apart.
  move(bladeOn(3) + Vec2(0, 1));
  EXPECT_FLOAT_EQ(s->getNails().nailsCut(), 0.125f);
  wait(0.2);
  EXPECT_EQ(cutter->getOpacity(), 255);
  EXPECT_EQ(node("nailCutterShut")->getOpacity(), 0);
  wait(0.35);
  // Just over half a second after the clip the claw has dropped 130 and faded out.
  EXPECT_NEAR(nail->getPositionY(), y0 - 130, 1e-3);
  EXPECT_EQ(nail->getOpacity(), 0);
}

TEST_F(TrixieCare, ReleasedOverTheCloseUpWithClawsLeftTheCutterStaysLive) {
  CareScene* s = openStage();
  openCloseUp();
  press(at("nailCutter"));
  move(bladeOn(1));
  release({320, 240});
  Node* cutter = node("nailCutter");
  // With seven claws left, a release over the close-up keeps tag 1, so the player need not pick
  // the cutter up again.
  EXPECT_EQ(cutter->getTag(), 1);
  EXPECT_TRUE(s->getNails().closeUpOpen());
  EXPECT_EQ(node("nailTick")->getTag(), 0);
  // The next drag starts anywhere and still moves it.
  press({600, 900});
  move({500, 300});
  EXPECT_EQ(cutter->getPosition(), Vec2(500, 300));
  release({500, 300});
}

TEST_F(TrixieCare, TheEighthClawTicksAtTheReleaseAndTheCloseUpNeverOpensAgain) {
  CareScene* s = openStage();
  openCloseUp();
  press(at("nailCutter"));
  // All eight claws go in one drag, which brings the progress to 8 x 0.125 = 1 while the finger is
  // still down. The tick has to wait for the release.
  for (int i = 1; i <= 8; ++i) move(bladeOn(i));
  EXPECT_FLOAT_EQ(s->getNails().nailsCut(), 1);
  EXPECT_EQ(node("nailTick")->getTag(), 0);
  release({320, 240});
  EXPECT_EQ(node("nailTick")->getTag(), 1);
  EXPECT_EQ(s->getTickCount(), 1);
  EXPECT_FALSE(node("nailBackdrop")->isVisible());
  EXPECT_FALSE(node("nailCutter")->isVisible());
  // The cutter goes back to the resting point by the panel, not to its place in the close-up.
  EXPECT_EQ(node("nailCutter")->getPosition(), Vec2(320, 87.72745f));
  EXPECT_TRUE(node("nailPanel")->isVisible());
  wait(0.25);
  EXPECT_TRUE(played("sounds/cat.mp3"));
  wait(0.3);
  // The backdrop is hidden right at the release, but closeUpOpen is only checked after 0.55 s,
  // when the view has had time to close.
  EXPECT_FALSE(s->getNails().closeUpOpen());

  // The perfume answers again; the cutter on a paw opens nothing now.
  press(at("nailPanel"));
  // The same drag opened the close-up earlier; with the nail task ticked it must leave the
  // backdrop hidden.
  move(pawB());
  EXPECT_FALSE(node("nailBackdrop")->isVisible());
  release(pawB());
  EXPECT_TRUE(node("nailPanel")->isVisible());
  press(at("perfumePanel"));
  EXPECT_EQ(node("perfume")->getTag(), 1);
  release({320, 480});
}

TEST_F(TrixieCare, NoClawCanBeClippedWhileTheCloseUpIsShut) {
  CareScene* s = openStage();
  press(at("nailPanel"));
  // Where claw 1 would be if the shut close-up were taken at face value: nothing happens.
  move(Vec2(151.81625f, 21.079956f) - care::NailTask::kBlade);
  move(Vec2(46.923187f, 8.918457f) - care::NailTask::kBlade);
  EXPECT_FLOAT_EQ(s->getNails().nailsCut(), 0);
  EXPECT_EQ(node("nails.1")->getOpacity(), 255);
  EXPECT_FALSE(played("sounds/nail_cutter.mp3"));
  release({320, 480});
}

// ------------------------------------------------------------------ perfume

TEST_F(TrixieCare, HoldingThePerfumeShutsHerEyesRocksHerAndSprays) {
  openStage();
  press(at("perfumePanel"));
  Node* perfume = node("perfume");
  EXPECT_TRUE(perfume->isVisible());
  EXPECT_EQ(perfume->getTag(), 1);
  EXPECT_FALSE(node("perfumePanel")->isVisible());
  EXPECT_TRUE(node("barFrame")->isVisible());
  // The spray sound loops, so the number of looping effects shows that it is running, and has to
  // drop to 0 at the release or it would play on.
  EXPECT_EQ(audio().loopingEffects(), 1u);
  EXPECT_TRUE(played("sounds/shower.mp3"));
  EXPECT_TRUE(static_cast<ParticleSystem*>(node("dryerParticle"))->isActive());
  // The blink is held: the eyes stay shut through a whole blink cycle.
  wait(1);
  // She is tilted by 3.5 degrees one second into the hold, and is upright again one second after
  // the release.
  EXPECT_NEAR(node("body")->getRotation(), 3.5f, 1e-3);
  wait(3);
  EXPECT_EQ(node("closedEyes")->getOpacity(), 255);

  move({320, 480});
  release({320, 480});
  EXPECT_EQ(node("closedEyes")->getOpacity(), 0);
  EXPECT_FALSE(perfume->isVisible());
  EXPECT_TRUE(node("perfumePanel")->isVisible());
  EXPECT_EQ(audio().loopingEffects(), 0u);
  // Unlike the cream's bar, which stays up while its task is open, this one goes at each release,
  // even with the drying unfinished.
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_FALSE(static_cast<ParticleSystem*>(node("dryerParticle"))->isActive());
  wait(1);
  EXPECT_NEAR(node("body")->getRotation(), 0, 1e-3);
  // The bottle is hidden at once, but its position is checked after a second, when it is back at
  // its starting place.
  EXPECT_EQ(perfume->getPosition(), Vec2(560, 123.38208f));
  // The blink goes on from where it was held: shut about 3.1 s after the release.
  wait(2.3);
  EXPECT_EQ(node("closedEyes")->getOpacity(), 255);
}

TEST_F(TrixieCare, ThePerfumeTicksOnlyAtATouchEndAfterTheLastDryingStepOverHer) {
  CareScene* s = openStage();
  press(at("perfumePanel"));
  // Beside her nothing counts.
  for (int k = 0; k < 20; ++k) move({600, 480});
  // Twenty moves at x = 600 leave the dust untouched, so holding and moving the bottle is not
  // enough; it must be over her.
  EXPECT_EQ(node("dust")->getOpacity(), 255);
  EXPECT_FLOAT_EQ(s->getPerfume().dryProgress(), 0);
  // Each step takes 1 off the dust's opacity, so 254 steps leave 255 - 254 = 1, and the release
  // that follows must not tick.
  dry(254);
  EXPECT_EQ(node("dust")->getOpacity(), 1);
  release({320, 480});
  EXPECT_EQ(node("perfumeTick")->getTag(), 0);

  press(at("perfumePanel"));
  EXPECT_NEAR(node("barFill")->getScaleY(), 254.0f / 255, 1e-4);  // the bar starts where it stopped
  dry(1);
  EXPECT_EQ(node("dust")->getOpacity(), 0);
  dry(3);  // the counter stops at 0
  // Three steps more than needed must not take the progress over 1 or the opacity below 0.
  EXPECT_NEAR(s->getPerfume().dryProgress(), 1, 1e-4);
  EXPECT_EQ(node("perfumeTick")->getTag(), 0);
  audio().clearCalls();
  release({320, 480});
  EXPECT_EQ(node("perfumeTick")->getTag(), 1);
  // Its own completion sound, then the tick's.
  EXPECT_EQ(timesPlayed("sounds/task complete task.mp3"), 2);
  EXPECT_EQ(node("perfume")->getPosition(), Vec2(560, 123.38208f));
  EXPECT_TRUE(node("perfumePanel")->isVisible());
  EXPECT_EQ(s->getTickCount(), 1);
  wait(0.25);
  EXPECT_TRUE(played("sounds/cat.mp3"));
}

// ------------------------------------------------------------------ next, home, more apps

TEST_F(TrixieCare, NextAnswersOnlyAtFullOpacityThenLeadsToTheDressUpCard) {
  CareScene* s = openStage();
  // The position is read now, while the button is still transparent, so that it can be tapped
  // before it may answer.
  const Vec2 next = at("nextButton");
  creamDone();
  nailsDone();
  EXPECT_EQ(s->getTickCount(), 2);
  tap(next);
  // The tag is still 1, so the tap with only two tasks done has not led on. A tap that counts sets
  // it to 4.
  EXPECT_EQ(StoryDialogueScene::SCENETAG, 1);
  wait(1.5);
  perfumeDone();
  // The third tick does not leave the count at 3: it goes back to 0, the level's sound plays and
  // the next button starts to fade in.
  EXPECT_EQ(s->getTickCount(), 0);
  EXPECT_TRUE(played("sounds/level complete.mp3"));
  wait(0.5);
  // Makes sure the fade is still under way, since the ignored tap below would prove nothing on a
  // button at full opacity.
  ASSERT_LT(node("nextButton")->getOpacity(), 255);
  audio().clearCalls();
  expectNextIgnoredWhileFading(next, "CareScene");

  wait(0.6);
  Node* button = node("nextButton");
  ASSERT_EQ(button->getOpacity(), 255);
  tap(next);
  EXPECT_TRUE(played("sounds/btnsound.mp3"));
  EXPECT_EQ(StoryDialogueScene::SCENETAG, 4);
  // With the opacity back at 0, a second tap during the slide finds a button that does not answer.
  EXPECT_EQ(button->getOpacity(), 0);  // cleared at the tap
  expectSlideInToStoryCard();
  wait(0.8);
  ASSERT_EQ(screen(), "StoryDialogueScene");
  // The 4 in the picture's name matches the story tag set by the tap.
  EXPECT_EQ(sprite("storyCard")->getTextureName(), "storydialogue/1/4.png");
}

TEST_F(TrixieCare, HomeStopsTheSoundsClicksAndFadesThroughWhiteToTheMenu) {
  openStage();
  wait(0.3);
  audio().clearCalls();
  tap(at("homeButton"));
  const auto& calls = audio().calls();
  ASSERT_GE(calls.size(), 2u);
  // The order matters: stopping all effects after the click had started would cut the click off as
  // well.
  EXPECT_EQ(calls[0].method, "stopAllEffects");
  EXPECT_EQ(calls[1].path, "sounds/btnsound.mp3");
  expectWhiteFadeToMenu();
}

TEST_F(TrixieCare, MoreAppsAnswersOnlyWhileTheBarIsAway) {
  openStage();
  // The position is taken while the button shows, then used for a tap while it is hidden and
  // another once it is back.
  const Vec2 moreApps = at("moreAppsButton");
  // The bar stays up after the tube is put back while the task is open.
  tap(at("creamPanel"));
  EXPECT_FALSE(node("moreAppsButton")->isVisible());
  tap(moreApps);
  EXPECT_FALSE(played("sounds/birthday_candle pick up.mp3"));
  // Finishing the cream brings the button back, so the same tap that did nothing before now
  // reaches the host.
  creamDone();  // finishing the task puts the bar away
  ASSERT_TRUE(node("moreAppsButton")->isVisible());
  tap(moreApps);
  const std::string where = "InGameMoreApps";
  EXPECT_TRUE(hostCalled("ShowChartboost", &where));
  EXPECT_TRUE(played("sounds/birthday_candle pick up.mp3"));
  frames(2);
  // The host's offer does not replace the screen, so the care stage is still running two frames
  // later.
  EXPECT_EQ(screen(), "CareScene");
}

}  // namespace
