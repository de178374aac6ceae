/*
 * Removes pests one tap at a time from a list that is searched in the order they were added, so
 * the earliest added wins where two overlap. A single puff emitter serves every kill and must be
 * built before the first tap; the rules given at construction choose the hit test, the puff's
 * place and the sound.
 */
#include "game/stages/kit/PestSwarm.h"

#include "engine/audio/AudioEngine.h"
#include "game/stages/kit/HitTest.h"
#include "game/stages/kit/StageParticles.h"
#include "game/stages/kit/StageScene.h"

namespace kit {

using namespace engine;

void PestSwarm::buildPuff(Node* layer, Size win, const std::string& name) {
  puff = StageParticles::puff(layer, "cleaningscene/texture.png", {win.width / 2, win.height / 2}, 2);
  puff->setName(name);
}

void PestSwarm::kill(Vec2 p, const std::function<void()>& onCleared) {
  for (size_t i = 0; i < pests.size(); ++i) {
    Sprite* pest = pests[i];
    if (!(rules_.hitInParent ? HitTest::touchedInParent(pest, p) : HitTest::touched(pest, p))) continue;
    // Fired before the pest is taken out, while its position can still be read.
    StageParticles::fireAt(puff, rules_.puffAtTouch ? p : pest->getPosition());
    pest->removeFromParent();
    pests.eraseAt(i);
    AudioEngine::getInstance().playEffect(rules_.killSound);
    // Only the pest that empties the list calls on; later taps find nothing to do.
    if (pests.empty() && onCleared) onCleared();
    return;  // one pest per tap
  }
}

void PestSwarm::cheer(StageScene& scene) {
  scene.BabyGetshappy();
  AudioEngine::getInstance().stopAllEffects();
}

}  // namespace kit
