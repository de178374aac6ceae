// Sammy's cleaning, played like a player: the five spiders tapped away, three thorns plucked onto the
// plate, three tufts shaved off, five stings creamed, the ticks, and the next button to the bath's
// story card; home.
#include "tests/game/CleaningFixture.h"

#include "game/frontend/StoryDialogueScene.h"
#include "game/stages/cleaning/PandaCleaningScene.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using kit::HitTest;

namespace {

// The three offsets run from the finger to the working point of a held tool, so a test puts that
// point on a target by moving the finger to target minus offset. For the plucker this means target
// + (35, -40): the grip sits 35 left of the finger and 40 above it.
constexpr Vec2 kGripFromFinger{-35, 40};
constexpr Vec2 kBladeFromFinger{-25, 75};
constexpr Vec2 kNozzleFromFinger{-43, 75};

class SammyCleaning : public CleaningFixture {
 protected:
  // The 7 is the same number that appears in the character art paths of the layout table below.
  PandaCleaningScene* openStage() { return openAs<PandaCleaningScene>("PandaCleaningScene", 7); }
  PandaCleaningScene* stage() const { return screenAs<PandaCleaningScene>(); }

  void killAllSpiders() {
    // Spiders 4 and 5 crawl on his back, 1 to 3 hang from above. All five have to go before the
    // tools arrive.
    for (const char* n : {"spiders.4", "spiders.5", "spiders.1", "spiders.2", "spiders.3"}) tapPest(n);
  }
  // The last panel arrives 2 s after the last spider and slides for 0.5 s.
  void toolsIn() {
    killAllSpiders();
    // 2 s of delay plus 0.5 s of slide make 2.5 s; the extra 0.1 s lets the slide finish before a
    // test presses a panel.
    wait(2.6);
  }

  void pluckThorn(int i) { pluckOntoPlate(i, kGripFromFinger); }
  // `passes` moves of the shaver's blade over tuft i (1..3), the finger kept down, then up.
  void shave(int i, int passes) {
    // The press on the panel takes the shaver out. Without it the moves below would have no tool
    // to carry.
    press(at("shaverPanel"));
    const Vec2 p = at("pandaTufts." + std::to_string(i)) - kBladeFromFinger;
    // One move over the tuft is one pass, so the number of moves decides how far it is shaved.
    for (int k = 0; k < passes; ++k) {
      frames(1);
      // The x offset alternates 0, 1, 0, 1, so consecutive positions differ while the blade stays
      // on the tuft.
      move(p + Vec2{static_cast<float>(k % 2), 0});
    }
    // Passes already made survive this release, so a tuft can be shaved in several calls; the
    // release is also where a finished shaver gets its tick.
    release(p);
  }
  void shaveAll() {
    for (int i = 1; i <= 3; ++i) {
      // A pass takes 3 off the arrow's opacity of 255, and 255 / 3 = 85 passes finish a tuft.
      shave(i, 85);
      wait(0.6);  // it falls off
    }
  }
  // Creams the given stings in one hold, in list order. The release uses the last finger position,
  // so the list should not be empty: p is set only inside the loop.
  void creamStings(std::initializer_list<int> numbers) {
    press(at("creamPanel"));
    Vec2 p;
    for (int i : numbers) {
      p = at("stings." + std::to_string(i)) - kNozzleFromFinger;
      move(p);
      frames(1);
    }
    release(p);
  }
};


TEST_F(SammyCleaning, SammyArrivesWithSpidersThornsTuftsAndStings) {
  openStage();
  EXPECT_TRUE(played("sounds/fly_loop.mp3"));
  // The fly loop is the one looping sound at the start. Later tests count loops again to tell when
  // the shaver's buzz begins and ends.
  EXPECT_EQ(audio().loopingEffects(), 1u);
  // A fatal assertion inside a helper returns only from that helper. The wrapper makes such a
  // failure end this test too, before the lookups below use nodes that may not be there.
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"bodyBack", "dressupscene/character/7/2.png", {316.42f, 361.39f}, 0, 1, true},
      {"body", "dressupscene/character/7/1.png", {145.14f, 213.60f}, 1, 1, true},
      {"pupilAnchor", "character/eyeballs/dot.png", {209.28f, 142.34f}, -1},
      {"pupils", "character/eyeballs/7/eyeballs.png", {0, 0}, 0},
      {"eyeWhite", "character/eyeballs/sammy_eyes white area.jpg", {211.51f, 144.47f}, -2},
      {"lipsNormal", "character/lips/7/1.png", {206.56f, 39.04f}, 0, 1, true},
      {"lipsHappy", "character/lips/7/2.png", {206.56f, 39.04f}, 1, 1, false},
      {"closedEyes", "character/eyes/7.png", {205.02f, 142.34f}, 0},
      {"squashPuff", nullptr, {320, 480}, 2},
      {"toolTray", "cleaningscene/turtle/tray.png", kAnyPlace, 0},
      {"pluckerPanel", "cleaningscene/smalldog/plucker_golden_panel.png", {640 + 105.02f, 64.67f}, 1, 1, true},
      {"pluckerTick", "cleaningscene/luna/tick icon.png", {126.46f, 10.95f}, 1, 1, false, 0},
      {"plucker", "cleaningscene/kantaplucker.png", {105.02f, 64.67f}, 1, 1, true, 0},
      {"pluckerHolding", "cleaningscene/turtle/wood_plucker2.png", kAnyPlace, 0},
      {"woodPieces.1", "cleaningscene/turtle/wood piece_turtle.png", {311.62f, -123.00f}, 3, 1, true},
      {"woodPieces.2", "cleaningscene/turtle/wood piece_turtle.png", {109.04f, 268.74f}, 3, 1, true},
      {"woodPieces.3", "cleaningscene/turtle/wood piece_turtle.png", {133.31f, -12.60f}, 3, 1, true},
      {"woodArrows.1", "cleaningscene/arrow_icon.png", {311.62f, -123.00f}, 3},
      {"woodPlate", "cleaningscene/tray.png", {-75, 0.374394f * 960}, 0},
      {"plateWood", "cleaningscene/turtle/wood piece_turtle.png", {0.75f * 150, 0.5f * 90}, 0, 1, false},
      {"shaverPanel", "cleaningscene/panda/shaver_panel.png", {640 + 319.67f, 67.81f}, 1, 1, true},
      {"shaverTick", "cleaningscene/luna/tick icon.png", {106.43f, 17.84f}, 1, 1, false, 0},
      {"shaver", "cleaningscene/pugdog/shaver.png", {319.67f, 67.81f}, 1, 1, false, 0},
      {"shaveParticle", nullptr, {50, 0}, -1, std::nullopt, false},
      {"pandaTufts.1", "cleaningscene/panda/Hair Panda_1.png", {403.98f, 288.85f}, 1, 1, true},
      {"pandaTufts.2", "cleaningscene/panda/Hair Panda_2.png", {351.60f, 60.91f}, 1, 1, true},
      {"pandaTufts.3", "cleaningscene/panda/Hair Panda_1.png", {45.40f, 174.11f}, 1, 1, true},
      {"tuftArrows.1", "cleaningscene/arrow_icon.png", kAnyPlace, 3, std::nullopt, false, 1},
      {"creamPanel", "carescene/trixie/skin tube_panel.png", {640 + 517.90f, 65.46f}, 2, 1, true},
      {"creamTick", "cleaningscene/luna/tick icon.png", {120.62f, 19.93f}, 1, 1, false, 0},
      {"creamTube", "carescene/rash_cream open.png", {517.90f, 65.46f}, 2, 1, false, 0},
      {"stings.1", "cleaningscene/smalldog/bees_wound.png", {206.51f, 267.56f}, 1, 1, true},
      {"stings.4", "cleaningscene/smalldog/bees_wound.png", {167.51f, 179.88f}, 1, 1, true},
      {"stings.5", "cleaningscene/smalldog/bees_wound.png", {141.52f, 116.01f}, 1, 1, true},
      {"stingArrows.1", "carescene/arrow_icon.png", {213.51f, 267.56f}, 3, std::nullopt, false},
      {"stingArrows.5", "carescene/arrow_icon.png", {148.52f, 116.01f}, 3, std::nullopt, false},
      {"homeButton", "common/homebtn.png", {58.06691f, 798}, 0, 1, true},
      {"nextButton", "cleaningscene/nextbtn.png", {640 - 58.06691f, 798}, 0, 1, true},
      {"moreAppsButton", "mainscene/moreapps.png", {175.72394f, 798}, 0, std::nullopt, true},
      {"barFrame", "cleaningscene/bar/1.png", {320, 798}, 10, std::nullopt, false},
  }));
  // The thorns, tufts and stings hang on one of these two nodes, so their positions in the table
  // are local to the body or its back, not screen positions.
  EXPECT_EQ(node("body")->getParent()->getName(), "bodyBack");
  EXPECT_EQ(node("body")->getAnchorPoint(), Vec2(0.5f, 0));
  // The plucker is hidden by opacity while its visible flag stays on, unlike the shaver and the
  // cream tube, which are hidden by the flag. Checking isVisible() alone would miss a plucker that
  // shows too early.
  EXPECT_EQ(node("plucker")->getOpacity(), 0);
  EXPECT_EQ(node("pluckerHolding")->getOpacity(), 0);
  EXPECT_EQ(node("woodArrows.2")->getOpacity(), 0);
  EXPECT_EQ(node("nextButton")->getOpacity(), 0);
  EXPECT_LT(node("toolTray")->getPositionY(), 0);
  // Holds what is checked here apart from the layout table: parent, turn and mirroring.
  struct Placing {
    const char* name;
    const char* parent;
    float rotation;
    bool flipX;
  };
  for (const Placing& t : {Placing{"woodPieces.1", "body", 7, false}, Placing{"woodPieces.2", "body", 0, false},
                           Placing{"woodPieces.3", "body", -15, true}, Placing{"pandaTufts.1", "body", 0, false},
                           Placing{"pandaTufts.2", "body", 0, false}, Placing{"pandaTufts.3", "bodyBack", 0, true},
                           Placing{"stings.3", "body", 0, false}, Placing{"stings.4", "bodyBack", 0, false}}) {
    // Adds the node's name to a failure message, as the rows share the same three checks.
    SCOPED_TRACE(t.name);
    EXPECT_EQ(node(t.name)->getParent()->getName(), t.parent);
    EXPECT_FLOAT_EQ(node(t.name)->getRotation(), t.rotation);
    EXPECT_EQ(sprite(t.name)->isFlipX(), t.flipX);
  }
  // The eyes blink every 3.7 s.
  wait(3.15);
  EXPECT_GT(node("closedEyes")->getOpacity(), 200);
}

// ------------------------------------------------------------------ spiders

TEST_F(SammyCleaning, HangingSpidersDropIntoTheUpperMiddleAndCrawlersWalkTheBack) {
  openStage();
  expectHangingSpiders(1);
  // The crawlers are children of his back, so they move in its local space, while the hanging
  // spiders below are measured in screen positions through at().
  for (int i = 4; i <= 5; ++i) {
    const std::string n = "spiders." + std::to_string(i);
    EXPECT_EQ(node(n)->getParent()->getName(), "bodyBack") << n;
    EXPECT_EQ(node(n)->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(node(n)->getScale(), 0.8f);
  }
  EXPECT_NEAR(node("spiders.4")->getRotation(), -45, 1e-3);
  // Over 20 s every hanging spider stays on its column, comes no lower than 0.7 W (not 0.7 H) and
  // climbs back above the top edge between drops.
  float lowest[3] = {2000, 2000, 2000};
  // 20 s at 60 frames a second is 1200 steps. Looking after every frame catches a brief overshoot
  // that a check at the end would miss.
  for (int f = 0; f < 20 * 60; ++f) {
    frames(1);
    for (int i = 0; i < 3; ++i) {
      const Vec2 p = at("spiders." + std::to_string(i + 1));
      // The columns lie between 0.175 x 640 = 112 and 0.875 x 640 = 560; the 0.01 allows for float
      // rounding.
      ASSERT_GE(p.x, 0.175f * 640 - 0.01f);
      ASSERT_LT(p.x, 0.875f * 640 + 0.01f);
      // The screen is 960 high, so a spider may rise at most 100 above its top edge.
      ASSERT_LE(p.y, 1060.01f);
      lowest[i] = std::min(lowest[i], p.y);
    }
    // Frame index 270, about 4.5 s in, is one sample of spider 4's walk; the 2 point tolerance
    // absorbs a small timing difference.
    if (f == 4.5 * 60) {
      EXPECT_NEAR(node("spiders.4")->getPositionX(), 200.39f, 2);
      EXPECT_NEAR(node("spiders.4")->getPositionY(), 170.36f, 2);
    }
  }
  for (float y : lowest) {
    // The lowest point of a drop falls between 0.7 x 640 = 448 and 0.85 x 640 = 544. A limit taken
    // from the height would start at 0.7 x 960 = 672 and fail here.
    EXPECT_GE(y, 448 - 0.01f);
    EXPECT_LT(y, 544);
  }
}



// ------------------------------------------------------------------ plucker and thorns

TEST_F(SammyCleaning, ThePluckerCarriesOneThornAtATimeOntoThePlate) {
  PandaCleaningScene* s = openStage();
  toolsIn();
  // Forgets the sounds made so far, so that played() below can only be satisfied by what the
  // plucker does.
  audio().clearCalls();
  press(at("pluckerPanel"));
  EXPECT_EQ(node("plucker")->getOpacity(), 255);
  // Tag 1 marks a tool in the hand and 0 a tool at rest. On the tick nodes the same values mean
  // landed and not landed yet.
  EXPECT_EQ(node("plucker")->getTag(), 1);
  EXPECT_FALSE(node("pluckerPanel")->isVisible());
  EXPECT_TRUE(played("sounds/tool_pick_up.mp3"));
  frames(1);
  EXPECT_EQ(node("woodArrows.2")->getOpacity(), 255);

  // The thorn is taken during the move, as soon as the grip reaches it; no touch end is needed.
  // The empty plucker is then swapped for the picture of one holding a thorn.
  move(at("woodPieces.1") - kGripFromFinger);
  EXPECT_FALSE(node("woodPieces.1")->isVisible());
  EXPECT_EQ(node("plucker")->getOpacity(), 0);
  EXPECT_EQ(node("pluckerHolding")->getOpacity(), 255);
  EXPECT_TRUE(played("sounds/birthday_candle pick up.mp3"));
  wait(1.05);
  // Taking a thorn calls the plate in from x -75 to 64, which is done within the 1.05 s wait.
  EXPECT_NEAR(node("woodPlate")->getPositionX(), 64, 1e-3);
  // Over another thorn with one held: nothing is taken.
  move(at("woodPieces.2") - kGripFromFinger);
  EXPECT_TRUE(node("woodPieces.2")->isVisible());
  // Anywhere but the plate: nothing is dropped.
  move({400, 500});
  EXPECT_EQ(s->getPiecesRemoved(), 0);
  move(at("woodPlate") - kGripFromFinger);
  // The drop also happens during the move. The same hold goes on with an empty plucker, ready for
  // the next thorn.
  EXPECT_EQ(s->getPiecesRemoved(), 1);
  EXPECT_TRUE(node("plateWood")->isVisible());
  EXPECT_EQ(node("pluckerHolding")->getOpacity(), 0);
  EXPECT_EQ(node("plucker")->getOpacity(), 255);
  // Still on the plate as it leaves: the plate's thorn must go before another is dropped.
  move(at("woodPlate") - kGripFromFinger + Vec2{1, 0});
  EXPECT_EQ(s->getPiecesRemoved(), 1);
  release({400, 500});
  EXPECT_EQ(node("plucker")->getTag(), 0);
  EXPECT_EQ(node("plucker")->getOpacity(), 0);
  EXPECT_EQ(node("plucker")->getPosition(), Vec2(105.02f, 64.67f));
  EXPECT_TRUE(node("pluckerPanel")->isVisible());
  wait(1.05);
  EXPECT_NEAR(node("woodPlate")->getPositionX(), -75, 1e-3);
  // The thorn on the plate is cleared once the plate has slid out, which makes room for the next
  // drop.
  EXPECT_FALSE(node("plateWood")->isVisible());
  // One thorn of three is not enough for the tick, even after a release.
  EXPECT_EQ(node("pluckerTick")->getTag(), 0);
}

TEST_F(SammyCleaning, AnEmptyPluckerAtTheLeftEdgeDropsNothing) {
  PandaCleaningScene* s = openStage();
  toolsIn();
  // The plate waits just off screen; the jaws of an empty plucker reach it from the left edge.
  press(at("pluckerPanel"));
  // With the finger at (10, 319.4) the grip is at (-25, 359.4), level with the plate, whose centre
  // waits at x -75. Only the missing thorn prevents a drop.
  move(Vec2{10, 0.374394f * 960 - 40});
  EXPECT_EQ(s->getPiecesRemoved(), 0);
  EXPECT_FALSE(node("plateWood")->isVisible());
  release(Vec2{10, 320});
}

TEST_F(SammyCleaning, AThornHeldAtTheReleaseStaysInThePluckerForTheNextPickUp) {
  PandaCleaningScene* s = openStage();
  toolsIn();
  press(at("pluckerPanel"));
  move(at("woodPieces.3") - kGripFromFinger);
  release({400, 500});
  wait(1.05);
  // The release puts the plucker back but keeps its thorn, so the holding picture stays shown and
  // the thorn is not returned to the body.
  EXPECT_EQ(node("pluckerHolding")->getOpacity(), 255);
  EXPECT_NEAR(node("woodPlate")->getPositionX(), 64, 1e-3);  // the plate waits
  EXPECT_FALSE(node("woodPieces.3")->isVisible());
  press(at("pluckerPanel"));
  const Vec2 p = at("woodPlate") - kGripFromFinger;
  // The second press brings out the plucker with its thorn still in it, so moving straight to the
  // plate is enough to count it.
  move(p);
  release(p);
  EXPECT_EQ(s->getPiecesRemoved(), 1);
}

TEST_F(SammyCleaning, TheThirdThornOnThePlateLandsThePluckersTickAtTheRelease) {
  PandaCleaningScene* s = openStage();
  toolsIn();
  pluckThorn(1);
  pluckThorn(2);
  press(at("pluckerPanel"));
  move(at("woodPieces.3") - kGripFromFinger);
  // The plate needs this time to slide in; a move made earlier would not find it at its resting
  // place.
  wait(1.05);
  move(at("woodPlate") - kGripFromFinger);
  EXPECT_EQ(s->getPiecesRemoved(), 3);
  // The third drop brings the count to 3, but the tick waits for the finger to lift.
  EXPECT_EQ(node("pluckerTick")->getTag(), 0);
  audio().clearCalls();
  release({400, 500});
  EXPECT_EQ(node("pluckerTick")->getTag(), 1);
  // Landing the tick resets the piece count, so the count 3 can be seen only between the last drop
  // and the release.
  EXPECT_EQ(s->getPiecesRemoved(), 0);
  EXPECT_TRUE(played("sounds/task complete task.mp3"));
  frames(1);
  EXPECT_TRUE(node("lipsHappy")->isVisible());  // the smile comes with the tick
  EXPECT_EQ(s->getTickCount(), 1);
}

// ------------------------------------------------------------------ shaver and tufts

TEST_F(SammyCleaning, TheShaverTakesEightyFivePassesAndTuftsTrembleOnlyUnderIt) {
  PandaCleaningScene* s = openStage();
  toolsIn();
  audio().clearCalls();
  press(at("shaverPanel"));
  EXPECT_TRUE(node("shaver")->isVisible());
  EXPECT_EQ(node("shaver")->getTag(), 1);
  EXPECT_FALSE(node("shaverPanel")->isVisible());
  EXPECT_TRUE(played("sounds/level 1_shaver.mp3"));
  // One loop here and none after the release show that the buzz is the only loop left: the flies'
  // sound ended with the spiders.
  EXPECT_EQ(audio().loopingEffects(), 1u);
  for (int i = 1; i <= 3; ++i) EXPECT_TRUE(node("tuftArrows." + std::to_string(i))->isVisible());

  const Vec2 over2 = at("pandaTufts.2") - kBladeFromFinger;
  // The finger stays on one spot, yet the ten moves count as ten passes: it is the move event that
  // counts, not the distance.
  for (int k = 0; k < 10; ++k) {
    frames(1);
    move(over2);
  }
  // Ten passes at 3 each take 30 off. The arrow fades as the tuft is shaved and so shows how much
  // is left.
  EXPECT_EQ(node("tuftArrows.2")->getOpacity(), 255 - 30);
  EXPECT_EQ(s->getShaveTarget(), node("pandaTufts.2"));
  auto* hair = dynamic_cast<ParticleSystem*>(node("shaveParticle"));
  ASSERT_NE(hair, nullptr);
  EXPECT_TRUE(hair->isVisible());
  EXPECT_TRUE(hair->isActive());
  EXPECT_EQ(hair->getStartColor(), (Color4F{1, 1, 1, 1}));  // Sammy's white tuft
  // The trembling is a running action on the tuft, so counting actions tells which tuft is being
  // shaved.
  EXPECT_GT(node("pandaTufts.2")->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(node("pandaTufts.1")->getNumberOfRunningActions(), 0u);

  // Off the tuft: it stops trembling and the hair stops flying.
  move({600, 600});
  EXPECT_EQ(node("pandaTufts.2")->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(s->getShaveTarget(), nullptr);
  EXPECT_FALSE(hair->isVisible());

  // A black tuft sheds black hair.
  frames(1);
  // This single move is also a pass, but on tuft 1, so it adds nothing to the 85 that tuft 2
  // needs.
  move(at("pandaTufts.1") - kBladeFromFinger);
  EXPECT_EQ(hair->getStartColor(), (Color4F{0, 0, 0, 1}));

  // The release keeps what was shaved; the arrows hide, the buzz ends.
  release({600, 600});
  EXPECT_EQ(node("shaver")->getTag(), 0);
  EXPECT_FALSE(node("shaver")->isVisible());
  EXPECT_TRUE(node("shaverPanel")->isVisible());
  EXPECT_EQ(node("shaver")->getPosition(), Vec2(319.67f, 67.81f));
  EXPECT_FALSE(node("tuftArrows.2")->isVisible());
  EXPECT_EQ(node("pandaTufts.1")->getNumberOfRunningActions(), 0u);
  EXPECT_EQ(audio().loopingEffects(), 0u);

  // 85 passes in all shave a tuft off: it falls off the screen and stays counted.
  shave(2, 75);
  // The 10 passes before the release and these 75 make 85, and 85 x 3 = 255 takes the arrow to 0.
  EXPECT_EQ(node("tuftArrows.2")->getOpacity(), 0);
  EXPECT_EQ(s->getTuftsShaved(), 1);
  wait(0.6);
  EXPECT_LT(at("pandaTufts.2").y, 0);
  // at() now gives the tuft's place below the screen, so the blade follows it there. A tuft that
  // is already off must not be counted twice.
  shave(2, 5);
  EXPECT_EQ(s->getTuftsShaved(), 1);
}

TEST_F(SammyCleaning, TheShaversTickLandsOnTheReleaseAfterTheThirdTuft) {
  PandaCleaningScene* s = openStage();
  toolsIn();
  shave(1, 85);
  wait(0.6);
  shave(3, 85);
  wait(0.6);
  EXPECT_EQ(node("shaverTick")->getTag(), 0);
  // shave() ends with a release, so the tick can be checked at once, without waiting for the tuft
  // to fall.
  shave(2, 85);
  EXPECT_EQ(node("shaverTick")->getTag(), 1);
  // Like the thorn count, the tuft count goes back to 0 when the tick lands.
  EXPECT_EQ(s->getTuftsShaved(), 0);
  frames(1);
  EXPECT_TRUE(node("lipsHappy")->isVisible());  // the smile comes with the tick
  EXPECT_EQ(s->getTickCount(), 1);
}

// ------------------------------------------------------------------ cream and stings

TEST_F(SammyCleaning, CreamGoesOnEachStingOnceAndFillsTheHiddenBar) {
  PandaCleaningScene* s = openStage();
  toolsIn();
  audio().clearCalls();
  // The press is deliberately off the panel's centre, to show that the tube jumps to the finger
  // instead of appearing at its resting place.
  const Vec2 grab = at("creamPanel") + Vec2{10, 5};
  press(grab);
  EXPECT_TRUE(played("sounds/tool_pick_up.mp3"));
  EXPECT_TRUE(node("creamTube")->isVisible());
  EXPECT_EQ(node("creamTube")->getTag(), 1);
  EXPECT_EQ(node("creamTube")->getPosition(), grab);
  EXPECT_FALSE(node("creamPanel")->isVisible());
  frames(1);
  EXPECT_TRUE(node("stingArrows.3")->isVisible());

  const Vec2 p = at("stings.2") - kNozzleFromFinger;
  move(p);
  // The first cream takes the sting from 255 to 250 at once, and the fade to 0 follows over the
  // next second. The value 250 therefore marks a sting that has just been creamed.
  EXPECT_EQ(node("stings.2")->getOpacity(), 250);
  Node* splash = node("creamSplashes.1");
  ASSERT_NE(splash, nullptr);
  // The splash is named by order of creation but tagged with its sting's number: the first splash
  // belongs to sting 2.
  EXPECT_EQ(splash->getTag(), 2);
  EXPECT_EQ(splash->getLocalZOrder(), 0);
  EXPECT_EQ(splash->getPosition(), at("stings.2"));
  EXPECT_FLOAT_EQ(splash->getScale(), 0);
  EXPECT_TRUE(played("sounds/level 2_cream sound.mp3"));
  // Five stings share the bar, so one is worth 1 / 5 = 0.2.
  EXPECT_FLOAT_EQ(s->getCreamProgress(), 0.2f);
  // Creaming the same sting again does nothing.
  frames(1);
  move(p + Vec2{1, 0});
  EXPECT_FLOAT_EQ(s->getCreamProgress(), 0.2f);
  EXPECT_EQ(node("creamSplashes.2"), nullptr);
  wait(1.05);
  EXPECT_EQ(node("stings.2")->getOpacity(), 0);
  // By now the splash has grown from scale 0 to 1 and faded out again, so it is still in the scene
  // but cannot be seen.
  EXPECT_FLOAT_EQ(splash->getScale(), 1);
  EXPECT_EQ(splash->getOpacity(), 0);
  EXPECT_NEAR(node("barFill")->getScaleY(), 0.2f, 1e-4);
  // The bar fills without being shown, and the more apps button keeps its place in the top row.
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_TRUE(node("moreAppsButton")->isVisible());

  release(p);
  EXPECT_EQ(node("creamTube")->getTag(), 0);
  EXPECT_FALSE(node("creamTube")->isVisible());
  EXPECT_EQ(node("creamTube")->getPosition(), Vec2(517.90f, 65.46f));
  EXPECT_TRUE(node("creamPanel")->isVisible());
  EXPECT_FALSE(node("stingArrows.3")->isVisible());
  EXPECT_EQ(node("creamTick")->getTag(), 0);
}

TEST_F(SammyCleaning, OneMoveOverSeveralStingsCreamsThemAll) {
  PandaCleaningScene* s = openStage();
  toolsIn();
  // Stings 4 and 5 put under the nozzle together.
  node("stings.5")->setPosition(node("stings.4")->getPosition());
  press(at("creamPanel"));
  move(at("stings.4") - kNozzleFromFinger);
  EXPECT_EQ(node("stings.4")->getOpacity(), 250);
  EXPECT_EQ(node("stings.5")->getOpacity(), 250);
  // One move is worth 2 x 0.2 = 0.4 here: the search goes on after the first sting it finds.
  EXPECT_FLOAT_EQ(s->getCreamProgress(), 0.4f);
  // Walked from the last sting to the first.
  EXPECT_EQ(node("creamSplashes.1")->getTag(), 5);
  EXPECT_EQ(node("creamSplashes.2")->getTag(), 4);
  release({300, 300});
}

TEST_F(SammyCleaning, FiveStingsLandTheCreamTickAtTheRelease) {
  PandaCleaningScene* s = openStage();
  toolsIn();
  // Two holds of three and two stings show that progress carries over a release: 3 / 5, then 5 /
  // 5.
  creamStings({1, 2, 3});
  creamStings({4, 5});
  EXPECT_FLOAT_EQ(s->getCreamProgress(), 1);
  EXPECT_EQ(node("creamTick")->getTag(), 1);
  frames(1);
  EXPECT_TRUE(node("lipsHappy")->isVisible());  // the smile comes with the tick
  EXPECT_EQ(node("stingArrows.1")->getOpacity(), 0);
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_TRUE(node("moreAppsButton")->isVisible());
  wait(0.3);
  // The fill is animated and trails the progress value, which was already 1 at the release; 0.3 s
  // is enough for it to catch up.
  EXPECT_NEAR(node("barFill")->getScaleY(), 1, 1e-4);
  EXPECT_EQ(s->getTickCount(), 1);
}

// ------------------------------------------------------------------ completion and the top bar

TEST_F(SammyCleaning, ThreeToolsInAnyOrderRevealNextWhichLeadsToTheBathCard) {
  PandaCleaningScene* s = openStage();
  toolsIn();
  // The tools are used in the reverse of their tray order, so the next button cannot depend on a
  // fixed sequence. The plucker's tick is the one that completes the set.
  creamStings({1, 2, 3, 4, 5});
  shaveAll();
  for (int i = 1; i <= 3; ++i) pluckThorn(i);
  EXPECT_EQ(node("pluckerTick")->getTag(), 1);
  EXPECT_EQ(s->getTickCount(), 0);  // the reveal resets it
  EXPECT_TRUE(played("sounds/level complete.mp3"));
  const Vec2 next = at("nextButton");
  // A tap during the fade must not leave the scene. The check runs only while the button is still
  // fading, as it would make no sense on a fully shown one.
  if (node("nextButton")->getOpacity() < 255) expectNextIgnoredWhileFading(next, "PandaCleaningScene");
  wait(1.1);
  ASSERT_EQ(node("nextButton")->getOpacity(), 255);
  audio().clearCalls();
  tap(next);
  EXPECT_TRUE(played("sounds/btnsound.mp3"));
  // The tag chooses which story card opens next; 2 is the bath's.
  EXPECT_EQ(StoryDialogueScene::SCENETAG, 2);
  expectSlideInToStoryCard();
}



}  // namespace
