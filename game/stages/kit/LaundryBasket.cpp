/*
 * Runs the drag of one garment into a basket. After build, moveIn slides the basket in and opens
 * the way for touchBegan; touchMoved then follows the finger while held() is true and, over the
 * basket's front, swaps the garment for a second sprite that falls in. touchEnded resets the
 * dragged garment whether or not it was dropped.
 */
#include "game/stages/kit/LaundryBasket.h"

#include "engine/audio/AudioEngine.h"
#include "game/stages/kit/HitTest.h"

namespace kit {

using namespace engine;

namespace {
Sprite* sprite(Node* parent, const char* name, const std::string& file, Vec2 at, int z) {
  Sprite* s = Sprite::create(file);
  s->setName(name);
  s->setPosition(at);
  parent->addChild(s, z);
  return s;
}
}  // namespace

void LaundryBasket::build(Node* layer, Node* garmentParent, const BasketLayout& layout) {
  layout_ = layout;
  garment = sprite(garmentParent, "garment", layout.garmentFile, layout.garmentAt, layout.garmentReleaseZ);
  // Back at 1, garment at 2 and front at 3 make the dropped garment appear inside the basket.
  basketBack = sprite(layer, "basketBack", layout.backFile, layout.basketOut, 1);
  garmentInBasket = sprite(layer, "garmentInBasket", layout.inBasketFile, layout.inBasketOut, 2);
  garmentInBasket->setVisible(false);
  basketFront = sprite(layer, "basketFront", layout.frontFile, layout.basketOut, 3);
  guideHand = sprite(layer, "guideHand", layout.handFile, layout.handAt, 3);
  // Anchored at its top left corner, so handAt and the path say where that corner goes.
  guideHand->setAnchorPoint({0, 1});
  guideHand->setVisible(false);
}

void LaundryBasket::moveIn(const std::function<void()>& comingSound) {
  // Set before the slide ends, so the garment can be picked up while the basket is still coming
  // in.
  basketShown = true;
  guideHand->setVisible(true);
  if (comingSound) comingSound();
  basketBack->runAction(MoveTo::create(0.5f, layout_.basketIn));
  basketFront->runAction(MoveTo::create(0.5f, layout_.basketIn));
  garmentInBasket->runAction(MoveTo::create(0.5f, layout_.inBasketArrive));
  // The move of 0 s jumps the hand back to its start before the curve is played again.
  guideHand->runAction(RepeatForever::create(
      Sequence::create({BezierTo::create(1, layout_.handPath), MoveTo::create(0, layout_.handAt)})));
}

bool LaundryBasket::touchBegan(Vec2 p) {
  if (!basketShown || !garment->isVisible() || !HitTest::touchedInParent(garment, p)) return false;
  AudioEngine::getInstance().playEffect("sounds/tool_pick_up.mp3");
  garment->setTag(1);
  garment->setScale(layout_.pickScale);
  garment->setRotation(60);
  garment->getParent()->reorderChild(garment, layout_.garmentZ);
  return true;
}

bool LaundryBasket::touchMoved(Vec2 p) {
  if (!held()) return false;
  garment->setPosition(garment->getParent()->convertToNodeSpace(p));
  // The tag stays 1 after a drop until touchEnded, so the visibility test keeps further moves of
  // the same touch from dropping the garment twice.
  if (!garment->isVisible() || !HitTest::touched(basketFront, p)) return false;

  AudioEngine::getInstance().playEffect("sounds/trash.mp3");
  garment->setVisible(false);

  garmentInBasket->setVisible(true);
  garmentInBasket->setPosition(layout_.dropShowAt);
  // Three turns of 0.333 s take about as long as the 1 s fall; the garment then leaves in 0.5 s.
  garmentInBasket->runAction(Sequence::create(
      {Spawn::create({Repeat::create(RotateBy::create(0.333f, 359), 3), MoveTo::create(1, layout_.dropEndAt)}),
       MoveTo::create(0.5f, layout_.inBasketLeave)}));
  // The 1 s delay matches the fall, so both basket halves leave together with the garment and all
  // are out after 1.5 s.
  for (Sprite* part : {basketBack, basketFront})
    part->runAction(Sequence::create({DelayTime::create(1), MoveTo::create(0.5f, layout_.basketOut)}));

  guideHand->stopAllActions();
  guideHand->setVisible(false);
  return true;
}

void LaundryBasket::touchEnded() {
  if (!held()) return;
  garment->setTag(0);
  garment->setRotation(0);
  garment->setScale(1);
  // Visibility is left alone, so a dropped garment goes home unseen, while one let go elsewhere
  // simply reappears at its old place.
  garment->setPosition(layout_.garmentAt);
  garment->getParent()->reorderChild(garment, layout_.garmentReleaseZ);
}

}  // namespace kit
