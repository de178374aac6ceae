#pragma once
// Sammy's cleaning: five spiders are tapped away while the flies buzz; then a shelf brings three tools
// in any order: a plucker (three thorns onto a plate), a shaver (three shaggy tufts shaved until they
// drop) and a cream tube (five insect stings). The third tick reveals the next button, which leads to
// the story card of the bath.
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/CreamDabs.h"
#include "game/stages/kit/GripPlucker.h"
#include "game/stages/kit/HintArrows.h"
#include "game/stages/kit/PestSwarm.h"
#include "game/stages/kit/PluckerPlate.h"
#include "game/stages/kit/Shaver.h"
#include "game/stages/kit/StageScene.h"
#include "game/stages/kit/ToolPanel.h"
#include "game/stages/kit/ToolShelf.h"

class PandaCleaningScene : public kit::StageScene {
 public:
  PandaCleaningScene();
  static engine::Scene* scene();
  static PandaCleaningScene* create();
  bool init() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;

  // The hanging spiders: where a drop starts (above the top edge), how low it goes (only y is used),
  // and one drop-and-climb that starts the next.
  engine::Vec2 getrandomStartpoint();
  engine::Vec2 getrandomEndpoint();
  void moveSpidertorandomPoint(engine::Node* spider);
  // A tap squashes the first spider under it; the last one brings the tools.
  void killSpiders(engine::Vec2 p);

  // The plucker takes a thorn / drops the held one on the plate; the plate empties once out.
  void removkanta();
  void dropkanta();
  void hidetraykanta();

  // One dab of cream at a world point, for sting `number` (1..5).
  void applycream(engine::Vec2 world, int number);

  size_t spidersLeft() const { return spiders.left(); }
  int getPiecesRemoved() const { return thornPlucker.removed; }
  int getTuftsShaved() const { return shaver.tuftsShaved; }
  float getCreamProgress() const { return cream.progress; }
  const engine::Sprite* getShaveTarget() const { return shaver.shaveTarget; }

 private:
  void buildFigure();
  void buildSpiders();
  void buildPlucker();
  void buildShaver();
  void buildCream();
  void toolsArrive();

  void pluckerPickUp();
  void pluckerMove(engine::Vec2 p);
  void pluckerRelease();
  void shaverRelease();
  void creamPickUp(engine::Vec2 p);
  void creamMove(engine::Vec2 p);
  void creamRelease();

  engine::Vec2 gripPoint() const;

  engine::Sprite* bodyBack = nullptr;

  kit::PestSwarm spiders{{.hitInParent = true, .puffAtTouch = true}};
  kit::ToolShelf shelf;

  kit::ToolPanel pluckerTool;  // pluckerPanel with pluckerTick
  kit::GripPlucker thornPlucker;  // "plucker" with "pluckerHolding"; its pieces are "woodPieces.n"
  engine::Vec2 pluckerHome;
  kit::HintArrows woodArrows{kit::HintArrows::Look::Clear};
  kit::PluckerPlate woodPlate;

  kit::Shaver shaver;  // shaverPanel with shaverTick, the three pandaTufts

  kit::ToolPanel creamTool;  // creamPanel with creamTick
  engine::Sprite* creamTube = nullptr;
  engine::Vec2 creamTubeHome;
  kit::CreamDabs cream{{.nozzle = {-43, 75}, .perSting = 0.2f}};  // five dabs fill it
  kit::HintArrows stingArrows{kit::HintArrows::Look::Hidden};
};
