/*
 * Builds the star counter of a screen and plays the show in which a star flies to it.
 * startStarFlyBack only animates; when the star arrives, its call-back runs catchUpStarCounter,
 * which turns touches on and shows the stored count. The number on display comes from storage each
 * time, so stars have to be saved before the catch-up.
 */
#include "game/shell/StarCounter.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/shell/Stars.h"

namespace game {

using namespace engine;

StarCounter StarCounter::build(Node* layer, const StarCounterLook& look, int defaultStars) {
  StarCounter c;
  c.background = Sprite::create(look.background);
  c.background->setName("starCounter");
  c.background->setPosition(look.position);
  layer->addChild(c.background, 5);
  // An empty picture name means a counter without a plus button.
  if (!look.plusButton.empty()) {
    c.plusButton = Sprite::create(look.plusButton);
    c.plusButton->setName("plusButton");
    c.plusButton->setPosition(153.74188f, 33.84955f);
    c.background->addChild(c.plusButton, 1);
  }
  c.label = Label::create("", look.font);
  c.label->setName("starCount");
  c.label->setAnchorPoint({0.5f, 0.5f});
  c.label->setPosition(99.16708f, 27.162292f);
  c.background->addChild(c.label);
  c.show(storedStars(defaultStars));
  return c;
}

void StarCounter::show(int stars) {
  if (!label) return;
  label->setString(std::to_string(stars));
  // Between the star icon and the plus button there is room for about two digits at the usual
  // size; a longer count shrinks to fit rather than spill over them.
  constexpr float kScale = 0.7f, kRoom = 52;
  // The content size ignores the label's scale, so the usual scale is applied by hand. A width of
  // 60 gives 42 and keeps 0.7; a width of 100 gives 70, so the scale drops to 0.52 and the text
  // fills exactly 52.
  const float width = label->getContentSize().width * kScale;
  label->setScale(width > kRoom ? kScale * kRoom / width : kScale);
}

void startStarFlyBack(Layer* layer, StarCounter& counter, const StarFlyBackLook& look) {
  Sprite* star = Sprite::create(look.starPicture);
  star->setName("flyingStar");
  star->setPosition(332.0554f, 412.02612f);
  layer->addChild(star, 5);
  star->runAction(ScaleTo::create(0, 1.25f));
  // The screen outlives its star's flight only as long as it runs; the call-back goes with the scene.
  StarCounter* target = &counter;
  // Copied because the call-back runs 2.2 s later (0.7 + 1.5), when the caller's look may be gone.
  // The counter is held by address only and must stay where it is until then.
  StarFlyBackLook catchUp = look;
  star->runAction(Sequence::create({DelayTime::create(0.7f), MoveTo::create(1.5f, look.target), Hide::create(),
                                    CallFunc::create([layer, target, catchUp] { catchUpStarCounter(layer, *target, catchUp); })}));
  // Three turns of 0.5 s last as long as the 1.5 s flight, and the shared 0.7 s delay makes move,
  // spin and shrink start together.
  star->runAction(Sequence::create({DelayTime::create(0.7f), Repeat::create(RotateBy::create(0.5f, 359), 3)}));
  star->runAction(Sequence::create({DelayTime::create(0.7f), ScaleTo::create(1.5f, 0.5f)}));
  if (look.overlay && look.overlayDuringFlight) look.overlay->setVisible(true);
}

void catchUpStarCounter(Layer* layer, StarCounter& counter, const StarFlyBackLook& look) {
  if (look.overlay) {
    // The overlay stays for one more second and then hides; without that option it is made visible
    // and left so.
    if (look.hideOverlayAfterCatchUp) look.overlay->runAction(Sequence::create({DelayTime::create(1.0f), Hide::create()}));
    else look.overlay->setVisible(true);
  }
  layer->setTouchEnabled(true);
  counter.background->runAction(Sequence::create({ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f)}));
  // Reads the saved count instead of adding one, so an award of several stars shows in full.
  counter.show(storedStars(look.catchUpDefault));
  AudioEngine::getInstance().playEffect(look.completeSound);
}

}  // namespace game
