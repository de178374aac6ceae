#pragma once
// A full-screen node that can take touches (all at once), the back key and the accelerometer.
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
 public:
  static Layer* create();
  bool init() override;
  const char* typeName() const override { return "Layer"; }

  void setTouchEnabled(bool v) { touchEnabled_ = v; }
  bool isTouchEnabled() const { return touchEnabled_; }
  void setKeypadEnabled(bool v) { keypadEnabled_ = v; }
  bool isKeypadEnabled() const { return keypadEnabled_; }
  void setAccelerometerEnabled(bool v) { accelerometerEnabled_ = v; }
  bool isAccelerometerEnabled() const { return accelerometerEnabled_; }
  // A modal layer (a dialog over the screen) holds the input while it runs and takes touches: a
  // touch that begins then goes to it alone, for all its phases, and so does the back key. Touches
  // already down when it opened finish where they began.
  void setModal(bool v) { modal_ = v; }
  bool isModal() const { return modal_; }

  virtual void onTouchesBegan(const TouchSet& /*touches*/) {}
  virtual void onTouchesMoved(const TouchSet& /*touches*/) {}
  virtual void onTouchesEnded(const TouchSet& /*touches*/) {}
  virtual void onTouchesCancelled(const TouchSet& touches) { onTouchesEnded(touches); }
  virtual void onKeyBackClicked() {}
  virtual void onAcceleration(const Acceleration& /*a*/) {}

 private:
  bool touchEnabled_ = false;
  bool keypadEnabled_ = false;
  bool accelerometerEnabled_ = false;
  bool modal_ = false;
};

// A layer filled with one colour (dark backdrops, transitions' colour sheets).
class LayerColor : public Layer {
 public:
  static LayerColor* create(Color4B color);
  static LayerColor* create(Color4B color, float width, float height);
  using Layer::init;
  bool init(Color4B color, float width, float height);
  const char* typeName() const override { return "LayerColor"; }
  void draw(Renderer& renderer, const Affine& nodeToWorld) override;
};

}  // namespace engine
