// Character selection: the grid and its locks, picking a patient, unlocking with stars, the earn-more-
// stars and rate-to-unlock dialogs, the rewarded video and the ways out.
#include "tests/game/GameFixture.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "game/frontend/SelectionScene.h"
#include "game/frontend/StoryDialogueScene.h"
#include "game/minigames/MinigamesDialogueScene.h"
#include "game/shell/ALX.h"
#include "game/shell/AdManager.h"
#include "game/shell/Links.h"

using namespace engine;

namespace {

// Plays the selection screen from a prepared saved state and checks what the nodes show, what is
// stored in memory and on disk, and what was asked of the host. Settings are written before the
// screen opens, because locks, stars and the gift are set up from them at entry. Opening also
// keeps a pointer to the running layer, good only until the screen is left. Tests that loop over a
// table close the screen after each round, and wipe the saved progress where one round would spoil
// the next. Dialogs pop in and out by animation, so waits stand between opening one and tapping
// inside it.
class Selection : public GameFixture {
 protected:
  void openSelection() {
    open("SelectionScene");
    // Relies on the selection layer being the first child of the running scene; the cast gives
    // null if something else is put in front of it.
    layer = dynamic_cast<SelectionScene*>(running()->getChildren().front());
    // A fatal failure only returns from this helper, so the calling test would still go on with a
    // null layer.
    ASSERT_NE(layer, nullptr);
  }
  // Leaves the running screen behind so the next open() starts clean.
  void closeAll() {
    // Saved settings are left alone here, and the tests of a second visit depend on that.
    Director::getInstance()->reset();
    // Patients 1 and 2 share the cat's voice, so a sound kept from one round could satisfy the
    // check in the next.
    audio().clearCalls();
    // Starts a new record of host calls; the table of closing buttons expects no video call right
    // after a round that made one.
    host::hostScriptBegin();
  }
  // A first start again, for the next case of a table.
  void forgetProgress() {
    settings().clear();
    // The emptied settings are written out as well, so that checks on the disk do not meet values
    // from an earlier round.
    settings().flush();
  }

  Sprite* sprite(const std::string& name) const {
    auto* s = dynamic_cast<Sprite*>(node(name));
    // Records a failure but does not stop the test, so a caller that uses the null result straight
    // away will crash after the message.
    EXPECT_NE(s, nullptr) << name;
    return s;
  }
  std::string label(const std::string& name) const {
    auto* l = dynamic_cast<Label*>(node(name));
    EXPECT_NE(l, nullptr) << name;
    // A missing label reads as empty text, which lets the comparison in the caller fail instead of
    // crashing.
    return l ? l->getString() : "";
  }
  std::string counter() const { return label("starCount"); }
  // Parts of a patient hang on this name with a further dot, as in patients.3.badge.
  std::string patient(int n) const { return "patients." + std::to_string(n); }
  // Goes by the visible flag and not by opacity, so it also works for Lola, whose badge is visible
  // but fully transparent.
  bool locked(int n) const { return node(patient(n) + ".badge")->isVisible(); }
  bool handShown(int n) const { return node(patient(n) + ".hand")->isVisible(); }

  // A button inside a dialog, tapped at its centre in the world.
  void tapIn(const std::string& dialog, const std::string& button) {
    // The conversion includes the dialog's scale at this moment. While the dialog is near 0 its
    // buttons all fall on almost the same point, which is why tests wait before they tap inside.
    tap(node(dialog)->convertToWorldSpace(node(button)->getPosition()));
  }
  void tapPlus() { tap(node("starCounter")->convertToWorldSpace(node("plusButton")->getPosition())); }

  // Only the stored value changes, so call it before the screen opens.
  void unlockInStore(int n) { settings().setBoolForKey("characterlock" + std::to_string(n), true); }

  SelectionScene* layer = nullptr;
};

TEST_F(Selection, FirstStartShowsTwoStarsEveryPatientLockedAndTheFreeGift) {
  openSelection();
  EXPECT_EQ(counter(), "2");
  const std::string loaded = "Character_Selection_ScreenLoad";
  EXPECT_TRUE(hostCalled("SendFlurryinfo", &loaded));
  // Listed by patient number, not by price: patient 6 stands at 7 and patient 7 at 6.
  const char* prices[7] = {"1", "5", "2", "4", "3", "7", "6"};
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE(n);
    Sprite* picture = sprite(patient(n));
    EXPECT_EQ(picture->getTextureName(), "selectionscene/" + std::to_string(n) + ".png");
    EXPECT_EQ(picture->getTag(), n);
    EXPECT_TRUE(locked(n));
    EXPECT_EQ(label(patient(n) + ".price"), prices[n - 1]);
    EXPECT_FALSE(handShown(n));
    // Lola's lock is there but never drawn.
    const int opacity = n == 6 ? 0 : 255;
    EXPECT_EQ(node(patient(n) + ".badge")->getOpacity(), opacity);
    EXPECT_EQ(node(patient(n) + ".price")->getOpacity(), opacity);
  }
  EXPECT_TRUE(node("freeGift")->isVisible());
  EXPECT_TRUE(node("giftSparkle")->isVisible());
  EXPECT_FALSE(node("nowSparkle")->isVisible());
  EXPECT_FALSE(node("darkOverlay")->isVisible());
  // The screen signs up for advert events at entry; the test that leaves during a video checks
  // that it signs off again.
  EXPECT_EQ(ALX::sharedALX()->getDelegate(), static_cast<ALXAdLoadDelegate*>(layer));
}

// Where everything sits at entry: the grid with each picture's badge, hand and eyes, and the closed
// dialogs with their buttons.
TEST_F(Selection, LayoutAtEntry) {
  openSelection();
  std::vector<Placed> places = {
      {"background", nullptr, {320, 480}, 0, 1, true},
      {"bannerBackdrop", nullptr, {320, 960}, 11, 1, true},
      {"homeButton", nullptr, {58.06691f, 798}, 0, 1, true},
      {"starCounter", nullptr, {321.69348f, 798}, 5, 1, true},
      {"plusButton", nullptr, {153.74188f, 33.84955f}, 1, 1, true},
      {"starCount", nullptr, {99.16708f, 27.162292f}, 0, 0.7f, true},
      {"darkOverlay", nullptr, {320, 480}, 2, 1, false},
      {"freeGift", nullptr, {420.34354f, 141.58493f}, 1, 1, true},
      {"unlockDialog", nullptr, {325.97705f, 569.352f}, 5, 0, true},
      {"earnDialog", nullptr, {320, 417.19028f}, 5, 0, true},
      {"earnBackdrop", nullptr, {320, 480}, 3, 1, false},
      {"earnMiniGamesButton", nullptr, {260, 261.11725f}, 1, 1, true},
      {"earnVideoButton", nullptr, {260, 125.50139f}, 1, 1, true},
      {"earnCloseButton", nullptr, {491.73697f, 634.68335f}, 1, 1, true},
      {"rateDialog", nullptr, {320, 480}, 3, 0, true},
      {"rateNowButton", nullptr, {357.79575f, 111.22092f}, 1, 1, true},
      {"rateLaterButton", nullptr, {151.23624f, 106.16272f}, 1, 1, true},
      {"rateEyelids", nullptr, {265.085f, 386.73224f}, 1, 1, true},
      {"giftSparkle", nullptr, kAnyPlace, 1, 1, true},
      {"nowSparkle", nullptr, kAnyPlace, 4, 1, false},
  };
  struct Grid {
    Vec2 at;
    float scale;
    Vec2 badge, hand, eyes;
  };
  // Index 0 is patient 1. Badge, hand and eyes are given relative to the patient's picture, while
  // the first point is on the screen.
  const Grid grid[7] = {
      {{263.91928f, 665.2505f}, 0.95f, {88.77911f, 71.91528f}, {150.10062f, 81.8927f}, {87.92557f, 168.50932f}},
      {{530.6239f, 466.0825f}, 0.9f, {106, 91}, {156.0293f, 91.55621f}, {97.479004f, 187.86938f}},
      {{521.7123f, 741.5635f}, 1.0f, {85.90738f, 78.00553f}, {154.08676f, 81.62317f}, {89.51346f, 173.42772f}},
      {{332.8279f, 395.67197f}, 1.0f, {100.839294f, 92.83295f}, {167.09659f, 94.947754f}, {104.52692f, 206.40001f}},
      {{109.20314f, 463.68628f}, 0.95f, {92.9718f, 85.836655f}, {140.03642f, 107.015045f}, {84.97073f, 215.57388f}},
      {{506.18912f, 169.2832f}, 0.95f, {88.80609f, 79.829056f}, {166.06253f, 108.46121f}, {94.098114f, 206.22018f}},
      {{156.99806f, 168.99727f}, 0.95f, {100, 80}, {157.0463f, 116.56569f}, {101.01306f, 191.93509f}},
  };
  for (int n = 1; n <= 7; ++n) {
    const Grid& g = grid[n - 1];
    places.push_back({patient(n), nullptr, g.at, 1, g.scale, true, n});
    places.push_back({patient(n) + ".badge", nullptr, g.badge, 1, 1, true, 1});
    places.push_back({patient(n) + ".price", nullptr, {52.26245f, 17.234314f}, 1, 0.5f, true});
    places.push_back({patient(n) + ".hand", nullptr, g.hand, 2, 1, false, 2});
    places.push_back({patient(n) + ".eyes", nullptr, g.eyes, 1, 1, n != 5});  // Sandy's never show
  }
  ASSERT_NO_FATAL_FAILURE(expectLayout(places, 0.01));  // the hands pulse from the first frame
  // The layout list takes one scale for a node, so the different height is checked apart. The
  // anchor at the top centre, placed at y 960, hangs the strip from the top edge of the screen.
  EXPECT_NEAR(node("bannerBackdrop")->getScaleY(), 0.9, 1e-6);
  EXPECT_EQ(node("bannerBackdrop")->getAnchorPoint(), Vec2(0.5f, 1.0f));
  // Half the button's height plus 60 below the home button.
  Node* moreApps = node("moreAppsButton");
  EXPECT_NEAR(moreApps->getPositionX(), 58.06691f, 0.01);
  // A button 100 high would sit at 798 - 50 - 60 = 688.
  EXPECT_NEAR(moreApps->getPositionY(), 798 - moreApps->getContentSize().height / 2 - 60, 0.01);
  EXPECT_EQ(moreApps->getLocalZOrder(), 0);
  EXPECT_TRUE(layer->isKeypadEnabled());
}

// A fresh unlock dialog and its parts, for each patient sold for stars (the eyes sit differently in
// the dialog than in the grid).
TEST_F(Selection, UnlockDialogLayout) {
  // Indexed by patient number minus one. Patient 6 has an entry only to keep the index right,
  // since the loop leaves her out.
  const Vec2 dialogEyes[7] = {{86.881226f, 147.14952f}, {104.47186f, 192.73395f}, {85.560974f, 181.53539f},
                              {99.459625f, 196.4681f},  {84.97073f, 215.57388f},  {94.098114f, 206.22018f},
                              {101.01306f, 191.93509f}};
  for (int p : {1, 2, 3, 4, 5, 7}) {
    SCOPED_TRACE(p);
    openSelection();
    tap(patient(p));
    ASSERT_NO_FATAL_FAILURE(expectLayout({
        {"unlockDialog", nullptr, {320, 417.19028f}, 4, std::nullopt},
        {"unlockBackdrop", nullptr, {320, 480}, 3, 1},
        {"unlockPatient", nullptr, {258.5851f, 473.79367f}, 1, 1},
        {"unlockPatientEyes", nullptr, dialogEyes[p - 1], 1, 1},
        {"unlockButton", nullptr, {260.3434f, 275.61722f}, 1, 1},
        {"unlockPrice", nullptr, {183.6676f, 45.790253f}, 1, 1.25f},
        {"unlockVideoButton", nullptr, {260.14276f, 131.58414f}, 1, 1},
        {"unlockCloseButton", nullptr, {491.73697f, 634.68335f}, 1, 1},
    }));
    // No wait comes after the tap, so the dialog is still tiny; its scale is left open in the list
    // above for the same reason.
    EXPECT_LT(node("unlockDialog")->getScale(), 0.2f);  // popping in from nothing
    EXPECT_EQ(node("unlockPatientEyes")->getOpacity(), 0);
    closeAll();
  }
}

// Lola's dialog opens with her eyes shut; every blink then shuts them from open.
TEST_F(Selection, LolasDialogEyelidsStartShutThenBlinkFromOpen) {
  openSelection();
  Node* lids = node("rateEyelids");
  EXPECT_EQ(lids->getOpacity(), 255);
  // The blink begins 3 s after entry, so at 2.9 s the lids must still be in their starting state.
  wait(2.9);
  EXPECT_EQ(lids->getOpacity(), 255);
  wait(0.15);  // 3.05 s: snapped open, half way shut again
  // Half way is about 127, and the wide band allows for where the frames happen to fall.
  EXPECT_GT(lids->getOpacity(), 60);
  EXPECT_LT(lids->getOpacity(), 200);
  wait(0.3);
  EXPECT_EQ(lids->getOpacity(), 255);
  wait(0.4);  // 3.75 s: opened
  EXPECT_EQ(lids->getOpacity(), 0);
}

// While hidden the now-button sparkle keeps emitting at the shrunk dialog's centre; opening Lola's
// dialog must not show that heap of stars.
TEST_F(Selection, LolasDialogSparkleStartsWithoutStaleStars) {
  openSelection();
  wait(1.0);
  auto* sparkle = dynamic_cast<ParticleSystem*>(node("nowSparkle"));
  ASSERT_NE(sparkle, nullptr);
  // There must be old stars to clear, otherwise the zero count below would prove nothing.
  ASSERT_GT(sparkle->getParticleCount(), 0u);
  // Press and release are split so that the count can be read before a frame has passed and new
  // stars have come out.
  press(centreOf(patient(6)));
  EXPECT_TRUE(sparkle->isVisible());
  EXPECT_EQ(sparkle->getParticleCount(), 0u);
  frames(1);
  release(centreOf(patient(6)));
  EXPECT_GT(sparkle->getParticleCount(), 0u);
}

TEST_F(Selection, SavedUnlocksAndRatingAreShownAtEntry) {
  unlockInStore(3);
  unlockInStore(6);  // not Lola's key: only "rated" unlocks her
  settings().setIntegerForKey("stars", 9);
  openSelection();
  EXPECT_EQ(counter(), "9");
  EXPECT_FALSE(locked(3));
  EXPECT_TRUE(locked(6));
  EXPECT_FALSE(handShown(3));  // the hint is only for the visit of the unlock

  // The stored unlocks and the nine stars carry over to this second visit; only the rating is
  // added, so it alone must open Lola.
  closeAll();
  settings().setBoolForKey("rated", true);
  openSelection();
  EXPECT_FALSE(locked(6));
  EXPECT_FALSE(node("freeGift")->isVisible());
  EXPECT_FALSE(node("giftSparkle")->isVisible());
}

TEST_F(Selection, UnlockingTrixieCostsOneStarAndIsSavedAtOnce) {
  openSelection();
  tap(patient(1));
  EXPECT_EQ(SelectionScene::characterseleted, 1);
  EXPECT_TRUE(played("sounds/tool_comes in-1.mp3"));
  EXPECT_TRUE(node("unlockBackdrop")->isVisible());
  EXPECT_EQ(sprite("unlockPatient")->getTextureName(), "selectionscene/1.png");
  EXPECT_EQ(label("unlockPrice"), "1");
  EXPECT_EQ(node("unlockButton")->getTag(), 1);
  // At 0.3 s the scale is on its way between 1 and 0.8, so about 0.9 is expected.
  wait(0.3);
  EXPECT_NEAR(node("unlockDialog")->getScale(), 0.9f, 0.05f);  // popping: 1, then 0.8, then 1
  // The pop has settled by 0.7 s, the same wait other tests use before they tap inside this
  // dialog.
  wait(0.4);
  EXPECT_FLOAT_EQ(node("unlockDialog")->getScale(), 1.0f);

  tapIn("unlockDialog", "unlockButton");
  EXPECT_TRUE(played("sounds/birthday_candle pick up.mp3"));
  // Two stars at the start less a price of one. Reading the disk right after the tap shows that
  // the unlock does not wait for the screen to close.
  EXPECT_EQ(onDisk("stars"), "1");
  EXPECT_EQ(onDisk("characterlock1"), "true");
  EXPECT_FALSE(locked(1));
  EXPECT_TRUE(handShown(1));
  EXPECT_EQ(counter(), "1");
  EXPECT_TRUE(played("sounds/task complete task.mp3"));
  EXPECT_TRUE(played("sounds/cat.mp3"));
  EXPECT_FALSE(node("unlockBackdrop")->isVisible());
  wait(0.25);
  EXPECT_FLOAT_EQ(node("unlockDialog")->getScale(), 0.0f);
  // The hand pulses for the rest of the visit.
  wait(0.5);
  // The hand rests at scale 1, so a smaller value shows the pulse still running after the dialog
  // has gone.
  EXPECT_LT(node(patient(1) + ".hand")->getScale(), 0.99f);
}

TEST_F(Selection, UnlockButtonPaysOrSendsToTheEarnDialog) {
  struct Case {
    int patient, stars;
    bool unlocks;
  };
  // The pairs lie on both sides of the price: patient 2 costs 5, so 4 stars fail and 5 are just
  // enough, leaving 0. The last row covers an empty purse.
  const Case cases[] = {{2, 4, false}, {2, 5, true}, {3, 2, true}, {3, 1, false}, {7, 6, true}, {4, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("patient " + std::to_string(c.patient) + " with " + std::to_string(c.stars));
    // Patient 3 is unlocked in the third round and must be locked again in the fourth, where one
    // star is too few for her price of 2.
    forgetProgress();
    settings().setIntegerForKey("stars", c.stars);
    openSelection();
    tap(patient(c.patient));
    wait(0.7);
    tapIn("unlockDialog", "unlockButton");
    const int price = SelectionScene::priceOf(c.patient);
    // The fallback of -1 keeps a missing entry apart from a real 0, which is what patient 2 leaves
    // after paying 5 out of 5.
    EXPECT_EQ(settings().getIntegerForKey("stars", -1), c.unlocks ? c.stars - price : c.stars);
    EXPECT_EQ(locked(c.patient), !c.unlocks);
    EXPECT_EQ(handShown(c.patient), c.unlocks);
    EXPECT_EQ(settings().getBoolForKey("characterlock" + std::to_string(c.patient), false), c.unlocks);
    EXPECT_FALSE(node("unlockBackdrop")->isVisible());
    EXPECT_EQ(node("earnBackdrop")->isVisible(), !c.unlocks);
    wait(0.3);
    EXPECT_FLOAT_EQ(node("unlockDialog")->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(node("earnDialog")->getScale(), c.unlocks ? 0.0f : 1.0f);
    if (!c.unlocks) {
      // A failed purchase shows bg2.png, while the plus button opens the same dialog with bg.png.
      EXPECT_EQ(sprite("earnDialog")->getTextureName(), "selectionscene/earnmorestars/bg2.png");
    }
    closeAll();
  }
}

TEST_F(Selection, PatientVoices) {
  const char* voices[7] = {"sounds/cat.mp3",
                           "sounds/cat.mp3",
                           "sounds/small dog_normal sound.mp3",
                           "sounds/big dog_normal sound.mp3",
                           "sounds/grinch_aa.mp3",
                           "sounds/pony_selection sound.mp3",
                           "sounds/grinch_aa.mp3"};
  for (int n = 1; n <= 7; ++n) unlockInStore(n);
  // The store key does nothing for patient 6, so the rating is needed for her tap to count as that
  // of an unlocked patient.
  settings().setBoolForKey("rated", true);
  for (int n = 1; n <= 7; ++n) {
    SCOPED_TRACE(n);
    openSelection();
    tap(patient(n));
    EXPECT_EQ(SelectionScene::characterseleted, n);
    EXPECT_TRUE(played(voices[n - 1]));
    closeAll();
  }
}

TEST_F(Selection, TappingAnUnlockedPatientStartsItsStoryHalfASecondLater) {
  unlockInStore(3);
  // Both values start as something the tap must change: the tag has to go from 4 to 1, and the
  // chosen patient from 7 to 3.
  StoryDialogueScene::SCENETAG = 4;
  SelectionScene::characterseleted = 7;
  openSelection();
  std::vector<std::string> log;
  // Collects log lines for the last check, which accepts either the opened story screen or a log
  // entry.
  setLogSink([&](LogLevel, const std::string& m) { log.push_back(m); });
  press(centreOf(patient(3)));
  EXPECT_EQ(SelectionScene::characterseleted, 3);
  EXPECT_TRUE(played("sounds/small dog_normal sound.mp3"));
  // The press alone makes the picture grow, chooses the patient and plays the voice; the release
  // lets the picture shrink back.
  EXPECT_FLOAT_EQ(node(patient(3))->getScale(), 1.2f);
  frames(1);
  release(centreOf(patient(3)));
  wait(0.1);
  EXPECT_FLOAT_EQ(node(patient(3))->getScale(), 1.0f);
  wait(0.3);
  // About 0.4 s have passed, so the story must not have been set up yet; the next wait takes the
  // time past half a second.
  EXPECT_EQ(StoryDialogueScene::SCENETAG, 4);
  wait(0.15);
  EXPECT_EQ(StoryDialogueScene::SCENETAG, 1);
  wait(1.2);
  expectOpenedOrLogged("StoryDialogueScene", "SelectionScene", log);
}

TEST_F(Selection, AnUnlockedPatientIgnoresTapsWhileADialogIsOpen) {
  struct Case {
    const char* name;
    std::function<void()> openDialog;
  };
  const Case cases[] = {
      {"unlock dialog", [this] { tap(patient(4)); }},
      {"earn dialog", [this] { tapPlus(); }},
      {"failed unlock", [this] {
         tap(patient(2));
         // Patient 2 costs 5 and a first start has only 2 stars, so this tap ends in the earn
         // dialog.
         wait(0.7);
         tapIn("unlockDialog", "unlockButton");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    unlockInStore(1);
    SelectionScene::characterseleted = 5;
    openSelection();
    c.openDialog();
    // Read after the dialog opened, because tapping a locked patient also changes the choice:
    // patient 4 turns the 5 into a 4, while the plus button leaves it.
    const int chosen = SelectionScene::characterseleted;
    wait(0.7);
    audio().clearCalls();
    tap(patient(1));
    wait(0.7);
    EXPECT_EQ(SelectionScene::characterseleted, chosen);
    // 0.95 is this patient's resting scale in the grid; an accepted press would have made the
    // picture grow.
    EXPECT_FLOAT_EQ(node(patient(1))->getScale(), 0.95f);
    EXPECT_FALSE(played("sounds/cat.mp3"));
    EXPECT_EQ(screen(), "SelectionScene");
    closeAll();
  }
}

TEST_F(Selection, ClosingADialogLetsPatientsBeTappedAgain) {
  struct Case {
    const char* patientToOpen;
    const char* dialog;
    const char* closer;
  };
  // A null patient means that the dialog is opened with the plus button instead.
  const Case cases[] = {{"patients.4", "unlockDialog", "unlockCloseButton"},
                        {"patients.4", "unlockDialog", "unlockVideoButton"},
                        {nullptr, "earnDialog", "earnCloseButton"},
                        {nullptr, "earnDialog", "earnVideoButton"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closer);
    // The video must not finish by itself here, or its reward would start while the dialogs are
    // being checked.
    desktopHost().setVideoMode(host::DesktopHost::VideoMode::Never);
    unlockInStore(1);
    openSelection();
    if (c.patientToOpen) tap(c.patientToOpen); else tapPlus();
    wait(0.7);
    audio().clearCalls();
    tapIn(c.dialog, c.closer);
    EXPECT_TRUE(played("sounds/birthday_candle pick up.mp3"));
    // The unlock backdrop does not exist until an unlock dialog has been opened, so the rows that
    // use the plus button find null here.
    EXPECT_FALSE(node("unlockBackdrop") && node("unlockBackdrop")->isVisible());
    EXPECT_FALSE(node("earnBackdrop")->isVisible());
    const bool video = std::string(c.closer).find("Video") != std::string::npos;
    // Compared in both directions: a video button must call the host, and a plain close button
    // must not.
    EXPECT_EQ(hostCalled("showRewardedVideo"), video);
    if (video) {
      const std::string event =
          c.patientToOpen ? "UnlockCharacter_Dlg_VideoBtn" : "EarnMoreStars_Dlg_VideoBtn";
      EXPECT_TRUE(hostCalled("SendFlurryinfo", &event));
    }
    wait(0.3);
    EXPECT_FLOAT_EQ(node(c.dialog)->getScale(), 0.0f);
    tap(patient(1));
    EXPECT_EQ(SelectionScene::characterseleted, 1);
    EXPECT_TRUE(played("sounds/cat.mp3"));
    closeAll();
  }
}

TEST_F(Selection, PlusButtonSwapsTheUnlockDialogForTheEarnDialog) {
  openSelection();
  tap(patient(5));
  wait(0.7);
  // The unlock dialog made its own sound when it came in, so the record is emptied to catch the
  // one of the earn dialog.
  audio().clearCalls();
  tapPlus();
  EXPECT_TRUE(played("sounds/birthday_candle pick up.mp3"));
  EXPECT_TRUE(played("sounds/tool_comes in-1.mp3"));
  EXPECT_FALSE(node("unlockBackdrop")->isVisible());
  EXPECT_TRUE(node("earnBackdrop")->isVisible());
  // This is the plain picture, as the player asked for the dialog and did not fail to pay.
  EXPECT_EQ(sprite("earnDialog")->getTextureName(), "selectionscene/earnmorestars/bg.png");
  wait(0.25);
  EXPECT_FLOAT_EQ(node("unlockDialog")->getScale(), 0.0f);
  EXPECT_FLOAT_EQ(node("earnDialog")->getScale(), 1.0f);
}

TEST_F(Selection, EachOpeningBuildsANewUnlockDialog) {
  openSelection();
  tap(patient(1));
  wait(0.7);
  Node* first = node("unlockDialog");
  tapIn("unlockDialog", "unlockCloseButton");
  // Lets the first dialog shrink to nothing, so that the tap on patient 7 reaches the grid.
  wait(0.3);
  tap(patient(7));
  Node* second = node("unlockDialog");
  EXPECT_NE(first, second);
  // The old dialog is still read through its pointer after being replaced, so it has to stay
  // alive, emptied of its children and at scale 0.
  EXPECT_EQ(first->getChildrenCount(), 0u);
  EXPECT_FLOAT_EQ(first->getScale(), 0.0f);
  EXPECT_EQ(sprite("unlockPatient")->getTextureName(), "selectionscene/7.png");
  EXPECT_EQ(sprite("unlockPatientEyes")->getTextureName(), "selectionscene/eyes/7.png");
  EXPECT_EQ(label("unlockPrice"), "6");
  EXPECT_EQ(SelectionScene::characterseleted, 7);
}

TEST_F(Selection, MiniGamesButtonLeavesOnReleaseNotOnPress) {
  openSelection();
  tapPlus();
  wait(0.3);
  // Taken after the dialog has popped in, and used for both press and release so that the finger
  // stays on the button.
  const Vec2 button = node("earnDialog")->convertToWorldSpace(node("earnMiniGamesButton")->getPosition());
  audio().clearCalls();
  press(button);
  frames(1);
  EXPECT_FALSE(MinigamesDialogueScene::flagselection);
  EXPECT_FALSE(played("sounds/birthday_candle pick up.mp3"));
  release(button);
  EXPECT_TRUE(played("sounds/birthday_candle pick up.mp3"));
  EXPECT_TRUE(MinigamesDialogueScene::flagselection);
  // 0 is no patient at all: leaving for the mini games drops the choice.
  EXPECT_EQ(SelectionScene::characterseleted, 0);
  frames(2);
  // The change of screen is checked only where the target is registered; the flags above are
  // checked either way.
  if (SceneRegistry::getInstance().has("MinigamesDialogueScene")) {
    EXPECT_EQ(screen(), "MinigamesDialogueScene");
  }
}

TEST_F(Selection, RewardedVideoPaysAtOnceButTheCounterCatchesUpWhenTheStarLands) {
  desktopHost().setVideoMode(host::DesktopHost::VideoMode::Never);
  openSelection();
  tapPlus();
  wait(0.3);
  tapIn("earnDialog", "earnVideoButton");
  // Ends the video by hand and fails the test if none was running, which would make the checks
  // below meaningless.
  ASSERT_TRUE(desktopHost().completeVideo());
  frames(1);  // the call-back arrives through the main loop
  // The star is already saved while the counter still shows the old number, so leaving during the
  // flight cannot lose it.
  EXPECT_EQ(onDisk("stars"), "3");
  EXPECT_EQ(counter(), "2");
  // Touches stay off until the star lands, so nothing can be bought while the shown number lags
  // behind the stored one.
  EXPECT_FALSE(layer->isTouchEnabled());
  wait(0.5);
  EXPECT_TRUE(node("darkOverlay")->isVisible());
  ASSERT_NE(node("flyingStar"), nullptr);
  wait(2.1);
  // 2.6 s after the reward the star is still in the air; at about 2.75 s it has landed and the
  // counter moves to 3.
  EXPECT_EQ(counter(), "2");
  wait(0.15);
  EXPECT_EQ(counter(), "3");
  EXPECT_TRUE(layer->isTouchEnabled());
  EXPECT_TRUE(played("sounds/task complete task.mp3"));
  EXPECT_TRUE(node("darkOverlay")->isVisible());
  // The dark overlay outlasts the landing by about a second, although touches are already back on.
  wait(1.05);
  EXPECT_FALSE(node("darkOverlay")->isVisible());
}

// What the child watched for is paid even when selection is gone by the end of the video.
TEST_F(Selection, VideoFinishedAfterLeavingStillPaysItsStar) {
  desktopHost().setVideoMode(host::DesktopHost::VideoMode::Never);
  openSelection();
  tap(patient(2));
  wait(0.7);
  tapIn("unlockDialog", "unlockVideoButton");
  // Leaves by the back key with the video still running, so the reward arrives when there is no
  // selection layer to receive it.
  Director::getInstance()->handleKeyBack();
  frames(2);
  if (SceneRegistry::getInstance().has("MenuScene")) {
    EXPECT_EQ(screen(), "MenuScene");
    EXPECT_EQ(ALX::sharedALX()->getDelegate(), nullptr);
  }
  ASSERT_TRUE(desktopHost().completeVideo());
  frames(1);
  // The fallback of 2 equals the first-start amount, so an unpaid star would read as 2 even if
  // nothing had been stored.
  EXPECT_EQ(settings().getIntegerForKey("stars", 2), 3);
  EXPECT_EQ(onDisk("stars"), "3");
}

TEST_F(Selection, LolaLaterKeepsHerLockedAndCanBeAskedAgain) {
  openSelection();
  tap(patient(6));
  EXPECT_TRUE(node("darkOverlay")->isVisible());
  EXPECT_FALSE(node("giftSparkle")->isVisible());
  EXPECT_TRUE(node("nowSparkle")->isVisible());
  // The star counter lies above this dialog's layer order, so it is hidden for as long as the
  // dialog is open.
  EXPECT_FALSE(node("starCounter")->isVisible());
  EXPECT_FALSE(node("unlockBackdrop"));  // not the star-price dialog
  wait(0.5);
  EXPECT_FLOAT_EQ(node("rateDialog")->getScale(), 1.0f);

  // Open, the dialog holds the grid: a locked patient under it opens nothing.
  tap(patient(1));
  EXPECT_EQ(node("unlockBackdrop"), nullptr);

  tapIn("rateDialog", "rateLaterButton");
  EXPECT_TRUE(played("sounds/btnsound.mp3"));
  EXPECT_FALSE(node("darkOverlay")->isVisible());
  EXPECT_TRUE(node("giftSparkle")->isVisible());
  EXPECT_FALSE(node("nowSparkle")->isVisible());
  EXPECT_TRUE(node("starCounter")->isVisible());
  EXPECT_TRUE(locked(6));
  EXPECT_FALSE(settings().getBoolForKey("rated", false));
  EXPECT_FALSE(hostCalled("openURL"));
  wait(0.5);
  EXPECT_FLOAT_EQ(node("rateDialog")->getScale(), 0.0f);

  // Asking again shows that Later left neither the grid held nor the dialog stuck at scale 0.
  tap(patient(6));
  wait(0.5);
  EXPECT_FLOAT_EQ(node("rateDialog")->getScale(), 1.0f);
}

TEST_F(Selection, LolaNowUnlocksHerForGoodWhetherOrNotThePlayerRates) {
  openSelection();
  tap(patient(6));
  wait(0.5);
  tapIn("rateDialog", "rateNowButton");
  EXPECT_TRUE(played("sounds/btnsound.mp3"));
  // Compares the address as well, so opening some other page would not pass.
  EXPECT_TRUE(hostCalled("openURL", &AdManager::getinstance()->storeUrl));
  EXPECT_EQ(onDisk("rated"), "true");
  EXPECT_FALSE(node("darkOverlay")->isVisible());
  EXPECT_FALSE(node("freeGift")->isVisible());
  EXPECT_FALSE(node("giftSparkle")->isVisible());
  EXPECT_FALSE(node("nowSparkle")->isVisible());
  EXPECT_TRUE(node("starCounter")->isVisible());
  EXPECT_TRUE(SelectionScene::flagnextpatient);
  EXPECT_EQ(SelectionScene::characterseleted, 6);
  EXPECT_FALSE(locked(6));
  EXPECT_TRUE(handShown(6));
  // Lola costs no stars, even though her hidden price label reads 7.
  EXPECT_EQ(settings().getIntegerForKey("stars", 2), 2);
  wait(0.5);
  EXPECT_FLOAT_EQ(node("rateDialog")->getScale(), 0.0f);

  // Next visit: still unlocked, no gift; a tap now starts her story.
  closeAll();
  // Set to something other than 1, so the last check can only pass if the tap started the story.
  StoryDialogueScene::SCENETAG = 3;
  openSelection();
  EXPECT_FALSE(locked(6));
  EXPECT_FALSE(node("freeGift")->isVisible());
  tap(patient(6));
  EXPECT_TRUE(played("sounds/pony_selection sound.mp3"));
  wait(0.6);
  EXPECT_EQ(StoryDialogueScene::SCENETAG, 1);
}

TEST_F(Selection, WaysOut) {
  struct Case {
    const char* name;
    std::function<void()> leave;
    bool ratingPrompt;
    double transition;
  };
  const Case cases[] = {
      {"back key", [] { Director::getInstance()->handleKeyBack(); }, false, 0},
      {"home button", [this] { tap("homeButton"); }, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    openSelection();
    c.leave();
    EXPECT_EQ(hostCalled("ShowRatingDialogue", &AdManager::getinstance()->ratingTitle), c.ratingPrompt);
    EXPECT_EQ(played("sounds/birthday_candle pick up.mp3"), c.ratingPrompt);
    frames(2);
    if (c.transition > 0) {
      // Two frames in, the fade is still running and the menu must not count as the current screen
      // yet.
      EXPECT_NE(screen(), "MenuScene");
    }
    wait(c.transition + 0.1);
    EXPECT_EQ(screen(), "MenuScene");
    closeAll();
  }
}

TEST_F(Selection, MoreAppsOpensTheDeveloperPage) {
  openSelection();
  tap("moreAppsButton");
  const std::string url = game::developerPageUrl;
  EXPECT_TRUE(hostCalled("openURL", &url));
  EXPECT_TRUE(played("sounds/birthday_candle pick up.mp3"));
  EXPECT_EQ(screen(), "SelectionScene");
}

TEST_F(Selection, PatientsBlinkAtTheirOwnRhythm) {
  openSelection();
  // Trixie waits 3.75 s, Luna 4.5 s; Sandy's eyes never show.
  wait(3.7);
  EXPECT_EQ(node("patients.1.eyes")->getOpacity(), 0);
  wait(0.15);
  EXPECT_EQ(node("patients.1.eyes")->getOpacity(), 255);
  EXPECT_EQ(node("patients.2.eyes")->getOpacity(), 0);
  wait(0.8);
  EXPECT_EQ(node("patients.1.eyes")->getOpacity(), 0);
  EXPECT_EQ(node("patients.2.eyes")->getOpacity(), 255);
  EXPECT_FALSE(node("patients.5.eyes")->isVisible());
}

TEST_F(Selection, SparklesCircleTheirTargets) {
  openSelection();
  const Vec2 gift = node("freeGift")->getPosition();
  // The circle's radius is half the height of the gift's picture, so it follows the picture's
  // size.
  const float radius = node("freeGift")->getContentSize().height / 2;
  std::vector<Vec2> seen;
  for (int i = 0; i < 3; ++i) {
    wait(0.5);
    const Vec2 at = node("giftSparkle")->getPosition();
    EXPECT_NEAR((at - gift).length(), radius, 0.5f);
    seen.push_back(at);
  }
  // A sparkle standing still on the circle would pass the distance check, so two samples half a
  // second apart must also differ.
  EXPECT_GT((seen[0] - seen[1]).length(), 10.0f);
  auto* sparkle = dynamic_cast<ParticleSystem*>(node("giftSparkle"));
  ASSERT_NE(sparkle, nullptr);
  EXPECT_EQ(sparkle->getTotalParticles(), 2000);
  EXPECT_FLOAT_EQ(sparkle->getLife(), 0.5f);
  EXPECT_GT(sparkle->getParticleCount(), 0u);
}

TEST_F(Selection, AdvertLoadAndFailureAreOnlyLogged) {
  openSelection();
  std::vector<std::string> log;
  setLogSink([&](LogLevel, const std::string& m) { log.push_back(m); });
  desktopHost().reportAdLoaded("rewarded");
  desktopHost().failVideo(204);
  // Advert events reach the game through the main loop, so nothing is logged until a frame has
  // run.
  frames(1);
  // The sink refers to the local list, so it is taken off before that list goes out of scope.
  setLogSink(nullptr);
  auto logged = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) != log.end(); };
  EXPECT_TRUE(logged("AppLovin*****************didLoadAd: rewarded"));
  EXPECT_TRUE(logged("AppLovin*****************didFailToLoadAdWithError 204"));
  EXPECT_EQ(settings().getIntegerForKey("stars", 2), 2);
}

TEST_F(Selection, TwoQuickTapsOnAPatientStillEndOnTheStoryCard) {
  unlockInStore(1);
  openSelection();
  tap(patient(1));
  // The second tap falls inside the half second before the story starts, when the first has
  // already set the start going.
  wait(0.1);
  tap(patient(1));
  wait(2.5);
  EXPECT_EQ(screen(), "StoryDialogueScene");
}

TEST_F(Selection, ADialogClosedWhilePoppingInStaysClosed) {
  openSelection();
  tap(patient(4));
  // A pop-in left running would push the scale back up after closing, so the check comes well
  // after the time it would need to end.
  wait(0.25);  // still popping in
  tapIn("unlockDialog", "unlockCloseButton");
  wait(0.6);
  EXPECT_FLOAT_EQ(node("unlockDialog")->getScale(), 0.0f);

  tap(patient(6));
  wait(0.2);
  tapIn("rateDialog", "rateLaterButton");
  wait(0.8);
  EXPECT_FLOAT_EQ(node("rateDialog")->getScale(), 0.0f);
}

TEST_F(Selection, TheHiddenPlusButtonBehindLolasDialogTakesNoTaps) {
  openSelection();
  tap(patient(6));
  wait(0.5);
  // The point is worked out from the hidden counter and tapped as a place on the screen, because
  // the finger can still land there.
  const Vec2 plus = node("starCounter")->convertToWorldSpace(node("plusButton")->getPosition());
  tap(plus);
  // The earn dialog is fully open 0.25 s after a real tap on the plus button, so a scale of 0
  // after this wait shows that it never started.
  wait(0.3);
  EXPECT_FLOAT_EQ(node("earnDialog")->getScale(), 0.0f);
  EXPECT_FALSE(node("earnBackdrop")->isVisible());
}

}  // namespace
