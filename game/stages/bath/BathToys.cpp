/*
 * Runs the bath's free play: bubbles that rise and pop, a duck that opens the toy tray, and toys
 * dragged from the tray into the tub. A touch on a tray toy either makes a draggable copy or, if
 * the toy is locked, remembers it until the finger lifts; a plain tap then asks for a reward video
 * and Unlockitem shows the result. The tray's vertical scale is its open or closed state.
 * buildToyTray must run first, as it stores the scene, and the star burst must exist before an
 * unlock is shown.
 */
#include "game/stages/bath/BathToys.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "game/shell/ALX.h"
#include "game/shell/InventoryManager.h"
#include "game/shell/Nodes.h"
#include "game/stages/bath/BathScene.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using bath::area;
using bath::bobbing;
using bath::kBubble;
using bath::kPickUp;
using kit::HitTest;

namespace {

// Design space unless said otherwise.
constexpr Vec2 kTrayAt{569.31f, 520.98f};
constexpr Vec2 kToyListAt{494.98f, 312.08f};
constexpr Size kToyListView{200, 450};
constexpr Size kToyListContent{200, 1200};
constexpr Vec2 kToyListStart{0, -600};
constexpr Vec2 kTrayHitAt{570.006f, 535.806f};
constexpr Vec2 kTrayOkAt{4, 610};           // in the tray
constexpr Vec2 kTrayUpAt{79.36f, 591.20f};  // in the tray
constexpr Vec2 kTrayDownAt{567.57f, 270.41f};
constexpr Vec2 kTubAt{311.58f, 337.36f};
constexpr Vec2 kDuckAt{63.74f, 697.94f};
constexpr Vec2 kTubHandAt{287.50f, 394.22f};
constexpr Vec2 kDuckHintAt{66.00f, 584.93f};
constexpr float kArrowStep = 150;
constexpr size_t kTubCapacity = 3;
constexpr float kBubbleSpawnSeconds = 2;
constexpr float kBubbleRiseSeconds = 10;
// Toy number 3..6 -> the item that unlocks it.
constexpr ITEM kToyItems[4] = {TOY_ITEM_1, TOY_ITEM_2, TOY_ITEM_3, TOY_ITEM_4};
// Toys 1 and 2 are free and have no entry in kToyItems. Test this before indexing with toy - 3,
// which would be negative for them.
bool lockable(int toy) { return toy >= 3 && toy <= 6; }
std::string toyFile(int toy) { return "BathScene/toys/" + std::to_string(toy) + ".png"; }

// The duck's hint ends with a bounce: a scale whose timeline overshoots and settles like a dropped ball.
class BouncedScaleTo : public ScaleTo {
 public:
  static BouncedScaleTo* create(float duration, float scale) { return createObject<BouncedScaleTo>(duration, scale, scale); }
  // The end is set to exactly 1, so rounding in the curve cannot leave the duck slightly off its
  // size.
  void update(float t) override { ScaleTo::update(t >= 1 ? 1 : bounceOut(t)); }

 private:
  // Four arcs of one parabola, with dips to 0.75, 0.9375 and 0.984375 between the touches at 1. At
  // t = 0.5 the second arc gives 7.5625 * 0.04545² + 0.75 = 0.766, so a scale going from 1.2 to 1
  // stands at about 1.047.
  static float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
      t -= 1.5f / 2.75f;
      return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
      t -= 2.25f / 2.75f;
      return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
  }
};

}  // namespace

void BathToys::buildToyTray(BathScene* scene) {
  scene_ = scene;
  toyTray = game::addSprite(scene_, "toyTray", "BathScene/scroll bar_bg.png", kTrayAt, 4);
  // Tray-space places are taken while the tray still stands at full height.
  toyList = ScrollView::create(kToyListView);
  toyList->setName("toyList");
  toyList->setDirection(ScrollView::Direction::Vertical);
  toyList->setContentSize(kToyListContent);
  toyList->setPosition(toyTray->convertToNodeSpace(kToyListAt));
  toyTray->addChild(toyList);
  Node* content = toyList->getContainer();
  content->setName("toyListContent");
  // Content y grows upwards, so the loop starts with toy 6 at the bottom and ends with toy 1 on
  // top. The step is one and a half picture heights plus 50: after a picture 100 high at y 50, the
  // next one sits at 250.
  float y = 50;
  for (int toy = 6; toy >= 1; --toy) {
    Sprite* s = game::addSprite(content, "trayToys." + std::to_string(7 - toy), toyFile(toy), {20, y}, 0);
    // Placed by the corner, so the running y stacks them with even gaps.
    s->setAnchorPoint({0, 0});
    // The tag carries the toy's number to the drag copy, the tub toy and the unlock request.
    s->setTag(toy);
    Sprite* icon = game::addSprite(s, "videoIcon", "common/video ad_icon.png", {85, 30}, 1);
    // Lets getChildByTag(1) find the icon. Its visibility is also the lock itself: touchTrayToy
    // treats a toy with a visible icon as locked.
    icon->setTag(1);
    icon->setScale(0.7f);
    icon->setVisible(lockable(toy) && !InventoryManager::getInstance()->CheckitemUnLock(kToyItems[toy - 3]));
    trayToys.pushBack(s);
    y += 1.5f * s->getContentSize().height + 50;
  }
  toyList->setContentOffset(kToyListStart);
  trayOkButton = game::addSprite(toyTray, "trayOkButton", "BathScene/toys/scroll_ok button.png", kTrayOkAt, 1);
  trayUpArrow = game::addSprite(toyTray, "trayUpArrow", "BathScene/arrow_up.png", kTrayUpAt, 0);
  trayDownArrow = game::addSprite(toyTray, "trayDownArrow", "BathScene/arrow_up.png", toyTray->convertToNodeSpace(kTrayDownAt), 0);
  trayDownArrow->setFlipY(true);
  // Belongs to the scene and not to the tray, so it keeps its size when the tray is squashed flat.
  // Users must therefore also ask whether the tray is showing.
  trayHitArea = area(scene_, "trayHitArea", {150, 450}, kTrayHitAt, 1, true);
  // Closed means a vertical scale of 0, which toyTrayShowing and toyTrayFullyOpen read.
  toyTray->setScale(1, 0);
}

void BathToys::buildToyCorner() {
  tubArea = area(scene_, "tubArea", {400, 225}, kTubAt, 1, true);
  duckToy = game::addSprite(scene_, "duckToy", toyFile(3), kDuckAt, 1);
  tubHand = game::addSprite(scene_, "tubHand", "BathScene/hand.png", kTubHandAt, 1);
  tubHand->setFlipY(true);
  tubHand->setVisible(false);
  tubHand->runAction(bobbing(20));
  duckHint = game::addSprite(scene_, "duckHint", "BathScene/toyhand.png", kDuckHintAt, 1);
  duckHint->setRotation(40);
  duckHint->setOpacity(0);
  // Now and then the duck and a hand remind the player that the duck belongs in the tub.
  duckToy->runAction(RepeatForever::create(Sequence::create(
      {DelayTime::create(10), ScaleTo::create(0.5f, 1.2f), BouncedScaleTo::create(0.5f, 1)})));
  duckHint->runAction(RepeatForever::create(Sequence::create(
      {DelayTime::create(20), FadeIn::create(0), DelayTime::create(2), FadeOut::create(0)})));
  // Runs beside the 22 s fade cycle. duckPickUp hides the hint by visibility, so both go on unseen
  // afterwards.
  duckHint->runAction(bobbing(30));
}

// Brush and glass call this without asking whether the tray is open; on a closed tray the scale
// just runs from 0 to 0.
void BathToys::closeToyTray() {
  toyTray->runAction(ScaleTo::create(0.2f, 1, 0));
  scene_->topBar.nextButton->setVisible(true);
}

void BathToys::openToyTray() {
  toyTray->runAction(ScaleTo::create(0.5f, 1, 1));
  scene_->topBar.nextButton->setVisible(false);
}

bool BathToys::toyTrayFullyOpen() const { return toyTray->getScaleY() >= 1; }

// True as well during opening and closing, so at a scale of 0.5 the tray takes touches though it
// is not fully open.
bool BathToys::toyTrayShowing() const { return toyTray->getScaleY() > 0; }

// Starts one bubble and books the next in 2 s, so a single call keeps them coming. With a 10 s
// rise, about five are on their way at a time. A bubble that gets to the top unpopped destroys
// itself.
void BathToys::SpawnBubble() {
  const Vec2 start = getrandompoint();
  Sprite* bubble = game::addSprite(scene_, "risingBubbles." + std::to_string(++bubblesRisen), kBubble, start, 2);
  bubble->setScale(0.2f);
  risingBubbles.pushBack(bubble);
  bubble->setColor(generateLightColorFrom(generateDarkColor()));
  const float scale = GetRandomScale();
  bubble->runAction(Sequence::create(
      {Spawn::create({ScaleTo::create(kBubbleRiseSeconds, scale),
                      MoveTo::create(kBubbleRiseSeconds, {start.x, start.y + scene_->winSize.height + 200})}),
       CallFuncN::create([this](Node* n) { DestroyBubble(n); })}));
  // Booked on the scene and not on the bubble; otherwise popping a bubble would stop its actions
  // and end the chain.
  scene_->runAction(Sequence::create({DelayTime::create(kBubbleSpawnSeconds), CallFunc::create([this] { SpawnBubble(); })}));
}

Vec2 BathToys::getrandompoint() {
  // Spans 0.1 to 1.0 of the width: in a window 640 wide, a random 0 gives 64 and 0.5 gives 352.
  const float x = static_cast<float>(randomUnit()) * 0.9f * scene_->winSize.width + 0.1f * scene_->winSize.width;
  return {x, -Sprite::create(kBubble)->getContentSize().height};
}

float BathToys::GetRandomScale() { return static_cast<float>(randomUnit()) * 1.5f + 0.5f; }

Color3B BathToys::generateDarkColor() {
  // Colours are only looks: the system's generator, so the game's own sequence stays untouched.
  Color3B c;
  // Draws again while the channels sum to 250 or less, which keeps near-black bubbles out: (80,
  // 80, 90) is refused, (80, 80, 91) passes.
  do {
    c = {static_cast<uint8_t>(engine::systemRandom32() & 0xFF), static_cast<uint8_t>(engine::systemRandom32() & 0xFF),
         static_cast<uint8_t>(engine::systemRandom32() & 0xFF)};
  } while (c.r + c.g + c.b <= 250);
  return c;
}

Color3B BathToys::generateLightColorFrom(Color3B c) {
  // Adds in int and caps before narrowing; 240 becomes 255 instead of wrapping round to 14.
  auto lighter = [](uint8_t v) { return static_cast<uint8_t>(std::min(255, v + 30)); };
  return {lighter(c.r), lighter(c.g), lighter(c.b)};
}

// Takes the bubble out of the list as well as the scene; left in the list, it could still be hit
// by popBubbles.
void BathToys::DestroyBubble(Node* bubble) {
  risingBubbles.eraseObject(static_cast<Sprite*>(bubble));
  bubble->removeFromParent();
}

void BathToys::PlayBubbleDestroySound() { AudioEngine::getInstance().playEffect("sounds/baby bath_bubble pop 2.mp3"); }

void BathToys::popBubbles(Vec2 p) {
  for (Sprite* bubble : risingBubbles) {
    if (!bubble->getBoundingBox().containsPoint(p)) continue;
    // Ends the rise together with its closing DestroyBubble, leaving the one below to remove the
    // bubble. Removal waits for the action, so the list does not change while this loop walks it.
    bubble->stopAllActions();
    bubble->runAction(Sequence::create({ScaleTo::create(0.2f, bubble->getScale() + 0.25f),
                                        CallFunc::create([this] { PlayBubbleDestroySound(); }),
                                        CallFuncN::create([this](Node* n) { DestroyBubble(n); })}));
  }
}

void BathToys::duckPickUp() {
  AudioEngine::getInstance().playEffect("sounds/duck.mp3");
  duckToy->setTag(1);
  tubHand->setVisible(true);
  duckHint->setVisible(false);
}

void BathToys::duckRelease() {
  duckToy->setTag(0);
  tubHand->setVisible(false);
  // Tested before the next line sends the duck home, because the place where it was dropped
  // decides whether the tray opens.
  if (tubArea->getBoundingBox().containsPoint(duckToy->getPosition())) openToyTray();
  duckToy->setPosition(kDuckAt);
}

bool BathToys::touchTrayToy(Vec2 p) {
  // One toy at a time: a second finger takes nothing while a copy is being dragged.
  if (draggedToy || !toyTrayShowing() || !trayHitArea->getBoundingBox().containsPoint(p)) return false;
  // The toys sit in the scrolling content, so the point has to be converted for the scroll
  // position to count.
  const Vec2 inList = toyList->getContainer()->convertToNodeSpace(p);
  for (Sprite* toy : trayToys) {
    if (!toy->getBoundingBox().containsPoint(inList)) continue;
    if (toy->getChildByTag(1)->isVisible()) {
      lockedTrayToy = toy;  // the video waits for the tap to end: a drag only scrolls the list
      return true;
    }
    AudioEngine::getInstance().playEffect(kPickUp);
    // Set before createToyDraggable, which hides this tray toy while its copy is out.
    pickedTrayToy = toy;
    createToyDraggable(toy->getTag(), p);
    // The finger now carries the toy, not the list.
    toyList->releaseTouch();
    return true;
  }
  return false;
}

void BathToys::createToyDraggable(int toy, Vec2 point) {
  // A copy on the scene can leave the list and the tray; the original stays in its place and
  // dropToy shows it again.
  draggedToy = game::addSprite(scene_, "draggedToy", toyFile(toy), point, 4);
  draggedToy->setScale(1);
  draggedToy->setTag(toy);
  pickedTrayToy->setVisible(false);
  tubHand->setVisible(true);
}

// The copy's own position decides whether it fell in the tub, while the new tub toy appears at the
// finger. Outside the tub the copy just vanishes.
void BathToys::dropToy(Vec2 p) {
  if (tubArea->getBoundingBox().containsPoint(draggedToy->getPosition())) createTubToys(draggedToy->getTag(), p);
  pickedTrayToy->setVisible(true);
  draggedToy->removeFromParent();
  // Must be null again, since touchTrayToy refuses a new toy while this is set.
  draggedToy = nullptr;
  tubHand->setVisible(false);
}

void BathToys::createTubToys(int toy, Vec2 point) {
  // New toys go to the end, so entry 0 is the oldest: dropping a fourth toy removes the first.
  while (tubToys.size() >= kTubCapacity) {
    tubToys[0]->removeFromParent();
    tubToys.eraseAt(0);
  }
  Sprite* s = game::addSprite(scene_, "tubToys." + std::to_string(tubToyCount + 1), toyFile(toy), point, 1);
  s->setScale(1);
  ++tubToyCount;
  // Every other toy sets off the other way, facing where it swims.
  const bool flipped = tubToyCount % 2 == 0;
  const float left = 0.2f * scene_->winSize.width, right = 0.8f * scene_->winSize.width;
  // In a window 640 wide, the first toy heads for x 128 and then 512, and the second does the
  // reverse. Both stay at the height where they were dropped.
  const Vec2 first{flipped ? right : left, point.y}, second{flipped ? left : right, point.y};
  s->setFlipX(flipped);
  // Each leg gets its own time between 40 and 50 s, so toys dropped together do not swim in step.
  const float firstSeconds = 40 + 10 * static_cast<float>(randomUnit());
  const float secondSeconds = 40 + 10 * static_cast<float>(randomUnit());
  s->runAction(RepeatForever::create(Sequence::create({MoveTo::create(firstSeconds, first), FlipX::create(!flipped),
                                                       MoveTo::create(secondSeconds, second), FlipX::create(flipped)})));
  s->runAction(RepeatForever::create(
      Sequence::create({RotateTo::create(1.5f, 3), RotateTo::create(0.75f, 0), RotateTo::create(0.75f, -3)})));
  tubToys.pushBack(s);
  // A toy nearer the front of the tub (lower) is drawn over those behind it.
  for (Sprite* other : tubToys)
    if (other != s && other->getPositionY() > s->getPositionY()) s->setLocalZOrder(other->getLocalZOrder() + 1);
}

void BathToys::tapTubToy(Vec2 p) {
  for (Sprite* toy : tubToys) {
    if (!toy->getBoundingBox().containsPoint(p)) continue;
    toy->runAction(Sequence::create({ScaleTo::create(0.1f, 0.8f), ScaleTo::create(0.1f, 1)}));
    PlayRandomToySound();
    // One toy answers a tap, even where several overlap.
    return;
  }
}

void BathToys::PlayRandomToySound() {
  // The parity of a number below 100 picks the sound: 0.375 gives 37 and sound 2, 0.4 gives 40 and
  // sound 1.
  const int n = static_cast<int>(std::floor(randomUnit() * 100)) % 2 + 1;
  AudioEngine::getInstance().playEffect("sounds/toysound" + std::to_string(n) + ".mp3");
}

void BathToys::touchTrayArrows(Vec2 p) {
  if (!toyTrayShowing()) return;
  Node* content = toyList->getContainer();
  if (HitTest::touchedInParent(trayDownArrow, p)) {
    AudioEngine::getInstance().playEffect("sounds/btnsound.mp3");
    // Tested before the move, in steps of 150. From the start at -600 the up arrow goes through
    // -450, -300 and -150 to 0 and stops; the down arrow goes back the same way and stops at -600,
    // which is below the limit.
    if (content->getPositionY() > -500) content->runAction(MoveBy::create(0.5f, {0, -kArrowStep}));
  }
  if (HitTest::touchedInParent(trayUpArrow, p)) {
    AudioEngine::getInstance().playEffect("sounds/btnsound.mp3");
    if (content->getPositionY() < 0) content->runAction(MoveBy::create(0.5f, {0, kArrowStep}));
  }
}

void BathToys::Unlockitem() {
  // A video that was not asked for here (or already paid) unlocks nothing.
  // The unlock itself was saved by the video bridge the moment the video ended; this only shows it.
  if (!pendingUnlockToy) return;
  Sprite* toy = pendingUnlockToy;
  toy->getChildByTag(1)->setVisible(false);
  // Cleared once shown, so a second call for the same video returns at the top.
  pendingUnlockToy = nullptr;
  pendingUnlockItem = -1;
  const Size s = toy->getContentSize();
  // Tray toys are anchored at their corner, so half the picture's size is added to centre the
  // burst on the toy.
  starBurst->setPosition(HitTest::worldPosition(toy) + Vec2(s.width / 2, s.height / 2));
  starBurst->resetSystem();
  AudioEngine::getInstance().playEffect("sounds/NailParticles.mp3");
}

void BathToys::buildStarBurst() {
  starBurst = ParticleSystem::create("common/particle/starparticle.plist");
  starBurst->setName("starBurst");
  const Size win = scene_->winSize;
  starBurst->setPosition({win.width / 2, win.height / 2});
  starBurst->setStartColor({1.0f, 0.843f, 0, 1.0f});
  starBurst->setEndColor({1.0f, 0.843f, 0, 1.0f});
  // Built silent; Unlockitem moves it to the toy and restarts it with resetSystem.
  starBurst->stopSystem();
  scene_->addChild(starBurst, 10);
}

void BathToys::endListTouch(Touch* touch) {
  toyList->touchEnded(touch);
  // A finger that moved was scrolling, so a drag that began on a locked toy asks for nothing.
  if (lockedTrayToy && !toyList->isTouchMoved()) {
    // Locked toys are numbered 3 to 6, so the index stays within 0 to 3; toy 5 gives TOY_ITEM_3.
    // The item is stored before the request because didWatchedFullVideo compares the paid one with
    // it.
    pendingUnlockItem = kToyItems[lockedTrayToy->getTag() - 3];
    pendingUnlockToy = lockedTrayToy;
    // The toy's unlock goes with the request. Every touch asks again (no repeat guard): the reward
    // is the same toy however often it is asked for.
    ALX::sharedALX()->showRewardedVideo(VideoReward{0, pendingUnlockItem}, nullptr);
  }
  lockedTrayToy = nullptr;
}
