/*
 * Lets the player take a blow dryer from its panel and hold it over a tuft of hair until a
 * progress bar fills. Touch moves only decide whether the air hits the tuft; the per-frame
 * callback adds the progress, so holding still works too. Release puts everything back and gives
 * the tick if the bar was full.
 */
#include "game/stages/care/BlowDryerTask.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"

namespace care {

using namespace engine;

void BlowDryerTask::build(kit::StageScene* stage, kit::ProgressBar* bar, Node* layer, Node* body,
                          const BlowDryerLayout& layout, const BlowDryerRules& rules) {
  stage_ = stage;
  bar_ = bar;
  body_ = body;
  layout_ = layout;
  rules_ = rules;

  tuft = game::addSprite(body, "hairTuft", layout.tuftFile, layout.tuftAt, layout.tuftZ);
  panel.build(layer, layout.panel);
  dryer = game::addSprite(layer, "blowDryer", "carescene/pugdog/dryer.png", layout.panel.home, layout.dryerZ);
  dryer->setVisible(false);
  dryer->setTag(0);

  air = ParticleSystem::create("carescene/dryer.plist");
  air->setName("blowDryerParticle");
  air->setPosition(layout.airAt);
  air->setRotation(layout.airRotation);
  air->setStartColor(layout.air);
  air->setEndColor(layout.air);
  air->stopSystem();
  dryer->addChild(air, 1);

  // The callback captures this task, so the task has to live as long as the stage keeps calling
  // it.
  stage->everyFrame([this](float dt) { frame(dt); });
}

bool BlowDryerTask::touchPanel(Vec2 p) {
  if (!enabled || !panel.touched(p)) return false;
  AudioEngine::getInstance().playEffect("sounds/tool_pick_up.mp3");
  dryer->setVisible(true);
  panel.panel->setVisible(false);
  dryer->setTag(1);
  dryer->runAction(RotateTo::create(0.2f, 0));
  dryer->runAction(ScaleTo::create(0.2f, 1));
  AudioEngine::getInstance().playEffect("sounds/level 1_shaver.mp3", true);
  if (!done()) {
    stage_->showbar();
    // Progress survives an early release, so the bar resumes where it stood.
    bar_->setFill(progress_);
  }
  air->resetSystem();
  return true;
}

void BlowDryerTask::move(Vec2 p) {
  if (!held() || !enabled) return;
  dryer->setPosition(p);
  if (kit::HitTest::worldPointOn(p + kNozzle, tuft)) {
    // Start the flutter only on entering the tuft; otherwise every move would stack another
    // endless action on it.
    if (!blowing_)
      tuft->runAction(RepeatForever::create(Sequence::create({RotateTo::create(0.1f, 5), RotateTo::create(0.1f, 0)})));
    blowing_ = true;
  } else {
    stopFlutter();
  }
}

void BlowDryerTask::stopFlutter() {
  blowing_ = false;
  tuft->stopAllActions();
  // The tuft settles back exactly where it grows.
  tuft->setRotation(0);
}

void BlowDryerTask::frame(float dt) {
  // With countsAtFull a progress of exactly 1 still gets one more step. Either way the last step
  // may overshoot 1.
  const bool room = rules_.countsAtFull ? progress_ <= 1 : progress_ < 1;
  if (!blowing_ || done() || !room) return;
  progress_ += dt * kPerSecond;
  bar_->setFill(progress_);
}

void BlowDryerTask::release() {
  if (!held() || !enabled) return;
  // The 0.2 s turn and growth from touchPanel may still be running and would overwrite the resting
  // pose set below.
  dryer->stopAllActions();
  dryer->setTag(0);
  dryer->setPosition(layout_.panel.home);
  dryer->setScale(layout_.restScale);
  dryer->setRotation(layout_.restRotation);
  AudioEngine::getInstance().stopAllEffects();
  stage_->hidebar();
  air->stopSystem();
  stopFlutter();
  dryer->setVisible(false);
  panel.panel->setVisible(true);
  if (progress_ < 1) return;
  progress_ = 0;
  enabled = true;
  stage_->showtooltick(panel.tick);
  stage_->BabyGetshappy();
}

}  // namespace care
