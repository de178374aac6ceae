// The stage kit on its own: a small probe stage built from the kit's pieces with values of its own,
// driven through touches and time like a scene, plus the pieces that need no scene at all.
#include "tests/game/GameFixture.h"

#include <cmath>
#include <set>

#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/frontend/SelectionScene.h"
#include "game/frontend/StoryDialogueScene.h"
#include "game/stages/kit/FrameAnimation.h"
#include "game/stages/kit/HintArrows.h"
#include "game/stages/kit/HitTest.h"
#include "game/stages/kit/PatientVoice.h"
#include "game/stages/kit/RandomWanderer.h"
#include "game/stages/kit/StageParticles.h"
#include "game/stages/kit/StageScene.h"
#include "game/stages/kit/TaskTick.h"
#include "game/stages/kit/ToolPanel.h"
#include "game/stages/kit/WipeRule.h"

using namespace engine;

namespace {

// A stage with three panels and nothing else of its own, so the kit's rules can be watched alone.
class KitProbe : public kit::StageScene {
 public:
  // Static because openProbe() creates the probe without arguments. The constructor hands these
  // rules to the stage, so a test has to change them before it opens a probe.
  static kit::StageRules nextRules;
  // Read while init() builds the top bar, so this too must be set before openProbe().
  static kit::TopBarRules nextBar;

  KitProbe() : kit::StageScene(nextRules) {}
  // A failed beginStage() ends init() before any piece is built. Otherwise finishStage() comes
  // last, once figure, panels, top bar, progress bar and sparkle exist.
  bool init() override {
    if (!beginStage("cleaningscene/bg.jpg")) return false;
    kit::FigureLayout layout;
    layout.bodyAt = {320, 480};
    layout.eyesAt = layout.eyeWhiteAt = {240, 390};
    layout.closedEyesAt = {235, 395};
    layout.lipsNormalAt = {239, 298};
    layout.lipsHappyAt = {236, 311};
    figure.build(this, layout, character);
    figure.startBlink();
    // The panels stand at x = 100, 300 and 500, with start equal to home, so they rest in place
    // unless a test moves them. Their node names count from 1 (panel1, tick1), while the array
    // counts from 0.
    for (int i = 0; i < 3; ++i) {
      const std::string n = std::to_string(i + 1);
      panels[i].build(this, {.name = "panel" + n, .file = "cleaningscene/luna/gloves_panel.png", .start = {100.0f + 200 * i, 100},
                             .home = {100.0f + 200 * i, 100}, .z = 0, .tickName = "tick" + n, .tickAt = {.xOfPanelWidth = 0.9f}});
    }
    topBar.build(this, winSize, nextBar);
    bar.build(this);
    sparkle = kit::StageParticles::sparkle(this, {1, 1, 1, 1}, {1, 1, 1, 1});
    finishStage();
    return true;
  }
  // A touch starts the lips wherever it lands and is then offered to all three buttons in turn.
  // Each button's own rule decides whether it answers.
  void onTouchesBegan(const TouchSet& t) override {
    const Vec2 p = touchPoint(t);
    LipsStartBlink();
    topBar.touchNext(p);
    topBar.touchHome(p);
    topBar.touchMoreApps(p);
  }
  void onTouchesMoved(const TouchSet& t) override { figure.gazeFollow(touchPoint(t), winSize); }
  // Runs both resets without asking whether the finger moved, so a plain tap also recentres the
  // pupils.
  void onTouchesEnded(const TouchSet&) override {
    figure.chatterStop();
    figure.gazeReset();
  }

  kit::ToolPanel panels[3];
  kit::PatientFigure& face() { return figure; }
  kit::ProgressBar& progress() { return bar; }
};
kit::StageRules KitProbe::nextRules;
kit::TopBarRules KitProbe::nextBar;

class StageKit : public GameFixture {
 protected:
  // The rules are static and would leak from one test into the next, so both are set afresh here.
  // A test then changes only the field it is about. The goal of 3 matches the probe's three
  // panels.
  void SetUp() override {
    GameFixture::SetUp();
    KitProbe::nextRules = {.analyticsName = "Probe_Sen", .tickGoal = 3, .tickMakesHappy = true};
    KitProbe::nextBar = {};
  }
  // Puts the probe into a scene whose class name is the one the tests expect from screen(). One
  // frame has already run when it returns, so clocks started in init() stand at 1/60 s, which the
  // blink test counts on.
  KitProbe* openProbe() {
    Scene* s = Scene::create();
    s->setClassName("KitProbe");
    KitProbe* probe = createObject<KitProbe>();
    s->addChild(probe);
    Director::getInstance()->runWithScene(s);
    frames(1);
    return probe;
  }
  // Gives the three panel ticks in a row, which meets the goal of 3 from SetUp(). It works once
  // per probe and only from a count of zero, because a tick already given is ignored.
  void revealNext(KitProbe* probe) {
    for (int i = 0; i < 3; ++i) probe->showtooltick(probe->panels[i].tick);
  }
};

// ------------------------------------------------------------------ scene shell, bar, figure

TEST_F(StageKit, ShellSendsTheAnalyticsNameAndStartsWithTheMoreAppsButtonInTheTopLine) {
  openProbe();
  const std::string name = "Probe_Sen";
  EXPECT_TRUE(hostCalled("SendFlurryinfo", &name));
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_FALSE(node("barFill")->isVisible());
  EXPECT_TRUE(node("moreAppsButton")->isVisible());
  // The next button is in the scene from the start but fully transparent, so tests can read its
  // position before it is revealed.
  EXPECT_EQ(node("nextButton")->getOpacity(), 0);
  Node* banner = node("bannerBackdrop");
  EXPECT_FLOAT_EQ(banner->getPositionY(), 960);
  EXPECT_FLOAT_EQ(banner->getScaleY(), 0.9f);
  EXPECT_EQ(banner->getLocalZOrder(), 11);
}

TEST_F(StageKit, BarAndMoreAppsTakeTurnsAndTheFillGrowsToTheRight) {
  KitProbe* probe = openProbe();
  // Showing the bar hides the more-apps button, and hidebar() brings it back; the two are not
  // shown together.
  probe->showbar();
  EXPECT_TRUE(node("barFrame")->isVisible());
  EXPECT_FALSE(node("moreAppsButton")->isVisible());
  // The hidden more-apps button takes no touches.
  tap(node("moreAppsButton")->getPosition());
  EXPECT_FALSE(hostCalled("ShowChartboost"));
  // Half full is a telling value: a fill growing from the left then has its centre left of the
  // frame's centre, while a full bar would have both centres in about the same place.
  probe->progress().setFill(0.5f);
  const Rect fill = node("barFill")->getWorldBoundingBox();
  const Rect frame = node("barFrame")->getWorldBoundingBox();
  EXPECT_GT(fill.size.width, fill.size.height);  // lying on its side
  EXPECT_LT(fill.center().x, frame.center().x);  // grown from the left end
  probe->hidebar();
  EXPECT_TRUE(node("moreAppsButton")->isVisible());
  EXPECT_FALSE(node("barFill")->isVisible());
}

TEST_F(StageKit, FigureFilesFollowThePatient) {
  struct Case {
    int patient;
    const char* body;
    const char* eyeWhite;
  };
  // Patients 1 and 4 share one eye white, while 5, 6 and 7 have files of their own, and their
  // endings differ between png and jpg. The pupils and lips follow a plain pattern with the
  // patient's number as the folder.
  const Case cases[] = {{1, "character/1.png", "character/eyeballs/eyeback.jpg"},
                        {4, "character/4.png", "character/eyeballs/eyeback.jpg"},
                        {5, "character/5.png", "character/eyeballs/sandy_eyes white area.png"},
                        {6, "character/6.png", "character/eyeballs/pony_eyes white area.png"},
                        {7, "character/7.png", "character/eyeballs/sammy_eyes white area.jpg"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.patient);
    // Must be set before the probe opens, since the figure picks its files while init() builds it.
    SelectionScene::characterseleted = c.patient;
    openProbe();
    EXPECT_EQ(sprite("body")->getTextureName(), c.body);
    EXPECT_EQ(sprite("eyeWhite")->getTextureName(), c.eyeWhite);
    EXPECT_EQ(sprite("pupils")->getTextureName(), "character/eyeballs/" + std::to_string(c.patient) + "/eyeballs.png");
    EXPECT_EQ(sprite("lipsHappy")->getTextureName(), "character/lips/" + std::to_string(c.patient) + "/2.png");
    EXPECT_EQ(node("eyeWhite")->getLocalZOrder(), -2);
    EXPECT_EQ(node("pupilAnchor")->getLocalZOrder(), -1);
    EXPECT_FALSE(node("lipsHappy")->isVisible());
    // Closes this patient's scene, so the next round starts from an empty director and looks up
    // only its own nodes.
    Director::getInstance()->reset();
  }
}

TEST_F(StageKit, EyesBlinkEvery3Point7Seconds) {
  openProbe();  // one frame has run
  Node* lids = node("closedEyes");
  EXPECT_EQ(lids->getOpacity(), 0);
  // With the first frame this makes 2.967 s, just short of the 3 s for which the eyes stay open.
  wait(2.95);
  EXPECT_EQ(lids->getOpacity(), 0);
  wait(0.05);  // 3.017 s: closing
  EXPECT_GT(lids->getOpacity(), 0);
  wait(0.2);
  EXPECT_EQ(lids->getOpacity(), 255);
  wait(0.5);  // 3.717 s: open again
  EXPECT_EQ(lids->getOpacity(), 0);
  // One cycle is 3 s open plus 0.7 s for the blink, so the second blink starts at 3.7 + 3 = 6.7 s,
  // one frame before this point.
  wait(3.0);  // 6.717 s: the second blink has begun
  EXPECT_GT(lids->getOpacity(), 0);
  wait(0.1);
  EXPECT_EQ(lids->getOpacity(), 255);
}

TEST_F(StageKit, PupilsFollowTheFingerUnclampedAndRecentreOnRelease) {
  openProbe();
  Node* anchor = node("pupilAnchor");
  Node* pupils = node("pupils");
  const Vec2 far{600, 100};
  // The press is far from the point moved to, so the check below would fail if the pupils followed
  // the distance travelled instead of the finger's position.
  press({600, 900});
  move(far);
  const Vec2 local = anchor->convertToNodeSpace(far);
  // The finger is measured in the anchor's space and scaled down: 640 points across give a shift
  // of 30, and 960 up give 20. A finger 320 points right of the anchor moves the pupils by 15. No
  // limit is applied.
  EXPECT_NEAR(pupils->getPositionX(), local.x / 640 * 30, 1e-3);
  EXPECT_NEAR(pupils->getPositionY(), local.y / 960 * 20, 1e-3);
  release(far);
  wait(0.25);
  EXPECT_NEAR(pupils->getPositionX(), 0, 1e-3);
  EXPECT_NEAR(pupils->getPositionY(), 0, 1e-3);

  // A tap without any move recentres too (the pupils are already there and stay).
  tap(Vec2{50, 500});
  // The pupils already sit at zero, so their position could not show that the release did
  // anything. The running action does.
  EXPECT_GT(pupils->getNumberOfRunningActions(), 0u);
  wait(0.25);
  EXPECT_EQ(pupils->getPosition(), Vec2(0, 0));
}

TEST_F(StageKit, LipsWobbleWhileTouchedAndStopWhereTheyAre) {
  openProbe();
  Node* lips = node("lipsNormal");
  press({50, 500});
  frames(3);  // 0.05 s: squeezed to 0.9
  EXPECT_NEAR(lips->getScaleY(), 0.9f, 1e-3);
  EXPECT_FLOAT_EQ(lips->getScaleX(), 1);
  release({50, 500});
  // Read straight after the release, before any frame. Stopping leaves the lips at whatever scale
  // they had reached and does not set them back to 1.
  const float stoppedAt = lips->getScaleY();
  frames(10);
  EXPECT_FLOAT_EQ(lips->getScaleY(), stoppedAt);
  EXPECT_EQ(lips->getNumberOfRunningActions(), 0u);
}

TEST_F(StageKit, HappyReactionSwapsTheLipsThenTheVoiceAndSparkleFollow) {
  KitProbe* probe = openProbe();
  auto* sparkle = static_cast<ParticleSystem*>(node("sparkle"));
  EXPECT_FALSE(sparkle->isActive());
  probe->BabyGetshappy();
  frames(1);
  EXPECT_FALSE(node("lipsNormal")->isVisible());
  EXPECT_TRUE(node("lipsHappy")->isVisible());
  // Now 0.167 s into the reaction: the lips have changed but the voice is still waiting. At 0.267
  // s, after the next wait, both voice and sparkle have started.
  wait(0.15);
  EXPECT_FALSE(played("sounds/cat.mp3"));
  wait(0.1);
  EXPECT_TRUE(played("sounds/cat.mp3"));
  EXPECT_TRUE(sparkle->isActive());
  wait(0.9);  // 1.1 s after the smile began
  EXPECT_TRUE(node("lipsNormal")->isVisible());
  EXPECT_FALSE(node("lipsHappy")->isVisible());
}

TEST_F(StageKit, EachPatientHasItsVoice) {
  // Patients 1 and 2 share a voice, and so do 5 and 7. The numbers 0 and 8 lie just outside the
  // range on either side and have no sound.
  const std::pair<int, const char*> voices[] = {{1, "sounds/cat.mp3"},
                                                {2, "sounds/cat.mp3"},
                                                {3, "sounds/small dog_normal sound.mp3"},
                                                {4, "sounds/big dog_normal sound.mp3"},
                                                {5, "sounds/grinch_aa.mp3"},
                                                {6, "sounds/pony_selection sound.mp3"},
                                                {7, "sounds/grinch_aa.mp3"},
                                                {0, ""},
                                                {8, ""}};
  for (const auto& [patient, sound] : voices) EXPECT_EQ(kit::PatientVoice::soundFor(patient), sound) << patient;
  // For a patient without a voice, play() makes no audio call at all.
  kit::PatientVoice::play(0);
  EXPECT_TRUE(audio().calls().empty());
}

// ------------------------------------------------------------------ top bar

TEST_F(StageKit, NextAnswersOnlyOnceFullyFadedIn) {
  KitProbe::nextBar.nextStageTag = 3;
  KitProbe* probe = openProbe();
  const Vec2 next = node("nextButton")->getPosition();
  // The button's opacity is still 0 here. The frames that follow give a scene change time to show
  // itself if the tap had been taken.
  tap(next);  // never revealed
  frames(2);
  EXPECT_EQ(screen(), "KitProbe");

  revealNext(probe);
  EXPECT_EQ(timesPlayed("sounds/level complete.mp3"), 1);
  // Half a second lands inside the fade. The two ASSERTs make sure of that, because the check
  // after them means nothing if the button is still clear or already opaque.
  wait(0.5);
  ASSERT_GT(node("nextButton")->getOpacity(), 0);
  ASSERT_LT(node("nextButton")->getOpacity(), 255);
  expectNextIgnoredWhileFading(next, "KitProbe");

  // A full second after the reveal the button is opaque, and only now does a tap count. The tag
  // passed to the helper is the nextStageTag set at the top.
  wait(0.5);
  ASSERT_NO_FATAL_FAILURE(tapShownNext(next, 3));  // this probe keeps the button
  frames(2);
  ASSERT_NO_FATAL_FAILURE(expectSlideInToStoryCard());
  wait(1);
  EXPECT_EQ(screen(), "StoryDialogueScene");
}

TEST_F(StageKit, NextCanClearItselfAtTheTap) {
  KitProbe::nextBar.nextClearsOpacity = true;
  KitProbe* probe = openProbe();
  revealNext(probe);
  wait(1);
  Node* button = node("nextButton");
  tap(button->getPosition());
  // No frame has run since the tap, so the opacity is cleared in the touch itself and not by a
  // fade.
  EXPECT_EQ(button->getOpacity(), 0);
  // This test leaves nextStageTag at its default, and the tag after the tap is 2.
  EXPECT_EQ(StoryDialogueScene::SCENETAG, 2);
}

TEST_F(StageKit, HomeSoundRulesAndTheWhiteFadeToTheMenu) {
  struct Case {
    unsigned sound;
    bool stops, clicks;
  };
  // The sound rule is a set of flags, so stop and click can be joined with a bitwise or. The four
  // rows cover neither, each one alone, and both.
  const Case cases[] = {{kit::TopBarRules::kSilent, false, false},
                        {kit::TopBarRules::kStopEffects, true, false},
                        {kit::TopBarRules::kClick, false, true},
                        {kit::TopBarRules::kStopEffects | kit::TopBarRules::kClick, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sound);
    KitProbe::nextBar.homeSound = c.sound;
    openProbe();
    // Drops whatever was recorded while the scene opened, so only calls made by the tap are
    // judged.
    audio().clearCalls();
    tap(node("homeButton")->getPosition());
    bool stopped = false;
    // Walks the calls in the order they were made. The order matters because stopAllEffects after
    // the click would cut off the click as well.
    for (const auto& call : audio().calls()) {
      if (call.method == "stopAllEffects") stopped = true;
      if (call.method == "playEffect") {
        EXPECT_TRUE(stopped || !c.stops) << "the click comes after the stop";
      }
    }
    EXPECT_EQ(stopped, c.stops);
    EXPECT_EQ(played("sounds/btnsound.mp3"), c.clicks);
    frames(1);
    ASSERT_NO_FATAL_FAILURE(expectWhiteFadeToMenu());
    Director::getInstance()->reset();
  }
}

TEST_F(StageKit, HomeAndMoreAppsCanRequireTheirButtonToShow) {
  KitProbe::nextBar.homeNeedsVisible = true;
  openProbe();
  // Only the visibility changes; the button keeps its place, so the tap lands exactly where it
  // would otherwise have worked.
  node("homeButton")->setVisible(false);
  tap(node("homeButton")->getPosition());
  frames(2);
  EXPECT_EQ(screen(), "KitProbe");

  const std::string where = "InGameMoreApps";
  // The more-apps button is showing, so its tap plays a sound and calls the host with the place
  // name. The stage stays on screen.
  tap(node("moreAppsButton")->getPosition());
  EXPECT_TRUE(played("sounds/birthday_candle pick up.mp3"));
  EXPECT_TRUE(hostCalled("ShowChartboost", &where));
  frames(2);
  EXPECT_EQ(screen(), "KitProbe");
}

// ------------------------------------------------------------------ ticks and completion

TEST_F(StageKit, TickFliesFromTheCentreOntoItsPanelOnce) {
  KitProbe* probe = openProbe();
  Sprite* tick = probe->panels[0].tick;
  Node* panel = tick->getParent();
  // Taken before the tick is given, because showtooltick() moves the tick away at once. The
  // position is in the panel's space, since the panel is the tick's parent.
  const Vec2 home = tick->getPosition();
  probe->showtooltick(tick);
  EXPECT_EQ(tick->getTag(), 1);
  EXPECT_TRUE(tick->isVisible());
  EXPECT_TRUE(played("sounds/task complete task.mp3"));
  // Converted to world space to compare with the middle of the 640 by 960 screen. No frame has
  // run, so this is the exact start of the flight.
  const Vec2 start = panel->convertToWorldSpace(tick->getPosition());
  EXPECT_NEAR(start.x, 320, 1e-2);
  EXPECT_NEAR(start.y, 480, 1e-2);
  EXPECT_EQ(probe->getTickCount(), 1);

  // A second tick of the same task does nothing at all.
  audio().clearCalls();
  probe->showtooltick(tick);
  EXPECT_TRUE(audio().calls().empty());
  EXPECT_EQ(probe->getTickCount(), 1);

  wait(1);
  EXPECT_NEAR(tick->getPositionX(), home.x, 1e-3);
  EXPECT_NEAR(tick->getPositionY(), home.y, 1e-3);
  // Three turns of 359 make 1077 degrees, and 1077 less two full circles is 357. The tick
  // therefore comes to rest 3 degrees short of upright.
  EXPECT_NEAR(std::fmod(tick->getRotation(), 360.0f), 357, 0.01);  // three turns of 359
  wait(0.1);
  // Once the tick has landed, the panel swells to 1.05 within 0.1 s and is back at 1 after another
  // 0.1 s.
  EXPECT_NEAR(panel->getScale(), 1.05f, 1e-3);
  wait(0.1);
  EXPECT_NEAR(panel->getScale(), 1, 1e-3);
}

TEST_F(StageKit, TheGoalthTickRevealsNextAndTheCountStartsAgain) {
  for (int goal : {3, 4}) {
    SCOPED_TRACE(goal);
    KitProbe::nextRules.tickGoal = goal;
    KitProbe* probe = openProbe();
    // Stops one tick short of the goal. For a goal of 4 this already uses all three panels.
    for (int i = 0; i < goal - 1; ++i) {
      probe->showtooltick(probe->panels[i].tick);
      EXPECT_EQ(probe->getTickCount(), i + 1);
    }
    EXPECT_FALSE(played("sounds/level complete.mp3"));
    // Long enough for a complete fade-in, so an opacity still at 0 proves that none was started.
    wait(1);
    EXPECT_EQ(node("nextButton")->getOpacity(), 0);
    // A goal of 4 needs a tick the probe does not have, so a fourth panel is built. With a goal of
    // 3 it is built too, but its tick is not given.
    kit::ToolPanel extra;
    extra.build(probe, {.name = "extra", .file = "cleaningscene/luna/gloves_panel.png", .tickName = "extraTick"});
    probe->showtooltick(goal == 3 ? probe->panels[2].tick : extra.tick);
    // The tick that reaches the goal sets the count back to 0 in the same call, so the goal itself
    // is not seen from outside.
    EXPECT_EQ(probe->getTickCount(), 0);
    EXPECT_TRUE(played("sounds/level complete.mp3"));
    wait(1);
    EXPECT_EQ(node("nextButton")->getOpacity(), 255);
    Director::getInstance()->reset();
    // Without this the "level complete" sound of the first round would still be on record and fail
    // the EXPECT_FALSE of the second.
    audio().clearCalls();
  }
}

TEST_F(StageKit, TicksNeedNotMakeThePatientHappy) {
  KitProbe::nextRules.tickMakesHappy = false;
  KitProbe* probe = openProbe();
  probe->showtooltick(probe->panels[0].tick);
  frames(1);
  EXPECT_FALSE(node("lipsHappy")->isVisible());
  // Goes past the moment at which the voice is heard in a happy reaction, so silence here means
  // that it was not started.
  wait(0.3);
  EXPECT_FALSE(played("sounds/cat.mp3"));
}

// ------------------------------------------------------------------ panels and arrows

TEST_F(StageKit, PanelsArriveStaggeredWithOneSoundEach) {
  KitProbe* probe = openProbe();
  for (int i = 0; i < 3; ++i) {
    // One screen width of 640 to the right of home: 740 for the panel that belongs at 100.
    probe->panels[i].panel->setPosition({740.0f + 200 * i, 100});
    // The delays are 1, 1.5 and 2 s. The callback plays the coming sound as a panel sets off,
    // which is why the count rises by one at each step below.
    probe->panels[i].arrive(1 + 0.5f * i, [probe] { probe->PlayToolComingSound(); });
  }
  const std::string coming = "sounds/tool_comes in-1.mp3";
  wait(1);
  EXPECT_EQ(timesPlayed(coming), 1);
  wait(0.5);
  EXPECT_EQ(timesPlayed(coming), 2);
  // Half a second after setting off, the first panel is exactly at home, just as the second one
  // starts.
  EXPECT_FLOAT_EQ(probe->panels[0].panel->getPositionX(), 100);
  wait(1.5);
  EXPECT_EQ(timesPlayed(coming), 3);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(probe->panels[i].panel->getPositionX(), 100.0f + 200 * i);
}

TEST_F(StageKit, PickUpAndPutBackSwapPanelAndTool) {
  KitProbe* probe = openProbe();
  Sprite* tool = Sprite::create("cleaningscene/luna/gloves big_1.png");
  tool->setVisible(false);
  probe->addChild(tool);
  kit::ToolPanel& p = probe->panels[1];
  EXPECT_TRUE(p.touched({300, 100}));
  p.pickUp(tool, {310, 93});
  EXPECT_FALSE(p.panel->isVisible());
  // The hidden panel no longer answers at the same point, so a tool in the hand cannot be picked
  // up a second time.
  EXPECT_FALSE(p.touched({300, 100}));
  EXPECT_TRUE(tool->isVisible());
  // The tag tells whether the tool is in use: 1 while it is held, 0 again after putBack(). Its
  // position is the point passed in, not the panel's.
  EXPECT_EQ(tool->getTag(), 1);
  EXPECT_EQ(tool->getPosition(), Vec2(310, 93));
  EXPECT_TRUE(played("sounds/tool_pick_up.mp3"));
  p.putBack(tool);
  EXPECT_TRUE(p.panel->isVisible());
  EXPECT_FALSE(tool->isVisible());
  EXPECT_EQ(tool->getTag(), 0);
}

TEST_F(StageKit, HintArrowsFlashForTwoSecondsAndRetiredOnesStayUnseen) {
  KitProbe* probe = openProbe();
  // The looks differ in how an arrow waits: Hidden ones are invisible nodes, Clear ones are
  // visible with opacity 0. Checks on an arrow at rest must therefore ask for visibility in one
  // case and opacity in the other.
  kit::HintArrows hidden(kit::HintArrows::Look::Hidden), clear(kit::HintArrows::Look::Clear);
  for (int i = 0; i < 2; ++i) {
    hidden.add(probe, {100.0f + 100 * i, 500}, 3, "hidden");
    clear.add(probe, {100.0f + 100 * i, 600}, 3, "clear");
  }
  // Node names count from 1 while at() counts from 0, so "hidden.2" is at(1).
  EXPECT_EQ(node("hidden.2"), hidden.at(1));
  EXPECT_FALSE(hidden.at(0)->isVisible());
  EXPECT_TRUE(clear.at(0)->isVisible());
  EXPECT_EQ(clear.at(0)->getOpacity(), 0);
  // Retiring takes an index as at() does, and it comes before the flash, so the flash must leave
  // this arrow unseen.
  hidden.retire(1);
  hidden.flash();
  clear.flash();
  frames(1);
  EXPECT_TRUE(hidden.at(0)->isVisible());
  EXPECT_EQ(hidden.at(1)->getOpacity(), 0);  // shown, but never seen again
  EXPECT_EQ(clear.at(1)->getOpacity(), 255);
  wait(1.5);
  // Only the hidden set is flashed again, 1.5 s in. About 2.5 s after the first flash, the clear
  // set has gone out while the hidden set still has a second to run.
  hidden.flash();  // a new pick-up starts the 2 s again
  wait(1);
  EXPECT_TRUE(hidden.at(0)->isVisible());
  EXPECT_EQ(clear.at(0)->getOpacity(), 0);
  wait(1.05);
  EXPECT_FALSE(hidden.at(0)->isVisible());
  // The pulse runs all along.
  EXPECT_GT(hidden.at(0)->getNumberOfRunningActions(), 0u);
}

// A tool taken and put back within one frame: the release's hide wins over the flash that had not shown yet.
TEST_F(StageKit, HintArrowsHiddenByAReleaseStayHiddenEvenBeforeTheirFlashBegan) {
  KitProbe* probe = openProbe();
  kit::HintArrows hidden(kit::HintArrows::Look::Hidden), clear(kit::HintArrows::Look::Clear);
  hidden.add(probe, {100, 500}, 3, "hidden");
  clear.add(probe, {100, 600}, 3, "clear");
  // The first round hides the arrows before any frame has run, the second after the flash has
  // shown. In both cases hideAll() has to cancel the flash and not merely hide what is visible.
  for (bool started : {false, true}) {
    SCOPED_TRACE(started ? "flash showing" : "flash not begun");
    hidden.flash();
    clear.flash();
    if (started) frames(1);
    hidden.hideAll();
    clear.hideAll();
    // Several frames are watched because a flash still waiting would bring the arrows back on a
    // later frame.
    for (int f = 0; f < 5; ++f) {
      frames(1);
      EXPECT_FALSE(hidden.at(0)->isVisible());
      EXPECT_EQ(clear.at(0)->getOpacity(), 0);
    }
  }
  // The next pick-up flashes them again.
  hidden.flash();
  // A flash takes effect on the next frame, not in the call itself. This also shows that hideAll()
  // does not retire the arrows.
  frames(1);
  EXPECT_TRUE(hidden.at(0)->isVisible());
}

// ------------------------------------------------------------------ wipe rule and bursts

TEST_F(StageKit, WipingStepsOpacityToExactlyZeroAndFillsTheBarExactly) {
  KitProbe* probe = openProbe();
  kit::WipeRule wipe;  // step 3, spot under the tool, clean spots leave the list
  wipe.add(probe, "cleaningscene/trixie/trixie_paint_1.png", {200, 500}, 0, "spots");
  wipe.add(probe, "cleaningscene/trixie/trixie_paint_2.png", {400, 500}, 0, "spots");
  Sprite* tool = Sprite::create("cleaningscene/tissue paper_picked.png");
  probe->addChild(tool);
  std::vector<std::string> cleaned;
  auto note = [&](Sprite* s) { cleaned.push_back(s->getName()); };

  tool->setPosition({200, 500});
  // 84 steps of 3 take 252 from an opacity of 255 and leave 3. The 85th step reaches exactly 0,
  // and only then is the spot reported.
  for (int i = 0; i < 84; ++i) wipe.wipe(tool, {}, note);
  EXPECT_EQ(wipe.spots().at(0)->getOpacity(), 3);
  EXPECT_TRUE(cleaned.empty());
  wipe.wipe(tool, {}, note);
  EXPECT_EQ(cleaned, std::vector<std::string>{"spots.1"});
  // The clean spot has left the list, so at(0) would now be the second spot. Indices are not
  // stable while wiping.
  EXPECT_EQ(wipe.spots().size(), 1u);
  // Over a clean spot nothing more is counted.
  EXPECT_FALSE(wipe.wipe(tool, {}, note));
  // Progress adds up the opacity wiped away, 255 for a whole spot. With two spots the full amount
  // is 510, and 510 / 510 gives the fill of 1 checked at the end.
  EXPECT_EQ(wipe.progress(), 255);
  EXPECT_FALSE(wipe.allClean());

  tool->setPosition({400, 500});
  for (int i = 0; i < 85; ++i) wipe.wipe(tool, {}, note);
  EXPECT_TRUE(wipe.allClean());
  EXPECT_TRUE(wipe.spots().empty());
  EXPECT_EQ(wipe.progress(), 510);
  EXPECT_FLOAT_EQ(wipe.fill(), 1.0f);
}

TEST_F(StageKit, WipeVariantsTouchTestKeepingSpotsAndOddSteps) {
  KitProbe* probe = openProbe();
  kit::WipeRule wipe({.step = 100, .test = kit::WipeSettings::Test::TouchOnSpot, .removeCleaned = false, .reportAfterWalk = false});
  Sprite* spot = wipe.add(probe, "cleaningscene/luna/mud/mud_1.png", {300, 300}, 0, "mud");
  Sprite* tool = Sprite::create("cleaningscene/tissue paper_picked.png");
  tool->setPosition({300, 300});  // the tool over it does not count here...
  probe->addChild(tool);
  // The tool lies right on the spot but the finger is elsewhere, and with TouchOnSpot only the
  // finger counts.
  EXPECT_FALSE(wipe.wipe(tool, {600, 900}, nullptr));
  int reports = 0;
  for (int i = 0; i < 3; ++i) wipe.wipe(tool, {300, 300}, [&](Sprite*) { ++reports; });  // ...the finger does
  // 255 is no multiple of 100: the last step takes what is left, never wrapping round.
  EXPECT_EQ(spot->getOpacity(), 0);
  // The steps take 100, 100 and 55, so progress grows by what was really removed. Counting 100 for
  // the last step would give 300 and overfill the bar.
  EXPECT_EQ(wipe.progress(), 255);
  EXPECT_EQ(reports, 1);
  // With removeCleaned off the clean spot stays in the list, so allClean() must be true here
  // without the list being empty.
  EXPECT_EQ(wipe.spots().size(), 1u);
  EXPECT_TRUE(wipe.allClean());
}

TEST_F(StageKit, BurstsFireAtTheCleanSpot) {
  KitProbe* probe = openProbe();
  ParticleSystem* burst = kit::StageParticles::burst(
      probe, {.file = "cleaningscene/pugdog/choclateparticle.plist", .startColor = {1, 0, 0, 1}, .endColor = {0, 0, 1, 1}}, {320, 480}, 3);
  // Building a burst does not start it; it waits until fireAt() moves it to a spot and sets it
  // going. The position given at build time is only where it waits.
  EXPECT_FALSE(burst->isActive());
  EXPECT_FLOAT_EQ(burst->getStartSize(), 10);
  EXPECT_FLOAT_EQ(burst->getEndSize(), 25);
  kit::StageParticles::fireAt(burst, {100, 200});
  EXPECT_TRUE(burst->isActive());
  EXPECT_EQ(burst->getPosition(), Vec2(100, 200));
}

// ------------------------------------------------------------------ pieces without a scene

TEST_F(StageKit, HitTestsConvertIntoTheRightSpace) {
  Node* root = Node::create();
  Node* body = Sprite::create();
  body->setContentSize({200, 200});
  body->setAnchorPoint({0.5f, 0.5f});
  body->setPosition({300, 400});
  // At half scale one body point is half a screen point. The target's 40 points therefore cover
  // only 20 on screen, from 290 to 310 across and 390 to 410 up.
  body->setScale(0.5f);
  root->addChild(body);
  Sprite* target = Sprite::create();
  target->setContentSize({40, 40});
  target->setAnchorPoint({0.5f, 0.5f});
  target->setPosition({100, 100});  // the body's centre: (300, 400) on screen
  body->addChild(target);
  // (305, 405) is 5 screen points from the centre each way, which is 10 in the body: (110, 110),
  // inside the target's 80 to 120.
  EXPECT_TRUE(kit::HitTest::touchedInParent(target, {305, 405}));
  EXPECT_FALSE(kit::HitTest::touched(target, {305, 405}));  // as if on the layer: the wrong place
  // touched() takes the point as already being in the parent's space, so the body's own
  // coordinates hit where the screen coordinates missed.
  EXPECT_TRUE(kit::HitTest::touched(target, {110, 110}));
  EXPECT_FALSE(kit::HitTest::touchedInParent(target, {315, 400}));  // 30 body points off: outside

  Sprite* tool = Sprite::create();
  tool->setContentSize({50, 50});
  root->addChild(tool);
  Node* tip = Node::create();
  tip->setPosition({10, 10});
  tool->addChild(tip);
  tool->setPosition({315, 415});  // tip at (300, 400)
  EXPECT_TRUE(kit::HitTest::markerOn(tip, target));
  // Moves the tip to (335, 400), which is (170, 100) in the body and well outside the target.
  tool->setPosition({350, 415});
  EXPECT_FALSE(kit::HitTest::markerOn(tip, target));
  // The wipe test: the target's world position against the tool's own box.
  EXPECT_FALSE(kit::HitTest::positionUnder(target, tool));
  // The tool's box now spans 295 to 345 across and 395 to 445 up, which takes in the target's
  // centre at (300, 400). In its last place the box began at x = 325.
  tool->setPosition({320, 420});
  EXPECT_TRUE(kit::HitTest::positionUnder(target, tool));
  EXPECT_EQ(kit::HitTest::worldPosition(target), Vec2(300, 400));
}

TEST_F(StageKit, FrameNamesFillOnlyTheirFields) {
  // The pattern has one field, so the frame number fills it and the last argument goes unused.
  // With two fields, as in the third case, the last argument fills the second.
  EXPECT_EQ(kit::FrameAnimation::frameName("scissor big_%d.png", 2, 2), "scissor big_2.png");
  // The zeros belong to the pattern and are not padding: frame 10 would come out with 00010, one
  // digit longer.
  EXPECT_EQ(kit::FrameAnimation::frameName("Insects_spider_animation000%d.png", 4, 4), "Insects_spider_animation0004.png");
  EXPECT_EQ(kit::FrameAnimation::frameName("f%d_of_%d", 1, 3), "f1_of_3");
  // Only %d is filled. A double percent sign becomes a single one, while %s and a lone % at the
  // end are kept as they are.
  EXPECT_EQ(kit::FrameAnimation::frameName("100%% %s %d %", 5, 9), "100% %s 5 %");
}

TEST_F(StageKit, FrameAnimationPlaysTheSheetAndCanRestoreTheFirstFrame) {
  KitProbe* probe = openProbe();
  // The sheet must be in the cache before a sprite or an animation asks for its frames by name,
  // hence the ASSERT.
  ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("cleaningscene/luna/scissoranimation.plist"));
  for (bool restore : {true, false}) {
    Sprite* s = Sprite::createWithSpriteFrameName("scissor big_1.png");
    probe->addChild(s);
    Animate* a = probe->Animation(2, "scissor big_%d.png", 0.15f, restore);
    EXPECT_NEAR(a->getDuration(), 0.3, 1e-6);
    s->runAction(a);
    // Two frames of 0.15 s: at 0.2 s the second is showing, and at 0.4 s the animation is over, so
    // the texture then depends on restore alone.
    wait(0.2);
    EXPECT_EQ(s->getTextureName(), "scissor big_2.png");
    wait(0.2);
    EXPECT_EQ(s->getTextureName(), restore ? "scissor big_1.png" : "scissor big_2.png");
  }
}

TEST_F(StageKit, RandomPointsComeFromTwoDrawsInTheMiddleOfTheScreen) {
  seedRandom(42);
  const double r1 = randomUnit(), r2 = randomUnit();
  // The same seed again, so point() gets the two draws just recorded. The first goes to x and the
  // second to y; swapping them would break this test.
  seedRandom(42);
  const Vec2 p = kit::RandomWanderer::point({640, 960});
  EXPECT_NEAR(p.x, r1 * 480 + 80, 1e-3);
  EXPECT_NEAR(p.y, r2 * 480 + 240, 1e-3);
  // Draws from 0 up to but not including 1 give x from 80 to below 560 and y from 240 to below
  // 720. A draw of 0.5 for both is the screen's centre.
  for (int i = 0; i < 500; ++i) {
    const Vec2 q = kit::RandomWanderer::point({640, 960});
    ASSERT_GE(q.x, 80);
    ASSERT_LT(q.x, 560);
    ASSERT_GE(q.y, 240);
    ASSERT_LT(q.y, 720);
  }
}

TEST_F(StageKit, WanderersTurnFlyAndKeepGoing) {
  KitProbe* probe = openProbe();
  Sprite* bee = Sprite::create("cleaningscene/texture.png");
  bee->setPosition({320, 480});
  probe->addChild(bee);
  seedRandom(7);
  // Works out both targets in advance, then seeds again so that the flight repeats them. This
  // holds only while nothing else draws from the same generator during the flight.
  const Vec2 first = kit::RandomWanderer::point({640, 960});
  const Vec2 second = kit::RandomWanderer::point({640, 960});
  seedRandom(7);
  probe->movetorandompoint(bee);
  wait(0.2);
  EXPECT_NEAR(bee->getScale(), 0.95f, 1e-3);
  const Vec2 d = Vec2(320, 480) - first;
  // The sign of atan2(d.x, d.y) follows d.x, which is start minus target. A target to the right of
  // x = 320 makes it negative, and the sprite is flipped.
  EXPECT_EQ(bee->isFlipX(), std::atan2(d.x, d.y) < 0);
  // The first leg is over one second after the call, turning included, and the second leg starts
  // without another call.
  wait(0.8);
  EXPECT_NEAR(bee->getPositionX(), first.x, 1e-2);
  EXPECT_NEAR(bee->getPositionY(), first.y, 1e-2);
  wait(1);  // the next leg goes to the next pair of draws
  EXPECT_NEAR(bee->getPositionX(), second.x, 1e-2);
  EXPECT_NEAR(bee->getPositionY(), second.y, 1e-2);
}

}  // namespace
