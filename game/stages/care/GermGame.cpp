/*
 * Runs the germ hunt from taking up the tool to the tick. Dragging the tool onto the layout's spot
 * opens a close-up, where KillGerms turns taps into kills; the last kill starts
 * GermsMiniGameCompleted, which closes the view. The germs jump by action sequences that renew
 * themselves, started in build, long before the view is opened. While the close-up is open,
 * enabled is false and the tool is inert; onOpen and onFinish tell the stage to lock and unlock
 * the rest.
 */
#include "game/stages/care/GermGame.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/FrameAnimation.h"
#include "game/stages/kit/HitTest.h"

namespace care {

using namespace engine;

namespace {
float r() { return static_cast<float>(randomUnit()); }

// The close-up's germs and the small ones share these pictures.
std::string germPicture(int n) {
  return kit::FrameAnimation::frameName("germsminigame/germs/level 5_mini game_germ%d.png", n, n);
}
}  // namespace

void GermGame::build(kit::StageScene* stage, kit::ProgressBar* bar, Node* layer, Node* smallGermHolder,
                     const GermLayout& layout) {
  stage_ = stage;
  bar_ = bar;
  layout_ = layout;
  const Size win = Director::getInstance()->getWinSize();
  const Vec2 centre{win.width / 2, win.height / 2};

  // Without a name there is no arrow and the pointer stays null, which is why its later uses test
  // it.
  if (!layout.arrowName.empty()) {
    arrow = game::addSprite(smallGermHolder, layout.arrowName, "cleaningscene/arrow_icon.png", layout.arrowAt,
                            layout.arrowZ);
    // The pulse runs on while the arrow is hidden, so showing it later takes only its visibility.
    arrow->runAction(
        RepeatForever::create(Sequence::create({ScaleTo::create(0.5f, 1.3f), ScaleTo::create(0.5f, 1)})));
    arrow->setVisible(false);
  }
  panel.build(layer, layout.panel);
  tool = game::addSprite(layer, layout.toolName, layout.toolFile, layout.panel.home, layout.toolZ);
  tool->setVisible(false);
  tool->setTag(0);

  backdrop = game::addSprite(layer, "germBackdrop", "dressupscene/blackbg.png", centre, layout.backdropZ);
  backdrop->setVisible(false);
  view = game::addSprite(layer, "germView", "germsminigame/JumpingInsect_minigame_bg.png", centre, layout.viewZ);
  // Scale 0 is the closed state; the hair and germs inside vanish with it.
  view->setScale(0);
  // Lies at z 3 over the germs at z 1, and KillGerms likewise refuses taps that fall on it.
  hair = game::addSprite(view, "germHair", "germsminigame/JumpingInsect_hair.png", layout.hairAt, 3);

  // Two rounds of the four pictures; each germ carries its picture's number.
  for (int round = 0; round < 2; ++round) {
    for (int n = 1; n <= 4; ++n) {
      Sprite* germ = game::addSprite(view, "germs." + std::to_string(germs.size() + 1), germPicture(n),
                                     getrandomStartPoint(), 1);
      // ShowGermBlast reads this tag to choose the matching picture. Names count on across the
      // rounds: picture 1 of the second round is germs.5.
      germ->setTag(n);
      germs.pushBack(germ);
      movetoRandomPoint(germ);
    }
  }
  for (int n = 1; n <= 4; ++n) {
    Sprite* germ = game::addSprite(smallGermHolder, "smallGerms." + std::to_string(n), germPicture(n),
                                   getSmallrandomStartPoint(), layout.smallGermZ);
    germ->setTag(n);
    germ->setScale(layout.smallGermScale);
    smallGerms.pushBack(germ);
    moveSmalltoRandomPoint(germ);
  }
}

// ------------------------------------------------------------------ the tool

bool GermGame::touchPanel(Vec2 p) {
  if (!enabled || !panel.touched(p)) return false;
  // The tool shows where it last rested and jumps to the finger at the first move.
  tool->setVisible(true);
  panel.panel->setVisible(false);
  tool->setTag(1);
  if (arrow) arrow->setVisible(true);
  AudioEngine::getInstance().playEffect("sounds/tool_pick_up.mp3");
  return true;
}

void GermGame::move(Vec2 p) {
  if (!held() || !enabled) return;
  tool->setPosition(p);
  // The tool's box has to cover the spot, not the finger, so the spot is given in the space of the
  // tool's parent. After the tick the tool can still be dragged but opens nothing.
  if (!done() && tool->getBoundingBox().containsPoint(layout_.spot)) openCloseUp();
}

// Tag 0 ends the hold, so the rest of this touch neither moves the tool nor puts it away; it stays
// on the spot until the game is over. The own flag is cleared here because the stage's lock passes
// over it.
void GermGame::openCloseUp() {
  tool->setPosition(layout_.spot);
  tool->setTag(0);
  if (arrow) arrow->setVisible(false);
  enabled = false;
  backdrop->setVisible(true);
  view->runAction(ScaleTo::create(0.2f, 1));
  PlayGermsJumpSound();
  bar_->setFill(0);
  stage_->showbar();
  if (onOpen) onOpen();
}

void GermGame::release() {
  // The layout decides whether a tool in the hand can still be put away while the task is locked.
  if (!held() || (layout_.releaseNeedsEnabled && !enabled)) return;
  if (arrow) arrow->setVisible(false);
  tool->setTag(0);
  tool->setPosition(layout_.toolRest);
  tool->setVisible(false);
  panel.panel->setVisible(true);
}

// ------------------------------------------------------------------ the close-up

bool GermGame::KillGerms(Vec2 p) {
  // A closed close-up has no inverse: nothing in it can be touched.
  if (!closeUpOpen()) return false;
  // Germs and hair are children of the view, so the tap is brought into its space before their
  // boxes are tested.
  const Vec2 q = view->convertToNodeSpace(p);
  if (hair->getBoundingBox().containsPoint(q)) return false;
  // One tap kills one germ at most: where boxes overlap, the earlier in the list goes.
  for (size_t i = 0; i < germs.size(); ++i) {
    if (germs.at(i)->getBoundingBox().containsPoint(q)) {
      kill(i);
      return true;
    }
  }
  return false;
}

// Stopping the actions also drops the call that would start the next jump. Leaving the list at
// once keeps a second tap from counting the same germ, while the sprite stays in the view for its
// 0.2 s swell and the blast after it.
void GermGame::kill(size_t i) {
  Sprite* germ = germs.at(i);
  germ->stopAllActions();
  germ->runAction(Sequence::create({ScaleTo::create(0.2f, 1.25f), ScaleTo::create(0, 0),
                                    CallFunc::create([this, germ] { ShowGermBlast(germ); })}));
  PlayRandomSound();
  germs.eraseAt(i);
  ++germsKilled_;
  bar_->setFill(static_cast<float>(germsKilled_) * kPerGerm);
  // The half second lets the last germ finish its 0.2 s swell and its blast begin before the view
  // closes.
  if (germsKilled_ == kGerms) {
    tool->runAction(Sequence::create({DelayTime::create(0.5f), CallFunc::create([this] { GermsMiniGameCompleted(); })}));
  }
}

// Uses the germ's place, which still holds though its scale is now 0. The blast fades out in half
// a second and then stays in the view, unseen.
void GermGame::ShowGermBlast(Sprite* germ) {
  Sprite* blast = game::addSprite(
      view, "germBlast",
      kit::FrameAnimation::frameName("germsminigame/germsdie/germ%d_die sprite.png", germ->getTag(), germ->getTag()),
      germ->getPosition(), 3);
  blast->setScale(1.25f);
  blast->runAction(FadeOut::create(0.5f));
}

// Odd or even picks the sound: a draw of 0.375 gives 37, which is odd and plays sound 2.
void GermGame::PlayRandomSound() {
  const int n = static_cast<int>(r() * 100);
  AudioEngine::getInstance().playEffect(n % 2 ? "sounds/level 5_germs_kill sound 2.mp3"
                                              : "sounds/level 5_gems_kill sound 1.mp3");
}

void GermGame::PlayGermsJumpSound() {
  AudioEngine::getInstance().playEffect("sounds/level 5_mini game_germs jump.mp3", true);
}

// Closes the view and hands the tools back. The small germs are shrunk to 0 and not just hidden,
// because their jump loop shows them again on each round. The own flag is set before onFinish, so
// the task answers again even when no stage hook is installed.
void GermGame::GermsMiniGameCompleted() {
  germsKilled_ = 0;
  stage_->hidebar();
  backdrop->setVisible(false);
  view->runAction(ScaleTo::create(0.5f, 0));
  AudioEngine::getInstance().stopAllEffects();
  // They keep jumping, unseen.
  for (Sprite* germ : smallGerms) germ->setScale(0);
  // The tool sets out from the spot where openCloseUp left it. With a finishFlight of 0.5 the
  // smile comes after 2 s, and the tool hides right after it.
  tool->runAction(Sequence::create({DelayTime::create(1), MoveTo::create(layout_.finishFlight, layout_.toolFinish),
                                    DelayTime::create(0.5f), CallFunc::create([this] { stage_->BabyGetshappy(); }),
                                    Hide::create()}));
  // Runs on a clock of its own. For the panel to return just as the tool hides, panelBack has to
  // equal finishFlight plus 1.5 s.
  panel.panel->runAction(Sequence::create({DelayTime::create(layout_.panelBack), Show::create()}));
  stage_->showtooltick(panel.tick);
  enabled = true;
  if (onFinish) onFinish();
}

// ------------------------------------------------------------------ jumping

Vec2 GermGame::getrandomStartPoint() const { return {layout_.lane.x0 + r() * layout_.lane.xSpan, layout_.lane.yLow}; }

Vec2 GermGame::getrandomEndPoint() const { return {layout_.lane.x0 + r() * layout_.lane.xSpan, layout_.lane.yHigh}; }

// The small germs have their own lane, in the space of the node that holds them.
Vec2 GermGame::getSmallrandomStartPoint() const {
  return {layout_.smallLane.x0 + r() * layout_.smallLane.xSpan, layout_.smallLane.yLow};
}

Vec2 GermGame::getSmallrandomEndPoint() const {
  return {layout_.smallLane.x0 + r() * layout_.smallLane.xSpan, layout_.smallLane.yHigh};
}

void GermGame::movetoRandomPoint(Sprite* germ) {
  // Straight up and down: the end point lends only its height (its x is drawn all the same).
  const Vec2 s = getrandomStartPoint();
  const Vec2 e{s.x, getrandomEndPoint().y};
  const float wait = r() * 5;
  const float rest = r() * 3;
  germ->setRotation(0);
  germ->setPosition(s);
  germ->setVisible(false);
  // One jump takes 1.7 s between its two pauses: with a wait of 2 s and a rest of 1 s the round
  // lasts 4.7 s. The last step calls this method anew, which draws another x and other pauses;
  // only stopping the germ's actions, as kill does, ends the chain.
  germ->runAction(Sequence::create({DelayTime::create(wait), Show::create(), MoveTo::create(1, e),
                                    MoveTo::create(0.7f, s), Hide::create(), DelayTime::create(rest),
                                    CallFunc::create([this, germ] { movetoRandomPoint(germ); })}));
}

void GermGame::moveSmalltoRandomPoint(Sprite* germ) {
  const Vec2 s = getSmallrandomStartPoint();
  const Vec2 e{s.x, getSmallrandomEndPoint().y};
  const float wait = r() * 5;
  const float turn = r() * 180;
  const float rest = r() * 3;
  // Undoes the turn of the previous jump, which would otherwise add up from round to round.
  germ->setRotation(0);
  germ->setPosition(s);
  germ->setVisible(false);
  // Like the large germs' jump, with a turn of a third of a second at the top. kill does not touch
  // these germs, so their loop goes on even after the game is won.
  germ->runAction(Sequence::create({DelayTime::create(wait), Show::create(), MoveTo::create(1, e),
                                    RotateBy::create(0.333f, turn), MoveTo::create(0.7f, s), Hide::create(),
                                    DelayTime::create(rest),
                                    CallFunc::create([this, germ] { moveSmalltoRandomPoint(germ); })}));
}

}  // namespace care
