// What every cleaning stage does alike, one row per patient: the story hub opens it for its patient,
// home and more apps, and the pests that go one per tap.
#include <optional>

#include "engine/particles/ParticleSystem.h"
#include "game/frontend/StoryDialogueScene.h"
#include "tests/game/CleaningFixture.h"

using namespace engine;

namespace {

// How one stage's pests are found and squashed. The nodes are named from the list and a number
// starting at 1, so "bees" with a count of 5 covers bees.1 to bees.5.
struct Pests {
  const char* list;    // "bees", "spiders", "insects"
  int count;
  const char* puff;    // the squash puff's node name
  bool puffAtTouch;    // else at the pest's own position
};

// One row of expectations. The three home flags record where the stages really differ, so a change
// to shared home button code has to keep both answers of each flag.
struct Stage {
  const char* className;
  int patient;
  const char* analytics;
  const char* background;
  bool homeStopsEffects;
  bool homeClicks;
  bool homeNeedsVisible;
  // Empty for a stage without pests. The pest tests skip such a row, and the opening test then
  // expects no looping sound.
  std::optional<Pests> pests;
};

const Stage kStages[] = {
    {"CleaningScene", 1, "Trixie_Cleaning_Sen", "cleaningscene/bg.jpg", false, false, false, std::nullopt},
    {"LunaCleaningScene", 2, "Luna_Cleaning_Sen", "cleaningscene/smalldog/bg.jpg", true, true, true, Pests{"bees", 5, "beePuff", false}},
    {"SmallDogCleaningScene", 3, "Buddy_Cleaning_Sen", "cleaningscene/smalldog/bg.jpg", true, false, false, Pests{"bees", 5, "beePuff", false}},
    {"PugDogCleaningScene", 4, "Max_Cleaning_Sen", "cleaningscene/bg.jpg", false, true, false, std::nullopt},
    {"TurtleCleaningScene", 5, "Sandy_Cleaning_Sen", "cleaningscene/smalldog/bg.jpg", true, false, true, Pests{"spiders", 5, "squashPuff", true}},
    {"PoneyCleaningScene", 6, "Lola_Cleaning_Sen", "cleaningscene/smalldog/bg.jpg", true, true, true, Pests{"insects", 7, "squashPuff", true}},
    {"PandaCleaningScene", 7, "Sammy_Cleaning_Sen", "cleaningscene/smalldog/bg.jpg", true, true, true, Pests{"spiders", 5, "squashPuff", true}},
};

class CleaningStages : public CleaningFixture, public ::testing::WithParamInterface<Stage> {
 protected:
  void openStage() {
    // Set before opening, since the choice of patient is a static value that the tests hand over
    // outside the scene.
    SelectionScene::characterseleted = GetParam().patient;
    open(GetParam().className);
  }
};

TEST_P(CleaningStages, TheStoryHubOpensItForItsPatientsFirstStage) {
  const Stage& s = GetParam();
  SelectionScene::characterseleted = s.patient;
  open("StoryDialogueScene");
  tap("playButton");
  frames(1);
  // An assertion rather than an expectation: the nodes looked up below belong to the stage, so
  // going on from a wrong screen would mean nothing.
  ASSERT_EQ(screen(), s.className);
  const std::string name = s.analytics;
  EXPECT_TRUE(hostCalled("SendFlurryinfo", &name));
  EXPECT_EQ(sprite("background")->getTextureName(), s.background);
  // The next button is there from the start but fully transparent. Its visibility says nothing
  // about whether it can be used.
  EXPECT_EQ(node("nextButton")->getOpacity(), 0);
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_TRUE(node("moreAppsButton")->isVisible());
  // Pests buzz from the start, and only where there are pests.
  EXPECT_EQ(audio().loopingEffects(), s.pests ? 1u : 0u);
}

TEST_P(CleaningStages, HomeLeavesThroughAWhiteFadeToTheMenu) {
  const Stage& s = GetParam();
  openStage();
  wait(0.3);
  // Empties the record, so that the first call found below is the first thing the home button did.
  audio().clearCalls();
  tap(at("homeButton"));
  EXPECT_EQ(soundCalled("stopAllEffects"), s.homeStopsEffects);
  if (s.homeStopsEffects) {
    // The order matters: a click played before the stop would be cut off together with the buzz.
    EXPECT_EQ(audio().calls().front().method, "stopAllEffects");  // before any click
    EXPECT_EQ(audio().loopingEffects(), 0u);
  }
  EXPECT_EQ(played("sounds/btnsound.mp3"), s.homeClicks);
  expectWhiteFadeToMenu();
}

TEST_P(CleaningStages, AHiddenHomeButtonAnswersOnlyWhereTheStageSaysSo) {
  const Stage& s = GetParam();
  openStage();
  // Hides the button without moving it, so the tap still lands on its place and tests visibility
  // alone.
  node("homeButton")->setVisible(false);
  tap(at("homeButton"));
  frames(2);
  if (s.homeNeedsVisible) {
    EXPECT_EQ(screen(), s.className);
  } else {
    EXPECT_NE(screen(), s.className);
  }
}

TEST_P(CleaningStages, MoreAppsShowsTheInterstitialAndTheStageStays) {
  openStage();
  tap(at("moreAppsButton"));
  const std::string where = "InGameMoreApps";
  EXPECT_TRUE(hostCalled("ShowChartboost", &where));
  EXPECT_TRUE(played("sounds/birthday_candle pick up.mp3"));
  // Two frames give a wrongly started scene change time to show, as the hidden home test does.
  frames(2);
  EXPECT_EQ(screen(), GetParam().className);
}

TEST_P(CleaningStages, ATapSquashesAtMostOnePestAndATapBesideThemNothing) {
  const Stage& s = GetParam();
  if (!s.pests) GTEST_SKIP() << "no pests here";
  const Pests& pests = *s.pests;
  openStage();
  const std::string first = std::string(pests.list) + ".1";
  const std::string last = std::string(pests.list) + "." + std::to_string(pests.count);
  // Nowhere near a pest: the right edge, low down.
  tap(Vec2{625, 150});
  EXPECT_FALSE(played("sounds/level 2_bee killing sound.mp3"));
  EXPECT_NE(node(last), nullptr);

  // The first and the last of the list under one finger (for Lola a spider over a bee): only the
  // first goes.
  const Vec2 spot{320, 600};
  // Pins both pests to one point, so that a single tap is sure to touch them both.
  pinAt(first, spot);
  pinAt(last, spot);
  // Read before the tap, because a squashed pest is removed from the scene and its position could
  // not be asked for afterwards.
  const Vec2 pestAt = node(first)->getPosition();
  tap(spot);
  EXPECT_EQ(node(first), nullptr);
  EXPECT_NE(node(last), nullptr);
  EXPECT_EQ(timesPlayed("sounds/level 2_bee killing sound.mp3"), 1);
  auto* puff = dynamic_cast<ParticleSystem*>(node(pests.puff));
  ASSERT_NE(puff, nullptr);
  EXPECT_TRUE(puff->isActive());
  // Two behaviours: bees burst where they were, spiders and insects where the finger touched.
  EXPECT_EQ(puff->getPosition(), pests.puffAtTouch ? spot : pestAt);
  // Still buzzing, and no tool has come.
  EXPECT_EQ(audio().loopingEffects(), 1u);
  EXPECT_FALSE(played("sounds/tool_comes in-1.mp3"));
}

TEST_P(CleaningStages, TheLastPestStopsTheBuzzAndMakesThePatientSmile) {
  const Stage& s = GetParam();
  if (!s.pests) GTEST_SKIP() << "no pests here";
  openStage();
  // Leaves exactly one pest, for example bees.1 to bees.4 of five. The buzz belongs to the group
  // and must go on until that one is gone too.
  tapPests(s.pests->list, 1, s.pests->count - 1);
  EXPECT_EQ(audio().loopingEffects(), 1u);
  tapPest(std::string(s.pests->list) + "." + std::to_string(s.pests->count));
  EXPECT_EQ(audio().loopingEffects(), 0u);
  EXPECT_TRUE(node("lipsHappy")->isVisible());
  // A later tap finds nothing to squash.
  audio().clearCalls();
  tap(Vec2{320, 480});
  EXPECT_FALSE(played("sounds/level 2_bee killing sound.mp3"));
}

// The stages whose tools come on a shelf once the last pest is gone.
struct Shelf {
  const char* className;
  int patient;
  const char* pests;
  int count;
  const char* voice;
  const char* panels[3];
  // Resting places in the same order as the panels, so entry i of one belongs to entry i of the
  // other.
  Vec2 homes[3];
};

const Shelf kShelves[] = {
    {"SmallDogCleaningScene", 3, "bees", 5, "sounds/small dog_normal sound.mp3", {"towelPanel", "pluckerPanel", "creamPanel"},
     {{99.091034f, 67.61005f}, {315.94775f, 64.6663f}, {520.95996f, 62.421997f}}},
    {"TurtleCleaningScene", 5, "spiders", 5, "sounds/grinch_aa.mp3", {"hammerPanel", "pluckerPanel", "tissuePanel"},
     {{120.40236f, 66.692696f}, {324.964f, 66.69242f}, {541.40137f, 81.16669f}}},
    {"PandaCleaningScene", 7, "spiders", 5, "sounds/grinch_aa.mp3", {"pluckerPanel", "shaverPanel", "creamPanel"},
     {{105.02f, 64.67f}, {319.67f, 67.81f}, {517.90f, 65.46f}}},
};

class ShelfStages : public CleaningFixture, public ::testing::WithParamInterface<Shelf> {};

TEST_P(ShelfStages, TheLastPestBringsTheTrayAtOnceAndThePanelsOneByOne) {
  const Shelf& s = GetParam();
  SelectionScene::characterseleted = s.patient;
  open(s.className);
  // Longer than the panels need once the last pest is gone. If opening the stage alone started the
  // shelf, the tools would be in place by now and answer the taps.
  wait(3);
  // No tool answers while pests are left.
  for (Vec2 p : s.homes) tap(p);
  EXPECT_FALSE(played("sounds/tool_pick_up.mp3"));
  tapPests(s.pests, 1, s.count - 1);
  // Cleared just before the last pest, so the count of arrivals starts from its squash.
  audio().clearCalls();
  tapPest(std::string(s.pests) + "." + std::to_string(s.count));
  constexpr const char* kComing = "sounds/tool_comes in-1.mp3";
  EXPECT_EQ(timesPlayed(kComing), 1);  // the tray's
  wait(0.25);
  EXPECT_TRUE(played(s.voice));
  // Panels: the arrival sound at 1, 1.5 and 2 s after the last pest, each home 0.5 s later.
  struct Step {
    double until;
    int sounds;
  };
  // Each check falls just before or after an arrival: one sound at 0.9 s, two at 1.1 s, after the
  // first panel's at 1 s. The last step waits for the slides and shows that no fifth sound comes.
  const Step steps[] = {{0.9, 1}, {1.1, 2}, {1.6, 3}, {2.1, 4}, {3.0, 4}};
  // The 0.25 s already waited plus a little for the tap itself. The loop then waits only the
  // difference to each mark, first 0.9 - 0.27 = 0.63 s.
  double now = 0.27;
  for (const Step& st : steps) {
    wait(st.until - now);
    now = st.until;
    EXPECT_EQ(timesPlayed(kComing), st.sounds) << "at " << st.until << " s";
  }
  EXPECT_NEAR(node("toolTray")->getPositionY(), sprite("toolTray")->getContentSize().height / 2, 1e-3);
  EXPECT_FLOAT_EQ(node("toolTray")->getPositionX(), 320);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(node(s.panels[i])->getPosition(), s.homes[i]) << s.panels[i];
  EXPECT_TRUE(node("lipsNormal")->isVisible());
}

// Names each case after its scene class. The names must differ within a suite, so a second row for
// the same class would need another name.
INSTANTIATE_TEST_SUITE_P(EveryShelf, ShelfStages, ::testing::ValuesIn(kShelves),
                         [](const ::testing::TestParamInfo<Shelf>& info) { return std::string(info.param.className); });

INSTANTIATE_TEST_SUITE_P(EveryPatient, CleaningStages, ::testing::ValuesIn(kStages),
                         [](const ::testing::TestParamInfo<Stage>& info) { return std::string(info.param.className); });

}  // namespace
