/*
 * Turns a name pattern into a playable action: each number from 1 to count gives a frame name, the
 * frames fill one Animation, and forever wraps the resulting Animate in an endless repeat.
 */
#include "game/stages/kit/FrameAnimation.h"

namespace kit {

engine::Animate* FrameAnimation::make(int count, const std::string& format, float delay, bool restore) {
  engine::Animation* animation = engine::Animation::create();
  animation->setDelayPerUnit(delay);
  for (int i = 1; i <= count; ++i) animation->addSpriteFrameWithName(frameName(format, i, count));
  animation->setRestoreOriginalFrame(restore);
  return engine::Animate::create(animation);
}

engine::RepeatForever* FrameAnimation::forever(int count, const std::string& format, float delay, bool restore) {
  return engine::RepeatForever::create(make(count, format, delay, restore));
}

std::string FrameAnimation::frameName(const std::string& format, int i, int count) {
  std::string out;
  int field = 0;
  for (size_t k = 0; k < format.size(); ++k) {
    if (format[k] == '%' && k + 1 < format.size()) {
      if (format[k + 1] == 'd') {
        // With i = 2 and count = 5, "a_%d_of_%d.png" gives "a_2_of_5.png"; a third field would get
        // 5 again.
        out += std::to_string(field++ == 0 ? i : count);
        ++k;
        continue;
      }
      if (format[k + 1] == '%') {
        out += '%';
        ++k;
        continue;
      }
    }
    out += format[k];
  }
  return out;
}

}  // namespace kit
