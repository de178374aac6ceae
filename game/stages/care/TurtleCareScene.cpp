/*
 * Builds the turtle's stage, with a perfume, a cream and a nail-cutting close-up, and passes
 * touches to them. The head is made in two steps, as the closed eyes are placed by its size. A
 * hidden closed-tube sprite supplies the cream tube's resting place, so it is made before the
 * cream's layout is filled. The nails go to lockBehind() after perfume and cream have been
 * registered as tools. Each touch phase visits the tools in the same order: nails, perfume, cream.
 */
#include "game/stages/care/TurtleCareScene.h"

#include "game/shell/Nodes.h"
#include "game/stages/kit/StageParticles.h"

using namespace engine;

namespace {

// --- layout (design space; the face in the head's space, paws in the shell's, ticks in their
// panel's)
constexpr Vec2 kEyesAt{240.3844f, 194.32404f};
constexpr Vec2 kEyeWhiteAt{235, 194.32404f};
constexpr Vec2 kLipsAt{235.7308f, 93.035706f};
constexpr Vec2 kClosedEyesOfSize{0.501512f, 0.479478f};

constexpr Vec2 kNailPanelAt{321.75565f, 56.746735f};
constexpr Vec2 kNailTickAt{126.14307f, 51.48694f};
constexpr Vec2 kCutterRest{115.24512f, 87.72745f};
constexpr Vec2 kPawPointB{33.836166f, 90.77008f};
constexpr Vec2 kPawPointA{324.28018f, 90.77008f};

constexpr Vec2 kPerfumePanelAt{557.9731f, 119.32825f};
constexpr Vec2 kPerfumeAt{560, 123.38208f};
constexpr Vec2 kPerfumeTickAt{85.13903f, 21.351166f};

constexpr Vec2 kCreamPanelAt{98.26761f, 65.52692f};
constexpr Vec2 kCreamTickAt{168.65092f, 41.356354f};
constexpr Vec2 kCreamSpots[3] = {{323.77167f, 713.94867f}, {425.08545f, 572.8693f}, {239.44736f, 572.8693f}};

}  // namespace

TurtleCareScene::TurtleCareScene()
    : care::CareStage({.analyticsName = "Sandy_Care_Sen", .tickGoal = 3, .tickMakesHappy = false}) {}

Scene* TurtleCareScene::scene() { return game::sceneWith<TurtleCareScene>(); }

TurtleCareScene* TurtleCareScene::create() { return createObject<TurtleCareScene>(); }

bool TurtleCareScene::init() {
  if (!beginStage("carescene/bg.jpg")) return false;
  const float W = winSize.width, H = winSize.height;
  torso = game::addSprite(this, "torso", kit::PatientFigure::fileFor("dressupscene/character/%d/2.png", character),
                          {0.499425f * W, 0.252635f * 1.2f * H + 100}, 0);
  kit::FigureLayout figureLayout;
  figureLayout.bodyFile = "dressupscene/character/%d/1.png";
  // The lift of 100 is shared with the torso above. On a window 960 high the torso is at 391.0 and
  // the head at 454.5; both lifts have to change together to keep that distance.
  figureLayout.bodyAt = {0.4961f * W, 0.307742f * 1.2f * H + 100};
  figureLayout.bodyAnchor = {0.5f, 0};
  figureLayout.eyesAt = kEyesAt;
  figureLayout.eyeWhiteAt = kEyeWhiteAt;
  figureLayout.eyeWhiteFile = "character/eyeballs/sandy_eyes white area.png";
  figureLayout.lipsNormalFile = "BathScene/character/lipsnormal%d.png";
  figureLayout.lipsNormalAt = kLipsAt;
  figureLayout.lipsHappyAt = kLipsAt;
  figureLayout.lipsHappyZ = 1;
  Sprite* body = figure.buildBody(this, figureLayout, character);
  const Size bs = body->getContentSize();
  // Needs the loaded head's size, and buildFace() needs the point, hence its place between the two
  // calls. A 500 by 400 head gives about (250.8, 191.8).
  figureLayout.closedEyesAt = {kClosedEyesOfSize.x * bs.width, kClosedEyesOfSize.y * bs.height};
  figure.buildFace(body, figureLayout, character);
  figure.startBlink();
  sparkle = kit::StageParticles::sparkle(this, {0.5f, 1, 0.6f, 1}, {0.2f, 0.7f, 1, 1}, {320, 425}, 4);
  cleanBurst = buildCreamBurst({0, 0, 1, 1}, {0.7647059f, 0.3529412f, 0.98039216f, 1});
  buildToolTray();

  care::PerfumeLayout perfumeLayout = care::PerfumeLayout::at(kPerfumePanelAt, kPerfumeTickAt);
  // Replaces the fallback to the panel's home: the perfume rests about 2 to the right of the
  // panel's point and 4 above it.
  perfumeLayout.perfumeHome = kPerfumeAt;
  perfume.build(this, &bar, &figure, this, perfumeLayout, {.soundAtFinish = false, .movesOnlyWhileEnabled = true});

  // The closed tube marks where the open one rests between holds.
  Sprite* closedTube = game::addSprite(this, "closedTube", "carescene/rash_cream closed.png", {0.475f * W, 0}, 1);
  // The image's height is known only once the sprite exists, so y is set in a second step; an
  // image 80 high ends up at y 40.
  closedTube->setPositionY(closedTube->getContentSize().height / 2);
  closedTube->setVisible(false);
  care::CreamLayout creamLayout;
  creamLayout.panel =
      care::panelAt("creamPanel", "carescene/trixie/skin tube_panel.png", kCreamPanelAt, 1, "creamTick", kCreamTickAt);
  // Read after y is final; taken any earlier, the tube's home would have y 0.
  creamLayout.tubeHome = closedTube->getPosition();
  creamLayout.tubeZ = 1;
  // All three spots hang on the scene, so they are design-space points and do not tilt with the
  // head while the perfume rocks it.
  for (int i = 0; i < 3; ++i) creamLayout.spots[i] = {this, kCreamSpots[i]};
  creamLayout.arrowZ = 1;
  cream.build(this, &bar, this, cleanBurst, creamLayout,
              {.arrowsStayUntilAllOn = true, .tickBeforeSmile = true, .resetCountAtFinish = true});
  // The tube begins at the panel's place and not at tubeHome, and can be placed only after build()
  // has made it.
  cream.tube->setPosition(kCreamPanelAt);

  // The close-up goes in last, so that it covers every other panel.
  care::NailLayout nailLayout;
  // At z 3 this panel lies above the perfume and cream panels, which are both at z 1.
  nailLayout.panel = care::panelAt("nailPanel", "carescene/trixie/nail cutter_panel.png", kNailPanelAt, 3, "nailTick",
                                   kNailTickAt);
  nailLayout.cutterRest = kCutterRest;
  nailLayout.closeUpBodyFile = "carescene/turtle/body_turtle.png";
  nailLayout.legFile = "carescene/turtle/leg_turtle.png";
  nailLayout.pawPointA = kPawPointA;
  nailLayout.pawPointB = kPawPointB;
  nails.build(this, this, torso, nailLayout, {.tickBeforeSmile = true});

  addTool(perfume.enabled);
  addTool(cream.enabled);
  lockBehind(nails);
  buildTopBar(kit::TopBarRules::kSilent);
  finishStage();
  return true;
}

// ------------------------------------------------------------------ touches

void TurtleCareScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  touchTopBar(p);
  nails.touchPanel(p);
  // Follows touchPanel(), so the touch that opens the close-up is passed on to the cutter as well.
  nails.touchCutter(p);
  perfume.touchPanel(p);
  cream.touchPanel(p);
}

void TurtleCareScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  nails.move(p);
  perfume.move(p);
  cream.moveTube(p);
  cream.rub(p);
}

void TurtleCareScene::onTouchesEnded(const TouchSet& /*touches*/) {
  // Runs at every touch end, since the perfume's release() does not reopen the eyes that its
  // touchPanel() shut.
  eyesBack();
  nails.release();
  perfume.release();
  cream.releaseTube();
  cream.finishIfDone();
}
