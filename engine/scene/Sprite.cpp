#include "engine/scene/Sprite.h"

#include "engine/core/Log.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace engine {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }

Sprite* Sprite::create() { return createObject<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
  auto* s = new Sprite();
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
    return initWithTexture(t, Rect(0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())), frameName);
  }
  return initWithSpriteFrame(f);
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) return false;
  return initWithTexture(frame->getTexture(), frame->getRect(), frame->getName());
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
  const bool whole = !texture_ || (rect_ == Rect(0, 0, static_cast<float>(texture_->width()),
                                                 static_cast<float>(texture_->height())));
  texture_ = texture;
  textureName_ = texture->name();
  if (whole) setTextureRect(Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())));
}

void Sprite::setTexture(const std::string& file) {
  setTexture(TextureCache::getInstance().addImage(file));
  textureName_ = file;
}

void Sprite::setTextureRect(const Rect& rect) {
  rect_ = rect;
  setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) return;
  texture_ = frame->getTexture();
  textureName_ = frame->getName();
  setTextureRect(frame->getRect());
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
  renderer.drawTexture(texture_.get(), rect_, nodeToWorld, {c.r, c.g, c.b, a}, blend_, flipX_, flipY_);
}

}  // namespace engine
