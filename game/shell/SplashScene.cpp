/*
 * Shows one centred picture and, after a delay run as an action on the layer itself, cuts to the
 * main menu.
 */
#include "game/shell/Nodes.h"
#include "game/shell/SplashScene.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "game/shell/SceneFlow.h"

using namespace engine;

Scene* SplashScene::scene() { return game::sceneWith<SplashScene>(); }

SplashScene* SplashScene::create() { return createObject<SplashScene>(); }

bool SplashScene::init() {
  if (!Layer::init()) return false;
  winSize = Director::getInstance()->getWinSize();
  background = Sprite::create("splash/bg.png");
  background->setName("background");
  background->setPosition(winSize.width / 2, winSize.height / 2);
  addChild(background, 0);
  // The action runs on the same layer that the call-back captures, so the pending switch is tied
  // to that layer.
  runAction(Sequence::create({DelayTime::create(3.0f), CallFunc::create([this] { changeScene(); })}));
  setTouchEnabled(false);
  return true;
}

void SplashScene::changeScene() { game::switchTo("MenuScene"); }
