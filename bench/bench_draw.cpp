// Compositing cost of typical frames on one core: rotated alpha sprites over an opaque background,
// additive particles, and how many small rotating sprites fit in one 60 Hz frame. A framebuffer memcpy
// is the floor every frame pays at least once.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Compositor.h"
#include "engine/render/SpanRaster.h"
#include "engine/resources/Texture2D.h"

using namespace engine;

namespace {

constexpr int kW = 640, kH = 960;
constexpr double kFrameSeconds = 1.0 / 60.0;

uint32_t pack(unsigned a, unsigned r, unsigned g, unsigned b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// An opaque backdrop with a gradient, like the stages' painted backgrounds.
Texture2D* background() {
  std::vector<uint32_t> px(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) px[static_cast<size_t>(y) * kW + x] = pack(255, x * 255 / kW, y * 255 / kH, 128);
  Texture2D* t = Texture2D::create(kW, kH, std::move(px), "bench/background");
  t->retain();
  return t;
}

// A disc with a soft rim and transparent corners: the shape of most props, insects and bubbles.
Texture2D* disc(int size, bool soft) {
  std::vector<uint32_t> px(static_cast<size_t>(size) * size);
  const float c = size / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / c;
      float a = soft ? std::max(0.0f, 1.0f - d) : std::clamp((1.0f - d) * c, 0.0f, 1.0f);
      const unsigned A = static_cast<unsigned>(a * 255 + 0.5f);
      px[static_cast<size_t>(y) * size + x] = pack(A, A * 230 / 255, A * (x * 255 / size) / 255, A * 60 / 255);
    }
  Texture2D* t = Texture2D::create(size, size, std::move(px), "bench/disc");
  t->retain();
  return t;
}

struct Placement {
  float x, y, angle;
};

// Deterministic scatter over the screen; `phase` moves and turns everything a little each frame.
Placement place(int i, int frame, float spin) {
  const float fx = std::fmod(i * 97.31f + frame * 1.7f, static_cast<float>(kW));
  const float fy = std::fmod(i * 61.77f + frame * 2.3f, static_cast<float>(kH));
  return {fx, fy, spin * (i * 13.0f + frame * 3.0f)};
}

Affine spriteTransform(const Placement& p, float size) {
  return Affine::translation(p.x, p.y) * Affine::rotation(degToRad(p.angle)) * Affine::translation(-size / 2, -size / 2);
}

void drawBackground(Compositor& c, const Texture2D* bg) {
  c.drawTexture(bg, Rect(0, 0, kW, kH), Affine::identity(), {255, 255, 255, 255}, BlendFunc::normal(), false, false);
}

// (a) One frame: opaque background plus 200 rotated 64 x 64 alpha sprites.
void BM_DrawFrame200Rotated64(benchmark::State& state) {
  Compositor c(kW, kH);
  Texture2D* bg = background();
  Texture2D* sprite = disc(64, false);
  int frame = 0;
  for (auto _ : state) {
    c.beginFrame();
    drawBackground(c, bg);
    for (int i = 0; i < 200; ++i)
      c.drawTexture(sprite, Rect(0, 0, 64, 64), spriteTransform(place(i, frame, 1), 64), {255, 255, 255, 255},
                    BlendFunc::normal(), false, false);
    benchmark::DoNotOptimize(c.pixels());
    benchmark::ClobberMemory();
    ++frame;
  }
  bg->release();
  sprite->release();
}
BENCHMARK(BM_DrawFrame200Rotated64)->Unit(benchmark::kMillisecond);

// Frame (a) on each span kernel this processor has: 0 portable, 1 SSE2, 2 AVX2 (the default where
// available), 3 NEON (aarch64; count its instructions under qemu with span_sprites, see README.md).
void BM_DrawFrame200Rotated64ByKernel(benchmark::State& state) {
  const auto kernel = static_cast<span::Kernel>(state.range(0));
  if (!span::kernelAvailable(kernel)) {
    state.SkipWithError("kernel not available here");
    return;
  }
  span::setKernel(kernel);
  Compositor c(kW, kH);
  Texture2D* bg = background();
  Texture2D* sprite = disc(64, false);
  int frame = 0;
  for (auto _ : state) {
    c.beginFrame();
    drawBackground(c, bg);
    for (int i = 0; i < 200; ++i)
      c.drawTexture(sprite, Rect(0, 0, 64, 64), spriteTransform(place(i, frame, 1), 64), {255, 255, 255, 255},
                    BlendFunc::normal(), false, false);
    benchmark::DoNotOptimize(c.pixels());
    benchmark::ClobberMemory();
    ++frame;
  }
  span::setKernel(span::bestKernel());
  bg->release();
  sprite->release();
}
BENCHMARK(BM_DrawFrame200Rotated64ByKernel)->ArgName("kernel")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// The same frame with the sprites unrotated, for comparison.
void BM_DrawFrame200Upright64(benchmark::State& state) {
  Compositor c(kW, kH);
  Texture2D* bg = background();
  Texture2D* sprite = disc(64, false);
  int frame = 0;
  for (auto _ : state) {
    c.beginFrame();
    drawBackground(c, bg);
    for (int i = 0; i < 200; ++i)
      c.drawTexture(sprite, Rect(0, 0, 64, 64), spriteTransform(place(i, frame, 0), 64), {255, 255, 255, 255},
                    BlendFunc::normal(), false, false);
    benchmark::DoNotOptimize(c.pixels());
    benchmark::ClobberMemory();
    ++frame;
  }
  bg->release();
  sprite->release();
}
BENCHMARK(BM_DrawFrame200Upright64)->Unit(benchmark::kMillisecond);

// The rotated frame through pixman's general bilinear affine path, which samples each sprite's whole
// bounding box: what the span path replaces.
void BM_DrawFrame200RotatedPixmanAffine(benchmark::State& state) {
  Compositor c(kW, kH);
  Texture2D* bg = background();
  Texture2D* sprite = disc(64, false);
  pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, kW, kH, c.pixels(), kW * 4);
  pixman_image_t* src = pixman_image_create_bits(PIXMAN_a8r8g8b8, 64, 64, sprite->mutablePixels().data(), 64 * 4);
  pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
  int frame = 0;
  for (auto _ : state) {
    c.beginFrame();
    drawBackground(c, bg);
    for (int i = 0; i < 200; ++i) {
      const Affine toDevice = c.worldToDevice() * spriteTransform(place(i, frame, 1), 64) *
                              Affine{1, 0, 0, -1, 0, 64};
      const Affine inv = toDevice.inverse();
      const Rect box = toDevice.applyRect(Rect(0, 0, 64, 64));
      const int x0 = static_cast<int>(std::floor(box.getMinX())), y0 = static_cast<int>(std::floor(box.getMinY()));
      const int x1 = static_cast<int>(std::ceil(box.getMaxX())), y1 = static_cast<int>(std::ceil(box.getMaxY()));
      pixman_transform_t t{{{pixman_double_to_fixed(inv.a), pixman_double_to_fixed(inv.c), pixman_double_to_fixed(inv.tx)},
                            {pixman_double_to_fixed(inv.b), pixman_double_to_fixed(inv.d), pixman_double_to_fixed(inv.ty)},
                            {0, 0, pixman_fixed_1}}};
      pixman_image_set_transform(src, &t);
      pixman_image_composite32(PIXMAN_OP_OVER, src, nullptr, dst, x0, y0, 0, 0, x0, y0, x1 - x0, y1 - y0);
    }
    benchmark::DoNotOptimize(c.pixels());
    benchmark::ClobberMemory();
    ++frame;
  }
  pixman_image_unref(src);
  pixman_image_unref(dst);
  bg->release();
  sprite->release();
}
BENCHMARK(BM_DrawFrame200RotatedPixmanAffine)->Unit(benchmark::kMillisecond);

// The span kernel numbered as in BM_DrawFrame200Rotated64ByKernel for as long as it lives, the fastest
// one again afterwards; `available` is false (and the benchmark marked skipped) where there is none.
struct KernelForBenchmark {
  bool available;
  KernelForBenchmark(benchmark::State& state, int64_t number) {
    const auto kernel = static_cast<span::Kernel>(number);
    available = span::kernelAvailable(kernel);
    if (available) span::setKernel(kernel);
    else state.SkipWithError("kernel not available here");
  }
  ~KernelForBenchmark() { span::setKernel(span::bestKernel()); }
};

// (b) 2,000 additive 16 x 16 soft dots (a particle system's frame), upright or turning.
void drawParticles2000Additive16(benchmark::State& state, bool rotated) {
  Compositor c(kW, kH);
  Texture2D* dot = disc(16, true);
  int frame = 0;
  for (auto _ : state) {
    c.beginFrame();
    for (int i = 0; i < 2000; ++i)
      c.drawTexture(dot, Rect(0, 0, 16, 16), spriteTransform(place(i, frame, rotated ? 1.0f : 0.0f), 16),
                    {255, 200, 120, 220}, BlendFunc::additive(), false, false);
    benchmark::DoNotOptimize(c.pixels());
    benchmark::ClobberMemory();
    ++frame;
  }
  dot->release();
}
void BM_DrawParticles2000Additive16(benchmark::State& state) { drawParticles2000Additive16(state, state.range(0) != 0); }
BENCHMARK(BM_DrawParticles2000Additive16)->ArgName("rotated")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The turning particles on each span kernel (numbered as for frame (a)).
void BM_DrawParticles2000Additive16ByKernel(benchmark::State& state) {
  const KernelForBenchmark kernel(state, state.range(0));
  if (kernel.available) drawParticles2000Additive16(state, true);
}
BENCHMARK(BM_DrawParticles2000Additive16ByKernel)->ArgName("kernel")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// What every draw pays before its pixels: the particles of (b) shrunk to 2 x 2 pixels, so placing,
// routing and setting up the quad's rows is nearly all there is.
void BM_DrawTinyParticles2000(benchmark::State& state) {
  const bool rotated = state.range(0) != 0;
  Compositor c(kW, kH);
  Texture2D* dot = disc(16, true);
  int frame = 0;
  for (auto _ : state) {
    c.beginFrame();
    for (int i = 0; i < 2000; ++i) {
      const Placement p = place(i, frame, rotated ? 1.0f : 0.0f);
      const Affine t = Affine::translation(p.x, p.y) * Affine::rotation(degToRad(p.angle)) *
                       Affine::scaling(0.125f, 0.125f) * Affine::translation(-8, -8);
      c.drawTexture(dot, Rect(0, 0, 16, 16), t, {255, 200, 120, 220}, BlendFunc::additive(), false, false);
    }
    benchmark::DoNotOptimize(c.pixels());
    benchmark::ClobberMemory();
    ++frame;
  }
  dot->release();
}
BENCHMARK(BM_DrawTinyParticles2000)->ArgName("rotated")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// (c) The floor: copying one framebuffer.
void BM_DrawMemcpyFramebuffer(benchmark::State& state) {
  std::vector<uint32_t> a(static_cast<size_t>(kW) * kH, 0xFF102030u), b(a.size());
  for (auto _ : state) {
    std::memcpy(b.data(), a.data(), a.size() * sizeof(uint32_t));
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(a.size() * 4));
}
BENCHMARK(BM_DrawMemcpyFramebuffer)->Unit(benchmark::kMicrosecond);

// (d) Full frames of N moving, rotating 32 x 32 alpha sprites over the background; the counter
// "sprites_in_16.67ms" extrapolates how many fit in one 60 Hz frame (the background included).
void drawSpritesPerFrame32(benchmark::State& state, int n) {
  Compositor c(kW, kH);
  Texture2D* bg = background();
  Texture2D* sprite = disc(32, false);
  int frame = 0;
  for (auto _ : state) {
    c.beginFrame();
    drawBackground(c, bg);
    for (int i = 0; i < n; ++i)
      c.drawTexture(sprite, Rect(0, 0, 32, 32), spriteTransform(place(i, frame, 1), 32), {255, 255, 255, 255},
                    BlendFunc::normal(), false, false);
    benchmark::DoNotOptimize(c.pixels());
    benchmark::ClobberMemory();
    ++frame;
  }
  state.counters["sprites_in_16.67ms"] =
      benchmark::Counter(static_cast<double>(n) * kFrameSeconds * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  bg->release();
  sprite->release();
}
void BM_DrawSpritesPerFrame32(benchmark::State& state) { drawSpritesPerFrame32(state, static_cast<int>(state.range(0))); }
BENCHMARK(BM_DrawSpritesPerFrame32)->Arg(5000)->Unit(benchmark::kMillisecond);

// (d) with 5,000 sprites on each span kernel (numbered as for frame (a)).
void BM_DrawSpritesPerFrame32ByKernel(benchmark::State& state) {
  const KernelForBenchmark kernel(state, state.range(0));
  if (kernel.available) drawSpritesPerFrame32(state, 5000);
}
BENCHMARK(BM_DrawSpritesPerFrame32ByKernel)->ArgName("kernel")->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
