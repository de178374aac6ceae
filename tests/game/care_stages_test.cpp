// What every care stage shares, played on each patient's own scene from one table: the story hub opens
// it, the perfume dries only over the patient and ticks at a touch end, an open close-up leaves the
// tools behind it inert, three ticks lead to the dress-up's card, and home leaves a stage that starts
// afresh when it is entered again.
#include "tests/game/CareFixture.h"

#include <functional>
#include <string>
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
  // What home does to the sound before it leaves, in order ("stop": all effects, "click": the button).
  std::vector<std::string> homeSounds;
  bool nextClearsItself;
  const char* voice;
};

const CareStageCase kStages[] = {
    {"CareScene", 1, "Trixie_Care_Sen", {560, 123.38208f}, 2, {"stop", "click"}, true, "sounds/cat.mp3"},
    {"LunaCareScene", 2, "Luna_Care_Sen", {331.7318f, 118.21332f}, 2, {"stop", "click"}, true, "sounds/cat.mp3"},
    {"SmallDogCareScene", 3, "Buddy_Care_Sen", {557.9731f, 119.32825f}, 1, {"stop"}, false, "sounds/small dog_normal sound.mp3"},
    {"PugDogCareScene", 4, "Max_Care_Sen", {558.07446f, 118.51745f}, 1, {}, true, "sounds/big dog_normal sound.mp3"},
    {"TurtleCareScene", 5, "Sandy_Care_Sen", {560, 123.38208f}, 1, {}, true, "sounds/grinch_aa.mp3"},
    {"PoneyCareScene", 6, "Lola_Care_Sen", {560, 118.31479f}, 2, {"stop", "click"}, true, "sounds/pony_selection sound.mp3"},
    {"PandaCareScene", 7, "Sammy_Care_Sen", {560, 123.38208f}, 1, {}, true, "sounds/grinch_aa.mp3"},
};

void PrintTo(const CareStageCase& c, std::ostream* os) { *os << c.screen; }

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
  Vec2 torsoPoint(Vec2 v) const { return node("torso")->convertToWorldSpace(v); }

  // The patient's two tasks besides the perfume, played through.
  void otherTasks() {
    switch (GetParam().patient) {
      case 1:
        creamDone();
        openNailCloseUp(torsoPoint({90.87137f, 27.960426f}));
        clipAllNails();
        break;
      case 2:
        openNailCloseUp(torsoPoint({90.87137f, 27.960426f}));
        clipAllNails();
        wait(1.5);
        brushDone({320, 420});
        break;
      case 3:
        germGameDone("magnifierPanel", {398.89224f, 442.0109f});
        wait(1.5);
        brushDone({320, 480});
        break;
      case 4:
        germGameDone("combPanel", {330, 745.7f});
        wait(1.5);
        blow(10.1);
        break;
      case 5:
        openNailCloseUp(torsoPoint({324.28018f, 90.77008f}));
        clipAllNails();
        wait(1.5);
        creamDone();
        break;
      case 6:
        creamDone();
        blow(10.1);
        break;
      case 7:  // the ear is ticked already
        press(at("cottonPanel"));
        move(at("cottonInEar"));
        release(at("cottonInEar"));
        break;
    }
  }
  std::vector<std::string> soundsSince() const {
    std::vector<std::string> out;
    for (const auto& c : audio().calls()) {
      if (c.method == "stopAllEffects") out.push_back("stop");
      if (c.method == "playEffect" && c.path == "sounds/btnsound.mp3") out.push_back("click");
    }
    return out;
  }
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
  EXPECT_EQ(stage()->getTickCount(), c.patient == 7 ? 2 : 1);
  EXPECT_FALSE(played(c.voice));
  wait(0.25);
  EXPECT_TRUE(played(c.voice));
}

TEST_P(CareStages, TheThirdTickRevealsNextWhichAnswersOnceShownAndLeadsToTheDressUpCard) {
  const CareStageCase& c = GetParam();
  openIt();
  const Vec2 next = at("nextButton");
  otherTasks();
  ASSERT_EQ(stage()->getTickCount(), 2);
  tap(next);
  EXPECT_EQ(StoryDialogueScene::SCENETAG, 1);
  wait(1.5);
  perfumeDone();
  EXPECT_EQ(stage()->getTickCount(), 0);
  EXPECT_TRUE(played("sounds/level complete.mp3"));
  wait(0.5);
  ASSERT_LT(node("nextButton")->getOpacity(), 255);
  audio().clearCalls();
  expectNextIgnoredWhileFading(next, c.screen);
  wait(0.6);
  Node* button = node("nextButton");
  ASSERT_EQ(button->getOpacity(), 255);
  tap(next);
  EXPECT_TRUE(played("sounds/btnsound.mp3"));
  EXPECT_EQ(StoryDialogueScene::SCENETAG, 4);
  EXPECT_EQ(button->getOpacity(), c.nextClearsItself ? 0 : 255);
  expectSlideInToStoryCard();
  wait(0.8);
  ASSERT_EQ(screen(), "StoryDialogueScene");
  EXPECT_EQ(sprite("storyCard")->getTextureName(), "storydialogue/" + std::to_string(c.patient) + "/4.png");
}

TEST_P(CareStages, HomeLeavesForTheMenuAndTheStageStartsAfreshWhenEnteredAgain) {
  const CareStageCase& c = GetParam();
  openIt();
  perfumeDone();
  ASSERT_TRUE(ticked("perfumeTick"));
  wait(0.3);
  audio().clearCalls();
  tap(at("homeButton"));
  EXPECT_EQ(soundsSince(), c.homeSounds);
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

void PrintTo(const CloseUpCase& c, std::ostream* os) { *os << c.screen; }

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

// ------------------------------------------------------------------ layouts

struct LayoutCase {
  const char* screen;
  int patient;
  std::vector<Placed> rows;
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.screen; }

class CareLayouts : public CareFixture, public testing::WithParamInterface<LayoutCase> {};

const char* const kTick = "cleaningscene/luna/tick icon.png";

const LayoutCase kLayouts[] = {
    {"LunaCareScene",
     2,
     {{"torso", "cleaningscene/luna/body_cleaning.png", {316.4162f, 361.38718f}, 0, 0.9f, true},
      {"body", "dressupscene/character/2/1.png", {170.86661f, 201.53705f}, 1, 1, true},
      {"lipsHappy", "character/lips/2/2.png", {232.79178f, 104.18378f}, 1, 1, true},
      {"nailPanel", "carescene/trixie/nail cutter_panel.png", {101.26489f, 58.6752f}, 3, 1, true},
      {"nailTick", kTick, {127.15613f, 37.50673f}, 1, 1, false, 0},
      {"closeUpBody", "carescene/luna/body_luna.png", {233.6784f, 425.51837f}, 0},
      {"rightLeg", "carescene/luna/leg_luna.png", {355.53207f, 326.3654f}, 1},
      {"perfumePanel", "carescene/trixie/perfume_panel.png", {331.7318f, 118.21332f}, 1, 1, true},
      {"perfumeTick", kTick, {93.141045f, 12.637314f}, 1, 1, false, 0},
      {"brushPanel", "carescene/turtle/hair brush_small.png", {515.9573f, 75.542404f}, 0, 1, true},
      {"brushTick", kTick, {128.25328f, 30.77771f}, 1, 1, false, 0},
      {"brush", "carescene/turtle/hair brush_big.png", {515.9573f, 75.542404f}, 0, 1, false, 0},
      {"sparkle", nullptr, {320, 480}, 4}}},
    {"PugDogCareScene",
     4,
     {{"torso", "dressupscene/character/4/2.png", {0.499425f * 640, 0.252635f * 1.2f * 960 + 95}, 0},
      {"body", "dressupscene/character/4/1.png", {0.4961f * 640, 0.307742f * 1.2f * 960 + 95}, 0, 0.9f, true},
      {"eyeWhite", "character/eyeballs/eyeback.jpg", {246.3638f, 265.2662f}, -2, 0.9f},
      {"lipsNormal", "character/lips/4/2.png", {235.7308f, 93.035706f}, 0, 1, true},
      {"lipsHappy", "character/lips/4/2.png", {235.7308f, 93.035706f}, 1, 1, false},
      {"hairTuft", "carescene/pugdog/hair_pug dog.png", {231.87775f, 319.98505f}, 1},
      {"combPanel", "carescene/pugdog/comb_panel.png", {105.37955f, 63.797928f}, 1, 1, true},
      {"comb", "carescene/pugdog/comb.png", {105.37955f, 63.797928f}, 1, 1, false, 0},
      {"combTick", kTick, {97.61306f, 32.49327f}, 1, 1, false, 0},
      {"perfumePanel", "carescene/trixie/perfume_panel.png", {558.07446f, 118.51745f}, 1, 1, true},
      {"perfumeTick", kTick, {72.17071f, 8.585083f}, 1, 1, false, 0},
      {"blowDryerPanel", "carescene/pugdog/dryer_panel.png", {319.8461f, 81.416565f}, 1, 1, true},
      {"blowDryer", "carescene/pugdog/dryer.png", {319.8461f, 81.416565f}, 1, 1, false, 0},
      {"blowDryerTick", kTick, {110.74616f, 28.445374f}, 1, 1, false, 0},
      {"blowDryerParticle", nullptr, {10.033264f, 156.68094f}, 1},
      {"sparkle", nullptr, {320, 425}, 4}}},
    {"TurtleCareScene",
     5,
     {{"torso", "dressupscene/character/5/2.png", {0.499425f * 640, 0.252635f * 1.2f * 960 + 100}, 0},
      {"body", "dressupscene/character/5/1.png", {0.4961f * 640, 0.307742f * 1.2f * 960 + 100}, 0, 1, true},
      {"eyeWhite", "character/eyeballs/sandy_eyes white area.png", {235, 194.32404f}, -2},
      {"lipsNormal", "BathScene/character/lipsnormal5.png", {235.7308f, 93.035706f}, 0, 1, true},
      {"nailPanel", "carescene/trixie/nail cutter_panel.png", {321.75565f, 56.746735f}, 3, 1, true},
      {"nailTick", kTick, {126.14307f, 51.48694f}, 1, 1, false, 0},
      {"closeUpBody", "carescene/turtle/body_turtle.png", {233.6784f, 425.51837f}, 0},
      {"leftLeg", "carescene/turtle/leg_turtle.png", {114.01883f, 333.4568f}, 1},
      {"perfumePanel", "carescene/trixie/perfume_panel.png", {557.9731f, 119.32825f}, 1, 1, true},
      {"perfume", "carescene/Perfume.png", {560, 123.38208f}, 1, 0.85f, false, 0},
      {"perfumeTick", kTick, {85.13903f, 21.351166f}, 1, 1, false, 0},
      {"creamPanel", "carescene/trixie/skin tube_panel.png", {98.26761f, 65.52692f}, 1, 1, true},
      {"creamTick", kTick, {168.65092f, 41.356354f}, 1, 1, false, 0},
      {"creamTube", "carescene/rash_cream open.png", {98.26761f, 65.52692f}, 1, 1, false, 0},
      {"creamArrows.1", "carescene/arrow_icon.png", {323.77167f, 713.94867f}, 1, std::nullopt, false},
      {"creamArrows.3", "carescene/arrow_icon.png", {239.44736f, 572.8693f}, 1, std::nullopt, false},
      {"closedTube", "carescene/rash_cream closed.png", {0.475f * 640, 95}, 1, 1, false}}},
    {"PoneyCareScene",
     6,
     {{"torso", "dressupscene/character/6/2.png", {316.4162f, 386.38718f}, 0, 1, true},
      {"body", "dressupscene/character/6/1.png", {207.03516f, 181.58551f}, 1, 1, true},
      {"eyeWhite", "character/eyeballs/pony_eyes white area.png", {168.35287f, 191.16675f}, -2, 1.1f},
      {"closedEyes", "character/eyes/6.png", {168.19354f, 200.40314f}, 0},
      {"lipsNormal", "character/lips/6/1.png", {165.81274f, 93.05554f}, 0, 1, false},
      {"lipsHappy", "character/lips/6/2.png", {165.81274f, 93.05554f}, 1, 1, true},
      {"hairTuft", "carescene/lola/pony_hair patch.png", {229.95215f, 302.14816f}, 1},
      {"horn", "carescene/lola/horn_pony.png", {166.00284f, 333.9708f}, 1},
      {"creamArrows.1", "carescene/arrow_icon.png", {169.62477f, 196.81738f}, 3, std::nullopt, false},
      {"creamArrows.2", "carescene/arrow_icon.png", {243.4213f, 136.1009f}, 3, std::nullopt, false},
      {"creamPanel", "carescene/trixie/skin tube_panel.png", {95.827705f, 66.540375f}, 2, 1, true},
      {"creamTick", kTick, {158.2528f, 29.124268f}, 1, 1, false, 0},
      {"blowDryerPanel", "carescene/pugdog/dryer_panel.png", {316.80612f, 82.428024f}, 1, 1, true},
      {"blowDryerTick", kTick, {128.78021f, 30.467148f}, 1, 1, false, 0},
      {"perfumePanel", "carescene/trixie/perfume_panel.png", {560, 118.31479f}, 1, 1, true},
      {"perfumeTick", kTick, {73.18023f, 11.41925f}, 1, 1, false, 0}}},
    {"PandaCareScene",
     7,
     {{"background", "cleaningscene/smalldog/bg.jpg", {320, 480}, 0},
      {"torso", "dressupscene/character/7/2.png", {316.4162f, 361.38718f}, 0, 1, true},
      {"body", "dressupscene/character/7/1.png", {145.13724f, 213.59814f}, 1, 0.95f, true},
      {"eyeWhite", "character/eyeballs/sammy_eyes white area.jpg", {211.51022f, 144.47365f}, -2},
      {"lipsNormal", "character/lips/7/1.png", {206.56152f, 39.036377f}, 0, 1, true},
      {"torchPanel", "carescene/panda/earminigame/torch_panel.png", {110, 70}, 1, 1, true},
      {"torch", "carescene/panda/earminigame/torch_On.png", {110, 70}, 1, 1, false, 0},
      {"torchBeam", nullptr, {41.999573f, 135}, 1, std::nullopt, false},
      {"earGerms", "carescene/panda/earminigame/germs in ear.png", {354.87103f, 250.46942f}, 1, 1, true},
      {"hintHand", "BathScene/toyhand.png", kAnyPlace, 1},  // it bobs from (110, 170)
      {"cottonInEar", "carescene/panda/earminigame/cotton_in ear.png", {347.8781f, 242.56442f}, 1, 1, false},
      {"earArrow", "cleaningscene/arrow_icon.png", {347.8781f, 242.56442f}, 1, std::nullopt, false},
      {"cottonPanel", "carescene/panda/earminigame/cotton_panel.png", {320, 60}, 1, 1, true},
      {"cotton", "carescene/panda/earminigame/cotton_panel.png", {320, 60}, 1, 1, false, 0},
      {"perfumePanel", "carescene/trixie/perfume_panel.png", {560, 123.38208f}, 1, 1, true}}},
};

TEST_P(CareLayouts, EachCareStageIsLaidOutAsDrawnForItsPatient) {
  const LayoutCase& c = GetParam();
  SelectionScene::characterseleted = c.patient;
  open(c.screen);
  expectLayout(c.rows, 0.25);
  if (c.patient == 7) {
    EXPECT_FLOAT_EQ(node("hintHand")->getRotation(), -130);
    EXPECT_EQ(node("hintHand")->getOpacity(), 0);
  }
  EXPECT_EQ(node("homeButton")->getLocalZOrder(), c.patient == 3 ? 1 : 0);
  EXPECT_EQ(node("bannerBackdrop")->getLocalZOrder(), 11);
  EXPECT_EQ(node("sparkle") != nullptr, c.patient != 7);  // Sammy's care has no sparkle
}

INSTANTIATE_TEST_SUITE_P(NewPatients, CareLayouts, testing::ValuesIn(kLayouts),
                         [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.screen); });

}  // namespace
