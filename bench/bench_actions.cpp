// One frame of actions and scene-graph update for a scene full of animated sprites.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

constexpr float kFrame = 1 / 60.f;

// Takes the draw calls and only folds their transforms into a checksum: what is measured is the
// traversal and the transforms, not the pixels.
class NullRenderer : public Renderer {
 public:
  void drawTexture(const Texture2D*, const Rect&, const Affine& m, Color4B c, BlendFunc, bool, bool) override {
    sum_ += m.tx + m.ty + c.a;
  }
  void fillRect(const Rect&, const Affine& m, Color4B, BlendFunc) override { sum_ += m.tx; }
  void pushScissor(const Rect&) override {}
  void popScissor() override {}
  double sum() const { return sum_; }

 private:
  double sum_ = 0;
};

// A scene of `count` sprites, each running for ever a sequence of moves, scales and fades whose lengths
// differ from sprite to sprite, so that they do not all switch step in the same frame.
void buildScene(int count) {
  Director* d = Director::getInstance();
  d->reset();
  static Texture2D* texture = [] {
    Texture2D* t = Texture2D::create(8, 8, std::vector<uint32_t>(64, 0xFF808080u), "bench/box");
    t->retain();
    return t;
  }();
  Scene* scene = Scene::create();
  for (int i = 0; i < count; ++i) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setPosition(static_cast<float>(i % 640), static_cast<float>(i / 640 % 960));
    const float k = 1 + static_cast<float>(i % 7) * 0.1f;
    s->runAction(RepeatForever::create(Sequence::create({
        MoveBy::create(0.5f * k, {20, 0}),
        ScaleTo::create(0.25f * k, 1.2f),
        FadeTo::create(0.3f * k, 128),
        MoveBy::create(0.5f * k, {-20, 0}),
        ScaleTo::create(0.25f * k, 1.0f),
        FadeTo::create(0.3f * k, 255),
    })));
    scene->addChild(s);
  }
  d->runWithScene(scene);
  d->tick(kFrame);  // settle: drain the pool, start the first steps
}

void perNode(benchmark::State& state, int count) {
  state.counters["per_node"] =
      benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The action manager's update alone.
void BM_ActionsUpdate(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  buildScene(count);
  ActionManager& actions = Director::getInstance()->getActionManager();
  for (auto _ : state) actions.update(kFrame);
  perNode(state, count);
  Director::getInstance()->reset();
}
BENCHMARK(BM_ActionsUpdate)->Arg(10000);

// A whole director frame: actions, schedules, and the draw traversal with its transforms.
void BM_DirectorFrame(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  buildScene(count);
  NullRenderer renderer;
  Director* d = Director::getInstance();
  d->setRenderer(&renderer);
  for (auto _ : state) d->tick(kFrame);
  benchmark::DoNotOptimize(renderer.sum());
  perNode(state, count);
  d->setRenderer(nullptr);
  d->reset();
}
BENCHMARK(BM_DirectorFrame)->Arg(10000);

}  // namespace
