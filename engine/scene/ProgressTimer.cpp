/*
 * Draws a part of a sprite's texture as a progress bar. The percentage, midpoint and change rate
 * give shownRect() a rectangle in the timer's space; draw() converts it to fractions of the
 * content size and then to texture pixels. The sprite is kept as a source of texture, flips,
 * blending and tint, and its own position, scale and rotation play no part.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <tuple>
#include <utility>

namespace engine {
namespace {

float clamp01(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }  // NaN -> 0

struct Span {
  float lo, hi;  // fractions 0..1 of one axis
};

// The shown part of one axis: the whole axis when it does not change, else a part of length `alpha`
// placed around the midpoint so that it grows away from it.
Span axisSpan(float midpoint, float rate, float alpha) {
  // Rate 1 gives a length of alpha, rate 0 gives 1. With midpoint 0.5, rate 1 and alpha 0.4 the
  // span runs from 0.5 * 0.6 = 0.3 to 0.5 + 0.5 * 0.4 = 0.7.
  const float length = 1.0f - rate + rate * alpha;
  return {midpoint * (1.0f - length), midpoint + (1.0f - midpoint) * length};
}

}  // namespace

ProgressTimer::ProgressTimer() { setAnchorPoint({0.5f, 0.5f}); }

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return createObject<ProgressTimer>(sprite); }

bool ProgressTimer::init(Sprite* sprite) {
  setSprite(sprite);
  return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
  sprite_ = sprite;
  // The size is read once here, so later changes to the sprite's size don't reach the timer.
  setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float p) {
  percentage_ = p >= 0 ? std::min(p, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(Vec2 m) { midpoint_ = {clamp01(m.x), clamp01(m.y)}; }

void ProgressTimer::setBarChangeRate(Vec2 r) { rate_ = {clamp01(r.x), clamp01(r.y)}; }

Rect ProgressTimer::shownRect() const {
  const float alpha = percentage_ / 100.0f;
  // Needed for an axis with rate 0, which would otherwise stay whole; with rate (0, 0) the full
  // sprite would show at 0 %.
  if (alpha <= 0) return Rect();
  const Span sx = axisSpan(midpoint_.x, rate_.x, alpha), sy = axisSpan(midpoint_.y, rate_.y, alpha);
  const Size s = getContentSize();
  return Rect(sx.lo * s.width, sy.lo * s.height, (sx.hi - sx.lo) * s.width, (sy.hi - sy.lo) * s.height);
}

void ProgressTimer::draw(Renderer& renderer, const Affine& nodeToWorld) {
  if (!sprite_ || !sprite_->getTexture()) return;
  const uint8_t a = static_cast<uint8_t>(getDisplayedOpacity() * sprite_->getDisplayedOpacity() / 255);
  const Rect tex = sprite_->getTextureRect();
  const Size size = getContentSize();
  const Rect shown = shownRect();
  // The size checks also guard the divisions by size and tex below.
  if (a == 0 || shown.size.width <= 0 || shown.size.height <= 0 || tex.size.width <= 0 || tex.size.height <= 0 ||
      size.width <= 0 || size.height <= 0)
    return;

  // Fractions of the sprite, y up; texture rows run down, and a flip mirrors which texels are shown.
  float fx0 = shown.getMinX() / size.width, fx1 = shown.getMaxX() / size.width;
  float fy0 = shown.getMinY() / size.height, fy1 = shown.getMaxY() / size.height;
  // The pair is built from the old values before either is assigned. A shown part of 0..0.25 on a
  // flipped sprite takes its texels from 0.75..1.
  if (sprite_->isFlipX()) std::tie(fx0, fx1) = std::pair(1 - fx1, 1 - fx0);
  if (sprite_->isFlipY()) std::tie(fy0, fy1) = std::pair(1 - fy1, 1 - fy0);
  // The top edge of the part becomes the first row: for a texture rectangle 40 high, fractions
  // 0..0.25 give an offset of 30 and a height of 10.
  const Rect src(tex.origin.x + fx0 * tex.size.width, tex.origin.y + (1 - fy1) * tex.size.height,
                 (fx1 - fx0) * tex.size.width, (fy1 - fy0) * tex.size.height);

  // Scales texture pixels to points: a 100 pixel wide texture on a 200 point wide timer gives 2,
  // so 25 source pixels cover 50 points. The shift comes from the unflipped rectangle, so a flip
  // changes the texels but not the place.
  const Affine quad = nodeToWorld * Affine::translation(shown.origin.x, shown.origin.y) *
                      Affine::scaling(size.width / tex.size.width, size.height / tex.size.height);
  const Color3B mine = getDisplayedColor(), theirs = sprite_->getDisplayedColor();
  const Color4B color{static_cast<uint8_t>(mine.r * theirs.r / 255), static_cast<uint8_t>(mine.g * theirs.g / 255),
                      static_cast<uint8_t>(mine.b * theirs.b / 255), a};
  renderer.drawTexture(sprite_->getTexture(), src, quad, color, sprite_->getBlendFunc(), sprite_->isFlipX(),
                       sprite_->isFlipY());
}

}  // namespace engine
