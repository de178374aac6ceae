#pragma once
// The bath's washing tools: the soap that lathers the body, the shower that rinses the foam and the
// mud off, the towel that dries the drops the shower leaves, and the shampoo poured on the head and
// rubbed into foam. The soap, the towel and the shampoo each earn a tick.
#include "engine/core/Types.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class BathScene;

class BathWashing {
 public:
  void buildShower(BathScene* scene);
  void buildSoapAndTowel();
  void buildWaterDrops();
  void buildShampoo();
  // The canvas behind the soap's pixel test; built once the soap area stands.
  void buildBubbleCanvas();

  // True when `sprite`'s pixel under the design-space point is not fully opaque.
  bool isSpriteTransparentInPoint(engine::Sprite* sprite, engine::Vec2 point);
  void createbubble(engine::Vec2 point);
  void CreateShampooBubble(engine::Vec2 point);
  void removesoapbuble(engine::Vec2 point);
  void removedrops(engine::Vec2 point);
  void showdrops();
  void ShowTableShampoo();
  void PlayShampooDropSound();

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
  // A touch that begins on the foamed head starts the rubbing sound.
  void startRubbing();
  void rubHair(engine::Vec2 p);
  void rubbingEnded();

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

 private:
  engine::Sprite* addBubble(engine::Vec2 point);

  BathScene* scene_ = nullptr;
};
