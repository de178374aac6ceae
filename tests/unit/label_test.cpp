// Bitmap-font labels: font parsing, glyph placement (offsets, advances, kerning), and fonts that are
// missing or malformed.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/resources/BMFont.h"
#include "engine/resources/PngWriter.h"
#include "engine/scene/Label.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// Checks bitmap-font labels by writing a small text font and a PNG page into a temporary
// directory, building a Label from them and visiting it with a renderer that records texture draws
// instead of showing them. The fixture empties the font cache around each test and collects
// warnings, so the malformed-font cases can count log lines. Expected positions are worked out by
// hand from the metrics in kFont, so a number changed there changes expectations in several tests.
// The last test calls the parser directly, without files or the fixture.
struct TextureDraw {
  const Texture2D* texture;
  Rect src;
  Affine quad;
  Color4B color;
};

// Keeps the quads in drawing order, which lets the tests match them to characters by index; the
// blend mode and the two flags are dropped.
class LabelRecorder : public Renderer {
 public:
  void drawTexture(const Texture2D* t, const Rect& src, const Affine& q, Color4B c, BlendFunc, bool, bool) override {
    draws.push_back({t, src, q, c});
  }
  void fillRect(const Rect&, const Affine&, Color4B, BlendFunc) override {}
  void pushScissor(const Rect&) override {}
  void popScissor() override {}
  std::vector<TextureDraw> draws;
};

// Glyphs: 'A' and 'B' with offsets, a space that only advances, an 'e' with an acute accent (two bytes
// in UTF-8), and a kerning pair A-B.
const char* const kFont =
    "info face=\"Test Face\" size=16 bold=0 padding=0,0,0,0 spacing=1,1\r\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1 packed=0\r\n"
    "page id=0 file=\"page one.png\"\r\n"
    "chars count=4\r\n"
    "char id=65   x=0  y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11 page=0 chnl=15\r\n"
    "char id=66   x=10 y=0 width=8  height=14 xoffset=0 yoffset=4 xadvance=9  page=0 chnl=15\r\n"
    "char id=32   x=0  y=0 width=0  height=0  xoffset=0 yoffset=0 xadvance=5  page=0 chnl=15\r\n"
    "char id=233  x=20 y=16 width=6 height=6  xoffset=0 yoffset=-1 xadvance=7 page=0 chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=65 second=66 amount=-2\r\n";

class LabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp needs the six trailing X characters and overwrites them in place, hence a mutable
    // string rather than a literal.
    std::string pattern = (fs::temp_directory_path() / "snugglo-label-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    clearBMFontCache();
    setLogSink([this](LogLevel level, const std::string& msg) {
      // Messages below Warn are ignored, so a test that expects one line is not upset by
      // informational logging.
      if (level >= LogLevel::Warn) logs_.push_back(msg);
    });
  }
  void TearDown() override {
    // The sink captures this, so it has to go before the fixture is destroyed.
    setLogSink(nullptr);
    clearBMFontCache();
    fs::remove_all(dir_);
  }
  std::string write(const std::string& name, const std::string& text) {
    const fs::path p = dir_ / name;
    // Binary mode keeps the line endings as given, and the temporary stream is closed at the end
    // of the statement, so the file is complete before its path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  void writePage(const std::string& name, int w, int h) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0xFFFFFFFFu);
    ASSERT_TRUE(writePng((dir_ / name).string(), w, h, px.data()));
  }
  // A font with its page, under a name unique to the test.
  std::string goodFont(const std::string& name = "font.fnt") {
    // The page goes beside the font because kFont names it without a directory, and its 64 by 32
    // pixels match scaleW and scaleH there.
    writePage("page one.png", 64, 32);
    return write(name, kFont);
  }
  static std::vector<TextureDraw> drawn(Label* l) {
    LabelRecorder r;
    // An identity parent transform makes the recorded tx and ty come from the label's own
    // position, anchor and scale.
    l->visit(r, Affine::identity());
    return r.draws;
  }

  fs::path dir_;
  std::vector<std::string> logs_;
};

TEST_F(LabelTest, PlacesGlyphsByOffsetAdvanceAndKerning) {
  Label* l = Label::create("AB A", goodFont());
  ASSERT_TRUE(l->hasFont());
  // Pen: A at 0 (advance 11), B at 11 - 2 kerning = 9 (advance 9), space to 18 + 5 = 23, A at 23.
  EXPECT_EQ(l->getContentSize(), Size(34, 20));
  EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));

  l->setPosition(100, 200);  // centre anchor: the label's origin lands at (100 - 17, 200 - 10)
  const auto d = drawn(l);
  ASSERT_EQ(d.size(), 3u);  // the space has no quad
  // The label's lower left corner is (83, 190). The last A has its pen at 23 and an xoffset of 1,
  // giving 24; vertically an A sits at 20 - 2 - 12 = 6 and the B at 20 - 4 - 14 = 2.
  struct Want {
    Rect src;
    float x, y;  // quad origin in world space
  };
  // y: line top (20) - yoffset - glyph height.
  const Want want[] = {{Rect(0, 0, 10, 12), 83 + 1, 190 + 6},
                       {Rect(10, 0, 8, 14), 83 + 9, 190 + 2},
                       {Rect(0, 0, 10, 12), 83 + 24, 190 + 6}};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(d[i].src, want[i].src);
    EXPECT_FLOAT_EQ(d[i].quad.tx, want[i].x);
    EXPECT_FLOAT_EQ(d[i].quad.ty, want[i].y);
    EXPECT_FLOAT_EQ(d[i].quad.a, 1);
    EXPECT_FLOAT_EQ(d[i].quad.d, 1);
    EXPECT_EQ(d[i].texture, d[0].texture);
  }
  EXPECT_EQ(d[0].texture->width(), 64);
}

TEST_F(LabelTest, SkipsUnknownCharactersAndHandlesUtf8AndNewLines) {
  const std::string font = goodFont();
  // 'Z' and the stray continuation byte are not in the font; kerning still joins A and B around them.
  Label* l = Label::create("AZ\x80" "B", font);
  // B starts at 11 - 2 = 9 and advances 9, so the width is 18. The literal above is split before
  // the B because B is a hex digit and would otherwise be read as part of the \x80 escape.
  EXPECT_EQ(l->getContentSize(), Size(18, 20));
  auto d = drawn(l);
  ASSERT_EQ(d.size(), 2u);
  // Quad origins include xoffset: A is drawn at 0 + 1 and B at 9 + 0, a gap of 8.
  EXPECT_FLOAT_EQ(d[1].quad.tx - d[0].quad.tx, 9 - 1);

  l->setString("\xC3\xA9");  // U+00E9 in two bytes: one glyph
  EXPECT_EQ(l->getString(), "\xC3\xA9");
  d = drawn(l);
  ASSERT_EQ(d.size(), 1u);
  // The two bytes decode to code point 233, the id of this glyph in kFont; its advance of 7
  // becomes the width.
  EXPECT_EQ(d[0].src, Rect(20, 16, 6, 6));
  EXPECT_EQ(l->getContentSize(), Size(7, 20));

  // Two lines: the first line's glyphs sit one line height higher; the width is the widest line.
  l->setAnchorPoint({0, 0});
  // With the anchor at the lower left, tx and ty are measured from the label's own corner. The
  // lines are 11 and 9 + 9 = 18 wide, and two line heights make 40.
  l->setString("A\nBB");
  EXPECT_EQ(l->getContentSize(), Size(18, 40));
  d = drawn(l);
  ASSERT_EQ(d.size(), 3u);
  EXPECT_FLOAT_EQ(d[0].quad.ty, 40 - 2 - 12);
  EXPECT_FLOAT_EQ(d[1].quad.ty, 20 - 4 - 14);
  EXPECT_FLOAT_EQ(d[1].quad.tx, 0);  // kerning does not reach across the line break
  EXPECT_FLOAT_EQ(d[2].quad.tx, 9);

  // Empty text gives zero height as well, not the height of one blank line.
  l->setString("");
  EXPECT_EQ(l->getContentSize(), Size(0, 0));
  EXPECT_TRUE(drawn(l).empty());
}

TEST_F(LabelTest, DrawsWithScaleColourAndOpacity) {
  Label* l = Label::create("A", goodFont());
  l->setAnchorPoint({0, 0});
  l->setScale(0.7f);
  l->setColor({255, 0, 10});
  l->setOpacity(128);
  auto d = drawn(l);
  ASSERT_EQ(d.size(), 1u);
  EXPECT_FLOAT_EQ(d[0].quad.a, 0.7f);
  // The glyph's xoffset of 1 is scaled along with the quad.
  EXPECT_FLOAT_EQ(d[0].quad.tx, 0.7f * 1);
  EXPECT_EQ(d[0].color, (Color4B{255, 0, 10, 128}));
  // At zero opacity no quad is submitted at all, rather than a fully transparent one.
  l->setOpacity(0);
  EXPECT_TRUE(drawn(l).empty());
}

TEST_F(LabelTest, MissingOrMalformedFontsGiveAnEmptyLabelAndOneLogLine) {
  const std::string common = "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1\n";
  const std::string page = "page id=0 file=\"page one.png\"\n";
  const std::string a = "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=2 xadvance=11 page=0\n";
  // The text is an owned string because the cases join the fragments above, swapping, dropping or
  // adding a line.
  struct Case {
    const char* name;
    std::string text;  // empty: no file at all
  };
  // Some faults are only visible in the numbers: a glyph at x=60 with width 10 ends at 70 on a
  // page 64 wide, and a declared scaleW of 128 disagrees with the 64-pixel PNG.
  const Case cases[] = {
      {"missing file", ""},
      {"no common line", page + a},
      {"no page line", common + a},
      {"no characters", common + page},
      {"two pages", "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=2\n" + page + a},
      {"second page line", common + page + "page id=1 file=\"b.png\"\n" + a},
      {"page climbs out", common + "page id=0 file=\"../page one.png\"\n" + a},
      {"absolute page", common + "page id=0 file=\"/etc/passwd\"\n" + a},
      {"page file missing", common + "page id=0 file=\"nothere.png\"\n" + a},
      {"unterminated quote", common + "page id=0 file=\"page one.png\n" + a},
      {"char without id", common + page + "char x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
      {"bad number", common + page + "char id=65 x=1a y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
      {"huge number", common + page + "char id=65 x=99999999999 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
      {"glyph off the page", common + page + "char id=65 x=60 y=0 width=10 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
      {"glyph on page 1", common + page + "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1 page=1\n"},
      {"zero line height", "common lineHeight=0 base=16 scaleW=64 scaleH=32 pages=1\n" + page + a},
      {"page smaller than declared", "common lineHeight=20 base=16 scaleW=128 scaleH=32 pages=1\n" + page + a},
      {"kerning without amount", common + page + a + "kerning first=65 second=66\n"},
  };
  // A valid page is in place first, so a case fails through its own fault and not through a
  // missing image, unless that is the case.
  writePage("page one.png", 64, 32);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs_.clear();
    // A fresh name per case keeps a cached result for one path from answering for another, and
    // lets the log check tell which font was reported.
    const std::string file = "bad" + std::to_string(n++) + ".fnt";
    const std::string path = c.text.empty() ? (dir_ / file).string() : write(file, c.text);
    Label* l = Label::create("AAA", path);
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->hasFont());
    EXPECT_EQ(l->getString(), "AAA");
    EXPECT_EQ(l->getContentSize(), Size(0, 0));
    EXPECT_TRUE(drawn(l).empty());
    // One line for the font, not one per character of the three-letter text.
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find(file), std::string::npos) << logs_[0];
    l->setString("B");  // still harmless
    EXPECT_TRUE(drawn(l).empty());
  }
}

TEST(BMFontParse, ReportsTheLineOfTheFault) {
  BMFont f;
  std::string error;
  // The bad id stands on the third line. Searching backwards from position 0 can match only at the
  // start, so the next check tests for a prefix.
  EXPECT_FALSE(parseBMFont("common lineHeight=20 scaleW=8 scaleH=8\npage id=0 file=\"p.png\"\nchar id=x\n", f,
                           &error));
  EXPECT_EQ(error.rfind("line 3:", 0), 0u) << error;
  ASSERT_TRUE(parseBMFont(kFont, f, &error)) << error;
  // The same object is filled again after the failed parse, so this exact match also shows that
  // p.png was not left behind.
  EXPECT_EQ(f.pageFiles, std::vector<std::string>{"page one.png"});
  EXPECT_EQ(f.lineHeight, 20);
  EXPECT_EQ(f.base, 16);
  EXPECT_EQ(f.glyphs.size(), 4u);
  EXPECT_EQ(f.kerning(65, 66), -2);
  // Kerning pairs are ordered, and a pair the font does not list counts as 0.
  EXPECT_EQ(f.kerning(66, 65), 0);
}

}  // namespace
