#pragma once
// What a node's draw() asks of the compositor. World coordinates are design-space points (y up); the
// compositor maps them onto its target (the 640 x 960 framebuffer or a render texture).
#include <cstdint>

#include "engine/core/Types.h"

namespace engine {

class Texture2D;

// Blend factors, numbered like the GL constants particle files and the game use.
enum BlendFactor : uint32_t {
  kBlendZero = 0,
  kBlendOne = 1,
  kBlendSrcColor = 0x0300,
  kBlendOneMinusSrcColor = 0x0301,
  kBlendSrcAlpha = 0x0302,
  kBlendOneMinusSrcAlpha = 0x0303,
  kBlendDstAlpha = 0x0304,
  kBlendOneMinusDstAlpha = 0x0305,
  kBlendDstColor = 0x0306,
  kBlendOneMinusDstColor = 0x0307,
};

struct BlendFunc {
  uint32_t src = kBlendOne;
  uint32_t dst = kBlendOneMinusSrcAlpha;
  constexpr bool operator==(const BlendFunc&) const = default;
  // Premultiplied "over", the default for every sprite.
  static constexpr BlendFunc normal() { return {kBlendOne, kBlendOneMinusSrcAlpha}; }
  static constexpr BlendFunc additive() { return {kBlendOne, kBlendOne}; }
};

class Renderer {
 public:
  virtual ~Renderer() = default;
  // Bracket one frame of the running scene (the compositor clears its framebuffer in beginFrame).
  virtual void beginFrame() {}
  virtual void endFrame() {}
  // Called after beginFrame with the running scene's serial number (a new one at every scene switch)
  // and whether a transition is playing. A renderer that redraws only what changed redraws the whole
  // target when the scene is another one or a transition plays.
  virtual void showingScene(uint64_t /*serial*/, bool /*transition*/) {}
  // Draws the pixel rectangle `src` of `texture` (pixels, origin top-left) as a quad. `quadToWorld` maps
  // the quad's local space — (0,0) bottom-left to (src.width, src.height) top-right, in points — to world.
  // `color` tints (rgb) and fades (a) the texels; flips mirror the texels inside the quad.
  virtual void drawTexture(const Texture2D* texture, const Rect& src, const Affine& quadToWorld, Color4B color,
                           BlendFunc blend, bool flipX, bool flipY) = 0;
  // Fills the local rectangle `rect` mapped by `toWorld` with a straight-alpha colour.
  virtual void fillRect(const Rect& rect, const Affine& toWorld, Color4B color, BlendFunc blend) = 0;
  // Restricts drawing to the intersection of `worldRect` and the current clip until the matching pop.
  virtual void pushScissor(const Rect& worldRect) = 0;
  virtual void popScissor() = 0;
};

}  // namespace engine
