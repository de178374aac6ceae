/*
 * Holds the one-shot effects on the target node: each create() stores its argument, if there is
 * one, and execute() applies it using target_, which must be set by then.
 */
#include "engine/actions/ActionInstant.h"

#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

Show* Show::create() { return createObject<Show>(); }
void Show::execute() { target_->setVisible(true); }

Hide* Hide::create() { return createObject<Hide>(); }
void Hide::execute() { target_->setVisible(false); }

ToggleVisibility* ToggleVisibility::create() { return createObject<ToggleVisibility>(); }
// Reads the state when it runs, not when it is created, so two toggles in a row cancel out.
void ToggleVisibility::execute() { target_->setVisible(!target_->isVisible()); }

FlipX* FlipX::create(bool flip) { return createObject<FlipX>(flip); }
void FlipX::execute() {
  if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlipX(flip_);
}

FlipY* FlipY::create(bool flip) { return createObject<FlipY>(flip); }
void FlipY::execute() {
  if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlipY(flip_);
}

Place* Place::create(Vec2 position) { return createObject<Place>(position); }
void Place::execute() { target_->setPosition(position_); }

CallFunc* CallFunc::create(std::function<void()> fn) { return createObject<CallFunc>(std::move(fn)); }
void CallFunc::execute() {
  // An empty std::function would throw when called, so it counts as nothing to do.
  if (fn_) fn_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> fn) { return createObject<CallFuncN>(std::move(fn)); }
void CallFuncN::execute() {
  if (fn_) fn_(target_);
}

RemoveSelf* RemoveSelf::create() { return createObject<RemoveSelf>(); }
// Keep this the last statement: the removal can stop this action and clear target_.
void RemoveSelf::execute() { target_->removeFromParent(); }

}  // namespace engine
