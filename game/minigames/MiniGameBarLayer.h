#pragma once
// A small progress bar drawn above a screen that has no bar of its own (the X-ray germ hunt): a frame
// lying across the top with a fill that grows upwards inside it. The fill's vertical scale is the
// progress, 0 empty to 1 full.
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class MiniGameBarLayer : public engine::Layer {
 public:
  // Null when the layer cannot be built.
  static MiniGameBarLayer* create();
  bool init() override;

  // Kept within 0..1 (NaN counts as 0), so the fill never spills out of its frame.
  void setBarScale(float scale);
  float getBarScale() const;

 private:
  engine::Sprite* barFrame = nullptr;
  engine::Sprite* barFill = nullptr;
};
