#include "game/stages/kit/ToolShelf.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/StageScene.h"

namespace kit {

using namespace engine;

void ToolShelf::build(Node* layer, Size win) {
  tray = game::addSprite(layer, "toolTray", "cleaningscene/turtle/tray.png", {win.width / 2, 0}, 0);
  tray->setPositionY(-tray->getContentSize().height / 2);
}

void ToolShelf::arrive(StageScene& scene, const std::array<ToolPanel*, 3>& panels, const ShelfTiming& timing) {
  scene.BabyGetshappy();
  AudioEngine::getInstance().stopAllEffects();  // ends the fly loop
  scene.PlayToolComingSound();
  tray->runAction(MoveTo::create(timing.traySeconds, {tray->getPositionX(), tray->getContentSize().height / 2}));
  auto coming = [&scene] { scene.PlayToolComingSound(); };
  for (size_t i = 0; i < panels.size(); ++i) panels[i]->arrive(timing.panelDelays[i], coming);
}

}  // namespace kit
