#pragma once
// Gloves that carry pieces (sweets, leaves) off the patient onto a plate: the open gloves take the first
// visible piece under their grip, the plate slides in, and the piece goes onto it when the gloves reach
// the plate's piece. Let go while holding one, it goes back where it was.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/ToolPanel.h"

namespace kit {

struct GlovesLayout {
  PanelLayout panel{};
  engine::Vec2 pickedAt{};         // where the gloves show at the pick-up
  std::string pieceFile{};         // "%d": the piece's number, 1..n
  std::string heldName{};          // the piece in the gloves ("heldCandy")
  std::string plateName{};         // the plate ("candyTray") and the piece on it ("trayCandy")
  std::string plateItemName{};
  float plateOutX = -175, plateInX = 50;
  float plateYOfHeight = 0.374394f;
  std::string sound = "sounds/birthday_candle pick up.mp3";
};

class GlovesCarry {
 public:
  ToolPanel tool;                      // the panel with its tick
  engine::Sprite* glovesEmpty = nullptr;
  engine::Sprite* glovesHolding = nullptr;
  engine::Sprite* held = nullptr;       // the piece in the gloves; its tag is the piece's number
  engine::RefVector<engine::Sprite> pieces;
  engine::Sprite* picked = nullptr;     // the piece last taken
  engine::Sprite* plate = nullptr;
  engine::Sprite* plateItem = nullptr;
  int placed = 0;

  void build(engine::Node* layer, engine::Size win, const GlovesLayout& layout);
  // Piece `number` on the patient, named "<listName>.<number>".
  engine::Sprite* addPiece(engine::Node* parent, const std::string& listName, engine::Vec2 at, int z);

  bool touched(engine::Vec2 p) const { return tool.touched(p); }
  bool heldInHand() const { return glovesEmpty->getTag() == 1; }
  void pickUp();
  // The gloves follow the finger, take one piece, then drop it if they are over the plate's piece.
  void move(engine::Vec2 p);
  // Out of the hand. True when `goal` pieces are on the plate (the scene completes the task).
  bool release(int goal);

 private:
  void take();
  void drop();
  std::string pieceFile(int number) const;

  GlovesLayout layout_;
};

}  // namespace kit
