/*
 * Shows the story card that leads into a stage for the chosen patient, with a play button and a
 * quit dialog. SCENETAG and characterseleted must be set before the scene is built, since init
 * picks the pictures from them. Play acts on the press, while close, yes and no shrink on the
 * press and act on release. Whether the quit dialog is open is recorded only by the visibility of
 * quitOverlay.
 */
#include "game/frontend/StoryDialogueScene.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "game/shell/Nodes.h"
#include "game/frontend/SelectionScene.h"
#include "game/shell/AdManager.h"
#include "game/shell/SceneFlow.h"

using namespace engine;

int StoryDialogueScene::SCENETAG = 1;

namespace {
constexpr const char* kButtonSound = "sounds/btnsound.mp3";

}  // namespace

Scene* StoryDialogueScene::scene() { return game::sceneWith<StoryDialogueScene>(); }

StoryDialogueScene* StoryDialogueScene::create() { return createObject<StoryDialogueScene>(); }

bool StoryDialogueScene::init() {
  if (!Layer::init()) return false;
  // Interstitials come before the bath and before the dress-up only.
  if (SCENETAG == 2 || SCENETAG == 4) AdManager::getinstance()->showchartboostinterstitial("StoryDlgScene");
  winSize = Director::getInstance()->getWinSize();

  const int patient = SelectionScene::characterseleted;
  background = game::addSprite(this, "background", "storydialogue/bg.jpg", {320, 480}, 0);
  // Patient 3 at stage 2 gets "storydialogue/3/2.png" here and "storydialogue/text2.png" as
  // caption; the caption depends on the stage alone.
  storyCard = game::addSprite(this, "storyCard", "storydialogue/" + std::to_string(patient) + "/" + std::to_string(SCENETAG) + ".png",
                    {316.137f, 372.24518f}, 0);
  playButton = game::addSprite(this, "playButton", "storydialogue/play.png", {590.62714f, 802.98944f}, 0);
  closeButton = game::addSprite(this, "closeButton", "storydialogue/close.png", {54.58548f, 802.01135f}, 0);
  caption = game::addSprite(this, "caption", "storydialogue/text" + std::to_string(SCENETAG) + ".png", {318.78613f, 801.4189f}, 0);
  quitOverlay = game::addSprite(this, "quitOverlay", "dressupscene/blackbg.png", {320, 480}, 1);
  quitOverlay->setVisible(false);
  quitDialog = game::addSprite(this, "quitDialog", "storydialogue/quit dialogue_bg.png", {318.0523f, 459.83337f}, 1);
  quitDialog->setScale(0);
  yesButton = game::addSprite(quitDialog, "yesButton", "storydialogue/yes_button.png", {388.53568f, 95.55014f}, 1);
  noButton = game::addSprite(quitDialog, "noButton", "storydialogue/no_button.png", {154.41708f, 95.55014f}, 1);

  setTouchEnabled(true);
  return true;
}

bool StoryDialogueScene::quitOpen() const { return quitOverlay->isVisible(); }

bool StoryDialogueScene::hitInDialog(Sprite* button, Vec2 p) const {
  // Both tests are needed: just after opening the overlay is visible while the scale is still 0,
  // and after "no" the overlay is gone while the scale is still shrinking.
  if (quitDialog->getScaleX() <= 0 || quitDialog->getScaleY() <= 0) return false;
  // Shrinking after "no", the dialog takes no more taps.
  if (!quitOpen()) return false;
  return button->getBoundingBox().containsPoint(quitDialog->convertToNodeSpace(p));
}

void StoryDialogueScene::onTouchesBegan(const TouchSet& touches) {
  if (touches.empty()) return;
  const Vec2 p = touches.front()->getLocation();
  AudioEngine& audio = AudioEngine::getInstance();
  // The open quit dialog holds the screen: only its own buttons answer.
  const bool open = quitOpen();
  if (!open && playButton->getBoundingBox().containsPoint(p)) {
    audio.playEffect(kButtonSound);
    const std::string stage = game::stageSceneClass(SCENETAG, SelectionScene::characterseleted);
    // An empty name means there is no stage to go to, and the card stays up. Only DressupScene
    // gets the half-second fade; the others pass an empty transition.
    if (!stage.empty()) game::switchTo(stage, stage == "DressupScene" ? game::fade(0.5f) : game::TransitionMaker{});
  }
  if (!open && closeButton->getBoundingBox().containsPoint(p)) {
    audio.playEffect(kButtonSound);
    closeButton->setScale(0.9f);
  }
  if (hitInDialog(yesButton, p)) {
    audio.playEffect(kButtonSound);
    yesButton->setScale(0.9f);
  }
  if (hitInDialog(noButton, p)) {
    audio.playEffect(kButtonSound);
    noButton->setScale(0.9f);
  }
}

void StoryDialogueScene::onTouchesEnded(const TouchSet& touches) {
  if (touches.empty()) return;
  const Vec2 p = touches.front()->getLocation();
  // The release that opens the dialog cannot also hit yes or no below, because the dialog has not
  // begun to grow from 0.
  if (!quitOpen() && closeButton->getBoundingBox().containsPoint(p)) {
    closeButton->setScale(1.0f);
    ShowQuitDilogue(true);
  }
  if (hitInDialog(yesButton, p)) {
    yesButton->setScale(1.0f);
    game::switchTo("MenuScene");
  }
  if (hitInDialog(noButton, p)) {
    noButton->setScale(1.0f);
    ShowQuitDilogue(false);
  }
}

void StoryDialogueScene::ShowQuitDilogue(bool show) {
  quitOverlay->setVisible(show);
  // Drops a pop or shrink still running, so an early "no" is not undone by the rest of the
  // opening, which takes 0.65 seconds.
  quitDialog->stopAllActions();
  if (show) {
    quitDialog->runAction(
        Sequence::create({ScaleTo::create(0.25f, 1), ScaleTo::create(0.2f, 0.7f), ScaleTo::create(0.2f, 1)}));
  } else {
    quitDialog->runAction(ScaleTo::create(0.25f, 0));
  }
}
