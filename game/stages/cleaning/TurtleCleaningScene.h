#pragma once
// Sandy's cleaning: five spiders are tapped away while the flies buzz; then a shelf brings three tools:
// a hammer (three strikes break the bucket stuck on her), a plucker (three splinters onto a plate) and a
// tissue (the drop on her nose). The hammer comes first; the third tick reveals the next button, which
// leads to the story card of the bath.
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/stages/kit/GripPlucker.h"
#include "game/stages/kit/HintArrows.h"
#include "game/stages/kit/PestSwarm.h"
#include "game/stages/kit/PluckerPlate.h"
#include "game/stages/kit/StageScene.h"
#include "game/stages/kit/ToolPanel.h"
#include "game/stages/kit/ToolShelf.h"

class TurtleCleaningScene : public kit::StageScene {
 public:
  TurtleCleaningScene();
  static engine::Scene* scene();
  static TurtleCleaningScene* create();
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

  // The dragged hammer reaching the mark turns into the swinging one.
  void ApplyHammer();
  // One strike has landed: the bucket cracks further, and comes off at the third.
  void HammerSceneCompleted();
  void PlayHammerSound();

  // The plucker takes a splinter / drops the held one on the plate; the plate empties once out.
  void removkanta();
  void dropkanta();
  void hidetraykanta();

  // The tissue goes back into its box; with the drop gone the tissue's tick lands.
  void tissuecameback();

  int getBucketStrikes() const { return bucketStrikes; }
  int getPiecesRemoved() const { return splinterPlucker.removed; }
  bool isHammerDone() const { return hammerDone; }
  bool isSwingReady() const { return swingReady; }
  size_t spidersLeft() const { return spiders.left(); }

 private:
  void buildFigure();
  void buildSpiders();
  void buildHammer();
  void buildPlucker();
  void buildTissue();
  void toolsArrive();
  void flashWaitHint();

  void hammerPickUp();
  void hammerRelease();
  void swing();
  void pluckerPickUp();
  void pluckerMove(engine::Vec2 p);
  void pluckerRelease();
  void tissuePickUp();
  void tissueMove(engine::Vec2 p);

  engine::Vec2 inBody(engine::Vec2 world) const;

  engine::Sprite* bodyBack = nullptr;
  float figureScaleY = 1.2f;

  kit::PestSwarm spiders{{.hitInParent = true, .puffAtTouch = true}};
  kit::ToolShelf shelf;

  engine::Sprite* bucket = nullptr;
  int bucketStrikes = 0;
  kit::ToolPanel hammerTool;  // hammerPanel with hammerTick
  engine::Sprite* hammer = nullptr;
  engine::Sprite* strikeMarker = nullptr;
  engine::Sprite* swingHammer = nullptr;
  engine::Sprite* tapHint = nullptr;
  bool swingReady = false;
  bool hammerDone = false;
  engine::Sprite* waitHint = nullptr;

  kit::ToolPanel pluckerTool;  // pluckerPanel with pluckerTick
  kit::GripPlucker splinterPlucker;  // "plucker" with "pluckerHolding"; its pieces are "woodPieces.n"
  engine::Vec2 pluckerHome;
  kit::HintArrows woodArrows{kit::HintArrows::Look::Clear};
  kit::PluckerPlate woodPlate;

  kit::ToolPanel tissueTool;  // tissuePanel with tissueTick
  engine::Sprite* tissuePanelEmpty = nullptr;
  engine::Sprite* tissue = nullptr;
  engine::Vec2 tissueHome;
  engine::Sprite* noseDrop = nullptr;
};
