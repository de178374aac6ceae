#pragma once
// The bath, one scene for every patient: soap the body, rinse the foam off with the shower, dry the drops
// with the towel, wash the head with shampoo, and brush the teeth before a sip of water to spit out.
// Soap, towel, shampoo and teeth each earn a tick; the fourth reveals the next button to the care stage.
// Besides the tasks there is free play that never counts: coloured bubbles rising through the scene, a
// duck that opens a tray of bath toys, and toys floating in the tub. Four toys are unlocked for good by
// watching a rewarded video.
// What differs between the patients (pictures, face places, soap area, dirt, drop points) sits in one
// table per patient.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"
#include "game/shell/ALX.h"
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

  // True when `sprite`'s pixel under the design-space point is not fully opaque.
  bool isSpriteTransparentInPoint(engine::Sprite* sprite, engine::Vec2 point);
  void createbubble(engine::Vec2 point);
  void CreateShampooBubble(engine::Vec2 point);
  void removesoapbuble(engine::Vec2 point);
  void removedrops(engine::Vec2 point);
  void showdrops();
  void ShowTableShampoo();
  void CleanTeethDirt(engine::Vec2 point);
  void BrushingCompleted();
  void PlayPopUpSound();
  void PlayShampooDropSound();
  void PlayBabySpitSound();

  // Rising bubbles: one every 2 s for the life of the scene.
  void SpawnBubble();
  // Where a rising bubble starts: anywhere but the left tenth, just below the screen.
  engine::Vec2 getrandompoint();
  float GetRandomScale();
  engine::Color3B generateDarkColor();
  engine::Color3B generateLightColorFrom(engine::Color3B color);
  void DestroyBubble(engine::Node* bubble);
  void PlayBubbleDestroySound();

  // Toys: the copy under the finger, a toy put into the tub, and the squeak of a tapped one.
  void createToyDraggable(int toy, engine::Vec2 point);
  void createTubToys(int toy, engine::Vec2 point);
  void PlayRandomToySound();
  // The reward of a watched video: the toy last asked for is unlocked for good.
  void Unlockitem();

  void didLoadAd(const std::string& text) override;
  void didFailToLoadAdWithError(int code) override;
  void didWatchedFullVideo() override;

  int getSoapBubbleCount() const { return soapBubbleCount; }
  int getDriedDrops() const { return driedDrops; }
  float getTowelProgress() const { return towelProgress; }
  float getShampooProgress() const { return shampooProgress; }
  bool isBottleAvailable() const { return bottleAvailable; }
  bool isRubbing() const { return rubbing; }
  float getTeethScore() const { return teethScore; }
  int getBrushStrokes() const { return brushStrokes; }
  bool isBrushingAllowed() const { return brushingAllowed; }
  const engine::RefVector<engine::Sprite>& getSoapBubbles() const { return soapBubbles; }
  const engine::RefVector<engine::Sprite>& getRisingBubbles() const { return risingBubbles; }
  const engine::RefVector<engine::Sprite>& getTubToys() const { return tubToys; }
  const engine::RefVector<engine::Sprite>& getTrayToys() const { return trayToys; }
  int getTubToyCount() const { return tubToyCount; }
  int getPendingUnlockItem() const { return pendingUnlockItem; }
  engine::Sprite* getDraggedToy() const { return draggedToy; }

 private:
  void buildFigure();
  void buildShower();
  void buildSoapAndTowel();
  void buildWaterDrops();
  void buildTeethTools();
  void buildShampoo();
  void buildToyCorner();
  void buildToyTray();
  void popIn();

  // The toy tray shuts when a washing tool is taken or OK is pressed, and the next button comes back.
  void closeToyTray();
  void openToyTray();
  bool toyTrayShowing() const;
  bool toyTrayFullyOpen() const;

  void soapPickUp();
  void soapMove(engine::Vec2 p);
  void soapRelease();
  void showerPickUp();
  void showerMove(engine::Vec2 p);
  void showerRelease();
  void towelPickUp();
  void towelMove(engine::Vec2 p);
  void towelRelease();
  void shampooPickUp();
  void bottleMove(engine::Vec2 p);
  void pourShampoo();
  void bottleRelease();
  void rubHair(engine::Vec2 p);
  void rubbingEnded();
  void brushPickUp();
  void brushMove(engine::Vec2 p);
  void brushRelease();
  void glassPickUp();
  void glassMove(engine::Vec2 p);
  void drink();
  void glassRelease();
  void popBubbles(engine::Vec2 p);
  void duckPickUp();
  void duckRelease();
  bool touchTrayToy(engine::Vec2 p);
  void dropToy(engine::Vec2 p);
  void tapTubToy(engine::Vec2 p);
  void touchTrayArrows(engine::Vec2 p);

  engine::Sprite* addBubble(engine::Vec2 point);

  const BathPatient* look = nullptr;

  // Face parts the kit's figure does not have.
  engine::Sprite* lipsTeeth = nullptr;
  engine::Sprite* happyFace = nullptr;

  engine::Sprite* showerTool = nullptr;
  engine::Vec2 showerHome;
  engine::Node* showerGrip = nullptr;
  engine::ParticleSystem* waterSpray = nullptr;
  engine::Node* waterHitArea = nullptr;

  engine::Sprite* soapTool = nullptr;
  engine::Vec2 soapHome;
  engine::Sprite* soapTick = nullptr;
  engine::Sprite* towelTool = nullptr;
  engine::Vec2 towelHome;
  engine::Sprite* towelInUse = nullptr;
  engine::Sprite* towelTick = nullptr;
  engine::Sprite* table = nullptr;
  engine::Sprite* soapArea = nullptr;
  engine::RefVector<engine::Sprite> soapBubbles;
  int soapBubbleCount = 0;
  int bubblesMade = 0;  // names the bubbles in the order they were made
  engine::RenderTexture* bubbleCanvas = nullptr;
  engine::RefVector<engine::Sprite> waterDrops;
  int driedDrops = 0;
  float towelProgress = 0;
  engine::Sprite* mud = nullptr;

  engine::Sprite* shampooClosed = nullptr;
  engine::Sprite* shampooOpen = nullptr;
  engine::Sprite* shampooTick = nullptr;
  engine::Node* hairArea = nullptr;
  engine::Sprite* shampooFoam = nullptr;
  bool bottleAvailable = true;
  bool rubbing = false;
  float shampooProgress = 0;

  engine::Sprite* toothbrushTool = nullptr;
  engine::Sprite* teethTick = nullptr;
  engine::Sprite* brushInUse = nullptr;
  engine::Vec2 brushHome;
  engine::Node* bristleArea = nullptr;
  engine::Sprite* teethDirt = nullptr;
  float teethScore = 0;
  int brushStrokes = 0;
  bool brushingAllowed = true;
  engine::Sprite* waterGlass = nullptr;
  engine::Sprite* glassHand = nullptr;
  engine::Sprite* tiltedGlass = nullptr;
  engine::Sprite* waterSplash = nullptr;

  engine::RefVector<engine::Sprite> risingBubbles;
  int bubblesRisen = 0;  // names the rising bubbles in the order they were made
  engine::Sprite* toyTray = nullptr;
  engine::ScrollView* toyList = nullptr;
  engine::RefVector<engine::Sprite> trayToys;  // toy 6 first, as they lie in the list from the bottom
  engine::Node* trayHitArea = nullptr;
  engine::Sprite* trayOkButton = nullptr;
  engine::Sprite* trayUpArrow = nullptr;
  engine::Sprite* trayDownArrow = nullptr;
  engine::Node* tubArea = nullptr;
  engine::Sprite* duckToy = nullptr;
  engine::Sprite* tubHand = nullptr;
  engine::Sprite* duckHint = nullptr;
  engine::Sprite* draggedToy = nullptr;
  engine::Sprite* pickedTrayToy = nullptr;
  // A locked toy under a finger that went down on it: its video is asked for when the finger lifts
  // without having scrolled the list.
  engine::Sprite* lockedTrayToy = nullptr;
  engine::RefVector<engine::Sprite> tubToys;
  int tubToyCount = 0;
  int pendingUnlockItem = -1;  // none asked for yet
  engine::Sprite* pendingUnlockToy = nullptr;
  engine::ParticleSystem* starBurst = nullptr;
};
