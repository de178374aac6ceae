#pragma once
// A tool's panel at the screen edge with its hidden tick, the slide-in that brings it on screen, and
// the pick-up / put-back swap between the panel and the big tool in the hand.
#include <functional>
#include <string>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace kit {

// Where the tick sits on its panel: x = xOfPanelWidth x panel width + x, y = yOfTickHeight x tick
// height + y.
struct TickSpot {
  float xOfPanelWidth = 0;
  float x = 0;
  float yOfTickHeight = 0;
  float y = 0;
};

struct PanelLayout {
  std::string name{};     // the panel's node name; the tick is named from `tickName`
  std::string file{};
  engine::Vec2 start{};   // where it waits (off-screen for panels that arrive later)
  engine::Vec2 home{};    // where it sits once arrived
  int z = 0;
  std::string tickName{};
  TickSpot tickAt{};
  std::string tickFile = "cleaningscene/luna/tick icon.png";
};

class ToolPanel {
 public:
  engine::Sprite* panel = nullptr;
  engine::Sprite* tick = nullptr;
  engine::Vec2 home;

  void build(engine::Node* parent, const PanelLayout& layout);

  // Tool arrival: wait, the arrival sound (through the scene's PlayToolComingSound), slide home in 0.5 s.
  void arrive(float delay, const std::function<void()>& comingSound);
  static void slideIn(engine::Node* node, float delay, engine::Vec2 to, const std::function<void()>& comingSound);

  // A touch on the panel while it shows.
  bool touched(engine::Vec2 p) const;
  // Tool pick-up: the panel hides, the big tool shows at `at` with tag 1, and the pick-up sound plays.
  void pickUp(engine::Sprite* tool, engine::Vec2 at);
  // Tool release: the tool leaves the hand (tag 0, hidden) and the panel shows again.
  void putBack(engine::Sprite* tool);
  bool done() const { return tick && tick->getTag() == 1; }
};

}  // namespace kit
