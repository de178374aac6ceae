#pragma once
// The brush task of the care stage: the hair brush is drawn over the patient, loose hair flying from
// it, while a brushing counter runs up one step per touch move whose bristles lie on the patient; the
// task is done at the touch end after the last step. Scenes give the places, the hair colour and the
// pictures that count as the patient, and say how their copy differs.
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/ProgressBar.h"
#include "game/stages/kit/StageScene.h"
#include "game/stages/kit/ToolPanel.h"

namespace care {

struct BrushLayout {
  kit::PanelLayout panel{};  // the brush's panel and its tick; the brush waits at the panel's home
  std::string brushFile = "carescene/turtle/hair brush_big.png";
  int brushZ = 0;
  engine::Vec2 takeUpAt{};  // where the brush shows when taken from its panel
  engine::Color4F hair{};   // the hair particle's start and end colour
  engine::Vec2 hairAt{38.842957f, 0};
  // The bristles: an empty patch on the brush whose position is the brushing point.
  engine::Rect bristles{46.923187f, 118.7775f, 70, 70};
};

struct BrushRules {
  // Once the counter is full the brush shows no hair until it is put back.
  bool quietWhenFull = true;
  // The task-complete sound follows the tick at the finish.
  bool soundAfterFinish = false;
};

class BrushTask {
 public:
  static constexpr int kBrushSteps = 255;

  kit::ToolPanel panel;  // brushPanel with brushTick
  engine::Sprite* brush = nullptr;
  engine::ParticleSystem* hairParticle = nullptr;
  engine::Sprite* bristles = nullptr;  // never shown
  // brushEnabled: only while set do the panel and the held brush answer.
  bool enabled = true;

  // `pet` holds the pictures whose boxes (each in its parent's space) count as the patient.
  void build(kit::StageScene* stage, kit::ProgressBar* bar, engine::Node* layer, std::vector<engine::Node*> pet,
             const BrushLayout& layout, const BrushRules& rules = {});

  // Touch began: the panel turns into the brush in the hand. True when it did.
  bool touchPanel(engine::Vec2 p);
  // Touch moved: the held brush follows the finger and brushes one step when its bristles are on the pet.
  void move(engine::Vec2 p);
  // Touch ended: the brush goes back; with the counter full the tick lands.
  void release();

  bool done() const { return panel.done(); }
  bool held() const { return brush->getTag() == 1; }
  bool onPet() const;
  float brushProgress() const { return static_cast<float>(steps_) / kBrushSteps; }

 private:
  kit::StageScene* stage_ = nullptr;
  kit::ProgressBar* bar_ = nullptr;
  std::vector<engine::Node*> pet_;
  BrushLayout layout_{};
  BrushRules rules_{};
  // Whole steps, so that the last one makes the counter exactly full.
  int steps_ = 0;
};

}  // namespace care
