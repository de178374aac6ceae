#pragma once
// The stage's top line: home, more apps and next. Each scene says how its buttons differ (sounds,
// visibility tests, whether next clears itself at the tap, which stage it leads to).
#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/shell/SceneFlow.h"

namespace kit {

struct TopBarRules {
  // What the home button does to the sound before leaving (both: stop first, then click).
  enum HomeSound : unsigned { kSilent = 0, kStopEffects = 1, kClick = 2 };

  int nextStageTag = 2;           // the story hub's stage after this one
  bool nextClearsOpacity = false; // next sets its opacity to 0 at the tap
  bool nextNeedsVisible = false;
  unsigned homeSound = kSilent;
  bool homeNeedsVisible = false;
  game::TransitionMaker homeTransition{};  // unset: 1 s fade through white
  int homeZ = 1, nextZ = 1, moreAppsZ = 0;
  bool homeInterstitial = false;  // home asks the host for a full-screen advert before leaving
};

class TopBar {
 public:
  engine::Sprite* homeButton = nullptr;
  engine::Sprite* moreAppsButton = nullptr;
  engine::Sprite* nextButton = nullptr;

  void build(engine::Node* layer, engine::Size win, const TopBarRules& rules);

  // Each returns true when the touch hit and the button did its work. None of them ends the caller's
  // handler: later tests still see the same touch.
  bool touchNext(engine::Vec2 p);
  bool touchHome(engine::Vec2 p);
  bool touchMoreApps(engine::Vec2 p);
  // Next answers only once it has faded in completely.
  bool nextActive() const { return nextButton && nextButton->getOpacity() == 255; }

  const TopBarRules& rules() const { return rules_; }

 private:
  TopBarRules rules_;
};

}  // namespace kit
