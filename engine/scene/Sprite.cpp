/*
 * Draws a rectangle of a texture, either a whole picture or a trimmed and possibly rotated sheet
 * frame. The create functions build a sprite, run the matching init and return null if it fails.
 * The init and setter paths for textures and frames record the texture and its name, then meet in
 * setFrameGeometry, which keeps rectangle, rotation, offset and content size in step. draw turns
 * that state into a position inside the original box and one textured quad.
 */
#include "engine/scene/Sprite.h"

#include "engine/core/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

// Centres the anchor, so position and rotation refer to the middle of the content box.
Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite* Sprite::create() { return createObject<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
  auto* s = new Sprite();
  // A failed init drops the one reference that new gave, which destroys the half-built sprite.
  if (!s->initWithFile(file)) { s->release(); return nullptr; }
  s->autorelease();
  return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
  auto* s = new Sprite();
  if (!s->initWithSpriteFrameName(frameName)) { s->release(); return nullptr; }
  s->autorelease();
  return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  auto* s = new Sprite();
  if (!s->initWithSpriteFrame(frame)) { s->release(); return nullptr; }
  s->autorelease();
  return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  if (!texture) return nullptr;
  return createWithTexture(texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())));
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
  auto* s = new Sprite();
  // The name argument is evaluated before initWithTexture can reject a null texture, hence the
  // check here.
  if (!s->initWithTexture(texture, rect, texture ? texture->name() : "")) { s->release(); return nullptr; }
  s->autorelease();
  return s;
}

bool Sprite::init() { return true; }

bool Sprite::initWithFile(const std::string& file) {
  Texture2D* t = TextureCache::getInstance().addImage(file);
  return initWithTexture(t, Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())), file);
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
  SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (!f) {
    logWarn("sprite frame \"%s\" is not loaded; showing a placeholder", frameName.c_str());
    Texture2D* t = TextureCache::placeholder();
    // The placeholder is recorded under the requested frame name, so getTextureName() still tells
    // which frame was wanted.
    return initWithTexture(t, Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())), frameName);
  }
  return initWithSpriteFrame(f);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) return false;
  setSpriteFrame(frame);
  return true;
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, const std::string& name) {
  if (!texture) return false;
  texture_ = texture;
  textureName_ = name;
  setTextureRect(rect);
  return true;
}

void Sprite::setTexture(Texture2D* texture) {
  if (!texture) return;
  // Must be worked out before texture_ changes, since it compares the rectangle with the old
  // texture's size. A sprite showing only part of its texture keeps that rectangle on the new one.
  const bool whole = !texture_ || (rect_ == Rect(0, 0, static_cast<float>(texture_->width()),
                                                 static_cast<float>(texture_->height())));
  texture_ = texture;
  textureName_ = texture->name();
  if (whole) setTextureRect(Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())));
}

void Sprite::setTexture(const std::string& file) {
  setTexture(TextureCache::getInstance().addImage(file));
  // Replaces the texture's own name, set by the call above, with the file name that was asked for.
  textureName_ = file;
}

void Sprite::setTextureRect(const Rect& rect) { setFrameGeometry(rect, false, Vec2(), rect.size); }

// Sets all the geometry together: leftovers of a trimmed or rotated frame would misplace the next
// picture.
void Sprite::setFrameGeometry(const Rect& rect, bool rotated, Vec2 offset, Size contentSize) {
  rect_ = rect;
  rectRotated_ = rotated;
  frameOffset_ = offset;
  frameSize_ = contentSize;
  setContentSize(contentSize);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  texture_ = frame->getTexture();
  textureName_ = frame->getName();
  setFrameGeometry(frame->getRect(), frame->isRotated(), frame->getOffset(), frame->getOriginalSize());
}

SpriteFrame* Sprite::getSpriteFrame() const {
  if (!texture_) return nullptr;
  // Carries rotation, offset and original size as well, so passing the result to setSpriteFrame
  // restores the same picture. Flips and blending are not part of it.
  return SpriteFrame::create(texture_.get(), rect_, rectRotated_, frameOffset_, frameSize_, textureName_);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
  SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName(frameName);
  if (!f) {
    logWarn("sprite frame \"%s\" is not loaded; keeping the current picture", frameName.c_str());
    return;
  }
  setSpriteFrame(f);
}

void Sprite::draw(Renderer& renderer, const Affine& nodeToWorld) {
  const uint8_t a = getDisplayedOpacity();
  if (!texture_ || a == 0 || rect_.size.width <= 0 || rect_.size.height <= 0) return;
  const Color3B c = getDisplayedColor();
  const float w = rect_.size.width, h = rect_.size.height;
  // The trimmed picture's bottom-left corner in the frame's original box; a flip mirrors the whole box.
  const Size box = frameSize_;
  // A 60 x 40 picture in a 100 x 80 box with offset (10, -5) starts at x = 20 + 10 = 30 and y = 20
  // - 5 = 15. With flipX_ it starts at 100 - 60 - 30 = 10.
  float x = (box.width - w) / 2 + frameOffset_.x, y = (box.height - h) / 2 + frameOffset_.y;
  if (flipX_) x = box.width - w - x;
  if (flipY_) y = box.height - h - y;
  const Affine at = (x == 0 && y == 0) ? nodeToWorld : nodeToWorld * Affine::translation(x, y);
  if (!rectRotated_) {
    renderer.drawTexture(texture_.get(), rect_, at, {c.r, c.g, c.b, a}, blend_, flipX_, flipY_);
    return;
  }
  // The page holds the picture turned a quarter clockwise: draw its h x w rectangle turned back a
  // quarter counter-clockwise. Upright mirrors then act across the page rectangle's other axis.
  const Rect onPage(rect_.origin.x, rect_.origin.y, h, w);
  // A quarter turn about the origin puts the picture at x from -w to 0; the translation by w
  // brings it back to 0 to w. The page corner (h, w) thus lands on (0, h), the upright picture's
  // top-left.
  renderer.drawTexture(texture_.get(), onPage, at * Affine{0, 1, -1, 0, w, 0}, {c.r, c.g, c.b, a}, blend_, flipY_,
                       flipX_);
}

}  // namespace engine
