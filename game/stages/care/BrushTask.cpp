/*
 * Counts brushing by touch moves and ends the task at a release. touchPanel takes the brush up,
 * move adds a step for a touch whose bristles lie on the pet, and release puts the brush back and
 * lands the tick if the counter is full. The counter survives a short hold, so brushing can be
 * spread over several of them. build has to run first, because the other methods use the sprites
 * it makes.
 */
#include "game/stages/care/BrushTask.h"

#include "engine/audio/AudioEngine.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"

namespace care {

using namespace engine;

void BrushTask::build(kit::StageScene* stage, kit::ProgressBar* bar, Node* layer, std::vector<Node*> pet,
                      const BrushLayout& layout, const BrushRules& rules) {
  stage_ = stage;
  bar_ = bar;
  pet_ = std::move(pet);
  layout_ = layout;
  rules_ = rules;

  panel.build(layer, layout.panel);
  brush = game::addSprite(layer, "brush", layout.brushFile, layout.panel.home, layout.brushZ);
  brush->setVisible(false);
  brush->setTag(0);

  hairParticle = ParticleSystem::create("carescene/hairparticle.plist");
  hairParticle->setName("hairParticle");
  hairParticle->setPosition(layout.hairAt);
  hairParticle->setStartColor(layout.hair);
  hairParticle->setEndColor(layout.hair);
  hairParticle->setVisible(false);
  brush->addChild(hairParticle, -1);

  // onPet needs only this sprite's world position. As a child of the brush it travels with the
  // finger.
  bristles = Sprite::create();
  bristles->setName("bristles");
  bristles->setTextureRect(layout.bristles);
  bristles->setPosition(layout.bristles.origin);
  bristles->setVisible(false);
  brush->addChild(bristles, 1);
}

// One box under the bristles' point is enough; with an empty pet list no step can count.
bool BrushTask::onPet() const {
  const Vec2 t = kit::HitTest::worldPosition(bristles);
  for (Node* n : pet_)
    if (kit::HitTest::worldPointOn(t, n)) return true;
  return false;
}

bool BrushTask::touchPanel(Vec2 p) {
  if (!enabled || !panel.touched(p)) return false;
  panel.pickUp(brush, layout_.takeUpAt);
  AudioEngine::getInstance().playEffect("sounds/cotton_swab.mp3", true);
  if (!done()) {
    stage_->showbar();
    // The bar may still show another task's progress until the first stroke.
    bar_->setFill(brushProgress());
  }
  return true;
}

void BrushTask::move(Vec2 p) {
  if (!held() || !enabled) return;
  brush->setPosition(p);
  if (!onPet()) {
    hairParticle->setVisible(false);
    return;
  }
  if (steps_ >= kBrushSteps && rules_.quietWhenFull) return;
  // The system restarts only as the hair turns from hidden to visible, not at each move.
  if (!hairParticle->isVisible()) {
    hairParticle->setVisible(true);
    hairParticle->resetSystem();
  }
  // Stopping at 255 keeps the fill within 1: 51 steps give 0.2, 255 give exactly 1.
  if (done() || steps_ >= kBrushSteps) return;
  ++steps_;
  bar_->setFill(brushProgress());
}

void BrushTask::release() {
  if (!held() || !enabled) return;
  AudioEngine& audio = AudioEngine::getInstance();
  audio.stopAllEffects();
  panel.putBack(brush);
  stage_->hidebar();
  hairParticle->setVisible(false);
  if (steps_ < kBrushSteps) return;
  // Once done() holds, move adds no steps, so later releases return above and the finish does not
  // repeat.
  steps_ = 0;
  enabled = true;
  stage_->showtooltick(panel.tick);
  stage_->BabyGetshappy();
  stage_->hidebar();
  if (rules_.soundAfterFinish) audio.playEffect("sounds/task complete task.mp3");
}

}  // namespace care
