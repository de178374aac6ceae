#pragma once
// A named rectangle of a texture (a sprite-sheet frame, or a whole picture). Frames from packed sheets
// may be trimmed (the transparent border cut away, the picture's original size and the trimmed part's
// offset kept) and rotated (stored turned 90 degrees clockwise on the page to pack tighter).
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/resources/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
 public:
  static SpriteFrame* create(Texture2D* texture, const Rect& rectInPixels, const std::string& name) {
    return createObject<SpriteFrame>(texture, rectInPixels, name);
  }
  // `rect`: the trimmed picture on the page, its size as it stands upright (a rotated frame covers
  // rect.size.height x rect.size.width pixels of the page from rect.origin). `offset`: from the original
  // picture's centre to the trimmed part's centre, in points, y up. `originalSize`: the untrimmed size.
  static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize,
                             const std::string& name) {
    return createObject<SpriteFrame>(texture, rect, rotated, offset, originalSize, name);
  }
  bool init(Texture2D* texture, const Rect& rect, const std::string& name) {
    return init(texture, rect, false, Vec2(), rect.size, name);
  }
  bool init(Texture2D* texture, const Rect& rect, bool rotated, Vec2 offset, Size originalSize,
            const std::string& name) {
    if (!texture) return false;
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
    name_ = name;
    return true;
  }
  Texture2D* getTexture() const { return texture_.get(); }
  const Rect& getRect() const { return rect_; }  // pixels, origin top-left of the texture, upright size
  bool isRotated() const { return rotated_; }
  Vec2 getOffset() const { return offset_; }
  const Size& getOriginalSize() const { return originalSize_; }
  const std::string& getName() const { return name_; }

 private:
  RefPtr<Texture2D> texture_;
  Rect rect_;
  bool rotated_ = false;
  Vec2 offset_;
  Size originalSize_;
  std::string name_;
};

}  // namespace engine
