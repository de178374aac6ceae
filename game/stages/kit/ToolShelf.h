#pragma once
// The tray the cleaning stages' tools arrive on: it waits below the bottom edge, and once the pests are
// gone it slides up while the three panels come in one after another.
#include <array>
#include <string>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/ToolPanel.h"

namespace kit {

class StageScene;

struct ShelfTiming {
  std::array<float, 3> panelDelays{1, 1.5f, 2};  // seconds after the call, per panel
  float trayDelay = 0;  // 0: the tray's sound and slide start at once
  float traySeconds = 0.5f;
};

class ToolShelf {
 public:
  engine::Sprite* tray = nullptr;

  // "toolTray", centred, just below the bottom edge (or on screen already).
  void build(engine::Node* layer, engine::Size win, const std::string& file = "cleaningscene/turtle/tray.png",
             bool onScreen = false);
  // The tool sound, the tray slides up and the panels follow at their delays, each with the tool sound.
  void arrive(StageScene& scene, const std::array<ToolPanel*, 3>& panels, const ShelfTiming& timing = {});
};

}  // namespace kit
