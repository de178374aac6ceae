// Buddy's cleaning, played like a player: the five bees tapped away, the honey wiped with the towel,
// the thorns plucked onto the plate, the stings creamed, the ticks, the next button to the bath's
// story card, home and more apps.
#include "tests/game/CleaningFixture.h"

#include "engine/particles/ParticleSystem.h"
#include "game/frontend/SelectionScene.h"
#include "game/frontend/StoryDialogueScene.h"
#include "game/stages/cleaning/SmallDogCleaningScene.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using kit::HitTest;

namespace {

constexpr const char* kVoice = "sounds/small dog_normal sound.mp3";
constexpr const char* kComing = "sounds/tool_comes in-1.mp3";

// Plays the stage through touches alone. The order matters: the tools stand outside the screen
// until the last bee is gone, so toolsIn() has to run before a panel is pressed, and each tool's
// helper begins with its own pick-up and ends with the release that can bring the tick.
class BuddyCleaning : public CleaningFixture {
 protected:
  SmallDogCleaningScene* openStage() { return openAs<SmallDogCleaningScene>("SmallDogCleaningScene", 3); }
  SmallDogCleaningScene* stage() const { return screenAs<SmallDogCleaningScene>(); }

  // Taps the first bee still buzzing, where it is at this moment.
  void tapABee() {
    // A bee that has been tapped can no longer be found by its name, so the search skips the gaps
    // and takes the lowest number left. The position is read right before the press because the
    // bees keep flying.
    for (int i = 1; i <= 5; ++i) {
      Node* bee = node("bees." + std::to_string(i));
      if (!bee) continue;
      const Vec2 p = bee->getPosition();
      press(p);
      frames(1);
      release(p);
      return;
    }
    ADD_FAILURE() << "no bee left";
  }
  void beesGone() {
    while (stage()->getBeesLeft() > 0) tapABee();
  }
  // The last panel (the cream) is home 2.5 s after the last bee.
  void toolsIn() {
    // The wait is a little longer than the 2.5 s the slowest panel takes. Asking for a panel's
    // place earlier would give a point still to the right of the screen or on its way in.
    beesGone();
    wait(2.6);
  }

  // Where the finger goes so that the plucker's tip lands on `target`.
  Vec2 pluckerOver(Vec2 target) const { return target + (node("plucker")->getPosition() - at("gripMarker")); }
  // Where the finger goes so that the tube's nozzle lands on `target`.
  static Vec2 tubeOver(Vec2 target) { return target + Vec2{43, -75}; }

  // Each move over the honey takes one step off its opacity, so the argument is also the number of
  // steps wiped. It needs the towel in hand.
  void rubHoney(int moves) {
    const Vec2 p = at("honey");
    for (int k = 0; k < moves; ++k) move(p);
  }
  void takeThorn(int i) { move(pluckerOver(at("thorns." + std::to_string(i)))); }
  // Takes thorn i, waits for the plate and drops it there; the plate then leaves and empties.
  void plateThorn(int i) {
    takeThorn(i);
    wait(1);
    move(at("thornPlate"));
    wait(1.05);
  }

  void towelDone() {
    press(at("towelPanel"));
    // The honey starts at opacity 255 and loses 1 a move, so this wipes all of it; the tick itself
    // waits for the release.
    rubHoney(255);
    release({320, 480});
  }
  void pluckerDone() {
    press(at("pluckerPanel"));
    // The plucker is held through all five thorns. The tick comes with the one release at the end.
    for (int i = 1; i <= 5; ++i) plateThorn(i);
    release({320, 480});
  }
  void creamDone() {
    press(at("creamPanel"));
    // Each sting accepts the cream at the first touch and is worth 0.2, so five moves without a
    // pause complete the task.
    for (int i = 1; i <= 5; ++i) move(tubeOver(at("stings." + std::to_string(i))));
    release({320, 480});
  }
};

TEST_F(BuddyCleaning, BuddyArrivesWithHoneyThornsAndStings) {
  openStage();
  // The three panels are given as 640 plus their later x, one screen width to the right of where
  // they will stand. Values such as the place of the grip marker depend on the size of a picture,
  // so the table leaves them open and the lines below work them out.
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"body", "character/3.png", {347.0701f, 471.0758f}, 0, 0.9f, true},
      {"background", "cleaningscene/smalldog/bg.jpg", {320, 480}, 0},
      {"dirtOverlay", "cleaningscene/smalldog/dirt_cleaning_buddy.png", {221.0133f, 292.88608f}, 0, 1, true},
      {"closedEyes", "cleaningscene/smalldog/eyeclose.png", {208.04959f, 411.0155f}, 0, 1},
      {"pupilAnchor", "character/eyeballs/dot.png", {215.59698f, 401.81708f}, -1},
      {"pupils", "cleaningscene/smalldog/level2_dog_pupils.png", {0, 0}, 0},
      {"eyeWhite", "character/eyeballs/eyeback.jpg", {228.56927f, 401.61444f}, -2},
      {"lipsNormal", "cleaningscene/smalldog/level2_dog_face sad.png", {229.38025f, 251.86139f}, 0, std::nullopt, true},
      {"lipsHappy", "cleaningscene/smalldog/level2_dog_face happy.png", {229.38025f, 251.86139f}, 0, std::nullopt, false},
      {"hurtFace", "cleaningscene/smalldog/level2_dog_face hurt.png", {207.82764f, 351.3454f}, 1},
      {"honey", "cleaningscene/smalldog/honey.png", {312.85095f, 484.08484f}, 0, 0.9f, true},
      {"honeyArrows.1", "cleaningscene/arrow_icon.png", {320, 0.668321f * 960}, 0},
      {"honeyArrows.2", "cleaningscene/arrow_icon.png", {0.6512143f * 640, 0.308321f * 960}, 0},
      {"thorns.1", "cleaningscene/kanta.png", {447.6183f, 317.48376f}, 0, 0.9f, true},
      {"thorns.4", "cleaningscene/kanta.png", {272.8956f, 683.9508f}, 0, 0.9f, true},
      {"thornArrows.5", "cleaningscene/arrow_icon.png", {125.05223f, 444.89554f}, 0},
      {"stings.1", "cleaningscene/smalldog/bees_wound.png", {208.54247f, 440.1161f}, 1, 1, true},
      {"stings.5", "cleaningscene/smalldog/bees_wound.png", {369.1427f, 166.884f}, 1, 1, true},
      {"stingArrows.1", "carescene/arrow_icon.png", {215.54247f, 440.1161f}, 2, std::nullopt, false},
      {"stingArrows.4", "carescene/arrow_icon.png", {263.32526f, 20.062408f}, 2, std::nullopt, false},
      {"towel", "cleaningscene/towel.png", {160, 0.114215f * 960}, 1, 1, false},
      {"plucker", "cleaningscene/kantaplucker.png", {315.94775f, 64.6663f}, 1, 1, false},
      {"gripMarker", "cleaningscene/kanta.png", kAnyPlace, 0, 1, false},
      {"pluckerHolding", "cleaningscene/kantaplucker2.png", kAnyPlace, 1, 1, false},
      {"plateThorn", "cleaningscene/kanta.png", kAnyPlace, 0, 1, false},
      {"creamTube", "carescene/rash_cream open.png", kAnyPlace, 2, 1, false},
      {"towelPanel", "cleaningscene/smalldog/towel_dirt_panel.png", {640 + 99.091034f, 67.61005f}, 1},
      {"pluckerPanel", "cleaningscene/smalldog/plucker_golden_panel.png", {640 + 315.947754f, 64.6663f}, 1},
      {"creamPanel", "carescene/trixie/skin tube_panel.png", {640 + 520.959961f, 62.421997f}, 2},
      {"towelTick", "cleaningscene/luna/tick icon.png", {121.48816f, 34.726425f}, 1, 1, false, 0},
      {"pluckerTick", "cleaningscene/luna/tick icon.png", {100.74065f, 16.157104f}, 1, 1, false, 0},
      {"creamTick", "cleaningscene/luna/tick icon.png", {95.55383f, 28.648071f}, 1, 1, false, 0},
      {"homeButton", "common/homebtn.png", {58.06691f, 798}, 1},
      {"nextButton", "cleaningscene/nextbtn.png", {640 - 58.06691f, 798}, 1},
      {"moreAppsButton", "mainscene/moreapps.png", {175.72394f, 798}, 0},
      {"barFrame", "cleaningscene/bar/1.png", {320, 798}, 10, std::nullopt, false},
  }));
  EXPECT_TRUE(sprite("thorns.3")->isFlipX());
  EXPECT_TRUE(sprite("thorns.5")->isFlipX());
  EXPECT_FALSE(sprite("thorns.1")->isFlipX());
  EXPECT_EQ(node("hurtFace")->getOpacity(), 0);
  EXPECT_EQ(node("nextButton")->getOpacity(), 0);
  const Size plucker = node("plucker")->getContentSize();
  EXPECT_EQ(node("gripMarker")->getPosition(), Vec2(0.4f * plucker.width, 0.85f * plucker.height));
  const Size plate = node("thornPlate")->getContentSize();
  // The plate hides just left of the screen: for a width of 200 its centre is at -100 and its
  // right edge at exactly 0. The tray does the same below the bottom edge, with its centre half
  // its height under 0.
  EXPECT_EQ(node("thornPlate")->getPosition(), Vec2(-plate.width / 2, 0.374394f * 960));
  EXPECT_EQ(node("plateThorn")->getPosition(), Vec2(0.75f * plate.width, 0.5f * plate.height));
  EXPECT_NEAR(node("toolTray")->getPositionY(), -node("toolTray")->getContentSize().height / 2, 1e-3);
  EXPECT_EQ(sprite("toolTray")->getTextureName(), "cleaningscene/turtle/tray.png");
  // One loop serves all five bees, so the count is 1 and not 5.
  EXPECT_EQ(audio().loopingEffects(), 1u);  // the bees' buzz
  EXPECT_FALSE(static_cast<ParticleSystem*>(node("beePuff"))->isActive());
  EXPECT_FALSE(static_cast<ParticleSystem*>(node("sparkle"))->isActive());
}

// ------------------------------------------------------------------ bees

TEST_F(BuddyCleaning, FiveBeesWanderInTheMiddleOfTheScreenFlappingTheirWings) {
  SmallDogCleaningScene* s = openStage();
  EXPECT_EQ(s->getBeesLeft(), 5u);
  for (int t = 0; t < 6; ++t) {
    for (int i = 1; i <= 5; ++i) {
      SCOPED_TRACE("bee " + std::to_string(i) + " after " + std::to_string(t) + " s");
      Node* bee = node("bees." + std::to_string(i));
      ASSERT_NE(bee, nullptr);
      EXPECT_EQ(bee->getLocalZOrder(), 2);
      // Always between random points of the middle band (or flying from one to the next).
      EXPECT_GE(bee->getPositionX(), 0.125f * 640 - 0.01f);
      // On the 640 by 960 screen the band runs from 80 to 560 across and from 240 to 720 up. The
      // 0.01 allows for rounding at its edges.
      EXPECT_LE(bee->getPositionX(), 0.875f * 640 + 0.01f);
      EXPECT_GE(bee->getPositionY(), 0.25f * 960 - 0.01f);
      EXPECT_LE(bee->getPositionY(), 0.75f * 960 + 0.01f);
    }
    wait(1);
  }
  // The flap is two pictures taking turns: after 0.1 s another one has to show, and after 0.2 s
  // the first one again.
  const std::string frame = sprite("bees.1")->getTextureName();
  wait(0.1);
  EXPECT_NE(sprite("bees.1")->getTextureName(), frame);
  wait(0.1);
  EXPECT_EQ(sprite("bees.1")->getTextureName(), frame);
}




// ------------------------------------------------------------------ towel and honey

TEST_F(BuddyCleaning, WhileTheTowelIsHeldBuddysEyesStayShutAndAnyTouchEndOpensThem) {
  openStage();
  toolsIn();
  const Vec2 panel = at("towelPanel");
  press(panel);
  // The towel appears under the finger, here the middle of its panel. Once let go it goes back to
  // a different place of its own, which is checked after the release.
  EXPECT_TRUE(node("towel")->isVisible());
  EXPECT_EQ(node("towel")->getPosition(), panel);
  EXPECT_EQ(node("towel")->getTag(), 1);
  EXPECT_FALSE(node("towelPanel")->isVisible());
  EXPECT_TRUE(node("barFrame")->isVisible());
  EXPECT_FALSE(node("moreAppsButton")->isVisible());
  EXPECT_TRUE(played("sounds/tool_pick_up.mp3"));
  // The buzz ended with the bees, so the single loop left belongs to the towel.
  EXPECT_EQ(audio().loopingEffects(), 1u);  // the swab
  // Longer than a blink cycle: the lids never lift.
  for (int k = 0; k < 5; ++k) {
    wait(1);
    EXPECT_EQ(node("closedEyes")->getOpacity(), 255);
  }
  release({320, 480});
  EXPECT_EQ(node("closedEyes")->getOpacity(), 0);
  EXPECT_EQ(audio().loopingEffects(), 0u);
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_FALSE(node("towel")->isVisible());
  EXPECT_EQ(node("towel")->getTag(), 0);
  EXPECT_EQ(node("towel")->getPosition(), Vec2(160, 0.114215f * 960));
  // The panel is looked for one frame after the release and not at once. Tests that pick the towel
  // up a second time wait out this frame as well.
  frames(1);
  EXPECT_TRUE(node("towelPanel")->isVisible());
  // The blink goes on afterwards; a plain tap mid-blink opens the eyes at once.
  bool shut = false;
  // Looks for the next blink for up to 240 frames and stops on the very frame the eyes are fully
  // shut, so that the tap below lands in the middle of it.
  for (int k = 0; k < 4 * 60 && !shut; ++k) {
    frames(1);
    shut = node("closedEyes")->getOpacity() == 255;
  }
  ASSERT_TRUE(shut);
  tap(Vec2{600, 300});
  EXPECT_EQ(node("closedEyes")->getOpacity(), 0);
}

TEST_F(BuddyCleaning, TheTowelWipesOneStepPerMoveOnlyOverTheHoney) {
  SmallDogCleaningScene* s = openStage();
  toolsIn();
  Node* honey = node("honey");
  press(at("towelPanel"));
  // Outside the honey's rectangle: nothing.
  const Rect box = honey->getBoundingBox();
  for (Vec2 p : {Vec2{box.getMinX() - 2, box.getMidY()}, Vec2{box.getMidX(), box.getMaxY() + 2}}) move(p);
  EXPECT_EQ(honey->getOpacity(), 255);
  EXPECT_EQ(s->getHoneyWiped(), 0);
  rubHoney(10);
  EXPECT_EQ(honey->getOpacity(), 245);
  EXPECT_EQ(s->getHoneyWiped(), 10);
  EXPECT_FLOAT_EQ(node("barFill")->getScaleY(), 10.0f / 255);
  release({320, 480});
  EXPECT_EQ(node("towelTick")->getTag(), 0);

  // The honey keeps its opacity between uses and the bar shows it again at the next pick-up.
  frames(1);
  press(at("towelPanel"));
  EXPECT_FLOAT_EQ(node("barFill")->getScaleY(), 10.0f / 255);
  // 10 and 244 make 254, which leaves the honey at opacity 1: hardly to be seen, but not done. The
  // next single move is the 255th.
  rubHoney(244);
  EXPECT_EQ(honey->getOpacity(), 1);
  EXPECT_EQ(node("towelTick")->getTag(), 0);
  rubHoney(1);
  EXPECT_EQ(honey->getOpacity(), 0);
  // The count has to stop at 255 with the opacity at 0; going further would push the bar over its
  // full height.
  rubHoney(5);  // nothing left to wipe
  EXPECT_EQ(s->getHoneyWiped(), 255);
  EXPECT_FLOAT_EQ(node("barFill")->getScaleY(), 1.0f);
  EXPECT_EQ(node("towelTick")->getTag(), 0);
  audio().clearCalls();
  release({320, 480});
  EXPECT_EQ(node("towelTick")->getTag(), 1);
  EXPECT_TRUE(node("towelTick")->isVisible());
  EXPECT_EQ(s->getTickCount(), 1);
  EXPECT_EQ(timesPlayed("sounds/task complete task.mp3"), 1);
  frames(1);
  EXPECT_TRUE(node("lipsHappy")->isVisible());
  wait(0.25);
  EXPECT_TRUE(played(kVoice));

  // Using the clean towel again changes nothing.
  wait(1.5);
  // The calls are cleared so that the first tick's sound can't be mistaken for a second one. A
  // finished task must not raise the tick count again.
  audio().clearCalls();
  press(at("towelPanel"));
  rubHoney(3);
  release({320, 480});
  EXPECT_FALSE(played("sounds/task complete task.mp3"));
  EXPECT_EQ(s->getTickCount(), 1);
}

TEST_F(BuddyCleaning, TheHoneyArrowsFlashForTwoSecondsAtEachTowelPickUp) {
  openStage();
  toolsIn();
  press(at("towelPanel"));
  frames(1);
  for (const char* a : {"honeyArrows.1", "honeyArrows.2"}) {
    EXPECT_TRUE(node(a)->isVisible()) << a;
    EXPECT_EQ(node(a)->getOpacity(), 255) << a;
  }
  // Goes just past the two seconds the arrows stay. The towel is held all the time, so they fade
  // by themselves and not because of a release.
  wait(2.1);
  for (const char* a : {"honeyArrows.1", "honeyArrows.2"}) EXPECT_EQ(node(a)->getOpacity(), 0) << a;
  release({320, 480});
}

// ------------------------------------------------------------------ plucker and thorns

TEST_F(BuddyCleaning, APluckedThornMakesBuddyWinceAndBringsThePlate) {
  SmallDogCleaningScene* s = openStage();
  toolsIn();
  press(at("pluckerPanel"));
  EXPECT_TRUE(node("plucker")->isVisible());
  EXPECT_EQ(node("plucker")->getTag(), 1);
  EXPECT_FALSE(node("pluckerPanel")->isVisible());
  EXPECT_FALSE(node("barFrame")->isVisible());  // no bar for the plucker
  frames(1);
  EXPECT_EQ(node("thornArrows.1")->getOpacity(), 255);
  // Taking a thorn swaps pictures: the thorn on the coat and the empty plucker go, and the plucker
  // with a thorn in it shows at the same place.
  takeThorn(2);
  EXPECT_FALSE(node("thorns.2")->isVisible());
  EXPECT_FALSE(node("plucker")->isVisible());
  EXPECT_TRUE(node("pluckerHolding")->isVisible());
  EXPECT_EQ(node("pluckerHolding")->getPosition(), node("plucker")->getPosition());
  EXPECT_TRUE(played("sounds/bugs_plucker1.mp3"));
  EXPECT_TRUE(played("sounds/level2_dog_hurt.mp3"));
  EXPECT_EQ(node("hurtFace")->getOpacity(), 255);
  // The hurt face already has its full opacity at the touch, but the change from the normal mouth
  // is checked one frame later.
  frames(1);
  EXPECT_TRUE(node("hurtFace")->isVisible());
  EXPECT_FALSE(node("lipsNormal")->isVisible());
  wait(1);
  // The plate has stopped at x 64 after one second, still empty. The thorn remains in the plucker,
  // which is why the count is still 0 at the end of this test.
  EXPECT_NEAR(node("thornPlate")->getPositionX(), 64, 1e-3);
  EXPECT_FALSE(node("plateThorn")->isVisible());
  wait(0.2);  // the wince is over
  EXPECT_FALSE(node("hurtFace")->isVisible());
  EXPECT_TRUE(node("lipsNormal")->isVisible());
  EXPECT_EQ(s->getThornsRemoved(), 0);
  release({320, 480});
}

TEST_F(BuddyCleaning, AHeldThornBlocksAnotherAndLiftingTheFingerKeepsItHeld) {
  SmallDogCleaningScene* s = openStage();
  toolsIn();
  press(at("pluckerPanel"));
  takeThorn(1);
  // Over another thorn with one already held: nothing.
  takeThorn(3);
  EXPECT_TRUE(node("thorns.3")->isVisible());
  // With a thorn held, lifting the finger doesn't put the tool away: the tag stays 1 and the panel
  // stays empty. Otherwise the plucked thorn would be lost on its way to the plate.
  release({320, 480});
  EXPECT_EQ(node("plucker")->getTag(), 1);
  EXPECT_FALSE(node("pluckerPanel")->isVisible());
  EXPECT_TRUE(node("pluckerHolding")->isVisible());
  EXPECT_FALSE(node("thorns.1")->isVisible());

  // The next drag, from anywhere, carries the thorn on to the plate.
  wait(1);
  // The press is on the middle of the screen, away from the plucker. The tool is still in use, so
  // the moves that follow carry it without grabbing it again.
  press({320, 480});
  move(at("thornPlate"));
  EXPECT_EQ(s->getThornsRemoved(), 1);
  EXPECT_TRUE(node("plateThorn")->isVisible());
  EXPECT_TRUE(node("plucker")->isVisible());
  EXPECT_FALSE(node("pluckerHolding")->isVisible());
  // While the plate leaves with its thorn, no thorn can be taken.
  takeThorn(3);
  EXPECT_TRUE(node("thorns.3")->isVisible());
  // The plate takes a second to leave. Back at its start it has to be empty, and from then on the
  // next thorn can be plucked, as the repeated try on thorn 3 shows.
  wait(1.05);
  const Size plate = node("thornPlate")->getContentSize();
  EXPECT_FLOAT_EQ(node("thornPlate")->getPositionX(), -plate.width / 2);
  EXPECT_FALSE(node("plateThorn")->isVisible());
  takeThorn(3);
  EXPECT_FALSE(node("thorns.3")->isVisible());
  release({320, 480});
}

TEST_F(BuddyCleaning, AnEmptyPluckerAtTheLeftEdgeCountsNoThorn) {
  SmallDogCleaningScene* s = openStage();
  toolsIn();
  press(at("pluckerPanel"));
  // The waiting plate's right edge is the screen's left edge.
  move({0, node("thornPlate")->getPositionY()});
  EXPECT_EQ(s->getThornsRemoved(), 0);
  EXPECT_FALSE(node("plateThorn")->isVisible());
  // Nothing is held here, so this release does put the plucker back, unlike one made with a thorn
  // in its grip.
  release({0, 360});
  EXPECT_TRUE(node("pluckerPanel")->isVisible());
}

TEST_F(BuddyCleaning, FiveThornsOnThePlateTickThePluckerAtTheRelease) {
  SmallDogCleaningScene* s = openStage();
  toolsIn();
  press(at("pluckerPanel"));
  for (int i = 1; i <= 5; ++i) plateThorn(i);
  EXPECT_EQ(s->getThornsRemoved(), 5);
  // All five thorns are counted and still there is no tick, because the task is closed at the
  // release. The count then returns to 0.
  EXPECT_EQ(node("pluckerTick")->getTag(), 0);
  audio().clearCalls();
  release({320, 480});
  EXPECT_EQ(node("pluckerTick")->getTag(), 1);
  EXPECT_EQ(s->getThornsRemoved(), 0);
  EXPECT_EQ(s->getTickCount(), 1);
  EXPECT_EQ(timesPlayed("sounds/task complete task.mp3"), 1);
  EXPECT_FALSE(node("plucker")->isVisible());
  EXPECT_EQ(node("plucker")->getPosition(), Vec2(315.94775f, 64.6663f));
  EXPECT_TRUE(node("pluckerPanel")->isVisible());
}

// ------------------------------------------------------------------ cream and stings

TEST_F(BuddyCleaning, TheCreamTreatsEachStingOnceWithASplashThatFadesAway) {
  SmallDogCleaningScene* s = openStage();
  toolsIn();
  // Five units off the panel's middle, so that the tube's position can be told apart: it has to
  // come out under the finger and not at the centre of its panel.
  const Vec2 grab = at("creamPanel") + Vec2{5, 5};
  press(grab);
  EXPECT_TRUE(node("creamTube")->isVisible());
  EXPECT_EQ(node("creamTube")->getPosition(), grab);
  EXPECT_FALSE(node("creamPanel")->isVisible());
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(node("stingArrows." + std::to_string(i))->isVisible()) << i;
  wait(2.5);  // they stay while the tube is held
  for (int i = 1; i <= 5; ++i) EXPECT_TRUE(node("stingArrows." + std::to_string(i))->isVisible()) << i;

  Node* sting = node("stings.2");
  const Vec2 where = at("stings.2");
  const Vec2 p = tubeOver(where);
  // One touch is enough. The sting drops to 250 in the same move and goes on fading to 0 by
  // itself, and the bar gains one fifth.
  move(p);
  EXPECT_EQ(sting->getOpacity(), 250);
  EXPECT_FLOAT_EQ(s->getCreamProgress(), 0.2f);
  Node* splash = node("creamSplashes.1");
  ASSERT_NE(splash, nullptr);
  EXPECT_EQ(sprite("creamSplashes.1")->getTextureName(), "carescene/rash cream_ splash.png");
  // The splash carries the number of its sting as its tag, here 2, although it is the first splash
  // made. It starts at scale 0, has grown to 1 after 0.2 s and has faded out about a second after
  // the touch.
  EXPECT_EQ(splash->getTag(), 2);
  EXPECT_EQ(splash->getLocalZOrder(), 0);
  EXPECT_NEAR(splash->getPositionX(), where.x, 1e-3);
  EXPECT_NEAR(splash->getPositionY(), where.y, 1e-3);
  EXPECT_FLOAT_EQ(splash->getScale(), 0);
  EXPECT_EQ(timesPlayed("sounds/level 2_cream sound.mp3"), 1);
  // The same sting again, while it fades: nothing new.
  frames(1);
  move(p);
  EXPECT_EQ(node("creamSplashes.2"), nullptr);
  EXPECT_FLOAT_EQ(s->getCreamProgress(), 0.2f);
  wait(0.2);
  EXPECT_FLOAT_EQ(splash->getScale(), 1);
  wait(0.9);
  EXPECT_EQ(splash->getOpacity(), 0);
  EXPECT_EQ(sting->getOpacity(), 0);
  // The sting can no longer be seen but is still there to be touched; it must not be counted a
  // second time.
  move(p);
  EXPECT_FLOAT_EQ(s->getCreamProgress(), 0.2f);

  // Beside a sting: nothing.
  move(tubeOver(at("stings.1") + Vec2{0, 60}));
  EXPECT_EQ(node("stings.1")->getOpacity(), 255);
  release({320, 480});
  EXPECT_FALSE(node("creamTube")->isVisible());
  EXPECT_EQ(node("creamTube")->getPosition(), Vec2(520.95996f, 62.421997f));
  EXPECT_TRUE(node("creamPanel")->isVisible());
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(node("stingArrows." + std::to_string(i))->isVisible()) << i;
  EXPECT_EQ(node("creamTick")->getTag(), 0);
}

TEST_F(BuddyCleaning, TheCreamTickComesAtTheReleaseAfterTheFifthSting) {
  SmallDogCleaningScene* s = openStage();
  toolsIn();
  press(at("creamPanel"));
  for (int i = 1; i <= 4; ++i) move(tubeOver(at("stings." + std::to_string(i))));
  // The release at four stings keeps the 0.8 reached so far, without a tick. The fifth sting,
  // treated after a new pick-up, adds the last 0.2.
  release({320, 480});
  EXPECT_EQ(node("creamTick")->getTag(), 0);
  press(at("creamPanel"));
  move(tubeOver(at("stings.5")));
  // Five steps of 0.2 make exactly one.
  EXPECT_EQ(s->getCreamProgress(), 1.0f);
  release({320, 480});
  EXPECT_EQ(node("creamTick")->getTag(), 1);
  EXPECT_EQ(s->getCreamProgress(), 0);
  EXPECT_EQ(s->getTickCount(), 1);
}

// ------------------------------------------------------------------ ticks, next, home, more apps

TEST_F(BuddyCleaning, NextDoesNothingUntilFullyFadedInThenLeadsToTheBathCard) {
  SmallDogCleaningScene* s = openStage();
  toolsIn();
  // The tools are used in another order than they stand in the tray, so the ticks can't depend on
  // going from left to right.
  creamDone();
  pluckerDone();
  EXPECT_EQ(s->getTickCount(), 2);
  const Vec2 next = at("nextButton");
  tap(next);
  EXPECT_EQ(StoryDialogueScene::SCENETAG, 1);
  wait(1.5);
  towelDone();
  // The third tick clears the count, so 0 stands for a completed stage here; the level's closing
  // sound confirms it.
  EXPECT_EQ(s->getTickCount(), 0);
  EXPECT_TRUE(played("sounds/level complete.mp3"));
  expectNextLeadsToBathCard(next, "SmallDogCleaningScene", 3, false);
}



}  // namespace
