// Any bytes as a sprite-sheet frame list; the first two bytes pick the page size the frames are cut from.
#include <cstddef>
#include <cstdint>
#include <string_view>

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
  if (sheet->texture.empty()) __builtin_trap();
  for (const auto& f : sheet->frames) {
    if (!engine::checkSheetFrame(f, pageW, pageH).empty()) continue;
    // A frame that passes must lie wholly on the page.
    if (f.x < 0 || f.y < 0 || f.w <= 0 || f.h <= 0 || f.x + f.w > pageW || f.y + f.h > pageH) __builtin_trap();
  }
  return 0;
}
