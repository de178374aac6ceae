// CPU per frame of two front-end screens, one core: the game's frame step plus drawing, drawn in full
// every frame (what the window did before it tracked damage) and through the damage renderer. The story
// card stands still once its card is in; the main menu always has something moving (the title sways, the
// play button pulses, bubbles rise). Counters: `presented` is the share of frames the window would have
// to show again, `recomposited` the share of pixels drawn. The argument picks the span kernel: 0 the
// portable one (what an ARM phone runs today), 2 the fastest here.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/BenchGame.h"
#include "engine/core/Director.h"
#include "engine/render/Compositor.h"
#include "engine/render/DamageRenderer.h"
#include "engine/render/SpanRaster.h"
#include "game/frontend/SelectionScene.h"
#include "game/frontend/StoryDialogueScene.h"

using namespace engine;

namespace {

// One screen of the game, past its entrance animations.
class Screen : public bench::BenchGame {
 public:
  explicit Screen(const char* sceneClass) : BenchGame(prepare(sceneClass), 1) { frames(240); }
  void step() { frames(1); }

 private:
  // The story card shows Trixie's first stage.
  static const char* prepare(const char* sceneClass) {
    SelectionScene::characterseleted = 1;
    StoryDialogueScene::SCENETAG = 1;
    return sceneClass;
  }
};

void useKernel(const benchmark::State& state) {
  span::setKernel(state.range(0) == 0 ? span::Kernel::Portable : span::Kernel::Avx2);
}

void fullFrames(benchmark::State& state, const char* sceneClass) {
  useKernel(state);
  Screen screen(sceneClass);
  Compositor compositor(640, 960);
  for (auto _ : state) {
    screen.step();
    Director::getInstance()->drawScene(compositor);
    benchmark::DoNotOptimize(compositor.pixels()[0]);
  }
  state.counters["presented"] = 1;
  state.counters["recomposited"] = 1;
}

void damagedFrames(benchmark::State& state, const char* sceneClass) {
  useKernel(state);
  Screen screen(sceneClass);
  Compositor compositor(640, 960);
  DamageRenderer damage(compositor);
  Director::getInstance()->drawScene(damage);  // the first frame draws everything
  damage.resetStats();
  for (auto _ : state) {
    screen.step();
    Director::getInstance()->drawScene(damage);
    benchmark::DoNotOptimize(compositor.pixels()[0]);
  }
  const auto& s = damage.stats();
  const double frames = static_cast<double>(std::max<uint64_t>(1, s.frames));
  state.counters["presented"] = static_cast<double>(s.frames - s.unchangedFrames) / frames;
  state.counters["recomposited"] = static_cast<double>(s.damagedPixels) / (frames * 640 * 960);
}

void BM_StoryCardFull(benchmark::State& state) { fullFrames(state, "StoryDialogueScene"); }
void BM_StoryCardDamage(benchmark::State& state) { damagedFrames(state, "StoryDialogueScene"); }
void BM_MainMenuFull(benchmark::State& state) { fullFrames(state, "MenuScene"); }
void BM_MainMenuDamage(benchmark::State& state) { damagedFrames(state, "MenuScene"); }

}  // namespace

BENCHMARK(BM_StoryCardFull)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StoryCardDamage)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuFull)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MainMenuDamage)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);
