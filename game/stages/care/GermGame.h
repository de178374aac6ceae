#pragma once
// The germ game of the care stage: a tool (magnifying glass, comb...) dragged onto one spot of the
// patient opens a close-up of its hair (once), in which eight germs jump up and down for ever; a tap
// on a germ that is clear of the hair kills it, and the eighth kill closes the close-up and ticks the
// tool's panel. Four small germs jump on the patient until then. Scenes give the places and say
// through onOpen / onFinish what the close-up locks.
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/ProgressBar.h"
#include "game/stages/kit/StageScene.h"
#include "game/stages/kit/ToolPanel.h"

namespace care {

// Where germs jump: straight up from (x0 + r x xSpan, yLow) to yHigh and down again.
struct JumpLane {
  float x0 = 0, xSpan = 0, yLow = 0, yHigh = 0;
};

struct GermLayout {
  kit::PanelLayout panel{};  // the tool's panel and its tick
  std::string toolName = "magnifier";
  std::string toolFile = "germsminigame/magnifying_tool.png";
  int toolZ = 1;
  engine::Vec2 toolRest{123.3107f, 87.706116f};    // where the tool waits after a release
  engine::Vec2 toolFinish{123.3107f, 87.706116f};  // where it flies once the game is won
  float finishFlight = 0.1f;                       // that flight's time
  float panelBack = 1.6f;                          // the panel shows again this long after the win
  engine::Vec2 spot{};  // germSpot, design space: the tool over it opens the close-up
  // The pulsing arrow on the patient while the tool is held; no arrow when the name is empty.
  std::string arrowName = "magnifierArrow";
  engine::Vec2 arrowAt{};  // in the small germs' holder's space
  int arrowZ = 3;
  int backdropZ = 1, viewZ = 1;
  engine::Vec2 hairAt{255.73904f, 168.89249f};
  JumpLane lane{117.09894f, 260.56055f, 155.20505f, 416.90604f};  // big germs, close-up space
  JumpLane smallLane{340.04507f, 42.564728f, 177, 255};           // small germs, holder space
  float smallGermScale = 0.3f;
  int smallGermZ = 1;
  // A held tool goes back to its panel only while the game takes touches.
  bool releaseNeedsEnabled = false;
};

class GermGame {
 public:
  static constexpr int kGerms = 8;
  static constexpr float kPerGerm = 0.125f;

  kit::ToolPanel panel;  // the tool's panel with its tick
  engine::Sprite* tool = nullptr;
  engine::Sprite* arrow = nullptr;     // null when the scene has none
  engine::Sprite* backdrop = nullptr;  // germBackdrop
  engine::Sprite* view = nullptr;      // germView, the close-up (scale 0 while closed)
  engine::Sprite* hair = nullptr;      // germHair: germs under it cannot be hit
  engine::RefVector<engine::Sprite> germs;       // still alive in the close-up
  engine::RefVector<engine::Sprite> smallGerms;  // on the patient
  // magnifierEnabled: only while set does the panel take taps and the held tool move.
  bool enabled = true;

  // Called when the close-up opens and when the game is won (scenes lock and free other tools).
  std::function<void()> onOpen, onFinish;

  // `smallGermHolder` is the patient's body: the small germs and the arrow live in its space.
  void build(kit::StageScene* stage, kit::ProgressBar* bar, engine::Node* layer, engine::Node* smallGermHolder,
             const GermLayout& layout);

  // Touch began: the panel turns into the tool, shown where it last rested. True when it did.
  bool touchPanel(engine::Vec2 p);
  // Touch moved: the held tool follows the finger and, over the spot, opens the close-up.
  void move(engine::Vec2 p);
  // Touch ended: a held tool goes back to its panel.
  void release();

  // One touch against the germs: kills the first one hit, if any. True when one died.
  bool KillGerms(engine::Vec2 p);
  // Closes the close-up, hides the small germs and ticks the tool's panel.
  void GermsMiniGameCompleted();
  void ShowGermBlast(engine::Sprite* germ);
  static void PlayGermsJumpSound();
  static void PlayRandomSound();

  // Jump spots: big germs in the close-up's space, small ones in the holder's.
  engine::Vec2 getrandomStartPoint() const;
  engine::Vec2 getrandomEndPoint() const;
  engine::Vec2 getSmallrandomStartPoint() const;
  engine::Vec2 getSmallrandomEndPoint() const;
  // One jump of a germ; each ends by starting the next for the same germ.
  void movetoRandomPoint(engine::Sprite* germ);
  void moveSmalltoRandomPoint(engine::Sprite* germ);

  bool done() const { return panel.done(); }
  bool held() const { return tool->getTag() == 1; }
  bool closeUpOpen() const { return view->getScale() != 0; }
  int germsKilled() const { return germsKilled_; }

 private:
  void openCloseUp();
  void kill(size_t i);

  kit::StageScene* stage_ = nullptr;
  kit::ProgressBar* bar_ = nullptr;
  GermLayout layout_{};
  int germsKilled_ = 0;
};

}  // namespace care
