/*
 * Passes each drawing call on to two renderers, full_ and damaged_, so both receive the same
 * stream in the same order between beginFrame() and endFrame(). endFrame() finishes both first,
 * because only then are the two pixel buffers comparable. It then counts the frame, and the first
 * mismatch is recorded as text and as two PNG files.
 */
#include "app/DamageCheck.h"

#include <cstdio>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/resources/PngWriter.h"

namespace app {

void DamageCheck::beginFrame() {
  full_.beginFrame();
  damaged_.beginFrame();
}

void DamageCheck::drawTexture(const engine::Texture2D* texture, const engine::Rect& src,
                              const engine::Affine& quadToWorld, engine::Color4B color, engine::BlendFunc blend,
                              bool flipX, bool flipY) {
  full_.drawTexture(texture, src, quadToWorld, color, blend, flipX, flipY);
  damaged_.drawTexture(texture, src, quadToWorld, color, blend, flipX, flipY);
}

void DamageCheck::fillRect(const engine::Rect& rect, const engine::Affine& toWorld, engine::Color4B color,
                           engine::BlendFunc blend) {
  full_.fillRect(rect, toWorld, color, blend);
  damaged_.fillRect(rect, toWorld, color, blend);
}

void DamageCheck::pushScissor(const engine::Rect& worldRect) {
  full_.pushScissor(worldRect);
  damaged_.pushScissor(worldRect);
}

void DamageCheck::popScissor() {
  full_.popScissor();
  damaged_.popScissor();
}

void DamageCheck::endFrame() {
  full_.endFrame();
  damaged_.endFrame();
  ++frames_;
  const int w = full_.width(), h = full_.height();
  // The cast comes first so that the byte count, four per pixel, is worked out in size_t and not
  // in int.
  if (std::memcmp(full_.pixels(), damagedTarget_.pixels(), static_cast<size_t>(w) * h * 4) == 0) return;
  // Every differing frame is counted, but only the first gets past this line, so later ones can't
  // overwrite its message or pictures.
  if (++differing_ > 1) return;
  // The first difference names its frame and pixel and leaves both pictures beside the run's output.
  for (int i = 0; i < w * h; ++i) {
    if (full_.pixels()[i] == damagedTarget_.pixels()[i]) continue;
    char line[200];
    // Rows lie one after another: with w = 960, index 1925 is pixel (5, 2).
    std::snprintf(line, sizeof line, "frame %llu: pixel (%d, %d) is %08x redrawn in full but %08x with damage",
                  static_cast<unsigned long long>(engine::Director::getInstance()->getTotalFrames()), i % w, i / w,
                  full_.pixels()[i], damagedTarget_.pixels()[i]);
    first_ = line;
    break;
  }
  engine::writePng("damage-full.png", w, h, full_.pixels());
  engine::writePng("damage-partial.png", w, h, damagedTarget_.pixels());
}

}  // namespace app
