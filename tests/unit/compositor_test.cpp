// The CPU compositor: sprite geometry (rotation, per-axis scale, nesting, flips), tint, blend modes,
// scissor, the two drawing paths and the kernels agreeing, render textures with read-back and PNG
// files, and transitions drawn through it. Expected pixels come from a small floating-point model of
// what a GPU would draw (pixel centres inside the quad, bilinear sampling clamped to the source
// rectangle, the blend factors applied per channel), not from stored pictures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Compositor.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpanRaster.h"
#include "engine/resources/PngWriter.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"

using namespace engine;

namespace {

// As a tint this leaves texels as they are: the model's multipliers come out as 255 * 255 / 65025
// = 1 for colour and 255 / 255 = 1 for alpha.
constexpr Color4B kWhite{255, 255, 255, 255};

// Packs without masking, so each part must lie in 0..255; a larger one would spill into the
// channel above it. Nothing is multiplied here: callers pass colour already scaled by alpha.
uint32_t argb(unsigned a, unsigned r, unsigned g, unsigned b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// A premultiplied texture from a function of the texel.
RefPtr<Texture2D> texture(int w, int h, const std::function<uint32_t(int, int)>& texel) {
  // The cast comes before the product, so the size is computed in size_t rather than int.
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = texel(x, y);
  return Texture2D::create(w, h, std::move(px), "test");
}

// One value for every texel makes bilinear sampling return that same value wherever it lands,
// which lets tests ask for exact colours even under scaling or turning.
RefPtr<Texture2D> solid(int w, int h, uint32_t p) {
  return texture(w, h, [p](int, int) { return p; });
}

// Every texel different, alpha varying, premultiplied: catches wrong texel, flip or channel order.
RefPtr<Texture2D> pattern(int w, int h) {
  return texture(w, h, [w, h](int x, int y) {
    // The remainder is at most 135, so alpha stays in 120..255 and no texel is transparent enough
    // to hide a mistake.
    const unsigned a = 120 + (x * 7 + y * 13) % 136;
    // Red grows to the right and green downwards, both scaled by alpha so they cannot exceed it.
    // The max(1, ...) avoids dividing by zero for a texture one texel wide or high. With w = 5, x
    // = 2, y = 0: alpha is 134, red is 127 * 134 / 255 = 66.
    const unsigned r = (x * 255 / std::max(1, w - 1)) * a / 255, g = (y * 255 / std::max(1, h - 1)) * a / 255;
    // Blue alternates like a chessboard, so a shift by a single texel changes it strongly even
    // where the red and green ramps are nearly flat.
    const unsigned b = ((x + y) % 2 ? 200u : 40u) * a / 255;
    return argb(a, r, g, b);
  });
}

// Row 0 is the top of the target, unlike design space. The step between rows is the stride, which
// must not be replaced by the width.
uint32_t at(const Compositor& c, int x, int y) { return c.pixels()[static_cast<size_t>(y) * c.stride() + x]; }

// The largest gap over the four bytes, not their sum: 0xFF000000 against 0xFE000003 gives 3. The
// bytes become int before subtraction because an unsigned difference would wrap.
int channelDiff(uint32_t p, uint32_t q) {
  int d = 0;
  for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int((p >> s) & 0xFF) - int((q >> s) & 0xFF)));
  return d;
}

// Eight padded digits in the order alpha, red, green, blue; the buffer has room for them and the
// terminator.
std::string hex(uint32_t p) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", p);
  return buf;
}

// ---- the model -------------------------------------------------------------------------------------

struct Frame {
  // A picture detached from the compositor, with rows packed at exactly w pixels. Row 0 is the
  // top, as in at(), and neither coordinate is checked.
  int w, h;
  std::vector<uint32_t> px;
  uint32_t operator()(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

// Copies pixel by pixel to drop the stride. The copy stays as it was when more is drawn, so a test
// can take it before a draw and use it as the model's background.
Frame grab(const Compositor& c) {
  Frame f{c.width(), c.height(), {}};
  f.px.resize(static_cast<size_t>(f.w) * f.h);
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x) f.px[static_cast<size_t>(y) * f.w + x] = at(c, x, y);
  return f;
}

// The weight for one channel, with inputs in 0..1. sc and dc are that channel's own source and
// destination values, sa and da the alphas; for the alpha channel itself the two coincide. A
// factor outside the list counts as one.
double factor(uint32_t f, double sc, double sa, double dc, double da) {
  switch (f) {
    case kBlendZero: return 0;
    case kBlendOne: return 1;
    case kBlendSrcColor: return sc;
    case kBlendOneMinusSrcColor: return 1 - sc;
    case kBlendSrcAlpha: return sa;
    case kBlendOneMinusSrcAlpha: return 1 - sa;
    case kBlendDstAlpha: return da;
    case kBlendOneMinusDstAlpha: return 1 - da;
    case kBlendDstColor: return dc;
    case kBlendOneMinusDstColor: return 1 - dc;
  }
  return 1;
}

// Draws like drawTexture into `f`, whose pixels map to design points through `device`.
void modelDraw(Frame& f, const Affine& device, const Texture2D& tex, const Rect& src, const Affine& quadToWorld,
               Color4B tint, BlendFunc blend, bool flipX, bool flipY) {
  // Works backwards: for each target pixel it finds the point of the quad under the pixel's
  // centre, samples there and blends. The combined transform must therefore be invertible.
  const double sw = src.size.width, sh = src.size.height;
  const Affine toDevice = device * quadToWorld;
  const Affine inv = toDevice.inverse();
  // Coordinates are relative to the source rectangle and are clamped to it before its origin is
  // added, so neighbours in a sprite sheet cannot be read. Channel c counts from the low byte: 0
  // blue, 1 green, 2 red, 3 alpha.
  const auto texel = [&](int x, int y, int c) {
    x = std::clamp(x, 0, int(sw) - 1);
    y = std::clamp(y, 0, int(sh) - 1);
    return double((tex.pixel(int(src.origin.x) + x, int(src.origin.y) + y) >> (8 * c)) & 0xFF);
  };
  // Listed in the same blue, green, red, alpha order as the bytes. Colour is scaled by the tint's
  // alpha as well, because the texels are premultiplied. A tint of {200, 120, 255, 180} gives red
  // 200 * 180 / 65025 = 0.554 and alpha 180 / 255 = 0.706.
  const double m[4] = {tint.b * tint.a / 65025.0, tint.g * tint.a / 65025.0, tint.r * tint.a / 65025.0, tint.a / 255.0};
  for (int y = 0; y < f.h; ++y)
    for (int x = 0; x < f.w; ++x) {
      const Vec2 local = inv.apply({x + 0.5f, y + 0.5f});
      // The near edges belong to the quad and the far ones do not, so two quads sharing an edge
      // would not both claim a centre lying on it. The negated form also turns away coordinates
      // that are not numbers.
      if (!(local.x >= 0 && local.x < sw && local.y >= 0 && local.y < sh)) continue;
      double u = flipX ? sw - local.x : local.x;
      double v = flipY ? local.y : sh - local.y;  // texel rows run downwards
      // Texel centres sit at half units. A local x of 2.5 becomes u = 2, which is texel 2 with no
      // share of texel 3.
      u -= 0.5;
      v -= 0.5;
      // Near the edge u can be as low as -0.5. Rounding down gives -1 and a fraction of 0.5, and
      // both neighbours then clamp to texel 0; a plain cast would round towards zero and leave a
      // negative fraction.
      const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
      const double fx = u - x0, fy = v - y0;
      double s[4], d[4];
      // The old pixel is read once, before anything is written, so the four channels blend against
      // the same destination.
      const uint32_t dp = f(x, y);
      // Sampling needs its own loop: alpha is index 3 and comes last, yet the factors for blue,
      // green and red depend on it.
      for (int c = 0; c < 4; ++c) {
        const double top = texel(x0, y0, c) * (1 - fx) + texel(x0 + 1, y0, c) * fx;
        const double bottom = texel(x0, y0 + 1, c) * (1 - fx) + texel(x0 + 1, y0 + 1, c) * fx;
        s[c] = (top * (1 - fy) + bottom * fy) * m[c] / 255.0;
        d[c] = ((dp >> (8 * c)) & 0xFF) / 255.0;
      }
      uint32_t out = 0;
      for (int c = 0; c < 4; ++c) {
        // Sums can pass 1, as with additive blending, and saturate there: alpha 128 + 200 ends at
        // 255 instead of wrapping.
        const double r = s[c] * factor(blend.src, s[c], s[3], d[c], d[3]) + d[c] * factor(blend.dst, s[c], s[3], d[c], d[3]);
        out |= uint32_t(std::lround(std::clamp(r, 0.0, 1.0) * 255)) << (8 * c);
      }
      f.px[static_cast<size_t>(y) * f.w + x] = out;
    }
}

// Pixels further apart than `tolerance` in any channel, described for the failure message.
std::string compare(const Frame& got, const Frame& want, int tolerance) {
  // An empty result means the frames agree, which is what the tests expect. The loops use the size
  // of `got`, so `want` must be at least as large. Just the first mismatch is spelled out, the
  // rest are counted.
  int bad = 0;
  std::string first;
  for (int y = 0; y < got.h; ++y)
    for (int x = 0; x < got.w; ++x)
      if (channelDiff(got(x, y), want(x, y)) > tolerance) {
        if (bad++ == 0)
          first = "(" + std::to_string(x) + "," + std::to_string(y) + ") got " + hex(got(x, y)) + " want " + hex(want(x, y));
      }
  return bad ? std::to_string(bad) + " pixels differ, first " + first : "";
}

// Kernels this machine cannot run are left out. The order follows allKernels(), so an index into
// one result fits the next call, which the identical-pixels test relies on when naming a failure.
std::vector<span::Kernel> kernels() {
  std::vector<span::Kernel> out;
  for (span::Kernel k : span::allKernels())
    if (span::kernelAvailable(k)) out.push_back(k);
  return out;
}

const char* name(span::Kernel k) { return span::kernelName(k); }

// Read from right to left: the quad's centre is brought to the origin, scaled, turned, then moved
// to (x, y). Without the first step it would turn and scale about its bottom-left corner. w and h
// are the source size before scaling.
Affine place(float x, float y, float degrees, float sx, float sy, float w, float h) {
  return Affine::translation(x, y) * Affine::rotation(degToRad(degrees)) * Affine::scaling(sx, sy) *
         Affine::translation(-w / 2, -h / 2);
}

// Tests change the selected span kernel and the Director, both shared by the whole process.
// Putting them back here keeps one test's choice from deciding how the next one draws.
class CompositorTest : public ::testing::Test {
 protected:
  void SetUp() override { Director::getInstance()->reset(); }
  void TearDown() override {
    // Done in TearDown rather than at the end of a test, so it also happens when an ASSERT leaves
    // the test early.
    span::setKernel(span::bestKernel());
    Director::getInstance()->reset();
  }
};

// ---- geometry ---------------------------------------------------------------------------------------

TEST_F(CompositorTest, UprightBlitLandsOnTheRightPixelsWithYUp) {
  // The copy blend used here (source one, destination zero) keeps the background out of the
  // result, so texels can be compared exactly, alpha included.
  Compositor c(40, 30);
  c.beginFrame();
  auto tex = pattern(4, 3);
  // Quad bottom-left at design (10, 20): pixel rows count from the top, so the top texel row lands on
  // row 30 - 20 - 3 = 7.
  c.drawTexture(tex.get(), Rect(0, 0, 4, 3), Affine::translation(10, 20), kWhite, {kBlendOne, kBlendZero}, false, false);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(at(c, 10 + x, 7 + y), tex->pixel(x, y)) << x << "," << y;
  // One pixel beyond each side, left, right, above and below, must still hold the opaque black
  // that beginFrame() left.
  EXPECT_EQ(at(c, 9, 7), 0xFF000000u);
  EXPECT_EQ(at(c, 14, 7), 0xFF000000u);
  EXPECT_EQ(at(c, 10, 6), 0xFF000000u);
  EXPECT_EQ(at(c, 10, 10), 0xFF000000u);
}

// An odd size, an uneven scale, fractional positions and a tint with four different values leave
// no symmetry behind which swapped axes or channels could hide.
TEST_F(CompositorTest, RotatedScaledTintedSpriteMatchesTheModelOnEveryKernel) {
  auto tex = pattern(23, 17);
  const Affine where = place(41.3f, 37.8f, 33.0f, 1.7f, 0.8f, 23, 17);
  const Color4B tint{200, 120, 255, 180};
  for (span::Kernel k : kernels()) {
    span::setKernel(k);
    Compositor c(90, 80);
    c.setClearColor({30, 60, 90, 255});
    c.beginFrame();
    // Taken after beginFrame(), so the model blends over the same clear colour as the compositor.
    Frame want = grab(c);
    c.drawTexture(tex.get(), Rect(0, 0, 23, 17), where, tint, BlendFunc::normal(), false, false);
    modelDraw(want, c.worldToDevice(), *tex, Rect(0, 0, 23, 17), where, tint, BlendFunc::normal(), false, false);
    // A difference of up to 3 per channel is accepted, since the model works in floating point and
    // rounds once at the end.
    EXPECT_EQ(compare(grab(c), want, 3), "") << name(k);
    // Shows that the span path did the work; otherwise the choice of kernel would have had no part
    // in the result.
    EXPECT_EQ(c.stats().spanDraws, 1u);
  }
}

TEST_F(CompositorTest, KernelsGiveIdenticalPixels) {
  // Many sizes, angles, scales, tints and blends, including one-texel sources and rows shorter than a
  // vector step; the kernels must agree bit for bit.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> uni(0, 1);
  const BlendFunc blends[] = {BlendFunc::normal(), BlendFunc::additive(), {kBlendSrcAlpha, kBlendOneMinusSrcAlpha},
                              {kBlendZero, kBlendOneMinusSrcAlpha}, {kBlendOne, kBlendZero}, {kBlendDstColor, kBlendZero}};
  std::vector<Frame> frames;
  for (span::Kernel k : kernels()) {
    span::setKernel(k);
    // Restarting the sequence gives each kernel the same sizes, places and tints. Only equality
    // between kernels is checked, so the particular numbers drawn do not matter.
    rng.seed(7);
    Compositor c(120, 100);
    // Upright quads could otherwise go through pixman, and the kernels would not be compared on
    // them.
    c.setPathPolicy(Compositor::PathPolicy::SpanOnly);
    // A background that is not opaque lets differences in the resulting alpha show up as well as
    // those in colour.
    c.setClearColor({20, 40, 60, 200});
    c.beginFrame();
    for (int i = 0; i < 60; ++i) {
      // Sizes start at 1, which includes sources where both bilinear neighbours are the same
      // texel.
      const int w = 1 + int(uni(rng) * 40), h = 1 + int(uni(rng) * 30);
      auto tex = pattern(w, h);
      const Color4B tint{uint8_t(uni(rng) * 255), uint8_t(uni(rng) * 255), uint8_t(uni(rng) * 255), uint8_t(40 + uni(rng) * 215)};
      // Every fifth quad stays upright, so rows with a constant source line are mixed in with
      // slanted ones.
      const float angle = i % 5 == 0 ? 0.0f : uni(rng) * 360;
      const Affine where = place(uni(rng) * 130 - 5, uni(rng) * 110 - 5, angle, 0.3f + uni(rng) * 2, 0.3f + uni(rng) * 2, float(w), float(h));
      // Options follow from the index, so a failing draw can be worked out again. Index 9, for
      // example, is white (9 % 3 = 0), uses blends[3], and is flipped both ways (9 % 4 = 1, 9 % 7
      // = 2).
      c.drawTexture(tex.get(), Rect(0, 0, float(w), float(h)), where, i % 3 ? tint : kWhite, blends[i % 6], i % 4 == 1, i % 7 == 2);
    }
    // Upright at unit scale between pixel centres: the AVX2 kernel's contiguous loads.
    for (int i = 0; i < 20; ++i) {
      const int w = 2 + int(uni(rng) * 50), h = 2 + int(uni(rng) * 20);
      auto tex = pattern(w, h);
      // The shift has a fraction but there is no scale, so the weights of the two neighbours stay
      // the same along a row.
      const Affine where = Affine::translation(uni(rng) * 120 - 10, uni(rng) * 100 - 10);
      c.drawTexture(tex.get(), Rect(0, 0, float(w), float(h)), where, i % 2 ? kWhite : Color4B{90, 200, 255, 170},
                    blends[i % 6], false, i % 3 == 0);
    }
    frames.push_back(grab(c));
  }
  // The first kernel is the reference and the tolerance is zero. With a single kernel available
  // there is nothing to compare.
  for (size_t i = 1; i < frames.size(); ++i) EXPECT_EQ(compare(frames[i], frames[0], 0), "") << name(kernels()[i]);
}

// The two paths are separate implementations, so each checks the other. The cases cover whole and
// fractional positions, enlarging, shrinking, flips, partial opacity and a quad hanging over the
// target's corner.
TEST_F(CompositorTest, SpanPathAgreesWithPixmanOnUprightQuads) {
  auto tex = pattern(19, 13);
  struct Case { float x, y, sx, sy; bool flipX, flipY; uint8_t alpha; };
  const Case cases[] = {{10, 10, 1, 1, false, false, 255},  {10.25f, 7.6f, 1, 1, false, false, 200},
                        {3.5f, 40, 2.5f, 1.5f, false, false, 255}, {30, 5, 0.6f, 0.45f, true, false, 128},
                        {12, 12, 1, 1, true, true, 255},       {-4, -3, 1.3f, 2, false, true, 90}};
  for (const Case& cs : cases) {
    const Affine where = Affine::translation(cs.x, cs.y) * Affine::scaling(cs.sx, cs.sy);
    Frame frames[2];
    for (int path = 0; path < 2; ++path) {
      Compositor c(64, 64);
      // Index 0 asks for pixman and index 1 for spans; the same index selects the counter and the
      // frame below.
      c.setPathPolicy(path ? Compositor::PathPolicy::SpanOnly : Compositor::PathPolicy::PreferPixman);
      c.setClearColor({10, 80, 160, 255});
      c.beginFrame();
      c.drawTexture(tex.get(), Rect(0, 0, 19, 13), where, {255, 255, 255, cs.alpha}, BlendFunc::normal(), cs.flipX, cs.flipY);
      // Without this a silent fallback could have both runs take the same path, and the comparison
      // would mean nothing.
      EXPECT_EQ(path ? c.stats().spanDraws : c.stats().pixmanDraws, 1u);
      frames[path] = grab(c);
    }
    EXPECT_EQ(compare(frames[1], frames[0], 3), "") << cs.x << "," << cs.y << " scale " << cs.sx << "x" << cs.sy;
  }
}

// The box a texture draw works in (and damage is counted from) is its quad's applyRect box rounded
// outward, within the clip: corners on whole pixels and just off them, turned and mirrored quads, a far
// edge found as the near one plus the extent (which rounds: here to below the corner), edges past the
// clamp, corner sums that overflow to infinity, a stretched design space, a clip.
TEST_F(CompositorTest, TextureBoxIsTheQuadsBoxRoundedOutward) {
  // Contents hardly matter here, because textureBox() is asked for the box directly and nothing is
  // drawn.
  const auto tex = solid(16, 8, argb(255, 10, 20, 30));
  const Affine maps[] = {
      Affine::translation(3, 4),
      Affine::translation(4.9999995f, 20.000002f),
      Affine::translation(20, 15) * Affine::rotation(0.7f) * Affine::scaling(1.5f, 0.5f),
      {-2, 0.3f, 0.1f, -1, 30, 20},
      {0.25f, 0, 0, 0.125f, 2.5f, 3.75f},
      {-1e6f, 0, 0, 1, 20.3f, 5},
      {1e7f, 0, 0, 1e7f, -3e8f, 2e8f},
      {3e38f, 0, 0, 1, 5, 5},
      {1, -3e38f, 0, 1, 5, 5},
  };
  // The clamp must come before the cast: converting a float beyond int's range, or an infinite
  // one, is undefined. 1e8 fits in an int and lies far outside these targets.
  const auto lo = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -1e8f, 1e8f))); };
  const auto hi = [](float v) { return static_cast<int>(std::ceil(std::clamp(v, -1e8f, 1e8f))); };
  for (int variant = 0; variant < 3; ++variant)
    for (const Affine& m : maps) {
      // A fresh compositor for each map keeps the design size or clip of one variant out of the
      // others. Variant 0 has neither; in variant 1 a point is 40 / 20 = 2 pixels wide and 30 / 20
      // = 1.5 high.
      Compositor c(40, 30);
      if (variant == 1) c.setDesignSize(Size(20, 20));
      if (variant == 2) c.setClipBox({7, 5, 30, 22});
      // Texel rows run down, the quad's y up.
      const Affine toDevice = c.worldToDevice() * m * Affine{1, 0, 0, -1, 0, 8};
      // For the first map in variant 0 the quad spans x 3..19 and y 4..12, so with rows counted
      // from the top the box is 3,18 - 19,26.
      const Rect r = toDevice.applyRect(Rect(0, 0, 16, 8));
      const span::Box want =
          span::Box{lo(r.getMinX()), lo(r.getMinY()), hi(r.getMaxX()), hi(r.getMaxY())}.intersect(c.clipBox());
      const span::Box got = c.textureBox(tex.get(), Rect(0, 0, 16, 8), m, false, false);
      // Empty boxes get one common text, because two of them can be equally empty with different
      // corners.
      const auto text = [](const span::Box& b) {
        return b.empty() ? std::string("empty")
                         : std::to_string(b.x0) + "," + std::to_string(b.y0) + " - " + std::to_string(b.x1) + "," +
                               std::to_string(b.y1);
      };
      EXPECT_EQ(text(got), text(want)) << "map " << m.a << " " << m.b << " " << m.c << " " << m.d << " " << m.tx << " "
                                       << m.ty << ", variant " << variant;
    }
}

TEST_F(CompositorTest, NestedTransformsComposeRotationWithPerAxisParentScale) {
  // A child turned 30 degrees inside a parent stretched 2 x 0.5: a shear no single sprite transform
  // expresses, drawn through the scene graph.
  auto tex = pattern(12, 8);
  // The parent has no picture of its own and just supplies the position and the uneven scale.
  Node* parent = Node::create();
  parent->setPosition(50, 40);
  parent->setScale(2.0f, 0.5f);
  Sprite* child = Sprite::createWithTexture(tex.get());
  child->setPosition(3, 10);
  // Node rotation runs the opposite way to Affine::rotation, hence the -30 in the expected
  // transform.
  child->setRotation(30);
  parent->addChild(child);
  Compositor c(100, 80);
  c.beginFrame();
  // The background is captured before the visit; afterwards it would already contain the sprite.
  Frame want = grab(c);
  parent->visit(c, Affine::identity());
  // From right to left: centre the 12 x 8 texture, turn it, place it in the parent, stretch, place
  // the parent. Stretching has to follow the turn; swapping the two would give a plain rotated
  // rectangle instead of the shear.
  const Affine expected = Affine::translation(50, 40) * Affine::scaling(2, 0.5f) * Affine::translation(3, 10) *
                          Affine::rotation(degToRad(-30)) * Affine::translation(-6, -4);
  modelDraw(want, c.worldToDevice(), *tex, Rect(0, 0, 12, 8), expected, kWhite, BlendFunc::normal(), false, false);
  EXPECT_EQ(compare(grab(c), want, 3), "");
  // The child's centre is at parent (3, 10), world (56, 45): pixel (56, 35) shows its middle texels.
  EXPECT_NE(at(c, 56, 34), 0xFF000000u);
}

TEST_F(CompositorTest, FlipsMirrorTexelsInsideTheQuad) {
  // The pattern differs from its mirror images in both directions, so a missing or exchanged flip
  // is noticed.
  auto tex = pattern(5, 4);
  const struct { bool fx, fy; } flips[] = {{true, false}, {false, true}, {true, true}};
  for (const auto& f : flips) {
    Compositor c(20, 20);
    c.beginFrame();
    // With the copy blend and whole-pixel placement no mixing takes place, and exact texels can be
    // expected.
    c.drawTexture(tex.get(), Rect(0, 0, 5, 4), Affine::translation(2, 3), kWhite, {kBlendOne, kBlendZero}, f.fx, f.fy);
    // Quad rows: top at pixel row 20 - 3 - 4 = 13.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 5; ++x)
        EXPECT_EQ(at(c, 2 + x, 13 + y), tex->pixel(f.fx ? 4 - x : x, f.fy ? 3 - y : y)) << f.fx << f.fy << " " << x << "," << y;
  }
}

TEST_F(CompositorTest, DesignSpaceStretchesOntoASmallerFramebuffer) {
  Compositor c(320, 480);
  // Twice the framebuffer in both directions, so one point covers half a pixel each way.
  c.setDesignSize({640, 960});
  c.beginFrame();
  auto tex = solid(40, 20, argb(255, 255, 0, 0));
  // A 40 x 20 point quad at (100, 200) covers 20 x 10 pixels from (50, 480 - 100 - 10 = 370).
  c.drawTexture(tex.get(), Rect(0, 0, 40, 20), Affine::translation(100, 200), kWhite, BlendFunc::normal(), false, false);
  EXPECT_EQ(at(c, 50, 370), argb(255, 255, 0, 0));
  EXPECT_EQ(at(c, 69, 379), argb(255, 255, 0, 0));
  // The first pixels past the right, bottom and left edges keep the clear colour, which pins the
  // size as well as the position.
  EXPECT_EQ(at(c, 70, 375), 0xFF000000u);
  EXPECT_EQ(at(c, 60, 380), 0xFF000000u);
  EXPECT_EQ(at(c, 49, 375), 0xFF000000u);
}

TEST_F(CompositorTest, SpriteSheetNeighboursNeverBleedIntoAFrame) {
  // A green 6 x 6 frame in a red sheet, magnified and turned: bilinear sampling stays inside the frame.
  auto sheet = texture(20, 20, [](int x, int y) {
    // Green fills texels 7..12 in both directions. The surrounding red would be blended into the
    // frame's rim by a sampler that clamps to the sheet instead of the frame.
    return x >= 7 && x < 13 && y >= 7 && y < 13 ? argb(255, 0, 255, 0) : argb(255, 255, 0, 0);
  });
  for (float angle : {0.0f, 20.0f})
    for (auto policy : {Compositor::PathPolicy::PreferPixman, Compositor::PathPolicy::SpanOnly}) {
      Compositor c(80, 80);
      c.setPathPolicy(policy);
      c.beginFrame();
      // The quad measures 6 x 6, the size of the source rectangle and not of the sheet, and grows
      // to 42 x 42 pixels, so many of them sample close to the frame's border.
      c.drawTexture(sheet.get(), Rect(7, 7, 6, 6), place(40, 40, angle, 7, 7, 6, 6), kWhite, BlendFunc::normal(), false, false);
      // Neither the black background nor the green frame holds red, so a single non-zero red byte
      // proves a leak.
      int reddish = 0;
      for (int i = 0; i < c.width() * c.height(); ++i) reddish += ((c.pixels()[i] >> 16) & 0xFF) != 0;
      EXPECT_EQ(reddish, 0) << angle;
    }
}

TEST_F(CompositorTest, OneTexelWideSourcesAreSampledByClamping) {
  // Red climbs 0, 60, 120, 180 down the column. Both horizontal neighbours clamp to the one
  // column, so the colour may change along the quad's height but not across its width.
  auto column = texture(1, 4, [](int, int y) { return argb(255, 60 * y, 0, 0); });
  Compositor c(40, 40);
  c.beginFrame();
  Frame want = grab(c);
  const Affine where = place(20, 20, 40, 6, 5, 1, 4);
  c.drawTexture(column.get(), Rect(0, 0, 1, 4), where, kWhite, BlendFunc::normal(), false, false);
  modelDraw(want, c.worldToDevice(), *column, Rect(0, 0, 1, 4), where, kWhite, BlendFunc::normal(), false, false);
  EXPECT_EQ(compare(grab(c), want, 3), "");
}

// ---- blends -----------------------------------------------------------------------------------------

TEST_F(CompositorTest, BlendFunctionsOnBothPaths) {
  // A quad of texels (alpha 128, red 100) half of which are fully transparent, over (alpha 200, blue 150,
  // green 60). Checked inside on an opaque-ish texel, inside on a transparent texel, and outside.
  const uint32_t dst = argb(200, 0, 60, 150);
  // Texels 0..3 of a row are half opaque and 4..7 empty. The empty half separates blends that
  // leave the destination alone there from those that wipe it.
  auto tex = texture(8, 8, [](int x, int) { return x < 4 ? argb(128, 100, 0, 0) : 0u; });
  struct Case { const char* what; BlendFunc blend; uint32_t onTexel, onClear; };
  // Expected values follow from the factors. For normal, the destination keeps 127 / 255: alpha
  // 128 + 200 * 0.498 = 228, green 60 * 0.498 = 30, blue 150 * 0.498 = 75. With SRC_ALPHA the
  // source is scaled again: red 100 * 128 / 255 = 50 and alpha 64 + 100 = 164.
  const Case cases[] = {
      {"normal (OVER)", BlendFunc::normal(), argb(228, 100, 30, 75), dst},
      {"SRC_ALPHA over premultiplied", {kBlendSrcAlpha, kBlendOneMinusSrcAlpha}, argb(164, 50, 30, 75), dst},
      {"additive (ADD)", BlendFunc::additive(), argb(255, 100, 60, 150), dst},
      {"clear (both zero)", {kBlendZero, kBlendZero}, 0u, 0u},
      {"erase (OUT_REVERSE)", {kBlendZero, kBlendOneMinusSrcAlpha}, argb(100, 0, 30, 75), dst},
      {"copy (SRC)", {kBlendOne, kBlendZero}, argb(128, 100, 0, 0), 0u},
      {"multiply (DST_COLOR, ZERO)", {kBlendDstColor, kBlendZero}, argb(100, 0, 0, 0), 0u},
      {"no-op (ZERO, ONE)", {kBlendZero, kBlendOne}, dst, dst},
  };
  for (const Case& cs : cases)
    for (float angle : {0.0f, 90.0f}) {  // upright goes through pixman where it can, turned through spans
      Compositor c(32, 32);
      // clear() takes straight colour and stores it premultiplied: 77 * 200 / 255 = 60 and 191 *
      // 200 / 255 = 150, the green and blue of dst. The ASSERT confirms this before the blends
      // build on it.
      c.clear({0, 77, 191, 200});
      ASSERT_EQ(at(c, 0, 0), dst);
      // 8 x 8 quad centred on pixel (16, 16); at 90 degrees the transparent half is on top.
      c.drawTexture(tex.get(), Rect(0, 0, 8, 8), place(16, 16, angle, 1, 1, 8, 8), kWhite, cs.blend, false, false);
      // The quad covers pixels 12..19 both ways, with the seam between 15 and 16. The probes keep
      // a pixel away from the seam, so bilinear sampling does not mix the halves. Upright they are
      // (13, 14) and (18, 14), turned (14, 18) and (14, 13).
      const int tx = angle == 0 ? 13 : 14, ty = angle == 0 ? 14 : 18, cx = angle == 0 ? 18 : 14, cy = angle == 0 ? 14 : 13;
      EXPECT_LE(channelDiff(at(c, tx, ty), cs.onTexel), 1) << cs.what << " @" << angle << " texel " << hex(at(c, tx, ty));
      EXPECT_LE(channelDiff(at(c, cx, cy), cs.onClear), 1) << cs.what << " @" << angle << " clear " << hex(at(c, cx, cy));
      EXPECT_EQ(at(c, 3, 3), dst) << cs.what << " outside";
      EXPECT_EQ(at(c, 16, 22), dst) << cs.what << " just outside";
    }
}

// Covers pairings beyond those in the table of fixed results, including factors taken from source
// and destination colour, where each channel has its own weight.
TEST_F(CompositorTest, BlendFunctionsMatchTheModelWhenRotatedAndTinted) {
  auto tex = pattern(14, 11);
  const BlendFunc blends[] = {BlendFunc::normal(), {kBlendSrcAlpha, kBlendOneMinusSrcAlpha}, BlendFunc::additive(),
                              {kBlendZero, kBlendZero}, {kBlendZero, kBlendOneMinusSrcAlpha}, {kBlendSrcAlpha, kBlendOne},
                              {kBlendOne, kBlendOneMinusSrcColor}, {kBlendDstColor, kBlendOneMinusSrcAlpha}};
  const Affine where = place(25, 22, 57, 1.4f, 1.1f, 14, 11);
  for (const BlendFunc& b : blends) {
    Compositor c(50, 44);
    c.beginFrame();
    // A patterned backdrop gives the destination varying colour and alpha, so errors in
    // destination factors cannot hide behind a flat colour.
    auto back = pattern(50, 44);
    c.drawTexture(back.get(), Rect(0, 0, 50, 44), Affine::identity(), kWhite, {kBlendOne, kBlendZero}, false, false);
    // Taken after the backdrop is in place, leaving the second draw as the sole difference to
    // explain.
    Frame want = grab(c);
    c.drawTexture(tex.get(), Rect(0, 0, 14, 11), where, {255, 180, 90, 230}, b, false, false);
    modelDraw(want, c.worldToDevice(), *tex, Rect(0, 0, 14, 11), where, {255, 180, 90, 230}, b, false, false);
    EXPECT_EQ(compare(grab(c), want, 3), "") << std::hex << b.src << "/" << b.dst;
  }
}

TEST_F(CompositorTest, ClearingQuadEmptiesExactlyItsPixelsEvenThroughTransparentTexels) {
  // The painting board's clear sheet and eraser: both factors zero make every pixel under the quad
  // transparent, whatever the texels and the sprite's opacity say.
  auto sheet = solid(4, 4, 0);
  for (float angle : {0.0f, 45.0f}) {
    Compositor c(30, 30);
    c.setClearColor({255, 255, 255, 255});
    c.beginFrame();
    // A tint of zero opacity would make a normal or additive draw pointless, but here the result
    // does not depend on the source, so such a draw must not be skipped.
    c.drawTexture(sheet.get(), Rect(0, 0, 4, 4), place(15, 15, angle, 3, 3, 4, 4), {255, 255, 255, 0},
                  {kBlendZero, kBlendZero}, false, false);
    EXPECT_EQ(at(c, 15, 15), 0u) << angle;
    EXPECT_EQ(at(c, 2, 2), 0xFFFFFFFFu) << angle;
    // The background is white, so a zero pixel can come from nothing but the quad. Upright the
    // count must be exact; at 45 degrees the number of pixel centres inside the slanted edges may
    // differ a little from the area.
    int cleared = 0;
    for (int i = 0; i < 900; ++i) cleared += c.pixels()[i] == 0;
    EXPECT_NEAR(cleared, 144, angle == 0 ? 0 : 8) << angle;  // a 12 x 12 quad
  }
}

// ---- fills, layers, skips -----------------------------------------------------------------------------

TEST_F(CompositorTest, LayerColorFillsItsRectangleWithPremultipliedColour) {
  LayerColor* layer = LayerColor::create({255, 0, 0, 128}, 20, 10);
  layer->setPosition(5, 6);
  Compositor c(40, 30);
  c.setClearColor({0, 0, 255, 255});
  c.beginFrame();
  layer->visit(c, Affine::identity());
  // Red enters as 128 after premultiplying, and the blue below keeps 255 * 127 / 255 = 127. Alpha
  // adds up to 128 + 127 = 255.
  EXPECT_EQ(at(c, 5, 14), argb(255, 128, 0, 127));  // rows 30 - 6 - 10 = 14 .. 23
  EXPECT_EQ(at(c, 24, 23), argb(255, 128, 0, 127));
  EXPECT_EQ(at(c, 25, 20), argb(255, 0, 0, 255));
  EXPECT_EQ(at(c, 10, 13), argb(255, 0, 0, 255));
  EXPECT_EQ(at(c, 10, 24), argb(255, 0, 0, 255));
  // Turned, the fill goes through the span path and covers the same area.
  Compositor r(40, 40);
  r.beginFrame();
  r.fillRect(Rect(0, 0, 10, 10), place(20, 20, 30, 1, 1, 10, 10), {0, 255, 0, 255}, {kBlendSrcAlpha, kBlendOneMinusSrcAlpha});
  EXPECT_EQ(r.stats().spanDraws, 1u);
  int green = 0;
  // Counts pixels of the full colour, so half-covered, softened edges would lower the number. A 10
  // x 10 square should give about 100.
  for (int i = 0; i < 1600; ++i) green += r.pixels()[i] == argb(255, 0, 255, 0);
  EXPECT_NEAR(green, 100, 4);
  EXPECT_EQ(at(r, 20, 20), argb(255, 0, 255, 0));
}

// The three draws are pointless for different reasons: empty texels, zero opacity under an
// additive blend, and a quad wholly outside the target.
TEST_F(CompositorTest, InvisibleAndTransparentDrawsAreSkipped) {
  auto clearTex = solid(8, 8, 0);
  auto red = solid(8, 8, argb(255, 255, 0, 0));
  Compositor c(20, 20);
  c.beginFrame();
  c.drawTexture(clearTex.get(), Rect(0, 0, 8, 8), Affine::identity(), kWhite, BlendFunc::normal(), false, false);
  c.drawTexture(red.get(), Rect(0, 0, 8, 8), Affine::identity(), {255, 255, 255, 0}, BlendFunc::additive(), false, false);
  c.drawTexture(red.get(), Rect(0, 0, 8, 8), Affine::translation(100, 100), kWhite, BlendFunc::normal(), false, false);
  // Read before the hidden sprite is visited, so the count belongs to the three direct draws.
  EXPECT_EQ(c.stats().skippedDraws, 3u);
  EXPECT_EQ(c.stats().pixmanDraws + c.stats().spanDraws, 0u);
  Sprite* hidden = Sprite::createWithTexture(red.get());
  // Shown, the sprite would cover the pixel checked below, so black there means that visit() left
  // it out.
  hidden->setPosition(10, 10);
  hidden->setVisible(false);
  hidden->visit(c, Affine::identity());
  EXPECT_EQ(at(c, 10, 10), 0xFF000000u);
}

TEST_F(CompositorTest, ChangedTexturePixelsShowOnTheNextDraw) {
  // The wrapped pixman image is cached per texture; new pixels (a render texture) must not be missed.
  RefPtr<Texture2D> tex = solid(4, 4, argb(255, 255, 0, 0));
  Compositor c(10, 10);
  c.beginFrame();
  // This first draw is needed: it gives the compositor the chance to cache the old red pixels
  // before they change.
  c.drawTexture(tex.get(), Rect(0, 0, 4, 4), Affine::identity(), kWhite, BlendFunc::normal(), false, false);
  EXPECT_EQ(at(c, 1, 8), argb(255, 255, 0, 0));
  // The texture object and its size stay the same and just the contents change, so a cache that
  // compares nothing but the texture's identity would still draw red.
  std::fill(tex->mutablePixels().begin(), tex->mutablePixels().end(), argb(255, 0, 0, 255));
  c.drawTexture(tex.get(), Rect(0, 0, 4, 4), Affine::identity(), kWhite, BlendFunc::normal(), false, false);
  EXPECT_EQ(at(c, 1, 8), argb(255, 0, 0, 255));
}

// ---- scissor ----------------------------------------------------------------------------------------

TEST_F(CompositorTest, ScissorClipsNestsAndPops) {
  auto white = solid(4, 4, 0xFFFFFFFFu);
  const Affine cover = Affine::scaling(10, 10);  // 40 x 40 points: the whole target
  for (float angle : {0.0f, 10.0f}) {
    Compositor c(40, 40);
    c.beginFrame();
    c.pushScissor(Rect(5, 5, 20, 20));    // pixels x 5..24, rows 15..34
    c.pushScissor(Rect(15, 0, 100, 12));  // narrows to x 15..24, rows 28..34
    // The turned quad is 60 x 60 around the target's centre. Its half side of 30 exceeds the 28.3
    // from the centre to a corner, so it still covers the target and the scissor alone sets the
    // limits.
    const Affine where = angle == 0 ? cover : Affine::translation(20, 20) * Affine::rotation(degToRad(angle)) *
                                                  Affine::translation(-30, -30) * Affine::scaling(15, 15);
    c.drawTexture(white.get(), Rect(0, 0, 4, 4), where, kWhite, BlendFunc::normal(), false, false);
    int lit = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        const bool inside = x >= 15 && x < 25 && y >= 28 && y < 35;
        lit += at(c, x, y) == 0xFFFFFFFFu;
        if (!inside) {
          ASSERT_EQ(at(c, x, y), 0xFF000000u) << angle << " " << x << "," << y;
        }
      }
    // Ten columns by seven rows. As nothing outside the window was lit, a count of 70 means the
    // window is completely filled.
    EXPECT_EQ(lit, 70) << angle;
    c.popScissor();
    c.fillRect(Rect(0, 0, 40, 40), Affine::identity(), {255, 0, 0, 255}, BlendFunc::normal());
    // One pop brings back the outer scissor, not the full target: column 5 is its first and column
    // 4 stays black.
    EXPECT_EQ(at(c, 5, 34), argb(255, 255, 0, 0));
    EXPECT_EQ(at(c, 4, 34), 0xFF000000u);
    c.popScissor();
    c.popScissor();  // one too many: ignored
    c.fillRect(Rect(0, 0, 40, 40), Affine::identity(), {0, 255, 0, 255}, BlendFunc::normal());
    // With the stack empty the fill reaches the corner again, and the surplus pop has done no
    // harm.
    EXPECT_EQ(at(c, 0, 0), argb(255, 0, 255, 0));
  }
}

TEST_F(CompositorTest, NodeClipRectScissorsItsSubtree) {
  auto white = solid(40, 40, 0xFFFFFFFFu);
  Node* window = Node::create();
  window->setClipRect(Rect(10, 10, 8, 6));
  Sprite* s = Sprite::createWithTexture(white.get());
  // Centred like this the sprite would fill the whole target, so the 8 x 6 = 48 lit pixels are due
  // to the clip rectangle alone.
  s->setPosition(20, 20);
  window->addChild(s);
  Compositor c(40, 40);
  c.beginFrame();
  window->visit(c, Affine::identity());
  int lit = 0;
  for (int i = 0; i < 1600; ++i) lit += c.pixels()[i] == 0xFFFFFFFFu;
  EXPECT_EQ(lit, 48);
  EXPECT_EQ(at(c, 10, 24), 0xFFFFFFFFu);  // design (10, 10) .. (18, 16) is rows 24 .. 29
  EXPECT_EQ(at(c, 17, 29), 0xFFFFFFFFu);
}

// ---- render textures --------------------------------------------------------------------------------

TEST_F(CompositorTest, RenderTextureReadBackUsesDesignPointsFromItsBottomLeft) {
  RenderTexture* rt = RenderTexture::create(64, 32);
  ASSERT_NE(rt, nullptr);
  rt->setPosition(500, 500);  // where it is shown does not move what is drawn into it
  auto red = solid(10, 6, argb(255, 255, 0, 0));
  Sprite* s = Sprite::createWithTexture(red.get());
  s->setPosition(20, 8);  // covers design x 15..25, y 5..11
  // Colour components run from 0 to 1 here, not to 255. Drawing into the texture goes between this
  // call and end(); the pixels are read back afterwards.
  rt->beginWithClear(0, 0, 0, 0);
  rt->visitNode(s);
  rt->end();
  // The first and last covered points are checked here, and the points one step outside to the
  // left and above further down, which fixes where the sprite begins and ends.
  EXPECT_EQ(rt->readPixel(15, 5), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(rt->readPixel(24, 10), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  // A fractional point falls into the cell that contains it, here well inside the sprite.
  EXPECT_EQ(rt->readPixel(Vec2(20.7f, 7.2f))[3], 255);
  EXPECT_EQ(rt->readPixel(14, 5)[3], 0);
  EXPECT_EQ(rt->readPixel(20, 11)[3], 0);
  // Points off the canvas read as transparent black instead of touching memory outside it; x = 64
  // is already one past the end.
  EXPECT_EQ(rt->readPixel(-1, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));
  EXPECT_EQ(rt->readPixel(64, 0), (std::array<uint8_t, 4>{0, 0, 0, 0}));

  // begin() keeps what is there; a half-transparent sprite reads back premultiplied.
  auto glass = solid(4, 4, argb(128, 0, 0, 128));
  Sprite* g = Sprite::createWithTexture(glass.get());
  g->setPosition(40, 20);
  rt->begin();
  rt->visitNode(g);
  rt->end();
  // The earlier red sprite survives a second begin(), which is what sets it apart from
  // beginWithClear().
  EXPECT_EQ(rt->readPixel(20, 8)[0], 255);
  // Blue reads 128 and not 255: the colour comes back still multiplied by its alpha.
  EXPECT_EQ(rt->readPixel(40, 20), (std::array<uint8_t, 4>{0, 0, 128, 128}));
  // Works outside a begin() and end() pair and replaces what was drawn.
  rt->clear(0, 1, 0, 1);
  EXPECT_EQ(rt->readPixel(40, 20), (std::array<uint8_t, 4>{0, 255, 0, 255}));
}

TEST_F(CompositorTest, RenderTextureDrawsChildrenWithTheirWorldTransform) {
  // The bath's pixel test: a sprite inside a moved parent lands where the parent puts it on screen.
  auto white = solid(4, 4, 0xFFFFFFFFu);
  Node* parent = Node::create();
  parent->setPosition(30, 10);
  Sprite* s = Sprite::createWithTexture(white.get());
  s->setPosition(5, 5);
  parent->addChild(s);
  RenderTexture* rt = RenderTexture::create(64, 64);
  rt->beginWithClear(0, 0, 0, 0);
  // Only the child is passed, yet its parent's offset must count: (30, 10) + (5, 5) = (35, 15).
  // The empty pixel at (5, 5) rules out a draw that used the child's own position.
  rt->visitNode(s);
  rt->end();
  EXPECT_EQ(rt->readPixel(35, 15)[3], 255);
  EXPECT_EQ(rt->readPixel(5, 5)[3], 0);
}

TEST_F(CompositorTest, RenderTextureShowsAsASpriteAndNeverDrawsIntoItself) {
  RenderTexture* canvas = RenderTexture::create(40, 30);
  canvas->setPosition(20, 15);  // the window's centre: it covers the screen exactly
  // The canvas starts blue, so both the arriving dot and the untouched remainder can be
  // recognised.
  canvas->clear(0, 0, 1, 1);
  Scene* scene = Scene::create();
  scene->addChild(canvas);
  auto red = solid(2, 2, argb(255, 255, 0, 0));
  Sprite* dot = Sprite::createWithTexture(red.get());
  dot->setPosition(5, 5);
  // The higher order puts the dot above the canvas, which would otherwise cover it on screen.
  scene->addChild(dot, 1);
  // Drawing the whole scene into the canvas it contains: the dot arrives, the canvas does not feed back.
  canvas->begin();
  canvas->visitNode(scene);
  canvas->end();
  EXPECT_EQ(canvas->readPixel(5, 5), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(canvas->readPixel(10, 10), (std::array<uint8_t, 4>{0, 0, 255, 255}));
  Compositor screen(40, 30);
  screen.beginFrame();
  // With the dot hidden, red on screen can only come from the copy painted into the canvas.
  dot->setVisible(false);
  scene->visit(screen, Affine::identity());
  EXPECT_EQ(at(screen, 5, 24), argb(255, 255, 0, 0));  // design (5, 5) is row 30 - 5 - 1
  EXPECT_EQ(at(screen, 30, 5), argb(255, 0, 0, 255));
}

TEST_F(CompositorTest, RenderTextureClearSheetAndEraserMakeThePaintTransparent) {
  RenderTexture* canvas = RenderTexture::create(64, 48);
  canvas->beginWithClear(0, 0, 0, 0);
  auto paint = solid(16, 16, argb(255, 0, 200, 0));
  Sprite* brush = Sprite::createWithTexture(paint.get());
  brush->setPosition(20, 20);
  canvas->visitNode(brush);
  canvas->end();
  // Establishes that there is paint to remove; without it the erased pixel below would prove
  // nothing.
  ASSERT_EQ(canvas->readPixel(20, 20)[3], 255);
  // Eraser dab: the brush with both factors zero.
  brush->setBlendFunc({kBlendZero, kBlendZero});
  // The brush covers x 12..27 at first and 16..31 now. Point 20 lies in both and is erased, while
  // 14 lies just in the first and keeps its paint.
  brush->setPosition(24, 20);
  // begin() rather than beginWithClear(), since a clear would remove the paint by itself and the
  // eraser would go untested.
  canvas->begin();
  canvas->visitNode(brush);
  canvas->end();
  EXPECT_EQ(canvas->readPixel(20, 20)[3], 0);
  EXPECT_EQ(canvas->readPixel(14, 20)[3], 255);  // left of the dab
  // Clear sheet: a full-canvas sprite scaled up with both factors zero.
  Sprite* sheet = Sprite::createWithTexture(solid(8, 8, argb(255, 10, 10, 10)).get());
  // Scaled by 8 and 6 the 8 x 8 sheet becomes 64 x 48 around the canvas's centre, so it reaches
  // the outermost pixels.
  sheet->setPosition(32, 24);
  sheet->setScale(8, 6);
  sheet->setBlendFunc({kBlendZero, kBlendZero});
  canvas->begin();
  canvas->visitNode(sheet);
  canvas->end();
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) ASSERT_EQ(canvas->readPixel(x, y)[3], 0) << x << "," << y;
}

TEST_F(CompositorTest, RenderTextureSavesAPngThatReadsBack) {
  RenderTexture* rt = RenderTexture::create(16, 8);
  rt->beginWithClear(1, 0, 0, 1);
  auto glass = solid(4, 4, argb(102, 0, 51, 0));  // straight green 127 at alpha 102
  Sprite* g = Sprite::createWithTexture(glass.get());
  g->setPosition(12, 4);
  // The copy blend stores the texels unmixed over the opaque red, so the file really contains
  // partly transparent pixels.
  g->setBlendFunc({kBlendOne, kBlendZero});
  rt->visitNode(g);
  rt->end();
  // The process id in the name keeps test runs going on at the same time out of each other's
  // folder.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("compositor_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "shot.png").string();
  ASSERT_TRUE(rt->saveToFile(path));
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(readPngFile(path, w, h, px));
  ASSERT_EQ(w, 16);
  ASSERT_EQ(h, 8);
  const auto& mine = rt->getTexture()->pixels();
  // PNG holds straight colour: 51 * 255 / 102 = 127.5 has to be rounded, so the way there and back
  // may shift a channel by one.
  for (size_t i = 0; i < px.size(); ++i) ASSERT_LE(channelDiff(px[i], mine[i]), 1) << i;
  EXPECT_EQ(px[0], argb(255, 255, 0, 0));
  // The folder in this path does not exist; saving must report failure instead of creating it.
  EXPECT_FALSE(rt->saveToFile((dir / "missing" / "shot.png").string()));
  std::filesystem::remove_all(dir);
}

// ---- transitions ---------------------------------------------------------------------------------------

Scene* colourScene(Color4B c) {
  // A flat scene in one colour lets a transition be judged from single pixels, by how much of
  // which colour they show.
  Scene* s = Scene::create();
  s->addChild(LayerColor::create(c));
  return s;
}

TEST_F(CompositorTest, FadeTransitionDarkensTheOldSceneThenRevealsTheNew) {
  Director* d = Director::getInstance();
  d->setDesignResolutionSize(64, 48);
  Compositor c(64, 48);
  d->setRenderer(&c);
  d->runWithScene(colourScene({255, 0, 0, 255}));
  // One tick gets the red scene running, so the transition has an old scene to start from.
  d->tick(1.0f / 60);
  d->replaceScene(TransitionFade::create(1.0f, colourScene({0, 0, 255, 255})));
  // A one-second transition takes about 60 of these ticks; the rest leave room for its end, where
  // the loop stops because the running scene is no longer a transition.
  for (int frame = 0; frame < 70; ++frame) {
    // The frame must be started before the tick, because tick() also draws.
    c.beginFrame();
    d->tick(1.0f / 60);
    auto* t = dynamic_cast<TransitionScene*>(d->getRunningScene());
    if (!t) break;
    const float p = t->progress();
    // The black cover rises to full at the midpoint and falls again. At p = 0.25 it is 0.5 and red
    // should be near 128; at p = 0.75 it is again 0.5, now over blue.
    const float cover = p < 0.5f ? p * 2 : (1 - p) * 2;
    const uint32_t px = at(c, 32, 24);
    const int red = (px >> 16) & 0xFF, blue = px & 0xFF;
    if (p < 0.5f) {
      EXPECT_NEAR(red, 255 * (1 - cover), 2) << p;
      EXPECT_EQ(blue, 0) << p;
    } else {
      EXPECT_NEAR(blue, 255 * (1 - cover), 2) << p;
      EXPECT_EQ(red, 0) << p;
    }
  }
  // Draws once more without advancing time, to show that nothing of the cover remains after the
  // transition.
  c.beginFrame();
  d->drawScene();
  EXPECT_EQ(at(c, 32, 24), argb(255, 0, 0, 255));
  // The compositor lives on this test's stack, while the Director's reset in TearDown runs after
  // it is gone, so the pointer is withdrawn first.
  d->setRenderer(nullptr);
}

TEST_F(CompositorTest, SlideTransitionMovesBothScenesAcrossTheScreen) {
  Director* d = Director::getInstance();
  d->setDesignResolutionSize(64, 48);
  Compositor c(64, 48);
  d->setRenderer(&c);
  d->runWithScene(colourScene({255, 0, 0, 255}));
  d->tick(1.0f / 60);
  d->replaceScene(TransitionSlideInL::create(1.0f, colourScene({0, 0, 255, 255})));
  int checked = 0;
  for (int frame = 0; frame < 70; ++frame) {
    c.beginFrame();
    d->tick(1.0f / 60);
    auto* t = dynamic_cast<TransitionScene*>(d->getRunningScene());
    if (!t) break;
    // The incoming scene's right edge is at w * sqrt(progress); the outgoing one starts there.
    const int edge = int(std::lround(64 * std::sqrt(t->progress())));
    // Probes sit one pixel to either side of the edge. Skipping the extremes keeps both on the
    // target and leaves that pixel of slack for rounding.
    if (edge <= 1 || edge >= 63) continue;
    EXPECT_EQ(at(c, edge - 1, 24), argb(255, 0, 0, 255)) << edge;
    EXPECT_EQ(at(c, edge + 1, 24), argb(255, 255, 0, 0)) << edge;
    ++checked;
  }
  // Guards against passing without a check, for instance if the transition ended at once and the
  // loop stopped early.
  EXPECT_GT(checked, 30);
  d->setRenderer(nullptr);
}

}  // namespace
