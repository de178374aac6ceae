/*
 * Builds the main menu as one layer and answers taps on it. init lays out the sprites, sees that
 * music is playing, starts the bubbles and turns touch on last. From then on repeating actions
 * drive the title, play button and blinking eyes, while SpawnBubble keeps itself going by
 * scheduling its own next call on the layer. onTouchesBegan tests the first touch against the
 * sprites' boxes and switches scene, toggles sound, pops bubbles or hands a link to ParentalGate.
 * The bubbles list ties the two halves together: a bubble is in it only while it can still be
 * popped.
 */
#include "game/shell/Nodes.h"
#include "game/frontend/MenuScene.h"

#include <cmath>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/resources/TextureCache.h"
#include "game/shell/AdManager.h"
#include "game/shell/ParentalGate.h"
#include "game/shell/AnalyticsManager.h"
#include "game/shell/Links.h"
#include "game/shell/SceneFlow.h"
#include "host/Host.h"

using namespace engine;

namespace {

constexpr const char* kBubbleFile = "BathScene/bubble.png";
constexpr const char* kClick = "sounds/birthday_candle pick up.mp3";
constexpr const char* kNavigate = "sounds/btnsound.mp3";
// Shared by init and the unmute branch, so both bring the music back to the same level.
constexpr float kMusicVolume = 0.15f;

// Closed eyes over one of the background's animals, blinking now and then.
Sprite* makeBlinkingEyes(const char* file, Vec2 at, float wait, const char* name) {
  Sprite* eyes = Sprite::create(file);
  eyes->setName(name);
  eyes->setPosition(at);
  // Starts transparent because the cycle opens with the delay; otherwise the closed eyes would
  // show for the whole first wait. A wait of 2.5 s gives a 3.2 s cycle and 3.0 s gives 3.7 s, so
  // the two pairs blink out of step.
  eyes->setOpacity(0);
  eyes->setScale(0.75f);
  eyes->runAction(RepeatForever::create(Sequence::create(
      {DelayTime::create(wait), FadeIn::create(0.1f), DelayTime::create(0.5f), FadeOut::create(0.1f)})));
  return eyes;
}

Sprite* makeSprite(const char* file, const char* name, Vec2 at) {
  Sprite* s = Sprite::create(file);
  s->setName(name);
  s->setPosition(at);
  return s;
}

}  // namespace

Scene* MenuScene::scene() { return game::sceneWith<MenuScene>(); }

MenuScene* MenuScene::create() { return createObject<MenuScene>(); }

bool MenuScene::init() {
  if (!Layer::init()) return false;
  AnalyticsManager::getinstance()->SendAnalyticsInfo("MainMenuScreen");

  // Must be set before SpawnBubble and buildCrossPromotion run, since both read it.
  winSize = Director::getInstance()->getWinSize();
  const float W = winSize.width, H = winSize.height;

  Sprite* background = makeSprite("mainscene/bg.jpg", "background", {W / 2, H / 2});
  // Shares z-order 0 with the eyes and the play button, so it has to be added before them to stay
  // behind.
  addChild(background, 0, 1);

  Sprite* banner = makeSprite("common/admob-banner_bg.jpg", "bannerBackdrop", {W / 2, H});
  // Anchored at its top edge, so it hangs from the top of the screen and the vertical scaling
  // shrinks it upwards.
  banner->setAnchorPoint({0.5f, 1.0f});
  banner->setScaleY(0.9f);
  addChild(banner, 11);

  addChild(makeBlinkingEyes("character/eyes/2.png", {186.97598f, 498.5685f}, 2.5f, "leftEyes"), 0);
  addChild(makeBlinkingEyes("character/eyes/3.png", {447.63934f, 505.4624f}, 3.0f, "rightEyes"), 0);

  title = makeSprite("mainscene/txt.png", "title", {0.503232f * W, 0.787f * H});
  title->setScale(0.9f);
  title->runAction(RepeatForever::create(Sequence::create({RotateTo::create(1, 7), RotateTo::create(1, -7)})));
  addChild(title, 3);

  playButton = makeSprite("mainscene/playbtn.png", "playButton", {320.00266f, 346.03186f});
  // Equal to the scale the pulse ends on, so the loop runs without a jump.
  playButton->setScale(0.8f);
  playButton->runAction(
      RepeatForever::create(Sequence::create({ScaleTo::create(1, 0.65f), ScaleTo::create(1, 0.8f)})));
  addChild(playButton, 0);

  soundOnButton = makeSprite("mainscene/volumebtn.png", "soundOnButton", {69.15814f, 291.16846f});
  addChild(soundOnButton, 3);
  soundOffButton = makeSprite("mainscene/volumebtn-off.png", "soundOffButton", {69.15814f, 291.16846f});
  soundOffButton->setVisible(false);
  addChild(soundOffButton, 3);

  rateButton = makeSprite("mainscene/ratebtn.png", "rateButton", {69.15814f, 502.46622f});
  addChild(rateButton, 3);

  // The music carries on through every screen; coming back here must not restart it, but the volume
  // comes back to normal even after the player muted it.
  AudioEngine& audio = AudioEngine::getInstance();
  if (!audio.isBackgroundMusicPlaying()) audio.playBackgroundMusic("sounds/bgmusic.mp3", true);
  audio.setBackgroundMusicVolume(kMusicVolume);

  bubbles.clear();
  SpawnBubble();

  buildCrossPromotion();

  miniGamesButton = makeSprite("mainscene/minigamesbtn.png", "miniGamesButton", {69.15814f, 398.10706f});
  addChild(miniGamesButton, 1);

  setTouchEnabled(true);
  return true;
}

void MenuScene::buildCrossPromotion() {
  crossPromPanel = Sprite::create("mainscene/crosspromotion/CrossPromBg.png");
  crossPromPanel->setName("crossPromPanel");
  // Half the panel's own height puts its lower edge on the bottom of the screen.
  crossPromPanel->setPosition(winSize.width / 2, crossPromPanel->getContentSize().height / 2);
  crossPromPanel->setOpacity(255);
  addChild(crossPromPanel, 1);

  static const char* const files[5] = {
      "mainscene/crosspromotion/icon_app one.png",  "mainscene/crosspromotion/icon_app two.png",
      "mainscene/crosspromotion/icon_app three.png", "mainscene/crosspromotion/icon_app four.png",
      "mainscene/crosspromotion/icon_app five.png",
  };
  // Measured inside the panel, as the icons are its children.
  static const Vec2 positions[5] = {
      {71.82588f, 86.71784f}, {196.63474f, 85.70479f}, {321.3423f, 85.70479f},
      {446.15115f, 85.70478f}, {569.94696f, 86.920456f},
  };
  crossPromIcons.clear();
  for (int i = 0; i < 5; ++i) {
    Sprite* icon = Sprite::create(files[i]);
    icon->setName("crossPromIcons." + std::to_string(i + 1));
    icon->setPosition(positions[i]);
    // The tag, 1 to 5, is how onTouchesBegan finds the icon's link and event name, so the files
    // here must keep the same order as those two arrays.
    crossPromPanel->addChild(icon, 1, i + 1);
    crossPromIcons.pushBack(icon);
  }
}

Vec2 MenuScene::getrandompoint() {
  const float bubbleHeight = static_cast<float>(TextureCache::getInstance().addImage(kBubbleFile)->height());
  // Runs from a tenth of the width to the right edge: with a width of 640 and a draw of 0.5, x is
  // 64 + 288 = 352.
  const float x = winSize.width * 0.1f + static_cast<float>(randomUnit()) * winSize.width * 0.9f;
  return {x, -bubbleHeight};
}

float MenuScene::GetRandomScale() { return 0.5f + static_cast<float>(randomUnit()) * 1.5f; }

Color3B MenuScene::generateDarkColor() {
  // Too dark a bubble vanishes against the background; redraw until it has some light in it.
  for (;;) {
    const int r = static_cast<int>(randomUnit() * 256);
    const int g = static_cast<int>(randomUnit() * 256);
    const int b = static_cast<int>(randomUnit() * 256);
    // 80 + 90 + 80 = 250 is drawn again, while 251 passes. One strong channel is enough, so a
    // nearly pure red can come out.
    if (r + g + b > 250)
      return {static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b)};
  }
}

Color3B MenuScene::generateLightColorFrom(Color3B c) {
  // Caps at 255 instead of wrapping: 225 becomes 255, and 226 would otherwise reach 256 and turn
  // into 0.
  auto lighter = [](uint8_t v) { return static_cast<uint8_t>(v > 225 ? 255 : v + 30); };
  return {lighter(c.r), lighter(c.g), lighter(c.b)};
}

void MenuScene::SpawnBubble() {
  Sprite* bubble = Sprite::create(kBubbleFile);
  bubble->setName("bubbles." + std::to_string(++bubblesBorn));
  const Vec2 start = getrandompoint();
  bubble->setPosition(start);
  bubble->setScale(0.2f);
  // Above the play button and the panel, but below the title and the sound and rate buttons.
  addChild(bubble, 2);
  bubble->setColor(generateLightColorFrom(generateDarkColor()));
  bubbles.pushBack(bubble);

  // Sway left or right on the way up, decided by a fresh point's whole x.
  const bool odd = static_cast<long>(getrandompoint().x) % 2 != 0;
  BezierConfig path;
  path.controlPoint1 = start;
  // Only this point lies off the vertical line, so the bubble drifts out and returns to its
  // starting x. The curve reaches 4/9 of the 600, about 267 units, two thirds of the way through.
  path.controlPoint2 = {start.x + (odd ? 600.0f : -600.0f), winSize.height / 2};
  path.endPosition = {start.x, start.y + winSize.height + 200};
  // The rise and the growth both last 10 s, so DestroyBubble runs once both are finished.
  bubble->runAction(Sequence::create(
      {Spawn::create({BezierTo::create(10, path), ScaleTo::create(10, GetRandomScale())}),
       CallFuncN::create([this](Node* n) { DestroyBubble(n); })}));

  // Runs on the layer, not the bubble, so popping a bubble does not break the chain. Each call
  // schedules one more, so an extra call from elsewhere would start a second endless chain.
  runAction(Sequence::create({DelayTime::create(2), CallFunc::create([this] { SpawnBubble(); })}));
}

void MenuScene::DestroyBubble(Node* bubble) {
  // The cast relies on being handed a Sprite, as SpawnBubble's callback does.
  bubbles.eraseObject(static_cast<Sprite*>(bubble));
  bubble->removeFromParent();
}

void MenuScene::PlayBubbleDestroySound() { AudioEngine::getInstance().playEffect("sounds/baby bath_bubble pop 2.mp3"); }

// Static, so the callbacks given to ParentalGate can use it without capturing the layer.
void MenuScene::openURLjni(const std::string& url) { host::current().openURL(url); }

// Only the sound toggles end the handling early. After any other hit the remaining tests still
// run, so a tap on the rate button also pops a bubble passing over it.
void MenuScene::onTouchesBegan(const TouchSet& touches) {
  if (touches.empty()) return;
  const Vec2 p = touches.front()->getLocation();
  AudioEngine& audio = AudioEngine::getInstance();

  if (playButton->getBoundingBox().containsPoint(p)) {
    audio.playEffect(kNavigate);
    game::switchTo("SelectionScene");
  }

  // Both pictures sit in the same place: one tap toggles once, so stop after either.
  if (soundOffButton->isVisible() && soundOffButton->getBoundingBox().containsPoint(p)) {
    AnalyticsManager::getinstance()->SendAnalyticsInfo("MM_Volumeoff_Btn");
    soundOnButton->setVisible(true);
    soundOffButton->setVisible(false);
    audio.playEffect(kClick);
    audio.setEffectsVolume(1.0f);
    audio.setBackgroundMusicVolume(kMusicVolume);
    return;
  }
  if (soundOnButton->isVisible() && soundOnButton->getBoundingBox().containsPoint(p)) {
    AnalyticsManager::getinstance()->SendAnalyticsInfo("MM_Volumeon_Btn");
    soundOffButton->setVisible(true);
    soundOnButton->setVisible(false);
    // Clicks before muting, so turning sound off is still heard.
    audio.playEffect(kClick);
    audio.setEffectsVolume(0);
    // The track is turned down, not stopped, so unmuting only has to set the volume again.
    audio.setBackgroundMusicVolume(0);
    return;
  }

  if (rateButton->getBoundingBox().containsPoint(p)) {
    audio.playEffect(kClick);
    AnalyticsManager::getinstance()->SendAnalyticsInfo("MM_Rate_Btn");
    ParentalGate::guard(this, [] { openURLjni(AdManager::getinstance()->storeUrl); });
  }

  // A popped bubble shrinks to nothing where it is; it stays on the layer, out of the list, so its
  // rise (and DestroyBubble) never comes back.
  const std::vector<Sprite*> rising = bubbles.raw();
  // Walks a copy, because eraseObject below changes bubbles during the loop. Overlapping bubbles
  // under the finger all pop together.
  for (Sprite* bubble : rising) {
    if (!bubble->getBoundingBox().containsPoint(p)) continue;
    PlayBubbleDestroySound();
    bubble->stopAllActions();
    // A bubble at scale 1.0 swells to 1.3, holds for 0.1 s and then drops to 0. The rise has to be
    // stopped first, or its own ScaleTo would keep changing the scale as well.
    bubble->runAction(Sequence::create(
        {ScaleTo::create(0.1f, bubble->getScale() + 0.3f), DelayTime::create(0.1f), ScaleTo::create(0, 0)}));
    bubbles.eraseObject(bubble);
  }

  static const char* const crossPromEvents[5] = {"CrossProm_AppOne", "CrossProm_AppTwo", "CrossProm_AppThree",
                                                 "CrossProm_AppFour", "CrossProm_AppFive"};
  // The icons' boxes are in the panel's coordinates, so the tap is converted before comparing.
  const Vec2 inPanel = crossPromPanel->convertToNodeSpace(p);
  for (Sprite* icon : crossPromIcons) {
    if (!icon->getBoundingBox().containsPoint(inPanel)) continue;
    // Back from tag to array index: the third icon has tag 3, giving index 2 and
    // "CrossProm_AppThree".
    const int i = icon->getTag() - 1;
    audio.playEffect(kClick);
    // The store opens only past the grown-ups' gate; the event counts the child's tap either way
    // (after the link when there is no gate).
    ParentalGate::guard(this, [i] { openURLjni(game::crossPromotionUrls[i]); });
    AnalyticsManager::getinstance()->SendAnalyticsInfo(crossPromEvents[i]);
  }

  if (miniGamesButton->getBoundingBox().containsPoint(p)) {
    AnalyticsManager::getinstance()->SendAnalyticsInfo("MM_MiniGames_Btn");
    audio.playEffect(kNavigate);
    game::switchTo("MinigamesDialogueScene");
  }
}
