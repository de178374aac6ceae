/*
 * Runs the patient selection screen: it builds the grid, the star counter and the dialogs, then
 * sends each touch through one long handler. Locks are read from the settings when the grid is
 * built; after that, the visibility of a patient's badge is the record that taps and purchases
 * consult. Dialogs open and shut by scaling, so a scale of 0 means closed. A tap on an unlocked
 * patient stores its number in characterseleted and schedules a delayed switch to the story, which
 * opening a dialog cancels.
 */
#include "game/frontend/SelectionScene.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Label.h"
#include "engine/settings/Settings.h"
#include "game/shell/Nodes.h"
#include "game/frontend/StoryDialogueScene.h"
#include "game/minigames/MinigamesDialogueScene.h"
#include "game/shell/AdManager.h"
#include "game/shell/AnalyticsManager.h"
#include "game/shell/Links.h"
#include "game/shell/SceneFlow.h"
#include "game/shell/Stars.h"

using namespace engine;

int SelectionScene::characterseleted = 1;
bool SelectionScene::flagnextpatient = false;

namespace {

constexpr const char* kClick = "sounds/birthday_candle pick up.mp3";
constexpr const char* kNavigate = "sounds/btnsound.mp3";
constexpr const char* kDialogComesIn = "sounds/tool_comes in-1.mp3";
constexpr const char* kTaskComplete = "sounds/task complete task.mp3";
constexpr const char* kFont = "hammerminigame/scorefont.fnt";
constexpr const char* kStar = "selectionscene/characterunlock/star_for particle.png";
constexpr const char* kDialogBackdrop = "selectionscene/characterunlock/black_bg.png";
constexpr const char* kVideoButton = "selectionscene/characterunlock/watch video win stars_btn.png";
constexpr const char* kCloseButton = "selectionscene/characterunlock/close_btn.png";
constexpr const char* kNowButton = "selectionscene/Unlock_pug dog/now_button.png";

constexpr Vec2 kDialogPlace{320, 417.19028f};
constexpr Vec2 kFreeGiftPlace{420.34354f, 141.58493f};
constexpr Vec2 kNowButtonPlace{357.79575f, 111.22092f};
// Patient 6, whose lock follows the "rated" setting instead of a characterlock key. Used as an
// index into patients it needs the - 1.
constexpr int kLola = 6;
// Action tags: a dialog's shrink to closed, and the story start that follows a patient tap.
constexpr int kShutting = 0x5107;
constexpr int kPendingStart = 0x5108;

// The position is in the scene, but badge, hand and eyes are in the patient picture's own space,
// because those sprites are its children and scale with it.
struct GridEntry {
  Vec2 position;
  float scale;
  Vec2 badge, hand, eyes;
  Vec2 dialogEyes;  // the eyes of the same picture inside the unlock dialog
};

// Index = patient number - 1.
constexpr GridEntry kGrid[7] = {
    {{263.91928f, 665.2505f}, 0.95f, {88.77911f, 71.91528f}, {150.10062f, 81.8927f}, {87.92557f, 168.50932f},
     {86.881226f, 147.14952f}},
    {{530.6239f, 466.0825f}, 0.9f, {106, 91}, {156.0293f, 91.55621f}, {97.479004f, 187.86938f},
     {104.47186f, 192.73395f}},
    {{521.7123f, 741.5635f}, 1.0f, {85.90738f, 78.00553f}, {154.08676f, 81.62317f}, {89.51346f, 173.42772f},
     {85.560974f, 181.53539f}},
    {{332.8279f, 395.67197f}, 1.0f, {100.839294f, 92.83295f}, {167.09659f, 94.947754f}, {104.52692f, 206.40001f},
     {99.459625f, 196.4681f}},
    {{109.20314f, 463.68628f}, 0.95f, {92.9718f, 85.836655f}, {140.03642f, 107.015045f}, {84.97073f, 215.57388f},
     {84.97073f, 215.57388f}},
    {{506.18912f, 169.2832f}, 0.95f, {88.80609f, 79.829056f}, {166.06253f, 108.46121f}, {94.098114f, 206.22018f},
     {94.098114f, 206.22018f}},
    {{156.99806f, 168.99727f}, 0.95f, {100, 80}, {157.0463f, 116.56569f}, {101.01306f, 191.93509f},
     {101.01306f, 191.93509f}},
};

// The pattern must hold exactly one %d; a result longer than 95 characters is cut off. With
// "selectionscene/%d.png" and 3 it gives "selectionscene/3.png".
std::string numbered(const char* pattern, int n) {
  char buf[96];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

// Closed eyes that stay shut for a blink now and then; each blink fades in from fully open.
void blinkForever(Node* eyes, float wait) {
  // One round lasts wait + 0.7 seconds, so a wait of 3 gives a blink every 3.7 seconds. The
  // zero-length fade makes the eyes fully transparent just before the fade-in.
  eyes->runAction(RepeatForever::create(Sequence::create({DelayTime::create(wait), FadeTo::create(0, 0),
                                                          FadeIn::create(0.1f), DelayTime::create(0.5f),
                                                          FadeOut::create(0.1f)})));
}

// Patient 1 waits 3.75 seconds and patient 7 waits 8.25, so the grid does not blink in step.
float blinkWait(int patient) { return 0.75f * static_cast<float>(patient) + 3; }

int storedStars() { return game::storedStars(2); }

}  // namespace

// Numbers outside 1 to 7 cost 0, which lets fillUnlockDialog(0) tag a button without a patient.
// Patient 2, for example, costs 5 and patient 7 costs 6.
int SelectionScene::priceOf(int patient) {
  static const int prices[7] = {1, 5, 2, 4, 3, 7, 6};
  return patient >= 1 && patient <= 7 ? prices[patient - 1] : 0;
}

Scene* SelectionScene::scene() { return game::sceneWith<SelectionScene>(); }

SelectionScene* SelectionScene::create() { return createObject<SelectionScene>(); }

// The build order matters: buildSparkles hangs one orbit on rateDialog, so buildDialogs must come
// first, and scheduleUpdate comes after both because update reads the sparkles and their anchors.
bool SelectionScene::init() {
  if (!Layer::init()) return false;
  AnalyticsManager::getinstance()->SendAnalyticsInfo("Character_Selection_ScreenLoad");
  winSize = Director::getInstance()->getWinSize();
  const float W = winSize.width, H = winSize.height;

  game::addSprite(this, "background", "selectionscene/bg.jpg", {W / 2, H / 2}, 0);
  Sprite* banner = game::addSprite(this, "bannerBackdrop", "common/admob-banner_bg.jpg", {W / 2, H}, 11);
  // Anchored at its top middle, so the 0.9 squeeze raises the lower edge and leaves the top flush
  // with the screen.
  banner->setAnchorPoint({0.5f, 1.0f});
  banner->setScaleY(0.9f);

  buildPatients();

  homeButton = game::addSprite(this, "homeButton", "common/homebtn.png", {58.06691f, 798}, 0);
  moreAppsButton = Sprite::create("mainscene/moreapps.png");
  moreAppsButton->setName("moreAppsButton");
  // Subtracting half its own height puts the button's top edge, not its centre, 60 below the home
  // button's centre. A picture 100 high would have its centre at 688 and its top at 738.
  moreAppsButton->setPosition(58.06691f, 798 - moreAppsButton->getContentSize().height / 2 - 60);
  moreAppsButton->runAction(RepeatForever::create(
      Sequence::create({DelayTime::create(2), ScaleTo::create(0.5f, 0.9f), ScaleTo::create(0.5f, 1)})));
  addChild(moreAppsButton, 0);

  starCounter = game::StarCounter::build(this, game::StarCounterLook{}, 2);

  buildDialogs();

  darkOverlay = game::addSprite(this, "darkOverlay", "dressupscene/blackbg.png", {W / 2, H / 2}, 2);
  darkOverlay->setVisible(false);

  const bool rated = Settings::getInstance().getBoolForKey("rated", false);
  freeGift = game::addSprite(this, "freeGift", "selectionscene/freegift.png", kFreeGiftPlace, 1);
  freeGift->setVisible(!rated);

  buildSparkles();
  // Has to wait for buildSparkles, which creates the sparkle; once the player has rated, gift and
  // sparkle are both hidden.
  giftSparkle->setVisible(!rated);

  selectionEnabled = true;
  ALX::sharedALX()->setDelegate(this);
  setTouchEnabled(true);
  setKeypadEnabled(true);
  scheduleUpdate();
  return true;
}

// Patient n is stored at index n - 1 and carries n as its tag. The touch handler turns tags back
// into indexes this way, so the push order and the tags must stay in step.
void SelectionScene::buildPatients() {
  Settings& settings = Settings::getInstance();
  patients.clear();
  for (int n = 1; n <= 7; ++n) {
    const GridEntry& g = kGrid[n - 1];
    const std::string name = "patients." + std::to_string(n);
    Sprite* patient = Sprite::create(numbered("selectionscene/%d.png", n));
    patient->setName(name);
    patient->setPosition(g.position);
    patient->setScale(g.scale);
    addChild(patient, 1, n);

    // Lola's lock is the rating offer, not a price: her badge is there (it marks her locked) but unseen.
    const bool locked = n == kLola ? !settings.getBoolForKey("rated", false)
                                   : !settings.getBoolForKey(numbered("characterlock%d", n), false);
    Sprite* badge = game::addSprite(patient, name + ".badge", "selectionscene/animal_cost_bg.png", g.badge, 1);
    // isLocked and unlockcharacter find the badge by this tag, as they find the hand by tag 2.
    badge->setTag(1);
    badge->setVisible(locked);
    Label* price = Label::create(std::to_string(priceOf(n)), kFont);
    price->setName(name + ".price");
    price->setAnchorPoint({0.5f, 0.5f});
    price->setPosition(52.26245f, 17.234314f);
    price->setScale(0.5f);
    badge->addChild(price, 1);
    if (n == kLola) {
      badge->setOpacity(0);
      price->setOpacity(0);
    }

    Sprite* hand = game::addSprite(patient, name + ".hand", "selectionscene/hand.png", g.hand, 2);
    hand->setTag(2);
    // Stays hidden even for patients already unlocked in the settings; only an unlock made on this
    // screen shows it.
    hand->setVisible(false);
    hand->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 0.9f), ScaleTo::create(0.5f, 1)})));

    Sprite* eyes = game::addSprite(patient, name + ".eyes", numbered("selectionscene/eyes/%d.png", n), g.eyes, 1);
    // Starts transparent, otherwise the eyes would be shut for the whole first wait.
    eyes->setOpacity(0);
    blinkForever(eyes, blinkWait(n));
    // Patient 5 does not blink in the grid. The unlock dialog makes its own eyes sprite, so the
    // blink does show there.
    if (n == 5) eyes->setVisible(false);

    patients.pushBack(patient);
  }
}

// The dialogs are built once at scale 0, which hitInDialog takes as closed, so their buttons can
// be tested on every touch without null checks.
void SelectionScene::buildDialogs() {
  const float W = winSize.width, H = winSize.height;

  // Never shown: every opening builds its own dialog. It holds the buttons so they always exist.
  unlockDialog = game::addSprite(this, "unlockDialog", "selectionscene/characterunlock/bg.png", {325.97705f, 569.352f}, 5);
  unlockDialog->setScale(0);
  fillUnlockDialog(0);

  // A z of 5 keeps this dialog above its backdrop at 3 and above an opened unlock dialog at 4,
  // which may still be shrinking when this one grows.
  earnDialog = game::addSprite(this, "earnDialog", "selectionscene/earnmorestars/bg.png", kDialogPlace, 5);
  earnDialog->setScale(0);
  earnBackdrop = game::addSprite(this, "earnBackdrop", kDialogBackdrop, {W / 2, H / 2}, 3);
  earnBackdrop->setVisible(false);
  earnMiniGamesButton = game::addSprite(earnDialog, "earnMiniGamesButton", "selectionscene/earnmorestars/Play MiniGames_btn.png",
                              {260, 261.11725f}, 1);
  earnVideoButton = game::addSprite(earnDialog, "earnVideoButton", kVideoButton, {260, 125.50139f}, 1);
  earnCloseButton = game::addSprite(earnDialog, "earnCloseButton", kCloseButton, {491.73697f, 634.68335f}, 1);

  // At z 3 it lies above darkOverlay at 2 and below its button's sparkle at 4.
  rateDialog = game::addSprite(this, "rateDialog", "selectionscene/Unlock_pug dog/unlock pug dog_bg.png", {W / 2, H / 2}, 3);
  rateDialog->setScale(0);
  rateNowButton = game::addSprite(rateDialog, "rateNowButton", kNowButton, kNowButtonPlace, 1);
  rateLaterButton = game::addSprite(rateDialog, "rateLaterButton", "selectionscene/Unlock_pug dog/later.png",
                          {151.23624f, 106.16272f}, 1);
  Sprite* eyelids = game::addSprite(rateDialog, "rateEyelids", "selectionscene/Unlock_pug dog/unlock pug dog_eyelids.png",
                          {265.085f, 386.73224f}, 1);
  blinkForever(eyelids, 3);
}

void SelectionScene::buildSparkles() {
  // Each sparkle follows an invisible point on the top edge of a hidden, turning copy of its target,
  // so it circles the target at half the target's height.
  auto orbit = [](Node* parent, const std::string& name, const char* picture, Vec2 at, Sprite** anchor) {
    Sprite* copy = game::addSprite(parent, name + "Orbit", picture, at, 0);
    copy->setVisible(false);
    copy->runAction(RepeatForever::create(RotateBy::create(2, 359)));
    const Size size = copy->getContentSize();
    *anchor = game::addSprite(copy, name + "Anchor", "partical/tex.png", {size.width / 2, size.height}, 0);
    (*anchor)->setOpacity(0);
  };
  auto sparkle = [this](const std::string& name, int z) {
    ParticleSystem* s = ParticleFlower::createWithTotalParticles(2000);
    s->setName(name);
    s->setLife(0.5f);
    s->setTexture("partical/star.png");
    addChild(s, z);
    return s;
  };

  orbit(this, "giftSparkle", "selectionscene/freegift.png", kFreeGiftPlace, &giftSparkleAnchor);
  giftSparkle = sparkle("giftSparkle", 1);
  // This orbit is a child of rateDialog, so it grows and shrinks with the dialog. The particles
  // belong to the scene instead and need update to carry the position across.
  orbit(rateDialog, "nowSparkle", kNowButton, kNowButtonPlace, &nowSparkleAnchor);
  nowSparkle = sparkle("nowSparkle", 4);
  nowSparkle->setVisible(false);
  // Puts both sparkles in place before the first frame. It must come last, since update uses both
  // particle systems and both anchors without checking them.
  update(0);
}

// The anchor's parent is the turning copy, so converting through it applies the current rotation.
// The world point is used directly as a position in this layer, which fits only while the layer
// sits unscaled at the world's origin.
void SelectionScene::update(float) {
  auto follow = [](ParticleSystem* s, Sprite* anchor) {
    s->setPosition(anchor->getParent()->convertToWorldSpace(anchor->getPosition()));
  };
  follow(giftSparkle, giftSparkleAnchor);
  follow(nowSparkle, nowSparkleAnchor);
}

// Works on whatever unlockDialog points to and redirects the three button pointers to the new
// children, so the touch handler tests the buttons of the latest dialog. With patient 0 there is
// no picture and no price label.
void SelectionScene::fillUnlockDialog(int patient) {
  if (patient >= 1 && patient <= 7) {
    Sprite* picture = game::addSprite(unlockDialog, "unlockPatient", numbered("selectionscene/%d.png", patient),
                            {258.5851f, 473.79367f}, 1);
    Sprite* eyes = game::addSprite(picture, "unlockPatientEyes", numbered("selectionscene/eyes/%d.png", patient),
                         kGrid[patient - 1].dialogEyes, 1);
    eyes->setOpacity(0);
    blinkForever(eyes, blinkWait(patient));
  }

  unlockButton = game::addSprite(unlockDialog, "unlockButton", "selectionscene/characterunlock/unlock_btn.png",
                       {260.3434f, 275.61722f}, 1);
  if (patient >= 1 && patient <= 7) {
    Label* price = Label::create(std::to_string(priceOf(patient)), kFont);
    price->setName("unlockPrice");
    price->setAnchorPoint({0.5f, 0.5f});
    price->setPosition(183.6676f, 45.790253f);
    price->setScale(1.25f);
    unlockButton->addChild(price, 1);
  }
  // The purchase in onTouchesBegan reads the price back from this tag, so the label and the charge
  // come from the same priceOf: for patient 4 both are 4.
  unlockButton->setTag(priceOf(patient));
  unlockVideoButton = game::addSprite(unlockDialog, "unlockVideoButton", kVideoButton, {260.14276f, 131.58414f}, 1);
  unlockCloseButton = game::addSprite(unlockDialog, "unlockCloseButton", kCloseButton, {491.73697f, 634.68335f}, 1);
}

void SelectionScene::ShowCharacterUnlock(int patient) {
  // The old dialog stays behind, empty and shrunk; renamed so the open one is the one found by name.
  unlockDialog->removeAllChildren();
  // The button pointers still refer to the children just removed, so nothing may use them until
  // fillUnlockDialog has set them again.
  unlockDialog->setName("oldUnlockDialog");
  if (unlockBackdrop) unlockBackdrop->setName("oldUnlockBackdrop");

  unlockDialog = game::addSprite(this, "unlockDialog", "selectionscene/characterunlock/bg.png", kDialogPlace, 4);
  unlockDialog->setScale(0);
  unlockDialog->setTag(patient);  // the patient this dialog sells
  // Without this, an unlocked patient tapped less than half a second earlier would still switch
  // scenes underneath the new dialog.
  cancelPendingStart();
  unlockBackdrop = game::addSprite(this, "unlockBackdrop", kDialogBackdrop, {winSize.width / 2, winSize.height / 2}, 3);
  fillUnlockDialog(patient);

  // Grows to full size, dips to 0.8 and settles at 1 over 0.6 seconds. The sequence has no
  // kShutting tag, so the buttons already answer during the pop.
  unlockDialog->runAction(
      Sequence::create({ScaleTo::create(0.2f, 1), ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.2f, 1)}));
  AudioEngine::getInstance().playEffect(kDialogComesIn);
}

// Neither checks nor takes stars; the caller must have spent them first. A number outside 1 to 7
// changes nothing.
void SelectionScene::unlockcharacter(int patient) {
  if (patient < 1 || patient > 7) return;
  Settings& settings = Settings::getInstance();
  settings.setBoolForKey(numbered("characterlock%d", patient), true);
  // Flushed at once, because the stars for this unlock are already spent and the two should not
  // drift apart if the app is killed.
  settings.flush();

  Sprite* picture = patients.at(static_cast<size_t>(patient - 1));
  // This is what makes isLocked answer false, so the next tap on the patient starts its story
  // instead of opening the dialog.
  picture->getChildByTag(1)->setVisible(false);
  picture->getChildByTag(2)->setVisible(true);

  static const Vec2 targets[3] = {{619.27026f, 622.9408f}, {580.33813f, 477.14752f}, {514.26715f, 261.16235f}};
  for (const Vec2& target : targets) {
    Sprite* star = game::addSprite(this, "celebrationStar", kStar, {269.58954f, 835.6489f}, 5);
    star->setScale(0.55f);
    // Four actions run side by side and end together at 1.5 seconds: the flight, three half-second
    // turns, the growth from 0.55 to 1.1, and a fade that waits 1 second and takes 0.5.
    star->runAction(Sequence::create({MoveTo::create(1.5f, target), Hide::create()}));
    star->runAction(Repeat::create(RotateBy::create(0.5f, 359), 3));
    star->runAction(ScaleTo::create(1.5f, 1.1f));
    star->runAction(Sequence::create({DelayTime::create(1), FadeTo::create(0.5f, 0)}));
  }

  starCounter.show(storedStars());
  AudioEngine::getInstance().playEffect(kTaskComplete);
}

// SCENETAG has to be set before the switch, because the story scene reads it while it is being
// built, together with characterseleted.
void SelectionScene::LoadLevel() {
  StoryDialogueScene::SCENETAG = 1;
  game::switchTo("StoryDialogueScene", game::slideInFromRight(1));
}

// Plays for characterseleted, so callers set that first; 0 or any other number without a case
// stays silent.
void SelectionScene::PlayAnimalSound() {
  const char* sound = nullptr;
  switch (characterseleted) {
    case 1:
    case 2: sound = "sounds/cat.mp3"; break;
    case 3: sound = "sounds/small dog_normal sound.mp3"; break;
    case 4: sound = "sounds/big dog_normal sound.mp3"; break;
    case 5:
    case 7: sound = "sounds/grinch_aa.mp3"; break;
    case 6: sound = "sounds/pony_selection sound.mp3"; break;
    default: return;
  }
  AudioEngine::getInstance().playEffect(sound);
}

// Stops only the dialog's own actions. Blinking eyes and turning orbits run on child nodes and
// carry on.
void SelectionScene::scaleDialog(Node* dialog, FiniteTimeAction* action) {
  // A button pressed while the dialog is still popping in must not be undone by the rest of the pop.
  dialog->stopAllActions();
  dialog->runAction(action);
}

// The tag is set before the action runs, and hitInDialog looks for it. Reopening through
// scaleDialog stops the tagged shrink, which makes the buttons answer again.
void SelectionScene::shutDialog(Node* dialog, float seconds) {
  FiniteTimeAction* shrink = ScaleTo::create(seconds, 0);
  shrink->setTag(kShutting);
  scaleDialog(dialog, shrink);
}

void SelectionScene::cancelPendingStart() { stopActionByTag(kPendingStart); }

bool SelectionScene::hitInDialog(Node* dialog, Node* button, Vec2 p) {
  if (dialog->getScaleX() <= 0 || dialog->getScaleY() <= 0) return false;
  // A dialog on its way shut takes no more taps: a second tap on its button must not act again.
  if (dialog->getActionByTag(kShutting)) return false;
  // Button boxes are in the dialog's space, so the touch is converted first, which also accounts
  // for the current scale: at 0.5, a touch 50 away from the dialog's centre counts as 100 away.
  return button->getBoundingBox().containsPoint(dialog->convertToNodeSpace(p));
}

// Works for Lola too, because her badge is transparent but still counts as visible.
bool SelectionScene::isLocked(Sprite* patient) { return patient->getChildByTag(1)->isVisible(); }

// The scale tests keep the grid quiet until a closing dialog has fully shrunk. A dialog opened by
// this same touch is still at scale 0, so there selectionEnabled has to turn the tap away. The
// rating dialog is not covered here; the grid loops test it themselves.
bool SelectionScene::patientTakesTap(Sprite* patient, Vec2 p) const {
  return patient->getBoundingBox().containsPoint(p) && unlockDialog->getScale() <= 0 && earnDialog->getScale() <= 0 &&
         selectionEnabled;
}

// The picture tells the two ways in apart: bg2 after a failed purchase, bg from the plus button.
void SelectionScene::openEarnDialog(const char* picture) {
  cancelPendingStart();
  earnDialog->setTexture(picture);
  scaleDialog(earnDialog, ScaleTo::create(0.2f, 1));
  earnBackdrop->setVisible(true);
}

void SelectionScene::closeEarnDialog() {
  AudioEngine::getInstance().playEffect(kClick);
  // A failed purchase left this false; without the reset the grid would stay dead after the dialog
  // closes.
  selectionEnabled = true;
  earnBackdrop->setVisible(false);
  shutDialog(earnDialog, 0.2f);
}

// Also called by the plus button when no unlock dialog was ever opened, hence the null check on
// the backdrop. Callers set selectionEnabled themselves.
void SelectionScene::closeUnlockDialog(float seconds) {
  shutDialog(unlockDialog, seconds);
  if (unlockBackdrop) unlockBackdrop->setVisible(false);
}

// Leaves selectionEnabled alone; everything it hides or shows here is put back by the later and
// now buttons.
void SelectionScene::openRateDialog() {
  cancelPendingStart();
  scaleDialog(rateDialog, ScaleTo::create(0.5f, 1));
  darkOverlay->setVisible(true);
  giftSparkle->setVisible(false);
  // While hidden it kept emitting at the shrunk dialog's centre; those stars would flash up as a blob
  // in the middle of the dialog the moment it shows.
  nowSparkle->resetSystem();
  nowSparkle->setVisible(true);
  starCounter.background->setVisible(false);
}

// Only the first touch counts. The tests run in order and later ones see what earlier ones
// changed: a tap on locked patient 2 opens its dialog at scale 0, so hitInDialog rejects that
// dialog's buttons for the same touch.
void SelectionScene::onTouchesBegan(const TouchSet& touches) {
  if (touches.empty()) return;
  const Vec2 p = touches.front()->getLocation();
  AudioEngine& audio = AudioEngine::getInstance();

  // Every test below runs on every touch; one hit does not end the handler.
  for (size_t i = 0; i < patients.size(); ++i) {
    if (rateDialog->getScale() >= 1) break;
    Sprite* patient = patients.at(i);
    if (!patientTakesTap(patient, p)) continue;
    if (!isLocked(patient)) {
      // The second grid loop, reached by the same touch, eases this back to 1.0 and schedules the
      // story.
      patient->setScale(1.2f);
      characterseleted = patient->getTag();
      PlayAnimalSound();
    } else if (patient->getTag() == kLola) {
      openRateDialog();
    } else {
      ShowCharacterUnlock(patient->getTag());
      selectionEnabled = false;
      characterseleted = patient->getTag();
    }
  }

  if (homeButton->isVisible() && homeButton->getBoundingBox().containsPoint(p)) {
    AdManager::getinstance()->ShowRatingDialogue();
    audio.playEffect(kClick);
    game::switchTo("MenuScene", game::fade(1));
  }

  if (moreAppsButton->isVisible() && moreAppsButton->getBoundingBox().containsPoint(p)) {
    audio.playEffect(kClick);
    AdManager::getinstance()->openUrl(game::developerPageUrl);
  }

  if (hitInDialog(unlockDialog, unlockButton, p)) {
    audio.playEffect(kClick);
    // Price and patient come from the tags of the open dialog, not from characterseleted, which
    // other paths rewrite, so the patient paid for is the one unlocked.
    const int price = unlockButton->getTag();
    const int patient = unlockDialog->getTag();
    if (patient < 1 || patient > 7 || !isLocked(patients.at(static_cast<size_t>(patient - 1)))) {
      // Already unlocked (or no patient at all): never charged again.
      closeUnlockDialog(0.2f);
      selectionEnabled = true;
    } else if (!game::spendStars(price)) {
      // Reached when spendStars returns false: nothing is unlocked, and the earn dialog takes over
      // while the grid stays off until closeEarnDialog.
      logInfo("you do not have enough stars ***********");
      closeUnlockDialog(0.1f);
      openEarnDialog("selectionscene/earnmorestars/bg2.png");
      audio.playEffect(kDialogComesIn);
      selectionEnabled = false;
    } else {
      // Set before PlayAnimalSound, which chooses its sound from it.
      characterseleted = patient;
      closeUnlockDialog(0.2f);
      unlockcharacter(characterseleted);
      PlayAnimalSound();
      selectionEnabled = true;
      logInfo("congratulations ***********");
    }
  }

  // If the unlock button has just been hit, the dialog already carries kShutting, so neither this
  // test nor the video test can act on the same touch.
  if (hitInDialog(unlockDialog, unlockCloseButton, p)) {
    audio.playEffect(kClick);
    selectionEnabled = true;
    closeUnlockDialog(0.2f);
  }

  if (hitInDialog(unlockDialog, unlockVideoButton, p)) {
    audio.playEffect(kClick);
    selectionEnabled = true;
    closeUnlockDialog(0.2f);
    AnalyticsManager::getinstance()->SendAnalyticsInfo("UnlockCharacter_Dlg_VideoBtn");
    // The call only starts the video; the result comes back through didWatchedFullVideo, since
    // this scene is passed as the delegate.
    ALX::sharedALX()->showRewardedVideo(VideoReward{1}, this);
  }

  if (hitInDialog(earnDialog, earnVideoButton, p)) {
    closeEarnDialog();
    AnalyticsManager::getinstance()->SendAnalyticsInfo("EarnMoreStars_Dlg_VideoBtn");
    ALX::sharedALX()->showRewardedVideo(VideoReward{1}, this);
  }

  if (hitInDialog(earnDialog, earnCloseButton, p)) closeEarnDialog();

  // The counter hides behind Lola's dialog; a hidden plus button takes no taps.
  Sprite* counter = starCounter.background;
  // The plus button's box is in the counter's space, so the touch is converted into it before the
  // test.
  if (counter->isVisible() && starCounter.plusButton &&
      starCounter.plusButton->getBoundingBox().containsPoint(counter->convertToNodeSpace(p))) {
    audio.playEffect(kClick);
    audio.playEffect(kDialogComesIn);
    closeUnlockDialog(0.1f);
    openEarnDialog("selectionscene/earnmorestars/bg.png");
  }

  // Runs after the dialog tests, so a dialog opened or still shrinking from this touch keeps the
  // patient beneath it from starting.
  for (size_t i = 0; i < patients.size(); ++i) {
    if (rateDialog->getScale() >= 1) break;
    Sprite* patient = patients.at(i);
    if (!patientTakesTap(patient, p) || isLocked(patient)) continue;
    patient->runAction(ScaleTo::create(0.1f, 1.0f));
    // The start goes with the patient tapped: a later tap (or a dialog opening) replaces or cancels
    // it, and a patient that is locked by then never starts.
    cancelPendingStart();
    // Copied by value, because characterseleted may change during the half-second wait.
    const int tapped = patient->getTag();
    Action* start = Sequence::create({DelayTime::create(0.5f), CallFunc::create([this, tapped] {
                                        if (isLocked(patients.at(static_cast<size_t>(tapped - 1)))) return;
                                        characterseleted = tapped;
                                        LoadLevel();
                                      })});
    start->setTag(kPendingStart);
    // Runs on the scene rather than on the patient, because cancelPendingStart looks for the tag
    // there.
    runAction(start);
    break;
  }

  if (hitInDialog(rateDialog, rateLaterButton, p)) {
    audio.playEffect(kNavigate);
    shutDialog(rateDialog, 0.5f);
    darkOverlay->setVisible(false);
    // The dialog opens only while Lola is locked, which means not yet rated, so the free gift is
    // still on screen to sparkle.
    giftSparkle->setVisible(true);
    nowSparkle->setVisible(false);
    counter->setVisible(true);
  }

  if (hitInDialog(rateDialog, rateNowButton, p)) {
    audio.playEffect(kNavigate);
    AdManager::getinstance()->openUrl(AdManager::getinstance()->storeUrl);
    // The tap itself counts as rating: nothing waits for a result from the store page. On the next
    // visit this setting unlocks Lola and hides the gift.
    Settings::getInstance().setBoolForKey("rated", true);
    Settings::getInstance().flush();
    shutDialog(rateDialog, 0.5f);
    darkOverlay->setVisible(false);
    freeGift->setVisible(false);
    flagnextpatient = true;
    giftSparkle->setVisible(false);
    nowSparkle->setVisible(false);
    characterseleted = kLola;
    // Her unlock is shown directly instead of through unlockcharacter, which would save
    // characterlock6, a key buildPatients does not read for her.
    Sprite* lola = patients.at(kLola - 1);
    lola->getChildByTag(2)->setVisible(true);
    lola->getChildByTag(1)->setVisible(false);
    counter->setVisible(true);
  }
}

void SelectionScene::onTouchesEnded(const TouchSet& touches) {
  if (touches.empty()) return;
  const Vec2 p = touches.front()->getLocation();
  // This button acts on release, unlike the other dialog buttons, which act on the press.
  if (hitInDialog(earnDialog, earnMiniGamesButton, p)) {
    AudioEngine::getInstance().playEffect(kClick);
    shutDialog(earnDialog, 0.2f);  // leaving: a second release must not switch again
    MinigamesDialogueScene::flagselection = true;
    selectionEnabled = false;
    // No patient is chosen on the way to the mini games, and 0 stands for none.
    characterseleted = 0;
    game::switchTo("MinigamesDialogueScene");
  }
}

void SelectionScene::onKeyBackClicked() { game::switchTo("MenuScene"); }

void SelectionScene::didLoadAd(const std::string& text) {
  logInfo("AppLovin*****************didLoadAd: %s", text.c_str());
}

void SelectionScene::didFailToLoadAdWithError(int code) {
  logInfo("AppLovin*****************didFailToLoadAdWithError %d", code);
}

void SelectionScene::didWatchedFullVideo() {
  // The bridge has already saved what the video paid; a star flies in only when one was paid.
  if (ALX::sharedALX()->paidReward().stars <= 0) return;
  // Touch goes off before the half-second wait, so no tap can open a dialog or leave the scene
  // while the star is due.
  setTouchEnabled(false);
  runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] { StartStarMovBackAnimation(); })}));
}

void SelectionScene::StartStarMovBackAnimation() {
  game::StarFlyBackLook look;
  look.overlay = darkOverlay;
  game::startStarFlyBack(this, starCounter, look);
}

// Sets up the same look as StartStarMovBackAnimation, so both steps use one overlay, which the
// rating dialog shares; change the two together.
void SelectionScene::StarsMoveBackAnimCompleted() {
  game::StarFlyBackLook look;
  look.overlay = darkOverlay;
  game::catchUpStarCounter(this, starCounter, look);
}
