#pragma once
// Our own quad rasteriser, for the draws pixman does slowly or not at all: rotated and sheared quads
// (pixman's general affine path samples the whole bounding box of a transformed image), tinted ones and
// blend pairs without a pixman operator. It visits only the pixels whose centres fall inside the quad,
// inverse-maps each one to texel space, samples bilinearly (edges clamped to the source rectangle, so
// sprite-sheet neighbours never bleed in), tints and blends. Pixels are premultiplied a8r8g8b8.
#include <cstdint>
#include <cstring>

#include "engine/core/Types.h"
#include "engine/render/Renderer.h"

namespace engine::span {

// A half-open box of pixels: x0 <= x < x1, y0 <= y < y1.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  Box intersect(const Box& o) const {
    return {x0 > o.x0 ? x0 : o.x0, y0 > o.y0 ? y0 : o.y0, x1 < o.x1 ? x1 : o.x1, y1 < o.y1 ? y1 : o.y1};
  }
};

struct Target {
  uint32_t* pixels = nullptr;
  int stride = 0;  // in pixels
};

// The sampled pixels: a rectangle of a texture (`pixels` points at its top-left texel).
struct Source {
  const uint32_t* pixels = nullptr;
  int stride = 0;  // in pixels
  int width = 0, height = 0;
  // Optional, from footprintMap of the whole picture (pointing at this rectangle's top-left entry, with
  // the texels' stride): lets a run skip its pixels whose samples are certainly zero.
  const uint8_t* footprints = nullptr;
  // Optional, from footprintTable of this rectangle: lets the kernels that use it read each pixel's
  // footprint with one load.
  const uint32_t* footprintTexels = nullptr;
};

// Per texel of a picture: 1 when the 2 x 2 block of texels with that texel at its top-left has any
// non-zero texel (the block is cut at the picture's edges). A bilinear sample from a block of zeros is
// zero, and blends that keep the destination where the source is zero can skip such pixels. Worth
// computing once per picture and keeping while its pixels stay the same.
void footprintMap(const uint32_t* pixels, int width, int height, int stride, uint8_t* out);

// Per texel position (x, y) of a rectangle, x in [-1, width), y in [-1, height): the 2 x 2 footprint with
// that texel at its top-left, its coordinates clamped into the rectangle (so the table has a border that
// repeats the edges), as 16 bytes in the order the vector kernels multiply them. A sample from it equals
// the clamped sample and needs neither a clamp nor a shuffle. (width + 1) x (height + 1) entries of four
// words, rows from y = -1, then four words that bound the entries holding any non-zero texel by their
// diagonals (x + y and x - y), so kernels can pass over a sprite's clear corners; footprintTableSize
// gives the number of words.
size_t footprintTableSize(int width, int height);
void footprintTable(const uint32_t* pixels, int width, int height, int stride, uint32_t* out);
// Whether the current kernel reads footprint tables (it samples without them too).
bool kernelUsesFootprintTables();

// How a fragment meets the destination. The named ones have their own loops; Generic evaluates any pair
// of blend factors per channel (slow, for the rare pairs particle files may name).
enum class Op { Over, OverAlpha, Add, Clear, OutReverse, Src, Generic };
inline Op opFor(BlendFunc blend) {
  const uint32_t s = blend.src, d = blend.dst;
  if (s == kBlendOne && d == kBlendOneMinusSrcAlpha) return Op::Over;
  if (s == kBlendSrcAlpha && d == kBlendOneMinusSrcAlpha) return Op::OverAlpha;
  if (s == kBlendOne && d == kBlendOne) return Op::Add;
  if (s == kBlendZero && d == kBlendZero) return Op::Clear;
  if (s == kBlendZero && d == kBlendOneMinusSrcAlpha) return Op::OutReverse;
  if (s == kBlendOne && d == kBlendZero) return Op::Src;
  return Op::Generic;
}

// Per-channel multipliers 0..256 (blue, green, red, alpha: memory order of a8r8g8b8 on little-endian
// machines) applied to every sample; 256 everywhere leaves the sample alone.
struct Tint {
  uint16_t m[4] = {256, 256, 256, 256};
  bool identity() const {
    uint64_t lanes;  // one comparison for the four
    std::memcpy(&lanes, m, sizeof lanes);
    return lanes == 0x0100010001000100u;
  }
  // Premultiplied tint: colour times opacity on rgb, opacity on alpha.
  static Tint premultiplied(Color4B c) {
    const auto scale = [](unsigned v) { return static_cast<uint16_t>((v * 256 + 32512) / 65025); };
    Tint t;
    t.m[0] = scale(c.b * c.a);
    t.m[1] = scale(c.g * c.a);
    t.m[2] = scale(c.r * c.a);
    t.m[3] = scale(c.a * 255u);
    return t;
  }
};

// Draws the quad that `deviceToSource` maps onto [0, width) x [0, height) of source space: every pixel
// of `bounds` whose centre maps inside is blended. With `source` null the fragment is the solid
// premultiplied colour `solid` (tint is ignored then).
void drawQuad(const Target& target, const Box& bounds, const Affine& deviceToSource, float width, float height,
              const Source* source, uint32_t solid, const Tint& tint, Op op, BlendFunc blend);

// For a map without rotation or shear (b = c = 0): the box of pixels whose centres map inside
// [0, width) x [0, height), within `bounds`. The same rule as drawQuad, so both paths cover alike.
Box axisAlignedCoverage(const Affine& deviceToSource, float width, float height, const Box& bounds);

// The span path's inner loops: all give identical pixels; the fastest available one is used. Picking
// another lets tests compare them and benchmarks measure them on one machine. Neon exists on aarch64,
// Sse2 and Avx2 on x86-64 (Avx2 when the processor has it; without it, portable is the faster there).
enum class Kernel { Portable, Sse2, Avx2, Neon };
inline constexpr Kernel kAllKernels[] = {Kernel::Portable, Kernel::Sse2, Kernel::Avx2, Kernel::Neon};
inline const auto& allKernels() { return kAllKernels; }
const char* kernelName(Kernel k);
bool kernelAvailable(Kernel k);
Kernel bestKernel();
Kernel currentKernel();
void setKernel(Kernel k);  // an unavailable kernel selects the fastest available one

// One pixel through an arbitrary pair of GL-style factors (s and d premultiplied a8r8g8b8).
uint32_t blendGeneric(uint32_t s, uint32_t d, BlendFunc blend);

}  // namespace engine::span
