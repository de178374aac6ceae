#pragma once
// AngelCode bitmap fonts in their three forms (text, XML and binary version 3), one page or more. The
// parser takes untrusted bytes: it bounds sizes and counts, checks every number, and refuses page names
// that would leave the font's folder.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/resources/Texture2D.h"

namespace engine {

struct BMFontGlyph {
  uint32_t id = 0;
  int x = 0, y = 0, width = 0, height = 0;  // pixels in the page, origin top-left
  int xoffset = 0, yoffset = 0;             // from the pen position and the line's top, y down
  int xadvance = 0;
  int page = 0;                             // index into BMFont::pageFiles
};

struct BMFont {
  int lineHeight = 0;
  int base = 0;
  int scaleW = 0, scaleH = 0;  // page size the glyph rectangles refer to
  std::vector<std::string> pageFiles;  // by page id, relative to the .fnt's folder
  std::unordered_map<uint32_t, BMFontGlyph> glyphs;
  std::unordered_map<uint64_t, int> kernings;  // (first << 32 | second) -> amount

  const BMFontGlyph* glyph(uint32_t id) const {
    auto it = glyphs.find(id);
    return it == glyphs.end() ? nullptr : &it->second;
  }
  int kerning(uint32_t first, uint32_t second) const {
    auto it = kernings.find((static_cast<uint64_t>(first) << 32) | second);
    return it == kernings.end() ? 0 : it->second;
  }
};

inline constexpr size_t kBMFontMaxBytes = 4u * 1024u * 1024u;
inline constexpr size_t kBMFontMaxGlyphs = 65536;
inline constexpr size_t kBMFontMaxKernings = 262144;
inline constexpr int kBMFontMaxPixels = 16384;  // bound on page sizes, rectangles, offsets and advances
inline constexpr int kBMFontMaxPages = 64;

// Parses a .fnt file in any of the three forms, told apart by their first bytes. False with `error`
// set ("line 4: char without id", "binary font version 2 is not read (version 3 is)") when the bytes
// are malformed or in a form we do not read.
bool parseBMFont(std::string_view text, BMFont& out, std::string* error = nullptr);

// A parsed font with its decoded pages, shared by every label that uses it.
struct LoadedBMFont {
  BMFont font;
  std::vector<RefPtr<Texture2D>> pages;  // by page id
};

// Loads (once per path) a font and its pages through FileUtils and the texture cache. Null, with one log
// line naming the font, when the file or one of its pages is missing or malformed.
std::shared_ptr<const LoadedBMFont> loadBMFontFile(const std::string& fntPath);
// Forgets the loaded fonts (tests).
void clearBMFontCache();

}  // namespace engine
