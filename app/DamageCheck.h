#pragma once
// The runner's --check-damage mode: every frame is drawn twice, once through the damage renderer (only
// what changed is recomposited) and once in full, and the two framebuffers must be equal bit for bit.
#include <cstdint>
#include <string>

#include "engine/render/Compositor.h"
#include "engine/render/DamageRenderer.h"

namespace app {

class DamageCheck : public engine::Renderer {
 public:
  DamageCheck() : damaged_(damagedTarget_) {}

  void beginFrame() override;
  void endFrame() override;
  void showingScene(uint64_t serial, bool transition) override { damaged_.showingScene(serial, transition); }
  void drawTexture(const engine::Texture2D* texture, const engine::Rect& src, const engine::Affine& quadToWorld,
                   engine::Color4B color, engine::BlendFunc blend, bool flipX, bool flipY) override;
  void fillRect(const engine::Rect& rect, const engine::Affine& toWorld, engine::Color4B color,
                engine::BlendFunc blend) override;
  void pushScissor(const engine::Rect& worldRect) override;
  void popScissor() override;

  uint64_t framesChecked() const { return frames_; }
  uint64_t framesDiffering() const { return differing_; }
  // One line on the first differing frame (empty when all were equal).
  const std::string& firstDifference() const { return first_; }
  const engine::DamageRenderer::Stats& damageStats() const { return damaged_.stats(); }

 private:
  engine::Compositor full_, damagedTarget_;
  engine::DamageRenderer damaged_;
  uint64_t frames_ = 0, differing_ = 0;
  std::string first_;
};

}  // namespace app
