#pragma once
// Frame animations: an Animation is a list of sprite frames shown for the same time each; Animate
// plays it on a Sprite.
#include <string>
#include <vector>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/Ref.h"
#include "engine/resources/SpriteFrame.h"

namespace engine {

class Sprite;

class Animation : public Ref {
 public:
  static Animation* create();
  static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit);
  bool init() { return true; }
  bool init(const std::vector<SpriteFrame*>& frames, float delayPerUnit);

  // Null frames are skipped.
  void addSpriteFrame(SpriteFrame* frame);
  // A frame from the sprite-frame cache; false (and nothing added) when it is not loaded.
  bool addSpriteFrameWithName(const std::string& frameName);
  const RefVector<SpriteFrame>& getFrames() const { return frames_; }
  size_t getFrameCount() const { return frames_.size(); }

  // Seconds each frame stays on screen.
  void setDelayPerUnit(float seconds) { delay_ = seconds > 0 ? seconds : 0; }
  float getDelayPerUnit() const { return delay_; }
  double getDuration() const { return static_cast<double>(delay_) * static_cast<double>(frames_.size()); }
  // When set, the sprite gets back the frame it showed before the animation when the animation ends.
  void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
  bool getRestoreOriginalFrame() const { return restore_; }

 private:
  RefVector<SpriteFrame> frames_;
  float delay_ = 0;
  bool restore_ = false;
};

// Plays an animation on a Sprite target (other nodes are left alone). Frame i shows from i x delay to
// (i + 1) x delay; at the end the last frame stays, or the original frame comes back when the animation
// asks for it. An animation that is stopped early leaves the frame it reached.
class Animate : public ActionInterval {
 public:
  static Animate* create(Animation* animation);
  bool init(Animation* animation);
  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Animation* getAnimation() const { return animation_.get(); }

 private:
  RefPtr<Animation> animation_;
  Sprite* sprite_ = nullptr;
  RefPtr<SpriteFrame> original_;
  long shown_ = -1;  // index of the frame last set, -1 none (or the original restored)
};

}  // namespace engine
