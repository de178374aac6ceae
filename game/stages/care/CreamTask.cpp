/*
 * Leads the cream through two phases that count_ keeps apart. Up to two splashes only the tube
 * works: moveTube finds a fresh arrow under the nozzle and calls applycream. From the third on,
 * rub wipes the splashes away once the tube is home, and finishIfDone lands the tick when none are
 * left. An arrow's opacity records whether its spot is used.
 */
#include "game/stages/care/CreamTask.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"
#include "game/stages/kit/StageParticles.h"

namespace care {

using namespace engine;
using kit::HitTest;

void CreamTask::build(kit::StageScene* stage, kit::ProgressBar* bar, Node* layer, ParticleSystem* burst,
                      const CreamLayout& layout, const CreamRules& rules) {
  stage_ = stage;
  bar_ = bar;
  layer_ = layer;
  burst_ = burst;
  tubeHome_ = layout.tubeHome;
  rules_ = rules;
  panel.build(layer, layout.panel);
  tube = game::addSprite(layer, "creamTube", "carescene/rash_cream open.png", layout.tubeHome, layout.tubeZ);
  tube->setVisible(false);
  // The order of adding sets the numbering: the arrow at index 0 is spot 1.
  for (const CreamSpot& spot : layout.spots) arrows.add(spot.parent, spot.at, layout.arrowZ, "creamArrows", layout.arrowFile);
}

bool CreamTask::touchPanel(Vec2 p) {
  if (!enabled || !panel.touched(p)) return false;
  panel.pickUp(tube, p);
  if (rules_.arrowsStayUntilAllOn) {
    for (Sprite* arrow : arrows.arrows()) arrow->setVisible(true);
  } else {
    arrows.flash(2);
    if (!done()) stage_->showbar();
  }
  return true;
}

void CreamTask::moveTube(Vec2 p) {
  if (!enabled || tube->getTag() != 1) return;
  tube->setPosition(p);
  // With the finger at (300, 200) the nozzle is at (257, 275).
  const Vec2 nozzle = p + kNozzle;
  for (size_t i = arrows.size(); i-- > 0;) {
    Sprite* arrow = arrows.at(i);
    // Full opacity marks a fresh spot. The drop to 250 hardly shows but fails this test, so
    // holding the nozzle there adds no second splash.
    if (arrow->getOpacity() != 255 || !HitTest::worldPointOn(nozzle, arrow)) continue;
    arrow->setOpacity(250);  // this spot has its cream
    applycream(HitTest::worldPosition(arrow), static_cast<int>(i) + 1);
  }
}

void CreamTask::applycream(Vec2 world, int spot) {
  Sprite* splash = splashes_.add(layer_, "carescene/rash cream_ splash.png", layer_->convertToNodeSpace(world), 0, "creamSplashes");
  splash->setTag(spot);
  splash->setScale(0);
  splash->runAction(ScaleTo::create(0.1f, 1));
  // The hand is a child of this splash and grows with it. It stays hidden until the third splash,
  // which may be this very one, as the spots can be creamed in any order.
  if (spot == 2) {
    spot2Splash_ = splash;
    hand = game::addSprite(splash, "creamHand", "cleaningscene/hand_for cream.png", {80, -40}, 1);
    hand->runAction(RepeatForever::create(Sequence::create({MoveBy::create(0.5f, {50, 0}), MoveBy::create(0.5f, {-50, 0})})));
    hand->setVisible(false);
  }
  if (++count_ > 2) {
    if (hand) hand->setVisible(true);
    stage_->showbar();
  }
  AudioEngine::getInstance().playEffect("sounds/level 2_cream sound.mp3");
}

void CreamTask::rub(Vec2 p) {
  // The bare finger rubs only once all the cream is on and the tube lies in its panel again.
  if (!enabled || count_ <= 2 || !tube->getBoundingBox().containsPoint(tubeHome_)) return;
  const bool changed = splashes_.wipe(nullptr, p, [this](Sprite* splash) {
    kit::StageParticles::fireAt(burst_, HitTest::worldPosition(splash));
    AudioEngine::getInstance().playEffect("sounds/task complete task.mp3");
  });
  if (!changed) return;
  // The hand fades along with its splash. The pointer still serves after the splash has left the
  // list, because the sprite itself stays.
  if (hand && spot2Splash_) hand->setOpacity(spot2Splash_->getOpacity());
  // Three splashes of 255 make 765, so 255 rubbed fills a third of the bar.
  bar_->setFill(static_cast<float>(creamRubbed()) / (255.0f * kSpots));
}

void CreamTask::releaseTube() {
  if (!enabled || tube->getTag() != 1) return;
  // Actions stop first, so that none can carry the tube away from its home, where rub expects it.
  tube->stopAllActions();
  tube->setPosition(tubeHome_);
  panel.putBack(tube);
  if (rules_.arrowsStayUntilAllOn) {
    // Opacity 0 keeps the arrows unseen even when the next take-up makes them visible again.
    if (count_ > 2)
      for (Sprite* arrow : arrows.arrows()) arrow->setOpacity(0);
  } else {
    // Before the tick the bar stays up, to show the rubbing that follows.
    if (panel.tick->isVisible()) stage_->hidebar();
    arrows.hideAll();
  }
}

bool CreamTask::finishIfDone() {
  // The list is also empty before the first splash, so the count has to confirm that all the cream
  // was put on.
  if (!creamSplashes().empty() || done() || count_ <= 2) return false;
  if (rules_.resetCountAtFinish) count_ = 0;
  enabled = true;
  stage_->hidebar();
  const bool smile = rules_.happyAtFinish;
  if (smile && !rules_.tickBeforeSmile) stage_->BabyGetshappy();
  panel.panel->setVisible(true);
  tube->setVisible(false);
  stage_->showtooltick(panel.tick);
  if (smile && rules_.tickBeforeSmile) stage_->BabyGetshappy();
  return true;
}

}  // namespace care
