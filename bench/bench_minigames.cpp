// Frame cost of pop balloons on one core at its busiest: every balloon of the last seconds still
// rising, a few just popped (star burst emitting, seven reward stars, toys, bird or helicopter on
// their way), drawn into a 640 x 960 target. A second case plays ten minutes first, to show that
// popped and flown-off balloons and finished shows have left the scene and cost nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Compositor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/settings/Settings.h"
#include "game/shell/SceneFlow.h"
#include "host/Host.h"
#include "host/desktop/DesktopHost.h"

using namespace engine;

namespace {

// Pop balloons in a headless game.
class PopWorld : public bench::BenchGame {
 public:
  explicit PopWorld(uint32_t seed) : BenchGame("PopBaloonMiniGame", seed) { frames(1); }

  void tap(Vec2 p) {
    Director::getInstance()->handleTouchesBegin({{0, p}});
    frames(1);
    Director::getInstance()->handleTouchesEnd({{0, p}});
  }
  // Balloons at full size that a finger can reach (middle on the screen, below the bar), newest first.
  std::vector<Vec2> balloonsInView() const {
    std::vector<Vec2> out;
    for (Node* n : balloons()) {
      const Vec2 c = n->getWorldBoundingBox().center();
      if (n->getScale() >= 1 && c.y > 60 && c.y < 760) out.push_back(c);
    }
    std::reverse(out.begin(), out.end());
    return out;
  }
  // Unpopped balloons with any part on the screen.
  int balloonsOnScreen() const {
    int count = 0;
    for (Node* n : balloons())
      if (n->getScale() > 0 && onScreen(n)) ++count;
    return count;
  }
  // Pops up to `n` balloons in view, one a frame.
  void pop(size_t n) {
    std::vector<Vec2> shown = balloonsInView();
    for (size_t i = 0; i < std::min(n, shown.size()); ++i) tap(shown[i]);
  }
  // Leaves the game alone for `idleSeconds` (balloons pile up out of sight above the screen), then
  // stops at the busiest moment: the sky as full as it gets within 8 s, three pops to set their shows
  // off, and 0.3 s later the shows and the burst are all out.
  void playToPeak(int idleSeconds) {
    frames(idleSeconds * 60 + 8 * 60);
    int best = 0;
    for (int i = 0; i < 8 * 60; ++i) best = std::max(best, balloonsOnScreen()), frames(1);
    for (int i = 0; i < 8 * 60 && balloonsOnScreen() < best; ++i) frames(1);
    pop(3);
    frames(18);
  }

  // What is on screen, for the counters.
  void count(benchmark::State& state) const {
    Node* layer = Director::getInstance()->getRunningScene()->getChildren().front();
    int nodes = 0, visible = 0;
    size_t particles = 0;
    for (Node* n : layer->getChildren()) {
      ++nodes;
      if (n->isVisible() && n->getScaleX() != 0 && onScreen(n)) ++visible;
      if (auto* p = dynamic_cast<ParticleSystem*>(n)) particles += p->getParticleCount();
    }
    state.counters["balloons_on_screen"] = balloonsOnScreen();
    state.counters["layer_children"] = nodes;
    state.counters["drawn_on_screen"] = visible;
    state.counters["particles"] = static_cast<double>(particles);
  }

 private:
  static bool onScreen(const Node* n) {
    const Rect box = n->getWorldBoundingBox();
    return box.getMaxX() > 0 && box.getMinX() < 640 && box.getMaxY() > 0 && box.getMinY() < 960;
  }
  std::vector<Node*> balloons() const {
    std::vector<Node*> out;
    Node* layer = Director::getInstance()->getRunningScene()->getChildren().front();
    for (Node* n : layer->getChildren())
      if (n->getName().rfind("bubbles.", 0) == 0) out.push_back(n);
    return out;
  }
};

// Drawing the busiest frame; the scene stands still between draws.
void BM_PopBalloonsPeakDraw(benchmark::State& state) {
  PopWorld world(42);
  world.playToPeak(static_cast<int>(state.range(0)));
  Compositor target(640, 960);
  for (auto _ : state) {
    Director::getInstance()->drawScene(target);
    benchmark::DoNotOptimize(target.pixels());
  }
  world.count(state);
}
BENCHMARK(BM_PopBalloonsPeakDraw)->ArgName("idle_s")->Arg(0)->Arg(600)->Unit(benchmark::kMillisecond);

// Updating (actions, schedules, particles) over the half second after the peak, per frame: the
// scene moves on, so the measured frames are those 30 and no others.
void BM_PopBalloonsPeakUpdate(benchmark::State& state) {
  PopWorld world(42);
  world.playToPeak(static_cast<int>(state.range(0)));
  world.count(state);
  for (auto _ : state) Director::getInstance()->mainLoop();
}
BENCHMARK(BM_PopBalloonsPeakUpdate)
    ->ArgName("idle_s")->Arg(0)->Arg(600)->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

// One whole frame as the game runs it, update then draw, over the same half second.
void BM_PopBalloonsPeakFrame(benchmark::State& state) {
  PopWorld world(42);
  world.playToPeak(static_cast<int>(state.range(0)));
  world.count(state);
  Compositor target(640, 960);
  for (auto _ : state) {
    Director::getInstance()->mainLoop();
    Director::getInstance()->drawScene(target);
    benchmark::DoNotOptimize(target.pixels());
  }
}
BENCHMARK(BM_PopBalloonsPeakFrame)
    ->ArgName("idle_s")->Arg(0)->Arg(600)->Iterations(30)->Repetitions(5)->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace
