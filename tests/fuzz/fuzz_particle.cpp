// Fuzzes the particle definition reader: no input may crash it, and whatever it accepts must run as an
// emitter (emit, age, draw) without trouble.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace {

class CountingRenderer : public engine::Renderer {
 public:
  void drawTexture(const engine::Texture2D* t, const engine::Rect&, const engine::Affine&, engine::Color4B,
                   engine::BlendFunc, bool, bool) override {
    if (!t) std::abort();
    ++draws;
  }
  void fillRect(const engine::Rect&, const engine::Affine&, engine::Color4B, engine::BlendFunc) override {}
  void pushScissor(const engine::Rect&) override {}
  void popScissor() override {}
  size_t draws = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  engine::ParticleDefinition def;
  std::string error;
  if (!engine::parseParticleDefinition(text, def, &error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (def.maxParticles < 0 || def.maxParticles > engine::ParticleSystem::kMaxParticles) std::abort();
  if (def.emitterMode != 0 && def.emitterMode != 1) std::abort();
  if (!std::isfinite(def.emissionRate) || def.emissionRate < 0) std::abort();
  // A texture name must stay inside the definition's folder: not absolute, no ".." step.
  const std::string& n = def.textureFileName;
  if (!n.empty() && (n[0] == '/' || n[0] == '\\')) std::abort();
  for (size_t start = 0; !n.empty() && start <= n.size();) {
    size_t end = n.find_first_of("/\\", start);
    if (end == std::string::npos) end = n.size();
    if (n.compare(start, end - start, "..") == 0) std::abort();
    start = end + 1;
  }

  // Run it for a few frames; keep the count small so the fuzzer stays fast, and touch no files.
  def.maxParticles = std::min(def.maxParticles, 500);
  def.textureFileName.clear();
  auto* s = new engine::ParticleSystem();
  s->initWithDefinition(def, "");
  CountingRenderer r;
  for (int i = 0; i < 12; ++i) {
    s->update(1.0f / 60);
    if (s->particleCount() > static_cast<size_t>(def.maxParticles)) std::abort();
  }
  s->visit(r, engine::Affine::identity());
  s->release();
  return 0;
}
