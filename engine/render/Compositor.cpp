#include "engine/render/Compositor.h"

#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <typeinfo>
#include <unordered_map>

#include "engine/resources/Texture2D.h"

// Blend functions and pixman operators. Pixels are premultiplied; a draw's fragment is the texel times
// the premultiplied tint (rgb * opacity, opacity), which pixman expresses as the source IN a solid mask
// when the tint is white. Pairs of GL factors and what carries them:
//   ONE, ONE_MINUS_SRC_ALPHA            PIXMAN_OP_OVER, exact (every sprite's default).
//   ONE, ONE                            PIXMAN_OP_ADD, exact (saturating; particles, glows).
//   ZERO, ZERO                          PIXMAN_OP_CLEAR restricted to the quad: the pixels under the quad
//                                       become transparent whatever the texels (the painting board's
//                                       eraser and clear sheet). pixman clears its whole composite box,
//                                       so unrotated quads composite exactly their coverage box; rotated
//                                       ones go through the span path, which writes zeros inside the quad.
//   ZERO, ONE_MINUS_SRC_ALPHA           PIXMAN_OP_OUT_REVERSE, exact (erases by source alpha).
//   ONE, ZERO                           PIXMAN_OP_SRC, exact.
//   ZERO, ONE                           nothing changes; the draw is skipped.
//   DST_ALPHA, ZERO / ZERO, SRC_ALPHA / ONE_MINUS_DST_ALPHA, ZERO / ONE_MINUS_DST_ALPHA, ONE /
//   DST_ALPHA, ONE_MINUS_SRC_ALPHA / ONE_MINUS_DST_ALPHA, SRC_ALPHA / ONE_MINUS_DST_ALPHA,
//   ONE_MINUS_SRC_ALPHA                 IN, IN_REVERSE, OUT, OVER_REVERSE, ATOP, ATOP_REVERSE, XOR: exact.
//   SRC_ALPHA, ONE_MINUS_SRC_ALPHA      no pixman operator: on premultiplied data the source is multiplied
//                                       by its alpha a second time (s * sa + d * (1 - sa), alpha included,
//                                       as a GPU would). The nearest operator is OVER with the source
//                                       pre-multiplied by its own alpha; we do it exactly in the span
//                                       path. With an opaque texture at full opacity it is plain OVER.
//   anything else                       no pixman operator; the span path evaluates the factors per
//                                       channel.
// fillRect takes a straight colour and premultiplies it first, so its SRC_ALPHA source factor is already
// applied (SRC_ALPHA, ONE_MINUS_SRC_ALPHA is exact OVER there, as for a GPU's colour layer) and ONE is
// taken on the premultiplied colour too.

namespace engine {
namespace {

// Per texture: the pixman images wrapping its pixels (the whole picture or one rectangle of a sprite
// sheet), made once and kept until the pixels change.
struct PixmanTexture final : Texture2D::BackendData {
  const uint32_t* data = nullptr;
  uint64_t version = 0;
  int width = 0, height = 0;
  int transparent = -1;  // unknown, 0 or 1: every texel fully transparent
  std::unordered_map<uint64_t, pixman_image_t*> images;
  std::vector<uint8_t> footprints;  // span::footprintMap of the picture, made on first use
  std::unordered_map<uint64_t, std::vector<uint32_t>> tables;  // span::footprintTable per rectangle
  uint64_t lastTableKey = 0;                                   // the rectangle last drawn turned ...
  const uint32_t* lastTable = nullptr;                         // ... and its table

  ~PixmanTexture() override { drop(); }
  void drop() {
    for (auto& entry : images) pixman_image_unref(entry.second);
    images.clear();
    transparent = -1;
    footprints.clear();
    tables.clear();
    lastTable = nullptr;
  }
};

PixmanTexture& cacheFor(const Texture2D* texture) {
  // The class is final, so comparing types is the cast's whole check, without its search (every draw asks).
  Texture2D::BackendData* slot = texture->backendData();
  auto* cache = slot && typeid(*slot) == typeid(PixmanTexture) ? static_cast<PixmanTexture*>(slot) : nullptr;
  if (!cache) {
    cache = new PixmanTexture();
    // The slot belongs to the compositor; filling it does not change the picture.
    const_cast<Texture2D*>(texture)->setBackendData(cache);
  }
  const uint32_t* data = texture->pixels().data();
  if (cache->data != data || cache->version != texture->version() || cache->width != texture->width() ||
      cache->height != texture->height()) {
    cache->drop();
    cache->data = data;
    cache->version = texture->version();
    cache->width = texture->width();
    cache->height = texture->height();
  }
  return *cache;
}

// Where the span path may skip clear texels: small pictures with some clear ones (sprites and particles
// with transparent corners); opaque and large ones (canvases that change every frame) go without.
const uint8_t* footprintsFor(const Texture2D* texture, PixmanTexture& cache) {
  if (texture->isOpaque() || texture->pixels().size() > 512u * 512u) return nullptr;
  if (cache.footprints.empty()) {
    cache.footprints.resize(texture->pixels().size());
    span::footprintMap(texture->pixels().data(), texture->width(), texture->height(), texture->width(),
                       cache.footprints.data());
  }
  return cache.footprints.data();
}

uint64_t rectKey(int x, int y, int w, int h) {
  return (static_cast<uint64_t>(x) << 48) | (static_cast<uint64_t>(y) << 32) | (static_cast<uint64_t>(w) << 16) |
         static_cast<uint64_t>(h);
}

// Turned sprites and particles sample fastest from a footprint table of their rectangle (16 bytes per
// texel), kept while the pixels stay the same; rectangles over 64K texels go without (a table would
// outweigh the picture's use).
const uint32_t* footprintTableFor(const Texture2D* texture, PixmanTexture& cache, int x, int y, int w, int h) {
  if (!span::kernelUsesFootprintTables() || w * h > 65536) return nullptr;
  const uint64_t key = rectKey(x, y, w, h);
  if (cache.lastTable && cache.lastTableKey == key) return cache.lastTable;  // a sprite drawn again
  std::vector<uint32_t>& table = cache.tables[key];
  if (table.empty()) {
    table.resize(span::footprintTableSize(w, h));
    span::footprintTable(cache.data + static_cast<std::ptrdiff_t>(y) * texture->width() + x, w, h, texture->width(),
                         table.data());
  }
  cache.lastTableKey = key;
  cache.lastTable = table.data();
  return table.data();
}

bool isTransparent(const Texture2D* texture, PixmanTexture& cache) {
  // Large pictures (a painting canvas changes every frame it is painted on) are not scanned: drawing
  // one that happens to be empty costs a draw, not a wrong pixel.
  if (texture->isOpaque() || texture->pixels().size() > 512u * 512u) return false;
  if (cache.transparent < 0) {
    const auto& px = texture->pixels();
    cache.transparent = std::all_of(px.begin(), px.end(), [](uint32_t p) { return p == 0; }) ? 1 : 0;
  }
  return cache.transparent == 1;
}

pixman_image_t* imageFor(const Texture2D* texture, PixmanTexture& cache, int x, int y, int w, int h) {
  const uint64_t key = rectKey(x, y, w, h);
  auto it = cache.images.find(key);
  if (it != cache.images.end()) return it->second;
  // pixman only reads a source image; the cast does not let it write.
  auto* base = const_cast<uint32_t*>(cache.data) + static_cast<std::ptrdiff_t>(y) * texture->width() + x;
  pixman_image_t* img = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, base, texture->width() * 4);
  if (img) cache.images.emplace(key, img);
  return img;
}

// A solid mask per opacity, made on first use and kept for the program's life.
pixman_image_t* opacityMask(uint8_t alpha) {
  static pixman_image_t* masks[256] = {};
  if (!masks[alpha]) {
    const pixman_color_t c{0, 0, 0, static_cast<uint16_t>(alpha * 257)};
    masks[alpha] = pixman_image_create_solid_fill(&c);
  }
  return masks[alpha];
}

// The pixman operator for a pair of factors, when one exists (see the table above).
bool pixmanOp(BlendFunc b, pixman_op_t& op) {
  struct Entry { uint32_t src, dst; pixman_op_t op; };
  static constexpr Entry table[] = {
      {kBlendOne, kBlendOneMinusSrcAlpha, PIXMAN_OP_OVER},
      {kBlendOne, kBlendOne, PIXMAN_OP_ADD},
      {kBlendZero, kBlendZero, PIXMAN_OP_CLEAR},
      {kBlendZero, kBlendOneMinusSrcAlpha, PIXMAN_OP_OUT_REVERSE},
      {kBlendOne, kBlendZero, PIXMAN_OP_SRC},
      {kBlendDstAlpha, kBlendZero, PIXMAN_OP_IN},
      {kBlendZero, kBlendSrcAlpha, PIXMAN_OP_IN_REVERSE},
      {kBlendOneMinusDstAlpha, kBlendZero, PIXMAN_OP_OUT},
      {kBlendOneMinusDstAlpha, kBlendOne, PIXMAN_OP_OVER_REVERSE},
      {kBlendDstAlpha, kBlendOneMinusSrcAlpha, PIXMAN_OP_ATOP},
      {kBlendOneMinusDstAlpha, kBlendSrcAlpha, PIXMAN_OP_ATOP_REVERSE},
      {kBlendOneMinusDstAlpha, kBlendOneMinusSrcAlpha, PIXMAN_OP_XOR},
  };
  for (const Entry& e : table)
    if (e.src == b.src && e.dst == b.dst) {
      op = e.op;
      return true;
    }
  return false;
}

// With a fully transparent fragment these pairs leave the destination as it is.
bool keepsDestinationOnZero(BlendFunc b) {
  return b.dst == kBlendOne || b.dst == kBlendOneMinusSrcAlpha || b.dst == kBlendOneMinusSrcColor;
}

uint32_t premultiply(Color4B c) {
  const auto mul = [&](uint8_t v) { return static_cast<uint32_t>((v * c.a + 127) / 255); };
  return (static_cast<uint32_t>(c.a) << 24) | (mul(c.r) << 16) | (mul(c.g) << 8) | mul(c.b);
}

pixman_fixed_t toFixed(double v) { return static_cast<pixman_fixed_t>(std::llround(v * 65536.0)); }

bool axisAligned(const Affine& m) {
  const double scale = std::fabs(m.a) + std::fabs(m.d);
  return std::fabs(m.b) <= 1e-6 * scale && std::fabs(m.c) <= 1e-6 * scale;
}

// Upright sprites between texel centres (moving, or scaled) need bilinear filtering. There the AVX2
// kernel of the span path, which works out each column once per quad, is faster than pixman's
// bilinear fetchers for the common operators; elsewhere pixman's own SIMD paths are the better bet.
bool spanBeatsPixmanBilinear(BlendFunc b) {
  const span::Op op = span::opFor(b);
  return span::currentKernel() == span::Kernel::Avx2 &&
         (op == span::Op::Over || op == span::Op::Add || op == span::Op::OutReverse || op == span::Op::Src);
}

inline span::Box unite(const span::Box& a, const span::Box& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// std::clamp(int(std::lround(v)), 0, n), without the library call for the values rectangles really have.
inline int texelEdge(float v, int n) {
  if (!(std::fabs(v) < 1e9f)) return std::clamp(static_cast<int>(std::lround(v)), 0, n);
  if (v <= 0) return 0;
  return std::min(static_cast<int>(static_cast<double>(v) + 0.5), n);  // in double the sum truncates as lround rounds
}

// floor and ceil of v held within +-1e8, as ints. Such a float converts to int exactly, and its integer
// part corrects by one at most: no library rounding (which handles any float) is needed.
// (std::min of std::max is std::clamp, NaN included, in two instructions.)
inline int floorWithin(float v) {
  const float c = std::min(std::max(v, -1e8f), 1e8f);
  const int i = static_cast<int>(c);
  return i - (static_cast<float>(i) > c ? 1 : 0);
}
inline int ceilWithin(float v) {
  const float c = std::min(std::max(v, -1e8f), 1e8f);
  const int i = static_cast<int>(c);
  return i + (static_cast<float>(i) < c ? 1 : 0);
}

bool nearInteger(double v, double& rounded) {
  rounded = std::round(v);
  return std::fabs(v - rounded) < 1e-3;
}

}  // namespace

Compositor::Compositor(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  owned_.assign(static_cast<size_t>(width) * height, 0xFF000000u);
  attach(owned_.data(), width, height, width);
}

Compositor::Compositor(uint32_t* pixels, int width, int height, int stride) {
  attach(pixels, width, height, stride);
}

Compositor::~Compositor() {
  if (image_) pixman_image_unref(image_);
}

void Compositor::attach(uint32_t* pixels, int width, int height, int stride) {
  pixels_ = pixels;
  width_ = width;
  height_ = height;
  stride_ = stride;
  image_ = pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, pixels, stride * 4);
  if (!image_) policy_ = PathPolicy::SpanOnly;  // pixman refused the size: every draw takes the span path
  clip_ = {0, 0, width_, height_};
  setDesignSize(Size(static_cast<float>(width), static_cast<float>(height)));
}

void Compositor::setDesignSize(Size size) {
  if (size.width <= 0 || size.height <= 0) return;
  design_ = size;
  const float sx = static_cast<float>(width_) / size.width, sy = static_cast<float>(height_) / size.height;
  // y up in design space, y down in the framebuffer.
  device_ = Affine{sx, 0, 0, -sy, 0, static_cast<float>(height_)};
}

std::array<uint8_t, 4> Compositor::pixelRGBA(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
  const uint32_t p = pixels_[static_cast<std::ptrdiff_t>(y) * stride_ + x];
  return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p),
          static_cast<uint8_t>(p >> 24)};
}

void Compositor::resetScissor() {
  clipStack_.clear();
  clip_ = {0, 0, width_, height_};
}

void Compositor::beginFrame() {
  resetScissor();
  clear(clearColor_);
}

void Compositor::clear(Color4B c) { clear(c, {0, 0, width_, height_}); }

void Compositor::clear(Color4B c, const span::Box& box) {
  const span::Box b = box.intersect({0, 0, width_, height_});
  if (b.empty()) return;
  const uint32_t p = premultiply(c);
  touched_ = unite(touched_, b);
  if (!pixman_fill(pixels_, stride_, 32, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, p))
    for (int y = b.y0; y < b.y1; ++y)
      std::fill(pixels_ + static_cast<std::ptrdiff_t>(y) * stride_ + b.x0, pixels_ + static_cast<std::ptrdiff_t>(y) * stride_ + b.x1, p);
}

span::Box Compositor::takeTouched() {
  const span::Box t = touched_;
  touched_ = {};
  return t;
}

void Compositor::setClipBox(const span::Box& box) {
  clipStack_.clear();
  clip_ = box.intersect({0, 0, width_, height_});
}

span::Box Compositor::quadBounds(const Affine& toDevice, float w, float h) const {
  // toDevice.applyRect(Rect(0, 0, w, h)) and its edges rounded outward, written out: every draw places
  // one, and the call, the rectangle and the library's rounding cost more than the sums. The corners
  // keep applyRect's every product and order (a zero times an infinite entry is still NaN), the minima
  // and maxima its comparisons in its order, and the far edges its origin plus extent.
  const Affine& m = toDevice;
  const float ax = m.a * 0.0f, aw = m.a * w, cy = m.c * 0.0f, ch = m.c * h;
  const float bx = m.b * 0.0f, bw = m.b * w, dy = m.d * 0.0f, dh = m.d * h;
  const float x0 = ax + cy + m.tx, x1 = aw + cy + m.tx, x2 = ax + ch + m.tx, x3 = aw + ch + m.tx;
  const float y0 = bx + dy + m.ty, y1 = bw + dy + m.ty, y2 = bx + dh + m.ty, y3 = bw + dh + m.ty;
  const float minX = std::min(std::min(std::min(x0, x1), x2), x3), maxX = std::max(std::max(std::max(x0, x1), x2), x3);
  const float minY = std::min(std::min(std::min(y0, y1), y2), y3), maxY = std::max(std::max(std::max(y0, y1), y2), y3);
  return {std::max(floorWithin(minX), clip_.x0), std::max(floorWithin(minY), clip_.y0),
          std::min(ceilWithin(minX + (maxX - minX)), clip_.x1), std::min(ceilWithin(minY + (maxY - minY)), clip_.y1)};
}

bool Compositor::placeTexture(const Texture2D* texture, const Rect& src, const Affine& quadToWorld, bool flipX,
                              bool flipY, PlacedTexture& out) const {
  const float qw = src.size.width, qh = src.size.height;
  if (!texture || !(qw > 0 && qh > 0)) return false;
  // The texels sampled: the source rectangle in whole texels, kept inside the texture.
  const int tw = texture->width(), th = texture->height();
  out.cx0 = texelEdge(src.getMinX(), tw);
  out.cy0 = texelEdge(src.getMinY(), th);
  const int cx1 = texelEdge(src.getMaxX(), tw);
  const int cy1 = texelEdge(src.getMaxY(), th);
  out.cw = cx1 - out.cx0;
  out.ch = cy1 - out.cy0;
  if (out.cw <= 0 || out.ch <= 0) return false;
  // Texel space: (u, v) from the top-left of the sampled rectangle, v down. The quad's local space has
  // its origin at the bottom-left of the source rectangle, y up; flips mirror inside the quad.
  const float ox = static_cast<float>(out.cx0) - src.getMinX(), oy = static_cast<float>(out.cy0) - src.getMinY();
  const Affine texelToLocal{flipX ? -1.0f : 1.0f, 0, 0, flipY ? 1.0f : -1.0f, flipX ? qw - ox : ox,
                            flipY ? oy : qh - oy};
  out.toDevice = device_ * quadToWorld * texelToLocal;
  const float det = out.toDevice.a * out.toDevice.d - out.toDevice.b * out.toDevice.c;
  if (!(std::fabs(det) > 1e-12f)) return false;
  out.bounds = quadBounds(out.toDevice, static_cast<float>(out.cw), static_cast<float>(out.ch));
  return !out.bounds.empty();
}

span::Box Compositor::textureBox(const Texture2D* texture, const Rect& src, const Affine& quadToWorld, bool flipX,
                                 bool flipY) const {
  PlacedTexture placed;
  return placeTexture(texture, src, quadToWorld, flipX, flipY, placed) ? placed.bounds : span::Box{};
}

span::Box Compositor::texelsBox(const Texture2D* texture, const Rect& src, const Affine& quadToWorld, bool flipX,
                                bool flipY, const span::Box& texels) const {
  PlacedTexture placed;
  if (texels.empty() || !placeTexture(texture, src, quadToWorld, flipX, flipY, placed)) return {};
  // A pixel's bilinear footprint holds the two texels around its sample point (edges clamp inward), so a
  // texel reaches the pixels that map within one texel of it; one more pixel covers the rounding.
  const Rect around(static_cast<float>(texels.x0 - placed.cx0 - 1), static_cast<float>(texels.y0 - placed.cy0 - 1),
                    static_cast<float>(texels.x1 - texels.x0 + 2), static_cast<float>(texels.y1 - texels.y0 + 2));
  const Rect r = placed.toDevice.applyRect(around);
  const auto lo = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -1e8f, 1e8f))) - 1; };
  const auto hi = [](float v) { return static_cast<int>(std::ceil(std::clamp(v, -1e8f, 1e8f))) + 1; };
  return span::Box{lo(r.getMinX()), lo(r.getMinY()), hi(r.getMaxX()), hi(r.getMaxY())}.intersect(placed.bounds);
}

Compositor::Route Compositor::routeFor(const PlacedTexture& placed, const Texture2D* texture, Color4B color,
                                       BlendFunc& blend) const {
  // An opaque picture at full opacity has alpha 255 everywhere, where these pairs are plain OVER.
  if (texture->isOpaque() && color.a == 255 && blend.src == kBlendSrcAlpha && blend.dst == kBlendOneMinusSrcAlpha)
    blend = BlendFunc::normal();
  Route r;
  r.toTexel = placed.toDevice.inverse();
  const Affine& toTexel = r.toTexel;
  const bool white = color.r == 255 && color.g == 255 && color.b == 255;
  pixman_op_t op = PIXMAN_OP_OVER;
  r.upright = axisAligned(toTexel);
  // The rest only matters for a draw pixman can take (most span draws are tinted or turned).
  if (policy_ != PathPolicy::SpanOnly && white && r.upright && pixmanOp(blend, op)) {
    const bool unitScale = std::fabs(std::fabs(toTexel.a) - 1) < 1e-6 && std::fabs(std::fabs(toTexel.d) - 1) < 1e-6;
    r.centres = unitScale && nearInteger(toTexel.tx, r.rx) && nearInteger(toTexel.ty, r.ry);
    r.blit = r.centres && toTexel.a > 0 && toTexel.d > 0;
    r.pixman = r.centres || policy_ == PathPolicy::PreferPixman || !spanBeatsPixmanBilinear(blend);
  }
  r.op = op;
  return r;
}

bool Compositor::leftClipMatters(const Texture2D* texture, const Rect& src, const Affine& quadToWorld, Color4B color,
                                 BlendFunc blend, bool flipX, bool flipY) const {
  PlacedTexture placed;
  if (!texture || !placeTexture(texture, src, quadToWorld, flipX, flipY, placed)) return false;  // draws nothing
  // A blit copies texel to pixel and a clear fills: each pixel on its own. The span path steps its
  // positions from the target's origin, so it does not depend on the clip either, but it is still counted
  // here, as are pixman's transformed paths, which are not relied on: a cautious answer only widens damage.
  const Route r = routeFor(placed, texture, color, blend);
  return !(r.pixman && (r.blit || r.op == PIXMAN_OP_CLEAR));
}

void Compositor::drawTexture(const Texture2D* texture, const Rect& src, const Affine& quadToWorld, Color4B color,
                             BlendFunc blend, bool flipX, bool flipY) {
  PlacedTexture placed;
  if (!texture || clip_.empty() || (blend.src == kBlendZero && blend.dst == kBlendOne) ||
      !placeTexture(texture, src, quadToWorld, flipX, flipY, placed)) {
    ++stats_.skippedDraws;
    return;
  }
  const int tw = texture->width(), cx0 = placed.cx0, cy0 = placed.cy0, cw = placed.cw, ch = placed.ch;
  const span::Box& bounds = placed.bounds;
  PixmanTexture& cache = cacheFor(texture);
  if ((color.a == 0 || isTransparent(texture, cache)) && keepsDestinationOnZero(blend)) {
    ++stats_.skippedDraws;
    return;
  }
  touched_ = unite(touched_, bounds);
  const Route route = routeFor(placed, texture, color, blend);
  const Affine& toTexel = route.toTexel;
  pixman_op_t op = static_cast<pixman_op_t>(route.op);
  if (route.pixman) {
    const span::Box cover = span::axisAlignedCoverage(toTexel, static_cast<float>(cw), static_cast<float>(ch), bounds);
    if (cover.empty()) {
      ++stats_.skippedDraws;
      return;
    }
    ++stats_.pixmanDraws;
    const int w = cover.x1 - cover.x0, h = cover.y1 - cover.y0;
    if (op == PIXMAN_OP_CLEAR) {
      pixman_fill(pixels_, stride_, 32, cover.x0, cover.y0, w, h, 0);
      return;
    }
    if (op == PIXMAN_OP_OVER && texture->isOpaque() && color.a == 255) op = PIXMAN_OP_SRC;
    pixman_image_t* img = imageFor(texture, cache, cx0, cy0, cw, ch);
    if (!img) return;
    pixman_image_t* mask = color.a == 255 ? nullptr : opacityMask(color.a);
    if (route.blit) {
      // Texel centres on pixel centres: a plain blit.
      pixman_image_set_transform(img, nullptr);
      pixman_image_set_filter(img, PIXMAN_FILTER_NEAREST, nullptr, 0);
      pixman_image_composite32(op, img, mask, image_, cover.x0 + static_cast<int>(route.rx), cover.y0 + static_cast<int>(route.ry),
                               0, 0, cover.x0, cover.y0, w, h);
      return;
    }
    pixman_transform_t t;
    t.matrix[0][0] = toFixed(toTexel.a);
    t.matrix[0][1] = toFixed(toTexel.c);
    t.matrix[0][2] = toFixed(toTexel.tx);
    t.matrix[1][0] = toFixed(toTexel.b);
    t.matrix[1][1] = toFixed(toTexel.d);
    t.matrix[1][2] = toFixed(toTexel.ty);
    t.matrix[2][0] = 0;
    t.matrix[2][1] = 0;
    t.matrix[2][2] = pixman_fixed_1;
    pixman_image_set_transform(img, &t);
    pixman_image_set_filter(img, route.centres ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // Edge texels repeat outward, as the span path clamps: neighbours in a sprite sheet never bleed in.
    pixman_image_set_repeat(img, PIXMAN_REPEAT_PAD);
    // With the source origin equal to the destination origin pixman samples at the transformed pixel
    // centre, exactly what toTexel describes.
    pixman_image_composite32(op, img, mask, image_, cover.x0, cover.y0, 0, 0, cover.x0, cover.y0, w, h);
    return;
  }
  ++stats_.spanDraws;
  const std::ptrdiff_t origin = static_cast<std::ptrdiff_t>(cy0) * tw + cx0;
  const uint8_t* footprints = footprintsFor(texture, cache);
  const uint32_t* table = route.upright ? nullptr : footprintTableFor(texture, cache, cx0, cy0, cw, ch);
  const span::Source source{cache.data + origin, tw, cw, ch, footprints ? footprints + origin : nullptr, table};
  if (!(color == tintColor_)) {  // draws in a row mostly share their colour
    tintColor_ = color;
    tint_ = span::Tint::premultiplied(color);
  }
  span::drawQuad(target(), bounds, toTexel, static_cast<float>(cw), static_cast<float>(ch), &source, 0, tint_,
                 span::opFor(blend), blend);
}

bool Compositor::placeFill(const Rect& rect, const Affine& toWorld, Affine& toDevice, span::Box& bounds) const {
  if (!(rect.size.width > 0 && rect.size.height > 0)) return false;
  toDevice = device_ * toWorld * Affine::translation(rect.origin.x, rect.origin.y);
  const float det = toDevice.a * toDevice.d - toDevice.b * toDevice.c;
  bounds = quadBounds(toDevice, rect.size.width, rect.size.height);
  return std::fabs(det) > 1e-12f && !bounds.empty();
}

span::Box Compositor::fillBox(const Rect& rect, const Affine& toWorld) const {
  Affine toDevice;
  span::Box bounds;
  return placeFill(rect, toWorld, toDevice, bounds) ? bounds : span::Box{};
}

void Compositor::fillRect(const Rect& rect, const Affine& toWorld, Color4B color, BlendFunc blend) {
  if (blend.src == kBlendSrcAlpha) blend.src = kBlendOne;  // the premultiplication applied it
  const uint32_t p = premultiply(color);
  if (clip_.empty() || !(rect.size.width > 0 && rect.size.height > 0) ||
      (blend.src == kBlendZero && blend.dst == kBlendOne) || (p == 0 && keepsDestinationOnZero(blend))) {
    ++stats_.skippedDraws;
    return;
  }
  Affine toDevice;
  span::Box bounds;
  if (!placeFill(rect, toWorld, toDevice, bounds)) {
    ++stats_.skippedDraws;
    return;
  }
  touched_ = unite(touched_, bounds);
  const Affine inv = toDevice.inverse();
  pixman_op_t op;
  if (policy_ != PathPolicy::SpanOnly && axisAligned(inv) && pixmanOp(blend, op)) {
    const span::Box cover = span::axisAlignedCoverage(inv, rect.size.width, rect.size.height, bounds);
    if (cover.empty()) {
      ++stats_.skippedDraws;
      return;
    }
    ++stats_.pixmanDraws;
    if (op == PIXMAN_OP_OVER && (p >> 24) == 255) op = PIXMAN_OP_SRC;
    const pixman_color_t c{static_cast<uint16_t>(((p >> 16) & 0xFF) * 257), static_cast<uint16_t>(((p >> 8) & 0xFF) * 257),
                           static_cast<uint16_t>((p & 0xFF) * 257), static_cast<uint16_t>((p >> 24) * 257)};
    const pixman_box32_t box{cover.x0, cover.y0, cover.x1, cover.y1};
    pixman_image_fill_boxes(op, image_, &c, 1, &box);
    return;
  }
  ++stats_.spanDraws;
  span::drawQuad(target(), bounds, inv, rect.size.width, rect.size.height, nullptr, p, span::Tint{},
                 span::opFor(blend), blend);
}

void Compositor::pushScissor(const Rect& worldRect) {
  clipStack_.push_back(clip_);
  // Pixels whose centres lie inside the rectangle.
  const Rect r = device_.applyRect(worldRect);
  const auto edge = [](float v) { return static_cast<int>(std::ceil(std::clamp(v, -1e8f, 1e8f) - 0.5f)); };
  clip_ = clip_.intersect({edge(r.getMinX()), edge(r.getMinY()), edge(r.getMaxX()), edge(r.getMaxY())});
}

void Compositor::popScissor() {
  if (clipStack_.empty()) return;
  clip_ = clipStack_.back();
  clipStack_.pop_back();
}

}  // namespace engine
