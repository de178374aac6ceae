/*
 * Counts finished tasks and, on the one that reaches the goal, clears the count and sets the next
 * button fading in, bouncing and pulsing.
 */
#include "game/stages/kit/StageCompletion.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"

namespace kit {

using namespace engine;

bool StageCompletion::addTick(Sprite* nextButton) {
  // The test looks one ahead: with goal 3 the calls find 0, 1 and 2, and the third fails 2 + 1 <
  // 3, so the stored count never reaches the goal.
  if (tickCount_ + 1 < goal_) {
    ++tickCount_;
    return false;
  }
  tickCount_ = 0;
  revealNext(nextButton);
  return true;
}

void StageCompletion::revealNext(Sprite* next) {
  next->runAction(Sequence::create(
      {FadeIn::create(1), Repeat::create(Sequence::create({ScaleTo::create(0.1f, 0.8f), ScaleTo::create(0.1f, 1)}), 6)}));
  AudioEngine::getInstance().playEffect("sounds/level complete.mp3");
  next->runAction(RepeatForever::create(
      Sequence::create({DelayTime::create(2), ScaleTo::create(0.5f, 0.8f), ScaleTo::create(0.5f, 1)})));
}

}  // namespace kit
