#pragma once
// The tray the cleaning stages' tools arrive on: it waits below the bottom edge, and once the pests are
// gone it slides up while the three panels come in one after another.
#include <array>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/ToolPanel.h"

namespace kit {

class StageScene;

struct ShelfTiming {
  std::array<float, 3> panelDelays{1, 1.5f, 2};  // seconds after the pests are gone, per panel
  float traySeconds = 0.5f;
};

class ToolShelf {
 public:
  engine::Sprite* tray = nullptr;

  // "toolTray", centred, just below the bottom edge.
  void build(engine::Node* layer, engine::Size win);
  // The happy reaction, all effects stop (the fly loop), the tool sound, the tray slides up and the
  // panels follow at their delays, each with the tool sound.
  void arrive(StageScene& scene, const std::array<ToolPanel*, 3>& panels, const ShelfTiming& timing = {});
};

}  // namespace kit
