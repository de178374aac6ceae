// Ten minutes of one activity, played without a break: the scene must not grow. Each case reports
// the nodes in the running scene, the actions running on them and the time of a whole frame (update
// and a 640 x 960 draw) over five seconds of frames near the start and at the end.
//   build/release/bench/engine_bench --benchmark_filter=Soak
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "bench/BenchGame.h"
#include "engine/render/Compositor.h"
#include "engine/scene/Node.h"
#include "game/frontend/SelectionScene.h"

using namespace engine;

namespace {

constexpr int kMinutes = 10;
constexpr int kSoakFrames = kMinutes * 60 * 60;

// A headless game with a finger.
class Game : public bench::BenchGame {
 public:
  Game(const std::string& screen, uint32_t seed, int patient) : BenchGame(withPatient(screen, patient), seed) {
    frames(1);
  }
  void press(Vec2 p) { Director::getInstance()->handleTouchesBegin({{0, p}}); }
  void move(Vec2 p) { Director::getInstance()->handleTouchesMove({{0, p}}); }
  void release(Vec2 p) { Director::getInstance()->handleTouchesEnd({{0, p}}); }
  void tap(Vec2 p) {
    press(p);
    frames(1);
    release(p);
  }

 private:
  // The patient is chosen before the screen is made, as the story hub does.
  static const std::string& withPatient(const std::string& screen, int patient) {
    SelectionScene::characterseleted = patient;
    return screen;
  }
};

Node* find(const std::string& name) { return Director::getInstance()->getRunningScene()->findByName(name, false); }

Vec2 worldOf(const Node* n) { return n->getParent() ? n->getParent()->convertToWorldSpace(n->getPosition()) : n->getPosition(); }

struct Figures {
  double nodes = 0, actions = 0;
  double frameMs = 0;
};

void countScene(Figures& f) {
  f.nodes = 0;
  f.actions = 0;
  std::vector<const Node*> stack{Director::getInstance()->getRunningScene()};
  ActionManager& actions = Director::getInstance()->getActionManager();
  while (!stack.empty()) {
    const Node* n = stack.back();
    stack.pop_back();
    ++f.nodes;
    f.actions += static_cast<double>(actions.numberOfRunningActionsInTarget(n));
    for (const Node* c : n->getChildren()) stack.push_back(c);
  }
}

// A deterministic finger: the same points on every run and machine.
struct Finger {
  uint64_t state = 12345;
  float unit() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(state >> 40) / static_cast<float>(1ull << 24);
  }
  Vec2 anywhere() { return {40 + 560 * unit(), 80 + 760 * unit()}; }
};

// One activity: the screen it plays on and what the finger does at frame `t` (from 0).
struct Activity {
  const char* name;
  const char* screen;
  int patient;
  std::function<void(Game&, Finger&, int t)> step;
};

// Every `every` frames, taps the centre of one of the visible nodes whose names start with `prefix`
// (the game's own targets, so that the finger never leaves the screen through a button).
auto tapping(const char* prefix, int every) {
  return [prefix, every](Game& w, Finger& f, int t) {
    if (t % every != 0) return;
    std::vector<Vec2> targets;
    std::vector<const Node*> stack{Director::getInstance()->getRunningScene()};
    const std::string p = prefix;
    while (!stack.empty()) {
      const Node* n = stack.back();
      stack.pop_back();
      if (!n->isVisible()) continue;
      const Vec2 c = n->getWorldBoundingBox().center();
      if (n->getName().rfind(p, 0) == 0 && n->getScaleX() > 0 && c.x > 0 && c.x < 640 && c.y > 60 && c.y < 760)
        targets.push_back(c);
      for (const Node* child : n->getChildren()) stack.push_back(child);
    }
    if (!targets.empty()) w.tap(targets[static_cast<size_t>(f.unit() * static_cast<float>(targets.size())) % targets.size()]);
  };
}

// Pops balloons one after another without ever filling the bar (a win would end the game): a good
// one while the pops so far stay below 30, every bomb in view. Every kind of show gets played.
auto popping() {
  return [credit = 0](Game& w, Finger& f, int t) mutable {
    if (t % 20 != 0) return;
    constexpr int kBomb = 4;
    Node* layer = Director::getInstance()->getRunningScene()->getChildren().front();
    std::vector<Node*> good, bombs;
    for (Node* n : layer->getChildren()) {
      const Vec2 c = n->getWorldBoundingBox().center();
      if (n->getName().rfind("bubbles.", 0) != 0 || n->getScale() < 1 || c.y < 60 || c.y > 760) continue;
      (n->getTag() == kBomb ? bombs : good).push_back(n);
    }
    if (!bombs.empty()) {
      w.tap(bombs.front()->getWorldBoundingBox().center());
      credit = std::max(0, credit - 1);
    } else if (!good.empty() && credit < 30) {
      w.tap(good[static_cast<size_t>(f.unit() * static_cast<float>(good.size())) % good.size()]->getWorldBoundingBox().center());
      ++credit;
    }
  };
}

void idle(Game&, Finger&, int) {}

// Fruits keep falling past a basket held off to the side: nothing is caught, so the game never ends.
void missingFruits(Game& w, Finger&, int t) {
  if (t > 0) return;
  w.press({320, 300});
  w.move({-1000, 300});
}

// Brushes the teeth without a pause: the brush held, the bristles circling on the dirt.
void brushing(Game& w, Finger&, int t) {
  Node* brush = find("brushInUse");
  const Vec2 offset = brush->getPosition() - worldOf(find("bristleArea"));
  const Vec2 dirt = worldOf(find("teethDirt"));
  const float a = static_cast<float>(t) * 0.3f;
  const Vec2 p = dirt + offset + Vec2(12 * std::cos(a), 6 * std::sin(a));
  if (t == 0) w.press(worldOf(find("toothbrushTool")));
  w.move(p);
}

// Soap on, shower off, every six seconds.
void soapCycles(Game& w, Finger& f, int t) {
  const int c = t % 360;
  const Vec2 onSoap{320 + 60 * (f.unit() - 0.5f), 560 + 60 * (f.unit() - 0.5f)};
  if (c == 0) w.press(worldOf(find("soapTool")));
  else if (c < 150) w.move(onSoap);
  else if (c == 150) w.release(onSoap);
  else if (c == 160) w.press(worldOf(find("showerGrip")));
  else if (c < 280) w.move(onSoap + Vec2(40, 20));
  else if (c == 280) w.release(onSoap);
}

const std::vector<Activity>& activities() {
  static const std::vector<Activity> all = {
      {"bath_brushing", "BathScene", 1, brushing},
      {"bath_soap_cycles", "BathScene", 3, soapCycles},
      {"bath_free_play", "BathScene", 5, tapping("risingBubbles.", 15)},
      {"pop_balloons", "PopBaloonMiniGame", 1, popping()},
      {"pop_balloons_idle", "PopBaloonMiniGame", 1, idle},
      {"catch_fruits", "FruitsMiniGame", 1, missingFruits},
      {"whack_pets", "HammerMiniGame", 1, idle},
      {"car_racing", "CarRacingMiniGame", 1, idle},
      {"main_menu", "MenuScene", 1, idle},
      {"selection", "SelectionScene", 1, idle},
      {"story_card", "StoryDialogueScene", 4, idle},
      {"trixie_cleaning", "CleaningScene", 1, idle},
      {"luna_cleaning", "LunaCleaningScene", 2, idle},
      {"buddy_cleaning", "SmallDogCleaningScene", 3, idle},
      {"max_cleaning", "PugDogCleaningScene", 4, idle},
      {"sandy_cleaning", "TurtleCleaningScene", 5, idle},
      {"lola_cleaning", "PoneyCleaningScene", 6, idle},
      {"sammy_cleaning", "PandaCleaningScene", 7, idle},
      {"trixie_care", "CareScene", 1, idle},
      {"luna_care", "LunaCareScene", 2, idle},
      {"buddy_care", "SmallDogCareScene", 3, idle},
      {"max_care", "PugDogCareScene", 4, idle},
      {"sandy_care", "TurtleCareScene", 5, idle},
      {"lola_care", "PoneyCareScene", 6, idle},
      {"sammy_care", "PandaCareScene", 7, idle},
      {"germ_hunt", "XraySkeleton", 7, idle},
      {"dressup", "DressupScene", 2, idle},
  };
  return all;
}

void BM_Soak(benchmark::State& state) {
  const Activity& a = activities()[static_cast<size_t>(state.range(0))];
  state.SetLabel(a.name);
  Figures start, end;
  for (auto _ : state) {
    Game world(a.screen, 42, a.patient);
    world.frames(3 * 60);  // the screen's own entrance is over
    Finger finger;
    Compositor target(640, 960);
    int t = 0;
    auto play = [&](int n) {
      for (int i = 0; i < n; ++i, ++t) {
        a.step(world, finger, t);
        world.frames(1);
      }
    };
    // Five seconds of frames, each updated and drawn. The counts are their averages, since what is in
    // flight at one moment (a pop's show, a falling fruit) comes and goes; the frame time is their
    // median, which a busy machine's stalls hardly move.
    auto measured = [&](Figures& f) {
      constexpr int kFrames = 5 * 60;
      double nodes = 0, actions = 0;
      std::vector<double> ms;
      for (int i = 0; i < kFrames; ++i, ++t) {
        const auto begin = std::chrono::steady_clock::now();
        a.step(world, finger, t);
        world.frames(1);
        Director::getInstance()->drawScene(target);
        benchmark::DoNotOptimize(target.pixels());
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
        Figures now;
        countScene(now);
        nodes += now.nodes;
        actions += now.actions;
      }
      std::nth_element(ms.begin(), ms.begin() + kFrames / 2, ms.end());
      f.nodes = nodes / kFrames;
      f.actions = actions / kFrames;
      f.frameMs = ms[kFrames / 2];
    };
    play(2 * 60);
    measured(start);
    play(kSoakFrames - t - 5 * 60);
    measured(end);
    if (sceneClassName(Director::getInstance()->getRunningScene()) != a.screen)
      state.SkipWithError("the activity left its screen");
  }
  state.counters["nodes_start"] = start.nodes;
  state.counters["nodes_end"] = end.nodes;
  state.counters["actions_start"] = start.actions;
  state.counters["actions_end"] = end.actions;
  state.counters["frame_ms_start"] = start.frameMs;
  state.counters["frame_ms_end"] = end.frameMs;
}
BENCHMARK(BM_Soak)->DenseRange(0, static_cast<int>(activities().size()) - 1)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
