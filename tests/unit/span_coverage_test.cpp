// Which pixels a span-path quad covers, against a plain per-pixel evaluation of the rule the row walk
// must follow exactly: a pixel's sampling position is 16.16 fixed point, P0 + dx * x + dy * y from the
// target's origin, and the pixel is covered when that position lies inside the source. The maps are the
// ones an incremental edge walk gets wrong first: positions landing exactly on an edge (a row's carry
// with nothing left over), huge and tiny steps, negative steps, shears, far translations, sizes past the
// fixed-point range, and the same quad drawn in pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/SpanRaster.h"

using namespace engine;

namespace {

constexpr int kW = 48, kH = 40;
constexpr uint32_t kBack = 0xFF102030u, kInk = 0xFFFFFFFFu;

int64_t fixed(double v) { return static_cast<int64_t>(std::floor(std::clamp(v * 65536.0, -1e15, 1e15) + 0.5)); }
int64_t step(double v) { return std::clamp<int64_t>(fixed(v), -(1 << 30), 1 << 30); }

// The pixels covered by the quad that `m` maps onto [0, w) x [0, h), evaluated pixel by pixel.
std::vector<uint32_t> reference(const Affine& m, float w, float h, const span::Box& bounds) {
  const int64_t dU = step(m.a), dV = step(m.b), eU = step(m.c), eV = step(m.d);
  const int64_t u0 = fixed(0.5 * (double(m.a) + double(m.c)) + m.tx - 0.5);
  const int64_t v0 = fixed(0.5 * (double(m.b) + double(m.d)) + m.ty - 0.5);
  const int64_t hiU = fixed(w) - 32768, hiV = fixed(h) - 32768;
  std::vector<uint32_t> out(kW * kH, kBack);
  for (int y = bounds.y0; y < bounds.y1; ++y)
    for (int x = bounds.x0; x < bounds.x1; ++x) {
      const int64_t U = u0 + dU * x + eU * y, V = v0 + dV * x + eV * y;
      if (U >= -32768 && U < hiU && V >= -32768 && V < hiV) out[static_cast<size_t>(y) * kW + x] = kInk;
    }
  return out;
}

struct Case {
  const char* name;
  Affine deviceToSource;
  float w, h;
  span::Box bounds;
  bool sampled = true;  // false: positions past what the kernels' 32-bit sampling steps take; solid only
};

const Case kCases[] = {
    {"turned", {0.8f, 0.6f, -0.6f, 0.8f, 5.3f, -7.1f}, 16, 12, {0, 0, kW, kH}},
    {"positions on the edges", {0.5f, -0.25f, 0.25f, 0.5f, -3.625f, 0.375f}, 12, 16, {0, 0, kW, kH}},
    {"negative steps", {-1.3f, 0.2f, 0.4f, -0.9f, 40, 30}, 20, 14, {0, 0, kW, kH}},
    {"mirrored shear", {-1, 0, 0.5f, -1, 30, 25}, 18, 16, {2, 3, kW - 1, kH - 2}},
    {"near vertical edges", {0.01f, 1.0f, -1.0f, 0.013f, 30.4f, -4.7f}, 9.5f, 22.25f, {0, 0, kW, kH}},
    {"upright", {1.3f, 0, 0, -0.7f, -3.3f, 27.2f}, 30, 14, {0, 0, kW, kH}},
    {"tiny steps", {2e-5f, 1e-5f, -1.5e-5f, 2.5e-5f, 2.9997f, 0.99906f}, 3, 1, {0, 0, kW, kH}},
    {"no steps", {3e-6f, 2e-6f, -1e-6f, 4e-6f, 2.99997f, 1.00001f}, 3, 1.00003f, {0, 0, kW, kH}},
    {"zero row change", {0.7f, -0.45f, 0, 0, 3.2f, 9.5f}, 25, 12, {0, 0, kW, kH}},
    {"steps past the clamp", {5e4f, 3.1f, -2.7f, 7e4f, -6e5f, -6e5f}, 9e5f, 2e6f, {0, 0, kW, kH}, false},
    {"negative steps past the clamp", {-5e4f, 3.1f, 2.7f, -7e4f, 6e5f, 6e5f}, 9e5f, 2e6f, {0, 0, kW, kH}, false},
    {"far away", {0.7f, 0.7f, -0.7f, 0.7f, 1e9f, -1e9f}, 64, 64, {0, 0, kW, kH}},
    {"larger than fixed point holds", {0.9f, 0.3f, -0.3f, 0.9f, 3e9f, 4e9f}, 1e11f, 1e12f, {0, 0, kW, kH}, false},
    {"sliver", {0.31f, 0.95f, -0.95f, 0.31f, 12, -20}, 40, 0.6f, {0, 0, kW, kH}},
};

std::vector<span::Kernel> kernels() {
  std::vector<span::Kernel> out;
  for (span::Kernel k : span::allKernels())
    if (span::kernelAvailable(k)) out.push_back(k);
  return out;
}

int differences(const std::vector<uint32_t>& got, const std::vector<uint32_t>& want) {
  int n = 0;
  for (size_t i = 0; i < got.size(); ++i) n += got[i] != want[i];
  return n;
}

class SpanCoverageTest : public ::testing::Test {
 protected:
  void TearDown() override { span::setKernel(span::bestKernel()); }
};

TEST_F(SpanCoverageTest, EveryKernelCoversExactlyThePixelsWhosePositionsFallInside) {
  // An opaque white picture copied with SRC: a covered pixel is white whatever it samples.
  const std::vector<uint32_t> white(4 * 3, kInk);
  const span::Source source{white.data(), 4, 4, 3};
  const BlendFunc src{kBlendOne, kBlendZero};
  for (span::Kernel k : kernels()) {
    span::setKernel(k);
    for (const Case& c : kCases)
      for (const bool textured : {false, true}) {
        if (textured && !c.sampled) continue;
        const auto draw = [&](std::vector<uint32_t>& f, const span::Box& box) {
          span::drawQuad({f.data(), kW}, box, c.deviceToSource, c.w, c.h, textured ? &source : nullptr, kInk, {},
                         span::Op::Src, src);
        };
        const std::vector<uint32_t> want = reference(c.deviceToSource, c.w, c.h, c.bounds);
        std::vector<uint32_t> whole(kW * kH, kBack);
        draw(whole, c.bounds);
        EXPECT_EQ(differences(whole, want), 0) << span::kernelName(k) << ", " << c.name << (textured ? ", textured" : "");
        // In pieces, as damaged bands and scissors cut it: the same pixels.
        std::vector<uint32_t> pieces(kW * kH, kBack);
        const span::Box& b = c.bounds;
        for (int x0 = b.x0; x0 < b.x1; x0 += 13)
          for (int y0 = b.y0; y0 < b.y1; y0 += 7) draw(pieces, {x0, y0, std::min(x0 + 13, b.x1), std::min(y0 + 7, b.y1)});
        EXPECT_EQ(differences(pieces, whole), 0)
            << span::kernelName(k) << ", " << c.name << (textured ? ", textured" : "") << ", in pieces";
      }
  }
}

}  // namespace
