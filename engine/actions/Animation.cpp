/*
 * Turns a list of sprite frames into a timed action on a sprite. Animate takes its length from the
 * animation when it is made, looks up the sprite when it starts, and on each update maps the time
 * fraction to a frame index. The sprite is touched only when that index changes.
 */
#include "engine/actions/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"

namespace engine {

Animation* Animation::create() { return createObject<Animation>(); }

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
  return createObject<Animation>(frames, delayPerUnit);
}

bool Animation::init(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
  for (SpriteFrame* f : frames) addSpriteFrame(f);
  setDelayPerUnit(delayPerUnit);
  return true;
}

void Animation::addSpriteFrame(SpriteFrame* frame) { frames_.pushBack(frame); }

bool Animation::addSpriteFrameWithName(const std::string& frameName) {
  SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (!f) return false;
  addSpriteFrame(f);
  return true;
}

Animate* Animate::create(Animation* animation) { return createObject<Animate>(animation); }

bool Animate::init(Animation* animation) {
  if (!animation) return false;
  animation_ = animation;
  // Frames added to the animation later do not change an action already made.
  return initWithDuration(static_cast<float>(animation->getDuration()));
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  // No index equals -1, so the first update after a start or restart sets a frame.
  shown_ = -1;
  original_ = nullptr;
  // Without a texture nothing is kept, and the last frame then stays at the end.
  if (sprite_ && animation_->getRestoreOriginalFrame() && sprite_->getTexture())
    original_ = sprite_->getSpriteFrame();
}

void Animate::stop() {
  sprite_ = nullptr;
  original_ = nullptr;
  ActionInterval::stop();
}

void Animate::update(float t) {
  if (!sprite_) return;
  const RefVector<SpriteFrame>& frames = animation_->getFrames();
  if (frames.empty()) return;
  if (t >= 1 && original_) {
    sprite_->setSpriteFrame(original_.get());
    shown_ = -1;
    return;
  }
  // With 4 frames, t = 0.5 gives 2.0001 and so frame 2; t = 1 gives 4, which the clamp brings back
  // to 3.
  const auto n = static_cast<long>(frames.size());
  // A hair of slack so that a frame starts on the frame tick where its time is due despite rounding.
  const long i = std::clamp(static_cast<long>(std::floor(static_cast<double>(t) * static_cast<double>(n) + 1e-4)), 0L, n - 1);
  if (i == shown_) return;
  shown_ = i;
  sprite_->setSpriteFrame(frames[static_cast<size_t>(i)]);
}

}  // namespace engine
