#pragma once
// The mini-games hub: four game buttons, a close button, the star counter and a rewarded-video button.
// It returns to character selection when it was entered from there, else to the menu. While it lives
// it is the rewarded-video delegate: a video watched to the end pays one star.
#include <string>

#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/shell/ALX.h"
#include "game/shell/StarCounter.h"

class MinigamesDialogueScene : public engine::Layer, public ALXAdLoadDelegate {
 public:
  static engine::Scene* scene();
  static MinigamesDialogueScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  // As the close button, without its sound.
  void onKeyBackClicked() override;

  void StartStarMovBackAnimation();
  void StarsMoveBackAnimCompleted();

  void didLoadAd(const std::string& text) override;
  void didFailToLoadAdWithError(int code) override;
  void didWatchedFullVideo() override;

  // The hub was entered from character selection, so its close button and back key return there.
  static bool flagselection;

 private:
  void close();
  game::StarFlyBackLook flyBackLook() const;

  // Tags 1 to 4: catch fruits, whack pets, pop balloons, car racing; tag 5: close.
  engine::RefVector<engine::Sprite> gameButtons;
  engine::Sprite* darkOverlay = nullptr;
  game::StarCounter starCounter;
  engine::Sprite* videoButton = nullptr;
};
