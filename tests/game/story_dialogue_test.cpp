// The story card between stages: card and caption per patient and stage, the interstitial rule, the
// play button's stage table and the quit dialog.
#include "tests/game/GameFixture.h"

#include "engine/core/Log.h"
#include "game/frontend/SelectionScene.h"
#include "game/frontend/StoryDialogueScene.h"

using namespace engine;

namespace {

// Each test opens the story card for a chosen patient and stage, then checks what is drawn or
// plays it through taps. The patient and stage travel in static fields of two scene classes, so
// they are set before the scene is opened and stay set until the next `openHub`. Results are read
// from named nodes, the recorded host calls, the sounds played and the name of the current screen.
// Taps that change scene are followed by two frames before the screen is checked.
class StoryHub : public GameFixture {
 protected:
  void openHub(int patient, int stage) {
    SelectionScene::characterseleted = patient;
    StoryDialogueScene::SCENETAG = stage;
    open("StoryDialogueScene");
  }
  std::string texture(const std::string& name) { return static_cast<Sprite*>(node(name))->getTextureName(); }
};

TEST_F(StoryHub, CardAndCaptionFollowPatientAndStage) {
  struct Case {
    int patient, stage;
    const char* card;
    const char* caption;
  };
  const Case cases[] = {{3, 1, "storydialogue/3/1.png", "storydialogue/text1.png"},
                        {7, 4, "storydialogue/7/4.png", "storydialogue/text4.png"},
                        {1, 2, "storydialogue/1/2.png", "storydialogue/text2.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    openHub(c.patient, c.stage);
    EXPECT_EQ(texture("storyCard"), c.card);
    EXPECT_EQ(texture("caption"), c.caption);
    // Closes this case's scene, so the next `openHub` builds a new card instead of leaving nodes
    // of the same names from the last one.
    Director::getInstance()->reset();
  }
}

TEST_F(StoryHub, Layout) {
  openHub(1, 1);
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"background", nullptr, {320, 480}, 0, 1, true},
      {"storyCard", nullptr, {316.137f, 372.24518f}, 0, 1, true},
      {"playButton", nullptr, {590.62714f, 802.98944f}, 0, 1, true},
      {"closeButton", nullptr, {54.58548f, 802.01135f}, 0, 1, true},
      {"caption", nullptr, {318.78613f, 801.4189f}, 0, 1, true},
      {"quitOverlay", "dressupscene/blackbg.png", {320, 480}, 1, 1, false},
      {"quitDialog", nullptr, {318.0523f, 459.83337f}, 1, 0, true},
      {"yesButton", nullptr, {388.53568f, 95.55014f}, 1, 1, true},
      {"noButton", nullptr, {154.41708f, 95.55014f}, 1, 1, true},
  }));
  EXPECT_EQ(node("yesButton")->getParent(), node("quitDialog"));
  EXPECT_EQ(node("noButton")->getParent(), node("quitDialog"));
}

TEST_F(StoryHub, InterstitialOnlyBeforeTheBathAndTheDressUp) {
  for (int stage = 1; stage <= 4; ++stage) {
    // Starts a new record of host calls for each stage; otherwise the call made at stage 2 would
    // still be found at stage 3.
    host::hostScriptBegin();
    openHub(2, stage);
    const std::string location = "StoryDlgScene";
    EXPECT_EQ(hostCalled("ShowChartboost", &location), stage == 2 || stage == 4) << "stage " << stage;
    Director::getInstance()->reset();
  }
}

TEST_F(StoryHub, PlayOpensTheStageOfTheTableOrStaysWhenItIsNotBuilt) {
  std::vector<std::string> log;
  openHub(1, 1);
  setLogSink([&](LogLevel, const std::string& m) { log.push_back(m); });
  tap("playButton");
  // The sink holds a reference to the local `log`, so it is taken off before the test can return.
  setLogSink(nullptr);
  EXPECT_TRUE(played("sounds/btnsound.mp3"));
  frames(2);
  expectOpenedOrLogged("CleaningScene", "StoryDialogueScene", log);
}

TEST_F(StoryHub, PlayWithAnUnknownPatientOpensNothingButClicks) {
  // Patient 0 shows that the click sound comes even when there is no stage to open.
  openHub(0, 1);
  tap("playButton");
  frames(2);
  EXPECT_TRUE(played("sounds/btnsound.mp3"));
  EXPECT_EQ(screen(), "StoryDialogueScene");
}

TEST_F(StoryHub, QuitDialogOpensOnReleaseAndItsButtonsWorkOnlyWhenGrown) {
  openHub(1, 1);
  Node* dialog = node("quitDialog");
  const Vec2 yes = dialog->convertToWorldSpace(node("yesButton")->getPosition());
  // Closed: the yes button's place does nothing (the dialog is shrunk to 0).
  tap(yes);
  frames(2);
  EXPECT_EQ(screen(), "StoryDialogueScene");

  // Pressing close and releasing elsewhere leaves it pressed and the dialog shut.
  press(centreOf("closeButton"));
  release({320, 100});
  EXPECT_FLOAT_EQ(node("closeButton")->getScale(), 0.9f);
  EXPECT_FALSE(node("quitOverlay")->isVisible());

  tap("closeButton");
  EXPECT_FLOAT_EQ(node("closeButton")->getScale(), 1.0f);
  EXPECT_TRUE(node("quitOverlay")->isVisible());
  // The dialog is within 0.02 of full size after 0.25 s, and 0.70 s after the tap it has settled
  // to within 0.001.
  wait(0.25);
  EXPECT_NEAR(dialog->getScale(), 1.0f, 0.02f);
  wait(0.45);
  EXPECT_NEAR(dialog->getScale(), 1.0f, 0.001f);

  // The button's position is local to the dialog, so it is converted while the dialog has its full
  // scale.
  tap(dialog->convertToWorldSpace(node("noButton")->getPosition()));
  EXPECT_FALSE(node("quitOverlay")->isVisible());
  wait(0.3);
  EXPECT_FLOAT_EQ(dialog->getScale(), 0.0f);
}

TEST_F(StoryHub, YesGoesToTheMenu) {
  openHub(1, 1);
  tap("closeButton");
  wait(0.7);
  tap(node("quitDialog")->convertToWorldSpace(node("yesButton")->getPosition()));
  frames(2);
  // The tap is made in any case, but the target screen is checked only when a menu scene is
  // registered.
  if (SceneRegistry::getInstance().has("MenuScene")) {
    EXPECT_EQ(screen(), "MenuScene");
  }
}

}  // namespace
