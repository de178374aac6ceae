// What every care stage shares, played on each patient's own scene from one table: the story hub opens
// it, the perfume dries only over the patient and ticks at a touch end, an open close-up leaves the
// tools behind it inert, three ticks lead to the dress-up's card, and home leaves a stage that starts
// afresh when it is entered again.
#include "tests/game/CareFixture.h"

#include <functional>
#include <vector>

#include "game/frontend/StoryDialogueScene.h"
#include "game/stages/care/CareScene.h"
#include "game/stages/care/LunaCareScene.h"
#include "game/stages/care/PandaCareScene.h"
#include "game/stages/care/PoneyCareScene.h"
#include "game/stages/care/PugDogCareScene.h"
#include "game/stages/care/SmallDogCareScene.h"
#include "game/stages/care/TurtleCareScene.h"

using namespace engine;

namespace {

struct CareStageCase {
  const char* screen;
  int patient;
  const char* analytics;
  Vec2 perfumeHome;
  // Sounds of "task complete task.mp3" when the perfume finishes: its own and the tick's, or the tick's.
  int perfumeFinishSounds;
};

const CareStageCase kStages[] = {
    {"CareScene", 1, "Trixie_Care_Sen", {560, 123.38208f}, 2},
    {"LunaCareScene", 2, "Luna_Care_Sen", {331.7318f, 118.21332f}, 2},
    {"SmallDogCareScene", 3, "Buddy_Care_Sen", {557.9731f, 119.32825f}, 1},
    {"PugDogCareScene", 4, "Max_Care_Sen", {558.07446f, 118.51745f}, 1},
    {"TurtleCareScene", 5, "Sandy_Care_Sen", {560, 123.38208f}, 1},
    {"PoneyCareScene", 6, "Lola_Care_Sen", {560, 118.31479f}, 2},
    {"PandaCareScene", 7, "Sammy_Care_Sen", {560, 123.38208f}, 1},
};

class CareStages : public CareFixture, public testing::WithParamInterface<CareStageCase> {
 protected:
  void openIt() {
    const CareStageCase& c = GetParam();
    // Sammy's perfume waits for his ear: these cases play him back from the X-ray hunt.
    PandaCareScene::flagearminigame = c.patient != 7;
    SelectionScene::characterseleted = c.patient;
    open(c.screen);
  }
  kit::StageScene* stage() const { return screenAs<kit::StageScene>(); }
};

TEST_P(CareStages, TheStoryHubOpensTheCareStageOfItsPatient) {
  const CareStageCase& c = GetParam();
  SelectionScene::characterseleted = c.patient;
  StoryDialogueScene::SCENETAG = 3;
  open("StoryDialogueScene");
  tap("playButton");
  frames(1);
  ASSERT_EQ(screen(), c.screen);
  const std::string name = c.analytics;
  EXPECT_TRUE(hostCalled("SendFlurryinfo", &name));
  EXPECT_EQ(node("nextButton")->getOpacity(), 0);
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_TRUE(node("moreAppsButton")->isVisible());
  EXPECT_EQ(node("toolTray")->getPosition(), Vec2(320, 85));
  // Every picture of the patient is the patient's own.
  const auto* body = dynamic_cast<Sprite*>(node("body"));
  ASSERT_NE(body, nullptr);
  EXPECT_NE(body->getTextureName().find(std::to_string(c.patient)), std::string::npos) << body->getTextureName();
  EXPECT_NE(sprite("lipsHappy")->getTextureName().find(std::to_string(c.patient)), std::string::npos);
}

TEST_P(CareStages, ThePerfumeDriesOnlyOverThePatientAndTicksAtTheTouchEndAfterTheLastStep) {
  const CareStageCase& c = GetParam();
  openIt();
  ASSERT_EQ(node("perfume")->getPosition(), c.perfumeHome);
  press(at("perfumePanel"));
  ASSERT_EQ(node("perfume")->getTag(), 1);
  EXPECT_EQ(node("closedEyes")->getOpacity(), 255);
  EXPECT_TRUE(playedLooped("sounds/shower.mp3"));
  for (int k = 0; k < 20; ++k) move({620, 480});
  EXPECT_EQ(node("dust")->getOpacity(), 255);
  dry(254);
  release({320, 480});
  EXPECT_FALSE(ticked("perfumeTick"));
  EXPECT_EQ(node("closedEyes")->getOpacity(), 0);

  press(at("perfumePanel"));
  EXPECT_NEAR(fill(), 254.0f / 255, 1e-4);
  dry(3);
  EXPECT_FALSE(ticked("perfumeTick"));
  audio().clearCalls();
  release({320, 480});
  EXPECT_TRUE(ticked("perfumeTick"));
  EXPECT_EQ(timesPlayed("sounds/task complete task.mp3"), c.perfumeFinishSounds);
  EXPECT_EQ(node("perfume")->getPosition(), c.perfumeHome);
  EXPECT_TRUE(node("perfumePanel")->isVisible());
  EXPECT_FALSE(node("barFrame")->isVisible());
}

TEST_P(CareStages, HomeLeavesForTheMenuAndTheStageStartsAfreshWhenEnteredAgain) {
  const CareStageCase& c = GetParam();
  openIt();
  perfumeDone();
  ASSERT_TRUE(ticked("perfumeTick"));
  tap(at("homeButton"));
  expectWhiteFadeToMenu();
  if (c.patient == 7) {
    EXPECT_TRUE(PandaCareScene::flagearminigame);  // the ear is to do again
    PandaCareScene::flagearminigame = false;
  }
  // Picked again: a new stage from its first frame.
  Director::getInstance()->replaceScene(SceneRegistry::getInstance().create(c.screen));
  frames(2);
  ASSERT_EQ(screen(), c.screen);
  EXPECT_FALSE(ticked("perfumeTick"));
  EXPECT_EQ(node("dust")->getOpacity(), 255);
  EXPECT_EQ(stage()->getTickCount(), c.patient == 7 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(EveryPatient, CareStages, testing::ValuesIn(kStages),
                         [](const testing::TestParamInfo<CareStageCase>& info) { return std::string(info.param.screen); });

// ------------------------------------------------------------------ close-ups

struct CloseUpCase {
  const char* screen;
  int patient;
  // Opens the scene's close-up (the claws or the germs) like a player.
  std::function<void(CareFixture&)> openCloseUp;
  const char* backdrop;
  // The tools behind it: each panel and the tool it would put in the hand.
  std::vector<std::pair<const char*, const char*>> toolsBehind;
};

class CloseUps : public CareFixture, public testing::WithParamInterface<CloseUpCase> {
 public:
  void openNails(Vec2 pawInTorso) { openNailCloseUp(node("torso")->convertToWorldSpace(pawInTorso)); }
  void openGerms(Vec2 spot, const char* panel) {
    press(at(panel));
    move(spot);
    wait(0.3);
    release(spot);
  }
};

const CloseUpCase kCloseUps[] = {
    {"CareScene", 1, [](CareFixture& f) { static_cast<CloseUps&>(f).openNails({90.87137f, 27.960426f}); },
     "nailBackdrop", {{"creamPanel", "creamTube"}, {"perfumePanel", "perfume"}}},
    {"LunaCareScene", 2, [](CareFixture& f) { static_cast<CloseUps&>(f).openNails({90.87137f, 27.960426f}); },
     "nailBackdrop", {{"perfumePanel", "perfume"}, {"brushPanel", "brush"}}},
    {"TurtleCareScene", 5, [](CareFixture& f) { static_cast<CloseUps&>(f).openNails({324.28018f, 90.77008f}); },
     "nailBackdrop", {{"perfumePanel", "perfume"}, {"creamPanel", "creamTube"}}},
    {"SmallDogCareScene", 3,
     [](CareFixture& f) { static_cast<CloseUps&>(f).openGerms({398.89224f, 442.0109f}, "magnifierPanel"); },
     "germBackdrop", {{"perfumePanel", "perfume"}, {"brushPanel", "brush"}}},
    {"PugDogCareScene", 4, [](CareFixture& f) { static_cast<CloseUps&>(f).openGerms({330, 745.7f}, "combPanel"); },
     "germBackdrop", {{"perfumePanel", "perfume"}, {"blowDryerPanel", "blowDryer"}}},
};

TEST_P(CloseUps, WhileACloseUpIsOpenTheToolsBehindItAreInert) {
  const CloseUpCase& c = GetParam();
  SelectionScene::characterseleted = c.patient;
  open(c.screen);
  std::vector<Vec2> panels;
  for (const auto& [panel, tool] : c.toolsBehind) panels.push_back(at(panel));
  c.openCloseUp(*this);
  ASSERT_TRUE(node(c.backdrop)->isVisible());
  audio().clearCalls();
  for (size_t i = 0; i < panels.size(); ++i) {
    SCOPED_TRACE(c.toolsBehind[i].first);
    press(panels[i]);
    move(panels[i] + Vec2(0, 200));
    EXPECT_EQ(node(c.toolsBehind[i].second)->getTag(), 0);
    EXPECT_FALSE(node(c.toolsBehind[i].second)->isVisible());
    release(panels[i] + Vec2(0, 200));
  }
  EXPECT_FALSE(played("sounds/tool_pick_up.mp3"));
  EXPECT_FALSE(played("sounds/shower.mp3"));
}

INSTANTIATE_TEST_SUITE_P(EveryCloseUp, CloseUps, testing::ValuesIn(kCloseUps),
                         [](const testing::TestParamInfo<CloseUpCase>& info) { return std::string(info.param.screen); });

TEST_F(CareFixture, TrixiesCreamCannotBeRubbedThroughTheClawCloseUp) {
  SelectionScene::characterseleted = 1;
  open("CareScene");
  putCreamOn();
  openNailCloseUp(node("torso")->convertToWorldSpace({90.87137f, 27.960426f}));
  // The cutter is carried over a splash behind the dark backdrop: the cream stays on.
  press(at("nailCutter"));
  for (int k = 0; k < 10; ++k) move(at("creamSplashes.1"));
  release(at("creamSplashes.1"));
  EXPECT_EQ(node("creamSplashes.1")->getOpacity(), 255);
}

}  // namespace
