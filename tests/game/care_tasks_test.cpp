// How the care tasks differ from patient to patient: Luna's brush on her head and torso, the blow-dryer
// on Max's tuft and Lola's mane, Sandy's cream with its arrows that stay, Lola's cream without a smile
// and her gaze.
#include "tests/game/CareFixture.h"

#include "engine/particles/ParticleSystem.h"
#include "game/stages/care/LunaCareScene.h"
#include "game/stages/care/PoneyCareScene.h"
#include "game/stages/care/PugDogCareScene.h"
#include "game/stages/care/TurtleCareScene.h"

using namespace engine;

namespace {

class CareTasks : public CareFixture {};

// ------------------------------------------------------------------ Luna's brush

TEST_F(CareTasks, LunasBrushCountsOverHerHeadOrTorsoAndTicksAtTheReleaseAfterTheLastStroke) {
  LunaCareScene* s = openCare<LunaCareScene>("LunaCareScene", 2);
  press(at("brushPanel"));
  EXPECT_NEAR(node("brush")->getPositionX(), 0.775f * 640, 1e-3);
  EXPECT_TRUE(node("barFrame")->isVisible());
  auto* hair = static_cast<ParticleSystem*>(node("hairParticle"));
  move({620, 900});  // beside her
  EXPECT_FALSE(hair->isVisible());
  EXPECT_FLOAT_EQ(s->getBrush().brushProgress(), 0);
  // The bristles on the torso, below the head.
  const Vec2 onTorso = at("torso") - (at("bristles") - at("brush"));
  move(onTorso);
  EXPECT_TRUE(hair->isVisible());
  EXPECT_NEAR(s->getBrush().brushProgress(), 1.0f / 255, 1e-6);
  for (int k = 0; k < 254; ++k) move(onTorso);
  EXPECT_FLOAT_EQ(s->getBrush().brushProgress(), 1);
  move(onTorso + Vec2(3, 0));
  EXPECT_TRUE(hair->isVisible());  // a full counter still shows the hair flying
  EXPECT_FALSE(ticked("brushTick"));
  audio().clearCalls();
  release(onTorso);
  EXPECT_TRUE(ticked("brushTick"));
  // The tick's sound, then the task's own after it.
  ASSERT_EQ(timesPlayed("sounds/task complete task.mp3"), 2);
  EXPECT_EQ(audio().calls().back().path, "sounds/task complete task.mp3");
  EXPECT_FALSE(node("brush")->isVisible());
  wait(0.25);
  EXPECT_TRUE(played("sounds/cat.mp3"));
}

// ------------------------------------------------------------------ the blow-dryer

struct DryerCase {
  const char* screen;
  int patient;
  Vec2 rest;
};

class BlowDryer : public CareFixture, public testing::WithParamInterface<DryerCase> {
 protected:
  void openIt() {
    SelectionScene::characterseleted = GetParam().patient;
    open(GetParam().screen);
  }
  float progress() const {
    if (auto* max = screenAs<PugDogCareScene>()) return max->getBlowDryer().blowProgress();
    return screenAs<PoneyCareScene>()->getBlowDryer().blowProgress();
  }
};

TEST_P(BlowDryer, ItCountsOnlyWhileTheNozzleIsOnTheTuftWhichFluttersMeanwhile) {
  openIt();
  press(at("blowDryerPanel"));
  Node* dryer = node("blowDryer");
  EXPECT_TRUE(dryer->isVisible());
  EXPECT_TRUE(playedLooped("sounds/level 1_shaver.mp3"));
  EXPECT_TRUE(static_cast<ParticleSystem*>(node("blowDryerParticle"))->isActive());
  EXPECT_TRUE(node("barFrame")->isVisible());
  move({600, 300});  // nozzle beside the tuft
  wait(1);
  EXPECT_FLOAT_EQ(progress(), 0);
  move(dryerOnTuft());
  wait(0.05);
  EXPECT_NE(node("hairTuft")->getRotation(), 0);  // it flutters
  wait(0.95);
  EXPECT_NEAR(progress(), 0.1f, 0.003f);
  EXPECT_NEAR(fill(), progress(), 1e-6);
  // Off the tuft: the count and the flutter stop, and the tuft is back in place.
  move({600, 300});
  const float kept = progress();
  wait(1);
  EXPECT_FLOAT_EQ(progress(), kept);
  EXPECT_FLOAT_EQ(node("hairTuft")->getRotation(), 0);
  release({600, 300});
  EXPECT_EQ(dryer->getPosition(), GetParam().rest);
  EXPECT_FLOAT_EQ(dryer->getScale(), 0.85f);
  EXPECT_FLOAT_EQ(dryer->getRotation(), -60);
  EXPECT_FALSE(dryer->isVisible());
  EXPECT_FALSE(node("barFrame")->isVisible());
  EXPECT_EQ(audio().loopingEffects(), 0u);
}

TEST_P(BlowDryer, ShortHoldsAddUpToTenSecondsAndTheTickComesAtTheRelease) {
  openIt();
  for (int k = 0; k < 3; ++k) blow(3.1);
  EXPECT_FALSE(ticked("blowDryerTick"));
  press(at("blowDryerPanel"));
  EXPECT_NEAR(fill(), progress(), 1e-6);  // the bar starts where the last hold left it
  move(dryerOnTuft());
  wait(1);
  EXPECT_GE(progress(), 1);
  EXPECT_FALSE(ticked("blowDryerTick"));
  release(dryerOnTuft());
  EXPECT_TRUE(ticked("blowDryerTick"));
  EXPECT_FLOAT_EQ(progress(), 0);
  // Done: the dryer still flutters the tuft, but nothing counts.
  press(at("blowDryerPanel"));
  EXPECT_FALSE(node("barFrame")->isVisible());
  move(dryerOnTuft());
  wait(1);
  EXPECT_FLOAT_EQ(progress(), 0);
  release(dryerOnTuft());
}

INSTANTIATE_TEST_SUITE_P(MaxAndLola, BlowDryer,
                         testing::Values(DryerCase{"PugDogCareScene", 4, {319.8461f, 81.416565f}},
                                         DryerCase{"PoneyCareScene", 6, {316.80612f, 82.428024f}}),
                         [](const testing::TestParamInfo<DryerCase>& info) { return std::string(info.param.screen); });

// ------------------------------------------------------------------ Sandy's cream

TEST_F(CareTasks, SandysArrowsStayUpUntilTheTubeIsPutBackWithAllThreeSplashesOn) {
  TurtleCareScene* s = openCare<TurtleCareScene>("TurtleCareScene", 5);
  press(at("creamPanel"));
  EXPECT_FALSE(node("barFrame")->isVisible());  // the bar waits for the third splash
  move(nozzleOn(2));
  release({320, 480});
  // Put back with one splash on: the arrows stay, the used one at 250.
  EXPECT_TRUE(node("creamArrows.1")->isVisible());
  EXPECT_EQ(node("creamArrows.2")->getOpacity(), 250);
  EXPECT_EQ(node("creamArrows.1")->getOpacity(), 255);
  press(at("creamPanel"));
  move(nozzleOn(1));
  move(nozzleOn(3));
  EXPECT_TRUE(node("barFrame")->isVisible());
  release({320, 480});
  wait(0.2);
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(node("creamArrows." + std::to_string(i))->getOpacity(), 0);
  EXPECT_TRUE(node("barFrame")->isVisible());
  EXPECT_EQ(s->getCream().creamCount(), 3);
  for (int i = 1; i <= 3; ++i) {
    Node* splash = node("creamSplashes." + std::to_string(i));
    rub(at("creamSplashes." + std::to_string(i)), 51);
    EXPECT_EQ(splash->getOpacity(), 0);
  }
  EXPECT_TRUE(ticked("creamTick"));
  EXPECT_EQ(s->getCream().creamCount(), 0);  // counted from 0 again
  EXPECT_FALSE(node("barFrame")->isVisible());
  wait(0.25);
  EXPECT_TRUE(played("sounds/grinch_aa.mp3"));
}

// ------------------------------------------------------------------ Lola

TEST_F(CareTasks, LolasCreamFinishesWithoutASmileAndHerGazeStaysAfterOtherTouches) {
  openCare<PoneyCareScene>("PoneyCareScene", 6);
  creamDone();
  EXPECT_TRUE(ticked("creamTick"));
  wait(0.5);
  EXPECT_FALSE(played("sounds/pony_selection sound.mp3"));

  // Her pupils lean half as far sideways, and stay after a touch that held no perfume.
  Node* anchor = node("pupilAnchor");
  press({600, 700});
  move({600, 700});
  const Vec2 local = anchor->convertToNodeSpace({600, 700});
  EXPECT_NEAR(node("pupils")->getPositionX(), local.x / 640 * 15, 1e-3);
  EXPECT_NEAR(node("pupils")->getPositionY(), local.y / 960 * 20, 1e-3);
  release({600, 700});
  wait(0.5);
  EXPECT_NEAR(node("pupils")->getPositionX(), local.x / 640 * 15, 1e-3);
  // A perfume touch recentres them at its end.
  press(at("perfumePanel"));
  move({320, 480});
  release({320, 480});
  wait(0.3);
  EXPECT_NEAR(node("pupils")->getPositionX(), 0, 1e-3);
}

}  // namespace
