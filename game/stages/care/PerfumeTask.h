#pragma once
// The perfume task of the care stage: the perfume dryer is held over the patient, which shuts its
// eyes (and rocks, in most scenes), while a hidden drying counter runs down one step per touch move
// spent over the patient's area; the task is done at the touch end after the last step. Scenes give
// the places and colours and say how their copy differs.
#include <optional>

#include "engine/core/Types.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/PatientFigure.h"
#include "game/stages/kit/ProgressBar.h"
#include "game/stages/kit/StageScene.h"
#include "game/stages/kit/ToolPanel.h"

namespace care {

struct PerfumeLayout {
  // The usual perfume panel at `at` (z 1) with its tick on it; a point is a fixed place on the panel.
  static PerfumeLayout at(engine::Vec2 at, kit::TickSpot tick);
  static PerfumeLayout at(engine::Vec2 at, engine::Vec2 tickAt) { return PerfumeLayout::at(at, {.x = tickAt.x, .y = tickAt.y}); }

  kit::PanelLayout panel{};  // the perfume's panel and its tick
  std::optional<engine::Vec2> perfumeHome{};  // where the perfume rests; unset: the panel's home
  int perfumeZ = 1;
  float perfumeScale = 0.85f;
  engine::Color4F spray{0.9f, 0.9f, 0.2f, 0.1f};  // the dryer particle's start and end colour
};

struct PerfumeRules {
  // The patient's head rocks while the perfume is held.
  bool rocksBody = true;
  // The finished task plays the task-complete sound before the tick's own.
  bool soundAtFinish = true;
  // The tick of the finished task hides while the perfume is out.
  bool hideTickWhileHeld = false;
  // Moving and releasing the perfume count only while the task is enabled.
  bool movesOnlyWhileEnabled = false;
};

class PerfumeTask {
 public:
  static constexpr int kDrySteps = 255;

  kit::ToolPanel panel;  // perfumePanel with perfumeTick
  engine::Sprite* perfume = nullptr;
  engine::Vec2 home{};  // perfumeHome
  // Never shown: the area the perfume has to be over, and by its opacity the drying counter.
  engine::Sprite* dust = nullptr;
  engine::ParticleSystem* dryerParticle = nullptr;
  // perfumeEnabled: only while set does the panel take taps.
  bool enabled = true;

  // `figure` is the patient whose eyes shut (and whose body rocks) while the perfume is held.
  void build(kit::StageScene* stage, kit::ProgressBar* bar, kit::PatientFigure* figure, engine::Node* layer,
             const PerfumeLayout& layout, const PerfumeRules& rules = {});

  // Touch began: the panel turns into the perfume in the hand. True when it did.
  bool touchPanel(engine::Vec2 p);
  // Touch moved: the held perfume follows the finger and dries one step.
  void move(engine::Vec2 p);
  // One drying step, when the perfume is over the patient's area and the counter has not run out.
  void cleandust();
  // Touch ended: the perfume goes back; after the last drying step the tick lands.
  void release();

  bool done() const { return panel.done(); }
  bool held() const { return perfume->getTag() == 1; }
  float dryProgress() const { return dryProgress_; }

 private:
  kit::StageScene* stage_ = nullptr;
  kit::ProgressBar* bar_ = nullptr;
  kit::PatientFigure* figure_ = nullptr;
  PerfumeRules rules_{};
  float dryProgress_ = 0;
};

}  // namespace care
