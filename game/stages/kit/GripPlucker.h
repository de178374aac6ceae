#pragma once
// A plucker that shows what it holds: the empty picture while dragged, its child picture with a piece
// in the jaws once one is taken; the piece goes onto a PluckerPlate.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/HintArrows.h"
#include "game/stages/kit/PluckerPlate.h"
#include "game/stages/kit/ToolPanel.h"

namespace kit {

struct GripLayout {
  engine::Vec2 at{};            // where the (transparent) plucker waits
  int z = 1;
  engine::Vec2 grip{-35, 40};   // where its jaws are, from its centre
  std::string holdingFile = "cleaningscene/turtle/wood_plucker2.png";
  std::string takeSound = "sounds/birthday_candle pick up.mp3";
};

class GripPlucker {
 public:
  engine::Sprite* plucker = nullptr;  // "plucker": opaque while dragged empty, tag 1 while in the hand
  engine::Sprite* holding = nullptr;  // "pluckerHolding": opaque while a piece is in the jaws
  engine::RefVector<engine::Sprite> pieces;
  int removed = 0;

  void build(engine::Node* layer, const GripLayout& layout);
  engine::Vec2 gripPoint() const { return plucker->getPosition() + layout_.grip; }
  // Into the hand: the panel hides and the arrows flash.
  void pickUp(ToolPanel& tool, HintArrows& arrows);
  // The jaws on a piece, with nothing held and the plate free, take it; the plate comes in for it.
  void take(PluckerPlate& plate, engine::Size win);
  // A held piece over the plate goes onto it and counts.
  void drop(PluckerPlate& plate);
  // Out of the hand: back home, transparent (a piece still held stays in view in its jaws).
  void putBack(ToolPanel& tool, engine::Vec2 home);
  // True once `goal` pieces are out; the count starts again.
  bool finished(int goal);

 private:
  GripLayout layout_;
};

}  // namespace kit
