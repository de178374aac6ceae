/*
 * Slides a tray up from the bottom edge and sends three panels in on their own delays, with the
 * scene supplying the arrival sound.
 */
#include "game/stages/kit/ToolShelf.h"

#include "engine/actions/Actions.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/StageScene.h"

namespace kit {

using namespace engine;

void ToolShelf::build(Node* layer, Size win, const std::string& file, bool onScreen) {
  tray = game::addSprite(layer, "toolTray", file, {win.width / 2, 0}, 0);
  // A tray 100 high is centred at 50 to stand on the bottom edge, or at -50 to lie just beneath
  // it.
  const float h = tray->getContentSize().height / 2;
  tray->setPositionY(onScreen ? h : -h);
}

void ToolShelf::arrive(StageScene& scene, const std::array<ToolPanel*, 3>& panels, const ShelfTiming& timing) {
  // Holds the scene by reference, so the scene must outlive the delayed slides.
  auto coming = [&scene] { scene.PlayToolComingSound(); };
  const Vec2 up{tray->getPositionX(), tray->getContentSize().height / 2};
  // A delayed tray takes slideIn's fixed 0.5 s; traySeconds applies only to the immediate slide.
  if (timing.trayDelay > 0) {
    ToolPanel::slideIn(tray, timing.trayDelay, up, coming);
  } else {
    scene.PlayToolComingSound();
    tray->runAction(MoveTo::create(timing.traySeconds, up));
  }
  for (size_t i = 0; i < panels.size(); ++i) panels[i]->arrive(timing.panelDelays[i], coming);
}

}  // namespace kit
