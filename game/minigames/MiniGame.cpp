/*
 * Gives the mini games their shared frame: the bar, the leave buttons, the star counter and the
 * steps from a full bar to a saved star. A game fills in a look, calls initGame and then the build
 * methods, which read that look. Bar fills made by fillBar end in BarfillActionCompleted, which
 * tests for the win, sets running to false and starts the dialog and the star's flight. The win
 * code checks the parts it uses for null, so it also works for a game without some of them.
 */
#include "game/minigames/MiniGame.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "game/shell/Nodes.h"
#include "game/shell/AdManager.h"
#include "game/shell/SceneFlow.h"
#include "game/shell/Stars.h"

namespace game {

using namespace engine;

namespace {

// Lies below 100, so a bar whose steps add up to slightly less still wins. With 20 steps the 19th
// ends at 95 and does not win; with 100 steps the 99th already would.
constexpr float kWinPercentage = 99;

}  // namespace

MiniGameLook MiniGameLook::popBalloons() {
  MiniGameLook l;
  l.prefix = "popbaloonminigame";
  l.closeButton = "popbaloonminigame/close_btn.png";
  l.winBackdrop = "popbaloonminigame/blackbg.png";
  l.counter.background = "popbaloonminigame/total stars_hud_bg.png";
  l.counter.plusButton = "popbaloonminigame/plus_btn.png";
  l.counter.font = "popbaloonminigame/scorefont.fnt";
  l.counterLabelZ = 3;
  l.flyingStar = "popbaloonminigame/star_for particle.png";
  l.arrivalSound = "popbaloonminigame/tool_comes in-1.mp3";
  l.cheerSound = "popbaloonminigame/cheer.mp3";
  l.completeSound = "popbaloonminigame/task complete task.mp3";
  l.stepCount = 40;
  l.flyBackWait = 1.5f;
  // The bar and the close button sit at z 5, above the win backdrop at 3 and the dialog at 4, so
  // they have to go under both at the win.
  l.lowerBarAndCloseOnWin = true;
  l.barY = 800;
  l.barZ = 5;
  l.bannerZ = 5;
  l.closeZ = 5;
  return l;
}

// Fields not set here keep the struct's defaults; a game changes those it needs before it passes
// the look to initGame.
MiniGameLook MiniGameLook::fruitsKit(int stepCount, float flyBackWait) {
  MiniGameLook l;
  l.stepCount = stepCount;
  l.flyBackWait = flyBackWait;
  return l;
}

// Has to succeed before any build method runs, since those read look_ and winSize. On false
// neither is set, and the game's init should give up as well.
bool MiniGame::initGame(const MiniGameLook& look) {
  if (!Layer::init()) return false;
  look_ = look;
  winSize = Director::getInstance()->getWinSize();
  running = true;
  return true;
}

void MiniGame::buildBar() {
  gameBar = Sprite::create(look_.prefix + "/minigames_bar.png");
  gameBar->setName("gameBar");
  gameBar->setScale(0.9f);
  const Size barSize = gameBar->getContentSize();
  if (look_.barAcrossTop) {
    gameBar->setPosition(winSize.width / 2, look_.barY);
    // The fill grows along the bar's own height, so turning the frame lays frame and fill across
    // the screen together.
    gameBar->setRotation(90);
  } else {
    // Uses the unscaled width: a bar 60 wide on a 640 screen is centred at 600, and at scale 0.9
    // its right edge comes to 627.
    gameBar->setPosition(winSize.width - 10 - barSize.width / 2, winSize.height / 2);
  }
  addChild(gameBar, look_.barZ);

  // Behind the frame, growing from its bottom.
  gameProgress = ProgressTimer::create(Sprite::create(look_.prefix + "/minigames_bar_fill.png"));
  gameProgress->setName("gameProgress");
  gameProgress->setType(ProgressTimer::Type::Bar);
  gameProgress->setMidpoint({0, 0});
  gameProgress->setBarChangeRate({0, 1});
  gameProgress->setPercentage(0);
  gameProgress->setPosition(barSize.width / 2, barSize.height / 2);
  gameBar->addChild(gameProgress, -1);
}

void MiniGame::buildBanner() {
  bannerBackdrop = game::addSprite(this, "bannerBackdrop", look_.prefix + "/admob-banner_bg.jpg", {320, 960}, look_.bannerZ);
  // Anchored at its top edge, so the scaling below shortens it from the bottom and it stays flush
  // with y 960.
  bannerBackdrop->setAnchorPoint({0.5f, 1});
  bannerBackdrop->setScaleY(0.9f);
}

void MiniGame::buildCloseButton() {
  closeButton = game::addSprite(this, "closeButton", look_.closeButton, {588.5458f, 803.3404f}, look_.closeZ);
}

void MiniGame::buildWinBackdrop() {
  winBackdrop = game::addSprite(this, "winBackdrop", look_.winBackdrop, {320, 480}, 3);
  winBackdrop->setVisible(false);
}

void MiniGame::buildStarCounter() {
  starCounter = StarCounter::build(this, look_.counter, 2);
  if (starCounter.plusButton) starCounter.plusButton->setVisible(false);
  if (look_.counterLabelZ != 0) starCounter.background->reorderChild(starCounter.label, look_.counterLabelZ);
  // Out of sight during play; it grows into view at the win.
  starCounter.background->setScale(0);
}

void MiniGame::buildGreatJobDialog() {
  greatJobDialog = game::addSprite(this, "greatJobDialog", look_.prefix + "/great_job_diag.png", {320, 410}, 4);
  greatJobDialog->setScale(0);
  const Size size = greatJobDialog->getContentSize();
  // As a child of the dialog the button grows with it, and its place is given in the dialog's
  // unscaled size.
  thanksButton = game::addSprite(greatJobDialog, "thanksButton", look_.prefix + "/thanks_btn.png",
                       {size.width / 2, size.height / 4}, 1);
}

// Only builds the action: the caller has to run it on gameProgress, and may tag it first to be
// able to stop it. A fill that is stopped early never reaches the win test.
FiniteTimeAction* MiniGame::fillBar(float seconds, float percentage) {
  return Sequence::create({ProgressTo::create(seconds, percentage), CallFunc::create([this] { BarfillActionCompleted(); })});
}

void MiniGame::stepBar(int direction) {
  // A look with 0 steps belongs to a game that drives the bar itself; this also avoids dividing by
  // 0.
  if (!gameProgress || look_.stepCount <= 0) return;
  const float step = 100.0f / static_cast<float>(look_.stepCount);
  // Based on the bar as it stands, not on the target of a running step. With 20 steps, a second
  // hit while the bar passes 2.5 on its way to 5 aims at 7.5, not 10.
  const float target = gameProgress->getPercentage() + (direction >= 0 ? step : -step);
  // A step still running keeps running: the new one starts from wherever the bar is now.
  gameProgress->runAction(fillBar(0.2f, target));
}

// Reached after every completed fill, downward steps included, so most calls only log and return.
void MiniGame::BarfillActionCompleted() {
  const float percentage = barPercentage();
  logInfo("bar at %.2f %%", static_cast<double>(percentage));
  // Two steps can end at or above the mark one after the other; only the first wins.
  if (percentage < kWinPercentage || !running) return;

  if (look_.lowerBarAndCloseOnWin) {
    if (gameBar) reorderChild(gameBar, 1);
    if (closeButton) reorderChild(closeButton, 1);
  }
  if (winBackdrop) winBackdrop->setVisible(true);
  AudioEngine& audio = AudioEngine::getInstance();
  audio.playEffect(look_.arrivalSound);
  if (starCounter.background) starCounter.background->runAction(ScaleTo::create(0.2f, 1));
  // Touches go off here, but the back key is left on, so the player can still leave during the
  // animation.
  setTouchEnabled(false);
  // The dialog's bounce below takes 0.6 s, so with a wait of 0.7 s the star sets off just after it
  // has settled.
  runAction(Sequence::create(
      {DelayTime::create(look_.flyBackWait), CallFunc::create([this] { StartStarMovBackAnimation(); })}));
  if (greatJobDialog)
    greatJobDialog->runAction(Sequence::create({DelayTime::create(0), ScaleTo::create(0.2f, 1.1f),
                                                ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 1.0f)}));
  audio.playEffect(look_.cheerSound);

  // The star is saved before any animation: leaving mid-flight keeps it.
  game::awardStars(1);

  // Closes the win test for fills that end later, and stops the games' own timers and updates,
  // which check it.
  running = false;
  if (items_)
    for (Sprite* item : *items_) item->pause();
}

// Built anew on each call, so the flight and the later catch-up of the counter work from the same
// settings.
StarFlyBackLook MiniGame::flyBackLook() const {
  StarFlyBackLook l;
  l.starPicture = look_.flyingStar;
  l.target = {269.58954f, 798};
  l.completeSound = look_.completeSound;
  l.overlay = winBackdrop;
  l.overlayDuringFlight = look_.backdropDuringFlight;
  l.hideOverlayAfterCatchUp = false;  // it stays up behind the great-job dialog
  l.catchUpDefault = 0;
  return l;
}

void MiniGame::StartStarMovBackAnimation() {
  if (starCounter.background) startStarFlyBack(this, starCounter, flyBackLook());
}

void MiniGame::StarsMoveBackAnimCompleted() {
  if (starCounter.background) catchUpStarCounter(this, starCounter, flyBackLook());
}

// Takes p in world space and converts it for each button, so hits stay right while the layer
// shakes. True means the scene is already being left, and the caller should do nothing more with
// the touch.
bool MiniGame::touchLeaveButtons(Vec2 p) {
  if (closeButton && closeButton->isVisible() &&
      closeButton->getBoundingBox().containsPoint(closeButton->getParent()->convertToNodeSpace(p))) {
    AudioEngine::getInstance().playEffect(look_.buttonSound);
    leaveToHub();
    return true;
  }
  // A dialog still at scale 0 has no space to hit in: nothing of it is on the screen yet.
  if (thanksButton && greatJobDialog->getScaleX() > 0 && greatJobDialog->getScaleY() > 0 &&
      thanksButton->getBoundingBox().containsPoint(greatJobDialog->convertToNodeSpace(p))) {
    AudioEngine::getInstance().playEffect(look_.buttonSound);
    // Only the thanks button asks for an ad; the close button leaves directly.
    AdManager::getinstance()->showadmobinterstitial();
    leaveToHub();
    return true;
  }
  return false;
}

void MiniGame::leaveToHub() { switchTo("MinigamesDialogueScene"); }

// Does not look at running, so it works during play and after the win alike; the star is saved by
// then.
void MiniGame::onKeyBackClicked() {
  if (look_.backKeyEndsApplication) Director::getInstance()->end();
  else leaveToHub();
}

}  // namespace game
