/*
 * Creates the spiders, hands them to the swarm and sets them moving. A hanging spider's action
 * sequence ends by calling drop again, so each fall draws new random values, while the crawlers
 * repeat fixed rounds that have to end at the rotation they began with.
 */
#include "game/stages/kit/HangingSpiders.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Random.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/FrameAnimation.h"

namespace kit {

using namespace engine;

namespace {

constexpr const char* kSpiderSheet = "cleaningscene/panda/spiders/spideranimation.plist";

}  // namespace

void HangingSpiders::build(Node* layer, Node* back, Size win, const SpiderLayout& layout, PestSwarm& swarm) {
  // The name is built from the swarm's present count, so each spider must join the swarm before
  // the next name is asked for; otherwise two would share one.
  auto nextName = [&] { return layout.listName + "." + std::to_string(swarm.left() + 1); };
  for (int i = 1; layout.hanging && i <= 3; ++i) {
    // This position only holds until the first drop, which draws its own. The draw still uses up a
    // random number.
    Sprite* spider = game::addSprite(layer, nextName(), "cleaningscene/panda/spiders/spider.png",
                                     startPoint(win), layout.hangingZ);
    const Size ss = spider->getContentSize();
    Sprite* thread = game::addSprite(spider, "thread", "cleaningscene/panda/spiders/spider_white line.png",
                                     {ss.width / 2, ss.height / 2}, -1);
    thread->setAnchorPoint({0.5f, 0});  // the thread rises above the spider
    swarm.add(spider);
    if (layout.firstDropNextFrame)
      spider->runAction(CallFuncN::create([win](Node* n) { drop(n, win); }));
    else
      drop(spider, win);
  }

  // The frames must be in the cache before a crawler is created from one of them by name.
  SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSpiderSheet);
  auto crawler = [&](float rotation) {
    Sprite* s = Sprite::createWithSpriteFrameName("Insects_spider_animation0001.png");
    s->setName(nextName());
    s->setScale(0.8f);
    s->setRotation(rotation);
    back->addChild(s, layout.crawlerZ);
    s->runAction(FrameAnimation::forever(4, "Insects_spider_animation000%d.png", 0.25f));
    swarm.add(s);
    return s;
  };
  // The turns add up from -45: plus 135 is 90, plus 90 is 180, and RotateTo brings it back to -45
  // for the next round. Place fixes the starting point each time.
  crawler(-45)->runAction(RepeatForever::create(Sequence::create(
      {Place::create(layout.crawler1[0]), MoveTo::create(4.5f, layout.crawler1[1]), RotateBy::create(0.5f, 135),
       MoveTo::create(4.3f, layout.crawler1[2]), RotateBy::create(0.5f, 90), MoveTo::create(4.5f, layout.crawler1[0]),
       RotateTo::create(0.5f, -45)})));
  // Half a turn out and half a turn back cancel, so each round starts at rotation 0 again.
  crawler(0)->runAction(RepeatForever::create(Sequence::create(
      {Place::create(layout.crawler2[0]), MoveTo::create(5.3f, layout.crawler2[1]), RotateBy::create(0.5f, 180),
       MoveTo::create(4.5f, layout.crawler2[0]), RotateBy::create(0.5f, -180)})));
}

Vec2 HangingSpiders::startPoint(Size win) {
  const float W = win.width;
  // For a width of 640 this gives x from 112 to 560.
  return {static_cast<float>(randomUnit()) * 0.7f * W + 0.175f * W, win.height + 100};
}

Vec2 HangingSpiders::endPoint(Size win) {
  // 448 to 544 points on the design width.
  const float W = win.width;
  return {0, static_cast<float>(randomUnit()) * 0.15f * W + 0.7f * W};
}

void HangingSpiders::drop(Node* spider, Size win) {
  const Vec2 s = startPoint(win);
  const Vec2 e = endPoint(win);
  spider->setPosition(s);
  // Clears whatever still moves the spider, so two drops never run on it together.
  spider->stopAllActions();
  const float down = 1 + 1.5f * static_cast<float>(randomUnit());
  const float up = 2 + 3 * static_cast<float>(randomUnit());
  // Both moves keep s.x, so the path is vertical. win is captured by value because the callback
  // runs after this call has returned.
  spider->runAction(Sequence::create({MoveTo::create(down, {s.x, e.y}), MoveTo::create(up, s),
                                      CallFuncN::create([win](Node* n) { drop(n, win); })}));
}

}  // namespace kit
