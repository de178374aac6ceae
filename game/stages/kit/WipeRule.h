#pragma once
// Dirt that a wiping tool (tissue, cloth, brush) rubs away: each touch-move step over a spot lowers its
// opacity by a fixed step until it is clean (0), and the progress feeds the bar.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace kit {

struct WipeSettings {
  int step = 3;  // opacity per move; 255 should be a multiple of it so spots end exactly at 0
  // Which spots a step reaches: the spot's world position inside the tool's box, or the touch point
  // inside the spot's box (in its parent's space).
  enum class Test { PositionUnderTool, TouchOnSpot } test = Test::PositionUnderTool;
  // A clean spot leaves the list (the sprite stays, at opacity 0).
  bool removeCleaned = true;
  // Clean spots are reported after the whole walk (first to last) rather than as each reaches 0.
  bool reportAfterWalk = true;
};

class WipeRule {
 public:
  explicit WipeRule(WipeSettings settings = {}) : settings_(settings) {}

  // A dirt sprite in `parent` at `at`, named "<listName>.<n>" in order of adding.
  engine::Sprite* add(engine::Node* parent, const std::string& file, engine::Vec2 at, int z, const std::string& listName);

  // One move of the tool: walks the spots from the last to the first, lowering each one it reaches
  // (spots already clean are skipped and add nothing). `cleaned` hears of each spot that has just
  // become clean. Returns true when any spot changed.
  bool wipe(const engine::Node* tool, engine::Vec2 touch, const std::function<void(engine::Sprite*)>& cleaned);

  bool allClean() const;
  // Opacity rubbed off so far, and that as a share of all the dirt there was at the start.
  int progress() const { return progress_; }
  float fill() const;
  const engine::RefVector<engine::Sprite>& spots() const { return spots_; }

 private:
  WipeSettings settings_;
  engine::RefVector<engine::Sprite> spots_;
  int startCount_ = 0;
  int progress_ = 0;
};

}  // namespace kit
