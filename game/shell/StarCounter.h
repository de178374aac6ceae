#pragma once
// The on-screen star count and the star that flies into it after an award. Every rewarding screen uses
// this one implementation with its own pictures, places and overlay.
#include <string>

#include "engine/core/Types.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

namespace game {

// Pictures and places of one screen's counter. Defaults: character selection's.
struct StarCounterLook {
  std::string background = "selectionscene/total stars_hud_bg.png";
  std::string plusButton = "selectionscene/plus_btn.png";  // empty: the screen has no plus button
  std::string font = "hammerminigame/scorefont.fnt";
  engine::Vec2 position{321.69348f, 798};
};

// The counter's nodes; the scene graph owns them.
struct StarCounter {
  engine::Sprite* background = nullptr;  // named "starCounter"
  engine::Sprite* plusButton = nullptr;  // child of the background; null when the look has none
  engine::Label* label = nullptr;        // child of the background

  // Builds the counter on `layer` at z 5, showing the stars read with `defaultStars`.
  static StarCounter build(engine::Node* layer, const StarCounterLook& look, int defaultStars = 2);
  void show(int stars);
};

// What a screen's fly-back does besides the common steps.
struct StarFlyBackLook {
  std::string starPicture = "selectionscene/characterunlock/star_for particle.png";
  engine::Vec2 target{269.58954f, 798};
  std::string completeSound = "sounds/task complete task.mp3";
  engine::Node* overlay = nullptr;  // the screen's dark overlay, or null
  bool overlayDuringFlight = true;  // shown when the star starts to fly
  // At the catch-up: true hides the overlay after 1 s (selection, hub); false shows it and leaves it up.
  bool hideOverlayAfterCatchUp = true;
  int catchUpDefault = 2;  // default of the "stars" read at the catch-up (never shows: a write precedes it)
};

// Starts the fly-back on `layer`; when the star lands it runs catchUpStarCounter with the same look.
// Callers write and flush the new "stars" value and disable the layer's touches before calling.
void startStarFlyBack(engine::Layer* layer, StarCounter& counter, const StarFlyBackLook& look);
// The catch-up: overlay, touches back on, counter pulse, new count, sound.
void catchUpStarCounter(engine::Layer* layer, StarCounter& counter, const StarFlyBackLook& look);

// Seconds from the start of the fly-back to the catch-up.
constexpr float kStarFlyBackSeconds = 2.2f;

}  // namespace game
