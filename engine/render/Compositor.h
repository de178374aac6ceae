#pragma once
// The CPU compositor: draws the scene graph into a premultiplied a8r8g8b8 framebuffer (one uint32 per
// pixel, rows top to bottom). Design points (origin bottom-left, y up) are stretched onto the whole
// target; a render texture's compositor maps one point to one pixel, its bottom-left at the origin.
//
// Two paths. Fills, clears and draws without rotation or shear go through pixman, whose SIMD fast paths
// blit and scale well. Rotated and sheared sprites go through our span path (SpanRaster.h), which visits
// only the pixels inside the quad; pixman's general affine path samples the whole bounding box, several
// times slower for the rotating sprites the game is full of.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Types.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpanRaster.h"

union pixman_image;

namespace engine {

class Compositor : public Renderer {
 public:
  // Owns a framebuffer of `width` x `height` pixels, cleared to opaque black.
  explicit Compositor(int width = 640, int height = 960);
  // Draws into pixels someone else owns (a render texture's); `stride` counts pixels.
  Compositor(uint32_t* pixels, int width, int height, int stride);
  ~Compositor() override;
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  int stride() const { return stride_; }
  uint32_t* pixels() { return pixels_; }
  const uint32_t* pixels() const { return pixels_; }
  // One pixel (x right, y down from the top-left) as red, green, blue, alpha bytes, premultiplied as
  // stored; all zero outside the target.
  std::array<uint8_t, 4> pixelRGBA(int x, int y) const;

  // The design-space size stretched onto the whole target (default: the target's size in pixels).
  void setDesignSize(Size size);
  Size getDesignSize() const { return design_; }
  // World (design points) to target pixels.
  const Affine& worldToDevice() const { return device_; }

  // beginFrame() clears to this colour (straight alpha; default opaque black).
  void setClearColor(Color4B c) { clearColor_ = c; }
  Color4B getClearColor() const { return clearColor_; }
  void beginFrame() override;
  void endFrame() override {}
  // Fills the whole target with a straight-alpha colour, ignoring the scissor.
  void clear(Color4B c);
  // Fills the pixels of `box` (half-open, clipped to the target), ignoring the scissor.
  void clear(Color4B c, const span::Box& box);

  void drawTexture(const Texture2D* texture, const Rect& src, const Affine& quadToWorld, Color4B color,
                   BlendFunc blend, bool flipX, bool flipY) override;
  void fillRect(const Rect& rect, const Affine& toWorld, Color4B color, BlendFunc blend) override;
  void pushScissor(const Rect& worldRect) override;
  void popScissor() override;
  // Drops every pushed scissor.
  void resetScissor();
  // The current clip in pixels (half-open).
  span::Box clipBox() const { return clip_; }
  // Drops every pushed scissor and clips to `box` (a replayed draw gets back the clip it had).
  void setClipBox(const span::Box& box);

  // The pixels a drawTexture or fillRect with these arguments may touch under the current clip (empty
  // when it would draw nothing). Exactly the box the draw itself works in.
  span::Box textureBox(const Texture2D* texture, const Rect& src, const Affine& quadToWorld, bool flipX,
                       bool flipY) const;
  span::Box fillBox(const Rect& rect, const Affine& toWorld) const;
  // The pixels of a drawTexture with these arguments whose samples can read any texel of `texels` (the
  // texture's pixels, rows from the top), within the draw's box: where a change of those texels shows.
  span::Box texelsBox(const Texture2D* texture, const Rect& src, const Affine& quadToWorld, bool flipX, bool flipY,
                      const span::Box& texels) const;

  // Whether a drawTexture with these arguments may give a pixel another value when the clip's left edge
  // cuts into the draw; answered cautiously (every draw but a blit or a clear). Rows never matter, nor
  // right edges, nor left edges at or before the draw's box. Fills never depend on it.
  bool leftClipMatters(const Texture2D* texture, const Rect& src, const Affine& quadToWorld, Color4B color,
                       BlendFunc blend, bool flipX, bool flipY) const;

  // A box holding every pixel drawn, filled or cleared since the last call (empty: none), and starts over.
  span::Box takeTouched();

  // Auto picks pixman or the span path per draw by what is fastest here. PreferPixman uses pixman for
  // every draw it can express exactly; SpanOnly sends every textured draw and fill through the span
  // path. Tests compare the two; benchmarks measure them.
  enum class PathPolicy { Auto, PreferPixman, SpanOnly };
  void setPathPolicy(PathPolicy p) { policy_ = image_ ? p : PathPolicy::SpanOnly; }

  struct Stats {
    uint64_t pixmanDraws = 0;
    uint64_t spanDraws = 0;
    uint64_t skippedDraws = 0;  // nothing to draw: clipped away, invisible or a no-op blend
  };
  const Stats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

 private:
  void attach(uint32_t* pixels, int width, int height, int stride);
  span::Target target() const { return {pixels_, stride_}; }
  // Where a texture draw lands: the whole texels sampled, their map to pixels and the pixels touched.
  struct PlacedTexture {
    int cx0 = 0, cy0 = 0, cw = 0, ch = 0;
    Affine toDevice;
    span::Box bounds;
  };
  bool placeTexture(const Texture2D* texture, const Rect& src, const Affine& quadToWorld, bool flipX, bool flipY,
                    PlacedTexture& out) const;
  bool placeFill(const Rect& rect, const Affine& toWorld, Affine& toDevice, span::Box& bounds) const;
  // The path a placed texture draw takes; simplifies `blend` for opaque pictures first.
  struct Route {
    bool pixman = false;   // else the span path
    bool centres = false;  // texel centres fall on pixel centres
    bool blit = false;     // ... unmirrored: a plain blit
    bool upright = false;  // toTexel has no rotation or shear
    int op = 0;            // the pixman operator
    double rx = 0, ry = 0;
    Affine toTexel;
  };
  Route routeFor(const PlacedTexture& placed, const Texture2D* texture, Color4B color, BlendFunc& blend) const;
  // Pixels touched by the quad [0,w] x [0,h] under `toDevice`, within the clip (conservative).
  span::Box quadBounds(const Affine& toDevice, float w, float h) const;

  std::vector<uint32_t> owned_;
  uint32_t* pixels_ = nullptr;
  int width_ = 0, height_ = 0, stride_ = 0;
  pixman_image* image_ = nullptr;
  Size design_;
  Affine device_;
  Color4B clearColor_{0, 0, 0, 255};
  span::Box clip_;
  std::vector<span::Box> clipStack_;
  PathPolicy policy_ = PathPolicy::Auto;
  Stats stats_;
  span::Box touched_;
  Color4B tintColor_{255, 255, 255, 255};  // the last textured span draw's colour ...
  span::Tint tint_;                        // ... as its tint
};

}  // namespace engine
