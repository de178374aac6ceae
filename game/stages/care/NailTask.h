#pragma once
// The nail-cutting task of the care stage: the cutter dragged onto one of the patient's paws opens a
// close-up of both front legs (once), flies in from the right, and clips each of the eight claws it
// bites on; the task is done at the touch end after the eighth claw. Scenes give the places and
// pictures; what the close-up locks (other tools) they say through onOpen / onFinish.
#include <array>
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/StageScene.h"
#include "game/stages/kit/ToolPanel.h"

namespace care {

struct NailSpot {
  engine::Vec2 at;  // in its leg's space
  float rotation;
};

struct NailLayout {
  kit::PanelLayout panel{};              // the cutter's panel and its tick
  engine::Vec2 cutterRest{320, 87.72745f};  // where the cutter waits after a release on the scene
  int cutterZ = 3;
  int backdropZ = 2, viewZ = 3;
  std::string closeUpBodyFile = "carescene/trixie/body_trixie.png";
  std::string legFile = "carescene/trixie/leg_trixie.png";
  engine::Vec2 closeUpBodyAt{233.6784f, 425.51837f};
  engine::Vec2 frameAt{242.7786f, 225.66725f};
  engine::Vec2 rightLegAt{355.53207f, 326.3654f};
  engine::Vec2 leftLegAt{114.01883f, 333.4568f};
  // The claws, right leg first.
  std::array<NailSpot, 8> nails{{{{151.81625f, 21.079956f}, 15},
                                 {{103.87967f, 0}, 30},
                                 {{46.923187f, 8.918457f}, 45},
                                 {{4.965942f, 36.889954f}, 60},
                                 {{159.8226f, 30.20108f}, -10},
                                 {{121.919266f, 4.053833f}, 5},
                                 {{59.895477f, 0}, 15},
                                 {{7.904975f, 21.890747f}, 40}}};
  // The two paws that open the close-up, in the space of `pawHolder` (tested B first, then A); the
  // cats' paws unless a scene says otherwise.
  engine::Vec2 pawPointA{246.57855f, 27.960426f}, pawPointB{90.87137f, 27.960426f};
};

struct NailRules {
  // The tick lands before the smile at the finish (and not after it).
  bool tickBeforeSmile = false;
};

class NailTask {
 public:
  static constexpr float kPerNail = 0.125f;
  // The blade, relative to the finger that holds the cutter.
  static constexpr engine::Vec2 kBlade{-35, 90};

  kit::ToolPanel panel;  // nailPanel with nailTick
  engine::Sprite* cutter = nullptr;      // nailCutter, open
  engine::Sprite* cutterShut = nullptr;  // nailCutterShut, shown for a moment at each clip
  engine::Sprite* backdrop = nullptr;    // nailBackdrop
  engine::Sprite* view = nullptr;        // nailView, the close-up (scale 0 while closed)
  engine::Sprite* rightLeg = nullptr;
  engine::Sprite* leftLeg = nullptr;
  engine::RefVector<engine::Sprite> nails;

  // nailEnabled: only while set do the panel and the cutter answer.
  bool enabled = true;

  // Called when the close-up opens and when the task finishes (scenes lock and free other tools).
  std::function<void()> onOpen, onFinish;

  // `pawHolder` is the node whose space the paw points are in.
  void build(kit::StageScene* stage, engine::Node* layer, engine::Node* pawHolder, const NailLayout& layout,
             const NailRules& rules = {});

  // Touch began: the panel turns into the cutter, shown where it last rested. True when it did.
  bool touchPanel(engine::Vec2 p);
  // Touch began: the cutter itself is taken up again (after it has flown into the close-up).
  bool touchCutter(engine::Vec2 p);
  // Touch moved: the held cutter follows the finger, opens the close-up on a paw, clips claws.
  void move(engine::Vec2 p);
  // Touch ended: finishes the task after the eighth claw, puts the cutter back while the close-up
  // is closed, and otherwise leaves it live in the close-up.
  void release();

  bool done() const { return panel.done(); }
  bool closeUpOpen() const { return view->getScale() != 0; }
  float nailsCut() const { return nailsCut_; }

 private:
  void openCloseUp();
  void clip(engine::Sprite* nail);
  void rest();

  kit::StageScene* stage_ = nullptr;
  engine::Node* pawHolder_ = nullptr;
  NailRules rules_{};
  engine::Vec2 cutterRest_{}, pawPointA_{}, pawPointB_{};
  float nailsCut_ = 0;
};

}  // namespace care
