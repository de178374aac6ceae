#pragma once
// A textured quad: a whole picture or one frame of a sprite sheet.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/resources/SpriteFrame.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class Sprite : public Node {
 public:
  Sprite();
  static Sprite* create();                                 // empty, no texture
  static Sprite* create(const std::string& file);          // picture file
  static Sprite* createWithSpriteFrameName(const std::string& frameName);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rectInPixels);
  bool init() override;
  bool initWithFile(const std::string& file);
  bool initWithSpriteFrameName(const std::string& frameName);
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithTexture(Texture2D* texture, const Rect& rectInPixels, const std::string& name);
  const char* typeName() const override { return "Sprite"; }

  // Replacing the texture keeps the node (and its actions). A sprite showing a whole picture then shows
  // the whole new picture, with the new picture's size.
  void setTexture(Texture2D* texture);
  void setTexture(const std::string& file);
  Texture2D* getTexture() const { return texture_.get(); }
  // Shows this rectangle of the texture, upright and untrimmed; the content size becomes its size.
  void setTextureRect(const Rect& rectInPixels);
  const Rect& getTextureRect() const { return rect_; }
  // A frame's trimmed picture sits inside a content box of the frame's original size, at the frame's
  // offset, so frames trimmed differently still line up; a rotated frame is drawn upright.
  void setSpriteFrame(SpriteFrame* frame);
  // The picture shown now, as a frame (a new one; for restoring it later).
  SpriteFrame* getSpriteFrame() const;
  bool isTextureRectRotated() const { return rectRotated_; }
  void setSpriteFrame(const std::string& frameName);
  void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
  // The file or frame name the sprite shows ("storydialogue/3/1.png", "scissor big_2.png").
  const std::string& getTextureName() const { return textureName_; }

  void setFlipX(bool f) { flipX_ = f; }
  void setFlipY(bool f) { flipY_ = f; }
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }
  void setBlendFunc(BlendFunc b) { blend_ = b; }
  BlendFunc getBlendFunc() const { return blend_; }

  void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 private:
  void setFrameGeometry(const Rect& rect, bool rotated, Vec2 offset, Size contentSize);

  RefPtr<Texture2D> texture_;
  Rect rect_;             // upright size; on the page a rotated rectangle lies on its side
  bool rectRotated_ = false;
  Vec2 frameOffset_;      // trimmed picture's centre from the original box's centre
  Size frameSize_;        // the frame's original (untrimmed) size
  std::string textureName_;
  bool flipX_ = false, flipY_ = false;
  BlendFunc blend_ = BlendFunc::normal();
};

}  // namespace engine
