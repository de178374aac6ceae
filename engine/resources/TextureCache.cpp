#include "engine/resources/TextureCache.h"

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {
namespace {

constexpr int kPlaceholderSide = 32;
constexpr uint32_t kMagenta = 0xFFFF00FFu;

// A fresh 32 x 32 magenta texture; magenta so a missing picture stands out on screen.
Texture2D* makePlaceholder(const std::string& name) {
  auto* t = new Texture2D();
  t->init(kPlaceholderSide, kPlaceholderSide,
          std::vector<uint32_t>(static_cast<size_t>(kPlaceholderSide) * kPlaceholderSide, kMagenta), name);
  t->setPlaceholder(true);
  return t;  // one reference, owned by the caller
}

}  // namespace

// Shared by the native and web builds: only the codecs behind tryDecodeImage differ.
bool decodeImage(const std::string& bytes, const std::string& what, int& width, int& height,
                 std::vector<uint32_t>& pixels) {
  std::string error;
  if (tryDecodeImage(bytes, width, height, pixels, error)) return true;
  logWarn("image \"%s\" could not be decoded: %s", what.c_str(), error.c_str());
  return false;
}

TextureCache& TextureCache::getInstance() {
  static TextureCache* instance = new TextureCache();
  return *instance;
}

Texture2D* TextureCache::placeholder() {
  static Texture2D* shared = makePlaceholder("<placeholder>");
  return shared;
}

Texture2D* TextureCache::addImage(const std::string& path) {
  auto it = textures_.find(path);
  if (it != textures_.end()) return it->second.get();

  std::string problem;
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  std::optional<std::string> bytes = FileUtils::getInstance().readFile(path);
  if (!bytes) {
    problem = "not found";
  } else if (!tryDecodeImage(*bytes, w, h, pixels, problem)) {
    // `problem` says why.
  }

  Texture2D* tex = nullptr;
  if (problem.empty()) {
    tex = new Texture2D();
    if (!tex->init(w, h, std::move(pixels), path)) {
      tex->release();
      tex = nullptr;
      problem = "bad image size";
    }
  }
  if (!tex) {
    // Cached like a real picture so the file is neither read nor reported again.
    if (reported_.insert(path).second)
      logWarn("image \"%s\" could not be loaded (%s); showing a placeholder", path.c_str(), problem.c_str());
    tex = makePlaceholder(path);
  }
  textures_[path] = tex;  // the map's reference
  tex->release();         // drop the one from new
  return tex;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
  auto it = textures_.find(path);
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAll() { textures_.clear(); }

}  // namespace engine
