#pragma once
// A plucker that grips a piece (glass, a nail) and is emptied by shaking the device: the grip freezes
// the plucker on the piece and shows the shake prompt; the first accelerometer sample with y above 0.5
// throws the piece down, and the plucker goes back to its panel.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/HintArrows.h"
#include "game/stages/kit/ToolPanel.h"

namespace kit {

struct ShakePluckerLayout {
  PanelLayout panel{};
  std::string pluckerName{};
  engine::Vec2 at{};                   // where it shows at the pick-up
  engine::Vec2 anchor{0.5f, 0.5f};
  std::string loadedFile{};            // the plucker closed on a piece
  std::string heldName{};
  std::string heldFile{};
  engine::Vec2 heldAt{25.047089f, 170.14313f};
  bool heldTakesFlip = false;          // the held piece copies the piece's horizontal flip too
  engine::Vec2 fingerToPlucker{};      // where the plucker goes, from the finger
  engine::Vec2 fingerToTip{};          // where its tip grips, from the finger
  engine::Vec2 snapOffset{};           // from the piece, in its parent's space: where the plucker snaps to
  engine::Vec2 deviceAt{}, promptAt{};
  std::string piecesName{};            // "<name>.n" for the pieces
  std::string arrowsName{};
  std::string pieceFile{};
};

class ShakePlucker {
 public:
  ToolPanel tool;
  engine::Sprite* plucker = nullptr;
  engine::Sprite* loaded = nullptr;
  engine::Sprite* held = nullptr;
  engine::Sprite* shakeDevice = nullptr;
  engine::Sprite* shakePrompt = nullptr;
  engine::RefVector<engine::Sprite> pieces;  // still stuck
  HintArrows arrows{HintArrows::Look::Hidden};
  bool pluckerEnabled = true;
  bool shakeArmed = false;

  static constexpr float kShakeY = 0.5f;

  void build(engine::Node* layer, engine::Size win, const ShakePluckerLayout& layout);
  // A piece on the patient with its arrow beside it (same parent, z 3).
  engine::Sprite* addPiece(engine::Node* parent, engine::Vec2 at, int z, float rotation = 0, bool flipX = false,
                           float scale = 1);

  bool touched(engine::Vec2 p) const { return pluckerEnabled && tool.touched(p); }
  bool inHand() const { return plucker->getTag() == 1; }
  void pickUp();
  // Follows the finger while it may; a grip freezes it on the piece.
  void move(engine::Vec2 p);
  // PickGlasses: the first visible piece under the tip is gripped. True when one was.
  bool grip(engine::Vec2 tip);
  // The shake rule; `fallen` runs once the thrown piece has fallen (RemoveGlasses).
  void accelerate(const engine::Acceleration& a, const std::function<void()>& fallen);
  // After the fall: back to the panel. True when no piece is left.
  bool emptied();
  // Let go without a grip: back to the panel.
  void release();

 private:
  ShakePluckerLayout layout_;
  engine::Vec2 park_;
};

}  // namespace kit
