/*
 * Joins the kit's pieces into the layer that stage scenes derive from. A scene calls beginStage,
 * builds its own figure, bars and tools, then calls finishStage, which needs the bar and the
 * more-apps button to exist. A finished tool goes through completeTask to showtooltick, which
 * flies the tick and reports it to the completion counter, and that counter reveals the next
 * button. The rules given at construction steer the reactions along the way.
 */
#include "game/stages/kit/StageScene.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "game/frontend/SelectionScene.h"
#include "game/shell/AnalyticsManager.h"
#include "game/stages/kit/FrameAnimation.h"
#include "game/stages/kit/PatientVoice.h"
#include "game/stages/kit/RandomWanderer.h"
#include "game/stages/kit/TaskTick.h"

namespace kit {

using namespace engine;

// The goal is read from the member, because the parameter has been moved from; this works since
// rules is declared, and so initialised, before completion.
StageScene::StageScene(StageRules stageRules) : rules(std::move(stageRules)), completion(rules.tickGoal) {}

bool StageScene::beginStage(const std::string& backgroundFile) {
  if (!Layer::init()) return false;
  AnalyticsManager::getinstance()->SendAnalyticsInfo(rules.analyticsName);
  // Rebuilt from the rules as they stand now, so a tickGoal changed in a derived constructor still
  // counts.
  completion = StageCompletion(rules.tickGoal);
  character = SelectionScene::characterseleted;
  winSize = Director::getInstance()->getWinSize();
  backdrop.build(this, winSize, backgroundFile);
  return true;
}

void StageScene::finishStage() {
  hidebar();
  setTouchEnabled(true);
}

// The set must hold at least one touch.
Vec2 StageScene::touchPoint(const TouchSet& touches) { return touches.front()->getLocation(); }

void StageScene::LipsStartBlink() { figure.chatter(); }

void StageScene::BabyGetshappy() {
  if (rules.smileStays) {
    figure.lipsNormal->stopAllActions();
    figure.lipsHappy->setVisible(true);
  } else {
    figure.smile(rules.happySeconds);
  }
  // PlayCatSound is virtual, so a scene's own version is the one that runs after the delay.
  runAction(Sequence::create({DelayTime::create(rules.voiceDelay), CallFunc::create([this] { PlayCatSound(); })}));
}

void StageScene::PlayCatSound() {
  if (sparkle) sparkle->resetSystem();
  PatientVoice::play(character);
}

void StageScene::PlayToolComingSound() { AudioEngine::getInstance().playEffect("sounds/tool_comes in-1.mp3"); }

void StageScene::showbar() { bar.show(topBar.moreAppsButton); }

void StageScene::hidebar() { bar.hide(topBar.moreAppsButton); }

void StageScene::showtooltick(Sprite* tick) {
  if (TaskTick::landed(tick)) return;
  if (rules.tickMakesHappy) BabyGetshappy();
  AudioEngine::getInstance().playEffect("sounds/task complete task.mp3");
  // Marked at the start of the flight, not at its end, so a second call during that second is
  // turned away and cannot count the task twice.
  tick->setTag(1);
  TaskTick::fly(tick, winSize);
  completion.addTick(topBar.nextButton);
}

Animate* StageScene::Animation(int count, const std::string& format, float delay, bool restore) {
  return FrameAnimation::make(count, format, delay, restore);
}

Vec2 StageScene::getrandompoint() { return RandomWanderer::point(winSize); }

void StageScene::movetorandompoint(Node* node) { RandomWanderer::wander(node, winSize); }

void StageScene::everyFrame(std::function<void(float)> hook) {
  // Tested before the push: afterwards the list is never empty and the updates would not be
  // switched on.
  if (frameHooks_.empty()) scheduleUpdate();
  frameHooks_.push_back(std::move(hook));
}

void StageScene::update(float dt) {
  // A hook must not call everyFrame, since growing the vector would invalidate this loop.
  for (const auto& hook : frameHooks_) hook(dt);
}

void StageScene::completeTask(int& counter, Sprite* tick) {
  AudioEngine::getInstance().playEffect("sounds/task complete task.mp3");
  // The caller's own counter is cleared even when the tick has landed before and showtooltick does
  // nothing.
  counter = 0;
  showtooltick(tick);
}

}  // namespace kit
