#pragma once
// Pests that go one per tap: the first one under the finger is squashed with a puff and a sound, and
// the tap that empties the list calls the scene on (the tools arrive).
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace kit {

class StageScene;

struct SwarmRules {
  bool hitInParent = false;  // pests deeper in the tree (on a back picture) are tested in their parent's space
  bool puffAtTouch = false;  // the puff goes off at the finger, else at the pest's position
  std::string killSound = "sounds/level 2_bee killing sound.mp3";
};

class PestSwarm {
 public:
  explicit PestSwarm(SwarmRules rules) : rules_(std::move(rules)) {}

  engine::RefVector<engine::Sprite> pests;
  engine::ParticleSystem* puff = nullptr;

  // The grey squash puff in the middle of the screen, named `name`.
  void buildPuff(engine::Node* layer, engine::Size win, const std::string& name);
  void add(engine::Sprite* pest) { pests.pushBack(pest); }
  // One pest per tap; `onCleared` runs only for the tap that takes the last one.
  void kill(engine::Vec2 p, const std::function<void()>& onCleared);
  size_t left() const { return pests.size(); }
  // The last pest gone: the patient is happy and every effect stops (the buzz loop with them).
  static void cheer(StageScene& scene);

 private:
  SwarmRules rules_;
};

}  // namespace kit
