#include "engine/render/DamageRenderer.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/resources/Texture2D.h"

namespace engine {
namespace {

// Bands closer than this are composited as one: each band costs every draw crossing it a set-up.
constexpr int kMergeGap = 16;

// Float fields compare and hash by their bits: -0 and 0, or two NaNs, count as different draws, which
// costs at most a redraw.
uint32_t bits(float v) { return std::bit_cast<uint32_t>(v); }

uint64_t mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

bool sameRect(const Rect& a, const Rect& b) {
  return bits(a.origin.x) == bits(b.origin.x) && bits(a.origin.y) == bits(b.origin.y) &&
         bits(a.size.width) == bits(b.size.width) && bits(a.size.height) == bits(b.size.height);
}

bool sameAffine(const Affine& a, const Affine& b) {
  return bits(a.a) == bits(b.a) && bits(a.b) == bits(b.b) && bits(a.c) == bits(b.c) && bits(a.d) == bits(b.d) &&
         bits(a.tx) == bits(b.tx) && bits(a.ty) == bits(b.ty);
}

bool sameBox(const span::Box& a, const span::Box& b) {
  return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1;
}

}  // namespace

bool DamageRenderer::Command::sameShape(const Command& o) const {
  return shape == o.shape && texture == o.texture && sameRect(rect, o.rect) && sameAffine(transform, o.transform) &&
         color == o.color && blend == o.blend && flipX == o.flipX && flipY == o.flipY && sameBox(clip, o.clip);
}

bool DamageRenderer::Command::sameDraw(const Command& o) const { return version == o.version && sameShape(o); }

span::Box DamageRenderer::damageBounds() const {
  if (bands_.empty()) return {};
  return {bands_.front().x0, bands_.front().y0, bands_.back().x1, bands_.back().y1};
}

void DamageRenderer::beginFrame() {
  current_.clear();
  inFrame_ = true;
  target_.resetScissor();
  const Color4B clear = target_.getClearColor();
  const Size design = target_.getDesignSize();
  if (!(clear == clearColor_) || !(design == designSize_)) all_ = true;
  clearColor_ = clear;
  designSize_ = design;
}

void DamageRenderer::showingScene(uint64_t serial, bool transition) {
  if (transition || serial != scene_) all_ = true;
  scene_ = serial;
}

void DamageRenderer::record(Command c) {
  uint64_t h = reinterpret_cast<uintptr_t>(c.texture);
  for (float f : {c.rect.origin.x, c.rect.origin.y, c.rect.size.width, c.rect.size.height, c.transform.a, c.transform.b,
                  c.transform.c, c.transform.d, c.transform.tx, c.transform.ty})
    h = mix(h, bits(f));
  h = mix(h, (static_cast<uint64_t>(c.color.r) << 24) | (c.color.g << 16) | (c.color.b << 8) | c.color.a);
  h = mix(h, (static_cast<uint64_t>(c.blend.src) << 32) | c.blend.dst);
  h = mix(h, (c.flipX ? 1u : 0u) | (c.flipY ? 2u : 0u));
  h = mix(h, (static_cast<uint64_t>(static_cast<uint32_t>(c.clip.x0)) << 32) | static_cast<uint32_t>(c.clip.y0));
  h = mix(h, (static_cast<uint64_t>(static_cast<uint32_t>(c.clip.x1)) << 32) | static_cast<uint32_t>(c.clip.y1));
  c.shape = h;
  c.hash = mix(h, c.version);
  current_.push_back(c);
}

void DamageRenderer::drawTexture(const Texture2D* texture, const Rect& src, const Affine& quadToWorld, Color4B color,
                                 BlendFunc blend, bool flipX, bool flipY) {
  if (!texture) return;  // draws nothing
  Command c;
  c.texture = texture;
  c.version = texture->version();
  c.rect = src;
  c.transform = quadToWorld;
  c.color = color;
  c.blend = blend;
  c.flipX = flipX;
  c.flipY = flipY;
  c.clip = target_.clipBox();
  c.box = target_.textureBox(texture, src, quadToWorld, flipX, flipY);
  record(c);
}

void DamageRenderer::fillRect(const Rect& rect, const Affine& toWorld, Color4B color, BlendFunc blend) {
  Command c;
  c.rect = rect;
  c.transform = toWorld;
  c.color = color;
  c.blend = blend;
  c.clip = target_.clipBox();
  c.box = target_.fillBox(rect, toWorld);
  record(c);
}

// The clip is the target's own, so recorded boxes round exactly as its draws do.
void DamageRenderer::pushScissor(const Rect& worldRect) { target_.pushScissor(worldRect); }
void DamageRenderer::popScissor() { target_.popScissor(); }

void DamageRenderer::endFrame() {
  if (!inFrame_) return;
  inFrame_ = false;
  bands_.clear();
  if (!all_) findDamage();
  if (!all_) mergeBands();
  if (all_) bands_.assign(1, span::Box{0, 0, target_.width(), target_.height()});
  replay();
  ++stats_.frames;
  if (all_) ++stats_.fullFrames;
  if (bands_.empty()) ++stats_.unchangedFrames;
  for (const span::Box& b : bands_) stats_.damagedPixels += static_cast<uint64_t>(b.y1 - b.y0) * target_.width();
  all_ = false;
  std::swap(previous_, current_);
}

void DamageRenderer::addDamage(const span::Box& box) {
  if (box.empty()) return;
  bands_.push_back({0, box.y0, target_.width(), box.y1});
}

// The draws kept are the longest sequence of identical draws that both frames make in the same order
// (after the common start and end, which are the usual case): a longest increasing subsequence over the
// old positions of the new draws, each new draw paired with the first unpaired identical old one.
void DamageRenderer::findDamage() {
  const std::vector<Command>& o = previous_;
  const std::vector<Command>& n = current_;
  size_t start = 0;
  while (start < o.size() && start < n.size() && o[start].sameDraw(n[start])) ++start;
  size_t oEnd = o.size(), nEnd = n.size();
  while (oEnd > start && nEnd > start && o[oEnd - 1].sameDraw(n[nEnd - 1])) {
    --oEnd;
    --nEnd;
  }
  if (start == oEnd && start == nEnd) return;
  const int om = static_cast<int>(oEnd - start), nm = static_cast<int>(nEnd - start);

  // Pairs each unpaired new draw with the first unpaired old one that has its key and `same` accepts;
  // old draws sorted by key, so a new draw finds its twins by binary search.
  used_.assign(static_cast<size_t>(om), 0);
  candidate_.assign(static_cast<size_t>(nm), -1);
  soft_.assign(static_cast<size_t>(nm), 0);
  const auto pairUp = [&](auto key, auto same, char soft) {
    byHash_.clear();
    for (int i = 0; i < om; ++i)
      if (!used_[static_cast<size_t>(i)]) byHash_.emplace_back(key(o[start + static_cast<size_t>(i)]), i);
    std::sort(byHash_.begin(), byHash_.end());
    for (int j = 0; j < nm && !byHash_.empty(); ++j) {
      const Command& c = n[start + static_cast<size_t>(j)];
      if (candidate_[static_cast<size_t>(j)] >= 0) continue;
      auto it = std::lower_bound(byHash_.begin(), byHash_.end(), std::make_pair(key(c), -1));
      for (; it != byHash_.end() && it->first == key(c); ++it) {
        const int i = it->second;
        if (!used_[static_cast<size_t>(i)] && same(o[start + static_cast<size_t>(i)], c)) {
          used_[static_cast<size_t>(i)] = 1;
          candidate_[static_cast<size_t>(j)] = i;
          soft_[static_cast<size_t>(j)] = soft;
          break;
        }
      }
    }
  };
  pairUp([](const Command& c) { return c.hash; }, [](const Command& a, const Command& b) { return a.sameDraw(b); }, 0);
  // A draw of a texture that changed since (a render texture drawn into) pairs with its old self when
  // nothing else differs; it then damages only where the changed texels show.
  pairUp([](const Command& c) { return c.shape; },
         [](const Command& a, const Command& b) { return a.texture && a.sameShape(b); }, 1);

  // Longest strictly increasing run of candidates (patience sorting with back links).
  tails_.clear();
  links_.assign(static_cast<size_t>(nm), -1);
  for (int j = 0; j < nm; ++j) {
    const int v = candidate_[static_cast<size_t>(j)];
    if (v < 0) continue;
    auto it = std::lower_bound(tails_.begin(), tails_.end(), v,
                               [this](int tailJ, int value) { return candidate_[static_cast<size_t>(tailJ)] < value; });
    if (it != tails_.begin()) links_[static_cast<size_t>(j)] = *(it - 1);
    if (it == tails_.end()) tails_.push_back(j);
    else *it = j;
  }
  kept_.assign(static_cast<size_t>(nm), 0);
  used_.assign(static_cast<size_t>(om), 0);  // now: old draws kept
  for (int j = tails_.empty() ? -1 : tails_.back(); j >= 0; j = links_[static_cast<size_t>(j)]) {
    kept_[static_cast<size_t>(j)] = 1;
    used_[static_cast<size_t>(candidate_[static_cast<size_t>(j)])] = 1;
  }
  for (int j = 0; j < nm; ++j) {
    const Command& c = n[start + static_cast<size_t>(j)];
    if (!kept_[static_cast<size_t>(j)]) {
      addDamage(c.box);
    } else if (soft_[static_cast<size_t>(j)]) {
      const Command& was = o[start + static_cast<size_t>(candidate_[static_cast<size_t>(j)])];
      Texture2D::TexelBox changed;
      if (c.texture->version() == c.version && c.texture->changedSince(was.version, changed)) {
        target_.setClipBox(c.clip);
        addDamage(target_.texelsBox(c.texture, c.rect, c.transform, c.flipX, c.flipY,
                                    {changed.x0, changed.y0, changed.x1, changed.y1}));
      } else {
        addDamage(c.box);  // where the old and new draws touch: the same box
      }
    }
  }
  for (int i = 0; i < om; ++i)
    if (!used_[static_cast<size_t>(i)]) addDamage(o[start + static_cast<size_t>(i)].box);
  target_.resetScissor();
}

void DamageRenderer::mergeBands() {
  if (bands_.empty()) return;
  std::sort(bands_.begin(), bands_.end(), [](const span::Box& a, const span::Box& b) { return a.y0 < b.y0; });
  size_t out = 0;
  int rows = 0;
  for (size_t i = 1; i < bands_.size(); ++i) {
    if (bands_[i].y0 <= bands_[out].y1 + kMergeGap) {
      bands_[out].y1 = std::max(bands_[out].y1, bands_[i].y1);
    } else {
      rows += bands_[out].y1 - bands_[out].y0;
      bands_[++out] = bands_[i];
    }
  }
  rows += bands_[out].y1 - bands_[out].y0;
  bands_.resize(out + 1);
  // Mostly damaged: one pass over everything is cheaper than many bands.
  if (rows * 4 >= target_.height() * 3) all_ = true;
}

void DamageRenderer::replay() {
  if (bands_.empty()) return;
  for (const span::Box& b : bands_) target_.clear(clearColor_, b);
  for (const Command& c : current_) {
    if (c.box.empty()) continue;
    // Bands are sorted and disjoint: the first one below the draw's top, then on while they overlap it.
    auto b = std::upper_bound(bands_.begin(), bands_.end(), c.box.y0,
                              [](int y, const span::Box& band) { return y < band.y1; });
    for (; b != bands_.end() && b->y0 < c.box.y1; ++b) {
      target_.setClipBox(c.clip.intersect(*b));
      if (c.texture) target_.drawTexture(c.texture, c.rect, c.transform, c.color, c.blend, c.flipX, c.flipY);
      else target_.fillRect(c.rect, c.transform, c.color, c.blend);
    }
  }
  target_.resetScissor();
}

}  // namespace engine
