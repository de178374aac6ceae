#pragma once
// The task bar in the top line. It takes turns with the more-apps button: shown only while a
// bar-driven tool is in the player's hand.
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace kit {

class ProgressBar {
 public:
  engine::Sprite* barFrame = nullptr;
  engine::Sprite* barFill = nullptr;

  // The frame lies on its side (turned 90 degrees clockwise) so that the fill, which grows upwards in
  // the frame, grows to the right on screen. Starts empty.
  void build(engine::Node* layer);
  void show(engine::Node* moreAppsButton);
  void hide(engine::Node* moreAppsButton);
  // 0 empty .. 1 full: the fill's vertical scale.
  void setFill(float f);
  float fill() const;
};

}  // namespace kit
