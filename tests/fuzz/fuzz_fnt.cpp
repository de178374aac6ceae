// Fuzzes the bitmap-font reader: no input may crash it or read out of bounds, and whatever it accepts
// must be a font a label can lay out safely (every glyph on a page it has, a positive line height).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/resources/BMFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::BMFont font;
  std::string error;
  if (!engine::parseBMFont(text, font, &error)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (font.lineHeight <= 0 || font.scaleW <= 0 || font.scaleH <= 0 || font.pageFiles.empty() ||
      font.pageFiles.size() > static_cast<size_t>(engine::kBMFontMaxPages))
    std::abort();
  // Every page must stay inside the font's folder: not absolute, no ".." step.
  for (const std::string& page : font.pageFiles) {
    if (page.empty() || page[0] == '/' || page[0] == '\\') std::abort();
    for (size_t start = 0; start <= page.size();) {
      size_t end = page.find_first_of("/\\", start);
      if (end == std::string::npos) end = page.size();
      if (page.compare(start, end - start, "..") == 0) std::abort();
      start = end + 1;
    }
  }
  if (font.glyphs.empty() || font.glyphs.size() > engine::kBMFontMaxGlyphs) std::abort();
  for (const auto& [id, g] : font.glyphs) {
    if (g.page < 0 || static_cast<size_t>(g.page) >= font.pageFiles.size()) std::abort();
    if (g.id != id || g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0) std::abort();
    if (g.x + g.width > font.scaleW || g.y + g.height > font.scaleH) std::abort();
  }
  return 0;
}
