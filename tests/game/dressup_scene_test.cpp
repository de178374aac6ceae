// The dress-up stage played like a player: grids open and close, items go on the patient, four ticks
// reveal the next button, which pays one star and brings the camera, the paint button and the way on to
// the next patient; the photo reaches the gallery; home and more apps.
#include "tests/game/GameFixture.h"

#include <fstream>

#include "engine/core/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Transition.h"
#include "game/frontend/SelectionScene.h"
#include "game/shell/AdManager.h"
#include "game/stages/dressup/DressupScene.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using kit::HitTest;

namespace {

// The four categories: the button that opens the grid, the grid's items and close button, the tick,
// the worn sprite and where its pictures come from.
struct CategoryCase {
  const char* button;
  const char* grid;
  const char* items;
  const char* close;
  const char* tick;
  const char* worn;
  const char* wornPattern;  // "%d" replaced by the item number
};
const CategoryCase kShirts{"shirtsButton", "shirtGrid", "shirtItems", "shirtClose", "shirtsTick", "shirt", "dressupscene/shirts/%d.png"};
const CategoryCase kHats{"hatsButton", "hatGrid", "hatItems", "hatClose", "hatsTick", "hat", "dressupscene/hatsboss/%d.png"};
const CategoryCase kGlasses{"glassesButton", "glassesGrid", "glassesItems", "glassesClose", "glassesTick", "glasses", "dressupscene/glasses/%d.png"};
const CategoryCase kBands{"bandsButton", "bandGrid", "bandItems", "bandClose", "bandsTick", "neckBand", "dressupscene/bands/%d.png"};
// The order in which dressFully goes through the wardrobe. The copies hold pointers to string
// literals, so they stay valid for the whole run.
const CategoryCase kAllCategories[4] = {kShirts, kHats, kGlasses, kBands};

// Fills the number into a picture path: "dressupscene/shirts/%d.png" with 4 gives
// "dressupscene/shirts/4.png". The pattern must contain "%d", as replace throws when find has
// found nothing.
std::string file(const char* pattern, int n) {
  std::string s = pattern;
  s.replace(s.find("%d"), 2, std::to_string(n));
  return s;
}

class Dressup : public GameFixture {
 protected:
  void TearDown() override {
    // The picture writer is static and outlives a scene, so it is cleared before the base teardown
    // and cannot reach the next test.
    AdManager::setPictureWriter(nullptr);
    GameFixture::TearDown();
  }

  // Can be called several times in one test. The running scene is dropped first, so a DressupScene
  // or node pointer from an earlier call must not be used after it.
  DressupScene* openStage(int patient = 1) {
    SelectionScene::characterseleted = patient;
    // Tables of cases play one fresh scene each.
    if (running()) Director::getInstance()->reset();
    open("DressupScene");
    return stage();
  }
  DressupScene* stage() const { return screenAs<DressupScene>(); }
  int hostCalls(const std::string& method) {
    int n = 0;
    for (const auto& c : desktopHost().calls())
      if (c.method == method) ++n;
    return n;
  }
  bool calledWith(const std::string& method, const std::string& arg) const { return hostCalled(method, &arg); }
  // The cast is unchecked, so the starCount node has to stay a Label.
  std::string counterText() const { return static_cast<Label*>(node("starCount"))->getString(); }
  // A child of a grid or of the dialog, tapped where it shows on screen.
  void tapChild(const std::string& name) { tap(HitTest::worldPosition(node(name))); }

  // The wait of 0.7 s outlasts the 0.65 s pop. Before that the grid's scale is still changing, and
  // so are the places of its items on screen.
  void openGrid(const CategoryCase& c) {
    tap(c.button);
    wait(0.7);  // the pop: 0.25 + 0.2 + 0.2 s
  }
  // Expects no other grid to be open, because an open one keeps the category buttons from
  // answering. Choosing the item also shuts the grid, and 0.3 s covers both that and the item's
  // own pop.
  void pick(const CategoryCase& c, int item) {
    openGrid(c);
    tapChild(std::string(c.items) + "." + std::to_string(item));
    wait(0.3);
  }
  // All four categories dressed and the next button faded in.
  void dressFully() {
    // Item 2 in every category, which later checks rely on to tell that a piece of clothing was
    // left alone.
    for (const CategoryCase& c : kAllCategories) pick(c, 2);
    wait(1.1);
  }
  // The next button pressed; the star has landed when this returns.
  void finishAndLand() {
    dressFully();
    tap("nextButton");
    // The star leaves 1.5 s after the press and flies for 2.2 s, so it lands at 3.7 s. Touches
    // answer again from then on, which the callers need.
    wait(3.8);
  }
};

TEST_F(Dressup, BuildsTheWardrobeAsTheFirstLookHasIt) {
  openStage();
  EXPECT_TRUE(calledWith("SendFlurryinfo", "Trixie_Dressup_Sen"));
  expectLayout({
      {"background", "dressupscene/bg.jpg", {320, 480}, 0, 1, true},
      {"body", "dressupscene/character/1/2.png", {319.632f, 376.0355f}, 0, 1, true},
      {"head", "dressupscene/character/1/1.png", {317.504f, 439.5188f}, 2, 1, true},
      {"lipsNormal", "BathScene/character/lipsnormal1.png", kAnyPlace, 0, 1, true},
      {"lipsHappy", "character/lips/1/2.png", kAnyPlace, 1, 1, false},
      {"shirt", nullptr, kAnyPlace, 0, {}, false},
      {"hat", nullptr, kAnyPlace, 1, {}, false},
      {"glasses", nullptr, kAnyPlace, 1, {}, false},
      {"neckBand", nullptr, kAnyPlace, 1, {}, false},
      {"darkOverlay", "dressupscene/blackbg.png", {320, 480}, 5, 1, false},
      {"shirtGrid", "dressupscene/gridbg.png", {320, 480}, 5, 0, true},
      {"hatGrid", "dressupscene/gridbg.png", {320, 480}, 5, 0, true},
      {"glassesGrid", "dressupscene/gridbg.png", {320, 480}, 5, 0, true},
      {"bandGrid", "dressupscene/gridbg.png", {320, 480}, 5, 0, true},
      {"shirtItems.1", "dressupscene/shirts/btn/1.png", {152.885f, 642.5856f}, 0, 1, true, 1},
      {"hatItems.6", "dressupscene/hatsboss/grid/6.png", {484.608f, 377.9453f}, 0, 1, true, 6},
      {"glassesItems.3", "dressupscene/glasses/grid/3.png", {487.6064f, 642.7939f}, 0, 1, true, 3},
      {"bandItems.5", "dressupscene/bands/grid/5.png", {314.9376f, 382.3286f}, 0, 1, true, 5},
      {"shirtClose", "dressupscene/btnclose.png", {576.5395f, 761.6678f}, 1, 1, true},
      {"shirtsButton", "dressupscene/btns/1.png", {80.4448f, 97.1011f}, 0, 1, true},
      {"hatsButton", "dressupscene/btns/2.png", {236.1517f, 96.8986f}, 0, 1, true},
      {"glassesButton", "dressupscene/btns/4.png", {404.4032f, 96.0883f}, 0, 1, true},
      {"bandsButton", "dressupscene/btns/3.png", {561.5462f, 96.8986f}, 0, 1, true},
      {"shirtsTick", "cleaningscene/luna/tick icon.png", {117, 22}, 1, 1, false, 0},
      {"nextButton", "cleaningscene/nextbtn.png", {581.93309f, 798}, 4, 1, true},
      {"homeButton", "common/homebtn.png", {58.06691f, 798}, 4, 1, true},
      {"moreAppsButton", "mainscene/moreapps.png", {175.72394f, 798}, 4, {}, true},
      {"cameraButton", "dressupscene/cambtn.png", {400.81f, 84.12f}, 4, 0, true},
      {"paintButton", "dressupscene/button_paint.png", {238.01f, 84.93f}, 4, 0, true},
      {"nextPatientButton", "dressupscene/replay button.png", {59.38f, 685.27f}, 4, 1, false},
      {"orbitRing", "dressupscene/replay button.png", {59.38f, 685.27f}, 0, 1, false},
      {"orbitPoint", "partical/tex.png", {60, 120}, 0, 1, true},
      {"orbitSparkle", nullptr, kAnyPlace, 4, {}, false},
      {"watermark", "mainscene/txt.png", {480, 76.0272f}, 1, 0.4f, true},
      {"flash", "dressupscene/fad_out_img.png", {320, 480}, 5, 10, true},
      {"starCounter", "selectionscene/total stars_hud_bg.png", {321.69348f, 798}, 5, 0, true},
      {"plusButton", "selectionscene/plus_btn.png", {153.74188f, 33.84955f}, 1, 1, true},
      {"greatJobDialog", "fruitsminigame/great_job_diag.png", {320, 410}, 5, 0, true},
      {"thanksButton", "fruitsminigame/thanks_btn.png", {240, 105}, 0, 1, true},
      {"dialogClose", "selectionscene/characterunlock/close_btn.png", {460, 405}, 0, 1, true},
      {"dressBurst", nullptr, {320, 320}, 4, {}, true},
  });
  // The table above has these three as visible. It is their opacity of 0 that keeps them out of
  // sight, so both values have to be right.
  EXPECT_EQ(node("nextButton")->getOpacity(), 0);
  EXPECT_EQ(node("watermark")->getOpacity(), 0);
  EXPECT_EQ(node("flash")->getOpacity(), 0);
  // The flash is stretched unevenly, 10 across as the table has it and 15 upwards, to cover a
  // screen that is taller than wide.
  EXPECT_NEAR(node("flash")->getScaleY(), 15, 0.001);
  EXPECT_EQ(counterText(), "2");
  // One tick for each of the four categories. With a lower goal the next button would come before
  // the patient is fully dressed.
  EXPECT_EQ(stage()->getRules().tickGoal, 4);
}

// Each patient's own figure and the places of the hat and glasses on the head.
struct PatientCase {
  int patient;
  const char* analytics;
  Vec2 body, head;
  Vec2 hat;  // in the head's space, hat 1
  // In the head's space too, and shared: the white of the eyes and the pupils' anchor are expected
  // at this same point.
  Vec2 glasses;
  float glassesScale;
  float eyeWhiteScaleX;
  // Patient 4 has 0 here: the normal lips exist and count as visible but are transparent.
  int lipsOpacity;
  float lipsScaleX;
  Vec2 shirt, band;
};
// Most values repeat. Patient 6 stands apart with its own body, head, shirt and band places, and
// patient 7 has its own head place.
const PatientCase kPatients[] = {
    {1, "Trixie_Dressup_Sen", {319.632f, 376.0355f}, {317.504f, 439.5188f}, {240.5f, 361.4f}, {240.5f, 183.4f}, 1.1f, 1, 255, 1, {320.679f, 489.7878f}, {332.0602f, 472.889f}},
    {2, "Luna_Dressup_Sen", {319.632f, 376.0355f}, {317.504f, 439.5188f}, {240.5f, 361.4f}, {240.5f, 183.4f}, 1.1f, 1, 255, 1, {320.679f, 489.7878f}, {332.0602f, 472.889f}},
    {3, "Buddy_Dressup_Sen", {319.632f, 376.0355f}, {317.504f, 439.5188f}, {220, 365}, {220, 215}, 1, 1, 255, 1, {320.679f, 489.7878f}, {332.0602f, 472.889f}},
    {4, "Max_Dressup_Sen", {319.632f, 376.0355f}, {317.504f, 439.5188f}, {246.4f, 373.3f}, {246.4f, 265.3f}, 1, 0.9f, 0, 1, {320.679f, 489.7878f}, {332.0602f, 472.889f}},
    {5, "Sandy_Dressup_Sen", {319.632f, 376.0355f}, {317.504f, 439.5188f}, {240.4f, 314.3f}, {240.4f, 194.3f}, 1.1f, 1, 255, 1, {320.679f, 489.7878f}, {332.0602f, 472.889f}},
    {6, "Lola_Dressup_Sen", {319.63f, 414.95f}, {361.67f, 481.54f}, {172.4f, 311.2f}, {172.4f, 191.2f}, 1, 1.1f, 255, 0.7f, {325.65f, 527.69f}, {334.29f, 520}},
    {7, "Sammy_Dressup_Sen", {319.632f, 376.0355f}, {317.303f, 462.8195f}, {209.3f, 292.3f}, {209.3f, 142.3f}, 1, 1, 255, 1, {320.679f, 489.7878f}, {332.0602f, 472.889f}},
};

TEST_F(Dressup, EachPatientStandsAndWearsAtItsOwnPlaces) {
  for (const PatientCase& c : kPatients) {
    SCOPED_TRACE("patient " + std::to_string(c.patient));
    openStage(c.patient);
    const std::string n = std::to_string(c.patient);
    EXPECT_TRUE(calledWith("SendFlurryinfo", c.analytics));
    expectLayout({
        {"body", ("dressupscene/character/" + n + "/2.png").c_str(), c.body, 0, 1, true},
        {"head", ("dressupscene/character/" + n + "/1.png").c_str(), c.head, 2, 1, true},
        {"eyeWhite", nullptr, c.glasses, -2, c.eyeWhiteScaleX},
        {"pupilAnchor", nullptr, c.glasses, -1, 1},
        {"closedEyes", ("character/eyes/" + n + ".png").c_str(), kAnyPlace, 0, 1},
        {"lipsNormal", ("BathScene/character/lipsnormal" + n + ".png").c_str(), kAnyPlace, 0, c.lipsScaleX},
    });
    // The anchor is the middle of the lower edge, so the head tilts about the neck and not about
    // its own centre.
    EXPECT_EQ(node("head")->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_EQ(node("lipsNormal")->getOpacity(), c.lipsOpacity);
    EXPECT_EQ(node("eyeWhite")->getParent(), node("head"));

    // The items are put on directly, without grids, to look at places alone. The wait that follows
    // lets them pop from nothing to full scale before it is compared.
    stage()->createhat(1);
    stage()->createglass(1);
    stage()->createshirt(1);
    stage()->createband(1);
    wait(0.3);
    expectLayout({
        {"hat", "dressupscene/hatsboss/1.png", c.hat, 1, 1, true},
        {"glasses", "dressupscene/glasses/1.png", c.glasses, 1, c.glassesScale, true},
        {"shirt", "dressupscene/shirts/1.png", c.shirt, 0, 1, true},
        {"neckBand", "dressupscene/bands/1.png", c.band, 1, 1, true},
    });
    EXPECT_EQ(node("hat")->getParent(), node("head"));
    EXPECT_EQ(node("glasses")->getParent(), node("head"));
    stage()->createhat(3);
    // Hat 3 sits differently on patient 3 alone: from (220, 365) it moves to (245, 400). For the
    // others it stays where hat 1 was.
    const Vec2 shift = c.patient == 3 ? Vec2{25, 35} : Vec2{0, 0};
    EXPECT_NEAR(node("hat")->getPositionX(), c.hat.x + shift.x, 0.01);
    EXPECT_NEAR(node("hat")->getPositionY(), c.hat.y + shift.y, 0.01);
  }
}

TEST_F(Dressup, CategoryButtonPopsItsGridAndCloseShutsIt) {
  for (const CategoryCase& c : kAllCategories) {
    SCOPED_TRACE(c.button);
    openStage();
    audio().clearCalls();
    tap(c.button);
    EXPECT_TRUE(node("darkOverlay")->isVisible());
    EXPECT_TRUE(played("sounds/btnsound.mp3"));
    frames(14);  // with the tap's own frame: 0.25 s
    EXPECT_NEAR(node(c.grid)->getScale(), 1, 0.01);
    // Twelve more frames are the next 0.2 s of the pop, in which the grid dips from full size to
    // 0.7. The last 0.2 s bring it back to 1.
    frames(12);
    EXPECT_NEAR(node(c.grid)->getScale(), 0.7, 0.01);
    wait(0.25);
    EXPECT_FLOAT_EQ(node(c.grid)->getScale(), 1);

    audio().clearCalls();
    tapChild(c.close);
    EXPECT_FALSE(node("darkOverlay")->isVisible());
    EXPECT_TRUE(played("sounds/btnsound.mp3"));
    wait(0.25);
    EXPECT_FLOAT_EQ(node(c.grid)->getScale(), 0);
    EXPECT_FALSE(node(c.worn)->isVisible());  // closing puts nothing on
  }
}

TEST_F(Dressup, AClosedGridIsNeverHit) {
  openStage();
  // Where shirt 1 would sit in an open grid; the grid is shut, so the touch reaches nothing.
  tap(Vec2{152.885f, 642.5856f});
  tap(Vec2{576.54f, 761.67f});
  wait(0.3);
  EXPECT_FALSE(node("shirt")->isVisible());
  EXPECT_FALSE(played("sounds/btnsound.mp3"));
  EXPECT_EQ(stage()->getTickCount(), 0);
}

TEST_F(Dressup, AnItemGoesOnAndLandsItsCategorysTickOnce) {
  for (const CategoryCase& c : kAllCategories) {
    SCOPED_TRACE(c.button);
    DressupScene* s = openStage();
    openGrid(c);
    audio().clearCalls();
    // Kept from before the press, since the grid starts to shrink with it and the item would no
    // longer be found under the finger at the release.
    const Vec2 itemAt = HitTest::worldPosition(node(std::string(c.items) + ".4"));
    press(itemAt);
    Sprite* worn = sprite(c.worn);
    // The finger is still down here, so the item, the sounds and the tick all come with the press
    // and not with the release.
    EXPECT_TRUE(worn->isVisible());
    EXPECT_EQ(worn->getTextureName(), file(c.wornPattern, 4));
    EXPECT_FLOAT_EQ(worn->getScale(), 0);  // pops on from nothing
    EXPECT_EQ(node("dressBurst")->getPosition(), HitTest::worldPosition(worn));
    EXPECT_TRUE(static_cast<ParticleSystem*>(node("dressBurst"))->isActive());
    EXPECT_TRUE(played("sounds/btnsound.mp3"));
    EXPECT_TRUE(played("sounds/task complete task.mp3"));
    EXPECT_EQ(node(c.tick)->getTag(), 1);
    EXPECT_EQ(s->getTickCount(), 1);
    EXPECT_FALSE(node("darkOverlay")->isVisible());
    release(itemAt);
    wait(0.3);
    EXPECT_FLOAT_EQ(node(c.grid)->getScale(), 0);
    // The glasses end at patient 1's own scale of 1.1, the other three at 1.
    EXPECT_FLOAT_EQ(worn->getScale(), c.worn == std::string("glasses") ? 1.1f : 1);
    EXPECT_TRUE(played("sounds/cat.mp3"));

    // A second item of the same category replaces the first and ticks nothing.
    audio().clearCalls();
    pick(c, 6);
    EXPECT_EQ(sprite(c.worn)->getTextureName(), file(c.wornPattern, 6));
    // Counts the worn sprites of this name under one parent. Finding the new picture is not
    // enough, because the old one could still be there behind it.
    int wornCount = 0;
    for (Node* n : node(c.worn)->getParent()->getChildren())
      if (n->getName() == c.worn) ++wornCount;
    EXPECT_EQ(wornCount, 1);
    EXPECT_FALSE(played("sounds/task complete task.mp3"));
    EXPECT_EQ(s->getTickCount(), 1);
  }
}

TEST_F(Dressup, PuttingOnTiltsTheHeadAndSmiles) {
  DressupScene* s = openStage();
  // The tilt's side comes from the parity of floor(r x 100).
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    // The same seed is set twice. The first draw tells the test what number is coming, and the
    // second seeding makes rotatehead draw it again: 57 is odd and gives 10 degrees, 42 is even
    // and gives -10.
    seedRandom(seed);
    const int r = static_cast<int>(std::floor(randomUnit() * 100));
    seedRandom(seed);
    s->rotatehead();
    EXPECT_FLOAT_EQ(s->getHeadTilt(), r % 2 == 1 ? 10 : -10) << "seed " << seed;
    // A tilt takes about a second there and back, so the next seed starts from an upright head.
    wait(1.05);
  }
  s->createshirt(1);
  const float tilt = s->getHeadTilt();
  frames(1);
  EXPECT_FALSE(node("lipsNormal")->isVisible());
  EXPECT_TRUE(node("lipsHappy")->isVisible());
  // About half a second in, the head is at its full tilt. By the next check it is upright again,
  // and the smile ends slightly later than the movement.
  wait(0.5);
  EXPECT_NEAR(node("head")->getRotation(), tilt, 0.5);
  wait(0.55);
  EXPECT_NEAR(node("head")->getRotation(), 0, 0.01);
  wait(0.1);
  EXPECT_TRUE(node("lipsNormal")->isVisible());
  EXPECT_FALSE(node("lipsHappy")->isVisible());
}

TEST_F(Dressup, FourCategoriesAreNeededForTheNextButton) {
  openStage();
  pick(kShirts, 1);
  // A second shirt makes four picks out of three categories. If picks were counted instead of
  // categories, the next button would appear here.
  pick(kShirts, 2);
  pick(kHats, 1);
  pick(kGlasses, 1);
  wait(1.2);
  EXPECT_EQ(node("nextButton")->getOpacity(), 0);
  EXPECT_FALSE(played("sounds/level complete.mp3"));
  pick(kBands, 1);
  EXPECT_TRUE(played("sounds/level complete.mp3"));
  // Tapped while it still fades in, it does nothing.
  audio().clearCalls();
  // The fade began during the pick's last 0.3 s and takes about a second, so the button is now
  // partly visible but must not answer yet.
  tap("nextButton");
  wait(0.1);
  EXPECT_FALSE(stage()->isFinished());
  EXPECT_FALSE(played("sounds/btnsound.mp3"));
  wait(1);
  EXPECT_EQ(node("nextButton")->getOpacity(), 255);
}

TEST_F(Dressup, FinishingPaysExactlyOneStarThatTheCounterShowsWhenItLands) {
  DressupScene* s = openStage();
  dressFully();
  audio().clearCalls();
  tap("nextButton");
  // Written and flushed at the press, before the star flies.
  EXPECT_EQ(settings().getIntegerForKey("stars", 0), 3);
  // Compares the stored text on disk as well as the value in memory, so the star would survive the
  // game being closed during the flight.
  EXPECT_EQ(onDisk("stars"), "3");
  EXPECT_TRUE(s->isFinished());
  EXPECT_EQ(node("nextButton")->getOpacity(), 0);
  // Touches are off from the press until the star lands, so nothing can interrupt or repeat the
  // payment.
  EXPECT_FALSE(s->isTouchEnabled());
  EXPECT_EQ(timesPlayed("sounds/cheer.mp3"), 2);
  EXPECT_TRUE(played("sounds/btnsound.mp3"));
  EXPECT_TRUE(played("sounds/tool_comes in-1.mp3"));
  EXPECT_FALSE(node("moreAppsButton")->isVisible());
  EXPECT_TRUE(node("nextPatientButton")->isVisible());
  EXPECT_TRUE(node("orbitSparkle")->isVisible());
  EXPECT_TRUE(node("darkOverlay")->isVisible());

  wait(0.7);
  for (const char* name : {"cameraButton", "paintButton", "starCounter", "greatJobDialog"})
    EXPECT_FLOAT_EQ(node(name)->getScale(), 1) << name;
  // The category buttons shrink to nothing as the camera, the paint button, the counter and the
  // dialog pop up.
  for (const CategoryCase& c : kAllCategories) EXPECT_FLOAT_EQ(node(c.button)->getScale(), 0) << c.button;

  // The star leaves 1.5 s after the press and lands 2.2 s later; till then the counter shows the old count.
  wait(0.85);
  // Now 1.55 s after the press, just past the start at 1.5 s. An assertion, because the checks
  // that follow are about this star's flight.
  ASSERT_NE(node("flyingStar"), nullptr);
  wait(2.05);
  // At 3.6 s the star is still in the air. The settings already hold 3 while the label shows 2, so
  // the label is no measure of what has been paid.
  EXPECT_EQ(counterText(), "2");
  EXPECT_FALSE(s->isTouchEnabled());
  wait(0.2);
  EXPECT_EQ(counterText(), "3");
  EXPECT_TRUE(s->isTouchEnabled());
  EXPECT_TRUE(played("sounds/task complete task.mp3"));
  EXPECT_TRUE(node("darkOverlay")->isVisible());  // stays behind the dialog

  // The next button is spent: pressing its place again pays nothing more.
  tap(node("nextButton")->getPosition());
  // Longer than the 3.7 s a second star would need, so a repeated payment would have shown by now.
  wait(4);
  EXPECT_EQ(settings().getIntegerForKey("stars", 0), 3);
  EXPECT_EQ(counterText(), "3");
}

TEST_F(Dressup, CategoriesStayShutAfterTheFinish) {
  openStage();
  finishAndLand();
  for (const CategoryCase& c : kAllCategories) {
    // Tapped by position: the shrunken buttons still have their places, but must not open a grid.
    // The wait is as long as a full pop.
    tap(node(c.button)->getPosition());
    wait(0.7);
    EXPECT_FLOAT_EQ(node(c.grid)->getScale(), 0) << c.grid;
  }
}

TEST_F(Dressup, ATouchOnNextAndAGridsCloseOnlyClosesTheGrid) {
  openStage();
  dressFully();
  openGrid(kShirts);
  const Vec2 both{585, 780};
  // Makes sure that the point really lies on both buttons. If the layout moved, the test would
  // otherwise pass without trying the overlap.
  ASSERT_TRUE(HitTest::touched(node("nextButton"), both));
  ASSERT_TRUE(HitTest::touchedInParent(node("shirtClose"), both));
  tap(both);
  wait(0.3);
  EXPECT_FALSE(stage()->isFinished());
  // The default of 2 is the starting count, so a key that has not been written counts as no
  // payment.
  EXPECT_EQ(settings().getIntegerForKey("stars", 2), 2);
  EXPECT_FLOAT_EQ(node("shirtGrid")->getScale(), 0);
  // With the grid shut the same place finishes the wardrobe.
  tap(both);
  EXPECT_TRUE(stage()->isFinished());
}

TEST_F(Dressup, AGridClosedWhilePoppingStaysClosed) {
  openStage();
  tap("shirtsButton");
  // The grid is in the dip of its pop, between 0.25 and 0.45 s. Closing has to end the rest of the
  // pop, or its last step would bring the grid back to full size.
  wait(0.3);
  tapChild("shirtClose");
  wait(0.8);
  EXPECT_FLOAT_EQ(node("shirtGrid")->getScale(), 0);
  EXPECT_FALSE(node("darkOverlay")->isVisible());
}

TEST_F(Dressup, GreatJobDialogClosesWithThanksOrItsCloseButton) {
  for (const char* button : {"thanksButton", "dialogClose"}) {
    SCOPED_TRACE(button);
    openStage();
    finishAndLand();
    audio().clearCalls();
    tapChild(button);
    EXPECT_TRUE(played("fruitsminigame/btnsound.mp3"));
    EXPECT_FALSE(node("darkOverlay")->isVisible());
    wait(0.25);
    EXPECT_FLOAT_EQ(node("greatJobDialog")->getScale(), 0);
    // The star counter leaves together with the dialog, whichever of the two buttons was used.
    EXPECT_FLOAT_EQ(node("starCounter")->getScale(), 0);
  }
}

TEST_F(Dressup, TheSparkleCirclesTheNextPatientButton) {
  openStage();
  finishAndLand();
  const Vec2 centre{59.38f, 685.27f};
  std::vector<Vec2> seen;
  for (int i = 0; i < 3; ++i) {
    wait(0.5);
    const Vec2 at = node("orbitSparkle")->getPosition();
    // The sparkle keeps a radius of 60 around the button, whatever its angle.
    EXPECT_NEAR((at - centre).length(), 60, 0.5);
    seen.push_back(at);
  }
  // A quarter turn at radius 60 moves it about 85 points in a straight line, so 30 leaves a wide
  // margin and still catches a sparkle that stands still.
  EXPECT_GT((seen[0] - seen[1]).length(), 30);  // a quarter turn each half second
}

TEST_F(Dressup, CameraWritesThePhotoAndHandsItToTheGallery) {
  openStage();
  finishAndLand();
  tapChild("thanksButton");
  wait(0.3);
  audio().clearCalls();
  tap("cameraButton");
  EXPECT_TRUE(calledWith("SendFlurryinfo", "Camera_Btn"));
  EXPECT_TRUE(played("sounds/camera.wav"));
  frames(1);
  // For the photo some nodes are made invisible, while home and two category buttons are faded to
  // opacity 0. The difference counts: a faded home button still answers a tap.
  for (const char* name : {"cameraButton", "paintButton", "nextPatientButton", "orbitSparkle", "bannerBackdrop",
                           "shirtsButton", "bandsButton"})
    EXPECT_FALSE(node(name)->isVisible()) << name;
  for (const char* name : {"homeButton", "hatsButton", "glassesButton"}) EXPECT_EQ(node(name)->getOpacity(), 0) << name;
  EXPECT_EQ(node("watermark")->getOpacity(), 255);
  wait(0.25);
  EXPECT_GT(node("flash")->getOpacity(), 200);
  // The flash is bright at 0.25 s, but the picture is not taken until 0.7 s, so nothing may have
  // gone to the gallery yet.
  EXPECT_EQ(hostCalls("addImageToGallery"), 0);

  wait(0.5);  // the picture is taken 0.7 s after the tap
  const std::string path = host::photoPath();
  EXPECT_TRUE(hostCalled("addImageToGallery", &path));
  std::ifstream png(path, std::ios::binary);
  ASSERT_TRUE(png) << path;
  char magic[8] = {};
  png.read(magic, 8);
  // A PNG file starts with one byte followed by the letters PNG, so the comparison skips the first
  // byte. It shows that a real picture was written, not just an empty file.
  EXPECT_EQ(std::string(magic + 1, 3), "PNG");
  EXPECT_FALSE(desktopHost().lastGalleryFile().empty());

  // After the picture the screen has to come back: the buttons reappear and the watermark, meant
  // for the photo, goes.
  wait(0.4);
  EXPECT_EQ(node("watermark")->getOpacity(), 0);
  for (const char* name : {"cameraButton", "paintButton", "nextPatientButton", "bannerBackdrop"})
    EXPECT_TRUE(node(name)->isVisible()) << name;
  EXPECT_EQ(node("homeButton")->getOpacity(), 255);
}

// An open grid is modal: a tap beside it reaches no button behind it, and a tap on an item puts on that
// one item and lands one tick.
TEST_F(Dressup, WhileAGridIsOpenOnlyItAndItsCloseAnswer) {
  openStage();
  dressFully();
  // The next button has to be fully in, or its silence below would prove nothing about the open
  // grid.
  ASSERT_EQ(node("nextButton")->getOpacity(), 255);
  for (const CategoryCase& open : {kShirts, kBands}) {
    SCOPED_TRACE(open.grid);
    openGrid(open);
    for (const CategoryCase& other : kAllCategories) tap(node(other.button)->getPosition());
    tap(Vec2{620, 830});  // on next, off the close button
    tap("homeButton");
    // As long as a full pop, so a grid wrongly opened by one of these taps would be seen at full
    // size.
    wait(0.7);
    EXPECT_FALSE(stage()->isFinished());
    EXPECT_EQ(screen(), "DressupScene");
    for (const CategoryCase& other : kAllCategories) {
      if (std::string(other.grid) != open.grid) {
        EXPECT_FLOAT_EQ(node(other.grid)->getScale(), 0) << other.grid;
      }
    }
    EXPECT_FLOAT_EQ(node(open.grid)->getScale(), 1);
    tapChild(std::string(open.items) + ".5");
    wait(0.3);
    EXPECT_EQ(sprite(open.worn)->getTextureName(), file(open.wornPattern, 5));
    EXPECT_FLOAT_EQ(node(open.grid)->getScale(), 0);
  }
  // The other categories kept what they had.
  EXPECT_EQ(sprite("hat")->getTextureName(), file(kHats.wornPattern, 2));
  EXPECT_EQ(sprite("glasses")->getTextureName(), file(kGlasses.wornPattern, 2));
}

// The camera answers only once the wardrobe is finished and nothing covers the patient: no grid, no
// great-job dialog, no dark overlay; and the board's paint button waits for the dialog too.
TEST_F(Dressup, TheCameraNeverPhotographsADialogOrTheOverlay) {
  openStage();
  dressFully();
  tap("nextButton");
  wait(3.8);
  ASSERT_GT(node("greatJobDialog")->getScale(), 0);
  ASSERT_TRUE(node("darkOverlay")->isVisible());
  // The paint button works by moving the tool panel, so an unchanged place shows that the tap did
  // nothing.
  const Vec2 toolPanelAt = node("toolPanel")->getPosition();
  tap("cameraButton");
  tap("paintButton");
  // Well past the 0.7 s between a camera tap and its picture, so a photo wrongly started would
  // have reached the gallery.
  wait(1.2);
  EXPECT_EQ(hostCalls("addImageToGallery"), 0);
  EXPECT_FALSE(calledWith("SendFlurryinfo", "Camera_Btn"));
  EXPECT_EQ(node("toolPanel")->getPosition(), toolPanelAt);
  tapChild("thanksButton");
  tap("cameraButton");  // the dialog still shrinking
  wait(0.3);
  EXPECT_FALSE(calledWith("SendFlurryinfo", "Camera_Btn"));
  tap("cameraButton");
  wait(0.8);
  // Exactly one photo: the last tap answers, and none of the earlier ones was kept for later.
  EXPECT_EQ(hostCalls("addImageToGallery"), 1);
}

// Home pressed while the camera waits for its picture: the photo would show the way out, so none is taken.
TEST_F(Dressup, NoPhotoIsTakenOnceTheScreenIsBeingLeft) {
  openStage();
  finishAndLand();
  tapChild("thanksButton");
  wait(0.3);
  tap("cameraButton");
  // Less than the 0.7 s delay, so the picture is still to come when home is pressed.
  wait(0.3);
  tap("homeButton");  // faded out for the photo, but still there
  ASSERT_NE(dynamic_cast<TransitionScene*>(running()), nullptr);
  // Passes both the moment of the picture and the end of the fade, so the menu is up and a late
  // photo would be counted.
  wait(1.2);
  EXPECT_EQ(hostCalls("addImageToGallery"), 0);
  EXPECT_EQ(screen(), "MenuScene");
}

TEST_F(Dressup, NextPatientAsksForAnAdvertAndMovesSelectionInFromTheLeft) {
  openStage();
  finishAndLand();
  tapChild("thanksButton");
  wait(0.3);
  audio().clearCalls();
  // The flag is static, so it has to be known as unset before the tap can be said to set it.
  ASSERT_FALSE(SelectionScene::flagnextpatient);
  tap("nextPatientButton");
  EXPECT_EQ(hostCalls("ShowInterstitial"), 1);
  EXPECT_TRUE(played("sounds/btnsound.mp3"));
  EXPECT_TRUE(SelectionScene::flagnextpatient);
  auto* t = dynamic_cast<TransitionScene*>(running());
  ASSERT_NE(t, nullptr);
  EXPECT_FLOAT_EQ(t->getDuration(), 0.2f);
  EXPECT_EQ(sceneClassName(t->getInScene()), "SelectionScene");
  // The selection screen starts left of the visible area and slides in over the old one, which
  // does not move.
  EXPECT_LT(t->getInScene()->getPositionX(), 0);
  EXPECT_EQ(t->getOutScene()->getPositionX(), 0);  // the old screen stays put under it
  wait(0.3);
  EXPECT_EQ(screen(), "SelectionScene");
}

TEST_F(Dressup, HomeAsksForAnAdvertAndFadesThroughWhiteWithoutASound) {
  openStage();
  audio().clearCalls();
  tap("homeButton");
  EXPECT_EQ(hostCalls("ShowInterstitial"), 1);
  EXPECT_FALSE(played("sounds/btnsound.mp3"));
  expectWhiteFadeToMenu();
}

TEST_F(Dressup, MoreAppsWorksUntilTheFinishHidesIt) {
  openStage();
  tap("moreAppsButton");
  EXPECT_EQ(hostCalls("ShowChartboost"), 1);
  EXPECT_TRUE(calledWith("ShowChartboost", "InGameMoreApps"));
  EXPECT_TRUE(played("sounds/birthday_candle pick up.mp3"));
  // The finish hides the button. The tap after it goes to the written-out place, and the count
  // must stay at the one call from before.
  finishAndLand();
  tap(Vec2{175.72394f, 798});
  EXPECT_EQ(hostCalls("ShowChartboost"), 1);
}

TEST_F(Dressup, PupilsFollowTheFingerAndRecentre) {
  openStage();
  // Both ends of the drag are the same point, so this is a touch held briefly in the upper right
  // corner and then let go.
  drag({600, 900}, {600, 900}, 0.1);
  // Released: they drift back.
  wait(0.3);
  // Compared exactly: the pupils must end in the very centre and not merely close to it.
  EXPECT_EQ(node("pupils")->getPosition(), Vec2(0, 0));
  press({600, 900});
  move({600, 900});
  // The finger is right of the face, so the pupils must have moved to the right.
  EXPECT_GT(node("pupils")->getPositionX(), 0);
  release({600, 900});
}

}  // namespace
