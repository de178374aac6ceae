/*
 * Hides six germs at random spots in an ear picture and draws them through a small clip window
 * that a lens carries along. A touch is tested against the germs first and then becomes the lens's
 * target; update() glides the lens there and the window follows. Each kill raises huntProgress and
 * the static bar, and an empty germ list ends the hunt and switches scenes.
 */
#include "game/stages/care/XraySkeleton.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/shell/Nodes.h"
#include "game/shell/SceneFlow.h"
#include "game/stages/care/PandaCareScene.h"
#include "game/stages/care/GermGame.h"

using namespace engine;

MiniGameBarLayer* XraySkeleton::barlayer = nullptr;

Scene* XraySkeleton::scene() {
  Scene* s = Scene::create();
  s->addChild(XraySkeleton::create());
  // The bar draws above the hunt, outside its window.
  barlayer = MiniGameBarLayer::create();
  barlayer->setName("barlayer");
  s->addChild(barlayer, 1);
  return s;
}

XraySkeleton* XraySkeleton::create() { return createObject<XraySkeleton>(); }

XraySkeleton::~XraySkeleton() {
  // A hunt dropped before it is won leaves no bar behind for the next one.
  if (barlayer && barlayer->getParent() == nullptr) barlayer = nullptr;
}

bool XraySkeleton::init() {
  if (!Layer::init()) return false;
  winSize = Director::getInstance()->getWinSize();
  game::addSprite(this, "background", "carescene/panda/earminigame/ear-minigame_bg.jpg",
                  {winSize.width / 2, winSize.height / 2}, 0);
  lens = game::addSprite(this, "lens", "carescene/panda/earminigame/circle.png", {0, 0}, 3);
  // The germs' places come from the game's seeded generator, so that a seeded run replays the same
  // hunt.
  getrandompoint();
  for (const Vec2& at : germPoints) {
    Sprite* germ = game::addSprite(this, "germs." + std::to_string(germs.size() + 1),
                                   "carescene/panda/earminigame/germ/1.png", at, 1);
    germ->runAction(RepeatForever::create(
        Sequence::create({ScaleTo::create(0.7f, 1.2f, 1), ScaleTo::create(0.7f, 1, 1.2f)})));
    germs.pushBack(germ);
  }
  placeWindow();
  scheduleUpdate();
  setTouchEnabled(true);
  return true;
}

// Draws places by trial until six are kept, so a call on a full list adds nothing. On a 640 by 960
// screen x falls in 80 to 559 and y in 120 to 791.
void XraySkeleton::getrandompoint() {
  const auto spanX = static_cast<uint32_t>(0.75f * winSize.width);
  const auto spanY = static_cast<uint32_t>(0.7f * winSize.height);
  while (germPoints.size() < kGerms) {
    const Vec2 c{static_cast<float>(randomDraw31() % spanX) + 0.125f * winSize.width,
                 static_cast<float>(randomDraw31() % spanY) + 0.125f * winSize.height};
    logDebug("x = %f , y = %f", static_cast<double>(c.x), static_cast<double>(c.y));
    const Rect box{c.x, c.y, kGermBox, kGermBox};
    // With (100, 200) kept, (200, 250) is thrown away and (201, 250) stays.
    bool clash = false;
    // Boxes that only touch count as meeting.
    for (const Vec2& q : germPoints) clash = clash || box.intersectsRect({q.x, q.y, kGermBox, kGermBox});
    if (clash) {
      logDebug("have germ on this point *****************");
      continue;
    }
    germPoints.push_back(c);
  }
}

void XraySkeleton::placeWindow() {
  const Size ls = lens->getContentSize();
  clipRect = {lens->getPositionX() - ls.width / 2 + 10, lens->getPositionY() - ls.height / 2 + 10, kWindow, kWindow};
  setClipRect(clipRect);
}

void XraySkeleton::update(float dt) {
  if (lensFollowing) {
    const Vec2 l = lens->getPosition();
    // Covers the share dt of the gap that is left: 120 points away at 1/60 s the lens moves 2
    // points, then a little less each frame.
    lens->setPosition(l + (lensTarget - l) * dt);
  }
  placeWindow();
}

void XraySkeleton::PlayRandomSound() { care::GermGame::PlayRandomSound(); }

void XraySkeleton::KillGerms(Vec2 p) {
  if (won || !lens->getBoundingBox().containsPoint(p)) return;
  for (size_t i = 0; i < germs.size(); ++i) {
    Sprite* germ = germs.at(i);
    if (!germ->getBoundingBox().containsPoint(p)) continue;
    germ->removeFromParent();
    germs.eraseAt(i);
    Sprite* dead = game::addSprite(this, "deadGerm", "carescene/panda/earminigame/deadgerm/1.png", p, 1);
    dead->runAction(FadeTo::create(1, 0));
    PlayRandomSound();
    huntProgress += 1.0f / kGerms;
    if (barlayer) barlayer->setBarScale(huntProgress);
    // One tap kills one germ even where two overlap; the index is not used again after the erase.
    break;
  }
  if (!germs.empty()) return;
  // The end is read from the list, since six float sums of 1/6 need not give exactly 1. The flag
  // keeps taps during the fade from switching scenes twice.
  won = true;
  barlayer = nullptr;
  logDebug("germs minigame completd............");
  PandaCareScene::flagearminigame = false;
  game::switchTo("PandaCareScene", game::fade(1));
}

void XraySkeleton::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touches.front()->getLocation();
  // Tested while the lens still stands where it was, so a tap outside it kills nothing and just
  // calls the lens over.
  KillGerms(p);
  lensTarget = p;
  lensFollowing = true;
}

void XraySkeleton::onTouchesMoved(const TouchSet& touches) { lensTarget = touches.front()->getLocation(); }

void XraySkeleton::onTouchesEnded(const TouchSet& /*touches*/) { lensFollowing = false; }
