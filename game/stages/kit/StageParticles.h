#pragma once
// The particle effects the stage scenes share: the sparkle that goes with the patient's voice, the
// burst where a spot became clean, and the grey puff where a pest was squashed.
#include <string>

#include "engine/core/Types.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"

namespace kit {

struct BurstLook {
  std::string file{};
  engine::Color4F startColor{}, endColor{};
  float startSize = 10, endSize = 25;
};

class StageParticles {
 public:
  // From "dressupscene/particle_texture.plist": speed 250, sizes 10 to 40, no gravity, life 0.5 s,
  // emitting for 1 s; stopped until the voice restarts it.
  static engine::ParticleSystem* sparkle(engine::Node* layer, engine::Color4F start, engine::Color4F end,
                                         engine::Vec2 at = {320, 320}, int z = 4);
  // A clean burst (blend one / one-minus-source-alpha), stopped.
  static engine::ParticleSystem* burst(engine::Node* layer, const BurstLook& look, engine::Vec2 at, int z);
  // The pink star burst of "cleaningscene/pugdog/starparticle.plist" (sizes 5 to 15), stopped in the
  // middle of the screen at z 3.
  static engine::ParticleSystem* starBurst(engine::Node* layer, engine::Size win);
  // The engine's smoke with `texture`, living 0 s (plus the preset's variance), emitting for 0.5 s.
  static engine::ParticleSystem* puff(engine::Node* layer, const std::string& texture, engine::Vec2 at, int z);
  // Moves the effect to a world point and starts it again from the beginning.
  static void fireAt(engine::ParticleSystem* effect, engine::Vec2 world);
};

}  // namespace kit
