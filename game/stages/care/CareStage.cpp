/*
 * Gives the care scenes their common builders and the lock between tools. A tool is known here
 * only by a pointer to its enabled flag: opening a close-up clears the others, finishing it sets
 * them all. The builders fill the figure, top bar and task bar that the scenes then use through
 * their touch handlers.
 */
#include "game/stages/care/CareStage.h"

#include "game/shell/Nodes.h"
#include "game/stages/kit/StageParticles.h"

namespace care {

using namespace engine;

// Start and home are the same point, so the panel has nowhere to slide in from.
kit::PanelLayout panelAt(const std::string& name, const std::string& file, Vec2 at, int z, const std::string& tickName,
                         Vec2 tickAt) {
  return {.name = name,
          .file = file,
          .start = at,
          .home = at,
          .z = z,
          .tickName = tickName,
          .tickAt = {.x = tickAt.x, .y = tickAt.y}};
}

void CareStage::buildToolTray() {
  toolTray = game::addSprite(this, "toolTray", "cleaningscene/turtle/tray.png", {winSize.width / 2, 0}, 0);
  // The height is known only once the picture is loaded; a tray 200 high gets its centre at y 100,
  // its lower edge on the screen's.
  toolTray->setPositionY(toolTray->getContentSize().height / 2);
}

void CareStage::buildTopBar(kit::TopBarRules rules) {
  // Overrides any tag the caller passed; the other overload ends up here as well.
  rules.nextStageTag = 4;
  topBar.build(this, winSize, rules);
  bar.build(this);
}

engine::Sprite* CareStage::buildCatFigure(const std::string& torsoFile) {
  Sprite* torso = game::addSprite(this, "torso", torsoFile, {316.4162f, 361.38718f}, 0);
  torso->setScale(0.9f);
  torso->setOpacity(255);

  kit::FigureLayout layout;
  layout.bodyFile = "dressupscene/character/%d/1.png";
  layout.bodyAt = {170.86661f, 201.53705f};
  layout.bodyZ = 1;
  layout.bodyAnchor = {0.5f, 0};
  layout.eyesAt = {240.48575f, 183.37863f};
  layout.eyeWhiteAt = {235.41843f, 174.4602f};
  layout.eyeWhiteFile = "character/eyeballs/eyeback.jpg";
  layout.closedEyesAt = {235.91852f, 191.16794f};
  layout.lipsNormalAt = {235.7308f, 93.035706f};
  layout.lipsHappyAt = {232.79178f, 104.18378f};
  layout.lipsHappyZ = 1;
  figure.build(torso, layout, character);
  // The smile is set right after the build, as both lip sprites exist only from then on.
  figure.lipsNormal->setVisible(false);
  figure.lipsHappy->setVisible(true);
  return torso;
}

void CareStage::buildTopBar(unsigned homeSound) {
  buildTopBar({.nextClearsOpacity = true, .homeSound = homeSound, .homeNeedsVisible = true, .homeZ = 0, .nextZ = 0});
}

// All three buttons are asked even when next was hit, because the results are stored before they
// are joined. More apps does not count as leaving.
bool CareStage::touchTopBar(Vec2 p) {
  const bool next = topBar.touchNext(p);
  const bool home = topBar.touchHome(p);
  topBar.touchMoreApps(p);
  return next || home;
}

ParticleSystem* CareStage::buildCreamBurst(Color4F start, Color4F end) {
  return kit::StageParticles::burst(this,
                                    {.file = "cleaningscene/pugdog/choclateparticle.plist",
                                     .startColor = start,
                                     .endColor = end,
                                     .startSize = 10,
                                     .endSize = 25},
                                    {winSize.width / 2, winSize.height / 2}, 3);
}

// Flags are told apart by address. The close-up's own is left alone, since the close-up changes it
// itself.
void CareStage::lockAllBut(const bool* own) {
  for (bool* enabled : tools_)
    if (enabled != own) *enabled = false;
}

// Earlier states are not remembered: a flag that was already false before the lock comes back
// true.
void CareStage::unlockAll() {
  for (bool* enabled : tools_) *enabled = true;
}

void CareStage::eyesBack() {
  figure.closedEyes->setOpacity(0);
  figure.closedEyes->resume();
  figure.gazeReset();
}

}  // namespace care
