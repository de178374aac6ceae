// The bath, played like a player: soap, shower, towel, shampoo, the teeth and the rinse, the four ticks,
// the next button to the care stage's story card, home and more apps; and each patient's own pictures.
#include "tests/game/BathFixture.h"

#include <cmath>

#include "engine/scene/Transition.h"
#include "game/frontend/SelectionScene.h"
#include "game/frontend/StoryDialogueScene.h"
#include "game/stages/bath/BathScene.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using kit::HitTest;

namespace {

// Inside Trixie's soap area (drawn solid there) and above it (clear).
constexpr Vec2 kOnSoapArea{320, 560};
constexpr Vec2 kOffSoapArea{320, 810};

// The helpers differ in where they leave the finger. shower, pour, rub, brush and drink play a
// whole gesture, release included. soapStrokes keeps the soap held so that a test can look at the
// scene before letting go, and towelOver neither presses nor releases, so the caller must already
// hold the towel.
class Bath : public BathFixture {
 protected:
  // The bar fills by stretching barFill upwards: 0 is empty and 1 is full, so one soap bubble
  // reads as 1/300.
  float fill() const { return node("barFill")->getScaleY(); }

  // Every move goes to the same point, so what counts is the number of move events and not the
  // distance travelled. The caller has to release the soap.
  void soapStrokes(int n, Vec2 p) {
    press(at("soapTool"));
    for (int i = 0; i < n; ++i) move(p);
  }
  // With moves at 0 this is a bare press and release, which still brings the water drops out.
  void shower(Vec2 p, int moves) {
    press(at("showerGrip"));
    for (int i = 0; i < moves; ++i) move(p);
    release(p);
  }
  void towelOver(const std::string& drop) {
    Node* d = node(drop);
    // The drop fades a little per move, so the loop runs until it is gone. The guard gives up
    // after 200 moves, so a drop that does not dry fails the caller's checks instead of hanging
    // the run.
    for (int guard = 0; d->getOpacity() > 0 && guard < 200; ++guard) move(d->getPosition());
  }
  // This returns while the bottle is still pouring. Tests that need the bottle back or the foam at
  // full size wait about 1.1 seconds afterwards.
  void pour() {
    press(at("shampooClosed"));
    move(at("shampooFoam"));
    release(at("shampooFoam"));
  }
  // A point inside the hair, where shampoo is rubbed.
  Vec2 onHair() const { return node("hairArea")->getParent()->convertToWorldSpace(node("hairArea")->getBoundingBox().center()); }
  // Each move takes one step off the foam's opacity, so rub(100) on fresh foam leaves 255 - 100 =
  // 155.
  void rub(int moves) {
    press(onHair());
    for (int i = 0; i < moves; ++i) move(onHair());
    release(onHair());
  }
  // Where the finger goes so that the toothbrush's bristles land on `target`.
  Vec2 bristlesOver(Vec2 target) const { return target + (node("brushInUse")->getPosition() - at("bristleArea")); }
  void brush(int strokes) {
    press(at("toothbrushTool"));
    // The finger holds the brush at its own position while the hit is taken at the bristles, so
    // the aim is shifted by the distance between the two. If the bristles sat 20 points left of
    // the brush, the finger would go 20 points right of the dirt.
    const Vec2 p = bristlesOver(at("teethDirt"));
    for (int i = 0; i < strokes; ++i) move(p);
    release(p);
  }
  // The glass can be lifted only after the teeth have been brushed clean; before that the press is
  // ignored and nothing is drunk.
  void drink() {
    press(at("waterGlass"));
    move(at("lipsNormal"));
    release(at("lipsNormal"));
  }
  // Lands the four ticks directly, without playing the tasks, for tests that are about what
  // follows the fourth one.
  void tickAll(BathScene* s) {
    for (const char* t : {"soapTick", "towelTick", "shampooTick", "teethTick"}) s->showtooltick(sprite(t));
  }
};

// ------------------------------------------------------------------ the patients

struct PatientCase {
  // The number that picks the patient; it is also part of the picture file names checked in the
  // test, such as BathScene/character/4.png.
  int character;
  // The exact text reported to the host when the bath opens. The part before the first underscore
  // also names the test case, so it must differ from row to row.
  const char* analytics;
  Vec2 bodyAt;
  const char* eyeWhite;
  // lipsScale belongs to the closed lips alone, while faceScale is shared by the teeth picture and
  // the happy face.
  float eyeWhiteScale, lipsScale, faceScale;
  const char* soapArea;
  Vec2 soapAreaAt;
  const char* dirt;
  Vec2 dirtAt;
  const char* teethDirt;
  // Height only: the tilted glass stands at x 320 for each patient.
  float tiltedGlassY;
  // The sound the patient makes when the shower is let go.
  const char* voice;
};

// One row per patient, in character order. A new patient needs a full row here, since the test
// takes each expected place, scale and picture from it or builds the file name from its number.
const PatientCase kPatientCases[] = {
    {1, "Trixie_Bath_Sen", {318.77f, 500.37f}, "character/eyeballs/eyeback.jpg", 0.9f, 0.95f, 0.95f,
     "BathScene/bath_soap areas/trixie_bath_soap area.png", {320.14f, 616.20f}, "BathScene/bath dirt_trixie.png",
     {316.85f, 573.10f}, "BathScene/character/teethdirt.png", 536.41f, "sounds/cat.mp3"},
    {2, "Luna_Bath_Sen", {318.77f, 500.37f}, "character/eyeballs/eyeback.jpg", 0.9f, 0.95f, 0.95f,
     "BathScene/bath_soap areas/luna_bath_soap area.png", {320.14f, 595.32f}, "BathScene/bath dirt_trixie.png",
     {316.85f, 573.10f}, "BathScene/character/teethdirt.png", 536.41f, "sounds/cat.mp3"},
    {3, "Buddy_Bath_Sen", {318.77f, 500.37f}, "character/eyeballs/eyeback.jpg", 0.9f, 0.95f, 0.95f,
     "BathScene/bath_soap areas/buddy_bath_soap area.png", {319.23f, 591.27f}, "BathScene/bath dirt_trixie.png",
     {316.85f, 573.10f}, "BathScene/character/teethdirt.png", 497, "sounds/small dog_normal sound.mp3"},
    {4, "Max_Bath_Sen", {318.77f, 480}, "character/eyeballs/eyeback.jpg", 0.8f, 0.95f, 0.95f,
     "BathScene/bath_soap areas/max_bath_soap area.png", {319.13f, 573.23f}, "BathScene/bath_mudd.png",
     {319.89f, 530.34f}, "BathScene/character/teethdirt.png", 517, "sounds/big dog_normal sound.mp3"},
    {5, "Sandy_Bath_Sen", {318.77f, 500.37f}, "character/eyeballs/sandy_eyes white area.png", 0.9f, 0.9f, 0.9f,
     "BathScene/bath_soap areas/turtle_bath_soap area.png", {314.06f, 589.24f}, "BathScene/bath_mudd.png",
     {314.92f, 575.13f}, "BathScene/character/sandy_teeth dirt.png", 545, "sounds/grinch_aa.mp3"},
    {6, "Lola_Bath_Sen", {318.77f, 500.37f}, "character/eyeballs/pony_eyes white area.png", 1.0f, 0.7f, 1,
     "BathScene/bath_soap areas/pony_bath_soap area.png", {341.12f, 620.25f}, "BathScene/dirt_pony_bath.png",
     {316.95f, 554.05f}, "BathScene/character/teethdirt.png", 521.41f, "sounds/pony_selection sound.mp3"},
    {7, "Sammy_Bath_Sen", {318.77f, 500.37f}, "character/eyeballs/sammy_eyes white area.jpg", 0.9f, 1, 1,
     "BathScene/bath_soap areas/panda_bath_soap area.png", {322.17f, 598.36f}, "BathScene/bath_mudd.png",
     {312.89f, 569.05f}, "BathScene/character/teethdirt.png", 514.32f, "sounds/grinch_aa.mp3"},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PatientCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const PatientCase& c, std::ostream* os) { *os << c.analytics; }

// Bath already brings the test base class, so only the parameter interface is added; deriving from
// TestWithParam as well would give two test bases.
class BathPatients : public Bath, public ::testing::WithParamInterface<PatientCase> {};

TEST_P(BathPatients, BuildsThePatientsOwnBath) {
  const PatientCase& c = GetParam();
  const std::string n = std::to_string(c.character);
  BathScene* s = openBath(c.character);
  ASSERT_NE(s, nullptr);
  const std::string analytics = c.analytics;
  EXPECT_TRUE(hostCalled("SendFlurryinfo", &analytics));
  // A fatal failure inside a helper ends only the helper. The wrapper ends the test too, before
  // the lines below use nodes that may not exist. Pictures given as nullptr in this table are
  // compared by name right after it.
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"body", nullptr, c.bodyAt, 0, 1, true},
      {"eyeWhite", c.eyeWhite, kAnyPlace, -2, c.eyeWhiteScale, true},
      {"pupilAnchor", "BathScene/character/dot.png", kAnyPlace, -1, 0.9f, true},
      {"pupils", nullptr, {0, 0}, 0, 1, true},
      {"closedEyes", nullptr, kAnyPlace, 0, 0.9f, true},
      {"lipsNormal", nullptr, kAnyPlace, 1, c.lipsScale, true},
      {"lipsTeeth", nullptr, kAnyPlace, 1, c.faceScale, false},
      {"happyFace", nullptr, kAnyPlace, 1, c.faceScale, false},
      {"teethDirt", c.teethDirt, kAnyPlace, 2, 1, true},
      {"soapArea", c.soapArea, c.soapAreaAt, -1, 1, true},
      {"mud", c.dirt, c.dirtAt, 0, 1, true},
      {"tiltedGlass", "BathScene/mini game_glass2.png", {320, c.tiltedGlassY}, 1, 0.8f, false},
  }));
  EXPECT_EQ(sprite("body")->getTextureName(), "BathScene/character/" + n + ".png");
  EXPECT_EQ(sprite("closedEyes")->getTextureName(), "character/eyes/" + n + ".png");
  EXPECT_EQ(sprite("pupils")->getTextureName(), "character/eyeballs/" + n + "/eyeballs.png");
  EXPECT_EQ(sprite("lipsNormal")->getTextureName(), "BathScene/character/lipsnormal" + n + ".png");
  EXPECT_EQ(sprite("lipsTeeth")->getTextureName(), "BathScene/character/lipsteeth" + n + ".png");
  EXPECT_EQ(sprite("happyFace")->getTextureName(), "BathScene/expression/happy/" + n + ".png");
  // As a child of the teeth picture the dirt is drawn only while the teeth show, which is why its
  // own visible flag can be true from the start.
  EXPECT_EQ(node("teethDirt")->getParent(), node("lipsTeeth"));
  // The drops wait unseen on the patient until the first shower.
  for (int i = 1; i <= 10; ++i) {
    Node* drop = node("waterDrops." + std::to_string(i));
    ASSERT_NE(drop, nullptr);
    // A scale of 0 is what keeps the drops out of sight before the first shower.
    EXPECT_FLOAT_EQ(drop->getScale(), 0);
    EXPECT_TRUE(sprite("body")->getBoundingBox().containsPoint(drop->getPosition())) << i;
  }
  // The shower's release makes the patient smile and speak at once.
  shower({320, 500}, 1);
  EXPECT_TRUE(played(c.voice));
  // The voice is checked before any frame has passed; the change of face is looked at one frame
  // later.
  frames(1);
  EXPECT_TRUE(node("happyFace")->isVisible());
  EXPECT_FALSE(node("lipsNormal")->isVisible());
  wait(1.6);
  EXPECT_FALSE(node("happyFace")->isVisible());
  EXPECT_TRUE(node("lipsNormal")->isVisible());
}

INSTANTIATE_TEST_SUITE_P(AllSeven, BathPatients, ::testing::ValuesIn(kPatientCases),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names. For "Trixie_Bath_Sen" find gives 6, so the case is called
                           // Trixie.
                           const std::string name = info.param.analytics;
                           return name.substr(0, name.find('_'));
                         });

// ------------------------------------------------------------------ the scene

TEST_F(Bath, TheStoryHubOpensItAtStageTwo) {
  // Both statics are set before the hub opens: 2 sends its play button to the bath, and 4 chooses
  // the patient whose body picture is expected at the end.
  StoryDialogueScene::SCENETAG = 2;
  SelectionScene::characterseleted = 4;
  open("StoryDialogueScene");
  tap("playButton");
  frames(2);
  ASSERT_EQ(screen(), "BathScene");
  EXPECT_EQ(sprite("body")->getTextureName(), "BathScene/character/4.png");
}

TEST_F(Bath, ToolsLieOnTheTableAndPopInOneByOne) {
  // The scene is opened directly, as openBath would let time pass and the tools would no longer be
  // at the scale of 0 they start from. Rows with std::nullopt leave the scale open.
  SelectionScene::characterseleted = 1;
  open("BathScene");
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"showerTool", "BathScene/tools/1.png", {521.12f, 705.61f}, 2, std::nullopt, true, 0},
      {"waterHitArea", nullptr, {495.92f, 809.45f}, 2},
      {"soapTool", "BathScene/tools/2.png", {89.93f, 94.06f}, 4, std::nullopt, true, 0},
      {"towelTool", "BathScene/tools/3.png", {383.12f, 77.44f}, 4, 0.0f, true, 0},
      {"towelInUse", "BathScene/tools/4.png", {383.12f, 77.44f}, 4, 1, false},
      {"table", "BathScene/tray.png", {320, 115}, 3, 1, true},
      {"shampooClosed", "BathScene/tools/shampoo bottle.png", {241.36f, 119}, 3, 0.0f, true},
      {"shampooOpen", "BathScene/tools/shampoo bottle_open.png", {241.36f, 119}, 3, 1, false},
      {"shampooFoam", "BathScene/tools/shampoo on hair.png", {253.04f, 530.43f}, 3, 0.0f, true},
      {"hairArea", nullptr, {253.56f, 523.87f}, 1},
      {"toothbrushTool", "BathScene/tools/5.png", {550.67f, 70}, 4, 0.0f, true},
      {"brushInUse", "BathScene/tools/6.png", {550.67f, 84.13f}, 4, 1, false},
      {"bristleArea", nullptr, {29.89f, 10.94f}, 0},
      {"waterGlass", "BathScene/mini game_glass.png", {583, 162.98f}, 4, 0.0f, true},
      {"glassHand", "BathScene/hand.png", kAnyPlace, 4, 1, false},
      {"waterSplash", "BathScene/tools/water_splash.png", {313.73f, 537.83f}, 4, 0.0f},
      {"soapTick", "cleaningscene/luna/tick icon.png", kAnyPlace, 1, 1, false, 0},
      {"towelTick", "cleaningscene/luna/tick icon.png", kAnyPlace, 1, 1, false, 0},
      {"shampooTick", "cleaningscene/luna/tick icon.png", kAnyPlace, 1, 1, false, 0},
      {"teethTick", "cleaningscene/luna/tick icon.png", kAnyPlace, 1, 1, false, 0},
      {"homeButton", "common/homebtn.png", {58.06691f, 798}, 1, 1, true},
      {"moreAppsButton", "mainscene/moreapps.png", {175.72394f, 798}, 0, std::nullopt, true},
      {"nextButton", "cleaningscene/nextbtn.png", {640 - 58.06691f, 798}, 2, 1, true},
      {"barFrame", nullptr, {320, 798}, 10, 1, false},
  }));
  // The next button counts as visible from the start and is hidden by its opacity alone, so tests
  // of its reveal read the opacity.
  EXPECT_EQ(node("nextButton")->getOpacity(), 0);
  EXPECT_EQ(node("shampooFoam")->getOpacity(), 0);
  EXPECT_TRUE(sprite("glassHand")->isFlipY());
  // The anchor is the point of the picture that lands on the finger: the shower hangs from a spot
  // near its top left corner.
  EXPECT_EQ(node("showerTool")->getAnchorPoint(), Vec2(0.1f, 0.95f));
  // Rotation turns a node about its anchor, so the glass tips around a point on its left edge.
  EXPECT_EQ(node("tiltedGlass")->getAnchorPoint(), Vec2(0, 0.4f));
  // Soap, bottle, towel, brush, glass, shower, duck: one pop every half second, each back at its size.
  const std::string pop = "sounds/bubleblow.mp3";
  const int pops[] = {1, 2, 3, 4, 5, 6, 7};
  for (int n : pops) {
    // The first pop is already heard on opening, so pop n is counted after (n - 1) * 0.5 seconds
    // and the seventh after 3. The last wait gives the duck time to finish growing.
    EXPECT_EQ(timesPlayed(pop), n);
    wait(0.5);
  }
  for (const char* tool : {"soapTool", "shampooClosed", "towelTool", "toothbrushTool", "showerTool", "duckToy"})
    EXPECT_FLOAT_EQ(node(tool)->getScale(), 1) << tool;
  // The glass is kept out of the loop because its full size is 0.8, not 1.
  EXPECT_FLOAT_EQ(node("waterGlass")->getScale(), 0.8f);
}

TEST_F(Bath, PupilsFollowTheFingerAndComeBack) {
  openBath();
  press({600, 100});
  move({600, 100});
  const Vec2 local = node("pupilAnchor")->convertToNodeSpace({600, 100});
  // The finger's place in the anchor's space is scaled from the 640 by 960 screen down to a range
  // of 30 by 20. A local x of 320 moves the pupils 320 / 640 * 30 = 15 points sideways, and a
  // local y of 192 moves them 4 upwards.
  EXPECT_NEAR(node("pupils")->getPositionX(), local.x / 640 * 30, 1e-3);
  EXPECT_NEAR(node("pupils")->getPositionY(), local.y / 960 * 20, 1e-3);
  release({600, 100});
  wait(0.3);
  EXPECT_EQ(node("pupils")->getPosition(), Vec2(0, 0));
}

// ------------------------------------------------------------------ soap

TEST_F(Bath, SoapMakesBubblesOnlyOnTheSoapArea) {
  BathScene* s = openBath();
  ASSERT_TRUE(s->isSpriteTransparentInPoint(sprite("soapArea"), kOffSoapArea));
  ASSERT_FALSE(s->isSpriteTransparentInPoint(sprite("soapArea"), kOnSoapArea));
  // Each test starts from an empty canvas: what an earlier test drew there does not count.
  engine::Sprite* probe = engine::Sprite::create("BathScene/tray.png");
  probe->setPosition(kOffSoapArea);
  // This draws solid pixels at the very point where the soap area is clear. If they stayed on the
  // canvas, the same question about the soap area would now get the opposite answer.
  ASSERT_FALSE(s->isSpriteTransparentInPoint(probe, kOffSoapArea));
  EXPECT_TRUE(s->isSpriteTransparentInPoint(sprite("soapArea"), kOffSoapArea));
  soapStrokes(1, kOffSoapArea);
  EXPECT_TRUE(node("barFrame")->isVisible());
  EXPECT_FALSE(node("moreAppsButton")->isVisible());
  EXPECT_TRUE(played("sounds/tool_pick_up.mp3"));
  // The soap's sound loops while it is held. Counting loops here and again after the release shows
  // that letting go stops it.
  EXPECT_EQ(audio().loopingEffects(), 1u);
  EXPECT_EQ(node("soapTool")->getPosition(), kOffSoapArea);
  // The soap follows the finger and the bar is up, yet a move over a clear part of the area's
  // picture makes no bubble.
  EXPECT_EQ(s->getSoapBubbleCount(), 0);
  move(kOnSoapArea);
  EXPECT_EQ(s->getSoapBubbleCount(), 1);
  ASSERT_NE(node("soapBubbles.1"), nullptr);
  EXPECT_EQ(sprite("soapBubbles.1")->getTextureName(), "BathScene/bubble.png");
  EXPECT_EQ(node("soapBubbles.1")->getPosition(), kOnSoapArea);
  wait(0.6);
  // The final size differs from bubble to bubble, so a range is checked: 0.3 is allowed and 0.6 is
  // not.
  EXPECT_GE(node("soapBubbles.1")->getScale(), 0.3f);
  EXPECT_LT(node("soapBubbles.1")->getScale(), 0.6f);
  EXPECT_NEAR(fill(), 1.0f / 300, 1e-6);
  release(kOnSoapArea);
  EXPECT_EQ(node("soapTool")->getPosition(), Vec2(89.93f, 94.06f));
  EXPECT_EQ(audio().loopingEffects(), 0u);
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_EQ(node("soapTick")->getTag(), 0);
}

TEST_F(Bath, SoapTicksOnReleaseOnlyAfterThe301stBubble) {
  BathScene* s = openBath();
  // 300 bubbles fill the bar to 300 / 300, but the tick needs more than 300, so this release lands
  // nothing. The count survives the release, and the next strokes carry on from it.
  soapStrokes(300, kOnSoapArea);
  release(kOnSoapArea);
  EXPECT_EQ(s->getSoapBubbleCount(), 300);
  EXPECT_EQ(node("soapTick")->getTag(), 0);

  soapStrokes(5, kOnSoapArea);  // only one more bubble is made
  EXPECT_EQ(s->getSoapBubbleCount(), 301);
  EXPECT_EQ(s->getSoapBubbles().size(), 301u);
  // Forgets the sounds so far, so the completion sound found below can only come from this
  // release.
  audio().clearCalls();
  release(kOnSoapArea);
  EXPECT_EQ(node("soapTick")->getTag(), 1);
  EXPECT_TRUE(node("soapTick")->isVisible());
  EXPECT_TRUE(played("sounds/task complete task.mp3"));
  EXPECT_EQ(s->getSoapBubbleCount(), 0);
  EXPECT_EQ(fill(), 0);
  EXPECT_EQ(s->getTickCount(), 1);

  // A landed tick leaves the bar alone and stays in sight once the soap is back.
  press(at("soapTool"));
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_FALSE(node("soapTick")->isVisible());
  release(at("soapTool"));
  EXPECT_TRUE(node("soapTick")->isVisible());
}

// ------------------------------------------------------------------ shower

TEST_F(Bath, TheShowerWashesBubblesAndDirtAndMakesDrops) {
  BathScene* s = openBath();
  soapStrokes(3, kOnSoapArea);
  release(kOnSoapArea);
  ASSERT_EQ(s->getSoapBubbles().size(), 3u);

  press(at("showerGrip"));
  EXPECT_EQ(node("showerTool")->getTag(), 1);
  EXPECT_TRUE(static_cast<ParticleSystem*>(node("waterSpray"))->isActive());
  EXPECT_TRUE(played("sounds/shower.mp3"));
  EXPECT_FALSE(node("barFrame")->isVisible());
  // The water falls down and left of the shower head: a head up and right of the bubbles washes them.
  const Vec2 head = kOnSoapArea + Vec2(40, 20);
  move(head);
  EXPECT_EQ(node("showerTool")->getPosition(), head);
  // The hit area is placed 40 left of and 20 below the head: a head at {360, 580} puts the water
  // on {320, 560}. At rest the two lie differently, which is why the release has to restore both
  // places.
  EXPECT_EQ(node("waterHitArea")->getPosition(), kOnSoapArea);
  // Washed bubbles leave the list at once while their sprites are still shrinking, so the list and
  // the scene disagree for about half a second.
  EXPECT_TRUE(s->getSoapBubbles().empty());
  // One move takes 3 off the dirt's opacity, 255 - 3 = 252.
  EXPECT_EQ(node("mud")->getOpacity(), 252);
  wait(0.4);
  EXPECT_GT(node("soapBubbles.1")->getScale(), 0);  // still shrinking
  wait(0.2);
  EXPECT_EQ(node("soapBubbles.1"), nullptr);  // shrunk away and gone from the scene
  // From 252 it takes 84 more moves to reach 0. The spare 16 show that the opacity stops there.
  for (int i = 0; i < 100; ++i) move({600, 900});  // the dirt goes wherever the water is
  EXPECT_EQ(node("mud")->getOpacity(), 0);
  release({600, 900});
  EXPECT_EQ(node("showerTool")->getPosition(), Vec2(521.12f, 705.61f));
  EXPECT_EQ(node("waterHitArea")->getPosition(), Vec2(495.92f, 809.45f));
  EXPECT_FALSE(static_cast<ParticleSystem*>(node("waterSpray"))->isActive());
  EXPECT_EQ(audio().loopingEffects(), 0u);
}

TEST_F(Bath, AShowerReleaseWithoutMovingStillBringsTheDropsBack) {
  BathScene* s = openBath();
  shower({320, 500}, 0);
  for (int i = 1; i <= 10; ++i) {
    EXPECT_EQ(node("waterDrops." + std::to_string(i))->getOpacity(), 255);
    EXPECT_FLOAT_EQ(node("waterDrops." + std::to_string(i))->getScale(), 1);
  }
  // Half-dried drops come back in full, and the towel starts over.
  press(at("towelTool"));
  towelOver("waterDrops.1");
  release({320, 480});
  // Makes sure there is some progress to lose; otherwise the zeros checked after the second shower
  // would prove nothing.
  ASSERT_GT(s->getTowelProgress(), 0);
  ASSERT_GT(s->getDriedDrops(), 0);
  shower({320, 500}, 0);
  EXPECT_EQ(node("waterDrops.1")->getOpacity(), 255);
  EXPECT_EQ(s->getTowelProgress(), 0);
  EXPECT_EQ(s->getDriedDrops(), 0);
}

// ------------------------------------------------------------------ towel

TEST_F(Bath, TheTowelTicksOnlyWhenAllTenDropsAreDry) {
  BathScene* s = openBath();
  // Before the first shower there is nothing to dry.
  press(at("towelTool"));
  towelOver("waterDrops.1");
  // The drops are still at scale 0 here, and wiping over them earns no progress.
  EXPECT_EQ(s->getTowelProgress(), 0);
  release({320, 480});

  shower({320, 500}, 0);
  press(at("towelTool"));
  EXPECT_FALSE(node("towelTool")->isVisible());
  EXPECT_TRUE(node("towelInUse")->isVisible());
  EXPECT_TRUE(node("barFrame")->isVisible());
  EXPECT_TRUE(played("sounds/towel.mp3"));
  // The drop under the chin lies apart from the others: dry the other nine first.
  for (int i = 1; i <= 9; ++i) towelOver("waterDrops." + std::to_string(i));
  ASSERT_EQ(node("waterDrops.10")->getOpacity(), 255);
  // The nine dry drops are kept through the release, so the next grip on the towel needs only the
  // tenth.
  EXPECT_EQ(s->getDriedDrops(), 9);
  release({320, 480});
  EXPECT_EQ(node("towelTick")->getTag(), 0);
  EXPECT_TRUE(node("towelTool")->isVisible());
  EXPECT_FALSE(node("towelInUse")->isVisible());
  EXPECT_EQ(node("towelInUse")->getPosition(), Vec2(383.12f, 77.44f));
  EXPECT_FLOAT_EQ(node("towelInUse")->getRotation(), 0);
  frames(1);
  EXPECT_TRUE(node("happyFace")->isVisible());

  press(at("towelTool"));
  towelOver("waterDrops.10");
  // Compared with a tolerance, as the progress is a fraction and need not come out at exactly 1.
  EXPECT_NEAR(s->getTowelProgress(), 1, 1e-4);
  EXPECT_NEAR(fill(), 1, 1e-4);
  release({320, 480});
  EXPECT_EQ(node("towelTick")->getTag(), 1);
  // The tick clears the count and the progress, so a later towel round starts from nothing.
  EXPECT_EQ(s->getDriedDrops(), 0);
  EXPECT_EQ(s->getTowelProgress(), 0);
  EXPECT_FALSE(node("barFrame")->isVisible());
}

// ------------------------------------------------------------------ shampoo

TEST_F(Bath, ShampooPoursOntoTheHeadAndGoesBackToTheTable) {
  BathScene* s = openBath();
  press(at("shampooClosed"));
  EXPECT_TRUE(node("shampooOpen")->isVisible());
  EXPECT_FALSE(node("shampooClosed")->isVisible());
  EXPECT_TRUE(node("barFrame")->isVisible());
  // Let go beside the head: back on the table.
  move({500, 400});
  release({500, 400});
  EXPECT_EQ(node("shampooOpen")->getPosition(), Vec2(241.36f, 119));
  EXPECT_FALSE(node("shampooOpen")->isVisible());
  EXPECT_TRUE(node("shampooClosed")->isVisible());
  EXPECT_FALSE(node("barFrame")->isVisible());

  pour();
  // The release over the head starts a pour of about a second, during which the bottle is taken
  // out of play and hangs at a fixed spot above the head.
  EXPECT_FALSE(s->isBottleAvailable());
  EXPECT_EQ(node("shampooOpen")->getTag(), 0);
  EXPECT_EQ(node("shampooOpen")->getPosition(), Vec2(409.50f, 785.23f));
  // The foam is opaque at once but has scale 0: it appears by growing, and later goes by fading.
  EXPECT_EQ(node("shampooFoam")->getOpacity(), 255);
  EXPECT_FLOAT_EQ(node("shampooFoam")->getScale(), 0);
  wait(0.55);
  EXPECT_TRUE(played("sounds/level 2_cream sound.mp3"));
  EXPECT_FLOAT_EQ(node("shampooOpen")->getRotation(), -115);
  wait(0.5);
  EXPECT_TRUE(s->isBottleAvailable());
  EXPECT_FLOAT_EQ(node("shampooFoam")->getScale(), 1);
  EXPECT_TRUE(node("shampooClosed")->isVisible());
  EXPECT_FALSE(node("shampooOpen")->isVisible());
  EXPECT_EQ(node("shampooOpen")->getPosition(), Vec2(241.36f, 119));
  // With foam on the head every touch shows the bar.
  tap(Vec2(600, 300));
  EXPECT_TRUE(node("barFrame")->isVisible());
}

TEST_F(Bath, RubbingTheFoamAwayTicksTheShampoo) {
  BathScene* s = openBath();
  pour();
  wait(1.1);
  press(onHair());
  EXPECT_TRUE(s->isRubbing());
  EXPECT_TRUE(played("sounds/soap.mp3"));
  // 254 of the 255 steps of opacity are rubbed off, leaving 1 and a progress just below full.
  for (int i = 0; i < 254; ++i) move(onHair());
  EXPECT_EQ(node("shampooFoam")->getOpacity(), 1);
  EXPECT_LT(s->getShampooProgress(), 1);
  EXPECT_EQ(s->getSoapBubbleCount(), 0);  // shampoo bubbles are not soap bubbles
  // Shampoo bubbles share the list with soap bubbles but do not raise the soap count, so rubbing
  // cannot earn the soap tick.
  EXPECT_EQ(s->getSoapBubbles().size(), 254u);
  move(onHair());
  EXPECT_EQ(node("shampooFoam")->getOpacity(), 0);
  EXPECT_GE(s->getShampooProgress(), 1);
  EXPECT_FLOAT_EQ(fill(), 1);
  move(onHair());  // nothing left to rub
  // The move after the last of the foam adds no bubble, so the list stays at 255.
  EXPECT_EQ(s->getSoapBubbles().size(), 255u);
  release(onHair());
  EXPECT_FALSE(s->isRubbing());
  EXPECT_EQ(node("shampooTick")->getTag(), 1);
  EXPECT_EQ(s->getShampooProgress(), 0);
  EXPECT_FALSE(node("barFrame")->isVisible());
}

TEST_F(Bath, RubbingDoesNothingWhileAnotherToolIsHeldOrTheBottlePours) {
  BathScene* s = openBath();
  pour();
  // During the pour the bottle is away.
  press(onHair());
  move(onHair());
  EXPECT_EQ(s->getShampooProgress(), 0);
  release(onHair());
  wait(1.1);
  for (const char* tool : {"soapTool", "towelTool", "showerGrip"}) {
    press(at(tool));
    move(onHair());
    // The same move over the hair would rub the foam if no tool were held; full opacity shows that
    // the held tool takes the touch.
    EXPECT_EQ(node("shampooFoam")->getOpacity(), 255) << tool;
    release(onHair());
  }
  // Pouring again halfway puts the foam back and, a second later, the progress too.
  rub(100);
  ASSERT_EQ(node("shampooFoam")->getOpacity(), 155);
  pour();
  EXPECT_EQ(node("shampooFoam")->getOpacity(), 255);
  // About 100 / 255 = 0.39 is left from the first rubbing. The foam is restored at the start of
  // the pour but the progress is cleared at its end, so the two do not match in between.
  EXPECT_GT(s->getShampooProgress(), 0.3f);
  wait(1.05);
  EXPECT_EQ(s->getShampooProgress(), 0);
}

// ------------------------------------------------------------------ teeth and rinse

TEST_F(Bath, BrushingTakesEightyFiveStrokesOnTheDirt) {
  BathScene* s = openBath();
  press(at("waterGlass"));  // the glass waits for the brushing
  EXPECT_EQ(node("waterGlass")->getTag(), 0);
  release(at("waterGlass"));

  press(at("toothbrushTool"));
  EXPECT_FALSE(node("toothbrushTool")->isVisible());
  EXPECT_TRUE(node("brushInUse")->isVisible());
  EXPECT_TRUE(node("lipsTeeth")->isVisible());
  EXPECT_FALSE(node("lipsNormal")->isVisible());
  EXPECT_TRUE(node("barFrame")->isVisible());
  EXPECT_TRUE(played("sounds/baby bath_brush teeth.mp3"));
  for (int i = 0; i < 10; ++i) move({100, 600});  // bristles off the teeth
  EXPECT_EQ(s->getBrushStrokes(), 0);
  const Vec2 p = bristlesOver(at("teethDirt"));
  // Each stroke takes 3 off the dirt: 84 strokes make 252 and leave 3, and the 85th reaches 255.
  for (int i = 0; i < 84; ++i) move(p);
  EXPECT_EQ(s->getBrushStrokes(), 84);
  // Each stroke leaves a dab of foam that grows, waits and shrinks away, then leaves the scene.
  ASSERT_NE(node("brushBubble"), nullptr);
  wait(1.6);
  EXPECT_EQ(node("brushBubble"), nullptr);
  EXPECT_EQ(node("teethDirt")->getOpacity(), 3);
  EXPECT_FLOAT_EQ(s->getTeethScore(), 252);
  EXPECT_NEAR(fill(), 252.0f / 255, 1e-6);
  release(p);
  // Stopping short of clean keeps the brush usable and the score in place, so one more stroke in a
  // new grip can finish the job.
  EXPECT_TRUE(s->isBrushingAllowed());
  EXPECT_FALSE(node("glassHand")->isVisible());
  EXPECT_TRUE(node("toothbrushTool")->isVisible());
  EXPECT_FALSE(node("brushInUse")->isVisible());
  EXPECT_EQ(node("brushInUse")->getPosition(), Vec2(550.67f, 84.13f));
  EXPECT_TRUE(node("lipsNormal")->isVisible());
  EXPECT_FALSE(node("lipsTeeth")->isVisible());
  EXPECT_EQ(audio().loopingEffects(), 0u);

  brush(1);
  EXPECT_EQ(node("teethDirt")->getOpacity(), 0);  // clean after the 85th
  EXPECT_FLOAT_EQ(s->getTeethScore(), 255);
  // Clean teeth lock the brush and bring out the hand at the glass. The tick itself waits for the
  // rinse.
  EXPECT_FALSE(s->isBrushingAllowed());
  EXPECT_EQ(s->getBrushStrokes(), 0);
  EXPECT_TRUE(node("glassHand")->isVisible());
  EXPECT_EQ(node("teethTick")->getTag(), 0);
  // While the glass waits the toothbrush stays on the table.
  press(at("toothbrushTool"));
  EXPECT_EQ(node("brushInUse")->getTag(), 0);
  EXPECT_FALSE(node("lipsTeeth")->isVisible());
  release(at("toothbrushTool"));
}

TEST_F(Bath, TheRinseTicksTheTeethSixSecondsAfterTheSip) {
  BathScene* s = openBath();
  // The glass answers only after a full brushing, so every rinse in this test starts with 85
  // strokes.
  brush(85);
  ASSERT_FALSE(s->isBrushingAllowed());
  press(at("waterGlass"));
  EXPECT_EQ(node("waterGlass")->getTag(), 1);
  EXPECT_FALSE(node("glassHand")->isVisible());
  EXPECT_FLOAT_EQ(node("waterGlass")->getScale(), 0.8f);
  move({400, 300});
  release({400, 300});
  // Let go away from the lips, the glass returns to the table and can be lifted again.
  EXPECT_EQ(node("waterGlass")->getPosition(), Vec2(583, 162.98f));

  // The same pop sound was heard while the tools appeared, so the record is emptied before the
  // rinse's own sounds are checked.
  audio().clearCalls();
  drink();
  EXPECT_TRUE(played("sounds/leve 2_drink syrup.mp3"));
  EXPECT_FALSE(node("waterGlass")->isVisible());
  EXPECT_TRUE(node("tiltedGlass")->isVisible());
  // The brush is freed by the sip itself, well before the tick lands.
  EXPECT_TRUE(s->isBrushingAllowed());
  EXPECT_EQ(node("waterGlass")->getPosition(), Vec2(583, 162.98f));
  // The waits from here add up from the sip: tipped at 0.5 s, glass back by 0.85, spit by 1.95,
  // pop by 2.55, no tick at 5.75 and the tick by 6.1.
  wait(0.5);
  EXPECT_FLOAT_EQ(node("tiltedGlass")->getRotation(), -15);
  wait(0.35);
  EXPECT_TRUE(node("waterGlass")->isVisible());
  EXPECT_FALSE(node("tiltedGlass")->isVisible());
  EXPECT_FLOAT_EQ(node("tiltedGlass")->getRotation(), 0);
  wait(1.1);  // 1.95 s: the spit
  EXPECT_TRUE(played("sounds/spit sound.mp3"));
  wait(0.6);
  EXPECT_TRUE(played("sounds/bubleblow.mp3"));
  EXPECT_FLOAT_EQ(node("lipsNormal")->getScale(), 0.9f);
  EXPECT_TRUE(node("lipsNormal")->isVisible());
  wait(3.2);  // 5.75 s
  EXPECT_EQ(node("teethTick")->getTag(), 0);
  EXPECT_LT(node("waterSplash")->getPositionY(), 537.83f);
  wait(0.35);
  EXPECT_EQ(node("teethTick")->getTag(), 1);
  EXPECT_FLOAT_EQ(s->getTeethScore(), 255);
  EXPECT_EQ(s->getTickCount(), 1);

  // Brushing again shows no bar, can lock the brush behind the glass again, and ticks nothing new.
  press(at("toothbrushTool"));
  EXPECT_FALSE(node("barFrame")->isVisible());
  release(at("toothbrushTool"));
  brush(85);
  EXPECT_FALSE(s->isBrushingAllowed());
  drink();
  // Longer than the six seconds of the first rinse, so a second tick would have been counted by
  // now.
  wait(6.5);
  EXPECT_EQ(s->getTickCount(), 1);
}

// ------------------------------------------------------------------ ticks, next, home, more apps

TEST_F(Bath, EachTaskTicksOnceAndTheFourthRevealsNext) {
  BathScene* s = openBath();
  s->showtooltick(sprite("soapTick"));
  ASSERT_EQ(s->getTickCount(), 1);
  // The towel is lifted just to bring the bar up, so the repeated tick has something to hide.
  press(at("towelTool"));
  ASSERT_TRUE(node("barFrame")->isVisible());
  audio().clearCalls();
  s->showtooltick(sprite("soapTick"));  // the same task again: only the bar goes
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_FALSE(played("sounds/task complete task.mp3"));
  EXPECT_EQ(s->getTickCount(), 1);
  release({320, 480});
  s->showtooltick(sprite("teethTick"));
  s->showtooltick(sprite("shampooTick"));
  EXPECT_EQ(s->getTickCount(), 3);
  // The button's fade takes no more than about 1.1 seconds, so this wait would have shown it had
  // three ticks been enough.
  wait(1.5);
  EXPECT_EQ(node("nextButton")->getOpacity(), 0);
  s->showtooltick(sprite("towelTick"));
  // The fourth tick sets the count back to 0, so a total of 4 cannot be read from outside.
  EXPECT_EQ(s->getTickCount(), 0);
  EXPECT_TRUE(played("sounds/level complete.mp3"));
  wait(0.5);
  // Half a second in, the button is partly faded in and a tap on it must not leave the bath; the
  // tap that counts comes 0.6 seconds later.
  expectNextIgnoredWhileFading(at("nextButton"), "BathScene");
  wait(0.6);
  tapShownNext(at("nextButton"), 3);
  expectSlideInToStoryCard();
}

TEST_F(Bath, NextAnswersOnlyWhileShown) {
  BathScene* s = openBath();
  tickAll(s);
  wait(1.1);
  ASSERT_EQ(node("nextButton")->getOpacity(), 255);
  // Full opacity is not enough: the visible flag has to be set too for a tap to count.
  node("nextButton")->setVisible(false);  // as while the toy tray is open
  tap(at("nextButton"));
  frames(2);
  EXPECT_EQ(screen(), "BathScene");
  EXPECT_EQ(StoryDialogueScene::SCENETAG, 1);
}

TEST_F(Bath, HomeClicksAndSlidesTheMenuInFromTheLeft) {
  openBath();
  node("homeButton")->setVisible(false);
  tap(at("homeButton"));
  frames(1);
  EXPECT_EQ(screen(), "BathScene");
  node("homeButton")->setVisible(true);
  tap("homeButton");
  EXPECT_TRUE(played("sounds/btnsound.mp3"));
  // During the slide the running scene is the transition, so the menu has to be reached through
  // getInScene.
  auto* t = dynamic_cast<TransitionScene*>(running());
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->getDuration(), 1);
  EXPECT_EQ(sceneClassName(t->getInScene()), "MenuScene");
  wait(0.3);
  // At 0.3 of the 1 second the menu is still left of its resting place. The next wait brings the
  // total to 1.1 seconds, past the end of the slide.
  EXPECT_LT(t->getInScene()->getPositionX(), 0);
  wait(0.8);
  EXPECT_EQ(screen(), "MenuScene");
}

TEST_F(Bath, MoreAppsAsksForTheAdvertUnlessTheBarIsUp) {
  openBath();
  press(at("soapTool"));
  // The button is hidden while the soap is held, so the tap goes to the place where it would be.
  tap(Vec2(175.72394f, 798));  // its release puts the soap back
  EXPECT_FALSE(hostCalled("ShowChartboost"));
  tap("moreAppsButton");
  const std::string where = "InGameMoreApps";
  // The host call is matched together with its argument, which names the place the advert was
  // asked from.
  EXPECT_TRUE(hostCalled("ShowChartboost", &where));
  EXPECT_TRUE(played("sounds/birthday_candle pick up.mp3"));
  EXPECT_EQ(screen(), "BathScene");
}

}  // namespace
