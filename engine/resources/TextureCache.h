#pragma once
// Decoded pictures by path. Decoding happens once per path; a missing or broken file is logged once
// and yields a 32 x 32 magenta placeholder, never null.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/resources/Texture2D.h"

namespace engine {

class TextureCache {
 public:
  static TextureCache& getInstance();
  Texture2D* addImage(const std::string& path);
  Texture2D* getTextureForKey(const std::string& path) const;
  void removeAll();
  static Texture2D* placeholder();

 private:
  std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
  std::unordered_set<std::string> reported_;
};

// Decodes PNG, JPEG or TIFF bytes into premultiplied a8r8g8b8. False (with a log line naming `what`) on bad data.
bool decodeImage(const std::string& bytes, const std::string& what, int& width, int& height,
                 std::vector<uint32_t>& pixels);
// The same without logging: `error` says what was wrong ("PNG: file is truncated").
bool tryDecodeImage(const std::string& bytes, int& width, int& height, std::vector<uint32_t>& pixels,
                    std::string& error);
// Pictures wider or taller than this are refused before anything is allocated for them.
inline constexpr int kMaxImageSide = 8192;

}  // namespace engine
