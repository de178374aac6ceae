#pragma once
// Character selection: the seven patients as a grid (tap an unlocked one to start its story, a locked
// one to unlock it), the star counter with its plus button, home with the rating prompt, more apps, the
// free gift, and the three unlock dialogs. It is the rewarded-video delegate while it lives: a video
// watched to the end pays one star.
#include <string>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/shell/ALX.h"
#include "game/shell/StarCounter.h"

class SelectionScene : public engine::Layer, public ALXAdLoadDelegate {
 public:
  static engine::Scene* scene();
  static SelectionScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;
  void onKeyBackClicked() override;
  // Keeps the two sparkles on their orbits.
  void update(float dt) override;

  // Stage 1 of the selected patient, through the story hub.
  void LoadLevel();
  void PlayAnimalSound();
  // Builds a fresh unlock dialog for `patient` and pops it in.
  void ShowCharacterUnlock(int patient);
  // Saves the unlock of `patient` and shows it: badge off, hand on, three stars, the new count.
  void unlockcharacter(int patient);
  void StartStarMovBackAnimation();
  void StarsMoveBackAnimCompleted();

  void didLoadAd(const std::string& text) override;
  void didFailToLoadAdWithError(int code) override;
  void didWatchedFullVideo() override;

  // Star price of each patient (Lola's 7 is never shown: she is unlocked by rating).
  static int priceOf(int patient);

  // The chosen patient: 1 Trixie ... 7 Sammy; 0 none. Lives for the whole process, never saved.
  static int characterseleted;
  // Set when the player comes back to take the next patient; nothing reads it.
  static bool flagnextpatient;

 private:
  void buildPatients();
  void buildDialogs();
  void buildSparkles();
  // Gives the unlock dialog its buttons (and, for a real opening, the patient and its price).
  void fillUnlockDialog(int patient);
  void openRateDialog();
  void openEarnDialog(const char* picture);
  void closeEarnDialog();
  void closeUnlockDialog(float seconds);
  // Scales a dialog, replacing whatever grow or shrink it was still running.
  static void scaleDialog(engine::Node* dialog, engine::FiniteTimeAction* action);
  // Shrinks a dialog shut in `seconds`; it takes no taps from the first frame of the shrink.
  static void shutDialog(engine::Node* dialog, float seconds);
  // Drops the story start a patient tap scheduled, if it has not run yet.
  void cancelPendingStart();
  // A touch on `button` inside `dialog`; nothing in a dialog shrunk to 0 can be hit.
  static bool hitInDialog(engine::Node* dialog, engine::Node* button, engine::Vec2 p);
  // A patient counts for a tap only while no dialog holds the screen.
  bool patientTakesTap(engine::Sprite* patient, engine::Vec2 p) const;
  static bool isLocked(engine::Sprite* patient);

  engine::Size winSize;
  engine::RefVector<engine::Sprite> patients;
  engine::Sprite* homeButton = nullptr;
  engine::Sprite* moreAppsButton = nullptr;
  game::StarCounter starCounter;
  bool selectionEnabled = true;
  engine::Sprite* darkOverlay = nullptr;
  engine::Sprite* freeGift = nullptr;
  engine::ParticleSystem* giftSparkle = nullptr;
  engine::ParticleSystem* nowSparkle = nullptr;
  // The invisible points the sparkles follow round their targets.
  engine::Sprite* giftSparkleAnchor = nullptr;
  engine::Sprite* nowSparkleAnchor = nullptr;

  engine::Sprite* unlockDialog = nullptr;
  engine::Sprite* unlockBackdrop = nullptr;  // none until the first opening
  engine::Sprite* unlockButton = nullptr;
  engine::Sprite* unlockVideoButton = nullptr;
  engine::Sprite* unlockCloseButton = nullptr;

  engine::Sprite* earnDialog = nullptr;
  engine::Sprite* earnBackdrop = nullptr;
  engine::Sprite* earnMiniGamesButton = nullptr;
  engine::Sprite* earnVideoButton = nullptr;
  engine::Sprite* earnCloseButton = nullptr;

  engine::Sprite* rateDialog = nullptr;
  engine::Sprite* rateNowButton = nullptr;
  engine::Sprite* rateLaterButton = nullptr;
};
