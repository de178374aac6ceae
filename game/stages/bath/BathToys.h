#pragma once
// The bath's free play, which never counts: coloured bubbles rising through the scene, a duck that
// opens a tray of bath toys, and toys floating in the tub. Four toys are unlocked for good by watching
// a rewarded video.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Node.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

class BathScene;

class BathToys {
 public:
  void buildToyTray(BathScene* scene);
  void buildToyCorner();
  void buildStarBurst();

  // Rising bubbles: one every 2 s for the life of the scene.
  void SpawnBubble();
  // Where a rising bubble starts: anywhere but the left tenth, just below the screen.
  engine::Vec2 getrandompoint();
  float GetRandomScale();
  engine::Color3B generateDarkColor();
  engine::Color3B generateLightColorFrom(engine::Color3B color);
  void DestroyBubble(engine::Node* bubble);
  void PlayBubbleDestroySound();
  void popBubbles(engine::Vec2 p);

  // Toys: the copy under the finger, a toy put into the tub, and the squeak of a tapped one.
  void createToyDraggable(int toy, engine::Vec2 point);
  void createTubToys(int toy, engine::Vec2 point);
  void PlayRandomToySound();
  // The reward of a watched video: the toy last asked for is unlocked for good.
  void Unlockitem();

  // The toy tray shuts when a washing tool is taken or OK is pressed, and the next button comes back.
  void closeToyTray();
  void openToyTray();
  bool toyTrayShowing() const;
  bool toyTrayFullyOpen() const;

  void duckPickUp();
  void duckRelease();
  bool touchTrayToy(engine::Vec2 p);
  void dropToy(engine::Vec2 p);
  void tapTubToy(engine::Vec2 p);
  void touchTrayArrows(engine::Vec2 p);
  // Touch ended on the list: a tap on a locked toy asks for its video; a drag that scrolled does not.
  void endListTouch(engine::Touch* touch);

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

 private:
  BathScene* scene_ = nullptr;
};
