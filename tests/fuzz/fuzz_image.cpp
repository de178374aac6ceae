// Any bytes as a picture: the decoder must refuse or give exactly width x height pixels, premultiplied.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/resources/TextureCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  std::string error;
  if (!engine::tryDecodeImage(bytes, w, h, px, error)) {
    if (error.empty()) __builtin_trap();
    return 0;
  }
  if (w <= 0 || h <= 0 || w > engine::kMaxImageSide || h > engine::kMaxImageSide ||
      px.size() != static_cast<size_t>(w) * static_cast<size_t>(h))
    __builtin_trap();
  for (uint32_t p : px) {
    uint32_t a = p >> 24;
    if (((p >> 16) & 0xFF) > a || ((p >> 8) & 0xFF) > a || (p & 0xFF) > a) __builtin_trap();
  }
  return 0;
}
