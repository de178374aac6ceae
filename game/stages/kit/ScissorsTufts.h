#pragma once
// Scissors and overgrown tufts: the blade tip cuts the first uncut tuft it enters (one cut per move),
// the scissors snap, the tuft falls away, and the scissors are live again once it has gone.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/HintArrows.h"
#include "game/stages/kit/ToolPanel.h"

namespace kit {

class StageScene;

struct TuftSpot {
  engine::Node* parent;
  engine::Vec2 at;
  float rotation = 0;
  bool flipX = false, flipY = false;
};

struct ScissorsLayout {
  PanelLayout panel{};
  engine::Vec2 pickedAt{};  // where the scissors show at the pick-up
  int z = 0;
  std::string tuftFile{};
  int tuftZ = 1;
  int arrowZ = 1;
};

class ScissorsTufts {
 public:
  ToolPanel tool;
  engine::Sprite* scissors = nullptr;
  engine::Sprite* bladeTip = nullptr;
  engine::RefVector<engine::Sprite> hairTufts;
  HintArrows hairArrows{HintArrows::Look::Hidden};
  int tuftsCut = 0;
  bool scissorsEnabled = true;

  void build(engine::Node* layer, const ScissorsLayout& layout);
  // A tuft ("hairTufts.n") with its arrow ("hairArrows.n") beside it in the same parent.
  void addTuft(const TuftSpot& spot);

  bool touched(engine::Vec2 p) const { return scissorsEnabled && tool.touched(p); }
  bool held() const { return scissors->getTag() == 1; }
  void pickUp();
  // The scissors follow the finger; the first uncut tuft under the blade tip is cut.
  // `cutDone` runs when the cut tuft has fallen (ScissorStartDragAgain).
  void move(engine::Vec2 p, StageScene& scene, const std::function<void()>& cutDone);
  // After a fall: live again, and in the hand again even if they were put back meanwhile.
  void startDragAgain();
  // Back into the panel; true when every tuft is cut (the panel shows, the scissors hide).
  bool release();

 private:
  ScissorsLayout layout_;
};

}  // namespace kit
