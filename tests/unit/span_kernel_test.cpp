// The span path's kernels on their own (no pixman, no scene graph), so the same tests build for every
// processor we ship on, aarch64 under emulation included: each kernel must give the portable kernel's
// pixels bit for bit over randomised sprites, and every kernel must reproduce the stored fingerprints
// of a few fixed frames (a change of the pixel rules shows up here on every machine at once).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/SpanRaster.h"

using namespace engine;

namespace {

uint32_t argb(unsigned a, unsigned r, unsigned g, unsigned b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// A premultiplied picture: alpha varies, every texel differs, with a transparent band and an opaque
// block so the runs the kernels treat specially are all there.
std::vector<uint32_t> picture(int w, int h, unsigned seed) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned a = 60 + (x * 7 + y * 13 + seed) % 196;
      if ((x + seed) % 9 < 2) a = 0;
      if (x > w / 2 && y > h / 2) a = 255;
      const unsigned r = ((x * 37 + seed * 11) % 256) * a / 255, g = ((y * 53 + seed) % 256) * a / 255;
      const unsigned b = ((x + y) % 2 ? 200u : 40u) * a / 255;
      px[static_cast<size_t>(y) * w + x] = argb(a, r, g, b);
    }
  return px;
}

struct Frame {
  int w, h;
  std::vector<uint32_t> px;
  span::Target target() { return {px.data(), w}; }
};

Frame backdrop(int w, int h) {
  Frame f{w, h, picture(w, h, 5)};
  for (uint32_t& p : f.px) p |= 0x40000000u;  // mostly non-opaque, every channel still premultiplied-valid
  for (uint32_t& p : f.px) {
    const uint32_t a = p >> 24;
    uint32_t out = a << 24;
    for (int s = 0; s < 24; s += 8) out |= std::min((p >> s) & 0xFF, a) << s;
    p = out;
  }
  return f;
}

// One draw as the compositor hands it over: the quad's placement in pixels, its source, tint and blend.
struct Draw {
  Affine toDevice;  // source texel space (v down) to pixels
  int srcX, srcY, srcW, srcH;
  bool solid;
  uint32_t colour;
  span::Tint tint;
  BlendFunc blend;
  span::Box clip;
};

// `footprints`, when given, is span::footprintMap of the whole sheet; `table` asks for a footprint table
// of the draw's rectangle.
void run(Frame& f, const std::vector<uint32_t>& sheet, int sheetW, const Draw& d, const uint8_t* footprints = nullptr,
         bool table = false) {
  const Rect r = d.toDevice.applyRect(Rect(0, 0, static_cast<float>(d.srcW), static_cast<float>(d.srcH)));
  const span::Box box{static_cast<int>(std::floor(r.getMinX())), static_cast<int>(std::floor(r.getMinY())),
                      static_cast<int>(std::ceil(r.getMaxX())), static_cast<int>(std::ceil(r.getMaxY()))};
  const span::Box bounds = box.intersect(d.clip).intersect({0, 0, f.w, f.h});
  const size_t origin = static_cast<size_t>(d.srcY) * sheetW + d.srcX;
  std::vector<uint32_t> entries;
  if (table) {
    entries.resize(span::footprintTableSize(d.srcW, d.srcH));
    span::footprintTable(sheet.data() + origin, d.srcW, d.srcH, sheetW, entries.data());
  }
  const span::Source src{sheet.data() + origin, sheetW, d.srcW, d.srcH, footprints ? footprints + origin : nullptr,
                         table ? entries.data() : nullptr};
  span::drawQuad(f.target(), bounds, d.toDevice.inverse(), static_cast<float>(d.srcW), static_cast<float>(d.srcH),
                 d.solid ? nullptr : &src, d.colour, d.tint, span::opFor(d.blend), d.blend);
}

Affine placed(float x, float y, const Affine& rotation, float sx, float sy, float w, float h) {
  return Affine::translation(x, y) * rotation * Affine::scaling(sx, sy) * Affine::translation(-w / 2, -h / 2);
}

Affine placed(float x, float y, float degrees, float sx, float sy, float w, float h) {
  return placed(x, y, Affine::rotation(degToRad(degrees)), sx, sy, w, h);
}

// A rotation from plain arithmetic (the half-angle tangent t), not the maths library, whose last bit
// may differ between processors: the stored fingerprints must hold everywhere.
Affine turn(float t) {
  const float c = (1 - t * t) / (1 + t * t), s = 2 * t / (1 + t * t);
  return {c, s, -s, c, 0, 0};
}

const BlendFunc kBlends[] = {
    BlendFunc::normal(),                           // Over
    {kBlendSrcAlpha, kBlendOneMinusSrcAlpha},      // OverAlpha
    BlendFunc::additive(),                         // Add
    {kBlendZero, kBlendZero},                      // Clear
    {kBlendZero, kBlendOneMinusSrcAlpha},          // OutReverse
    {kBlendOne, kBlendZero},                       // Src
    {kBlendDstColor, kBlendZero},                  // the rest: per-channel factors
    {kBlendSrcAlpha, kBlendOne},
    {kBlendOne, kBlendOneMinusSrcColor},
    {kBlendOneMinusDstAlpha, kBlendOneMinusSrcAlpha},
};

// A random scene: sprites of every size from one texel up, turned, stretched, flipped, tinted, faded,
// clipped and blended every way, some solid; a fifth of them upright (their own loops in some kernels).
std::vector<Draw> randomDraws(unsigned seed, int count, int w, int h, int sheetW, int sheetH) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> uni(0, 1);
  std::vector<Draw> out;
  for (int i = 0; i < count; ++i) {
    Draw d{};
    d.srcW = 1 + static_cast<int>(uni(rng) * 44);
    d.srcH = 1 + static_cast<int>(uni(rng) * 34);
    d.srcX = static_cast<int>(uni(rng) * (sheetW - d.srcW));
    d.srcY = static_cast<int>(uni(rng) * (sheetH - d.srcH));
    const bool upright = i % 5 == 0;
    const float angle = upright ? 0.0f : uni(rng) * 360;
    const float sx = (0.3f + uni(rng) * 2.5f) * (i % 4 == 1 ? -1.0f : 1.0f);
    const float sy = (upright && i % 10 == 0) ? 1.0f : (0.3f + uni(rng) * 2.5f) * (i % 7 == 2 ? -1.0f : 1.0f);
    d.toDevice = placed(uni(rng) * (w + 20) - 10, uni(rng) * (h + 20) - 10, angle, upright && i % 10 == 0 ? 1.0f : sx,
                        sy, static_cast<float>(d.srcW), static_cast<float>(d.srcH));
    d.solid = i % 11 == 3;
    const uint8_t a = static_cast<uint8_t>(i % 3 == 0 ? 255 : 30 + uni(rng) * 225);
    const Color4B tint = i % 2 ? Color4B{255, 255, 255, a}
                               : Color4B{uint8_t(uni(rng) * 255), uint8_t(uni(rng) * 255), uint8_t(uni(rng) * 255), a};
    d.tint = span::Tint::premultiplied(tint);
    d.colour = argb(a, tint.r * a / 255, tint.g * a / 255, tint.b * a / 255);
    d.blend = kBlends[i % std::size(kBlends)];
    d.clip = i % 6 == 4 ? span::Box{static_cast<int>(uni(rng) * w / 2), static_cast<int>(uni(rng) * h / 2),
                                    w / 2 + static_cast<int>(uni(rng) * w / 2), h / 2 + static_cast<int>(uni(rng) * h / 2)}
                        : span::Box{0, 0, w, h};
    out.push_back(d);
  }
  return out;
}

std::vector<span::Kernel> kernels() {
  std::vector<span::Kernel> out;
  for (span::Kernel k : span::allKernels())
    if (span::kernelAvailable(k)) out.push_back(k);
  return out;
}

std::string firstDifference(const Frame& got, const Frame& want) {
  int bad = 0;
  char first[96] = "";
  for (int y = 0; y < got.h; ++y)
    for (int x = 0; x < got.w; ++x) {
      const size_t i = static_cast<size_t>(y) * got.w + x;
      if (got.px[i] != want.px[i] && bad++ == 0)
        std::snprintf(first, sizeof first, "(%d,%d) got %08X want %08X", x, y, got.px[i], want.px[i]);
    }
  return bad ? std::to_string(bad) + " pixels differ, first " + first : "";
}

uint64_t fingerprint(const Frame& f) {
  uint64_t h = 1469598103934665603ull;  // FNV-1a over the pixel values
  for (uint32_t p : f.px)
    for (int s = 0; s < 32; s += 8) h = (h ^ ((p >> s) & 0xFF)) * 1099511628211ull;
  return h;
}

class SpanKernelTest : public ::testing::Test {
 protected:
  void TearDown() override { span::setKernel(span::bestKernel()); }
};

TEST_F(SpanKernelTest, EveryKernelGivesThePortablePixelsBitForBit) {
  constexpr int kW = 150, kH = 120, kSheetW = 96, kSheetH = 80;
  const std::vector<uint32_t> sheet = picture(kSheetW, kSheetH, 3);
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    const std::vector<Draw> draws = randomDraws(seed, 80, kW, kH, kSheetW, kSheetH);
    span::setKernel(span::Kernel::Portable);
    Frame want = backdrop(kW, kH);
    for (const Draw& d : draws) run(want, sheet, kSheetW, d);
    for (span::Kernel k : kernels()) {
      if (k == span::Kernel::Portable) continue;
      span::setKernel(k);
      Frame got = backdrop(kW, kH);
      // Draw by draw, so a failure names the first draw that differs.
      Frame ref = backdrop(kW, kH);
      for (size_t i = 0; i < draws.size(); ++i) {
        run(got, sheet, kSheetW, draws[i]);
        span::setKernel(span::Kernel::Portable);
        run(ref, sheet, kSheetW, draws[i]);
        span::setKernel(k);
        const std::string diff = firstDifference(got, ref);
        ASSERT_EQ(diff, "") << span::kernelName(k) << " seed " << seed << " draw " << i << " blend " << std::hex
                            << draws[i].blend.src << "/" << draws[i].blend.dst << std::dec << " size " << draws[i].srcW
                            << "x" << draws[i].srcH << (draws[i].solid ? " solid" : "");
      }
      EXPECT_EQ(firstDifference(got, want), "") << span::kernelName(k);
    }
  }
}

// `draws` from `sheet` into a w x h frame on every kernel, given a footprint map and/or tables, against
// plain draws on the portable kernel; `what` names the case in a failure.
void expectPortablePixels(int w, int h, const std::vector<uint32_t>& sheet, int sheetW, const std::vector<Draw>& draws,
                          const uint8_t* footprints, bool tables, const std::string& what) {
  span::setKernel(span::Kernel::Portable);
  Frame want = backdrop(w, h);
  for (const Draw& d : draws) run(want, sheet, sheetW, d);
  for (span::Kernel k : kernels()) {
    span::setKernel(k);
    Frame got = backdrop(w, h);
    for (const Draw& d : draws) run(got, sheet, sheetW, d, footprints, tables);
    EXPECT_EQ(firstDifference(got, want), "") << span::kernelName(k) << (tables ? " with tables" : "") << ", " << what;
  }
}

// Random draws from `sheet` on every kernel, given a footprint map and/or tables, against plain draws on
// the portable kernel: the sampling aids may only save work, never change a pixel.
void expectAidsChangeNoPixel(const std::vector<uint32_t>& sheet, int sheetW, int sheetH, std::initializer_list<unsigned> seeds,
                             const uint8_t* footprints, bool tables) {
  constexpr int kW = 150, kH = 120;
  for (unsigned seed : seeds)
    expectPortablePixels(kW, kH, sheet, sheetW, randomDraws(seed, 80, kW, kH, sheetW, sheetH), footprints, tables,
                         "seed " + std::to_string(seed));
}

// Runs trimmed of their clear ends give the pixels of whole runs, on every kernel, with the footprint
// map alone and with tables too (kernels that read a table may trim from it): a sheet with wide clear
// patches, so runs start and end in them, at every blend (some may not skip).
TEST_F(SpanKernelTest, SkippingClearFootprintsChangesNoPixel) {
  constexpr int kSheetW = 96, kSheetH = 80;
  std::vector<uint32_t> sheet = picture(kSheetW, kSheetH, 7);
  for (int y = 0; y < kSheetH; ++y)
    for (int x = 0; x < kSheetW; ++x)
      if ((x / 7 + y / 5) % 3 == 0 || (x * x + y * y) % 11 == 0) sheet[static_cast<size_t>(y) * kSheetW + x] = 0;
  std::vector<uint8_t> map(sheet.size());
  span::footprintMap(sheet.data(), kSheetW, kSheetH, kSheetW, map.data());
  for (bool tables : {false, true}) expectAidsChangeNoPixel(sheet, kSheetW, kSheetH, {5u, 6u, 7u}, map.data(), tables);
}

// A footprint table (each rectangle's footprints laid out for one load, its edges repeated) gives the
// pixels of plain sampling, on every kernel that reads one.
TEST_F(SpanKernelTest, FootprintTablesChangeNoPixel) {
  constexpr int kSheetW = 96, kSheetH = 80;
  expectAidsChangeNoPixel(picture(kSheetW, kSheetH, 11), kSheetW, kSheetH, {8u, 9u, 10u}, nullptr, true);
}

// A table's hull (its inked entries bounded by diagonals) passes over only clear corners: a sheet of
// discs, diamonds, a lone texel and empty patches, so rectangles hold blobs cut at every angle.
TEST_F(SpanKernelTest, FootprintHullsSkipOnlyClearPixels) {
  constexpr int kSheetW = 96, kSheetH = 80;
  std::vector<uint32_t> sheet = picture(kSheetW, kSheetH, 12);
  for (int y = 0; y < kSheetH; ++y)
    for (int x = 0; x < kSheetW; ++x) {
      const int dx = x % 24 - 11, dy = y % 20 - 9;
      const bool disc = (x / 24 + y / 20) % 2 == 0 && dx * dx + dy * dy < 64 + (x / 24) * 9;
      const bool diamond = (x / 24 + y / 20) % 2 == 1 && std::abs(dx) + std::abs(dy) < 4 + (y / 20) * 2;
      const bool lone = x == 40 && y == 70;
      if (!disc && !diamond && !lone) sheet[static_cast<size_t>(y) * kSheetW + x] = 0;
    }
  std::vector<uint8_t> map(sheet.size());
  span::footprintMap(sheet.data(), kSheetW, kSheetH, kSheetW, map.data());
  expectAidsChangeNoPixel(sheet, kSheetW, kSheetH, {21u, 22u, 23u, 24u}, map.data(), true);
  expectAidsChangeNoPixel(sheet, kSheetW, kSheetH, {25u, 26u}, nullptr, true);
}

// Table entries are found with 16-bit products, which a rectangle a little over 16K texels wide would
// overflow: it samples without its table. Either side of that width, turned and squeezed into the frame,
// the pixels are the plain ones.
TEST_F(SpanKernelTest, FootprintTablesOfVeryWideRectanglesChangeNoPixel) {
  constexpr int kW = 150, kH = 120, kSheetH = 3;
  for (int sheetW : {16382, 16383}) {
    const std::vector<uint32_t> sheet = picture(sheetW, kSheetH, 17);
    Draw d{};
    d.srcW = sheetW, d.srcH = kSheetH;
    d.toDevice = placed(75.3f, 60.2f, 31.0f, 0.008f, 9.0f, static_cast<float>(sheetW), kSheetH);
    d.blend = BlendFunc::normal();
    d.clip = {0, 0, kW, kH};
    expectPortablePixels(kW, kH, sheet, sheetW, {d}, nullptr, true, "width " + std::to_string(sheetW));
  }
}

// Quarter turns map one source axis onto the other, so along a row one axis does not move at all and
// covers a row whole or not at all; mirrored, stretched and clipped, on every kernel.
TEST_F(SpanKernelTest, QuarterTurnsGiveThePortablePixels) {
  constexpr int kW = 90, kH = 70, kSheetW = 64, kSheetH = 48;
  const std::vector<uint32_t> sheet = picture(kSheetW, kSheetH, 13);
  const Affine quarter{0, 1, -1, 0, 0, 0}, threeQuarters{0, -1, 1, 0, 0, 0};
  std::vector<Draw> draws;
  for (const Affine& turn : {quarter, threeQuarters})
    for (float sx : {1.0f, -1.7f, 0.6f})
      for (const span::Box& clip : {span::Box{0, 0, kW, kH}, span::Box{13, 9, 61, 40}}) {
        Draw d{};
        d.toDevice = placed(40.3f + sx, 33.6f, turn, sx, 1.3f, 30, 22);
        d.srcX = 5, d.srcY = 7, d.srcW = 30, d.srcH = 22;
        d.tint = span::Tint::premultiplied({200, 255, 160, 230});
        d.colour = argb(230, 180, 230, 144);
        d.blend = draws.size() % 2 ? BlendFunc::additive() : BlendFunc::normal();
        d.clip = clip;
        draws.push_back(d);
      }
  for (bool tables : {false, true}) expectPortablePixels(kW, kH, sheet, kSheetW, draws, nullptr, tables, "quarter turns");
}

// Fixed frames whose fingerprints are stored: a turned, tinted sprite; a shower of additive dots; an
// upright magnified picture between pixel centres; an eraser and a turned fill. Pixels change only
// when the rules in SpanRaster.cpp change on purpose; then the new values are printed here.
TEST_F(SpanKernelTest, FixedFramesMatchTheirStoredFingerprints) {
  const std::vector<uint32_t> sheet = picture(64, 48, 9);
  const auto frames = [&](span::Kernel k) {
    span::setKernel(k);
    std::vector<uint64_t> out;
    const auto draw = [&](Frame& f, const Affine& where, int sx, int sy, int sw, int sh, Color4B tint, BlendFunc blend) {
      const uint8_t a = tint.a;
      run(f, sheet, 64, {where, sx, sy, sw, sh, false, argb(a, tint.r * a / 255, tint.g * a / 255, tint.b * a / 255),
                         span::Tint::premultiplied(tint), blend, {0, 0, f.w, f.h}});
    };
    {
      Frame f = backdrop(80, 64);
      draw(f, placed(40.3f, 31.7f, turn(0.3f), 1.7f, 0.8f, 30, 22), 3, 2, 30, 22, {200, 120, 255, 180}, BlendFunc::normal());
      out.push_back(fingerprint(f));
    }
    {
      Frame f{80, 64, std::vector<uint32_t>(80 * 64, 0xFF000000u)};
      for (int i = 0; i < 40; ++i)
        draw(f, placed(static_cast<float>(i * 37 % 80), static_cast<float>(i * 23 % 64), turn(i * 0.37f - 7), 1, 1, 16, 16),
             40, 30, 16, 16, {255, 200, 120, 220}, BlendFunc::additive());
      out.push_back(fingerprint(f));
    }
    {
      Frame f = backdrop(80, 64);
      draw(f, Affine::translation(5.3f, 3.6f) * Affine::scaling(2.5f, 1.5f), 0, 0, 28, 30, {255, 255, 255, 255},
           BlendFunc::normal());
      draw(f, Affine::translation(40.25f, 20.5f), 30, 10, 34, 20, {255, 255, 255, 200}, {kBlendSrcAlpha, kBlendOneMinusSrcAlpha});
      out.push_back(fingerprint(f));
    }
    {
      Frame f = backdrop(80, 64);
      draw(f, placed(30, 30, turn(0.41f), 2, 2, 12, 12), 0, 0, 12, 12, {255, 255, 255, 0}, {kBlendZero, kBlendZero});
      run(f, sheet, 64, {placed(55, 35, turn(0.18f), 1, 1, 20, 14), 0, 0, 20, 14, true, argb(200, 10, 150, 60), {}, BlendFunc::normal(), {0, 0, 80, 64}});
      out.push_back(fingerprint(f));
    }
    return out;
  };
  const std::vector<uint64_t> stored = {0x0d5b71d24c3c82fcull, 0x849242782e82df3aull, 0xee50fc028b05ec58ull,
                                        0xca3eee9928beca3aull};
  for (span::Kernel k : kernels()) {
    const std::vector<uint64_t> got = frames(k);
    for (size_t i = 0; i < stored.size(); ++i)
      EXPECT_EQ(got[i], stored[i]) << span::kernelName(k) << " frame " << i << ": 0x" << std::hex << got[i] << "ull";
  }
}

}  // namespace
