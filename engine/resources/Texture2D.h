#pragma once
// A decoded picture in memory: premultiplied alpha, one uint32 per pixel laid out as pixman's
// a8r8g8b8 (0xAARRGGBB in native order), rows top to bottom. Textures are immutable once loaded, except
// render-texture targets, which bump `version()` whenever their pixels change.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class Texture2D : public Ref {
 public:
  static Texture2D* create(int width, int height, std::vector<uint32_t> pixels, std::string name);
  bool init(int width, int height, std::vector<uint32_t> pixels, std::string name);

  int width() const { return width_; }
  int height() const { return height_; }
  Size getContentSize() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }
  const std::vector<uint32_t>& pixels() const { return pixels_; }
  std::vector<uint32_t>& mutablePixels() { touch(); return pixels_; }
  uint32_t pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // Where it came from ("cleaningscene/bg.jpg"), or a made-up name for generated ones.
  const std::string& name() const { return name_; }
  bool isPlaceholder() const { return placeholder_; }
  void setPlaceholder(bool p) { placeholder_ = p; }
  // No two textures share a version, and every change takes a new one, so (texture, version) names one
  // picture for as long as the program runs, even when a freed texture's address is reused.
  uint64_t version() const { return version_; }
  // The pixels changed, anywhere.
  void touch();
  // A box of texels, half-open, rows from the top.
  struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
  };
  // The pixels changed only inside `box`: a new version, and the box is remembered, so a screen showing
  // the texture needs redrawing only where it shows those texels.
  void touch(const TexelBox& box);
  // Sets `box` to hold every texel changed since `version` (empty: none) and returns true; false when
  // that is not known (a change without a box in between, or not a version of this texture).
  bool changedSince(uint64_t version, TexelBox& box) const;
  // True when every pixel is fully opaque; lets the compositor pick a cheaper blit.
  bool isOpaque() const { return opaque_; }
  void updateOpacityFlag();

  // A slot for the compositor's per-texture cache (e.g. a wrapped pixman image), owned by it.
  struct BackendData {
    virtual ~BackendData() = default;
  };
  BackendData* backendData() const { return backend_; }
  void setBackendData(BackendData* d);

 protected:
  ~Texture2D() override;

 private:
  int width_ = 0, height_ = 0;
  std::vector<uint32_t> pixels_;
  std::string name_;
  bool placeholder_ = false;
  bool opaque_ = false;
  static uint64_t nextVersion();
  uint64_t version_ = nextVersion();
  // Recent changes with their boxes, oldest first: complete for every version from knownFrom_ on.
  struct Change {
    uint64_t version;  // the version the change made
    TexelBox box;
  };
  std::vector<Change> changes_;
  uint64_t knownFrom_ = version_;
  BackendData* backend_ = nullptr;

 public:
  Texture2D() = default;
};

}  // namespace engine
