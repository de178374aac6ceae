#pragma once
// An off-screen picture the game draws nodes into (the painting canvas, the bath's pixel test, the
// photo of the dress-up scene) and can show as a sprite.
//
// Drawing into it: the texture covers the design space from (0, 0) at its bottom-left corner to
// (width, height), one point per pixel, whatever the node's own position; a node drawn into it appears
// where its world transform puts it on screen. Showing it: the node's content size is the texture's and
// its anchor the centre, so a canvas of the window's size placed at the window's centre lies exactly over
// the screen.
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/Compositor.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace engine {

class RenderTexture : public Node {
 public:
  // A fully transparent width x height target (8-bit RGBA, premultiplied like every texture).
  static RenderTexture* create(int width, int height);
  using Node::init;
  bool init(int width, int height);
  const char* typeName() const override { return "RenderTexture"; }

  // Starts drawing, keeping what is there.
  void begin();
  // Starts drawing after filling the target with a straight colour (components 0..1).
  void beginWithClear(float r, float g, float b, float a);
  // Draws `node` and its subtree with its world transform (its parents' transforms included); a scene
  // draws whole. Drawing outside begin()/end() works too: each call marks the pixels changed.
  void visitNode(Node* node);
  void end();
  // Fills the whole target with a straight colour (components 0..1).
  void clear(float r, float g, float b, float a);
  bool isDrawing() const { return drawing_; }

  // The pixel at (x, y), x right and y up from the bottom-left (design points when drawing at 1:1), as
  // red, green, blue, alpha bytes, premultiplied as stored (what a GPU read-back of the target gives);
  // all zero outside the texture.
  std::array<uint8_t, 4> readPixel(int x, int y) const;
  std::array<uint8_t, 4> readPixel(Vec2 point) const;

  // Saves the picture as an 8-bit RGBA PNG with straight alpha (written to a temporary file, then
  // renamed over `path`). False when the file could not be written.
  bool saveToFile(const std::string& path) const;

  Sprite* getSprite() const { return sprite_; }
  Texture2D* getTexture() const { return texture_.get(); }
  Compositor& getCompositor() { return *compositor_; }
  int getPixelWidth() const { return texture_ ? texture_->width() : 0; }
  int getPixelHeight() const { return texture_ ? texture_->height() : 0; }

 protected:
  ~RenderTexture() override;

 private:
  void markChanged();

  RefPtr<Texture2D> texture_;
  Sprite* sprite_ = nullptr;  // our child
  std::unique_ptr<Compositor> compositor_;
  bool drawing_ = false;
};

}  // namespace engine
