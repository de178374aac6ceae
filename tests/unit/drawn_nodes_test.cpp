// Labels and progress bars as they land on real pixels: the compositor draws them into a small frame.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Director.h"
#include "engine/render/Compositor.h"
#include "engine/resources/BMFont.h"
#include "engine/resources/PngWriter.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A 100 x 20 frame whose design space is the same size, so one point is one pixel (y up).
class DrawnNodes : public ::testing::Test {
 protected:
  void SetUp() override {
    Director::getInstance()->reset();
    frame.setDesignSize({100, 20});
  }
  void TearDown() override { Director::getInstance()->reset(); }
  // Draws `n` alone on a black frame.
  void draw(Node* n) {
    frame.beginFrame();
    n->visit(frame, Affine::identity());
    frame.endFrame();
  }
  // The pixel at design point (x, y): rows in the framebuffer run top to bottom.
  std::array<uint8_t, 4> at(int x, int y) const { return frame.pixelRGBA(x, 19 - y); }
  bool lit(int x, int y) const { return at(x, y)[0] > 200; }

  Compositor frame{100, 20};
};

TEST_F(DrawnNodes, ProgressBarShowsExactlyItsFilledShare) {
  // An opaque white bar filling the frame's width, growing left to right from its left edge.
  for (float pct : {0.0f, 37.0f, 100.0f}) {
    SCOPED_TRACE(pct);
    Sprite* fill = Sprite::createWithTexture(Texture2D::create(100, 10, std::vector<uint32_t>(1000, 0xFFFFFFFF), "fill"));
    ProgressTimer* bar = ProgressTimer::create(fill);
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setAnchorPoint({0, 0});
    bar->setPosition(0, 5);
    bar->setPercentage(pct);
    draw(bar);
    const int filled = static_cast<int>(pct);
    for (int x = 0; x < 100; ++x) {
      if (x < filled - 1) {
        EXPECT_TRUE(lit(x, 10)) << "x " << x;
      } else if (x > filled) {
        EXPECT_FALSE(lit(x, 10)) << "x " << x;
      }
    }
    EXPECT_FALSE(lit(10, 2));   // below the bar
    EXPECT_FALSE(lit(10, 17));  // above it
  }
}

TEST_F(DrawnNodes, LabelDrawsEachGlyphAtItsAdvance) {
  std::string pattern = (fs::temp_directory_path() / "snugglo-drawn-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  // One glyph: a solid 6 x 8 block, advancing 10 points.
  std::vector<uint32_t> page(16 * 16, 0);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 6; ++x) page[static_cast<size_t>(y) * 16 + x] = 0xFFFFFFFF;
  ASSERT_TRUE(writePng((dir / "page.png").string(), 16, 16, page.data()));
  std::ofstream((dir / "block.fnt").string())
      << "info face=\"Block\" size=8\n"
         "common lineHeight=10 base=8 scaleW=16 scaleH=16 pages=1\n"
         "page id=0 file=\"page.png\"\n"
         "chars count=1\n"
         "char id=35 x=0 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=10 page=0 chnl=15\n";
  clearBMFontCache();
  Label* label = Label::create("###", (dir / "block.fnt").string());
  label->setAnchorPoint({0, 0});
  label->setPosition(20, 4);
  draw(label);
  // Blocks at x 20-25, 30-35 and 40-45; the gaps between them stay dark.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(lit(21 + 10 * k, 8));
    EXPECT_TRUE(lit(24 + 10 * k, 8));
    EXPECT_FALSE(lit(28 + 10 * k, 8));
  }
  EXPECT_FALSE(lit(50, 8));
  EXPECT_FALSE(lit(10, 8));
  clearBMFontCache();
  TextureCache::getInstance().removeAll();
  fs::remove_all(dir);
}

}  // namespace
