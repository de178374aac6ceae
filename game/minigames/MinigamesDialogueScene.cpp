/*
 * Shows the hub's buttons and turns a touch into a change of screen, with each button's tag as the
 * key to its row in the table. The video button takes a longer path: it asks the ad bridge for a
 * rewarded video, the bridge reports back through the delegate methods, and a paid star then flies
 * into the counter after a short wait. The close button and the back key share one exit, which a
 * static flag steers.
 */
#include "game/shell/Nodes.h"
#include "game/minigames/MinigamesDialogueScene.h"

#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "game/shell/AnalyticsManager.h"
#include "game/shell/SceneFlow.h"

using namespace engine;

bool MinigamesDialogueScene::flagselection = false;

namespace {

constexpr const char* kNavigate = "sounds/btnsound.mp3";
constexpr const char* kClick = "sounds/birthday_candle pick up.mp3";

struct GameButton {
  float x, y;
  const char* event;  // empty for the close button
  const char* screen;
};

// Index = tag - 1.
constexpr GameButton kButtons[5] = {
    {169.26f, 566.1939f, "Minigames_CatchFruits_Load", "FruitsMiniGame"},
    {470.7417f, 566.1939f, "Minigames_WhackPets_Load", "HammerMiniGame"},
    {169.26f, 285, "Minigames_PopBalloons_Load", "PopBaloonMiniGame"},
    {470.7417f, 285, "Minigames_CarRacing_Load", "CarRacingMiniGame"},
    {591.744f, 818, "", ""},
};
// Must stay the tag of the table's last row: its event and screen are empty, so the touch code has
// to tell this button apart before it reads a row.
constexpr int kCloseTag = 5;

}  // namespace

Scene* MinigamesDialogueScene::scene() { return game::sceneWith<MinigamesDialogueScene>(); }

MinigamesDialogueScene* MinigamesDialogueScene::create() { return createObject<MinigamesDialogueScene>(); }

bool MinigamesDialogueScene::init() {
  if (!Layer::init()) return false;
  AnalyticsManager::getinstance()->SendAnalyticsInfo("Minigames_SelectionScreen_Load");
  const Size win = Director::getInstance()->getWinSize();

  Sprite* background = Sprite::create("minigamesdialogue/bg.jpg");
  background->setName("background");
  background->setPosition(320, 480);
  addChild(background, 0);

  gameButtons.clear();
  // One number picks the picture, the table row and the node's tag: tag 3 loads 3.png, sits at row
  // 2 and so opens PopBaloonMiniGame.
  for (int tag = 1; tag <= 5; ++tag) {
    char file[64];
    std::snprintf(file, sizeof file, "minigamesdialogue/%d.png", tag);
    Sprite* button = Sprite::create(file);
    button->setName("gameButtons." + std::to_string(tag));
    button->setPosition(kButtons[tag - 1].x, kButtons[tag - 1].y);
    addChild(button, 1, tag);
    gameButtons.pushBack(button);
  }

  darkOverlay = Sprite::create("dressupscene/blackbg.png");
  darkOverlay->setName("darkOverlay");
  darkOverlay->setPosition(win.width / 2, win.height / 2);
  darkOverlay->setVisible(false);
  // It shares z 1 with the game buttons but is added after them, so it covers them when shown; the
  // video button comes later still and stays above it.
  addChild(darkOverlay, 1);

  game::StarCounterLook counter;
  counter.plusButton.clear();  // the hub's counter has none
  counter.position = {321.69348f, 813};
  starCounter = game::StarCounter::build(this, counter, 2);

  videoButton = Sprite::create("selectionscene/characterunlock/watch video win stars_btn.png");
  videoButton->setName("videoButton");
  videoButton->setPosition(win.width / 2, videoButton->getContentSize().height / 2 + 15);
  addChild(videoButton, 1);

  ALX::sharedALX()->setDelegate(this);
  setKeypadEnabled(true);
  setTouchEnabled(true);
  return true;
}

void MinigamesDialogueScene::close() {
  // The flag is static and outlives this layer, so it is cleared as it is used; otherwise a later
  // visit from the menu would also close to character selection.
  if (flagselection) {
    flagselection = false;
    game::switchTo("SelectionScene");
  } else {
    game::switchTo("MenuScene");
  }
}

void MinigamesDialogueScene::onTouchesBegan(const TouchSet& touches) {
  if (touches.empty()) return;
  const Vec2 p = touches.front()->getLocation();
  AudioEngine& audio = AudioEngine::getInstance();

  for (Sprite* button : gameButtons) {
    if (!button->getBoundingBox().containsPoint(p)) continue;
    audio.playEffect(kNavigate);
    const int tag = button->getTag();
    if (tag == kCloseTag) {
      close();
    } else if (tag >= 1 && tag < kCloseTag) {
      AnalyticsManager::getinstance()->SendAnalyticsInfo(kButtons[tag - 1].event);
      game::switchTo(kButtons[tag - 1].screen);
    }
  }

  // A bounding box is in the parent's coordinates, so the touch is converted to that space before
  // the test.
  if (videoButton->getBoundingBox().containsPoint(videoButton->getParent()->convertToNodeSpace(p))) {
    audio.playEffect(kClick);
    AnalyticsManager::getinstance()->SendAnalyticsInfo("MiniGames_Sel_VideoAd");
    ALX::sharedALX()->showRewardedVideo(VideoReward{1}, this);
  }
}

void MinigamesDialogueScene::onKeyBackClicked() { close(); }

void MinigamesDialogueScene::didLoadAd(const std::string& text) {
  logInfo("AppLovin*****************didLoadAd: %s", text.c_str());
}

void MinigamesDialogueScene::didFailToLoadAdWithError(int code) {
  logInfo("AppLovin*****************didFailToLoadAdWithError %d", code);
}

void MinigamesDialogueScene::didWatchedFullVideo() {
  // The bridge has already saved what the video paid; a star flies in only when one was paid.
  if (ALX::sharedALX()->paidReward().stars <= 0) return;
  // Touches go off before the half-second wait, so a tap cannot switch screens between the payment
  // and the star's flight.
  setTouchEnabled(false);
  runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] { StartStarMovBackAnimation(); })}));
}

game::StarFlyBackLook MinigamesDialogueScene::flyBackLook() const {
  game::StarFlyBackLook look;
  // At the counter's height but about 52 to the left of its position (321.69 - 269.59), so the
  // star does not land on the counter's middle.
  look.target = {269.58954f, 813};
  look.overlay = darkOverlay;
  return look;
}

void MinigamesDialogueScene::StartStarMovBackAnimation() { game::startStarFlyBack(this, starCounter, flyBackLook()); }

// Takes a look built the same way as the flight's, so both halves agree on target and overlay.
void MinigamesDialogueScene::StarsMoveBackAnimCompleted() { game::catchUpStarCounter(this, starCounter, flyBackLook()); }
