#pragma once
// A named rectangle of a texture (a sprite-sheet frame, or a whole picture).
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
  bool init(Texture2D* texture, const Rect& rect, const std::string& name) {
    if (!texture) return false;
    texture_ = texture;
    rect_ = rect;
    name_ = name;
    return true;
  }
  Texture2D* getTexture() const { return texture_.get(); }
  const Rect& getRect() const { return rect_; }  // pixels, origin top-left of the texture
  const std::string& getName() const { return name_; }

 private:
  RefPtr<Texture2D> texture_;
  Rect rect_;
  std::string name_;
};

}  // namespace engine
