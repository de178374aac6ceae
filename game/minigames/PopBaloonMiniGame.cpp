/*
 * Releases balloons on a timer and answers taps on them. A balloon carries its type as its node
 * tag and stays in the bubbles list only while it can be popped: it leaves by floating out of
 * sight or by a tap, which hands its type and position on for the sound, the bar step and the
 * type's show. The running flag gates both spawning and popping. The random choices draw from one
 * shared source, so the order of the draws is part of the behaviour.
 */
#include "game/minigames/PopBaloonMiniGame.h"

#include <cstdio>
#include <functional>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "game/minigames/Random.h"
#include "game/shell/Nodes.h"

using namespace engine;

namespace {

constexpr const char* kStar = "popbaloonminigame/star_for particle.png";

// The pattern must hold exactly one integer conversion; a result over 95 characters is cut short.
std::string numbered(const char* pattern, int n) {
  char buf[96];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

// The burst colour of each type; the bomb (4) and the helicopter (5) have no burst.
bool hasBurst(int type) { return type == 1 || type == 2 || type == 3 || type == 6; }

Color4F burstColour(int type) {
  auto c = [](int r, int g, int b) {
    return Color4F{static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255, 1};
  };
  switch (type) {
    case 1: return c(255, 248, 215);
    case 2: return c(255, 24, 23);
    case 3: return c(91, 247, 7);
    case 6: return c(255, 211, 68);
    default: return c(255, 255, 255);
  }
}

struct StarFlight {
  Vec2 from, to;  // offsets from the popped balloon
};
// The first star holds its place, while three drift 20 left and three 20 right, each of these
// rising 60, so the group fans out.
constexpr StarFlight kStarFlights[7] = {
    {{0, 0}, {0, 0}},        {{-20, -10}, {-40, 50}}, {{-40, 10}, {-60, 70}}, {{-60, -20}, {-80, 40}},
    {{20, 20}, {40, 80}},    {{40, -30}, {60, 30}},   {{60, 30}, {80, 90}},
};

// Odd or even from a draw scaled to 0..999998: how every either-or choice of this game is made.
bool oddDraw(float r) { return static_cast<long>(static_cast<double>(r) * 999999) % 2 != 0; }

}  // namespace

float PopBaloonMiniGame::r() { return Utilities::Random::getInstance()->getRandomZerotoOne(); }

Scene* PopBaloonMiniGame::scene() { return game::sceneWith<PopBaloonMiniGame>(); }

PopBaloonMiniGame* PopBaloonMiniGame::create() { return createObject<PopBaloonMiniGame>(); }

bool PopBaloonMiniGame::init() {
  game::MiniGameLook look = game::MiniGameLook::popBalloons();
  // Set before initGame receives the look. With 40 steps a pop is worth 100 / 40 = 2.5 %, so 39
  // steps reach at most 97.5 %, still below the 99 % win test.
  look.stepCount = stepCount;
  if (!initGame(look)) return false;
  SpriteFrameCache& frames = SpriteFrameCache::getInstance();
  // Both frame sheets must be in the cache before the first bird or helicopter pops, because their
  // sprites are created by frame name.
  frames.addSpriteFramesWithFile("popbaloonminigame/animations/birdanimation.plist");
  frames.addSpriteFramesWithFile("popbaloonminigame/animations/copteranimation.plist");

  Sprite* background = Sprite::create("popbaloonminigame/bg.jpg");
  background->setName("background");
  background->setPosition(320, 480);
  addChild(background, 0);

  // This kit's pieces share z 5, so build order is draw order: the backdrop goes first to lie
  // under the bar and the close button, and the dialog is built last to lie on top.
  buildWinBackdrop();
  buildBar();
  buildBanner();
  buildCloseButton();

  starBurst = ParticleSystem::create("popbaloonminigame/starparticle.plist");
  starBurst->setName("starBurst");
  starBurst->setPosition(320, 480);
  addChild(starBurst, 3);
  // Kept silent until a pop restarts it; without this a burst would play as the screen opens.
  starBurst->stopSystem();
  starBurst->setStartSize(5);
  starBurst->setEndSize(15);
  starBurst->setBlendFunc({kBlendOne, kBlendOneMinusSrcAlpha});

  buildStarCounter();
  buildGreatJobDialog();
  setItemList(&bubbles);

  StartMiniGame();
  setTouchEnabled(true);
  setKeypadEnabled(true);
  return true;
}

void PopBaloonMiniGame::StartMiniGame() {
  running = true;
  // The rate is in balloons per second, so its inverse is the interval: 1.0 gives one balloon each
  // second, 2.0 would give one every half second.
  schedule([this](float) { SpawnBubble(); }, 1.0f / spawnRate, "SpawnBubble");
}

Vec2 PopBaloonMiniGame::getrandompoint() {
  const float W = winSize.width;
  const float x = r() * 0.63f * W + 0.2f * W;
  // The first balloon's picture stands in for every type. Half its height below the edge puts the
  // balloon's top level with the bottom of the screen; with no texture the start is y 0.
  const Texture2D* first = TextureCache::getInstance().addImage("popbaloonminigame/baloons/1.png");
  const float height = first ? first->getContentSize().height : 0;
  return {x, -height / 2};
}

float PopBaloonMiniGame::getMoveTime() { return r() * 4 + 4; }

// Uses four random draws in a fixed order: type, start x, bend and flight time.
void PopBaloonMiniGame::SpawnBubble() {
  if (!running) return;
  const float H = winSize.height;
  // A draw of 0.5 becomes 499999, which leaves 1 when divided by 6, so the type is 2.
  const int type = static_cast<int>(static_cast<long>(static_cast<double>(r()) * 999999) % kBalloonTypes) + 1;
  const Vec2 start = getrandompoint();

  Sprite* balloon = Sprite::create(numbered("popbaloonminigame/baloons/%d.png", type));
  balloon->setName("bubbles." + std::to_string(++spawned));
  balloon->setPosition(start);
  addChild(balloon, 2, type);
  bubbles.pushBack(balloon);
  // Stays invisible until the flight starts; the zero-length ScaleTo beside the curve then brings
  // it to full size at once.
  balloon->setScale(0);

  // The curve bends to whichever side a fresh point's x says: odd right, even left.
  const bool bendRight = static_cast<long>(getrandompoint().x) % 2 != 0;
  // Both ends share the start's x and only the second control point lies 300 to the side, so the
  // balloon swings out and comes back. With H 960 and a start at -50 it ends at 1110, above the
  // top edge.
  BezierConfig path;
  path.controlPoint1 = start;
  path.controlPoint2 = {start.x + (bendRight ? 300.0f : -300.0f), H / 2};
  path.endPosition = {start.x, start.y + H + 200};
  const float seconds = getMoveTime();
  // A balloon that floats off the top without being popped leaves the game there.
  balloon->runAction(Speed::create(
      Sequence::create({Spawn::create({BezierTo::create(seconds, path), ScaleTo::create(0, 1)}),
                        CallFuncN::create([this](Node* n) {
                          if (!game::outOfSight(n)) return;
                          // Leaves the list along with the layer, so the touch loop never meets a
                          // balloon that has already flown away.
                          bubbles.eraseObject(static_cast<Sprite*>(n));
                          n->removeFromParent();
                        })}),
      1));
  // A separate endless action, since the flight has an end. After the first round it sways between
  // -15 and 15 degrees, 1.5 seconds each way.
  balloon->runAction(RepeatForever::create(
      Sequence::create({RotateTo::create(1.5f, 15), RotateBy::create(0.75f, -15), RotateBy::create(0.75f, -15)})));
}

void PopBaloonMiniGame::onTouchesBegan(const TouchSet& touches) {
  if (touches.empty()) return;
  const Vec2 p = touches.front()->getLocation();
  // The balloons live in the layer, which moves while the screen shakes.
  const Vec2 local = convertToNodeSpace(p);

  // Last added first: of two overlapping balloons the one on top pops.
  for (size_t i = bubbles.size(); running && i-- > 0;) {
    Sprite* balloon = bubbles[i];
    if (!balloon->getBoundingBox().containsPoint(local)) continue;
    GenerateReward(balloon->getTag(), balloon->getPosition());
    // Ends the flight and the sway, so the flight's own removal step cannot run during the pop
    // animation.
    balloon->stopAllActions();
    balloon->runAction(Sequence::create(
        {ScaleTo::create(0.1f, balloon->getScale() + 0.1f), DelayTime::create(0.1f), ScaleTo::create(0, 0),
         RemoveSelf::create()}));
    // Off the list at once, though the sprite lives on for about 0.2 seconds: a second tap on it
    // cannot score again.
    bubbles.eraseAt(i);
    break;
  }

  // Outside the running test, so the thanks button still answers after the win. It gets the screen
  // point, not the layer's own.
  touchLeaveButtons(p);
}

// The sound, burst and bar step come at once, while most shows wait 0.2 seconds, just as long as
// the popped balloon takes to swell and vanish. The bomb's show does not wait.
void PopBaloonMiniGame::GenerateReward(int type, Vec2 at) {
  const float W = winSize.width, H = winSize.height;
  PlayBubbleDestroySound();
  if (hasBurst(type)) {
    // One emitter serves every type, so a new pop recolours it before restarting it.
    starBurst->setStartColor(burstColour(type));
    starBurst->setEndColor(burstColour(type));
    starBurst->resetSystem();
  }
  stepBar(type == kBombType ? -1 : +1);

  auto after = [](float seconds, std::function<void()> fn) {
    return Sequence::create({DelayTime::create(seconds), CallFunc::create(std::move(fn))});
  };
  // Sprites added here start hidden, so the caller's action sequence must include a Show.
  auto show = [this, at](const std::string& name, Sprite* s) {
    s->setName(name);
    s->setPosition(at);
    s->setVisible(false);
    addChild(s, 3);
    return s;
  };

  switch (type) {
    case 1:
      for (const StarFlight& f : kStarFlights) {
        Sprite* star = show("rewardStar", Sprite::create(kStar));
        star->setPosition(at + f.from);
        star->setScale(0.6f);
        star->runAction(Sequence::create({DelayTime::create(0.2f), Show::create(), MoveTo::create(0.5f, at + f.to),
                                          MoveBy::create(0.5f, {0, -200}), Hide::create(), RemoveSelf::create()}));
      }
      // Run once on the layer, not by each star, or the sound would play seven times over.
      runAction(after(0.2f, [this] { PlayStarsSound(); }));
      break;
    case 2:
    case 6: {
      const bool duck = type == 2;
      Sprite* toy = show(duck ? "duck" : "toyCar", Sprite::create(duck ? "popbaloonminigame/animations/duck.png"
                                                                        : "popbaloonminigame/animations/car_toy.png"));
      toy->setFlipX(oddDraw(r()));
      toy->runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create([this, duck] {
                                         if (duck) PlayDuckSound();
                                         else PlayCarSound();
                                       }),
                                       Show::create(), MoveBy::create(0.5f, {0, 50}), MoveBy::create(3, {0, -H}),
                                       game::removeWhenOutOfSight()}));
      break;
    }
    case 3: {
      Sprite* bird = show("bird", Sprite::createWithSpriteFrameName("bird flappying_animation0001.png"));
      // Screen width plus the bird's own width clears the far edge from any spot on screen: with W
      // 640 and a bird 100 wide, one starting at x 640 ends at -100, wholly outside.
      const float span = W + bird->getContentSize().width;
      const bool left = oddDraw(r());
      bird->setFlipX(left);
      bird->runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create([this] { PlayBirdSound(); }),
                                        Show::create(), MoveBy::create(3, {left ? -span : span, 0}),
                                        game::removeWhenOutOfSight()}));
      bird->runAction(RepeatForever::create(Animation(6, "bird flappying_animation000%d.png", 1.0f / 15, false)));
      break;
    }
    case 5: {
      Sprite* copter = show("copter", Sprite::createWithSpriteFrameName("copter_animation0001.png"));
      const float span = W + copter->getContentSize().width;
      const bool left = oddDraw(r());
      // The opposite of the bird's rule: the helicopter is mirrored when it flies right, the bird
      // when it flies left.
      copter->setFlipX(!left);
      copter->runAction(Sequence::create({DelayTime::create(0.2f), CallFunc::create([this] { PlayCopterSound(); }),
                                          Show::create(), MoveBy::create(3, {left ? -span : span, H / 2}),
                                          game::removeWhenOutOfSight()}));
      copter->runAction(RepeatForever::create(Animation(3, "copter_animation000%d.png", 0.04f, false)));
      break;
    }
    case kBombType: {
      AudioEngine::getInstance().playEffect("popbaloonminigame/bird-crash.mp3");
      Sprite* boom = Sprite::create("popbaloonminigame/boom_text.png");
      boom->setName("boomText");
      boom->setPosition(at);
      boom->setScale(0.5f);
      addChild(boom, 3);
      boom->runAction(
          Sequence::create({ScaleTo::create(0.2f, 1), DelayTime::create(0.2f), ScaleTo::create(0, 0), RemoveSelf::create()}));
      // Shakes the whole layer for 0.2 seconds. The moves go to absolute places and end at the
      // origin, so overlapping shakes leave no offset behind.
      runAction(Sequence::create({MoveTo::create(0.05f, {0, 10}), MoveTo::create(0.05f, {0, 0}),
                                  MoveTo::create(0.05f, {0, 10}), MoveTo::create(0.05f, {0, 0})}));
      break;
    }
    default:
      break;
  }
  // Set in the same call that restarted the burst, before another frame is drawn, so it shows at
  // the popped balloon.
  starBurst->setPosition(at);
}

Animate* PopBaloonMiniGame::Animation(int count, const char* format, float delay, bool restoreOriginalFrame) {
  // The engine prefix is needed because this method's name hides the class's. Frame numbers start
  // at 1, and the "000%d" patterns used here keep four digits only up to 9.
  engine::Animation* animation = engine::Animation::create();
  for (int i = 1; i <= count; ++i) animation->addSpriteFrameWithName(numbered(format, i));
  animation->setDelayPerUnit(delay);
  animation->setRestoreOriginalFrame(restoreOriginalFrame);
  return Animate::create(animation);
}

void PopBaloonMiniGame::PlayBubbleDestroySound() {
  // Spends one draw before the show draws its direction, so moving this call would change which
  // way the toys fly for the same random sequence.
  AudioEngine::getInstance().playEffect(oddDraw(r()) ? "popbaloonminigame/bubbleblow1.mp3"
                                                     : "popbaloonminigame/bubbleblow2.mp3");
}
void PopBaloonMiniGame::PlayDuckSound() { AudioEngine::getInstance().playEffect("popbaloonminigame/duck_sound.mp3"); }
void PopBaloonMiniGame::PlayBirdSound() { AudioEngine::getInstance().playEffect("popbaloonminigame/birdsound.mp3"); }
void PopBaloonMiniGame::PlayCopterSound() { AudioEngine::getInstance().playEffect("popbaloonminigame/copter.mp3"); }
void PopBaloonMiniGame::PlayCarSound() { AudioEngine::getInstance().playEffect("popbaloonminigame/car_horn.mp3"); }
void PopBaloonMiniGame::PlayStarsSound() {
  AudioEngine::getInstance().playEffect("popbaloonminigame/task complete task.mp3");
}
