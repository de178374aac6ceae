/*
 * Turns a UTF-8 string and a bitmap font into textured quads that draw() sends to the renderer.
 * init() loads the font before it calls setString(), because layout() needs the metrics. Each text
 * change rebuilds the quads and the content size in layout(), so draw() only reads them and adds
 * the current colour and opacity. Without a font or text, the size is zero and nothing is drawn.
 */
#include "engine/scene/Label.h"

#include <algorithm>

#include "engine/core/Utf8.h"

namespace engine {
namespace {

// Malformed UTF-8 yields U+FFFD, which fonts rarely have, so it is skipped like any missing character.
std::vector<uint32_t> decodeUtf8(const std::string& s) {
  std::vector<uint32_t> out;
  out.reserve(s.size());
  // The loop has no increment of its own: nextCodePoint() moves i past the bytes it consumed.
  for (size_t i = 0; i < s.size();) out.push_back(static_cast<uint32_t>(nextCodePoint(s, i)));
  return out;
}

}  // namespace

Label::Label() { setAnchorPoint({0.5f, 0.5f}); }

Label* Label::create(const std::string& text, const std::string& fntFile) {
  return createObject<Label>(text, fntFile);
}

bool Label::init(const std::string& text, const std::string& fntFile) {
  fntFile_ = fntFile;
  font_ = loadBMFontFile(fntFile);
  setString(text);
  return true;
}

void Label::setString(const std::string& text) {
  text_ = text;
  layout();
}

void Label::layout() {
  quads_.clear();
  if (!font_ || text_.empty()) {
    setContentSize(Size(0, 0));
    return;
  }
  const BMFont& f = font_->font;
  struct Placed {
    Rect src;
    float x;
    int line;
    int yoffset;
    int page;
  };
  std::vector<Placed> placed;
  int line = 0;
  float pen = 0, widest = 0;
  uint32_t prev = 0;
  bool havePrev = false;
  for (uint32_t cp : decodeUtf8(text_)) {
    if (cp == '\n') {
      widest = std::max(widest, pen);
      pen = 0;
      // Kerning doesn't reach across a line break, so the first glyph of the new line starts at
      // pen 0.
      havePrev = false;
      ++line;
      continue;
    }
    const BMFontGlyph* g = f.glyph(cp);
    // prev stays as it was, so the glyphs on either side of a skipped character are kerned as
    // neighbours.
    if (!g) continue;
    if (havePrev) pen += static_cast<float>(f.kerning(prev, cp));
    if (g->width > 0 && g->height > 0)
      placed.push_back({Rect(static_cast<float>(g->x), static_cast<float>(g->y), static_cast<float>(g->width),
                             static_cast<float>(g->height)),
                        pen + static_cast<float>(g->xoffset), line, g->yoffset, g->page});
    pen += static_cast<float>(g->xadvance);
    prev = cp;
    havePrev = true;
  }
  // The last line has no newline after it to trigger the measurement in the loop.
  widest = std::max(widest, pen);
  const float height = static_cast<float>((line + 1) * f.lineHeight);
  // Font metrics run down from each line's top; our space runs up from the label's bottom.
  for (const Placed& p : placed) {
    const float lineTop = height - static_cast<float>(p.line * f.lineHeight);
    quads_.push_back({p.src, Vec2(p.x, lineTop - static_cast<float>(p.yoffset) - p.src.size.height), p.page});
  }
  setContentSize(Size(std::max(widest, 0.0f), height));
}

void Label::draw(Renderer& renderer, const Affine& nodeToWorld) {
  const uint8_t a = getDisplayedOpacity();
  if (!font_ || a == 0 || quads_.empty()) return;
  const Color3B c = getDisplayedColor();
  for (const Quad& q : quads_)
    renderer.drawTexture(font_->pages[static_cast<size_t>(q.page)].get(), q.src, nodeToWorld * Affine::translation(q.origin.x, q.origin.y), {c.r, c.g, c.b, a},
                         blend_, false, false);
}

}  // namespace engine
