#pragma once
// The blow-dryer task of the care stage: the hair dryer is held with its nozzle on a tuft of the
// patient's hair, which flutters, while the time spent there adds up to ten seconds (it is kept
// between holds); the task is done at the touch end after that. Scenes give the places.
#include <string>

#include "engine/core/Types.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/ProgressBar.h"
#include "game/stages/kit/StageScene.h"
#include "game/stages/kit/ToolPanel.h"

namespace care {

struct BlowDryerLayout {
  kit::PanelLayout panel{};  // the dryer's panel and its tick; the dryer rests at the panel's home
  int dryerZ = 1;
  // After every release the dryer waits at the panel's home in this pose.
  float restScale = 0.85f;
  float restRotation = -60;
  std::string tuftFile{};  // hairTuft, on the patient's body
  engine::Vec2 tuftAt{};
  int tuftZ = 1;
  engine::Vec2 airAt{10.033264f, 156.68094f};  // the blown air, at the nozzle in the dryer's space
  float airRotation = 30;
  engine::Color4F air{0.75f, 0.9f, 1, 0.6f};
};

struct BlowDryerRules {
  // The time still counts when the bar is exactly full (and not only below it).
  bool countsAtFull = false;
};

class BlowDryerTask {
 public:
  static constexpr float kPerSecond = 0.1f;
  // The nozzle, relative to the finger that holds the dryer.
  static constexpr engine::Vec2 kNozzle{-65, 60};

  kit::ToolPanel panel;  // blowDryerPanel with blowDryerTick
  engine::Sprite* dryer = nullptr;  // blowDryer
  engine::ParticleSystem* air = nullptr;  // blowDryerParticle
  engine::Sprite* tuft = nullptr;  // hairTuft
  // blowDryerEnabled: only while set do the panel and the held dryer answer.
  bool enabled = true;

  // `body` holds the tuft. The task counts time through the stage's frame hook.
  void build(kit::StageScene* stage, kit::ProgressBar* bar, engine::Node* layer, engine::Node* body,
             const BlowDryerLayout& layout, const BlowDryerRules& rules = {});

  // Touch began: the panel turns into the dryer in the hand. True when it did.
  bool touchPanel(engine::Vec2 p);
  // Touch moved: the dryer follows the finger; the tuft flutters while the nozzle is on it.
  void move(engine::Vec2 p);
  // Touch ended: the dryer goes back; after ten seconds of blowing the tick lands.
  void release();
  // One frame: the blowing time adds up.
  void frame(float dt);

  bool done() const { return panel.done(); }
  bool held() const { return dryer->getTag() == 1; }
  bool blowing() const { return blowing_; }
  float blowProgress() const { return progress_; }

 private:
  void stopFlutter();

  kit::StageScene* stage_ = nullptr;
  kit::ProgressBar* bar_ = nullptr;
  engine::Node* body_ = nullptr;
  BlowDryerLayout layout_{};
  BlowDryerRules rules_{};
  bool blowing_ = false;
  float progress_ = 0;
};

}  // namespace care
