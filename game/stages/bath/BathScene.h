#pragma once
// The bath, one scene for every patient: soap the body, rinse the foam off with the shower, dry the drops
// with the towel, wash the head with shampoo, and brush the teeth before a sip of water to spit out.
// Soap, towel, shampoo and teeth each earn a tick; the fourth reveals the next button to the care stage.
// Besides the tasks there is free play that never counts: rising bubbles and the tub toys.
// The scene builds the patient and routes the touches; the washing tools, the teeth and the toys are
// each their own piece (BathWashing, BathTeeth, BathToys).
// What differs between the patients (pictures, face places, soap area, dirt, drop points) sits in one
// table per patient.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/shell/ALX.h"
#include "game/stages/bath/BathTeeth.h"
#include "game/stages/bath/BathToys.h"
#include "game/stages/bath/BathWashing.h"
#include "game/stages/kit/StageScene.h"

// The values one patient's bath is built from. Face places are in the body picture's space; the water
// drops fall at fixed places on the body and around the eyes.
struct BathPatient {
  const char* analyticsName;
  engine::Vec2 bodyAt;
  engine::Vec2 eyesAt;        // eye white and pupil anchor
  engine::Vec2 closedEyesAt;
  engine::Vec2 mouthAt;       // normal lips, teeth and happy face
  float eyeWhiteScale;
  float lipsNormalScale;
  float faceScale;            // happy face and teeth
  const char* soapAreaFile;
  engine::Vec2 soapAreaAt;
  const char* dirtFile;
  engine::Vec2 dirtAt;
  const char* teethDirtFile;
  engine::Vec2 teethDirtAt;   // in the teeth picture
  float tiltedGlassY;
  float rinseLipsScale;       // the lips' scale after the sip
};

// Pieces the bath's parts share.
namespace bath {
inline constexpr const char* kPickUp = "sounds/tool_pick_up.mp3";
inline constexpr const char* kBubble = "BathScene/bubble.png";
// An empty node used as a touch or hit area.
engine::Node* area(engine::Node* parent, const std::string& name, engine::Size size, engine::Vec2 at, int z, bool centred);
// A hidden task tick on its tool, placed by fractions of the tool's width and the tick's height.
engine::Sprite* tickOn(engine::Sprite* tool, const std::string& name, float xOfToolWidth, float yOfTickHeight);
// Bobs down and back up once a second, for ever.
engine::Action* bobbing(float depth);
}  // namespace bath

class BathScene : public kit::StageScene, public ALXAdLoadDelegate {
 public:
  BathScene();
  static engine::Scene* scene();
  static BathScene* create();
  bool init() override;

  // Patient 1..7; any other number gets Trixie's table.
  static const BathPatient& patient(int character);

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;

  // The bath's own smile: the happy face for 1.5 s and the voice at once.
  void BabyGetshappy() override;
  // The bath's tick: the bar goes first, then a new tick flies onto its tool.
  void showtooltick(engine::Sprite* tick) override;
  void PlayPopUpSound();

  // True when `sprite`'s pixel under the design-space point is not fully opaque.
  bool isSpriteTransparentInPoint(engine::Sprite* sprite, engine::Vec2 point) {
    return washing.isSpriteTransparentInPoint(sprite, point);
  }

  void didLoadAd(const std::string& text) override;
  void didFailToLoadAdWithError(int code) override;
  void didWatchedFullVideo() override;

  int getSoapBubbleCount() const { return washing.soapBubbleCount; }
  int getDriedDrops() const { return washing.driedDrops; }
  float getTowelProgress() const { return washing.towelProgress; }
  float getShampooProgress() const { return washing.shampooProgress; }
  bool isBottleAvailable() const { return washing.bottleAvailable; }
  bool isRubbing() const { return washing.rubbing; }
  float getTeethScore() const { return teeth.teethScore; }
  int getBrushStrokes() const { return teeth.brushStrokes; }
  bool isBrushingAllowed() const { return teeth.brushingAllowed; }
  const engine::RefVector<engine::Sprite>& getSoapBubbles() const { return washing.soapBubbles; }
  const engine::RefVector<engine::Sprite>& getRisingBubbles() const { return toys.risingBubbles; }
  const engine::RefVector<engine::Sprite>& getTubToys() const { return toys.tubToys; }
  const engine::RefVector<engine::Sprite>& getTrayToys() const { return toys.trayToys; }
  int getTubToyCount() const { return toys.tubToyCount; }
  int getPendingUnlockItem() const { return toys.pendingUnlockItem; }
  engine::Sprite* getDraggedToy() const { return toys.draggedToy; }

 private:
  // The parts reach the kit's figure, bars and window size through the scene.
  friend class BathWashing;
  friend class BathTeeth;
  friend class BathToys;

  void buildFigure();
  void popIn();

  const BathPatient* look = nullptr;

  // Face parts the kit's figure does not have.
  engine::Sprite* lipsTeeth = nullptr;
  engine::Sprite* happyFace = nullptr;

  BathWashing washing;
  BathTeeth teeth;
  BathToys toys;
};
