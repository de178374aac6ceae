/*
 * Shaves tufts of hair by holding a shaver over them. `tufts`, `arrows` and `homes_` run in
 * parallel and nothing is erased, so one index fits all three. Each arrow's opacity is the work
 * left on its tuft: it starts at 255, every move with the blade on the tuft lowers it, and 0 means
 * shaved. `shaveTarget` is the tuft that set off the flakes, and release() reports when the whole
 * set is done.
 */
#include "game/stages/kit/Shaver.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"

namespace kit {

using namespace engine;

namespace {
constexpr float kTremble = 3.5f;
}  // namespace

void Shaver::build(Node* layer, Size win, const ShaverLayout& layout) {
  layout_ = layout;
  win_ = win;
  tool.build(layer, layout.panel);
  shaver = game::addSprite(layer, "shaver", "cleaningscene/pugdog/shaver.png", layout.at, layout.z);
  shaver->setVisible(false);

  flakes = ParticleSystem::create("carescene/hairparticle.plist");
  flakes->setName(layout.flakesName);
  flakes->setPosition({50, 0});
  flakes->setEmitterMode(ParticleSystem::Mode::Gravity);
  // The colour function is optional; without one the colours of the particle file stay.
  if (layout.flakeColor) {
    flakes->setStartColor(layout.flakeColor(0));
    flakes->setEndColor(layout.flakeColor(0));
  }
  flakes->setVisible(false);
  // Kept stopped until move() finds a tuft and resets the system.
  flakes->stopSystem();
  shaver->addChild(flakes, -1);
}

Sprite* Shaver::addTuft(Node* parent, const std::string& file, Vec2 home, int z) {
  const size_t n = tufts.size() + 1;
  Sprite* tuft = game::addSprite(parent, layout_.tuftListName + "." + std::to_string(n), file, home, z);
  tufts.pushBack(tuft);
  // The resting place is stored because the trembling changes the tuft's position, which can't be
  // trusted afterwards.
  homes_.push_back(home);
  const Size ts = tuft->getContentSize();
  Sprite* arrow = game::addSprite(tuft, "tuftArrows." + std::to_string(n), "cleaningscene/arrow_icon.png",
                                  {ts.width / 2, ts.height / 2}, 3);
  arrow->setTag(1);
  arrow->runAction(RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 0.8f), ScaleTo::create(0.5f, 1)})));
  arrow->setVisible(false);
  arrow->setOpacity(255);
  arrows.pushBack(arrow);
  return tuft;
}

void Shaver::pickUp() {
  shaver->setVisible(true);
  tool.panel->setVisible(false);
  shaver->setTag(1);
  for (Sprite* arrow : arrows) arrow->setVisible(true);
  if (layout_.tickHiddenWhileHeld && tool.done()) tool.tick->setVisible(false);
  // Loops for as long as the shaver is held; release() stops it.
  AudioEngine::getInstance().playEffect("sounds/level 1_shaver.mp3", true);
}

// A tuft that stops trembling goes back exactly to its place, wherever the shiver had it.
void Shaver::stopTremble(size_t i) {
  // This would also cut short a fall, so both callers leave out tufts whose arrow has reached 0.
  tufts[i]->stopAllActions();
  tufts[i]->setPosition(homes_[i]);
}

void Shaver::move(Vec2 p) {
  shaver->setPosition(p);
  const Vec2 blade = p + kBlade;
  for (size_t i = 0; i < tufts.size(); ++i) {
    Sprite* tuft = tufts[i];
    Sprite* arrow = arrows[i];
    if (arrow->getOpacity() == 0) continue;  // shaved off: gone for good
    if (!HitTest::worldPointOn(blade, tuft)) {
      stopTremble(i);
      continue;
    }
    const Vec2 home = homes_[i];
    // Runs on every move over the tuft, so the old tremble is cleared first or the loops would add
    // up. The shiver goes 3.5 up and back in 0.2 s.
    tuft->stopAllActions();
    tuft->runAction(RepeatForever::create(
        Sequence::create({MoveTo::create(0.1f, {home.x, home.y + kTremble}), MoveTo::create(0.1f, home)})));
    // Only the first tuft touched starts the flakes and sets their colour. Others under the blade
    // are still shaved but don't restart the emitter until the target is dropped.
    if (!shaveTarget) {
      flakes->resetSystem();
      if (layout_.flakeColor) {
        flakes->setStartColor(layout_.flakeColor(i));
        flakes->setEndColor(layout_.flakeColor(i));
      }
      flakes->setVisible(true);
      shaveTarget = tuft;
    }
    // The test below needs exactly 0, so kStep has to divide 255; otherwise the 8-bit value wraps
    // round to a high number. A step of 5, for instance, would take 51 moves.
    arrow->setOpacity(static_cast<uint8_t>(arrow->getOpacity() - kStep));
    if (arrow->getOpacity() == 0) {
      // The tremble must end before the fall, since its MoveTo would keep pulling the tuft back
      // home.
      tuft->stopAllActions();
      tuft->setPosition(home);
      tuft->runAction(MoveBy::create(0.5f, {0, -win_.height}));
      ++tuftsShaved;
      break;
    }
  }
  if (layout_.tickHiddenWhileHeld && tool.done()) tool.tick->setVisible(true);
  targetCheck();
}

// Drops the target once the blade has left it, including when a shaved tuft falls out from under
// it. The next tuft touched can then start fresh flakes.
void Shaver::targetCheck() {
  if (!shaveTarget || HitTest::worldPointOn(shaver->getPosition() + kBlade, shaveTarget)) return;
  flakes->setVisible(false);
  shaveTarget = nullptr;
}

bool Shaver::release() {
  shaver->setTag(0);
  shaver->setVisible(false);
  tool.panel->setVisible(true);
  for (Sprite* arrow : arrows) arrow->setVisible(false);
  // A tuft that is falling off keeps falling.
  for (size_t i = 0; i < tufts.size(); ++i)
    if (arrows[i]->getOpacity() > 0) stopTremble(i);
  shaver->setPosition(layout_.parkAt);
  // Before the tick, so the buzz ends and the tick's own sound is heard.
  AudioEngine::getInstance().stopAllEffects();
  // True only when every tuft is shaved and the tool is not yet done. Resetting the count below
  // keeps a later release from reporting the same set twice.
  if (tuftsShaved != static_cast<int>(tufts.size()) || tool.done()) return false;
  tuftsShaved = 0;
  return true;
}

}  // namespace kit
