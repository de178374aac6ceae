#include "engine/render/SpanRaster.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define SNUGGLO_HAVE_AVX2 1
#include <immintrin.h>
#endif
#if defined(__aarch64__) && defined(__ARM_NEON)
#define SNUGGLO_HAVE_NEON 1
#include <arm_neon.h>
#endif

// How the span path works, per quad:
//  1. Geometry. Every pixel's sampling position (its centre less half a texel) is a 16.16 fixed-point
//     number stepped exactly in integers from the bounds' top-left pixel: one step along a row, one
//     down a row. A pixel belongs to the quad when that position lies inside the source (centre in
//     [0, w) x [0, h)), so coverage and sampling read the same numbers and no floating-point estimate
//     decides a pixel. Each row's run is an interval; its four ends (two per source axis) are kept as
//     quotient and remainder and stepped from row to row without any division.
//  2. Within a run, the interior is where the 2 x 2 bilinear footprint lies wholly inside the source;
//     the SSE2 and portable kernels, which clamp one pixel at a time, keep clamping off it (the same
//     integer rule). From a footprint table (whose border repeats the source's edges) the portable
//     kernel needs no interior: every covered pixel's entry samples as its clamped footprint.
//  3. Kernels. Samples are bilinear with 6-bit weights, horizontal first rounding down, vertical
//     second rounding to nearest; every step is monotonic, so premultiplied data stays premultiplied.
//     Tint multiplies each channel by 0..256. Blends use exact rounding of x / 255. Kernels: AVX2
//     (eight pixels per step; picked at run time when the processor has it), NEON (four; every
//     aarch64), SSE2 (four; every x86-64) and portable (two; GCC/Clang vector types). AVX2 and NEON
//     clamp in the vector registers; NEON finishes a row's ragged end with one more full step over its
//     last pixels, blended from the destination as it was before the row, AVX2 with a masked load and
//     store. All do the same
//     arithmetic and give identical pixels, on every processor (the engine is built without fused
//     multiply-adds, which ARM compilers would otherwise use for the set-up).

namespace engine::span {
namespace {

// The channel maths works on the bytes of a8r8g8b8 as they lie in memory (b, g, r, a).
static_assert(std::endian::native == std::endian::little, "the span path assumes little-endian pixels");

// ------------------------------------------------------------------------------------------ geometry

// The row walk runs inside every kernel, including ones compiled for other instruction sets, where the
// compiler would not inline it by itself.
#define SNUGGLO_INLINE inline __attribute__((always_inline))

// A position in 16.16 fixed point, rounded to nearest (a plain conversion: no libm call).
SNUGGLO_INLINE int64_t toFixed(double v) {
  const double x = std::clamp(v * 65536.0, -1e15, 1e15) + 0.5;
  const int64_t t = static_cast<int64_t>(x);  // toward zero; the floor is one less below zero
  return t - (static_cast<double>(t) > x ? 1 : 0);
}

// The smallest k in [a, b] with P + k s >= lo (b when there is none), for s > 0. The floating-point
// quotient only guesses; the integer checks decide, so the answer is exact.
SNUGGLO_INLINE int firstAtLeast(int64_t P, int64_t s, double inv, int64_t lo, int a, int b) {
  const double e = static_cast<double>(lo - P) * inv;
  int k;
  if (!(e > a)) k = a;
  else if (!(e < b)) k = b;
  else k = static_cast<int>(e) + (static_cast<double>(static_cast<int>(e)) < e ? 1 : 0);
  while (k > a && P + static_cast<int64_t>(k - 1) * s >= lo) --k;
  while (k < b && P + static_cast<int64_t>(k) * s < lo) ++k;
  return k;
}

// One source coordinate along a run of pixels: P + k s for k = 0, 1, ... Narrows [k0, k1) to the k
// where lo <= P + k s < hi; false when that leaves nothing.
struct Axis {
  int64_t s = 0;
  double inv = 0;  // 1 / |s|
  Axis() = default;
  explicit Axis(int64_t step) : s(step), inv(step ? 1.0 / static_cast<double>(step < 0 ? -step : step) : 0) {}
  SNUGGLO_INLINE bool narrow(int64_t P, int64_t lo, int64_t hi, int& k0, int& k1) const {
    if (s == 0) return P >= lo && P < hi && k0 < k1;
    int64_t p = P, st = s;
    if (s < 0) {  // -P + k |s| in [1 - hi, 1 - lo)
      p = -P;
      st = -s;
      const int64_t l = 1 - hi;
      hi = 1 - lo;
      lo = l;
    }
    const int a = firstAtLeast(p, st, inv, lo, k0, k1);
    k1 = firstAtLeast(p, st, inv, hi, a, k1);
    k0 = a;
    return k0 < k1;
  }
};

// One row's work: n pixels at d; the first samples at fixed-point (U, V) (the footprint's upper-left
// corner, so the integer part names a texel); steps k in [k0, k1) need no clamping (when computed).
struct RowJob {
  uint32_t* d;
  int n;
  int32_t U, V;
  int k0, k1;
};

// Every pixel's sampling position (its centre less half a texel, in 16.16 fixed point) is
// P0 + dx * (x - x0) + dy * (y - y0) from the bounds' top-left pixel, stepped exactly in integers. A
// pixel belongs to the quad when that position lies inside the source (centre in [0, w) x [0, h)):
// coverage and sampling read the same numbers, in every kernel and on every processor.
struct Quad {
  Target target;
  Box bounds;
  int64_t U0, V0;              // position of pixel (x0, y0)
  int32_t dU, dV;              // change per pixel along a row
  int32_t eU, eV;              // change per row
  int64_t loU, hiU, loV, hiV;  // covered: lo <= position < hi
  int64_t maxU, maxV;          // interior: the whole footprint inside, 0 <= position <= max
  bool upright;                // no rotation or shear: every row samples the same columns
  // With a footprint map (and a blend that keeps the destination on a zero sample), each run is trimmed
  // of its pixels at either end whose clamped footprints hold only zero texels.
  const uint8_t* footprints = nullptr;
  int mapStride = 0, lastX = 0, lastY = 0;  // last X, Y: the largest clamped texel column and row
  bool zeroKeeps = false;  // a zero sample leaves the destination as it is
};

Quad makeQuad(const Target& target, const Box& bounds, const Affine& m, double w, double h, int srcW, int srcH) {
  Quad q;
  q.target = target;
  q.bounds = bounds;
  // toFixed held within +-2^30. Clamping before the rounding gives the same integers (the bounds are
  // integers, NaN goes to the lower one as toFixed's conversion takes it there) in 32 bits, without
  // toFixed's wider range checks.
  const auto step = [](double v) {
    const double x = std::min(double{1 << 30}, std::max(-double{1 << 30}, v * 65536.0 + 0.5));
    const int32_t t = static_cast<int32_t>(x);
    return t - (static_cast<double>(t) > x ? 1 : 0);
  };
  q.dU = step(m.a);
  q.dV = step(m.b);
  q.eU = step(m.c);
  q.eV = step(m.d);
  // Anchored at the target's pixel (0, 0) and stepped from there, so a pixel's position does not depend on
  // where the clip starts: a sprite drawn in pieces (damaged rows, scissors) gives the pixels it gives whole.
  const int64_t originU = toFixed(0.5 * (double(m.a) + double(m.c)) + m.tx - 0.5);
  const int64_t originV = toFixed(0.5 * (double(m.b) + double(m.d)) + m.ty - 0.5);
  q.U0 = originU + int64_t(q.dU) * bounds.x0 + int64_t(q.eU) * bounds.y0;
  q.V0 = originV + int64_t(q.dV) * bounds.x0 + int64_t(q.eV) * bounds.y0;
  q.loU = q.loV = -32768;
  q.hiU = toFixed(w) - 32768;
  q.hiV = toFixed(h) - 32768;
  q.maxU = (static_cast<int64_t>(srcW - 1) << 16) - 1;
  q.maxV = (static_cast<int64_t>(srcH - 1) << 16) - 1;
  q.upright = q.dV == 0 && q.eU == 0;
  return q;
}

// The same quad with its runs left whole, for kernels that trim them (or cannot) themselves. Only the
// vector kernels use it, so a build without them (WebAssembly) leaves it unused.
[[maybe_unused]] inline Quad untrimmed(const Quad& q) {
  Quad whole = q;
  whole.footprints = nullptr;
  return whole;
}

// floor(n / s) for s > 0, with the remainder r = n - q s (0 <= r < s). Branch-free: the sign of n
// follows the quad's turn, in no pattern a predictor could learn.
SNUGGLO_INLINE int64_t floorDiv(int64_t n, int64_t s, int64_t& r) {
  const int64_t q = n / s;
  r = n - q * s;
  const int64_t below = r >> 63;  // -1 when r < 0
  r += s & below;
  return q + below;
}

// The first k with P + k s >= L (s > 0) on each row, where P moves by e from row to row: k = ceil((L -
// P) / s), kept as a quotient and remainder, so stepping a row is a few integer operations.
struct Edge {
  int64_t k = 0, r = 0;
  Edge() = default;
  SNUGGLO_INLINE Edge(int64_t P, int64_t s, int64_t L) {
    k = -floorDiv(P - L, s, r);  // ceil((L - P) / s), r = k s - (L - P)
  }
  // Branch-free: the carry of a turned edge comes in no pattern a predictor could learn. The row change
  // e = eq s + er (0 <= er < s) is the axis's, shared by its edges.
  SNUGGLO_INLINE void next(int64_t s, int64_t eq, int64_t er) {
    r += er;
    const int64_t carry = -static_cast<int64_t>(r >= s);
    r -= s & carry;
    k += carry - eq;
  }
};

// One source coordinate on the rows of a quad: the run of k (pixels from the bounds' left edge) where
// lo <= P + k s < hi, row after row. An axis that does not change along a row covers all or nothing.
struct AxisRows {
  bool flat = false;
  int64_t P = 0, e = 0, lo = 0, hi = 0;  // flat: the position and its change per row
  int64_t s = 1, eq = 0, er = 0;         // else: |step| and the row change as a quotient and remainder
  Edge first, end;
  AxisRows() = default;
  SNUGGLO_INLINE AxisRows(int64_t P0, int64_t step, int64_t e0, int64_t lo0, int64_t hi0) {
    if (step == 0) {
      flat = true;
      P = P0;
      e = e0;
      lo = lo0;
      hi = hi0;
      return;
    }
    // A step below zero mirrors the axis: -P - k step in [1 - hi, 1 - lo). Picked without branches, as
    // the step's sign follows the turn.
    const int64_t down = step >> 63;                                   // -1 when step < 0
    const auto mirror = [&](int64_t v) { return (v ^ down) - down; };  // -v then
    s = mirror(step);
    eq = floorDiv(mirror(e0), s, er);
    const int64_t Ps = mirror(P0), L0 = lo0 ^ ((lo0 ^ (1 - hi0)) & down), L1 = hi0 ^ ((hi0 ^ (1 - lo0)) & down);
    first = Edge(Ps, s, L0);
    end = Edge(Ps, s, L1);
  }
  // Narrows [k0, k1) for the current row, then moves on to the next one.
  SNUGGLO_INLINE void row(int64_t& k0, int64_t& k1) {
    if (flat) {
      if (!(P >= lo && P < hi)) k1 = k0;
      P += e;
      return;
    }
    k0 = std::max(k0, first.k);
    k1 = std::min(k1, end.k);
    first.next(s, eq, er);
    end.next(s, eq, er);
  }
};

// The runs of a quad's rows, top to bottom: next() must be called once for every row from the bounds'
// first. With kInterior the steps that need no clamping are worked out too.
template <bool kInterior>
class Rows {
 public:
  // Inlined into each kernel, compiled for its instruction set: out of line, the AVX2 kernels' call into
  // code built for plain x86-64 cost about 120 ns a draw on Zen 3, more than the set-up itself.
  SNUGGLO_INLINE explicit Rows(const Quad& q) : q_(q), y_(q.bounds.y0), Ur_(q.U0), Vr_(q.V0) {
    u_ = AxisRows(q.U0, q.dU, q.eU, q.loU, q.hiU);
    v_ = AxisRows(q.V0, q.dV, q.eV, q.loV, q.hiV);
    if constexpr (kInterior) {
      iu_ = AxisRows(q.U0, q.dU, q.eU, 0, q.maxU + 1);
      iv_ = AxisRows(q.V0, q.dV, q.eV, 0, q.maxV + 1);
    }
  }

  // The run of the current row in job, false when it is empty.
  SNUGGLO_INLINE bool next(RowJob& job) {
    int64_t k0 = 0, k1 = q_.bounds.x1 - q_.bounds.x0;
    u_.row(k0, k1);
    v_.row(k0, k1);
    int64_t i0 = k0, i1 = k1;
    if constexpr (kInterior) {
      iu_.row(i0, i1);
      iv_.row(i0, i1);
    }
    const int y = y_++;
    const int64_t Ur = Ur_, Vr = Vr_;
    Ur_ += q_.eU;
    Vr_ += q_.eV;
    if (k0 >= k1) return false;
    if (q_.footprints && !trim(Ur, Vr, k0, k1)) return false;
    job.d = q_.target.pixels + static_cast<std::ptrdiff_t>(y) * q_.target.stride + q_.bounds.x0 + k0;
    job.n = static_cast<int>(k1 - k0);
    job.U = static_cast<int32_t>(Ur + k0 * q_.dU);
    job.V = static_cast<int32_t>(Vr + k0 * q_.dV);
    job.k0 = job.k1 = 0;
    if (kInterior) {
      i0 = std::max(i0, k0);
      i1 = std::min(i1, k1);
      if (i0 < i1) {
        job.k0 = static_cast<int>(i0 - k0);
        job.k1 = static_cast<int>(i1 - k0);
      }
    }
    return true;
  }

 private:
  // Whether step k of the row starting at (Ur, Vr) reads a non-zero texel (its footprint clamped as the
  // kernels clamp it).
  SNUGGLO_INLINE bool inked(int64_t Ur, int64_t Vr, int64_t k) const {
    const int ix = std::clamp(static_cast<int32_t>(Ur + k * q_.dU) >> 16, 0, q_.lastX);
    const int iy = std::clamp(static_cast<int32_t>(Vr + k * q_.dV) >> 16, 0, q_.lastY);
    return q_.footprints[static_cast<std::ptrdiff_t>(iy) * q_.mapStride + ix] != 0;
  }
  // Narrows [k0, k1) to its first and last inked steps; false when none is.
  SNUGGLO_INLINE bool trim(int64_t Ur, int64_t Vr, int64_t& k0, int64_t& k1) const {
    while (k0 < k1 && !inked(Ur, Vr, k0)) ++k0;
    while (k1 > k0 && !inked(Ur, Vr, k1 - 1)) --k1;
    return k0 < k1;
  }

  const Quad& q_;
  int y_;
  int64_t Ur_, Vr_;
  AxisRows u_, v_, iu_, iv_;
};

// ------------------------------------------------------------------------------------------ kernels

struct Sampler {
  const uint32_t* texels;
  int stride, width, height;
  uint16_t tint[4];
  BlendFunc blend;
  const uint32_t* table = nullptr;  // footprintTable of the rectangle, when given
};

// Bilinear weights have 6 bits (0..64): the AVX2 kernel multiplies texel bytes by signed weight bytes.
// Words after a footprint table's entries: the extremes of its inked entries' diagonals (see
// footprintTable).
constexpr int kHullWords = 4;

constexpr int kWeightBits = 6, kWeightOne = 1 << kWeightBits, kWeightHalf = kWeightOne / 2;
constexpr int kWeightShift = 16 - kWeightBits;  // from a 16.16 position to its weight

SNUGGLO_INLINE int32_t weightOf(int32_t position) { return (position >> kWeightShift) & (kWeightOne - 1); }

struct Footprint {
  const uint32_t* p;
  int32_t wx, wy;
};

// Outside the interior: before the first texel the first one alone, past the last pair the last alone.
// These two serve the SSE2 kernel, which a build without it (WebAssembly) leaves out.
[[maybe_unused]] SNUGGLO_INLINE Footprint clampedFootprint(const Sampler& s, int32_t U, int32_t V) {
  int ix = U >> 16, iy = V >> 16;
  int32_t wx = weightOf(U), wy = weightOf(V);
  if (ix < 0) { ix = 0; wx = 0; } else if (ix > s.width - 2) { ix = s.width - 2; wx = kWeightOne; }
  if (iy < 0) { iy = 0; wy = 0; } else if (iy > s.height - 2) { iy = s.height - 2; wy = kWeightOne; }
  return {s.texels + static_cast<std::ptrdiff_t>(iy) * s.stride + ix, wx, wy};
}

[[maybe_unused]] inline const uint32_t* interiorFootprint(const Sampler& s, int32_t U, int32_t V) {
  return s.texels + static_cast<std::ptrdiff_t>(V >> 16) * s.stride + (U >> 16);
}

// --- portable kernel: vector types of GCC and Clang. Two pixels share eight 16-bit lanes.
namespace portable {

typedef uint8_t u8x8 __attribute__((vector_size(8)));
typedef uint8_t u8x16 __attribute__((vector_size(16)));
typedef uint16_t u16x8 __attribute__((vector_size(16)));
typedef int16_t i16x8 __attribute__((vector_size(16)));
typedef uint32_t u32x2 __attribute__((vector_size(8)));
typedef uint64_t u64x2 __attribute__((vector_size(16)));

// Whether the vector types live in vector registers. Where the compiler splits them into scalars
// (WebAssembly without SIMD, ARM without NEON) two things are done the plain way instead: widening
// bytes (interleaving with zeros would reassemble 16-bit words from bytes) and bilinear weights (16-bit
// lanes stepped along a row are eight scalar additions per pixel instead of one).
#if defined(__SSE2__) || defined(__ARM_NEON) || defined(__wasm_simd128__)
#define SNUGGLO_PORTABLE_SIMD 1
#endif

#if defined(SNUGGLO_PORTABLE_SIMD)
// Bytes 0..7 or 8..15 of v widened to 16 bits. Interleaving with zeros, not __builtin_convertvector:
// GCC for x86 turns that into two loads, two unpacks and a swap of halves.
inline u16x8 widenLow(u8x16 v) {
  return (u16x8)__builtin_shufflevector(v, u8x16{}, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23);
}
inline u16x8 widenHigh(u8x16 v) {
  return (u16x8)__builtin_shufflevector(v, u8x16{}, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28, 13, 29, 14, 30, 15, 31);
}

inline u16x8 load2(const uint32_t* p) {
  uint64_t b;  // through a scalar: a copy into part of a vector can go through the stack
  std::memcpy(&b, p, 8);
  return widenLow((u8x16)u64x2{b, 0});
}
#else
inline u16x8 load2(const uint32_t* p) {
  u8x8 b;
  std::memcpy(&b, p, 8);
  return __builtin_convertvector(b, u16x8);
}
#endif

inline u16x8 load1(const uint32_t* p) {
  const uint32_t v[2] = {*p, *p};
  return load2(v);
}

inline void store2(uint32_t* p, u16x8 v) {
  const u8x8 b = __builtin_convertvector(v, u8x8);
  std::memcpy(p, &b, 8);
}

inline void store1(uint32_t* p, u16x8 v) {
  const u8x8 b = __builtin_convertvector(v, u8x8);
  std::memcpy(p, &b, 4);
}

inline u16x8 div255(u16x8 x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Clamps lanes known to be below 512 to 255.
inline u16x8 sat255(u16x8 v) { return (v | (u16x8{} - (v >> 8))) & 255; }

// Shuffles, not element-wise constructors: those compile to one lane move each.
inline u16x8 alphas(u16x8 v) { return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7); }

inline i16x8 weights(int32_t a, int32_t b) {
  const int16_t wa = static_cast<int16_t>(a), wb = static_cast<int16_t>(b);
  return i16x8{wa, wa, wa, wa, wb, wb, wb, wb};
}

// One texel row of the footprints of pixels A and B: both left texels in `left` (A low, B high), both
// right ones in `right`.
inline void texelPairs(const uint32_t* pa, const uint32_t* pb, u16x8& left, u16x8& right) {
#if defined(SNUGGLO_PORTABLE_SIMD)
  u32x2 a, b;
  std::memcpy(&a, pa, 8);
  std::memcpy(&b, pb, 8);
  const u8x16 ab = (u8x16)__builtin_shufflevector(a, b, 0, 2, 1, 3);
  left = widenLow(ab);
  right = widenHigh(ab);
#else
  const u16x8 a = load2(pa), b = load2(pb);
  left = __builtin_shufflevector(a, b, 0, 1, 2, 3, 8, 9, 10, 11);
  right = __builtin_shufflevector(a, b, 4, 5, 6, 7, 12, 13, 14, 15);
#endif
}

// The weights (along one axis) of pixels A and B from the lanes stepped along their row or from their
// positions a and b.
inline i16x8 pairWeights(u16x8 lanes, uint32_t a, uint32_t b) {
#if defined(SNUGGLO_PORTABLE_SIMD)
  (void)a;
  (void)b;
  return (i16x8)(lanes >> kWeightShift);
#else
  (void)lanes;
  return weights(weightOf(static_cast<int32_t>(a)), weightOf(static_cast<int32_t>(b)));
#endif
}

// The bilinear sample of top left, top right, bottom left and bottom right texels.
inline u16x8 bilinear(u16x8 tl, u16x8 tr, u16x8 bl, u16x8 br, i16x8 wx, i16x8 wy) {
  const i16x8 t0 = (i16x8)tl, t1 = (i16x8)tr, b0 = (i16x8)bl, b1 = (i16x8)br;
  const i16x8 ht = t0 + (((t1 - t0) * wx) >> kWeightBits);
  const i16x8 hb = b0 + (((b1 - b0) * wx) >> kWeightBits);
  return (u16x8)(ht + (((hb - ht) * wy + kWeightHalf) >> kWeightBits));
}

// Samples A (low half) and B (high half) from their footprints.
inline u16x8 sample2(const uint32_t* pa, const uint32_t* pb, int stride, i16x8 wx, i16x8 wy) {
  u16x8 tl, tr, bl, br;
  texelPairs(pa, pb, tl, tr);
  texelPairs(pa + stride, pb + stride, bl, br);
  return bilinear(tl, tr, bl, br, wx, wy);
}

// The same from footprint table entries: each 16-bit lane of an entry holds one channel's left and right
// texels of one row, top and bottom in turn.
inline u16x8 sampleEntries(const uint32_t* ea, const uint32_t* eb, i16x8 wx, i16x8 wy) {
  u16x8 a, b;
  std::memcpy(&a, ea, 16);
  std::memcpy(&b, eb, 16);
  const u16x8 top = __builtin_shufflevector(a, b, 0, 2, 4, 6, 8, 10, 12, 14);
  const u16x8 bottom = __builtin_shufflevector(a, b, 1, 3, 5, 7, 9, 11, 13, 15);
  return bilinear(top & 255, top >> 8, bottom & 255, bottom >> 8, wx, wy);
}

template <Op kOp>
inline u16x8 blend2(u16x8 s, u16x8 d) {
  if constexpr (kOp == Op::Over) {
    return sat255(s + div255(d * (255 - alphas(s))));
  } else if constexpr (kOp == Op::OverAlpha) {
    const u16x8 a = alphas(s);
    return sat255(div255(s * a) + div255(d * (255 - a)));
  } else if constexpr (kOp == Op::Add) {
    return sat255(s + d);
  } else if constexpr (kOp == Op::OutReverse) {
    return div255(d * (255 - alphas(s)));
  } else if constexpr (kOp == Op::Src) {
    return s;
  } else {
    return u16x8{};
  }
}

template <Op kOp>
inline void blend1(uint32_t* d, u16x8 s, BlendFunc blend) {
  if constexpr (kOp == Op::Generic) {
    uint32_t sp[2];
    store2(sp, s);
    d[0] = blendGeneric(sp[0], d[0], blend);
  } else {
    store1(d, blend2<kOp>(s, load1(d)));
  }
}

template <Op kOp>
inline void blendPair(uint32_t* d, u16x8 s, BlendFunc blend) {
  if constexpr (kOp == Op::Generic) {
    uint32_t sp[2];
    store2(sp, s);
    d[0] = blendGeneric(sp[0], d[0], blend);
    d[1] = blendGeneric(sp[1], d[1], blend);
  } else {
    if constexpr (kOp == Op::Over || kOp == Op::OverAlpha) {
      if ((s[3] & s[7]) == 255) {  // both opaque: the samples replace the destination
        store2(d, s);
        return;
      }
    }
    // No early-out for clear samples: blending zero leaves the destination exactly as it was, and the
    // branch would mispredict at every edge of a shape.
    store2(d, blend2<kOp>(s, load2(d)));
  }
}

// Over and OverAlpha, four pixels: s0 into d[0], d[1], s1 into d[2], d[3]. One opaque test for all four
// halves the branches; when it fails, the opaque ones among them blend to themselves.
template <Op kOp>
inline void blendQuad(uint32_t* d, u16x8 s0, u16x8 s1) {
  const u16x8 a = s0 & s1;
  if ((a[3] & a[7]) == 255) {
    store2(d, s0);
    store2(d + 2, s1);
  } else {
    store2(d, blend2<kOp>(s0, load2(d)));
    store2(d + 2, blend2<kOp>(s1, load2(d + 2)));
  }
}

// clampedFootprint without branches: which pixels of a row's ends need clamping follows no pattern.
inline Footprint clamped(const Sampler& s, int32_t U, int32_t V) {
  const int ix = U >> 16, iy = V >> 16, lx = s.width - 2, ly = s.height - 2;
  int32_t wx = weightOf(U), wy = weightOf(V);
  wx = ix < 0 ? 0 : wx;
  wx = ix > lx ? kWeightOne : wx;
  wy = iy < 0 ? 0 : wy;
  wy = iy > ly ? kWeightOne : wy;
  const int cx = std::clamp(ix, 0, lx), cy = std::clamp(iy, 0, ly);
  return {s.texels + static_cast<std::ptrdiff_t>(cy) * s.stride + cx, wx, wy};
}

// Bilinear weights from 16-bit lanes: a weight depends only on the low 16 bits of its position, which
// the lanes step exactly (mod 2^16), pixels A in the low four and B in the high four.
struct WeightLanes {
  u16x8 stepU, stepV;  // two pixels on
  u16x8 nextU, nextV;  // zero in A's lanes, one pixel's step in B's
  explicit WeightLanes(uint32_t du, uint32_t dv) {
    const auto lanes = [](uint32_t a, uint32_t b) {
      const uint16_t la = static_cast<uint16_t>(a), lb = static_cast<uint16_t>(b);
      return u16x8{la, la, la, la, lb, lb, lb, lb};
    };
    stepU = lanes(2 * du, 2 * du);
    stepV = lanes(2 * dv, 2 * dv);
    nextU = lanes(0, du);
    nextV = lanes(0, dv);
  }
  // The lanes of the pair whose A is at (u, v). A broadcast and an add: built lane by lane, a row's
  // first lanes cost more than a few of its pixels.
  u16x8 firstU(uint32_t u) const { return static_cast<uint16_t>(u) + nextU; }
  u16x8 firstV(uint32_t v) const { return static_cast<uint16_t>(v) + nextV; }
};

// Pixels [k, end) of the row at d, two by two: pairAt(i, wu, wv) samples pixels k + i and k + i + 1
// (positions from u, v; weights from the lanes wu, wv), single(wu, wv) pixel k alone. Moves k, u, v and
// the lanes fu, fv on to end. With kEdgesBlend the first and last four pixels blend without the opaque
// test: they hold a trimmed row's edges, seldom opaque, and the test's outcome there would change from
// row to row.
template <Op kOp, bool kEdgesBlend, typename PairAt, typename Single>
SNUGGLO_INLINE void pairsAlong(uint32_t* d, int& k, int end, uint32_t& u, uint32_t& v, u16x8& fu, u16x8& fv,
                               uint32_t du, uint32_t dv, const WeightLanes& w, BlendFunc blend, const PairAt& pairAt,
                               const Single& single) {
  if constexpr (kOp == Op::Over || kOp == Op::OverAlpha) {
    // Two pairs per step, for the shared opaque test (more than two ran slower, and other blends,
    // which test nothing, ran slower two by two).
    const auto four = [&](bool opaqueTest) __attribute__((always_inline)) {
      const u16x8 s0 = pairAt(0, fu, fv);
      fu += w.stepU;
      fv += w.stepV;
      const u16x8 s1 = pairAt(2, fu, fv);
      fu += w.stepU;
      fv += w.stepV;
      if (opaqueTest) {
        blendQuad<kOp>(d + k, s0, s1);
      } else {
        store2(d + k, blend2<kOp>(s0, load2(d + k)));
        store2(d + k + 2, blend2<kOp>(s1, load2(d + k + 2)));
      }
      k += 4;
      u += 4 * du;
      v += 4 * dv;
    };
    if constexpr (kEdgesBlend) {
      if (k + 3 < end) four(false);
      while (k + 7 < end) four(true);
      if (k + 3 < end) four(false);
    } else {
      while (k + 3 < end) four(true);
    }
  }
  for (; k + 1 < end; k += 2) {
    blendPair<kOp>(d + k, pairAt(0, fu, fv), blend);
    u += 2 * du;
    v += 2 * dv;
    fu += w.stepU;
    fv += w.stepV;
  }
  if (k < end) {  // an odd one left: sampled as A of a pair with itself
    blend1<kOp>(d + k, single(fu, fv), blend);
    ++k;
    u += du;
    v += dv;
  }
}

// From a footprint table, whose border repeats the source's edges: every covered pixel's entry lies in
// it and samples as the clamped footprint would, so a run needs neither clamps nor an interior, and its
// clear ends are found from the entries themselves.
template <Op kOp, typename Tinted>
inline void tableQuad(const Quad& quad, const Sampler& q, const Tinted& tinted, const WeightLanes& w) {
  const uint32_t du = static_cast<uint32_t>(quad.dU), dv = static_cast<uint32_t>(quad.dV);
  const size_t entries = static_cast<size_t>(q.width) + 1;  // per table row
  // Positions here are a texel on (table rows and columns start at -1), so a covered pixel's are never
  // negative and its entry's row and column are their integer parts.
  // (In 64 bits: a 32-bit sum would be widened again for every pixel.)
  const auto at = [&](uint32_t U, uint32_t V) { return q.table + 4 * ((V >> 16) * entries + (U >> 16)); };
  const auto inked = [&](uint32_t U, uint32_t V) {
    uint64_t e[2];
    std::memcpy(e, at(U, V), 16);
    return (e[0] | e[1]) != 0;
  };
  RowJob j{};
  const Quad whole = untrimmed(quad);  // trimmed here, from the table
  Rows<false> rows(whole);
  for (int y = quad.bounds.y0; y < quad.bounds.y1; ++y) {
    if (!rows.next(j)) continue;
    uint32_t u = static_cast<uint32_t>(j.U) + 65536, v = static_cast<uint32_t>(j.V) + 65536;
    uint32_t* d = j.d;
    int n = j.n;
    if (quad.footprints) {
      while (!inked(u, v)) {
        if (--n == 0) break;
        u += du;
        v += dv;
        ++d;
      }
      if (n == 0) continue;
      // Back from the end: the first pixel is inked, so this stops there at the latest.
      uint32_t ue = u + static_cast<uint32_t>(n - 1) * du, ve = v + static_cast<uint32_t>(n - 1) * dv;
      while (!inked(ue, ve)) {
        --n;
        ue -= du;
        ve -= dv;
      }
    }
    u16x8 fu = w.firstU(u), fv = w.firstV(v);
    const auto pairAt = [&](uint32_t i, u16x8 wu, u16x8 wv) {
      const uint32_t ua = u + i * du, va = v + i * dv, ub = u + (i + 1) * du, vb = v + (i + 1) * dv;
      return tinted(sampleEntries(at(ua, va), at(ub, vb), pairWeights(wu, ua, ub), pairWeights(wv, va, vb)));
    };
    const auto single = [&](u16x8 wu, u16x8 wv) {
      const uint32_t* e = at(u, v);
      return tinted(sampleEntries(e, e, pairWeights(wu, u, u), pairWeights(wv, v, v)));
    };
    int k = 0;
    pairsAlong<kOp, true>(d, k, n, u, v, fu, fv, du, dv, w, q.blend, pairAt, single);
  }
}

template <Op kOp, bool kTint>
void texturedQuad(const Quad& quad, const Sampler& sampler) {
  const Sampler q = sampler;  // a copy the destination stores cannot alias, so it stays in registers
  const u16x8 tm = {q.tint[0], q.tint[1], q.tint[2], q.tint[3], q.tint[0], q.tint[1], q.tint[2], q.tint[3]};
  const auto tinted = [&](u16x8 s) {
    if constexpr (kTint) return (u16x8)((s * tm + 128) >> 8);
    else return s;
  };
  // Positions step in unsigned arithmetic: one step past a run's end may leave the int32 range.
  const uint32_t du = static_cast<uint32_t>(quad.dU), dv = static_cast<uint32_t>(quad.dV);
  const WeightLanes w(du, dv);
  // interiorFootprint for the interior's positions, which are never negative: unsigned, their texel
  // numbers need no sign extension.
  const auto at = [&](uint32_t U, uint32_t V) {
    return q.texels + static_cast<size_t>(V >> 16) * static_cast<size_t>(q.stride) + (U >> 16);
  };
  if (q.table) {
    tableQuad<kOp>(quad, q, tinted, w);
    return;
  }
  RowJob j{};
  Rows<true> rows(quad);
  for (int y = quad.bounds.y0; y < quad.bounds.y1; ++y) {
    if (!rows.next(j)) continue;
    uint32_t u = static_cast<uint32_t>(j.U), v = static_cast<uint32_t>(j.V);
    // Pixels in pairs: plain footprints in the interior, clamped ones outside it (a row's last pixel on
    // its own, its partner only sampled: clamped, it reads inside the source).
    for (int k = 0; k < j.n;) {
      if (k >= j.k0 && k + 1 < j.k1) {
        u16x8 fu = w.firstU(u), fv = w.firstV(v);
        // The samples of pixels (k + i, k + i + 1), weights from the lanes (wu, wv).
        const auto pairAt = [&](uint32_t i, u16x8 wu, u16x8 wv) {
          const uint32_t ua = u + i * du, va = v + i * dv, ub = u + (i + 1) * du, vb = v + (i + 1) * dv;
          return tinted(sample2(at(ua, va), at(ub, vb), q.stride, pairWeights(wu, ua, ub), pairWeights(wv, va, vb)));
        };
        const auto single = [&](u16x8 wu, u16x8 wv) {
          const uint32_t* p = at(u, v);
          return tinted(sample2(p, p, q.stride, pairWeights(wu, u, u), pairWeights(wv, v, v)));
        };
        pairsAlong<kOp, false>(j.d, k, j.k1, u, v, fu, fv, du, dv, w, q.blend, pairAt, single);
        continue;
      }
      const Footprint a = clamped(q, static_cast<int32_t>(u), static_cast<int32_t>(v));
      const Footprint b = clamped(q, static_cast<int32_t>(u + du), static_cast<int32_t>(v + dv));
      const u16x8 s = tinted(sample2(a.p, b.p, q.stride, weights(a.wx, b.wx), weights(a.wy, b.wy)));
      if (k + 1 < j.n) blendPair<kOp>(j.d + k, s, q.blend);
      else blend1<kOp>(j.d + k, s, q.blend);
      k += 2;
      u += 2 * du;
      v += 2 * dv;
    }
  }
}

template <Op kOp>
void solidQuad(const Quad& quad, uint32_t solid, BlendFunc blend) {
  const u16x8 s = load1(&solid);
  RowJob j{};
  Rows<false> rows(quad);
  for (int y = quad.bounds.y0; y < quad.bounds.y1; ++y) {
    if (!rows.next(j)) continue;
    int k = 0;
    for (; k + 1 < j.n; k += 2) blendPair<kOp>(j.d + k, s, blend);
    if (k < j.n) blend1<kOp>(j.d + k, s, blend);
  }
}

}  // namespace portable

#if defined(SNUGGLO_HAVE_NEON)
// --- NEON kernel (every aarch64 processor). Four pixels per step. Positions, clamping, texel offsets
// and the bilinear weights are all worked out in vector registers; each weight is spread over the four
// bytes of its pixel, so the byte multiply-accumulates blend a footprint's two texels in one go.
namespace neon {

// Exact x / 255 of the products in x, narrowed to bytes (the portable div255: (t + (t >> 8)) >> 8 with
// t = x + 128; rounding shifts add the 128s without overflowing).
inline uint8x8_t div255(uint16x8_t x) { return vrshrn_n_u16(vaddq_u16(x, vrshrq_n_u16(x, 8)), 8); }

inline uint8x16_t div255(uint16x8_t lo, uint16x8_t hi) { return vcombine_u8(div255(lo), div255(hi)); }

// Each pixel's alpha in all four of its bytes.
inline uint8x16_t alphas(uint8x16_t s) {
  static const uint8_t idx[16] = {3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15};
  return vqtbl1q_u8(s, vld1q_u8(idx));
}

inline uint8x16_t scaleBy(uint8x16_t d, uint8x16_t f) {
  return div255(vmull_u8(vget_low_u8(d), vget_low_u8(f)), vmull_high_u8(d, f));
}

template <Op kOp>
inline uint8x16_t blend4(uint8x16_t s, uint8x16_t d) {
  if constexpr (kOp == Op::Over) {
    return vqaddq_u8(s, scaleBy(d, vmvnq_u8(alphas(s))));
  } else if constexpr (kOp == Op::OverAlpha) {
    const uint8x16_t a = alphas(s);
    return vqaddq_u8(scaleBy(s, a), scaleBy(d, vmvnq_u8(a)));
  } else if constexpr (kOp == Op::Add) {
    return vqaddq_u8(s, d);
  } else if constexpr (kOp == Op::OutReverse) {
    return scaleBy(d, vmvnq_u8(alphas(s)));
  } else {
    return s;
  }
}

// Four samples into four destination pixels.
template <Op kOp>
inline void blendInto(uint32_t* d, uint8x16_t s, BlendFunc blend) {
  if constexpr (kOp == Op::Generic) {
    uint32_t sp[4];
    vst1q_u8(reinterpret_cast<uint8_t*>(sp), s);
    for (int i = 0; i < 4; ++i) d[i] = blendGeneric(sp[i], d[i], blend);
  } else {
    const uint32x4_t s32 = vreinterpretq_u32_u8(s);
    if constexpr (kOp == Op::Over || kOp == Op::OverAlpha) {
      if (vminvq_u32(s32) >= 0xFF000000u) {  // all opaque: the samples replace the destination
        vst1q_u8(reinterpret_cast<uint8_t*>(d), s);
        return;
      }
    }
    if constexpr (kOp == Op::Over || kOp == Op::Add) {
      if (vmaxvq_u32(s32) == 0) return;  // all clear: nothing changes
    }
    uint8_t* p = reinterpret_cast<uint8_t*>(d);
    vst1q_u8(p, blend4<kOp>(s, vld1q_u8(p)));
  }
}

// The two texels of one footprint row for pixels a and b: their left texels in one half of the
// result, their right texels in the other.
inline uint32x2x2_t pairs(const uint32_t* a, const uint32_t* b) {
  return vtrn_u32(vld1_u32(a), vld1_u32(b));
}

// Bilinear samples of two pixels: horizontal rounding down, vertical to nearest (as portable::sample2).
inline uint8x8_t sample2(const uint32_t* pa, const uint32_t* pb, int stride, uint8x8_t wx0, uint8x8_t wx1,
                         uint8x8_t wy0, uint8x8_t wy1) {
  const uint32x2x2_t t = pairs(pa, pb), b = pairs(pa + stride, pb + stride);
  const uint8x8_t ht = vshrn_n_u16(vmlal_u8(vmull_u8(vreinterpret_u8_u32(t.val[0]), wx0), vreinterpret_u8_u32(t.val[1]), wx1), kWeightBits);
  const uint8x8_t hb = vshrn_n_u16(vmlal_u8(vmull_u8(vreinterpret_u8_u32(b.val[0]), wx0), vreinterpret_u8_u32(b.val[1]), wx1), kWeightBits);
  return vrshrn_n_u16(vmlal_u8(vmull_u8(ht, wy0), hb, wy1), kWeightBits);
}

template <Op kOp, bool kTint>
void texturedQuad(const Quad& quad, const Sampler& q) {
  uint16x8_t tm = vdupq_n_u16(256);
  if constexpr (kTint) {
    const uint16_t t[8] = {q.tint[0], q.tint[1], q.tint[2], q.tint[3], q.tint[0], q.tint[1], q.tint[2], q.tint[3]};
    tm = vld1q_u16(t);
  }
  const int32x4_t steps = {0, 1, 2, 3};
  const int32x4_t du0 = vmulq_n_s32(steps, quad.dU), dv0 = vmulq_n_s32(steps, quad.dV);
  const int32x4_t du4 = vdupq_n_s32(4 * quad.dU), dv4 = vdupq_n_s32(4 * quad.dV);
  const int32x4_t zero = vdupq_n_s32(0), one = vdupq_n_s32(kWeightOne), mask = vdupq_n_s32(kWeightOne - 1);
  const int32x4_t lastX = vdupq_n_s32(q.width - 2), lastY = vdupq_n_s32(q.height - 2);
  const uint8x16_t w64 = vdupq_n_u8(kWeightOne);
  const uint32_t* t = q.texels;
  // Weight w of each pixel as the bytes (w, w, w, w); its complement 64 - w likewise.
  const auto spread = [&](int32x4_t w) { return vreinterpretq_u8_u32(vmulq_n_u32(vreinterpretq_u32_s32(w), 0x01010101u)); };
  const auto tinted = [&](uint8x8_t s) {
    if constexpr (kTint) return vrshrn_n_u16(vmulq_u16(vmovl_u8(s), tm), 8);
    else return s;
  };
  // Four samples from the positions of four steps.
  const auto sample4 = [&](int32x4_t uv, int32x4_t vv) __attribute__((always_inline)) {
    // As clampedFootprint: before the first texel the first alone, past the last pair the last alone.
    int32x4_t ix = vshrq_n_s32(uv, 16), iy = vshrq_n_s32(vv, 16);
    int32x4_t wx = vandq_s32(vshrq_n_s32(uv, kWeightShift), mask), wy = vandq_s32(vshrq_n_s32(vv, kWeightShift), mask);
    wx = vbslq_s32(vcltq_s32(ix, zero), zero, wx);
    wx = vbslq_s32(vcgtq_s32(ix, lastX), one, wx);
    wy = vbslq_s32(vcltq_s32(iy, zero), zero, wy);
    wy = vbslq_s32(vcgtq_s32(iy, lastY), one, wy);
    ix = vminq_s32(vmaxq_s32(ix, zero), lastX);
    iy = vminq_s32(vmaxq_s32(iy, zero), lastY);
    const int32x4_t off = vmlaq_n_s32(ix, iy, q.stride);
    const uint8x16_t x1 = spread(wx), x0 = vsubq_u8(w64, x1), y1 = spread(wy), y0 = vsubq_u8(w64, y1);
    const uint8x8_t ab = sample2(t + vgetq_lane_s32(off, 0), t + vgetq_lane_s32(off, 1), q.stride, vget_low_u8(x0),
                                 vget_low_u8(x1), vget_low_u8(y0), vget_low_u8(y1));
    const uint8x8_t cd = sample2(t + vgetq_lane_s32(off, 2), t + vgetq_lane_s32(off, 3), q.stride, vget_high_u8(x0),
                                 vget_high_u8(x1), vget_high_u8(y0), vget_high_u8(y1));
    return vcombine_u8(tinted(ab), tinted(cd));
  };
  // A row's ragged end is one more step over its last four pixels, blended from the destination as it
  // was before the row, so the pixels it shares with the step before get the same values again. Runs are
  // not trimmed of clear ends here: under qemu the trim took more instructions than it saved.
  const Quad whole = untrimmed(quad);
  RowJob j{};
  Rows<false> rows(whole);
  for (int y = quad.bounds.y0; y < quad.bounds.y1; ++y) {
    if (!rows.next(j)) continue;
    const int n = j.n;
    if (n < 4) {
      uint32_t tail[4] = {};
      for (int i = 0; i < n; ++i) tail[i] = j.d[i];
      blendInto<kOp>(tail, sample4(vaddq_s32(vdupq_n_s32(j.U), du0), vaddq_s32(vdupq_n_s32(j.V), dv0)), q.blend);
      for (int i = 0; i < n; ++i) j.d[i] = tail[i];
      continue;
    }
    const int last = n - 4;
    uint32_t lastDst[4];
    std::memcpy(lastDst, j.d + last, sizeof lastDst);
    int32x4_t uv = vaddq_s32(vdupq_n_s32(j.U), du0), vv = vaddq_s32(vdupq_n_s32(j.V), dv0);
    int k = 0;
    for (; k <= last; k += 4) {
      blendInto<kOp>(j.d + k, sample4(uv, vv), q.blend);
      uv = vaddq_s32(uv, du4);
      vv = vaddq_s32(vv, dv4);
    }
    if (k - 4 < last) {
      blendInto<kOp>(lastDst, sample4(vaddq_s32(vdupq_n_s32(j.U + last * quad.dU), du0),
                                      vaddq_s32(vdupq_n_s32(j.V + last * quad.dV), dv0)), q.blend);
      std::memcpy(j.d + last, lastDst, sizeof lastDst);
    }
  }
}

}  // namespace neon
#endif

#if defined(__SSE2__)
// --- SSE2 kernel (every x86-64 processor). Four pixels per step: two pairs of eight 16-bit lanes.
namespace sse2 {

inline __m128i div255(__m128i x) {
  return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Alpha of each pixel in all four of its lanes.
inline __m128i alphas(__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }

inline __m128i tintVector(const Sampler& q) {
  return _mm_setr_epi16(static_cast<int16_t>(q.tint[0]), static_cast<int16_t>(q.tint[1]),
                        static_cast<int16_t>(q.tint[2]), static_cast<int16_t>(q.tint[3]),
                        static_cast<int16_t>(q.tint[0]), static_cast<int16_t>(q.tint[1]),
                        static_cast<int16_t>(q.tint[2]), static_cast<int16_t>(q.tint[3]));
}

// Same arithmetic as portable::sample2; wx and wy hold A's weight in the low four lanes, B's in the high.
inline __m128i sample2(const uint32_t* pa, const uint32_t* pb, int stride, __m128i wx, __m128i wy) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i top = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pa)),
                                         _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pb)));
  const __m128i bottom = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pa + stride)),
                                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(pb + stride)));
  const __m128i t0 = _mm_unpacklo_epi8(top, zero), t1 = _mm_unpackhi_epi8(top, zero);
  const __m128i b0 = _mm_unpacklo_epi8(bottom, zero), b1 = _mm_unpackhi_epi8(bottom, zero);
  const __m128i ht = _mm_add_epi16(t0, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(t1, t0), wx), kWeightBits));
  const __m128i hb = _mm_add_epi16(b0, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(b1, b0), wx), kWeightBits));
  const __m128i v = _mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(hb, ht), wy), _mm_set1_epi16(kWeightHalf));
  return _mm_add_epi16(ht, _mm_srai_epi16(v, kWeightBits));
}

template <Op kOp>
inline __m128i blend2(__m128i s, __m128i d) {
  const __m128i v255 = _mm_set1_epi16(255);
  if constexpr (kOp == Op::Over) {
    return _mm_add_epi16(s, div255(_mm_mullo_epi16(d, _mm_xor_si128(alphas(s), v255))));
  } else if constexpr (kOp == Op::OverAlpha) {
    const __m128i a = alphas(s);
    return _mm_add_epi16(div255(_mm_mullo_epi16(s, a)), div255(_mm_mullo_epi16(d, _mm_xor_si128(a, v255))));
  } else if constexpr (kOp == Op::Add) {
    return _mm_add_epi16(s, d);  // the final pack saturates
  } else if constexpr (kOp == Op::OutReverse) {
    return div255(_mm_mullo_epi16(d, _mm_xor_si128(alphas(s), v255)));
  } else {
    return s;
  }
}

template <bool kTint>
inline __m128i tinted(__m128i s, __m128i m) {
  if constexpr (kTint) return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, m), _mm_set1_epi16(128)), 8);
  else return s;
}

// One pixel from the low half of s.
template <Op kOp>
inline void blend1(uint32_t* d, __m128i s, BlendFunc blend) {
  if constexpr (kOp == Op::Generic) {
    const uint32_t sp = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(s, s)));
    *d = blendGeneric(sp, *d, blend);
  } else {
    const __m128i dv = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(*d)), _mm_setzero_si128());
    const __m128i r = blend2<kOp>(s, dv);
    *d = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(r, r)));
  }
}

// Four pixels: ab covers d[0], d[1]; cd covers d[2], d[3].
template <Op kOp>
inline void blend4(uint32_t* d, __m128i ab, __m128i cd, BlendFunc blend) {
  if constexpr (kOp == Op::Generic) {
    alignas(16) uint32_t sp[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(sp), _mm_packus_epi16(ab, cd));
    for (int i = 0; i < 4; ++i) d[i] = blendGeneric(sp[i], d[i], blend);
  } else if constexpr (kOp == Op::Src) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(ab, cd));
  } else {
    if constexpr (kOp == Op::Over || kOp == Op::OverAlpha) {
      // All four opaque: the samples replace the destination.
      const int eq = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(ab, cd), _mm_set1_epi16(255)));
      if ((eq & 0xC0C0) == 0xC0C0) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(ab, cd));
        return;
      }
    }
    if constexpr (kOp == Op::Over || kOp == Op::Add) {
      // All four fully transparent: nothing changes.
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_or_si128(ab, cd), _mm_setzero_si128())) == 0xFFFF) return;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    const __m128i lo = blend2<kOp>(ab, _mm_unpacklo_epi8(dst, zero));
    const __m128i hi = blend2<kOp>(cd, _mm_unpackhi_epi8(dst, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
  }
}

template <Op kOp, bool kTint>
inline void single(uint32_t* d, const Sampler& q, int32_t U, int32_t V, __m128i tm) {
  const Footprint f = clampedFootprint(q, U, V);
  const __m128i s = sample2(f.p, f.p, q.stride, _mm_set1_epi16(static_cast<int16_t>(f.wx)),
                            _mm_set1_epi16(static_cast<int16_t>(f.wy)));
  blend1<kOp>(d, tinted<kTint>(s, tm), q.blend);
}

template <Op kOp, bool kTint>
void texturedQuad(const Quad& quad, const Sampler& q) {
  const __m128i tm = tintVector(q);
  const int32_t dU = quad.dU, dV = quad.dV;
  const __m128i du4 = _mm_set1_epi32(4 * dU), dv4 = _mm_set1_epi32(4 * dV);
  const __m128i mask = _mm_set1_epi32(kWeightOne - 1), stride = _mm_set1_epi32(q.stride);
  alignas(16) int32_t off[4];
  RowJob j{};
  Rows<true> rows(quad);
  for (int y = quad.bounds.y0; y < quad.bounds.y1; ++y) {
    if (!rows.next(j)) continue;
    int32_t U = j.U, V = j.V;
    int k = 0;
    for (; k < j.k0; ++k, U += dU, V += dV) single<kOp, kTint>(j.d + k, q, U, V, tm);
    if (k + 3 < j.k1) {
      __m128i uv = _mm_setr_epi32(U, U + dU, U + 2 * dU, U + 3 * dU);
      __m128i vv = _mm_setr_epi32(V, V + dV, V + 2 * dV, V + 3 * dV);
      const int start = k;
      for (; k + 3 < j.k1; k += 4) {
        // Interior rows and columns are small non-negative numbers: one multiply-add gives the offsets.
        const __m128i o = _mm_add_epi32(_mm_madd_epi16(_mm_srai_epi32(vv, 16), stride), _mm_srai_epi32(uv, 16));
        _mm_store_si128(reinterpret_cast<__m128i*>(off), o);
        const __m128i wx = _mm_and_si128(_mm_srai_epi32(uv, kWeightShift), mask);
        const __m128i wy = _mm_and_si128(_mm_srai_epi32(vv, kWeightShift), mask);
        const __m128i wxab = _mm_shuffle_epi32(_mm_unpacklo_epi16(wx, wx), _MM_SHUFFLE(2, 2, 0, 0));
        const __m128i wxcd = _mm_shuffle_epi32(_mm_unpackhi_epi16(wx, wx), _MM_SHUFFLE(2, 2, 0, 0));
        const __m128i wyab = _mm_shuffle_epi32(_mm_unpacklo_epi16(wy, wy), _MM_SHUFFLE(2, 2, 0, 0));
        const __m128i wycd = _mm_shuffle_epi32(_mm_unpackhi_epi16(wy, wy), _MM_SHUFFLE(2, 2, 0, 0));
        const __m128i ab = sample2(q.texels + off[0], q.texels + off[1], q.stride, wxab, wyab);
        const __m128i cd = sample2(q.texels + off[2], q.texels + off[3], q.stride, wxcd, wycd);
        blend4<kOp>(j.d + k, tinted<kTint>(ab, tm), tinted<kTint>(cd, tm), q.blend);
        uv = _mm_add_epi32(uv, du4);
        vv = _mm_add_epi32(vv, dv4);
      }
      U += (k - start) * dU;
      V += (k - start) * dV;
    }
    for (; k < j.n; ++k, U += dU, V += dV) single<kOp, kTint>(j.d + k, q, U, V, tm);
  }
}

template <Op kOp>
void solidQuad(const Quad& quad, uint32_t solid, BlendFunc blend) {
  const __m128i s = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(solid)), _mm_setzero_si128());
  RowJob j{};
  Rows<false> rows(quad);
  for (int y = quad.bounds.y0; y < quad.bounds.y1; ++y) {
    if (!rows.next(j)) continue;
    int k = 0;
    for (; k + 3 < j.n; k += 4) blend4<kOp>(j.d + k, s, s, blend);
    for (; k < j.n; ++k) blend1<kOp>(j.d + k, s, blend);
  }
}

}  // namespace sse2
#endif

#if defined(SNUGGLO_HAVE_AVX2)
// --- AVX2 kernel, chosen at run time on processors that have it: eight pixels per step. Lanes of a
// 256-bit register hold pixels (0, 1 | 4, 5) or (2, 3 | 6, 7), which is what the per-lane unpack and
// pack instructions produce and consume; the arithmetic is the SSE2 kernel's.
namespace avx2 {

#define SNUGGLO_AVX2 __attribute__((target("avx2")))

SNUGGLO_AVX2 inline __m256i div255(__m256i x) {
  return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

SNUGGLO_AVX2 inline __m256i alphas(__m256i v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF); }

SNUGGLO_AVX2 inline __m256i loadWeights(const uint32_t* w) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(w)); }

// The two steps of a bilinear sample (as sse2::sample2), on lanes that are already paired up.
SNUGGLO_AVX2 inline __m256i lerpX(__m256i l, __m256i r, __m256i wx) {
  return _mm256_add_epi16(l, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(r, l), wx), kWeightBits));
}

SNUGGLO_AVX2 inline __m256i lerpY(__m256i t, __m256i b, __m256i wy) {
  const __m256i v = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(b, t), wy), _mm256_set1_epi16(kWeightHalf));
  return _mm256_add_epi16(t, _mm256_srai_epi16(v, kWeightBits));
}

SNUGGLO_AVX2 inline __m256i pairRow(const uint32_t* row, uint32_t a, uint32_t b, uint32_t e, uint32_t f) {
  const __m128i lo = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + a)),
                                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + b)));
  const __m128i hi = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + e)),
                                        _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + f)));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

// Samples of pixels (a, b | e, f) from the footprints at those texel offsets; `below` is the texels one
// row down.
SNUGGLO_AVX2 inline __m256i sample4(const uint32_t* texels, const uint32_t* below, uint32_t a, uint32_t b, uint32_t e,
                                    uint32_t f, __m256i wx, __m256i wy) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i top = pairRow(texels, a, b, e, f);
  const __m256i bottom = pairRow(below, a, b, e, f);
  const __m256i t0 = _mm256_unpacklo_epi8(top, zero), t1 = _mm256_unpackhi_epi8(top, zero);
  const __m256i b0 = _mm256_unpacklo_epi8(bottom, zero), b1 = _mm256_unpackhi_epi8(bottom, zero);
  return lerpY(lerpX(t0, t1, wx), lerpX(b0, b1, wx), wy);
}

template <Op kOp>
SNUGGLO_AVX2 inline __m256i blend16(__m256i s, __m256i d) {
  const __m256i v255 = _mm256_set1_epi16(255);
  if constexpr (kOp == Op::Over) {
    return _mm256_add_epi16(s, div255(_mm256_mullo_epi16(d, _mm256_xor_si256(alphas(s), v255))));
  } else if constexpr (kOp == Op::OverAlpha) {
    const __m256i a = alphas(s);
    return _mm256_add_epi16(div255(_mm256_mullo_epi16(s, a)), div255(_mm256_mullo_epi16(d, _mm256_xor_si256(a, v255))));
  } else if constexpr (kOp == Op::Add) {
    return _mm256_add_epi16(s, d);
  } else if constexpr (kOp == Op::OutReverse) {
    return div255(_mm256_mullo_epi16(d, _mm256_xor_si256(alphas(s), v255)));
  } else {
    return s;
  }
}

template <bool kTint>
SNUGGLO_AVX2 inline __m256i tinted(__m256i s, __m256i m) {
  if constexpr (kTint) return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(s, m), _mm256_set1_epi16(128)), 8);
  else return s;
}

// Eight pixels at d: x holds pixels (0, 1 | 4, 5), y holds (2, 3 | 6, 7).
template <Op kOp>
SNUGGLO_AVX2 inline void blend8(uint32_t* d, __m256i x, __m256i y, BlendFunc blend) {
  if constexpr (kOp == Op::Generic) {
    alignas(32) uint32_t sp[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(sp), _mm256_packus_epi16(x, y));
    for (int i = 0; i < 8; ++i) d[i] = blendGeneric(sp[i], d[i], blend);
  } else if constexpr (kOp == Op::Src) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(x, y));
  } else {
    if constexpr (kOp == Op::Over || kOp == Op::OverAlpha) {
      const unsigned eq = static_cast<unsigned>(
          _mm256_movemask_epi8(_mm256_cmpeq_epi16(_mm256_and_si256(x, y), _mm256_set1_epi16(255))));
      if ((eq & 0xC0C0C0C0u) == 0xC0C0C0C0u) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(x, y));
        return;
      }
    }
    if constexpr (kOp == Op::Over || kOp == Op::Add) {
      const __m256i any = _mm256_or_si256(x, y);
      if (_mm256_testz_si256(any, any)) return;
    }
    const __m256i zero = _mm256_setzero_si256();
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
    const __m256i lo = blend16<kOp>(x, _mm256_unpacklo_epi8(dst, zero));
    const __m256i hi = blend16<kOp>(y, _mm256_unpackhi_epi8(dst, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi16(lo, hi));
  }
}

// Eight pixels at d, of which only the first n (< 8) exist.
template <Op kOp>
SNUGGLO_AVX2 inline void blendPartial(uint32_t* d, int n, __m256i x, __m256i y, BlendFunc blend) {
  const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  alignas(32) uint32_t tail[8];
  _mm256_store_si256(reinterpret_cast<__m256i*>(tail), _mm256_maskload_epi32(reinterpret_cast<const int*>(d), mask));
  blend8<kOp>(tail, x, y, blend);
  _mm256_maskstore_epi32(reinterpret_cast<int*>(d), mask, _mm256_load_si256(reinterpret_cast<const __m256i*>(tail)));
}

// Texel offsets and horizontal weights of eight steps from (uv, vv), clamped like clampedFootprint:
// before the first texel the first alone, past the last pair the last alone.
struct Steps8 {
  __m256i wx0, wx1, wy0, wy1;  // weights in the lane layout of sample4: pixels (0, 1 | 4, 5), (2, 3 | 6, 7)
};

// Texel offsets (stored at off) and weights (one per 32-bit lane) of eight footprints, clamped like
// clampedFootprint: before the first texel the first alone, past the last pair the last alone.
SNUGGLO_AVX2 SNUGGLO_INLINE void clampedSteps(__m256i uv, __m256i vv, __m256i lastX, __m256i lastY, __m256i stride,
                                      uint32_t* off, __m256i& wx, __m256i& wy) {
  const __m256i mask = _mm256_set1_epi32(kWeightOne - 1), one = _mm256_set1_epi32(kWeightOne), zero = _mm256_setzero_si256();
  __m256i ix = _mm256_srai_epi32(uv, 16), iy = _mm256_srai_epi32(vv, 16);
  wx = _mm256_and_si256(_mm256_srai_epi32(uv, kWeightShift), mask);
  wy = _mm256_and_si256(_mm256_srai_epi32(vv, kWeightShift), mask);
  wx = _mm256_andnot_si256(_mm256_cmpgt_epi32(zero, ix), wx);
  wx = _mm256_blendv_epi8(wx, one, _mm256_cmpgt_epi32(ix, lastX));
  wy = _mm256_andnot_si256(_mm256_cmpgt_epi32(zero, iy), wy);
  wy = _mm256_blendv_epi8(wy, one, _mm256_cmpgt_epi32(iy, lastY));
  ix = _mm256_min_epi32(_mm256_max_epi32(ix, zero), lastX);
  iy = _mm256_min_epi32(_mm256_max_epi32(iy, zero), lastY);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(off), _mm256_add_epi32(_mm256_madd_epi16(iy, stride), ix));
}

SNUGGLO_AVX2 inline Steps8 steps8(__m256i uv, __m256i vv, __m256i lastX, __m256i lastY, __m256i stride,
                                  uint32_t* off) {
  __m256i wx, wy;
  clampedSteps(uv, vv, lastX, lastY, stride, off, wx, wy);
  return {_mm256_shuffle_epi32(_mm256_unpacklo_epi16(wx, wx), _MM_SHUFFLE(2, 2, 0, 0)),
          _mm256_shuffle_epi32(_mm256_unpackhi_epi16(wx, wx), _MM_SHUFFLE(2, 2, 0, 0)),
          _mm256_shuffle_epi32(_mm256_unpacklo_epi16(wy, wy), _MM_SHUFFLE(2, 2, 0, 0)),
          _mm256_shuffle_epi32(_mm256_unpackhi_epi16(wy, wy), _MM_SHUFFLE(2, 2, 0, 0))};
}

// Blends n samples (packed bytes, in the pixel order of a row) into d. Eight at a time; the tests for
// all-opaque and all-clear samples look at the packed bytes, before any widening.
template <Op kOp>
SNUGGLO_AVX2 inline void blendRow(uint32_t* d, int n, const uint32_t* samples, BlendFunc blend) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i alphaBytes = _mm256_setr_epi8(3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15,
                                              3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
  const __m256i ones = _mm256_set1_epi8(-1);
  for (int k = 0; k < n; k += 8) {
    const __m256i p = _mm256_load_si256(reinterpret_cast<const __m256i*>(samples + k));
    const bool full = k + 8 <= n;
    if constexpr (kOp == Op::Over || kOp == Op::OverAlpha) {
      const __m256i opaque = _mm256_cmpeq_epi8(_mm256_or_si256(p, _mm256_set1_epi32(0x00FFFFFF)), ones);
      if (full && _mm256_movemask_epi8(opaque) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k), p);
        continue;
      }
    }
    if constexpr (kOp == Op::Over || kOp == Op::Add) {
      if (_mm256_testz_si256(p, p)) continue;
    }
    if constexpr (kOp == Op::Over || kOp == Op::OutReverse) {
      if (full) {
        // 255 - alpha of each pixel in all four of its bytes, then widened like the destination.
        const __m256i ia = _mm256_xor_si256(_mm256_shuffle_epi8(p, alphaBytes), ones);
        const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + k));
        const __m256i lo = div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), _mm256_unpacklo_epi8(ia, zero)));
        const __m256i hi = div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), _mm256_unpackhi_epi8(ia, zero)));
        __m256i out = _mm256_packus_epi16(lo, hi);
        if constexpr (kOp == Op::Over) out = _mm256_adds_epu8(out, p);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k), out);
        continue;
      }
    }
    const __m256i x = _mm256_unpacklo_epi8(p, zero), y = _mm256_unpackhi_epi8(p, zero);
    if (full) blend8<kOp>(d + k, x, y, blend);
    else blendPartial<kOp>(d + k, n - k, x, y, blend);
  }
}

// Quads without rotation or shear (labels, tinted sprites, particles): every row samples the same
// columns, so their offsets and weights are worked out once; each row has one vertical weight. At
// unit horizontal scale the footprints of eight neighbours are two contiguous loads per texel row.
template <Op kOp, bool kTint>
SNUGGLO_AVX2 void uprightQuad(const Quad& quad, const Sampler& q, __m256i tm) {
  RowJob j{};
  int y = quad.bounds.y0;
  const Quad whole = untrimmed(quad);  // the first row's run stands for every row
  Rows<false> rows(whole);
  while (y < quad.bounds.y1 && !rows.next(j)) ++y;
  if (y >= quad.bounds.y1) return;
  const int n = j.n, groups = (n + 7) / 8;
  const int first = static_cast<int>(j.d - (quad.target.pixels + static_cast<std::ptrdiff_t>(y) * quad.target.stride));
  // Columns, once: row 0 of the source stands in for every row (the row offset is added per row).
  thread_local std::vector<uint32_t> offsets, weights;  // weights: two registers' worth per group
  offsets.resize(static_cast<size_t>(groups) * 8);
  weights.resize(static_cast<size_t>(groups) * 16);
  {
    const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i uv = _mm256_add_epi32(_mm256_set1_epi32(j.U), _mm256_mullo_epi32(_mm256_set1_epi32(quad.dU), steps));
    const __m256i du8 = _mm256_set1_epi32(8 * quad.dU);
    const __m256i lastX = _mm256_set1_epi32(q.width - 2), zero = _mm256_setzero_si256();
    for (int g = 0; g < groups; ++g) {
      const Steps8 st = steps8(uv, zero, lastX, zero, zero, offsets.data() + 8 * g);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(weights.data() + 16 * static_cast<size_t>(g)), st.wx0);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(weights.data() + 16 * static_cast<size_t>(g) + 8), st.wx1);
      uv = _mm256_add_epi32(uv, du8);
    }
  }
  // Unit scale: the steps k0 .. k1 - 1 use texels ix0 + k and ix0 + k + 1 with one weight.
  const bool unit = quad.dU == 65536;
  int k0 = 0, k1 = 0;
  if (unit) {
    // The columns whose footprints lie inside the source, from the horizontal coordinate alone.
    k1 = n;
    if (!Axis(quad.dU).narrow(j.U, 0, quad.maxU + 1, k0, k1)) k0 = k1 = 0;
  }
  const int ix0 = j.U >> 16;
  const __m256i zero = _mm256_setzero_si256();
  thread_local std::vector<uint32_t> sampleRow;
  sampleRow.resize(static_cast<size_t>(groups) * 8 + 8);
  uint32_t* samples = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(sampleRow.data()) + 31) & ~uintptr_t{31});
  for (; y < quad.bounds.y1; ++y) {
    // Only the vertical position changes from row to row (the same sums Rows makes).
    const int64_t Vr = quad.V0 + static_cast<int64_t>(y - quad.bounds.y0) * quad.eV;
    if (!(Vr >= quad.loV && Vr < quad.hiV)) continue;
    const int32_t V = static_cast<int32_t>(Vr);
    int iy = V >> 16, wy = weightOf(V);
    if (iy < 0) { iy = 0; wy = 0; } else if (iy > q.height - 2) { iy = q.height - 2; wy = kWeightOne; }
    const uint32_t* row0 = q.texels + static_cast<std::ptrdiff_t>(iy) * q.stride;
    const uint32_t* row1 = row0 + q.stride;
    const __m256i wyv = _mm256_set1_epi16(static_cast<int16_t>(wy));
    uint32_t* d = quad.target.pixels + static_cast<std::ptrdiff_t>(y) * quad.target.stride + first;
    for (int g = 0; g < groups; ++g) {
      const int k = 8 * g;
      __m256i x, s;
      if (unit && k >= k0 && k + 8 <= k1) {
        const uint32_t* p0 = row0 + (ix0 + k);
        const uint32_t* p1 = row1 + (ix0 + k);
        const __m256i t0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p0));
        const __m256i t1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p0 + 1));
        const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p1));
        const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p1 + 1));
        const __m256i wx = loadWeights(weights.data() + 16 * static_cast<size_t>(g));  // one weight in every lane
        x = lerpY(lerpX(_mm256_unpacklo_epi8(t0, zero), _mm256_unpacklo_epi8(t1, zero), wx),
                  lerpX(_mm256_unpacklo_epi8(b0, zero), _mm256_unpacklo_epi8(b1, zero), wx), wyv);
        s = lerpY(lerpX(_mm256_unpackhi_epi8(t0, zero), _mm256_unpackhi_epi8(t1, zero), wx),
                  lerpX(_mm256_unpackhi_epi8(b0, zero), _mm256_unpackhi_epi8(b1, zero), wx), wyv);
      } else {
        const uint32_t* o = offsets.data() + k;
        const uint32_t* w = weights.data() + 16 * static_cast<size_t>(g);
        x = sample4(row0, row1, o[0], o[1], o[4], o[5], loadWeights(w), wyv);
        s = sample4(row0, row1, o[2], o[3], o[6], o[7], loadWeights(w + 8), wyv);
      }
      _mm256_store_si256(reinterpret_cast<__m256i*>(samples + k), _mm256_packus_epi16(tinted<kTint>(x, tm), tinted<kTint>(s, tm)));
    }
    blendRow<kOp>(d, n, samples, q.blend);
  }
}

// What the rotated path's sampling needs, in registers, for one quad.
struct RotatedSetup {
  const uint32_t* texels;
  const uint32_t* below;  // the texels one row down
  // round: the rounding multiply's factor for >> kWeightBits; tm: the tint's multipliers times 64
  __m256i lastX, lastY, stride, one, round, pairs, tm;
};

// Texel offsets (at off) and weight byte pairs (two registers at w: (one - w, w) twice per dword, x then
// y) of the eight steps at positions (uv, vv), clamped like clampedFootprint.
SNUGGLO_AVX2 SNUGGLO_INLINE void footprints8(const RotatedSetup& c, __m256i uv, __m256i vv, uint32_t* off, __m256i* w) {
  __m256i wx, wy;
  clampedSteps(uv, vv, c.lastX, c.lastY, c.stride, off, wx, wy);
  const __m256i px = _mm256_or_si256(_mm256_sub_epi32(c.one, wx), _mm256_slli_epi32(wx, 8));
  const __m256i py = _mm256_or_si256(_mm256_sub_epi32(c.one, wy), _mm256_slli_epi32(wy, 8));
  _mm256_store_si256(w, _mm256_or_si256(px, _mm256_slli_epi32(px, 16)));
  _mm256_store_si256(w + 1, _mm256_or_si256(py, _mm256_slli_epi32(py, 16)));
}

// The vertical step of eight samples from their horizontal ones (rows of pixels (0 | 4), (1 | 5), ...),
// packed bytes in pixel order: rows of pixels (0, 1 | 4, 5) and (2, 3 | 6, 7) with each channel's top
// and bottom bytes side by side (kInterleaved: the horizontal step left them so; else a shuffle does),
// then one multiply-add each.
template <bool kTint, bool kInterleaved>
SNUGGLO_AVX2 SNUGGLO_INLINE __m256i vertical8(const RotatedSetup& c, __m256i h0, __m256i h1, __m256i h2, __m256i h3,
                                              __m256i wy0, __m256i wy1) {
  const auto down = [&](__m256i ha, __m256i hb, __m256i wt) SNUGGLO_AVX2 {
    __m256i bytes = _mm256_packus_epi16(ha, hb);
    if constexpr (!kInterleaved) bytes = _mm256_shuffle_epi8(bytes, c.pairs);
    // (v + kWeightHalf) >> kWeightBits in one rounding multiply (v lies in [0, 255 kWeightOne]).
    return _mm256_mulhrs_epi16(_mm256_maddubs_epi16(bytes, wt), c.round);
  };
  // The tint, (sample m + 128) >> 8, as one rounding multiply of twice the sample by 64 m (c.tm).
  const auto tint = [&](__m256i v) SNUGGLO_AVX2 {
    if constexpr (kTint) return _mm256_mulhrs_epi16(_mm256_add_epi16(v, v), c.tm);
    else return v;
  };
  const __m256i x = tint(down(h0, h1, wy0));
  const __m256i s = tint(down(h2, h3, wy1));
  return _mm256_packus_epi16(x, s);
}

// Eight samples from the footprints footprints8 described, packed bytes in pixel order. Per footprint,
// its top and bottom texel pairs go into one 128-bit lane, left and right bytes interleaved, so one byte
// multiply-add per lane pair does the horizontal step of both rows.
template <bool kTint>
SNUGGLO_AVX2 SNUGGLO_INLINE __m256i sample8(const RotatedSetup& c, const uint32_t* off, const __m256i* w) {
  const __m256i px = _mm256_load_si256(w);
  // Each lane holds one pixel's footprint, pixels (0 | 4), (1 | 5), (2 | 6), (3 | 7).
  const auto across = [&](uint32_t a, uint32_t e, __m256i wt) SNUGGLO_AVX2 {
    __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.texels + a));
    lo = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(lo), reinterpret_cast<const double*>(c.below + a)));
    __m128i hi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(c.texels + e));
    hi = _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(hi), reinterpret_cast<const double*>(c.below + e)));
    const __m256i fp = _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
    return _mm256_srli_epi16(_mm256_maddubs_epi16(_mm256_shuffle_epi8(fp, c.pairs), wt), kWeightBits);
  };
  return vertical8<kTint, false>(c, across(off[0], off[4], _mm256_shuffle_epi32(px, 0x00)),
                          across(off[1], off[5], _mm256_shuffle_epi32(px, 0x55)),
                          across(off[2], off[6], _mm256_shuffle_epi32(px, 0xAA)),
                          across(off[3], off[7], _mm256_shuffle_epi32(px, 0xFF)),
                          _mm256_shuffle_epi32(_mm256_load_si256(w + 1), 0x50), _mm256_shuffle_epi32(_mm256_load_si256(w + 1), 0xFA));
}

// The same from a footprint table: offsets count 8-byte words from its start, each footprint ready for
// the multiply-add, which leaves each channel's top and bottom side by side for the next. One register
// of weights (as tableSteps8 leaves them) gives every multiply-add its pairs by a byte shuffle.
template <bool kTint>
SNUGGLO_AVX2 SNUGGLO_INLINE __m256i sampleTable8(const RotatedSetup& c, const uint32_t* table, const uint32_t* off,
                                                 const __m256i* w) {
  const __m256i pairs = _mm256_load_si256(w);
  // The horizontal pair of pixel i in every word of the lower lane, of pixel i + 4 in the upper.
  const auto spread = [&](int i) SNUGGLO_AVX2 {
    const char b = static_cast<char>(4 * i);
    return _mm256_shuffle_epi8(pairs, _mm256_setr_epi8(b, b + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1,
                                                       b, b + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1,
                                                       b, b + 1, b, b + 1));
  };
  // The vertical pairs of pixels i, i + 1 (lower lane) and i + 4, i + 5 (upper), in four words each.
  const auto spreadY = [&](int i) SNUGGLO_AVX2 {
    const char b = static_cast<char>(4 * i + 2), e = static_cast<char>(4 * i + 6);
    return _mm256_shuffle_epi8(pairs, _mm256_setr_epi8(b, b + 1, b, b + 1, b, b + 1, b, b + 1, e, e + 1, e, e + 1, e, e + 1,
                                                       e, e + 1, b, b + 1, b, b + 1, b, b + 1, b, b + 1, e, e + 1, e, e + 1,
                                                       e, e + 1, e, e + 1));
  };
  const auto across = [&](uint32_t a, uint32_t e, __m256i wt) SNUGGLO_AVX2 {
    const uint64_t* entries = reinterpret_cast<const uint64_t*>(table);
    const __m256i fp = _mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(entries + e),
                                           reinterpret_cast<const __m128i*>(entries + a));
    return _mm256_srli_epi16(_mm256_maddubs_epi16(fp, wt), kWeightBits);
  };
  return vertical8<kTint, true>(c, across(off[0], off[4], spread(0)), across(off[1], off[5], spread(1)),
                                across(off[2], off[6], spread(2)), across(off[3], off[7], spread(3)), spreadY(0), spreadY(2));
}

// Table entries (at off) and weights (at w) of eight steps whose positions are a texel further on than a
// pixel's own (so the entry's row and column are the positions' integer parts). A covered pixel's entry
// needs no clamping; the clamp (unsigned, of the integer parts' low 16 bits) keeps steps outside the
// quad (lanes a window writes back unchanged) inside the table. Both axes share each step: 16-bit
// words (x, y) in every lane.
SNUGGLO_AVX2 SNUGGLO_INLINE void tableSteps8(__m256i uv, __m256i vv, __m256i lastEntry, __m256i entryStep, __m256i k255,
                                             uint32_t* off, __m256i* w) {
  const __m256i at = _mm256_min_epu16(_mm256_blend_epi16(_mm256_srli_epi32(uv, 16), vv, 0xAA), lastEntry);
  // Entry offsets in 8-byte words (the loads scale them): 2 column + 2 (width + 1) row.
  _mm256_store_si256(reinterpret_cast<__m256i*>(off), _mm256_madd_epi16(at, entryStep));
  // Weight w is the top six bits of a position's fraction, then (one - w) | w << 8 = one + 255 w.
  const __m256i wt = _mm256_srli_epi16(_mm256_blend_epi16(uv, _mm256_slli_epi32(vv, 16), 0xAA), kWeightShift);
  _mm256_store_si256(w, _mm256_add_epi16(_mm256_mullo_epi16(wt, k255), _mm256_set1_epi16(kWeightOne)));
}

// Eight packed samples blended over eight destination pixels, without branches: the blends are exact
// for opaque and for clear samples too, and tests for those cases mispredict at every edge of a shape.
template <Op kOp>
SNUGGLO_AVX2 SNUGGLO_INLINE __m256i blendPacked(__m256i p, __m256i dst, BlendFunc blend) {
  const __m256i zero = _mm256_setzero_si256();
  if constexpr (kOp == Op::Over || kOp == Op::OutReverse) {
    // The destination's even bytes (blue, red) and odd ones (green, alpha) in 16-bit words, both times
    // 255 - alpha of their pixel, which one shuffle spreads into both words of each pixel.
    const __m256i ia = _mm256_shuffle_epi8(_mm256_xor_si256(p, _mm256_set1_epi8(-1)),
                                           _mm256_setr_epi8(3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1,
                                                            3, -1, 3, -1, 7, -1, 7, -1, 11, -1, 11, -1, 15, -1, 15, -1));
    const __m256i even = div255(_mm256_mullo_epi16(_mm256_and_si256(dst, _mm256_set1_epi16(0xFF)), ia));
    const __m256i odd = div255(_mm256_mullo_epi16(_mm256_srli_epi16(dst, 8), ia));
    const __m256i out = _mm256_or_si256(even, _mm256_slli_epi16(odd, 8));
    if constexpr (kOp == Op::Over) return _mm256_adds_epu8(out, p);
    else return out;
  } else if constexpr (kOp == Op::Add) {
    return _mm256_adds_epu8(p, dst);
  } else if constexpr (kOp == Op::Src) {
    return p;
  } else if constexpr (kOp == Op::Generic) {
    alignas(32) uint32_t sp[8], dp[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(sp), p);
    _mm256_store_si256(reinterpret_cast<__m256i*>(dp), dst);
    for (int i = 0; i < 8; ++i) dp[i] = blendGeneric(sp[i], dp[i], blend);
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(dp));
  } else {
    const __m256i lo = blend16<kOp>(_mm256_unpacklo_epi8(p, zero), _mm256_unpacklo_epi8(dst, zero));
    const __m256i hi = blend16<kOp>(_mm256_unpackhi_epi8(p, zero), _mm256_unpackhi_epi8(dst, zero));
    return _mm256_packus_epi16(lo, hi);
  }
}

SNUGGLO_AVX2 SNUGGLO_INLINE __m256i load8(const uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
SNUGGLO_AVX2 SNUGGLO_INLINE void store8(uint32_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// The runs of a quad's rows (as Rows<false> finds them, for quads the AVX2 kernel draws rotated): the
// four edges (first and end of each source axis) step side by side in one register, where Rows keeps
// twenty numbers that do not fit the processor's registers. The ends are kept negated, so one maximum
// finds both the run's first step and (minus) its end. An axis that does not change along a row covers
// all or nothing of it: its rows are worked out once.
class EdgeRows {
 public:
  // Without `walked`, an idle set of edges (the rows' own bounds, no state) that costs nothing to make.
  SNUGGLO_AVX2 SNUGGLO_INLINE explicit EdgeRows(const Quad& q, bool walked = true)
      : width_(q.bounds.x1 - q.bounds.x0), rowBegin_(q.bounds.y0), rowEnd_(q.bounds.y1) {
    if (!walked) return;
    const AxisRows u(q.U0, q.dU, q.eU, q.loU, q.hiU), v(q.V0, q.dV, q.eV, q.loV, q.hiV);
    // A flat axis: the rows whose position lies inside, and edges that never cut a row.
    const auto flat = [&](const AxisRows& a, int64_t e) {
      int r0 = 0, r1 = q.bounds.y1 - q.bounds.y0;
      if (!Axis(e).narrow(a.P, a.lo, a.hi, r0, r1)) r0 = r1 = 0;
      rowBegin_ = std::max(rowBegin_, q.bounds.y0 + r0);
      rowEnd_ = std::min(rowEnd_, q.bounds.y0 + r1);
    };
    // A flat axis's edges never cut a row: no step, no carry.
    int64_t su = u.s, sv = v.s, equ = u.eq, eqv = v.eq, eru = u.er, erv = v.er;
    Edge fu = u.first, fv = v.first, eu = u.end, ev = v.end;
    if (u.flat) {
      flat(u, q.eU);
      fu = eu = Edge();
      eu.k = width_;
      su = 1, equ = eru = 0;
    }
    if (v.flat) {
      flat(v, q.eV);
      fv = ev = Edge();
      ev.k = width_;
      sv = 1, eqv = erv = 0;
    }
    // Lanes: first of u, minus the end of u, first of v, minus the end of v.
    k_ = _mm256_setr_epi64x(fu.k, -eu.k, fv.k, -ev.k);
    r_ = _mm256_setr_epi64x(fu.r, eu.r, fv.r, ev.r);
    s_ = _mm256_setr_epi64x(su, su, sv, sv);
    er_ = _mm256_setr_epi64x(eru, eru, erv, erv);
    // Edge::next adds carry - eq to k (carry 0 or -1): -(carry - eq) to a negated end, which is
    // (carry ^ -1) + eq + 1. The carry is ~(s > r), so both are (s > r) ^ flip plus these.
    eq_ = _mm256_setr_epi64x(-equ, equ + 1, -eqv, eqv + 1);
    flip_ = _mm256_setr_epi64x(-1, 0, -1, 0);
    floor_ = _mm256_setr_epi64x(0, -width_, 0, -width_);
  }
  // The rows a flat axis leaves any pixels in: [rowBegin, rowEnd) within the bounds' rows.
  int rowBegin() const { return rowBegin_; }
  int rowEnd() const { return rowEnd_; }
  // The current row's run as (k0, -k1) in both halves, k0 at least 0 and k1 at most the width (empty
  // when k0 >= k1), from the edges' state k.
  SNUGGLO_AVX2 SNUGGLO_INLINE __m256i run(__m256i k) const {
    const __m256i other = _mm256_permute4x64_epi64(k, 0x4E);  // u against v
    const __m256i m = _mm256_blendv_epi8(other, k, _mm256_cmpgt_epi64(k, other));
    return _mm256_blendv_epi8(m, floor_, _mm256_cmpgt_epi64(floor_, m));
  }
  // The edges' state (k, r) moved on one row, as Edge::next in every lane.
  SNUGGLO_AVX2 SNUGGLO_INLINE void next(__m256i& k, __m256i& r) const {
    r = _mm256_add_epi64(r, er_);
    const __m256i below = _mm256_cmpgt_epi64(s_, r);  // no carry
    r = _mm256_sub_epi64(r, _mm256_andnot_si256(below, s_));
    k = _mm256_add_epi64(_mm256_add_epi64(k, _mm256_xor_si256(below, flip_)), eq_);
  }
  SNUGGLO_AVX2 SNUGGLO_INLINE __m256i k() const { return k_; }
  SNUGGLO_AVX2 SNUGGLO_INLINE __m256i r() const { return r_; }
  SNUGGLO_AVX2 SNUGGLO_INLINE void set(__m256i k, __m256i r) { k_ = k, r_ = r; }
  int width() const { return static_cast<int>(width_); }

 private:
  __m256i k_{}, r_{}, s_{}, er_{}, eq_{}, flip_{}, floor_{};
  int64_t width_;
  int rowBegin_, rowEnd_;
};

// For a group writing the n lanes [lo, lo + n) of its window (0 <= lo < 8, 1 <= n <= 8), entry 8 lo + n:
// all ones in the lanes it keeps.
struct KeepLanes {
  alignas(32) int32_t lanes[65][8];
  constexpr KeepLanes() : lanes() {
    for (int lo = 0; lo < 8; ++lo)
      for (int n = 1; n <= 8; ++n)
        for (int i = 0; i < 8; ++i) lanes[8 * lo + n][i] = i < lo || i >= lo + n ? -1 : 0;
  }
};
constexpr KeepLanes kKeepTable;
constexpr const int32_t (&kKeepLanes)[65][8] = kKeepTable.lanes;
static_assert(sizeof kKeepLanes[0] == 32, "the row walk stores entries' offsets as 32 bytes an entry");

// The groups of a batch, one entry per group in each array: its first lane's position, its first pixel
// (an index into the target), and the lanes it writes (the byte offset of an entry of kKeepLanes, so
// the blend's load needs no scaling).
struct Groups {
  int32_t *U, *V, *at, *lanes;
};

// The rotated path's walk down a quad's rows, cutting each row's run into groups of eight pixels, all in
// vector registers. fill runs out of line, so its state stays in registers: inlined beside the batch's
// passes, it lived on the stack.
class RowGroups {
 public:
  // With `cut`, runs are also cut to that quad's (the same rows, other axes).
  SNUGGLO_AVX2 SNUGGLO_INLINE RowGroups(const Quad& q, const Quad* cut)
      : rows_(q), cut_(cut ? *cut : q, cut != nullptr), du_(q.dU), dv_(q.dV), pixels_(q.target.pixels), y_(q.bounds.y0),
        rowBegin_(cut ? std::max(rows_.rowBegin(), cut_.rowBegin()) : rows_.rowBegin()),
        rowEnd_(cut ? std::min(rows_.rowEnd(), cut_.rowEnd()) : rows_.rowEnd()), cutting_(cut != nullptr) {
    // Row y's positions and first pixel at the bounds' left edge, in every lane (positions wrap in 32
    // bits, as the kernels' own do).
    ur_ = _mm256_set1_epi32(static_cast<int32_t>(q.U0));
    vr_ = _mm256_set1_epi32(static_cast<int32_t>(q.V0));
    at_ = _mm256_set1_epi32(q.bounds.y0 * q.target.stride + q.bounds.x0);
    eu_ = _mm256_set1_epi32(q.eU);
    ev_ = _mm256_set1_epi32(q.eV);
    stride_ = _mm256_set1_epi32(q.target.stride);
    __m256i k = rows_.k(), r = rows_.r(), kc = cut_.k(), rc = cut_.r();
    for (; y_ < rowBegin_; ++y_) {
      rows_.next(k, r);
      cut_.next(kc, rc);
      ur_ = _mm256_add_epi32(ur_, eu_);
      vr_ = _mm256_add_epi32(vr_, ev_);
      at_ = _mm256_add_epi32(at_, stride_);
    }
    rows_.set(k, r);
    cut_.set(kc, rc);
  }
  bool more() const { return y_ < rowEnd_; }
  // Groups of the next rows from entry `count` on, until there are at least `batch` or no rows are left;
  // returns the new count.
  SNUGGLO_AVX2 int fill(const Groups& g, int count, int batch) {
    return cutting_ ? walk<true>(g, count, batch) : walk<false>(g, count, batch);
  }

 private:
  template <bool kCut>
  SNUGGLO_AVX2 __attribute__((noinline)) int walk(const Groups& g, int count, int batch);

  EdgeRows rows_, cut_;
  __m256i ur_, vr_, at_, eu_, ev_, stride_;
  int32_t du_, dv_;
  uint32_t* pixels_;
  int y_, rowBegin_, rowEnd_;
  bool cutting_;
};

template <bool kCut>
SNUGGLO_AVX2 int RowGroups::walk(const Groups& g, int count, int batch) {
  // Locals, not members: the group stores could otherwise write them, for all the compiler knows.
  const EdgeRows &rows = rows_, &cut = cut_;
  __m256i k = rows.k(), r = rows.r(), kc = cut.k(), rc = cut.r(), ur = ur_, vr = vr_, at = at_;
  const __m256i eu = eu_, ev = ev_, stride = stride_;
  const __m256i duv = _mm256_set1_epi32(du_), dvv = _mm256_set1_epi32(dv_);
  const __m256i eight = _mm256_set1_epi32(8);
  // Group g of a row starts at step 8 g of its run; a window passes the right edge from step width - 8 on.
  const __m256i k8 = _mm256_setr_epi32(0, 8, 16, 24, 32, 40, 48, 56);
  const __m256i last = _mm256_set1_epi32(rows.width() - 8);
  const int end = rowEnd_;
  int32_t *const gU = g.U, *const gV = g.V, *const gAt = g.at, *const gLanes = g.lanes;
  int rowsLeft = end - y_;
  const uint32_t* row = pixels_ + _mm256_cvtsi256_si32(at);  // at the bounds' left edge
  const ptrdiff_t rowStride = _mm256_cvtsi256_si32(stride);
  for (; rowsLeft > 0; --rowsLeft, row += rowStride, ur = _mm256_add_epi32(ur, eu), vr = _mm256_add_epi32(vr, ev),
                       at = _mm256_add_epi32(at, stride)) {
    // Both sets of edges keep their ends negated: the larger of each pair of lanes bounds the run.
    const __m256i run = rows.run(kCut ? _mm256_blendv_epi8(kc, k, _mm256_cmpgt_epi64(k, kc)) : k);
    rows.next(k, r);
    if constexpr (kCut) cut.next(kc, rc);
    const int64_t k0 = _mm256_extract_epi64(run, 0), negN = k0 + _mm256_extract_epi64(run, 1);
    if (negN >= 0) continue;
    const unsigned n = static_cast<unsigned>(-negN);
    // From here on k0 and -k1 fit 32 bits (the low words of their lanes), and 0 <= k0 < k1.
    const __m256i first = _mm256_shuffle_epi32(run, 0x00), k1 = _mm256_abs_epi32(_mm256_shuffle_epi32(run, 0xAA));
    // The destination is read only after the batch's sampling: fetch its lines now, so the blends do
    // not wait on memory (a prefetch past the row's end does no harm).
    const char* line = reinterpret_cast<const char*>(row + k0);
    _mm_prefetch(line, _MM_HINT_T0);
    _mm_prefetch(line + 64, _MM_HINT_T0);
    _mm_prefetch(line + 128, _MM_HINT_T0);
    for (unsigned i = 48; i < n; i += 16) _mm_prefetch(line + 4 * i, _MM_HINT_T0);
    // Groups at steps 0, 8, 16, ... of the run, t from the left edge; each writes lanes [shift, shift +
    // min(8, n - 8 g)) of a window moved left by shift where it would pass the right edge (only the
    // row's last one can).
    const auto groups = [&](__m256i t, int i) SNUGGLO_AVX2 {
      const __m256i start = _mm256_min_epi32(t, last), shift = _mm256_sub_epi32(t, start);
      const __m256i width = _mm256_min_epi32(eight, _mm256_sub_epi32(k1, t));
      store8(reinterpret_cast<uint32_t*>(gU + i), _mm256_add_epi32(ur, _mm256_mullo_epi32(start, duv)));
      store8(reinterpret_cast<uint32_t*>(gV + i), _mm256_add_epi32(vr, _mm256_mullo_epi32(start, dvv)));
      store8(reinterpret_cast<uint32_t*>(gAt + i), _mm256_add_epi32(at, start));
      store8(reinterpret_cast<uint32_t*>(gLanes + i),
             _mm256_add_epi32(_mm256_slli_epi32(shift, 3 + 5), _mm256_slli_epi32(width, 5)));  // 32 bytes an entry
    };
    const __m256i t = _mm256_add_epi32(first, k8);
    groups(t, count);
    const unsigned total = (n + 7) / 8;
    if (n > 64) [[unlikely]] {
      for (unsigned g0 = 8; g0 < total; g0 += 8)
        groups(_mm256_add_epi32(t, _mm256_set1_epi32(static_cast<int>(8 * g0))), count + static_cast<int>(g0));
    }
    count += static_cast<int>(total);
    if (count >= batch) {
      --rowsLeft, ur = _mm256_add_epi32(ur, eu), vr = _mm256_add_epi32(vr, ev), at = _mm256_add_epi32(at, stride);
      break;
    }
  }
  rows_.set(k, r);
  if constexpr (kCut) cut_.set(kc, rc);
  ur_ = ur, vr_ = vr, at_ = at, y_ = end - rowsLeft;
  return count;
}

// Rotated and sheared quads, eight pixels per step.
//
// Rows are short (a turned 32 x 32 sprite has rows of one to six steps), and loops over a row's steps
// end at a different count every row: their mispredicted exits cost more than the pixels. So a batch of
// rows is first cut into groups of eight pixels, and three flat loops then run over all the groups of
// the batch: footprints, samples, blends. No loop waits on the one before within a group, so the
// processor overlaps the groups. A group is a window of eight pixels that writes only the lanes of its
// run (a blend, never a masked store, which is slow on some processors); a window that would pass the
// bounds' right edge moves left over pixels it leaves as they are. Quads narrower than a window at the
// target's left edge go to the SSE2 kernel, which gives the same pixels.
//   Sampling clamps each footprint in the vector registers; from a footprint table, whose border repeats
// the edges, a covered pixel needs no clamp (only lanes outside the run are kept inside the table).
template <Op kOp, bool kTint>
SNUGGLO_AVX2 void texturedQuad(const Quad& quad, const Sampler& q) {
  const __m256i tm = _mm256_broadcastsi128_si256(sse2::tintVector(q));
  if (quad.upright) {
    uprightQuad<kOp, kTint>(quad, q, tm);
    return;
  }
  if (quad.bounds.x1 < 8) {
    sse2::texturedQuad<kOp, kTint>(quad, q);
    return;
  }
  const int32_t du = quad.dU, dv = quad.dV;
  const __m256i steps = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i du0 = _mm256_mullo_epi32(_mm256_set1_epi32(du), steps);
  const __m256i dv0 = _mm256_mullo_epi32(_mm256_set1_epi32(dv), steps);
  // Bytes 0..7 of a lane are one footprint's top pair (left, right), 8..15 its bottom pair: this order
  // interleaves left and right (or top and bottom) of each channel for the byte multiply-adds.
  const RotatedSetup c{q.texels, q.texels + q.stride,
                       _mm256_set1_epi32(q.width - 2), _mm256_set1_epi32(q.height - 2), _mm256_set1_epi32(q.stride),
                       _mm256_set1_epi32(kWeightOne), _mm256_set1_epi16(1 << (15 - kWeightBits)),
                       _mm256_setr_epi8(0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15,
                                        0, 4, 1, 5, 2, 6, 3, 7, 8, 12, 9, 13, 10, 14, 11, 15),
                       _mm256_slli_epi16(tm, 6)};
  uint32_t* const pixels = quad.target.pixels;
  const int left = quad.bounds.x0, right = quad.bounds.x1;

  // The batch: up to kBatch groups (the chunk of the walk's groups at gU, gV, gAt, gLanes) with their
  // texel offsets, weights and samples. The walk cuts up to kFill groups a call, a few batches; its last
  // row may pass kFill by a row's groups, and each row stores whole registers of eight.
  constexpr int kBatch = 64, kFill = 256;
  const size_t cap = kBatch, groupCap = static_cast<size_t>(kFill + (right - left + 7) / 8 + 8);
  thread_local std::vector<uint32_t> space;
  const size_t words = cap * (8 + 16 + 8) + groupCap * 4 + 8;
  if (space.size() < words) space.resize(words);
  uint32_t* const offsets = reinterpret_cast<uint32_t*>((reinterpret_cast<uintptr_t>(space.data()) + 31) & ~uintptr_t{31});
  __m256i* const weights = reinterpret_cast<__m256i*>(offsets + cap * 8);    // two per group
  uint32_t* const samples = reinterpret_cast<uint32_t*>(weights + cap * 2);  // eight per group
  int32_t* const walked = reinterpret_cast<int32_t*>(samples + cap * 8);
  const Groups groups{walked, walked + groupCap, walked + 2 * groupCap, walked + 3 * groupCap};
  const int32_t *gU = groups.U, *gV = groups.V, *gAt = groups.at, *gLanes = groups.lanes;
  int count = 0;

  // Entry offsets are formed in 16-bit words: twice a table row must fit one.
  const uint32_t* const table = q.width < 16383 ? q.table : nullptr;
  const __m256i entryStep = _mm256_set1_epi32(2 | (2 * (q.width + 1)) << 16);
  const __m256i lastEntry = _mm256_set1_epi32(q.width | q.height << 16);
  // Hidden from the compiler, which would multiply by it with a shift and a subtraction: one more step.
  __m256i k255 = _mm256_set1_epi16(255);
  asm("" : "+x"(k255));
  // A texel on: table rows and columns start at -1.
  const __m256i du0t = _mm256_add_epi32(du0, _mm256_set1_epi32(65536)), dv0t = _mm256_add_epi32(dv0, _mm256_set1_epi32(65536));
  // Each pass unrolled twice: its loop's own counting was a tenth of the work.
  const auto flush = [&]() SNUGGLO_AVX2 __attribute__((always_inline)) {
    if (table) {
#pragma GCC unroll 2
      for (int g = 0; g < count; ++g)
        tableSteps8(_mm256_add_epi32(_mm256_set1_epi32(gU[g]), du0t), _mm256_add_epi32(_mm256_set1_epi32(gV[g]), dv0t),
                    lastEntry, entryStep, k255, offsets + 8 * g, weights + g);
#pragma GCC unroll 2
      for (int g = 0; g < count; ++g)
        _mm256_store_si256(reinterpret_cast<__m256i*>(samples + 8 * g),
                           sampleTable8<kTint>(c, table, offsets + 8 * g, weights + g));
    } else {
#pragma GCC unroll 2
      for (int g = 0; g < count; ++g)
        footprints8(c, _mm256_add_epi32(_mm256_set1_epi32(gU[g]), du0), _mm256_add_epi32(_mm256_set1_epi32(gV[g]), dv0),
                    offsets + 8 * g, weights + 2 * g);
#pragma GCC unroll 2
      for (int g = 0; g < count; ++g)
        _mm256_store_si256(reinterpret_cast<__m256i*>(samples + 8 * g), sample8<kTint>(c, offsets + 8 * g, weights + 2 * g));
    }
#pragma GCC unroll 2
    for (int g = 0; g < count; ++g) {
      uint32_t* d = pixels + gAt[g];
      const __m256i dst = load8(d);
      const __m256i p = _mm256_load_si256(reinterpret_cast<const __m256i*>(samples + 8 * g));
      const __m256i keep = _mm256_load_si256(reinterpret_cast<const __m256i*>(reinterpret_cast<const char*>(kKeepLanes) + gLanes[g]));
      // Where a zero sample leaves the destination as it is, clearing the kept lanes' samples keeps them.
      if constexpr (kOp != Op::Src && kOp != Op::Generic) store8(d, blendPacked<kOp>(_mm256_andnot_si256(keep, p), dst, q.blend));
      else store8(d, _mm256_blendv_epi8(blendPacked<kOp>(p, dst, q.blend), dst, keep));
    }
    count = 0;
  };

  // Trimming the runs measured slower here: eight footprints cost little more than finding their ends.
  // A hull from the table (an octagon around its inked entries, in diagonals x + y and x - y) cuts off
  // the corners where a sprite is clear, as a second set of edges over the same rows.
  const int32_t* hull = table && quad.zeroKeeps ? reinterpret_cast<const int32_t*>(table) + footprintTableSize(q.width, q.height) - kHullWords : nullptr;
  if (hull && hull[0] > hull[1]) return;  // nothing inked
  if (hull && hull[0] == INT32_MIN) hull = nullptr;
  Quad diagonals = quad;
  if (hull) {
    constexpr int64_t F = 65536;
    const int64_t dS = int64_t{quad.dU} + quad.dV, eS = int64_t{quad.eU} + quad.eV;
    const int64_t dD = int64_t{quad.dU} - quad.dV, eD = int64_t{quad.eU} - quad.eV;
    const auto fits = [](int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; };
    if (fits(dS) && fits(eS) && fits(dD) && fits(eD)) {
      // An entry (x, y) is read by positions with x F <= U < (x + 1) F, likewise V.
      diagonals.U0 = quad.U0 + quad.V0, diagonals.dU = static_cast<int32_t>(dS), diagonals.eU = static_cast<int32_t>(eS);
      diagonals.loU = hull[0] * F, diagonals.hiU = (hull[1] + 2) * F;
      diagonals.V0 = quad.U0 - quad.V0, diagonals.dV = static_cast<int32_t>(dD), diagonals.eV = static_cast<int32_t>(eD);
      diagonals.loV = (hull[2] - 1) * F + 1, diagonals.hiV = (hull[3] + 1) * F;
    } else {
      hull = nullptr;
    }
  }
  RowGroups rows(quad, hull ? &diagonals : nullptr);
  while (rows.more()) {
    const int walkedGroups = rows.fill(groups, 0, kFill);
    for (int c = 0; c < walkedGroups; c += kBatch) {
      gU = groups.U + c, gV = groups.V + c, gAt = groups.at + c, gLanes = groups.lanes + c;
      count = std::min(kBatch, walkedGroups - c);
      flush();
    }
  }
}

template <Op kOp>
SNUGGLO_AVX2 void solidQuad(const Quad& quad, uint32_t solid, BlendFunc blend) {
  const __m256i s = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(solid)), _mm256_setzero_si256());
  RowJob j{};
  Rows<false> rows(quad);
  for (int y = quad.bounds.y0; y < quad.bounds.y1; ++y) {
    if (!rows.next(j)) continue;
    int k = 0;
    for (; k + 7 < j.n; k += 8) blend8<kOp>(j.d + k, s, s, blend);
    if (k < j.n) blendPartial<kOp>(j.d + k, j.n - k, s, s, blend);
  }
}

#undef SNUGGLO_AVX2

}  // namespace avx2
#endif

// ------------------------------------------------------------------------------------------ dispatch

using TexturedQuadFn = void (*)(const Quad&, const Sampler&);
using SolidQuadFn = void (*)(const Quad&, uint32_t, BlendFunc);

bool cpuHasAvx2() {
#if defined(SNUGGLO_HAVE_AVX2)
  static const bool has = [] {
    __builtin_cpu_init();  // this may run among the static constructors, before the library's own
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
#else
  return false;
#endif
}

Kernel g_kernel = bestKernel();

template <Op kOp>
constexpr TexturedQuadFn texturedFor(Kernel k, bool tint) {
#if defined(SNUGGLO_HAVE_AVX2)
  if (k == Kernel::Avx2) return tint ? &avx2::texturedQuad<kOp, true> : &avx2::texturedQuad<kOp, false>;
#endif
#if defined(__SSE2__)
  if (k != Kernel::Portable) return tint ? &sse2::texturedQuad<kOp, true> : &sse2::texturedQuad<kOp, false>;
#endif
#if defined(SNUGGLO_HAVE_NEON)
  if (k == Kernel::Neon) return tint ? &neon::texturedQuad<kOp, true> : &neon::texturedQuad<kOp, false>;
#endif
  (void)k;
  return tint ? &portable::texturedQuad<kOp, true> : &portable::texturedQuad<kOp, false>;
}

constexpr TexturedQuadFn texturedFor(Op op, Kernel k, bool tint) {
  switch (op) {
    case Op::Over: return texturedFor<Op::Over>(k, tint);
    case Op::OverAlpha: return texturedFor<Op::OverAlpha>(k, tint);
    case Op::Add: return texturedFor<Op::Add>(k, tint);
    case Op::OutReverse: return texturedFor<Op::OutReverse>(k, tint);
    case Op::Src: return texturedFor<Op::Src>(k, tint);
    case Op::Generic: return texturedFor<Op::Generic>(k, tint);
    case Op::Clear: break;
  }
  return nullptr;
}

// texturedFor by op, kernel and tint, worked out at compile time: every textured draw looks its loop up.
struct TexturedLoops {
  TexturedQuadFn fn[7][4][2];
  constexpr TexturedLoops() : fn() {
    for (int op = 0; op < 7; ++op)
      for (int k = 0; k < 4; ++k)
        for (int tint = 0; tint < 2; ++tint) fn[op][k][tint] = texturedFor(static_cast<Op>(op), static_cast<Kernel>(k), tint != 0);
  }
};
constexpr TexturedLoops kTexturedLoops;

template <Op kOp>
SolidQuadFn solidFor(Kernel k) {
#if defined(SNUGGLO_HAVE_AVX2)
  if (k == Kernel::Avx2) return &avx2::solidQuad<kOp>;
#endif
#if defined(__SSE2__)
  if (k != Kernel::Portable) return &sse2::solidQuad<kOp>;
#endif
  (void)k;
  return &portable::solidQuad<kOp>;
}

SolidQuadFn solidFor(Op op, Kernel k) {
  switch (op) {
    case Op::Over: return solidFor<Op::Over>(k);
    case Op::OverAlpha: return solidFor<Op::OverAlpha>(k);
    case Op::Add: return solidFor<Op::Add>(k);
    case Op::OutReverse: return solidFor<Op::OutReverse>(k);
    case Op::Src: return solidFor<Op::Src>(k);
    case Op::Generic: return solidFor<Op::Generic>(k);
    case Op::Clear: break;
  }
  return nullptr;
}

void clearQuad(const Quad& quad) {
  RowJob j{};
  Rows<false> rows(quad);
  for (int y = quad.bounds.y0; y < quad.bounds.y1; ++y)
    if (rows.next(j)) std::memset(j.d, 0, sizeof(uint32_t) * static_cast<size_t>(j.n));
}

unsigned factor(uint32_t f, unsigned sc, unsigned sa, unsigned dc, unsigned da) {
  switch (f) {
    case kBlendZero: return 0;
    case kBlendOne: return 255;
    case kBlendSrcColor: return sc;
    case kBlendOneMinusSrcColor: return 255 - sc;
    case kBlendSrcAlpha: return sa;
    case kBlendOneMinusSrcAlpha: return 255 - sa;
    case kBlendDstAlpha: return da;
    case kBlendOneMinusDstAlpha: return 255 - da;
    case kBlendDstColor: return dc;
    case kBlendOneMinusDstColor: return 255 - dc;
    case 0x0308: return std::min(sa, 255 - da);  // SRC_ALPHA_SATURATE
    default: return 255;                          // unknown factors count as ONE
  }
}

}  // namespace

void footprintMap(const uint32_t* pixels, int width, int height, int stride, uint8_t* out) {
  for (int y = 0; y < height; ++y) {
    const uint32_t* r0 = pixels + static_cast<std::ptrdiff_t>(y) * stride;
    const uint32_t* r1 = y + 1 < height ? r0 + stride : r0;
    uint8_t* o = out + static_cast<std::ptrdiff_t>(y) * stride;
    for (int x = 0; x < width; ++x) {
      const int x1 = x + 1 < width ? x + 1 : x;
      o[x] = (r0[x] | r0[x1] | r1[x] | r1[x1]) != 0 ? 1 : 0;
    }
  }
}

size_t footprintTableSize(int width, int height) {
  return static_cast<size_t>(width + 1) * static_cast<size_t>(height + 1) * 4 + kHullWords;
}

void footprintTable(const uint32_t* pixels, int width, int height, int stride, uint32_t* out) {
  const auto at = [&](int x, int y) {
    return pixels[static_cast<std::ptrdiff_t>(std::clamp(y, 0, height - 1)) * stride + std::clamp(x, 0, width - 1)];
  };
  // The inked entries' diagonals x + y and x - y: their extremes after the entries (an empty hull, first
  // above last, when no entry is inked).
  int32_t sMin = INT32_MAX, sMax = INT32_MIN, dMin = INT32_MAX, dMax = INT32_MIN;
  for (int y = -1; y < height; ++y)
    for (int x = -1; x < width; ++x, out += 4) {
      const uint32_t q[4] = {at(x, y), at(x + 1, y), at(x, y + 1), at(x + 1, y + 1)};
      // Per channel (b, g, r, a): top left, top right, bottom left, bottom right.
      uint8_t* b = reinterpret_cast<uint8_t*>(out);
      for (int ch = 0; ch < 4; ++ch)
        for (int t = 0; t < 4; ++t) b[4 * ch + t] = static_cast<uint8_t>(q[t] >> (8 * ch));
      if ((q[0] | q[1] | q[2] | q[3]) != 0) {
        sMin = std::min(sMin, x + y), sMax = std::max(sMax, x + y);
        dMin = std::min(dMin, x - y), dMax = std::max(dMax, x - y);
      }
    }
  // The corners the hull cuts off, in texels: not worth a second row walk when they are small.
  const auto leg = [](int64_t l) { return std::max<int64_t>(l, 0); };
  const int64_t a = leg(int64_t{sMin} + 1), b = leg(int64_t{width} + height - 3 - sMax), c = leg(int64_t{dMin} - 1 + height),
                d = leg(int64_t{width} - 1 - dMax);
  const bool empty = sMin > sMax;
  const bool worth = empty || (a * a + b * b + c * c + d * d) / 2 >= int64_t{width} * height / 16;
  const int32_t hull[kHullWords] = {worth ? sMin : INT32_MIN, worth ? sMax : INT32_MAX, dMin, dMax};
  std::memcpy(out, hull, sizeof hull);
}

bool kernelUsesFootprintTables() { return g_kernel == Kernel::Avx2 || g_kernel == Kernel::Portable; }

Box axisAlignedCoverage(const Affine& m, float width, float height, const Box& bounds) {
  // The pixels drawQuad's row walk covers when the map has no rotation or shear.
  if (bounds.empty()) return {};
  const Quad q = makeQuad({}, bounds, m, width, height, 2, 2);
  int x0 = 0, x1 = bounds.x1 - bounds.x0, y0 = 0, y1 = bounds.y1 - bounds.y0;
  if (!Axis(q.dU).narrow(q.U0, q.loU, q.hiU, x0, x1) || !Axis(q.eV).narrow(q.V0, q.loV, q.hiV, y0, y1)) return {};
  return {bounds.x0 + x0, bounds.y0 + y0, bounds.x0 + x1, bounds.y0 + y1};
}

Kernel bestKernel() {
  if (cpuHasAvx2()) return Kernel::Avx2;
  // On x86-64 without AVX2 the portable kernel, as the compiler vectorises it, outruns the SSE2 one.
#if defined(SNUGGLO_HAVE_NEON)
  return Kernel::Neon;
#else
  return Kernel::Portable;
#endif
}

const char* kernelName(Kernel k) {
  switch (k) {
    case Kernel::Portable: return "portable";
    case Kernel::Sse2: return "sse2";
    case Kernel::Avx2: return "avx2";
    case Kernel::Neon: return "neon";
  }
  return "?";
}

bool kernelAvailable(Kernel k) {
  switch (k) {
    case Kernel::Portable: return true;
    case Kernel::Sse2:
#if defined(__SSE2__)
      return true;
#else
      return false;
#endif
    case Kernel::Avx2: return cpuHasAvx2();
    case Kernel::Neon:
#if defined(SNUGGLO_HAVE_NEON)
      return true;
#else
      return false;
#endif
  }
  return false;
}

Kernel currentKernel() { return g_kernel; }

void setKernel(Kernel k) { g_kernel = kernelAvailable(k) ? k : bestKernel(); }

uint32_t blendGeneric(uint32_t s, uint32_t d, BlendFunc blend) {
  const unsigned sa = s >> 24, da = d >> 24;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const unsigned sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
    const unsigned v = (sc * factor(blend.src, sc, sa, dc, da) + dc * factor(blend.dst, sc, sa, dc, da) + 127) / 255;
    out |= std::min(v, 255u) << shift;
  }
  return out;
}

void drawQuad(const Target& target, const Box& bounds, const Affine& m, float width, float height,
              const Source* source, uint32_t solid, const Tint& tint, Op op, BlendFunc blend) {
  if (bounds.empty() || !(width > 0) || !(height > 0)) return;
  if (!source || op == Op::Clear) {
    const Quad quad = makeQuad(target, bounds, m, width, height, 0, 0);
    if (op == Op::Clear) clearQuad(quad);
    else solidFor(op, g_kernel)(quad, solid, blend);
    return;
  }
  const Source& src = *source;
  if (src.width <= 0 || src.height <= 0) return;
  if (src.width < 2 || src.height < 2) {
    // The sampler reads 2 x 2 footprints; a one-texel-wide or -high rectangle is widened by repeating its
    // edge, which samples the same as clamping. The copy goes without footprint map and table.
    const int pw = std::max(src.width, 2), ph = std::max(src.height, 2);
    std::vector<uint32_t> padded(static_cast<size_t>(pw) * static_cast<size_t>(ph));
    for (int y = 0; y < ph; ++y)
      for (int x = 0; x < pw; ++x)
        padded[static_cast<size_t>(y) * static_cast<size_t>(pw) + static_cast<size_t>(x)] =
            src.pixels[static_cast<std::ptrdiff_t>(std::min(y, src.height - 1)) * src.stride + std::min(x, src.width - 1)];
    const Source wide{padded.data(), pw, pw, ph};
    drawQuad(target, bounds, m, width, height, &wide, solid, tint, op, blend);
    return;
  }

  Quad quad = makeQuad(target, bounds, m, width, height, src.width, src.height);
  // A zero sample leaves the destination as it is when its factor is one, 1 - source alpha or 1 - source
  // colour; such pixels need neither sampling nor blending.
  // (Over, OverAlpha, Add and OutReverse among the named ones.)
  const bool zeroKeeps =
      blend.dst == kBlendOne || blend.dst == kBlendOneMinusSrcAlpha || blend.dst == kBlendOneMinusSrcColor;
  quad.zeroKeeps = zeroKeeps;
  if (src.footprints && zeroKeeps) {
    quad.footprints = src.footprints;
    quad.mapStride = src.stride;
    quad.lastX = src.width - 2;
    quad.lastY = src.height - 2;
  }
  // The vector kernels form texel offsets with 16-bit multiplies.
  const Kernel kernel = (src.stride > 32767 || src.height > 32767) ? Kernel::Portable : g_kernel;
  const Sampler sampler{src.pixels, src.stride, src.width, src.height, {tint.m[0], tint.m[1], tint.m[2], tint.m[3]}, blend,
                        src.footprintTexels};
  kTexturedLoops.fn[static_cast<int>(op)][static_cast<int>(kernel)][tint.identity() ? 0 : 1](quad, sampler);
}

}  // namespace engine::span
