#pragma once
// Buddy's cleaning: five bees buzz about him until each is tapped away; then three tools slide in: a
// towel (wipe the honey off while he keeps his eyes shut), a plucker (pull the five thorns out and drop
// each on a plate; he winces every time) and a cream tube (dab the five stings). Three ticks reveal the
// next button, which leads to the story card of the bath.
#include <string>

#include "engine/actions/Actions.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/CreamDabs.h"
#include "game/stages/kit/HintArrows.h"
#include "game/stages/kit/PestSwarm.h"
#include "game/stages/kit/PluckerPlate.h"
#include "game/stages/kit/StageScene.h"
#include "game/stages/kit/ToolPanel.h"
#include "game/stages/kit/ToolShelf.h"

class SmallDogCleaningScene : public kit::StageScene {
 public:
  SmallDogCleaningScene();
  static engine::Scene* scene();
  static SmallDogCleaningScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;

  // This scene's frame animation always loops (the bees' wings), so it comes already repeated.
  engine::RepeatForever* Animation(int count, const std::string& format, float delay);

  // A tap on a bee squashes it; the last one brings the tools.
  void killmakhi(engine::Vec2 p);
  // One rub of the towel over the honey.
  void cleandust();
  // The plucker's tip takes a thorn off Buddy...
  void removkanta();
  // ...and lets it go onto the plate.
  void dropkanta();
  // The plate has slid away with its thorn: it is empty again.
  void hidetraykanta();
  // A splash of cream at a world point; `tag` is the sting's number.
  void applycream(engine::Vec2 world, int tag);

  int getHoneyWiped() const { return honeyWiped; }
  int getThornsRemoved() const { return thornsRemoved; }
  float getCreamProgress() const { return cream.progress; }
  size_t getBeesLeft() const { return bees.left(); }

 private:
  void buildFigure();
  void buildBees();
  void buildTowel();
  void buildPlucker();
  void buildCream();
  void buildParticles();
  void toolsArrive();

  void towelPickUp();
  void towelMove(engine::Vec2 p);
  void towelRelease();
  void pluckerPickUp();
  void pluckerMove(engine::Vec2 p);
  void pluckerRelease();
  void creamPickUp(engine::Vec2 p);
  void creamMove(engine::Vec2 p);
  void creamRelease();

  engine::Sprite* hurtFace = nullptr;
  kit::PestSwarm bees{{}};
  kit::ToolShelf shelf;

  engine::Sprite* honey = nullptr;
  kit::HintArrows honeyArrows{kit::HintArrows::Look::Clear};
  int honeyWiped = 0;
  kit::ToolPanel towelTool;  // towelPanel with towelTick
  engine::Sprite* towel = nullptr;
  engine::Vec2 towelHome;

  engine::RefVector<engine::Sprite> thorns;
  kit::HintArrows thornArrows{kit::HintArrows::Look::Clear};
  kit::ToolPanel pluckerTool;  // pluckerPanel with pluckerTick
  engine::Sprite* plucker = nullptr;
  engine::Sprite* gripMarker = nullptr;
  engine::Sprite* pluckerHolding = nullptr;
  engine::Vec2 pluckerHome;
  kit::PluckerPlate thornPlate;
  int thornsRemoved = 0;

  kit::CreamDabs cream{{.nozzle = {-43, 75}, .perSting = 0.2f}};
  kit::HintArrows stingArrows{kit::HintArrows::Look::Hidden};
  kit::ToolPanel creamTool;  // creamPanel with creamTick
  engine::Sprite* creamTube = nullptr;
  engine::Vec2 creamHome;
};
