#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

#include "engine/resources/PngWriter.h"

namespace engine {
namespace {

// The sprite that shows the target. It does not draw into its own target: a scene drawn into a render
// texture that it contains would otherwise read the pixels it is writing.
class TargetSprite : public Sprite {
 public:
  const Renderer* own = nullptr;
  void draw(Renderer& renderer, const Affine& nodeToWorld) override {
    if (&renderer == own) return;
    Sprite::draw(renderer, nodeToWorld);
  }
};

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) { return createObject<RenderTexture>(width, height); }

bool RenderTexture::init(int width, int height) {
  if (width <= 0 || height <= 0 || !Node::init()) return false;
  Texture2D* texture = Texture2D::create(width, height, {}, "RenderTexture");
  if (!texture) return false;
  texture_ = texture;
  compositor_ = std::make_unique<Compositor>(texture_->mutablePixels().data(), width, height, width);
  setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
  setAnchorPoint({0.5f, 0.5f});
  auto* sprite = new TargetSprite();
  sprite->own = compositor_.get();
  if (!sprite->initWithTexture(texture_.get(), Rect(0, 0, static_cast<float>(width), static_cast<float>(height)),
                               texture_->name())) {
    sprite->release();
    return false;
  }
  sprite->setPosition(static_cast<float>(width) / 2, static_cast<float>(height) / 2);
  addChild(sprite);
  sprite->release();  // the node holds it now
  sprite_ = sprite;
  return true;
}

RenderTexture::~RenderTexture() = default;

// Everything reaches the pixels through our compositor, which knows where it drew: a screen showing
// the texture redraws only there.
void RenderTexture::markChanged() {
  const span::Box b = compositor_->takeTouched();
  if (!b.empty()) texture_->touch(Texture2D::TexelBox{b.x0, b.y0, b.x1, b.y1});
}

void RenderTexture::begin() {
  drawing_ = true;
  compositor_->resetScissor();
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  clear(r, g, b, a);
  begin();
}

void RenderTexture::visitNode(Node* node) {
  if (!node) return;
  const Node* parent = node->getParent();
  node->visit(*compositor_, parent ? parent->getNodeToWorldTransform() : Affine::identity());
  markChanged();
}

void RenderTexture::end() {
  drawing_ = false;
  compositor_->resetScissor();
  markChanged();
}

void RenderTexture::clear(float r, float g, float b, float a) {
  compositor_->clear({toByte(r), toByte(g), toByte(b), toByte(a)});
  markChanged();
}

std::array<uint8_t, 4> RenderTexture::readPixel(int x, int y) const {
  return compositor_->pixelRGBA(x, texture_->height() - 1 - y);
}

std::array<uint8_t, 4> RenderTexture::readPixel(Vec2 point) const {
  const float x = std::clamp(point.x, -1.0f, 1e6f), y = std::clamp(point.y, -1.0f, 1e6f);
  return readPixel(static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

bool RenderTexture::saveToFile(const std::string& path) const {
  return writePng(path, texture_->width(), texture_->height(), texture_->pixels().data());
}

}  // namespace engine
