#pragma once
// The rash-cream task of the care stage: the open tube is dragged so that its nozzle touches three
// marked spots, each gets a splash of cream, and once all three are on (and the tube is back in its
// panel) the bare finger rubs the splashes away. The task is done at the touch end after the last
// splash has gone. Scenes give the places and say how their copy differs; they call the steps in
// their own handler order.
#include <array>
#include <string>

#include "engine/core/Types.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/HintArrows.h"
#include "game/stages/kit/ProgressBar.h"
#include "game/stages/kit/StageScene.h"
#include "game/stages/kit/ToolPanel.h"
#include "game/stages/kit/WipeRule.h"

namespace care {

// One cream target: its hint arrow sits at `at` in `parent`'s space.
struct CreamSpot {
  engine::Node* parent = nullptr;
  engine::Vec2 at{};
};

struct CreamLayout {
  kit::PanelLayout panel{};  // the tube's panel and its tick
  engine::Vec2 tubeHome{};   // where the tube rests between holds
  int tubeZ = 2;
  std::array<CreamSpot, 3> spots{};
  int arrowZ = 3;
  std::string arrowFile = "carescene/arrow_icon.png";
};

struct CreamRules {
  // Arrows flash for 2 s at each take-up and hide at the release (with the bar shown at take-up
  // while the task is open); or, instead, they show at the take-up and stay until the tube is put
  // back with all three splashes on, and the bar waits for the third splash.
  bool arrowsStayUntilAllOn = false;
  // The finished task makes the patient happy.
  bool happyAtFinish = true;
  // The tick lands before the smile (and not after it).
  bool tickBeforeSmile = false;
  // The finished task counts its splashes from 0 again.
  bool resetCountAtFinish = false;
};

class CreamTask {
 public:
  static constexpr int kSpots = 3;
  static constexpr int kRubStep = 5;
  // The nozzle, relative to the finger that holds the tube.
  static constexpr engine::Vec2 kNozzle{-43, 75};

  kit::ToolPanel panel;  // creamPanel with creamTick
  engine::Sprite* tube = nullptr;  // creamTube, the open tube in the hand
  kit::HintArrows arrows{kit::HintArrows::Look::Hidden};  // creamArrows; opacity 250 once used
  engine::Sprite* hand = nullptr;  // creamHand, the rubbing hint on the splash of spot 2
  // creamEnabled: only while set do the tube and the rubbing finger answer (a close-up locks them).
  bool enabled = true;

  // The panel, the tube and the arrows; `burst` is the scene's clean burst, fired at each splash
  // rubbed away.
  void build(kit::StageScene* stage, kit::ProgressBar* bar, engine::Node* layer, engine::ParticleSystem* burst,
             const CreamLayout& layout, const CreamRules& rules = {});

  // Touch began: the panel turns into the tube in the hand. True when it did.
  bool touchPanel(engine::Vec2 p);
  // Touch moved: the held tube follows the finger and puts cream on any fresh spot under its nozzle.
  void moveTube(engine::Vec2 p);
  // Touch moved: with all three splashes on and the tube at rest, the finger rubs them away.
  void rub(engine::Vec2 p);
  // Touch ended: the held tube goes back into its panel.
  void releaseTube();
  // Touch ended: the tick once every splash is gone. True when it landed now.
  bool finishIfDone();

  // One splash at a world point for spot 1..3.
  void applycream(engine::Vec2 world, int spot);

  bool done() const { return panel.done(); }
  int creamCount() const { return count_; }
  int creamRubbed() const { return splashes_.progress(); }
  const engine::RefVector<engine::Sprite>& creamSplashes() const { return splashes_.spots(); }

 private:
  kit::StageScene* stage_ = nullptr;
  kit::ProgressBar* bar_ = nullptr;
  engine::Node* layer_ = nullptr;
  engine::ParticleSystem* burst_ = nullptr;
  engine::Vec2 tubeHome_{};
  CreamRules rules_{};
  // Splashes leave the list as they are rubbed away; the sprites stay, invisible.
  kit::WipeRule splashes_{kit::WipeSettings{.step = kRubStep,
                                            .test = kit::WipeSettings::Test::TouchOnSpot,
                                            .removeCleaned = true,
                                            .reportAfterWalk = false}};
  engine::Sprite* spot2Splash_ = nullptr;
  int count_ = 0;
};

}  // namespace care
