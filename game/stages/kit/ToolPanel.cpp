/*
 * Shows a tool either as a panel picture or as a big sprite in the hand. build places the panel at
 * its start and remembers its home, and arrive later slides it there. From then on touched tells
 * the scene when to call pickUp, and putBack reverses that swap. Tags carry the state: 1 on a tool
 * means held, 1 on a tick means its task is done.
 */
#include "game/stages/kit/ToolPanel.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/stages/kit/HitTest.h"

namespace kit {

using namespace engine;

void ToolPanel::build(Node* parent, const PanelLayout& layout) {
  home = layout.home;
  panel = Sprite::create(layout.file);
  panel->setName(layout.name);
  panel->setPosition(layout.start);
  parent->addChild(panel, layout.z);

  tick = Sprite::create(layout.tickFile);
  tick->setName(layout.tickName);
  // The offsets are in the panel's own space, but y scales with the tick's height: 0.5 of a 200
  // wide panel plus 10 gives x 110, and 0.5 of a 40 high tick plus 10 gives y 30.
  const Size ps = panel->getContentSize(), ts = tick->getContentSize();
  tick->setPosition({layout.tickAt.xOfPanelWidth * ps.width + layout.tickAt.x,
                     layout.tickAt.yOfTickHeight * ts.height + layout.tickAt.y});
  tick->setVisible(false);
  tick->setTag(0);
  panel->addChild(tick, 1);
}

void ToolPanel::arrive(float delay, const std::function<void()>& comingSound) {
  slideIn(panel, delay, home, comingSound);
}

void ToolPanel::slideIn(Node* node, float delay, Vec2 to, const std::function<void()>& comingSound) {
  node->runAction(Sequence::create({DelayTime::create(delay), CallFunc::create(comingSound), MoveTo::create(0.5f, to)}));
}

// The panel is hidden while its tool is held, so the visibility test keeps that tool from being
// picked up twice.
bool ToolPanel::touched(Vec2 p) const { return panel->isVisible() && HitTest::touched(panel, p); }

void ToolPanel::pickUp(Sprite* tool, Vec2 at) {
  panel->setVisible(false);
  tool->setPosition(at);
  tool->setVisible(true);
  tool->setTag(1);
  AudioEngine::getInstance().playEffect("sounds/tool_pick_up.mp3");
}

void ToolPanel::putBack(Sprite* tool) {
  tool->setTag(0);
  tool->setVisible(false);
  panel->setVisible(true);
}

}  // namespace kit
