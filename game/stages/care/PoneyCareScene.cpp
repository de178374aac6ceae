/*
 * Sets up the pony's care stage and hands touches to its three tools: cream, blow-dryer and
 * perfume. init() works in order of dependency: the torso, the head hung on it, then the tools,
 * which need those sprites, the shared bar and the cream burst. Each touch is passed to all three
 * tools, with no lock between them. At the touch end the perfume's state decides whether her eyes
 * come back, so it is read before anything is released.
 */
#include "game/stages/care/PoneyCareScene.h"

#include "game/shell/Nodes.h"
#include "game/stages/kit/StageParticles.h"

using namespace engine;

namespace {

// --- layout (design space; the face, the mane patch and the horn in the head's space, cream spots
// in the head's or the torso's, ticks in their panel's)
constexpr Vec2 kTorsoAt{316.4162f, 386.38718f};
constexpr Vec2 kBodyAt{207.03516f, 181.58551f};
constexpr Vec2 kEyesAt{172.40671f, 191.16675f};
constexpr Vec2 kEyeWhiteAt{168.35287f, 191.16675f};
constexpr Vec2 kLipsAt{165.81274f, 93.05554f};
constexpr Vec2 kClosedEyesAt{168.19354f, 200.40314f};
constexpr Vec2 kManeAt{229.95215f, 302.14816f};
constexpr Vec2 kHornAt{166.00284f, 333.9708f};
// Her pupils travel half as far sideways.
constexpr Vec2 kGaze{15, 20};

constexpr Vec2 kCreamPanelAt{95.827705f, 66.540375f};
constexpr Vec2 kCreamTickAt{158.2528f, 29.124268f};
constexpr Vec2 kCreamSpotOnHead{169.62477f, 196.81738f};
constexpr Vec2 kCreamSpotsOnTorso[2] = {{243.4213f, 136.1009f}, {129.56073f, 135.06134f}};

constexpr Vec2 kDryerAt{316.80612f, 82.428024f};
constexpr Vec2 kDryerTickAt{128.78021f, 30.467148f};

constexpr Vec2 kPerfumeAt{560, 118.31479f};
constexpr Vec2 kPerfumeTickAt{73.18023f, 11.41925f};
constexpr Color4F kPerfumeSpray{0.46666667f, 0.18039216f, 0.827451f, 0.1f};

}  // namespace

PoneyCareScene::PoneyCareScene()
    : care::CareStage({.analyticsName = "Lola_Care_Sen", .tickGoal = 3, .tickMakesHappy = false, .smileStays = true}) {}

Scene* PoneyCareScene::scene() { return game::sceneWith<PoneyCareScene>(); }

PoneyCareScene* PoneyCareScene::create() { return createObject<PoneyCareScene>(); }

bool PoneyCareScene::init() {
  if (!beginStage("carescene/bg.jpg")) return false;
  const float W = winSize.width;
  torso = game::addSprite(this, "torso", kit::PatientFigure::fileFor("dressupscene/character/%d/2.png", character),
                          kTorsoAt, 0);
  torso->setOpacity(255);
  kit::FigureLayout figureLayout;
  figureLayout.bodyFile = "dressupscene/character/%d/1.png";
  figureLayout.bodyAt = kBodyAt;
  figureLayout.bodyZ = 1;
  // Anchored at the middle of its lower edge, the head tilts about that point when the perfume
  // rocks it.
  figureLayout.bodyAnchor = {0.5f, 0};
  figureLayout.eyesAt = kEyesAt;
  figureLayout.eyeWhiteAt = kEyeWhiteAt;
  figureLayout.eyeWhiteFile = "character/eyeballs/pony_eyes white area.png";
  figureLayout.eyeWhiteScale = {1.1f, 1.1f};
  figureLayout.closedEyesAt = kClosedEyesAt;
  figureLayout.lipsNormalAt = kLipsAt;
  figureLayout.lipsHappyAt = kLipsAt;
  figureLayout.lipsHappyZ = 1;
  // Hung on the torso and not on the scene, which makes kBodyAt a torso position. figure.body is
  // needed by the horn, a cream spot and the mane patch, so they all come after this call.
  figure.build(torso, figureLayout, character);
  figure.lipsNormal->setVisible(false);
  figure.lipsHappy->setVisible(true);
  figure.startBlink();
  game::addSprite(figure.body, "horn", "carescene/lola/horn_pony.png", kHornAt, 1);
  sparkle = kit::StageParticles::sparkle(this, {1, 0.7f, 0.95f, 1}, {0.6f, 0.4f, 1, 1}, {320, 480}, 4);
  cleanBurst = buildCreamBurst({0, 0, 1, 1}, {0.7647059f, 0.3529412f, 0.98039216f, 1});
  buildToolTray();

  Sprite* closedTube = game::addSprite(this, "closedTube", "carescene/rash_cream closed.png", kCreamPanelAt, 2);
  closedTube->setVisible(false);
  care::CreamLayout creamLayout;
  creamLayout.panel =
      care::panelAt("creamPanel", "carescene/trixie/skin tube_panel.png", kCreamPanelAt, 2, "creamTick", kCreamTickAt);
  // The height comes from the closed tube's image: on a window 640 wide, with an image 80 high,
  // the home is (108.8, 40).
  creamLayout.tubeHome = {0.17f * W, closedTube->getContentSize().height / 2};
  creamLayout.tubeZ = 2;
  // The first spot belongs to the head and so tilts with it while the perfume is held; the two on
  // the torso stay put.
  creamLayout.spots = {{{figure.body, kCreamSpotOnHead}, {torso, kCreamSpotsOnTorso[0]}, {torso, kCreamSpotsOnTorso[1]}}};
  creamLayout.arrowZ = 3;
  cream.build(this, &bar, this, cleanBurst, creamLayout, {.happyAtFinish = false});
  // The tube starts out at its panel's place, not at tubeHome; it can be moved only once build()
  // has made it.
  cream.tube->setPosition(kCreamPanelAt);

  care::BlowDryerLayout dryerLayout;
  dryerLayout.panel =
      care::panelAt("blowDryerPanel", "carescene/pugdog/dryer_panel.png", kDryerAt, 1, "blowDryerTick", kDryerTickAt);
  dryerLayout.tuftFile = "carescene/lola/pony_hair patch.png";
  dryerLayout.tuftAt = kManeAt;
  blowDryer.build(this, &bar, this, figure.body, dryerLayout, {.countsAtFull = true});

  care::PerfumeLayout perfumeLayout = care::PerfumeLayout::at(kPerfumeAt, kPerfumeTickAt);
  // Has to be set before build(), which passes it on as the emitter's start and end colours.
  perfumeLayout.spray = kPerfumeSpray;
  // With no rules given the defaults hold: the head rocks, the finish has its own sound, and moves
  // count whatever the enabled flag says.
  perfume.build(this, &bar, &figure, this, perfumeLayout);

  buildTopBar(kit::TopBarRules::kStopEffects | kit::TopBarRules::kClick);
  finishStage();
  return true;
}

// ------------------------------------------------------------------ touches

void PoneyCareScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  touchTopBar(p);
  cream.touchPanel(p);
  blowDryer.touchPanel(p);
  perfume.touchPanel(p);
}

void PoneyCareScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize, kGaze);
  perfume.move(p);
  cream.moveTube(p);
  cream.rub(p);
  blowDryer.move(p);
}

void PoneyCareScene::onTouchesEnded(const TouchSet& /*touches*/) {
  // Her eyes and gaze come back only after the perfume.
  if (perfume.held()) eyesBack();
  // Runs only after the check above, because release() clears the tag that held() reads; the other
  // way round, eyesBack() would never be called.
  perfume.release();
  cream.releaseTube();
  cream.finishIfDone();
  blowDryer.release();
}
