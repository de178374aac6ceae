/*
 * Puts the care scene together from three task objects for nails, perfume and brush, which hold
 * the rules of play themselves. init() gives them their layouts and the nodes they work on, and
 * must have run before touches arrive. The touch handlers then pass the same point to the tasks
 * one after another, and a task whose tool is not concerned ignores it. The enabled flags are how
 * one task can be held back while another is in progress.
 */
#include "game/stages/care/LunaCareScene.h"

#include "game/shell/Nodes.h"
#include "game/stages/kit/StageParticles.h"

using namespace engine;

namespace {

// --- layout (design space; ticks in their panel's)
constexpr Vec2 kNailPanelAt{101.26489f, 58.6752f};
constexpr Vec2 kNailTickAt{127.15613f, 37.50673f};
constexpr Vec2 kPerfumeAt{331.7318f, 118.21332f};
constexpr Vec2 kPerfumeTickAt{93.141045f, 12.637314f};
constexpr Vec2 kBrushPanelAt{515.9573f, 75.542404f};
constexpr Vec2 kBrushTickAt{128.25328f, 30.77771f};
constexpr float kBrushTakeUpY = 64.60138f;
constexpr Color4F kLunasHair{0.8745098f, 0.36862746f, 0.043137256f, 1};

}  // namespace

LunaCareScene::LunaCareScene()
    : care::CareStage({.analyticsName = "Luna_Care_Sen", .tickGoal = 3, .tickMakesHappy = false, .smileStays = true}) {}

Scene* LunaCareScene::scene() { return game::sceneWith<LunaCareScene>(); }

LunaCareScene* LunaCareScene::create() { return createObject<LunaCareScene>(); }

bool LunaCareScene::init() {
  if (!beginStage("carescene/bg.jpg")) return false;
  torso = buildCatFigure("cleaningscene/luna/body_cleaning.png");
  figure.startBlink();
  sparkle = kit::StageParticles::sparkle(this, {1, 0.78f, 0.3f, 1}, {0.6f, 0.5f, 1, 1}, {320, 480}, 4);
  buildToolTray();

  care::NailLayout nailLayout;
  nailLayout.panel = care::panelAt("nailPanel", "carescene/trixie/nail cutter_panel.png", kNailPanelAt, 3, "nailTick",
                                   kNailTickAt);
  // The cutter is hidden here after a release, and the next pick-up starts from the same place, so
  // it matches the panel instead of the layout's default.
  nailLayout.cutterRest = kNailPanelAt;
  nailLayout.closeUpBodyFile = "carescene/luna/body_luna.png";
  nailLayout.legFile = "carescene/luna/leg_luna.png";
  // The torso is the paw holder: the default paw points are measured in its space.
  nails.build(this, this, torso, nailLayout);

  care::PerfumeLayout perfumeLayout = care::PerfumeLayout::at(kPerfumeAt, kPerfumeTickAt);
  perfume.build(this, &bar, &figure, this, perfumeLayout);

  care::BrushLayout brushLayout;
  brushLayout.panel = care::panelAt("brushPanel", "carescene/turtle/hair brush_small.png", kBrushPanelAt, 0,
                                    "brushTick", kBrushTickAt);
  // The x follows the window width: 640 wide gives 0.775 x 640 = 496.
  brushLayout.takeUpAt = {0.775f * winSize.width, kBrushTakeUpY};
  brushLayout.hair = kLunasHair;
  // Her head and her torso both count as Luna; a full counter still shows the hair flying.
  brush.build(this, &bar, this, {figure.body, torso}, brushLayout, {.quietWhenFull = false, .soundAfterFinish = true});

  addTool(perfume.enabled);
  addTool(brush.enabled);
  lockBehind(nails);
  buildTopBar(kit::TopBarRules::kStopEffects | kit::TopBarRules::kClick);
  finishStage();
  return true;
}

// ------------------------------------------------------------------ touches

void LunaCareScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  touchTopBar(p);
  nails.touchPanel(p);
  // Asked besides the panel because a cutter that has flown into the close-up must be taken up
  // again directly.
  nails.touchCutter(p);
  perfume.touchPanel(p);
  brush.touchPanel(p);
}

void LunaCareScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  nails.move(p);
  perfume.move(p);
  brush.move(p);
}

void LunaCareScene::onTouchesEnded(const TouchSet& /*touches*/) {
  eyesBack();
  // Letting go also matters for the nails' end: the task finishes here, not at the eighth clip.
  nails.release();
  perfume.release();
  brush.release();
}
