#pragma once
// The bath's teeth: the toothbrush scrubs the dirt off the open mouth's teeth, then a sip from the
// water glass is rinsed and spat out, and only then does the teeth's tick land.
#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

class BathScene;

class BathTeeth {
 public:
  void build(BathScene* scene);

  void brushPickUp();
  void brushMove(engine::Vec2 p);
  void CleanTeethDirt(engine::Vec2 point);
  void brushRelease();
  void glassPickUp();
  void glassMove(engine::Vec2 p);
  void drink();
  void glassRelease();
  void BrushingCompleted();
  void PlayBabySpitSound();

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

 private:
  BathScene* scene_ = nullptr;
};
