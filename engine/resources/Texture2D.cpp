#include "engine/resources/Texture2D.h"

#include <atomic>

namespace engine {

uint64_t Texture2D::nextVersion() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

Texture2D* Texture2D::create(int width, int height, std::vector<uint32_t> pixels, std::string name) {
  return createObject<Texture2D>(width, height, std::move(pixels), std::move(name));
}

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

void Texture2D::updateOpacityFlag() {
  opaque_ = true;
  for (uint32_t p : pixels_)
    if ((p >> 24) != 0xFF) { opaque_ = false; break; }
}

void Texture2D::setBackendData(BackendData* d) {
  if (backend_ != d) delete backend_;
  backend_ = d;
}

Texture2D::~Texture2D() { delete backend_; }

}  // namespace engine
