/*
 * Prepares particle effects that wait on the layer, stopped, until something places and restarts
 * them. The builders hand back a plain pointer for the scene to keep, and the star burst is the
 * general burst with its colours, sizes and place filled in. fireAt then serves whichever of them
 * it is given.
 */
#include "game/stages/kit/StageParticles.h"

namespace kit {

using namespace engine;

ParticleSystem* StageParticles::sparkle(Node* layer, Color4F start, Color4F end, Vec2 at, int z) {
  ParticleSystem* p = ParticleSystem::create("dressupscene/particle_texture.plist");
  p->setName("sparkle");
  p->setPosition(at);
  p->setSpeed(250);
  p->setStartSize(10);
  p->setEndSize(40);
  p->setGravity({0, 0});
  p->setLife(0.5f);
  p->setDuration(1);
  p->setStartColor(start);
  p->setEndColor(end);
  // Stopped before it joins the layer, so it stays quiet until resetSystem is called.
  p->stopSystem();
  layer->addChild(p, z);
  return p;
}

ParticleSystem* StageParticles::burst(Node* layer, const BurstLook& look, Vec2 at, int z) {
  ParticleSystem* p = ParticleSystem::create(look.file);
  p->setName("cleanBurst");
  p->setPosition(at);
  p->setBlendFunc(BlendFunc::normal());
  // These setters replace values loaded by create, so they must follow it; speed, life and
  // duration stay as the file has them.
  p->setStartColor(look.startColor);
  p->setEndColor(look.endColor);
  p->setStartSize(look.startSize);
  p->setEndSize(look.endSize);
  p->stopSystem();
  layer->addChild(p, z);
  return p;
}

ParticleSystem* StageParticles::starBurst(Node* layer, Size win) {
  return burst(layer,
               {.file = "cleaningscene/pugdog/starparticle.plist",
                .startColor = {0.976f, 0.459f, 0.922f, 1},
                .endColor = {1, 0, 0, 1},
                .startSize = 5,
                .endSize = 15},
               {win.width / 2, win.height / 2}, 3);
}

ParticleSystem* StageParticles::puff(Node* layer, const std::string& texture, Vec2 at, int z) {
  ParticleSystem* p = ParticleSmoke::create();
  p->setTexture(texture);
  p->setPosition(at);
  p->setLife(0);
  p->setDuration(0.5f);
  p->setStartColor({0.882f, 0.882f, 0.882f, 1});
  p->setEndColor({0.882f, 0.882f, 0.882f, 1});
  p->stopSystem();
  layer->addChild(p, z);
  return p;
}

void StageParticles::fireAt(ParticleSystem* effect, Vec2 world) {
  // A scene that never built this effect may pass null.
  if (!effect) return;
  // The point is used as a position in the effect's parent, so it matches the world only while
  // that parent sits unscaled at the origin. It is set before the restart so that the new
  // particles start there.
  effect->setPosition(world);
  effect->resetSystem();
}

}  // namespace kit
