/*
 * Raises random pop-ups in the free holes of a grid and moves the bar up or down for each one
 * tapped. GeneratePopups runs on a timer, makes the sprite a child of its hole and lists it in
 * popups; the sprite's own action takes it down again and ends in DestroyPopup. A tap goes through
 * GenerateReward to the same DestroyPopup, so hole and list are cleared together either way. The
 * tag from the table links these steps: it marks a hole as busy, tells bombs from animals and
 * selects the burst colour.
 */
#include "game/shell/Nodes.h"
#include "game/minigames/HammerMiniGame.h"

#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// The number of rows that share a tag is its weight in the draw. Such rows need the same burst
// colour, because burstOf stops at the first match.
struct Kind {
  const char* picture;
  int tag;
  Color3B burst;  // unused for the bomb: it bursts nothing
};

// Index = the kind drawn: rabbits come up most often, hamsters least; a quarter are bombs.
constexpr Kind kKindTable[HammerMiniGame::kKinds] = {
    {"hammerminigame/WhackPet_rabbit.png", 1, {226, 140, 54}},
    {"hammerminigame/WhackPet_rabbit.png", 1, {226, 140, 54}},
    {"hammerminigame/WhackPet_rabbit.png", 1, {226, 140, 54}},
    {"hammerminigame/WhackPet_pig.png", 2, {201, 21, 202}},
    {"hammerminigame/WhackPet_pig.png", 2, {201, 21, 202}},
    {"hammerminigame/WhackPet_hamster.png", 3, {220, 188, 12}},
    {"hammerminigame/bomb.png", HammerMiniGame::kBombTag, {}},
    {"hammerminigame/bomb.png", HammerMiniGame::kBombTag, {}},
};

// Burst colour by tag.
Color3B burstOf(int tag) {
  for (const Kind& k : kKindTable)
    if (k.tag == tag) return k.burst;
  return Color3B::white();
}

// In the layer's space, rows from top to bottom and each row from right to left: index 0 is the
// top right hole, 8 the bottom left.
constexpr Vec2 kHolePositions[HammerMiniGame::kHoles] = {
    {532.0586f, 430.59595f},  {320.43054f, 430.59595f}, {107.78948f, 430.59595f},
    {532.15356f, 209.61272f}, {320.43054f, 209.61272f}, {107.78948f, 209.61272f},
    {532.0586f, -12.967155f}, {320.43054f, -12.967155f}, {107.78948f, -12.967155f},
};

double r() { return randomUnit(); }

Color4F opaque(Color3B c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; }

}  // namespace

// Like kindTag, this indexes the table unchecked, so the kind has to be 0 to 7. A tag is not a
// kind here: tag 5 is the bomb, but row 5 is the hamster.
const char* HammerMiniGame::kindPicture(int kind) { return kKindTable[kind].picture; }
int HammerMiniGame::kindTag(int kind) { return kKindTable[kind].tag; }

Scene* HammerMiniGame::scene() { return game::sceneWith<HammerMiniGame>(); }

HammerMiniGame* HammerMiniGame::create() { return createObject<HammerMiniGame>(); }

bool HammerMiniGame::init() {
  spawnRate = 1.0f;
  stepCount = 20;
  // With 20 steps a hit moves the bar by 100 / 20 = 5 points.
  game::MiniGameLook look = game::MiniGameLook::fruitsKit(stepCount, 0.7f);
  look.barAcrossTop = true;
  look.barY = 800;
  look.barZ = 1;
  look.bannerZ = 3;
  look.closeZ = 1;
  look.backdropDuringFlight = true;
  if (!initGame(look)) return false;

  Sprite* background = Sprite::create("hammerminigame/WhackPet_Bg.jpg");
  background->setName("background");
  background->setPosition(320, 480);
  addChild(background, 0);

  // A pop-up sits between the back of its hole and the front, so it seems to climb out of it.
  holes.clear();
  for (int i = 0; i < kHoles; ++i) {
    const std::string name = "holes." + std::to_string(i + 1);
    Sprite* hole = Sprite::create("hammerminigame/tower_front.png");
    hole->setName(name);
    hole->setPosition(kHolePositions[i]);
    addChild(hole, 3);
    Sprite* back = Sprite::create("hammerminigame/tower_back.png");
    back->setName(name + ".back");
    back->setPosition(100.9483f, 323.19208f);
    // Order inside a hole: the back at -3, a pop-up at -1, then the hole's own front picture.
    hole->addChild(back, -3);
    holes.pushBack(hole);
  }

  buildBar();
  buildBanner();
  buildCloseButton();
  buildWinBackdrop();
  buildStarCounter();
  buildGreatJobDialog();

  starBurst = ParticleSystem::create("hammerminigame/starparticle.plist");
  starBurst->setName("starBurst");
  starBurst->setPosition(320, 480);
  starBurst->setStartSize(5);
  starBurst->setEndSize(25);
  starBurst->setBlendFunc(BlendFunc::normal());
  addChild(starBurst, 3);
  starBurst->stopSystem();

  // The base class pauses the pop-ups in this list at the win, so those still up stay where they
  // are.
  setItemList(&popups);
  StartMiniGame();
  setKeypadEnabled(true);
  setTouchEnabled(true);
  return true;
}

void HammerMiniGame::StartMiniGame() {
  // spawnRate has to be above 0. It also speeds up each pop-up's action: at 2, one would come
  // every 0.5 s and stay for 1.2 s instead of 2.4 s.
  schedule([this](float) { GeneratePopups(); }, 1 / spawnRate, "GeneratePopups");
  running = true;
}

// A hole is recognised as taken by its children's tags alone, so anything else added to a hole,
// such as the back or the boom text, must not get a tag from 1 to 5.
bool HammerMiniGame::busy(Node* hole) {
  for (Node* child : hole->getChildren())
    if (child->getTag() >= 1 && child->getTag() <= kBombTag) return true;
  return false;
}

void HammerMiniGame::GeneratePopups() {
  if (!running) return;
  bool anyFree = false;
  for (Sprite* hole : holes) anyFree = anyFree || !busy(hole);
  // Without this check the loop below would never end once all nine holes are taken.
  if (!anyFree) return;
  Sprite* hole = nullptr;
  do {
    // A draw of 0.5 gives 49, and 49 % 9 = 4, the middle hole. A busy hole costs a further draw.
    hole = holes.at(static_cast<size_t>(static_cast<int>(r() * 99) % kHoles));
  } while (busy(hole));

  // A draw of 0.5 gives 39, and 39 % 8 = 7, a bomb.
  const Kind& kind = kKindTable[static_cast<int>(r() * 79) % kKinds];
  Sprite* popup = Sprite::create(kind.picture);
  popup->setName("popups." + std::to_string(++raised));
  popup->setPosition(kHidden);
  hole->addChild(popup, -1, kind.tag);
  popups.pushBack(popup);

  // The whole visit takes 0.2 + 2 + 0.2 = 2.4 s at rate 1. A pop-up tapped earlier is removed
  // before the final callback is reached.
  popup->runAction(Speed::create(
      Sequence::create({MoveTo::create(0.2f, kMouth), DelayTime::create(2), MoveTo::create(0.2f, kHidden),
                        CallFuncN::create([this](Node* n) { DestroyPopup(n); })}),
      spawnRate));
  hole->runAction(ScaleTo::create(0.1f, 0.95f, 1));
}

void HammerMiniGame::DestroyPopup(Node* popup) {
  // Leaving the list and the hole may drop the last references, and the pop-up is still needed in
  // between.
  RefPtr<Node> keep(popup);
  if (Node* hole = popup->getParent()) hole->runAction(ScaleTo::create(0.1f, 1, 1));
  for (size_t i = 0; i < popups.size(); ++i)
    if (popups.at(i) == popup) {
      popups.eraseAt(i);
      break;
    }
  popup->removeFromParent();
}

void HammerMiniGame::onTouchesBegan(const TouchSet& touches) {
  if (touches.empty()) return;
  const Vec2 p = touches.front()->getLocation();
  if (running) {
    for (Sprite* popup : popups) {
      Node* hole = popup->getParent();
      // The box is in the hole's space, so the touch is converted per hole; this also allows for
      // the hole's squeeze and a shaking layer.
      if (!popup->getBoundingBox().containsPoint(hole->convertToNodeSpace(p))) continue;
      RefPtr<Sprite> keep(popup);
      GenerateReward(popup->getTag(), hole);
      DestroyPopup(popup);
      // Needed because DestroyPopup has just changed the list being walked; it also limits a tap
      // to one pop-up.
      break;
    }
  }
  // Tried even after a hit and after the win, so the buttons do not depend on running.
  touchLeaveButtons(p);
}

void HammerMiniGame::GenerateReward(int tag, Node* hole) {
  AudioEngine& audio = AudioEngine::getInstance();
  if (tag == kBombTag) {
    audio.playEffect("hammerminigame/bird-crash.mp3");
    stepBar(-1);
    gameBar->runAction(Sequence::create({ScaleTo::create(0.1f, 1, 0.8f), ScaleTo::create(0.1f, 1, 0.9f)}));
    Sprite* boom = Sprite::create("hammerminigame/boom_text.png");
    boom->setName("boomText");
    boom->setPosition(kMouth);
    boom->setScale(0.5f);
    // Placed above the hole's front, and without a tag, so the text does not keep the hole busy.
    hole->addChild(boom, 1);
    boom->runAction(Sequence::create({ScaleTo::create(0.2f, 1), DelayTime::create(0.2f), ScaleTo::create(0, 0)}));
    // Shakes the whole layer twice in 0.2 s and ends at the origin, so no offset is left behind.
    runAction(Sequence::create({MoveTo::create(0.05f, {0, 10}), MoveTo::create(0.05f, {0, 0}),
                                MoveTo::create(0.05f, {0, 10}), MoveTo::create(0.05f, {0, 0})}));
  } else {
    stepBar(+1);
    const Color4F colour = opaque(burstOf(tag));
    starBurst->setStartColor(colour);
    starBurst->setEndColor(colour);
    starBurst->resetSystem();
    audio.playEffect("hammerminigame/fruits-collect2.mp3");
  }
  // Where the burst shows next: at the mouth of the hole.
  starBurst->setPosition(hole->convertToWorldSpace(kMouth));
}
