#pragma once
// Pulsing arrows over a tool's targets, flashed for 2 s each time the tool is picked up.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace kit {

class HintArrows {
 public:
  // Hidden arrows flash by showing and hiding; clear ones stay visible at opacity 0 and flash by
  // fading in and out over 0 s.
  enum class Look { Hidden, Clear };

  explicit HintArrows(Look look = Look::Hidden) : look_(look) {}

  // One arrow at `at` in `parent`'s space, named "<listName>.<n>" in order of adding.
  engine::Sprite* add(engine::Node* parent, engine::Vec2 at, int z, const std::string& listName,
                      const std::string& file = "cleaningscene/arrow_icon.png");
  // Every arrow shows for `seconds`. A new flash replaces one still running.
  void flash(float seconds = 2);
  // Hidden arrows that show for good and flash by fading in and out over 0 s (they stay visible at
  // opacity 0 afterwards).
  void showAndFade(float seconds = 2);
  // Every arrow out of sight at once, a flash still running or not yet begun included.
  void hideAll();
  // The arrow of a finished target never shows again.
  void retire(size_t i);

  const engine::RefVector<engine::Sprite>& arrows() const { return arrows_; }
  engine::Sprite* at(size_t i) const { return arrows_[i]; }
  size_t size() const { return arrows_.size(); }

  static constexpr int kFlashTag = 7301;

 private:
  Look look_;
  engine::RefVector<engine::Sprite> arrows_;
};

}  // namespace kit
