/*
 * Drops random items from above the screen and tests each frame whether one has reached the basket
 * the player drags. A timer puts each new item in the list fruits and starts its fall; update
 * passes the listed items to tryCatch, which takes a caught one off the list so that it pays only
 * once. GenerateReward then steps the bar, and the base class declares the win when a finished
 * step ends high enough. Dropping, dragging and catching all check running, which the win sets to
 * false.
 */
#include "game/shell/Nodes.h"
#include "game/minigames/FruitsMiniGame.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// A row's place in the table fixes its item's tag, so the poop has to stay at index 3 to match
// kPoopTag, 4. A row inserted before it would make another item empty the bar.
struct Kind {
  const char* picture;
  float fallTime;  // seconds from above the screen to below it
  Color3B burst;
};

// Index = kind = tag - 1. The poop falls faster: it is the one to dodge.
constexpr Kind kKindTable[FruitsMiniGame::kKinds] = {
    {"fruitsminigame/fruits/apple.png", 5, {255, 0, 0}},
    {"fruitsminigame/fruits/cherries.png", 5, {255, 0, 0}},
    {"fruitsminigame/fruits/gem.png", 5, {139, 0, 139}},
    {"fruitsminigame/fruits/poop.png", 3, {184, 134, 11}},
    {"fruitsminigame/fruits/time.png", 5, {255, 255, 0}},
};

// Played for the poop as well as for the good catches.
constexpr const char* kCollectSound = "fruitsminigame/fruits-collect2.mp3";

// Each call takes a number from the engine's generator, so the count and order of calls decide
// what a seeded run replays.
double r() { return randomUnit(); }

Sprite* place(Node* parent, const char* name, const std::string& file, Vec2 at, int z) {
  Sprite* s = Sprite::create(file);
  s->setName(name);
  s->setPosition(at);
  parent->addChild(s, z);
  return s;
}

// Only its position counts: a point of the basket that catches what falls on it.
Sprite* catchPoint(Node* basket, const char* name, Vec2 at) {
  Sprite* s = Sprite::create();
  s->setName(name);
  s->setContentSize({30, 20});
  s->setPosition(at);
  s->setVisible(false);
  basket->addChild(s);
  return s;
}

// Brings byte channels into the range 0 to 1: the gem's red of 139 becomes about 0.545.
Color4F opaque(Color3B c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; }

}  // namespace

// The kind indexes the table unchecked, so it has to be 0 to 4; a caller holding a tag subtracts 1
// first.
const char* FruitsMiniGame::kindPicture(int kind) { return kKindTable[kind].picture; }
float FruitsMiniGame::kindFallTime(int kind) { return kKindTable[kind].fallTime; }

Scene* FruitsMiniGame::scene() { return game::sceneWith<FruitsMiniGame>(); }

FruitsMiniGame* FruitsMiniGame::create() { return createObject<FruitsMiniGame>(); }

bool FruitsMiniGame::init() {
  // With 25 steps a catch is worth 100 / 25 = 4 points of the bar. The look has to be complete
  // before initGame, which copies it for the build calls.
  game::MiniGameLook look = game::MiniGameLook::fruitsKit(stepCount, 1.5f);
  look.barAcrossTop = false;  // upright on the right edge
  look.barZ = 1;
  look.bannerZ = 3;
  look.closeZ = 1;
  look.backdropDuringFlight = false;  // it only comes up behind the great-job dialog
  if (!initGame(look)) return false;

  place(this, "background", "fruitsminigame/bg.png", {320, 480}, 0);

  // The items fall between the basket's back and front, so a caught one drops into it.
  basketBack = place(this, "basketBack", "fruitsminigame/basket_back.png", {319.54395f, 199.92715f}, 0);
  basketFront = place(this, "basketFront", "fruitsminigame/basket_front.png", {320, 200.69812f}, 3);
  // As children of the front, the points travel with the basket and need no moving of their own.
  // The centre lies 20 points lower than the rims, which stand 47.5 points to either side of it.
  catchCentre = catchPoint(basketFront, "catchCentre", {77.5f, 114.67827f});
  catchRight = catchPoint(basketFront, "catchRight", {125, 134.67827f});
  catchLeft = catchPoint(basketFront, "catchLeft", {30, 134.67827f});

  buildBar();
  buildWinBackdrop();
  buildBanner();
  buildCloseButton();
  buildStarCounter();
  buildGreatJobDialog();

  starBurst = ParticleExplosion::createWithTotalParticles(10);
  starBurst->setName("starBurst");
  starBurst->setStartSize(15);
  starBurst->setEndSize(25);
  starBurst->setPosVar({50, 50});
  starBurst->setDuration(0.25f);
  starBurst->setLife(0);
  starBurst->setLifeVar(0.5f);
  starBurst->setTexture("hammerminigame/particle_texture.png");
  starBurst->setPosition(320, 480);
  addChild(starBurst, 3);
  // Keeps the burst quiet until GenerateReward resets it at a catch.
  starBurst->stopSystem();

  // Hands over the list itself, not its present contents, so items dropped later are paused at the
  // win too.
  setItemList(&fruits);
  StartMiniGame();
  scheduleUpdate();
  setKeypadEnabled(true);
  setTouchEnabled(true);
  return true;
}

void FruitsMiniGame::StartMiniGame() {
  running = true;
  // The win does not remove this timer; the running check in the callback is what ends the drops.
  schedule([this](float) { GenerateFruitAtRandomPoint(); }, kDropInterval, "GenerateFruitAtRandomPoint");
}

Vec2 FruitsMiniGame::GenerateRandomPoint() {
  // On a width of 640 a draw of 0.5 gives 0.375 x 640 + 64 = 304. The margin is 10% on the left
  // and 15% on the right, where the bar stands.
  const float x = static_cast<float>(r() * 0.75 * winSize.width + 0.1 * winSize.width);
  return {x, winSize.height + 50};
}

void FruitsMiniGame::GenerateFruitAtRandomPoint() {
  if (!running) return;
  // The position is drawn before the kind; swapping the two would change the game a seed replays.
  const Vec2 at = GenerateRandomPoint();
  // A draw of 0.5 gives 49, and 49 % 5 = 4, the clock, which then carries tag 5.
  const int kind = static_cast<int>(r() * 99) % kKinds;

  Sprite* item = Sprite::create(kKindTable[kind].picture);
  item->setName("fruits." + std::to_string(++dropped));
  item->setPosition(at);
  addChild(item, 1, kind + 1);
  fruits.pushBack(item);
  // One not caught ends just below the screen, out of sight, and leaves the game there.
  item->runAction(Sequence::create({MoveTo::create(kKindTable[kind].fallTime, {at.x, -item->getContentSize().height}),
                                    CallFuncN::create([this](Node* n) {
                                      if (!game::outOfSight(n)) return;
                                      // Off the list before it leaves the layer, so update never
                                      // tests an item that has gone.
                                      fruits.eraseObject(static_cast<Sprite*>(n));
                                      n->removeFromParent();
                                    })}));
}

void FruitsMiniGame::onTouchesBegan(const TouchSet& touches) {
  if (touches.empty()) return;
  touchLeaveButtons(touches.front()->getLocation());
}

void FruitsMiniGame::onTouchesMoved(const TouchSet& touches) {
  if (touches.empty() || !running) return;
  // Straight under the finger, even off the screen's edge.
  const float x = touches.front()->getLocation().x;
  // Both halves take the same x, or items would no longer drop between them.
  basketFront->setPositionX(x);
  basketBack->setPositionX(x);
}

// Returning right after a catch also protects the loop: tryCatch has just taken an element out of
// fruits.
void FruitsMiniGame::update(float) {
  if (!running) return;
  // At most one catch a frame: two items arriving together go in on two frames.
  for (size_t i = 0; i < fruits.size(); ++i)
    if (tryCatch(fruits.at(i))) return;
}

bool FruitsMiniGame::tryCatch(Sprite* item) {
  const Rect box = item->getBoundingBox();
  auto holds = [&](Sprite* point) {
    // The point is given in the basket's space and the box in the space of the item's parent, so
    // the position goes through world space to make the two comparable.
    const Vec2 world = basketFront->convertToWorldSpace(point->getPosition());
    return box.containsPoint(item->getParent()->convertToNodeSpace(world));
  };

  // Tested before the rims, so an item that covers the centre and a rim at once drops straight in.
  if (holds(catchCentre)) {
    RefPtr<Sprite> keep(item);
    // The item falls on for 0.1 s before it hides; left in the list, it would be caught and paid
    // again on the next frame.
    fruits.eraseObject(item);
    GenerateReward(item->getTag());
    item->runAction(Sequence::create(
        {DelayTime::create(0.1f), Hide::create(), CallFuncN::create([this](Node* n) { DestroyFruit(n); })}));
    return true;
  }
  if (holds(catchRight)) {
    rollIntoBasket(item, -90);
    return true;
  }
  if (holds(catchLeft)) {
    rollIntoBasket(item, 90);
    return true;
  }
  return false;
}

void FruitsMiniGame::rollIntoBasket(Sprite* item, float turnTo) {
  RefPtr<Sprite> keep(item);
  fruits.eraseObject(item);
  GenerateReward(item->getTag());
  // Needs the parent, so it is read before the item leaves the layer.
  const Vec2 world = item->getParent()->convertToWorldSpace(item->getPosition());
  const std::string picture = item->getTextureName();
  item->removeFromParent();

  // A copy behind the basket's front rolls from the rim to the middle.
  Sprite* roll = Sprite::create(picture);
  roll->setName("rollingFruit");
  roll->setPosition(basketFront->convertToNodeSpace(world));
  // Being a child of the basket, the copy follows it if the player drags on during the roll.
  basketFront->addChild(roll, -1);
  const Size basket = basketFront->getContentSize();
  // Runs beside the sequence below, and both take 0.5 s: the turn lasts 0.3 s and the wait 0.2 s,
  // so the copy hides as it reaches the middle.
  roll->runAction(MoveTo::create(0.5f, {basket.width / 2, basket.height / 2}));
  roll->runAction(Sequence::create({RotateTo::create(0.3f, turnTo), DelayTime::create(0.2f), Hide::create(),
                                    CallFuncN::create([this](Node* n) { DestroyFruit(n); })}));
}

void FruitsMiniGame::DestroyFruit(Node* node) { node->removeFromParent(); }

void FruitsMiniGame::GenerateReward(int tag) {
  const bool poop = tag == kPoopTag;
  stepBar(poop ? -1 : +1);
  AudioEngine::getInstance().playEffect(kCollectSound);
  if (poop) gameBar->runAction(Sequence::create({ScaleTo::create(0.1f, 1, 0.8f), ScaleTo::create(0.1f, 1, 0.9f)}));

  const int kind = tag - 1;
  // A tag outside 1 to 5 gets a default colour instead of a read past the table.
  const Color4F colour = kind >= 0 && kind < kKinds ? opaque(kKindTable[kind].burst) : Color4F{};
  starBurst->setPosition(basketFront->getPositionX(), basketFront->getPositionY() + 75);
  starBurst->setStartColor(colour);
  starBurst->setEndColor(colour);
  starBurst->resetSystem();
}
