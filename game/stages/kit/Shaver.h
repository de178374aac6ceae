#pragma once
// A shaver and shaggy tufts: while the blade is on a tuft the tuft trembles, flakes fly and each move
// takes 3 off the tuft's hair (its arrow's opacity); at 0 the tuft drops off the screen. Off the blade a
// tuft stops trembling, back exactly in its place.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/ToolPanel.h"

namespace kit {

struct ShaverLayout {
  PanelLayout panel{};
  engine::Vec2 at{};        // where the shaver waits at the pick-up
  engine::Vec2 parkAt{};    // where it goes at the release
  int z = 1;
  std::string flakesName{};
  std::string tuftListName{};
  // The flakes' colour for tuft i (0-based), set when the blade first meets a tuft.
  std::function<engine::Color4F(size_t)> flakeColor{};
  bool tickHiddenWhileHeld = false;  // the tick hides at the pick-up and shows again at the next move
};

class Shaver {
 public:
  ToolPanel tool;
  engine::Sprite* shaver = nullptr;
  engine::ParticleSystem* flakes = nullptr;
  engine::RefVector<engine::Sprite> tufts;
  engine::RefVector<engine::Sprite> arrows;  // "tuftArrows.n": their opacity is the hair left on each tuft
  engine::Sprite* shaveTarget = nullptr;
  int tuftsShaved = 0;

  static constexpr engine::Vec2 kBlade{-25, 75};  // from the finger
  static constexpr int kStep = 3;                  // 85 passes shave a tuft off

  void build(engine::Node* layer, engine::Size win, const ShaverLayout& layout);
  // A tuft at its home in `parent`, with its arrow at its centre.
  engine::Sprite* addTuft(engine::Node* parent, const std::string& file, engine::Vec2 home, int z);

  bool touched(engine::Vec2 p) const { return tool.touched(p); }
  bool held() const { return shaver->getTag() == 1; }
  // Into the hand: the arrows show (they stay while it is held) and the buzz loops.
  void pickUp();
  // The shaver follows the finger and shaves; then the flakes stop once the blade is off its tuft.
  void move(engine::Vec2 p);
  // Out of the hand; true when the third tuft fell since the last tick and the tick has not landed.
  bool release();

 private:
  void stopTremble(size_t i);
  void targetCheck();

  ShaverLayout layout_;
  engine::Size win_;
  std::vector<engine::Vec2> homes_;
};

}  // namespace kit
