/*
 * Gives each arrow two separate actions: an endless pulse without the flash tag, started in add,
 * and a one-shot flash that carries it. Stopping by tag therefore ends a flash and leaves the
 * pulse running. look_ picks whether add, flash and hideAll work through visibility or opacity.
 */
#include "game/stages/kit/HintArrows.h"

#include "engine/actions/Actions.h"

namespace kit {

using namespace engine;

Sprite* HintArrows::add(Node* parent, Vec2 at, int z, const std::string& listName, const std::string& file) {
  Sprite* arrow = Sprite::create(file);
  arrow->setName(listName + "." + std::to_string(arrows_.size() + 1));
  arrow->setPosition(at);
  arrow->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 0.8f), ScaleTo::create(0.5f, 1)})));
  if (look_ == Look::Hidden) arrow->setVisible(false);
  else arrow->setOpacity(0);
  parent->addChild(arrow, z);
  arrows_.pushBack(arrow);
  return arrow;
}

void HintArrows::flash(float seconds) {
  for (Sprite* arrow : arrows_) {
    arrow->stopActionByTag(kFlashTag);
    FiniteTimeAction* flash =
        look_ == Look::Hidden
            ? static_cast<FiniteTimeAction*>(Sequence::create({Show::create(), DelayTime::create(seconds), Hide::create()}))
            : Sequence::create({FadeIn::create(0), DelayTime::create(seconds), FadeOut::create(0)});
    flash->setTag(kFlashTag);
    arrow->runAction(flash);
  }
}

void HintArrows::showAndFade(float seconds) {
  for (Sprite* arrow : arrows_) {
    arrow->stopActionByTag(kFlashTag);
    arrow->setVisible(true);
    Action* flash = Sequence::create({FadeIn::create(0), DelayTime::create(seconds), FadeOut::create(0)});
    // Both kinds of flash carry the same tag, so either replaces the other and hideAll can stop
    // both.
    flash->setTag(kFlashTag);
    arrow->runAction(flash);
  }
}

void HintArrows::hideAll() {
  for (Sprite* arrow : arrows_) {
    // A flash begun in this very frame has not shown yet; it must not show after the hide.
    arrow->stopActionByTag(kFlashTag);
    if (look_ == Look::Hidden) arrow->setVisible(false);
    else arrow->setOpacity(0);
  }
}

// With Look::Hidden, flash only switches visibility, so opacity 0 keeps the arrow unseen through
// it. i counts from 0 and must be below size().
void HintArrows::retire(size_t i) { arrows_[i]->setOpacity(0); }

}  // namespace kit
