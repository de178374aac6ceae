#pragma once
// A line (or lines) of text in a bitmap font. Glyphs are laid out from the font's metrics: the pen moves
// by each glyph's advance plus the kerning with the glyph before it; characters the font lacks are
// skipped; "\n" starts a new line. The content size is the text's extent (widest line x lines x line
// height), and the anchor defaults to the centre. A missing or malformed font leaves the label empty
// (one log line), so callers never get null.
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/resources/BMFont.h"
#include "engine/scene/Node.h"

namespace engine {

class Label : public Node {
 public:
  Label();
  static Label* create(const std::string& text, const std::string& fntFile);
  bool init(const std::string& text, const std::string& fntFile);
  const char* typeName() const override { return "Label"; }

  void setString(const std::string& text);
  const std::string& getString() const { return text_; }
  const std::string& getFntFile() const { return fntFile_; }
  // False when the font could not be loaded (the label then draws nothing).
  bool hasFont() const { return font_ != nullptr; }
  void setBlendFunc(BlendFunc b) { blend_ = b; }
  BlendFunc getBlendFunc() const { return blend_; }
  // Glyph quads that will be drawn (glyphs with an empty rectangle only move the pen).
  size_t quadCount() const { return quads_.size(); }

  void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 private:
  struct Quad {
    Rect src;     // pixels in the page
    Vec2 origin;  // bottom-left corner in the label's space
    int page = 0;
  };
  void layout();

  std::string text_;
  std::string fntFile_;
  std::shared_ptr<const LoadedBMFont> font_;
  std::vector<Quad> quads_;
  BlendFunc blend_ = BlendFunc::normal();
};

}  // namespace engine
