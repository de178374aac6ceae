/*
 * Holds a picture's pixels and tracks which parts changed at which version. Each touch draws a new
 * number from one shared counter, and changedSince joins the boxes recorded after a given version,
 * so a caller can limit its redrawing.
 */
#include "engine/resources/Texture2D.h"

#include <algorithm>
#include <atomic>

namespace engine {

// Counting starts at 1, so 0 is never a real version.
uint64_t Texture2D::nextVersion() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

Texture2D* Texture2D::create(int width, int height, std::vector<uint32_t> pixels, std::string name) {
  return createObject<Texture2D>(width, height, std::move(pixels), std::move(name));
}

// An empty vector means a fully transparent picture; any other size mismatch is refused before a
// member changes.
bool Texture2D::init(int width, int height, std::vector<uint32_t> pixels, std::string name) {
  if (width <= 0 || height <= 0) return false;
  const size_t n = static_cast<size_t>(width) * static_cast<size_t>(height);
  if (pixels.empty()) pixels.assign(n, 0);
  if (pixels.size() != n) return false;
  width_ = width;
  height_ = height;
  pixels_ = std::move(pixels);
  name_ = std::move(name);
  updateOpacityFlag();
  return true;
}

// With no box to record, the history restarts here, and changedSince answers false for older
// versions.
void Texture2D::touch() {
  version_ = nextVersion();
  changes_.clear();
  knownFrom_ = version_;
}

void Texture2D::touch(const TexelBox& box) {
  if (box.empty()) return;  // nothing changed
  version_ = nextVersion();
  // Two neighbouring changes fold into one with both boxes (later version): any answer stays a superset.
  constexpr size_t kKept = 16;
  // Folding versions 5 and 6 stores both boxes as 6, so asking since 5 may report too much, never
  // too little.
  if (changes_.size() >= kKept) {
    Change& a = changes_[0];
    const Change& b = changes_[1];
    a = {b.version, {std::min(a.box.x0, b.box.x0), std::min(a.box.y0, b.box.y0), std::max(a.box.x1, b.box.x1),
                     std::max(a.box.y1, b.box.y1)}};
    changes_.erase(changes_.begin() + 1);
  }
  changes_.push_back({version_, box});
}

bool Texture2D::changedSince(uint64_t version, TexelBox& box) const {
  if (version < knownFrom_ || version > version_) return false;
  box = {};
  for (const Change& c : changes_) {
    if (c.version <= version) continue;
    box = box.empty() ? c.box
                      : TexelBox{std::min(box.x0, c.box.x0), std::min(box.y0, c.box.y0), std::max(box.x1, c.box.x1),
                                 std::max(box.y1, c.box.y1)};
  }
  return true;
}

void Texture2D::updateOpacityFlag() {
  opaque_ = true;
  for (uint32_t p : pixels_)
    if ((p >> 24) != 0xFF) { opaque_ = false; break; }
}

// Setting the same pointer again must not delete it.
void Texture2D::setBackendData(BackendData* d) {
  if (backend_ != d) delete backend_;
  backend_ = d;
}

Texture2D::~Texture2D() { delete backend_; }

}  // namespace engine
