#pragma once
// What every care scene shares on top of the stage kit: the tool tray along the bottom, the rule that
// a close-up (the claws, the germs) makes every other tool inert while it is open, and the eyes and
// gaze put back at a touch end.
#include <string>
#include <vector>

#include "game/stages/kit/StageScene.h"
#include "game/stages/kit/ToolPanel.h"
#include "game/stages/kit/TopBar.h"

namespace care {

// A panel that stands in its place from the start, its tick at a fixed point on it.
kit::PanelLayout panelAt(const std::string& name, const std::string& file, engine::Vec2 at, int z,
                         const std::string& tickName, engine::Vec2 tickAt);

class CareStage : public kit::StageScene {
 protected:
  using kit::StageScene::StageScene;

  // The tray that the tool panels stand on, at the bottom of the screen.
  void buildToolTray();
  // The top bar with the care stage's next step (the dress-up's story card) and the task bar.
  void buildTopBar(kit::TopBarRules rules);
  // The usual care top bar: next clears itself at the tap, home answers while shown, both at z 0;
  // `homeSound` is what home does to the sound.
  void buildTopBar(unsigned homeSound);
  // Touch began on the top bar, in the usual order: next, home, more apps. True when the stage is
  // being left.
  bool touchTopBar(engine::Vec2 p);
  // A clean burst for the cream splashes rubbed away, in the scene's colours, stopped.
  engine::ParticleSystem* buildCreamBurst(engine::Color4F start, engine::Color4F end);

  // A tool whose `enabled` flag the close-ups lock.
  void addTool(bool& enabled) { tools_.push_back(&enabled); }
  // While `closeUp` is open every other tool is inert; when it is done they all answer again. The
  // close-up keeps its own flag to itself.
  template <class CloseUp>
  void lockBehind(CloseUp& closeUp) {
    addTool(closeUp.enabled);
    bool* own = &closeUp.enabled;
    closeUp.onOpen = [this, own] { lockAllBut(own); };
    closeUp.onFinish = [this] { unlockAll(); };
  }

  // The cats' figure: the torso picture with the head on it, smiling all through the care. Returns
  // the torso.
  engine::Sprite* buildCatFigure(const std::string& torsoFile);

  // Touch end: the lids open (the blink goes on) and the pupils drift back to the centre.
  void eyesBack();

  engine::Sprite* toolTray = nullptr;

 private:
  void lockAllBut(const bool* own);
  void unlockAll();

  std::vector<bool*> tools_;
};

}  // namespace care
