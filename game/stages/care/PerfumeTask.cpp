/*
 * Runs one hold-to-dry task from the panel tap to the final tick. touchPanel() swaps the panel for
 * the perfume and starts spray, sound and eyes; each move() carries the perfume and may take one
 * step in cleandust(); release() ends the hold and, once the counter is spent, finishes the task.
 * The hidden dust sprite's opacity is the real counter, dryProgress_ mirrors it for the bar, and
 * the perfume's tag tells whether it is held. build() has to come first, since the other methods
 * use the sprites and pointers it sets.
 */
#include "game/stages/care/PerfumeTask.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"

namespace care {

using namespace engine;

PerfumeLayout PerfumeLayout::at(Vec2 at, kit::TickSpot tick) {
  PerfumeLayout layout;
  layout.panel = {.name = "perfumePanel",
                  .file = "carescene/trixie/perfume_panel.png",
                  .start = at,
                  .home = at,
                  .z = 1,
                  .tickName = "perfumeTick",
                  .tickAt = tick};
  return layout;
}

void PerfumeTask::build(kit::StageScene* stage, kit::ProgressBar* bar, kit::PatientFigure* figure, Node* layer,
                        const PerfumeLayout& layout, const PerfumeRules& rules) {
  stage_ = stage;
  bar_ = bar;
  figure_ = figure;
  rules_ = rules;
  home = layout.perfumeHome.value_or(layout.panel.home);
  const Size win = Director::getInstance()->getWinSize();

  panel.build(layer, layout.panel);
  perfume = game::addSprite(layer, "perfume", "carescene/Perfume.png", home, layout.perfumeZ);
  perfume->setScale(layout.perfumeScale);
  perfume->setVisible(false);

  dryerParticle = ParticleSystem::create("carescene/dryer.plist");
  dryerParticle->setName("dryerParticle");
  const Size ps = perfume->getContentSize();
  // In the perfume's own space, as the emitter becomes its child and travels with it: a 100 by 200
  // image gives (20, 170).
  dryerParticle->setPosition({0.2f * ps.width, 0.85f * ps.height});
  dryerParticle->setScale(0.25f);
  dryerParticle->setStartColor(layout.spray);
  dryerParticle->setEndColor(layout.spray);
  dryerParticle->stopSystem();
  perfume->addChild(dryerParticle, 1);

  dust = game::addSprite(layer, "dust", "cleaningscene/dust.png", {0.5013f * win.width, 0.502367f * win.height}, 0);
  dust->setVisible(false);
  dust->setOpacity(255);
}

bool PerfumeTask::touchPanel(Vec2 p) {
  if (!enabled || !panel.touched(p)) return false;
  // A perfume taken up again while it still glides home from the last hold starts from home.
  perfume->stopAllActions();
  panel.pickUp(perfume, home);
  if (rules_.hideTickWhileHeld && done()) panel.tick->setVisible(false);
  // Eyes shut while the perfume is sprayed.
  figure_->closedEyes->pause();
  figure_->closedEyes->setOpacity(255);
  if (!done()) stage_->showbar();
  // The scenes share one bar among their tools, so it is refilled with this task's own progress at
  // each pick-up.
  bar_->setFill(dryProgress_);
  AudioEngine::getInstance().playEffect("sounds/shower.mp3", true);
  dryerParticle->resetSystem();
  if (rules_.rocksBody) {
    Sprite* body = figure_->body;
    body->stopAllActions();
    body->runAction(RepeatForever::create(Sequence::create({RotateTo::create(1, 3.5f), RotateTo::create(1, -3.5f)})));
  }
  return true;
}

void PerfumeTask::move(Vec2 p) {
  if (!held() || (rules_.movesOnlyWhileEnabled && !enabled)) return;
  perfume->setPosition(p);
  cleandust();
}

void PerfumeTask::cleandust() {
  // Stopping at 0 matters: one step more would wrap the 8-bit opacity round to 255 and start the
  // drying again. Fifty-one steps from 255 leave 204 and a bar at 0.2.
  if (dust->getOpacity() == 0 || !dust->getBoundingBox().containsPoint(perfume->getPosition())) return;
  dust->setOpacity(static_cast<uint8_t>(dust->getOpacity() - 1));
  dryProgress_ += 1.0f / kDrySteps;
  bar_->setFill(dryProgress_);
  logDebug("dirtopacity  = %f", static_cast<double>(dust->getOpacity()));
}

void PerfumeTask::release() {
  if (!held() || (rules_.movesOnlyWhileEnabled && !enabled)) return;
  // held() looks for tag 1, so from here on further moves and releases return at once.
  perfume->setTag(0);
  if (rules_.rocksBody) {
    figure_->body->stopAllActions();
    figure_->body->runAction(RotateTo::create(1, 0));
  }
  panel.panel->setVisible(true);
  perfume->setVisible(false);
  perfume->stopAllActions();
  perfume->runAction(MoveTo::create(1, home));
  AudioEngine& audio = AudioEngine::getInstance();
  // Ends the looping shower sound; it has to come before the finish sound below, which it would
  // cut off too.
  audio.stopAllEffects();
  stage_->hidebar();
  dryerParticle->stopSystem();
  if (rules_.hideTickWhileHeld && done()) panel.tick->setVisible(true);
  // The done() test keeps a finished perfume, taken up and put back with the counter at 0, from
  // celebrating again.
  if (dust->getOpacity() != 0 || done()) return;
  perfume->stopAllActions();
  perfume->setPosition(home);
  if (rules_.soundAtFinish) audio.playEffect("sounds/task complete task.mp3");
  stage_->BabyGetshappy();
  enabled = true;
  stage_->showtooltick(panel.tick);
}

}  // namespace care
