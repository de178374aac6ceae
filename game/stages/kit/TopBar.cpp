/*
 * Lays out the top line's buttons and turns taps on them into scene changes or the gated more-apps
 * offer. build must run first, since it creates the sprites and copies the rules that the touch
 * methods consult. Each touch method makes its tests before it acts, so a refused tap changes
 * nothing. The next button exists from the start, and its opacity decides whether it answers.
 */
#include "game/stages/kit/TopBar.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/frontend/StoryDialogueScene.h"
#include "game/shell/AdManager.h"
#include "game/shell/ParentalGate.h"
#include "game/stages/kit/HitTest.h"

namespace kit {

using namespace engine;

namespace {
constexpr float kBarY = 798;
// Home sits this far from the left edge and next equally far from the right.
constexpr float kEdge = 58.06691f;

Sprite* button(Node* layer, const char* name, const char* file, Vec2 at, int z) {
  Sprite* s = Sprite::create(file);
  s->setName(name);
  s->setPosition(at);
  layer->addChild(s, z);
  return s;
}
}  // namespace

void TopBar::build(Node* layer, Size win, const TopBarRules& rules) {
  rules_ = rules;
  homeButton = button(layer, "homeButton", "common/homebtn.png", {kEdge, kBarY}, rules.homeZ);
  moreAppsButton = button(layer, "moreAppsButton", "mainscene/moreapps.png", {175.72394f, kBarY}, rules.moreAppsZ);
  moreAppsButton->runAction(RepeatForever::create(
      Sequence::create({DelayTime::create(2), ScaleTo::create(0.5f, 0.9f), ScaleTo::create(0.5f, 1)})));
  nextButton = button(layer, "nextButton", "cleaningscene/nextbtn.png", {win.width - kEdge, kBarY}, rules.nextZ);
  // Opacity 0 keeps next locked; nextActive wants exactly 255, so taps during the fade-in are
  // ignored too.
  nextButton->setOpacity(0);
}

bool TopBar::touchNext(Vec2 p) {
  // nextActive comes first because it also covers a button not built yet, which must not reach the
  // hit test.
  if (!nextActive() || !HitTest::touched(nextButton, p)) return false;
  if (rules_.nextNeedsVisible && !nextButton->isVisible()) return false;
  AudioEngine::getInstance().playEffect("sounds/btnsound.mp3");
  // At opacity 0 nextActive fails, so another tap during the 1 s slide cannot start the switch
  // again.
  if (rules_.nextClearsOpacity) nextButton->setOpacity(0);
  // Set before the switch, so the tag is in place when the story scene comes up.
  StoryDialogueScene::SCENETAG = rules_.nextStageTag;
  game::switchTo("StoryDialogueScene", game::slideInFromRight(1));
  return true;
}

bool TopBar::touchHome(Vec2 p) {
  if (!HitTest::touched(homeButton, p)) return false;
  if (rules_.homeNeedsVisible && !homeButton->isVisible()) return false;
  AudioEngine& audio = AudioEngine::getInstance();
  // homeSound is a bit mask: 3 stops the effects and then clicks. In the other order the stop
  // would cut off the click.
  if (rules_.homeSound & TopBarRules::kStopEffects) audio.stopAllEffects();
  if (rules_.homeSound & TopBarRules::kClick) audio.playEffect("sounds/btnsound.mp3");
  if (rules_.homeInterstitial) AdManager::getinstance()->showadmobinterstitial();
  game::switchTo("MenuScene", rules_.homeTransition ? rules_.homeTransition : game::fadeWhite(1));
  return true;
}

bool TopBar::touchMoreApps(Vec2 p) {
  // Visibility is tested here without a rule to turn it off, because this button is hidden while
  // the progress bar has its place.
  if (!moreAppsButton->isVisible() || !HitTest::touched(moreAppsButton, p)) return false;
  AudioEngine::getInstance().playEffect("sounds/birthday_candle pick up.mp3");
  // More apps leads out of the game: only past the grown-ups' gate, which opens over the stage.
  ParentalGate::guard(moreAppsButton->getParent(),
                      [] { AdManager::getinstance()->showchartboostinterstitial("InGameMoreApps"); });
  return true;
}

}  // namespace kit
