/*
 * Hit-tests the nozzle against the stings and reports each hit through a callback; dab itself
 * changes neither splashes nor progress, which are left to splash. A sting's opacity is its only
 * state: 255 is untouched, anything else is skipped.
 */
#include "game/stages/kit/CreamDabs.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"

namespace kit {

using namespace engine;

void CreamDabs::dab(Vec2 finger, const std::function<void(Vec2, int)>& apply) {
  const Vec2 nozzle = finger + rules_.nozzle;
  for (size_t i = stings.size(); i-- > 0;) {
    Sprite* sting = stings[i];
    if (sting->getOpacity() != 255 || !HitTest::worldPointOn(nozzle, sting)) continue;
    // Leaving 255 before the callback and the fade start keeps the next dab from hitting this
    // sting again.
    sting->setOpacity(250);
    apply(HitTest::worldPosition(sting), static_cast<int>(i) + 1);
    sting->runAction(FadeTo::create(1, 0));
  }
}

void CreamDabs::splash(Node* layer, Vec2 world, int number) {
  Sprite* s = game::addSprite(layer, "creamSplashes." + std::to_string(splashes.size() + 1),
                              "carescene/rash cream_ splash.png", layer->convertToNodeSpace(world), 0);
  s->setTag(number);
  splashes.pushBack(s);
  s->setScale(0);
  s->runAction(ScaleTo::create(0.1f, 1));
  s->runAction(FadeTo::create(1, 0));
  AudioEngine::getInstance().playEffect("sounds/level 2_cream sound.mp3");
  // With the default 0.2, five splashes add up to about 1.
  progress += rules_.perSting;
}

}  // namespace kit
