// Any bytes as a sprite-sheet frame list; the first two bytes pick the page size the frames are cut from.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/resources/FileUtils.h"
#include "engine/resources/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int pageW = 64, pageH = 64;
  if (size >= 2) {
    pageW = data[0] + 1;
    pageH = data[1] + 1;
    data += 2;
    size -= 2;
  }
  auto sheet = engine::parseSpriteSheet(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!sheet) return 0;
  // The page is named inside the sheet's folder, or not at all (then it is the sheet's own name).
  if (!sheet->texture.empty() && !engine::FileUtils::isSafeRelativeName(sheet->texture)) __builtin_trap();
  if (sheet->format < 0 || sheet->format > 3) __builtin_trap();
  for (const auto& f : sheet->frames) {
    if (!engine::checkSheetFrame(f, pageW, pageH).empty()) continue;
    // A frame that passes must lie wholly on the page (on its side when rotated) and fit its original size.
    const int64_t w = f.rotated ? f.h : f.w, h = f.rotated ? f.w : f.h;
    if (f.x < 0 || f.y < 0 || w <= 0 || h <= 0 || f.x + w > pageW || f.y + h > pageH) __builtin_trap();
    if (!(f.originalW >= static_cast<double>(f.w) && f.originalH >= static_cast<double>(f.h))) __builtin_trap();
    for (const auto& alias : f.aliases)
      if (alias.empty()) __builtin_trap();
  }
  return 0;
}
