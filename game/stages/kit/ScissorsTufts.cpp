/*
 * Lets the player drag scissors over tufts of hair and cut them one by one. After build(),
 * addTuft() fills the scene; pickUp() shows the scissors, move() does the cutting and release()
 * tells whether the job is finished. Cut tufts stay in the list, so a tuft and its arrow keep the
 * same index throughout.
 */
#include "game/stages/kit/ScissorsTufts.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"
#include "game/stages/kit/StageScene.h"

namespace kit {

using namespace engine;

namespace {
// In the scissors' own space, so the marker travels with them.
constexpr Vec2 kBladeTipAt{24.921204f, 91.78314f};
}  // namespace

void ScissorsTufts::build(Node* layer, const ScissorsLayout& layout) {
  // Kept because addTuft() and pickUp() read it later, so build() has to run first.
  layout_ = layout;
  tool.build(layer, layout.panel);
  // The frames must be in the cache before the next line asks for one by name.
  SpriteFrameCache::getInstance().addSpriteFramesWithFile("cleaningscene/luna/scissoranimation.plist");
  scissors = Sprite::createWithSpriteFrameName("scissor big_1.png");
  scissors->setName("scissors");
  scissors->setPosition(layout.pickedAt);
  scissors->setVisible(false);
  layer->addChild(scissors, layout.z);
  bladeTip = game::addSprite(scissors, "bladeTip", "cleaningscene/luna/hair piece_luna.png", kBladeTipAt, 1);
  // Never seen: the blade tip serves only as a marker for the hit test in move().
  bladeTip->setVisible(false);
}

void ScissorsTufts::addTuft(const TuftSpot& spot) {
  Sprite* tuft = game::addSprite(spot.parent, "hairTufts." + std::to_string(hairTufts.size() + 1), layout_.tuftFile, spot.at,
                                 layout_.tuftZ);
  tuft->setRotation(spot.rotation);
  tuft->setFlipX(spot.flipX);
  tuft->setFlipY(spot.flipY);
  hairTufts.pushBack(tuft);
  hairArrows.add(spot.parent, spot.at, layout_.arrowZ, "hairArrows");
}

void ScissorsTufts::pickUp() {
  tool.pickUp(scissors, layout_.pickedAt);
  hairArrows.flash();
}

void ScissorsTufts::move(Vec2 p, StageScene& scene, const std::function<void()>& cutDone) {
  scissors->setPosition(p);
  for (size_t i = 0; i < hairTufts.size(); ++i) {
    Sprite* tuft = hairTufts[i];
    // Opacity doubles as the cut flag: 255 is uncut, and the 250 set below looks almost the same
    // but keeps a falling tuft from being cut twice.
    if (tuft->getOpacity() != 255 || !HitTest::markerOn(bladeTip, tuft)) continue;
    ++tuftsCut;
    tuft->setOpacity(250);
    hairArrows.retire(i);
    AudioEngine::getInstance().playEffect("sounds/scissor.mp3");
    scissors->runAction(scene.Animation(2, "scissor big_%d.png", 0.15f, true));
    // The tuft waits 0.15 s for the snap, falls for 1 s and is hidden, so `cutDone` comes about
    // 1.15 s after the cut.
    tuft->runAction(Sequence::create({DelayTime::create(0.15f), MoveBy::create(1, {0, -500}), Hide::create(),
                                      CallFunc::create(cutDone)}));
    return;  // one cut per move
  }
}

void ScissorsTufts::startDragAgain() {
  scissorsEnabled = true;
  scissors->setTag(1);
}

bool ScissorsTufts::release() {
  tool.putBack(scissors);
  hairArrows.hideAll();
  // Counts cuts, not finished falls: with 4 tufts, a release after the fourth cut returns true
  // even if that tuft is still dropping.
  if (tuftsCut < static_cast<int>(hairTufts.size())) return false;
  tool.panel->setVisible(true);
  scissors->setVisible(false);
  return true;
}

}  // namespace kit
