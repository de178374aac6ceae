// Files as the common art tools write them (tests/fixtures/formats): sprite sheets in the four plist
// formats with trimmed and rotated frames, particle definitions with embedded pictures and the
// tools' keys, bitmap fonts in the XML and binary forms with two pages. Drawing is checked by pixels.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/actions/Animation.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Compositor.h"
#include "engine/resources/BMFont.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/PngWriter.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

const fs::path kFixtures = fs::path(SNUGGLO_SOURCE_DIR) / "tests/fixtures/formats";

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// A temporary asset folder holding copies of fixtures, a captured log, and a small frame to draw into
// whose design space is its pixel size (one point, one pixel, y up).
class FormatsTest : public ::testing::Test {
 protected:
  static constexpr int kSide = 200;

  void SetUp() override {
    Director::getInstance()->reset();
    seedRandom(99);
    std::string pattern = (fs::temp_directory_path() / "snugglo-formats-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    savedPaths_ = FileUtils::getInstance().getSearchPaths();
    FileUtils::getInstance().setSearchPaths({dir_.string()});
    setLogSink([this](LogLevel level, const std::string& msg) {
      if (level >= LogLevel::Warn) logs_.push_back(msg);
    });
    frame_.setDesignSize({kSide, kSide});
  }
  void TearDown() override {
    setLogSink(nullptr);
    SpriteFrameCache::getInstance().removeAll();
    TextureCache::getInstance().removeAll();
    clearBMFontCache();
    FileUtils::getInstance().setSearchPaths(savedPaths_);
    Director::getInstance()->reset();
    fs::remove_all(dir_);
  }
  // Copies a fixture into the folder (optionally edited) and returns its name there.
  std::string copy(const std::string& name, const std::string& as = "") {
    return put(as.empty() ? name : as, slurp(kFixtures / name));
  }
  std::string put(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
    return name;
  }
  void draw(Node* n) {
    frame_.beginFrame();
    n->visit(frame_, Affine::identity());
    frame_.endFrame();
  }
  // Premultiplied r, g, b, a at design point (x, y).
  std::array<uint8_t, 4> at(int x, int y) const { return frame_.pixelRGBA(x, kSide - 1 - y); }
  bool lit(int x, int y) const {
    auto p = at(x, y);
    return p[0] > 40 || p[1] > 40 || p[2] > 40;
  }

  fs::path dir_;
  std::vector<std::string> savedPaths_;
  std::vector<std::string> logs_;
  Compositor frame_{kSide, kSide};
};

// ---- sprite sheets ----------------------------------------------------------------------------------

// Every page pixel differs, so a pixel on screen tells exactly where on the page it came from.
uint32_t pagePixel(int x, int y) { return 0xFF000000u | static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 16) << 8 | 0x40u; }

struct FrameCase {
  const char* name;
  int pageX, pageY, w, h;  // upright size of the trimmed picture
  bool rotated;
  int originalW, originalH;
  int trimX, trimY;        // where the trimmed picture sits in the original, from its top-left, y down
};
const FrameCase kPlain{"plain.png", 0, 0, 8, 8, false, 8, 8, 0, 0};
const FrameCase kTrimmed{"trimmed.png", 8, 0, 6, 4, false, 10, 8, 1, 1};
const FrameCase kRotated{"rotated.png", 16, 0, 4, 6, true, 6, 8, 2, 0};
const FrameCase kStep1{"step_1.png", 24, 0, 4, 4, false, 8, 8, 0, 0};
const FrameCase kStep2{"step_2.png", 28, 0, 4, 4, false, 8, 8, 4, 4};

// What an opaque page pixel (or 0, nothing) shows on the black frame.
std::array<uint8_t, 4> onFrame(uint32_t p) {
  return {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p), 255};
}

// The original picture's pixel (x, y from its top-left), as the artist drew it; 0 where trimmed away.
// A rotated frame lies on the page turned a quarter clockwise: the picture's left column runs along
// the page rectangle's top row.
uint32_t expectedPixel(const FrameCase& f, int x, int y) {
  const int ux = x - f.trimX, uy = y - f.trimY;
  if (ux < 0 || uy < 0 || ux >= f.w || uy >= f.h) return 0;
  return f.rotated ? pagePixel(f.pageX + (f.h - 1 - uy), f.pageY + ux) : pagePixel(f.pageX + ux, f.pageY + uy);
}

class SheetFormats : public FormatsTest {
 protected:
  void SetUp() override {
    FormatsTest::SetUp();
    std::vector<uint32_t> page(32 * 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 32; ++x) page[static_cast<size_t>(y) * 32 + x] = pagePixel(x, y);
    ASSERT_TRUE(writePng((dir_ / "sheet_page.png").string(), 32, 16, page.data()));
    // Format 0 names no page: the picture named like the sheet.
    ASSERT_TRUE(writePng((dir_ / "sheet_format0.png").string(), 32, 16, page.data()));
  }
  // Draws a sprite of the frame with its bottom-left corner at (10, 10) and compares the whole original
  // box (and a border round it) with the picture as drawn, mirrored when asked.
  void expectDrawnUpright(const FrameCase& f, bool flipX = false, bool flipY = false) {
    SCOPED_TRACE(std::string(f.name) + (flipX ? " flipX" : "") + (flipY ? " flipY" : ""));
    Sprite* s = Sprite::createWithSpriteFrameName(f.name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(static_cast<float>(f.originalW), static_cast<float>(f.originalH)));
    s->setAnchorPoint({0, 0});
    s->setPosition(10, 10);
    s->setFlipX(flipX);
    s->setFlipY(flipY);
    draw(s);
    int mismatches = 0;
    for (int y = -2; y < f.originalH + 2; ++y)
      for (int x = -2; x < f.originalW + 2; ++x) {
        const bool inside = x >= 0 && y >= 0 && x < f.originalW && y < f.originalH;
        const int sx = flipX ? f.originalW - 1 - x : x, sy = flipY ? f.originalH - 1 - y : y;
        const auto wantRGBA = onFrame(inside ? expectedPixel(f, sx, sy) : 0);
        const auto got = at(10 + x, 10 + f.originalH - 1 - y);
        if (got != wantRGBA && ++mismatches <= 5)
          ADD_FAILURE() << "picture pixel (" << x << ", " << y << "): got " << int(got[0]) << "," << int(got[1]) << ","
                        << int(got[2]) << " want " << int(wantRGBA[0]) << "," << int(wantRGBA[1]) << ","
                        << int(wantRGBA[2]);
      }
  }
};

TEST_F(SheetFormats, EveryFormatGivesTheSameFramesWithTrimAndRotation) {
  struct Sheet {
    const char* file;
    std::vector<FrameCase> frames;
  };
  const Sheet sheets[] = {{"sheet_format0.plist", {kPlain, kTrimmed}},
                          {"sheet_format1.plist", {kPlain, kTrimmed}},
                          {"sheet_format2.plist", {kPlain, kTrimmed, kRotated}},
                          {"sheet_format3.plist", {kPlain, kTrimmed, kRotated, kStep1, kStep2}}};
  for (const Sheet& sheet : sheets) {
    SCOPED_TRACE(sheet.file);
    SpriteFrameCache::getInstance().removeAll();
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(copy(sheet.file)));
    EXPECT_TRUE(logs_.empty()) << logs_.front();
    for (const FrameCase& f : sheet.frames) {
      SpriteFrame* frame = SpriteFrameCache::getInstance().getSpriteFrameByName(f.name);
      ASSERT_NE(frame, nullptr) << f.name;
      EXPECT_EQ(frame->getRect(), Rect(static_cast<float>(f.pageX), static_cast<float>(f.pageY),
                                       static_cast<float>(f.w), static_cast<float>(f.h)))
          << f.name;
      EXPECT_EQ(frame->isRotated(), f.rotated) << f.name;
      EXPECT_EQ(frame->getOriginalSize(), Size(static_cast<float>(f.originalW), static_cast<float>(f.originalH)));
      // The offset runs from the original centre to the trimmed centre, y up.
      EXPECT_EQ(frame->getOffset(), Vec2(static_cast<float>(f.trimX) + f.w / 2.0f - f.originalW / 2.0f,
                                         f.originalH / 2.0f - (static_cast<float>(f.trimY) + f.h / 2.0f)))
          << f.name;
      expectDrawnUpright(f);
    }
  }
  // Format 3's alias names the same frame.
  EXPECT_EQ(SpriteFrameCache::getInstance().getSpriteFrameByName("trimmed-again.png"),
            SpriteFrameCache::getInstance().getSpriteFrameByName("trimmed.png"));
}

TEST_F(SheetFormats, FlipsMirrorTheWholeOriginalPicture) {
  ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(copy("sheet_format3.plist")));
  for (const FrameCase& f : {kTrimmed, kRotated})
    for (auto [fx, fy] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) expectDrawnUpright(f, fx, fy);
}

TEST_F(SheetFormats, TrimmedFramesAnimateInPlaceAndTheOriginalComesBack) {
  ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(copy("sheet_format3.plist")));
  Sprite* s = Sprite::createWithSpriteFrameName("rotated.png");
  s->setAnchorPoint({0.5f, 0.5f});
  s->setPosition(100, 100);
  Animation* anim = Animation::create();
  ASSERT_TRUE(anim->addSpriteFrameWithName("step_1.png"));
  ASSERT_TRUE(anim->addSpriteFrameWithName("step_2.png"));
  anim->setDelayPerUnit(0.1f);
  anim->setRestoreOriginalFrame(true);
  Animate* a = Animate::create(anim);
  a->startWithTarget(s);
  // Each step is an 8 x 8 picture cut down to a different corner: the box stays put, the corner moves.
  for (auto [t, step] : {std::pair{0.25f, kStep1}, std::pair{0.75f, kStep2}}) {
    SCOPED_TRACE(step.name);
    a->update(t);
    EXPECT_EQ(s->getTextureName(), step.name);
    EXPECT_EQ(s->getContentSize(), Size(8, 8));
    EXPECT_EQ(s->getBoundingBox(), Rect(96, 96, 8, 8));
    draw(s);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(at(96 + x, 103 - y), onFrame(expectedPixel(step, x, y))) << x << ", " << y;
      }
  }
  // The rotated, trimmed frame it started with comes back whole.
  a->update(1);
  EXPECT_EQ(s->getTextureName(), "rotated.png");
  EXPECT_TRUE(s->isTextureRectRotated());
  EXPECT_EQ(s->getContentSize(), Size(6, 8));
  s->setAnchorPoint({0, 0});
  s->setPosition(10, 10);
  draw(s);
  EXPECT_EQ(at(10 + 2, 10 + 7), onFrame(expectedPixel(kRotated, 2, 0)));
  EXPECT_EQ(at(10 + 5, 10 + 2), onFrame(expectedPixel(kRotated, 5, 5)));
  EXPECT_EQ(at(10 + 0, 10 + 7), onFrame(0));  // trimmed away
}

TEST_F(SheetFormats, PolygonFramesDrawTheirRectangleAndSaySoOnce) {
  std::vector<std::string> info;
  setLogSink([&](LogLevel, const std::string& msg) { info.push_back(msg); });
  const std::string polygon = "<key>triangles</key><string>0 1 2</string><key>vertices</key><string>0 0 4 0 4 4</string>";
  const std::string text = replaced(replaced(slurp(kFixtures / "sheet_format3.plist"),
                                             "<key>textureRotated</key><false/>", "<key>textureRotated</key><false/>" + polygon),
                                    "<key>textureRotated</key><true/>", "<key>textureRotated</key><true/>" + polygon);
  ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile(put("polygons.plist", text)));
  ASSERT_EQ(info.size(), 1u);
  EXPECT_NE(info[0].find("polygon outlines are not used"), std::string::npos) << info[0];
  expectDrawnUpright(kPlain);
  expectDrawnUpright(kRotated);
}

// ---- particle files ---------------------------------------------------------------------------------

class ParticleFiles : public FormatsTest {
 protected:
  // Runs the effect for `seconds` at 60 frames a second with its emitter at (x, y), then draws it.
  ParticleSystem* play(const std::string& file, float x, float y, float seconds) {
    ParticleSystem* s = ParticleSystem::create(file);
    s->setPosition(x, y);
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) s->update(1.0f / 60);
    draw(s);
    return s;
  }
  // Lit pixels whose distance from (cx, cy) lies in [r0, r1).
  int litInRing(int cx, int cy, float r0, float r1) const {
    int n = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        const float d = std::hypot(static_cast<float>(x - cx), static_cast<float>(y - cy));
        if (d >= r0 && d < r1 && lit(x, y)) ++n;
      }
    return n;
  }
  int litRows(int y0, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = 0; x < kSide; ++x) n += lit(x, y);
    return n;
  }
};

TEST_F(ParticleFiles, ARadialFileDrawsItsRing) {
  ParticleSystem* s = play(copy("particle_radial.plist"), 100, 100, 2);
  EXPECT_EQ(s->getEmitterMode(), ParticleSystem::Mode::Radius);
  EXPECT_GT(s->particleCount(), 100u);
  // Particles circle 40 points out, all the way round: the ring is lit, the middle and outside are not.
  EXPECT_EQ(litInRing(100, 100, 0, 34), 0);
  EXPECT_EQ(litInRing(100, 100, 46, 300), 0);
  for (int q = 0; q < 4; ++q) {
    const float a = (45.0f + 90.0f * static_cast<float>(q)) * kPi / 180.0f;
    const int qx = 100 + static_cast<int>(std::lround(40 * std::cos(a))), qy = 100 + static_cast<int>(std::lround(40 * std::sin(a)));
    bool any = false;
    for (int dy = -8; dy <= 8; ++dy)
      for (int dx = -8; dx <= 8; ++dx) any = any || lit(qx + dx, qy + dy);
    EXPECT_TRUE(any) << "quarter " << q;
  }
  EXPECT_TRUE(logs_.empty()) << logs_.front();
}

TEST_F(ParticleFiles, AGravityFileRisesAndYCoordFlippedTurnsItDown) {
  ParticleSystem* up = play(copy("particle_gravity.plist"), 100, 100, 0.9f);
  EXPECT_EQ(up->getEmitterMode(), ParticleSystem::Mode::Gravity);
  EXPECT_GT(litRows(120, 170), 0);
  EXPECT_EQ(litRows(0, 95), 0);

  const std::string flipped = replaced(slurp(kFixtures / "particle_gravity.plist"),
                                       "<key>yCoordFlipped</key>\n  <integer>1</integer>",
                                       "<key>yCoordFlipped</key>\n  <integer>-1</integer>");
  ParticleSystem* down = play(put("flipped.plist", flipped), 100, 100, 0.9f);
  EXPECT_GT(litRows(30, 80), 0);
  EXPECT_EQ(litRows(105, kSide), 0);
  EXPECT_FLOAT_EQ(down->getAngle(), -90);
}

TEST_F(ParticleFiles, EmbeddedPicturesAreUsedWhenTheNamedFileIsMissing) {
  // Both fixtures embed the same 4 x 4 picture: red, green, blue and white columns, the bottom row at
  // half alpha. One is a gzip PNG, the other a zlib TIFF.
  for (const char* file : {"particle_gravity.plist", "particle_radial.plist"}) {
    SCOPED_TRACE(file);
    ParticleSystem* s = ParticleSystem::create(copy(file));
    Texture2D* t = s->getTexture();
    ASSERT_NE(t, ParticleSystem::defaultTexture());
    ASSERT_EQ(t->width(), 4);
    ASSERT_EQ(t->height(), 4);
    const uint32_t top[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
    for (int x = 0; x < 4; ++x) {
      EXPECT_EQ(t->pixel(x, 0), top[x]) << x;
      const uint32_t low = t->pixel(x, 3);
      EXPECT_EQ(low >> 24, 128u) << x;
      EXPECT_NEAR(static_cast<int>((low >> (8 * (2 - std::min(x, 2)))) & 0xFF), 128, 1) << x;
    }
    // Every burst of the effect shares the decoded picture.
    EXPECT_EQ(ParticleSystem::create(file)->getTexture(), t);
  }
  EXPECT_TRUE(logs_.empty()) << logs_.front();

  // A picture file beside the definition wins over the embedded one, as in the tools.
  std::vector<uint32_t> two(4, 0xFFFFFFFFu);
  ASSERT_TRUE(writePng((dir_ / "gravity_spark.png").string(), 2, 2, two.data()));
  EXPECT_EQ(ParticleSystem::create(copy("particle_gravity.plist", "beside.plist"))->getTexture()->width(), 2);
}

TEST_F(ParticleFiles, ABrokenEmbeddedPictureFallsBackToTheDotWithOneLine) {
  const std::string text = slurp(kFixtures / "particle_gravity.plist");
  const size_t from = text.find("<key>textureImageData</key>\n  <string>") + 38;
  const size_t to = text.find("</string>", from);
  const std::string payload = text.substr(from, to - from);
  const std::string cases[] = {
      "not base64 at all!",
      payload.substr(0, payload.size() / 2),  // a gzip stream cut short
      "H4sIAAAAAAAAA" + std::string(40, 'A'),  // a gzip header and rubbish
      "aGVsbG8gd29ybGQ=",                      // plain bytes that are no picture
  };
  int n = 0;
  for (const std::string& bad : cases) {
    SCOPED_TRACE(bad.substr(0, 20));
    logs_.clear();
    std::string edited = text;
    edited.replace(from, to - from, bad);
    const std::string file = put("broken" + std::to_string(n++) + ".plist", edited);
    ParticleSystem* s = ParticleSystem::create(file);
    EXPECT_EQ(s->getTexture(), ParticleSystem::defaultTexture());
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("gravity_spark.png"), std::string::npos) << logs_[0];
    s->update(0.5f);
    EXPECT_GT(s->particleCount(), 0u);  // the effect still plays
    ParticleSystem::create(file);
    EXPECT_EQ(logs_.size(), 1u);  // reported once
  }
}

TEST_F(ParticleFiles, ToolKeysThatChangeTheLookAreHonoured) {
  const std::string base = slurp(kFixtures / "particle_gravity.plist");
  auto withKeys = [&](const std::string& name, const std::string& keys) {
    return put(name, replaced(base, "<key>angle</key>", keys + "<key>angle</key>"));
  };
  // The picture points where the particle flies (straight up: a quarter turn anticlockwise).
  ParticleSystem* dir = ParticleSystem::create(put("dir.plist", replaced(replaced(base, "<key>rotationIsDir</key>\n  <false/>",
                                                                                   "<key>rotationIsDir</key>\n  <true/>"),
                                                                          "<key>angleVariance</key>\n  <real>10</real>",
                                                                          "<key>angleVariance</key>\n  <real>0</real>")));
  EXPECT_TRUE(dir->getRotationIsDir());
  dir->update(0.1f);
  ASSERT_FALSE(dir->particles().empty());
  EXPECT_NEAR(dir->particles()[0].rotation, -90, 1e-3);

  EXPECT_EQ(ParticleSystem::create(withKeys("grouped.plist", "<key>positionType</key><integer>2</integer>"))
                ->getPositionType(),
            ParticleSystem::PositionType::Grouped);
  EXPECT_EQ(ParticleSystem::create(withKeys("relative.plist", "<key>positionType</key><real>1</real>"))
                ->getPositionType(),
            ParticleSystem::PositionType::Relative);
  // Our older files say "emitterMode"; the tools' "emitterType" wins when both are there.
  const std::string noType = replaced(base, "<key>emitterType</key>\n  <real>0</real>\n", "");
  EXPECT_EQ(ParticleSystem::create(put("mode.plist", replaced(noType, "<key>angle</key>",
                                                              "<key>emitterMode</key><integer>1</integer><key>angle</key>")))
                ->getEmitterMode(),
            ParticleSystem::Mode::Radius);
  EXPECT_EQ(ParticleSystem::create(withKeys("both.plist", "<key>emitterMode</key><integer>1</integer>"))->getEmitterMode(),
            ParticleSystem::Mode::Gravity);
  // Duration -1 emits for ever.
  ParticleSystem* endless = ParticleSystem::create(copy("particle_gravity.plist"));
  EXPECT_EQ(endless->getDuration(), ParticleSystem::kDurationInfinity);
  for (int i = 0; i < 600; ++i) endless->update(1.0f / 60);
  EXPECT_TRUE(endless->isActive());
  EXPECT_TRUE(logs_.empty()) << logs_.front();
  // Keys of the wrong kind are still refused.
  ParticleSystem::create(withKeys("badtype.plist", "<key>positionType</key><integer>3</integer>"));
  ParticleSystem::create(withKeys("baddir.plist", "<key>emitterType</key><string>radial</string>"));
  EXPECT_EQ(logs_.size(), 2u);
}

// ---- bitmap fonts -----------------------------------------------------------------------------------

class FontForms : public FormatsTest {
 protected:
  void SetUp() override {
    FormatsTest::SetUp();
    // "A" is red on page 0, "B" green on page 1; both 4 x 6 at the top-left.
    for (int p = 0; p < 2; ++p) {
      std::vector<uint32_t> px(16 * 16, 0);
      for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 4; ++x) px[static_cast<size_t>(y) * 16 + x] = p == 0 ? 0xFFFF0000u : 0xFF00FF00u;
      ASSERT_TRUE(writePng((dir_ / ("font_page" + std::to_string(p) + ".png")).string(), 16, 16, px.data()));
    }
  }
};

TEST_F(FontForms, TextXmlAndBinaryFormsReadTheSameTwoPageFont) {
  BMFont text;
  std::string error;
  ASSERT_TRUE(parseBMFont(slurp(kFixtures / "font_text.fnt"), text, &error)) << error;
  EXPECT_EQ(text.pageFiles, (std::vector<std::string>{"font_page0.png", "font_page1.png"}));
  for (const char* file : {"font_xml.fnt", "font_binary.fnt"}) {
    SCOPED_TRACE(file);
    BMFont f;
    ASSERT_TRUE(parseBMFont(slurp(kFixtures / file), f, &error)) << error;
    EXPECT_EQ(f.lineHeight, 8);
    EXPECT_EQ(f.base, 7);
    EXPECT_EQ(f.scaleW, 16);
    EXPECT_EQ(f.pageFiles, text.pageFiles);
    ASSERT_EQ(f.glyphs.size(), text.glyphs.size());
    for (const auto& [id, g] : text.glyphs) {
      const BMFontGlyph* h = f.glyph(id);
      ASSERT_NE(h, nullptr) << id;
      EXPECT_EQ(std::tie(h->x, h->y, h->width, h->height, h->xoffset, h->yoffset, h->xadvance, h->page),
                std::tie(g.x, g.y, g.width, g.height, g.xoffset, g.yoffset, g.xadvance, g.page))
          << id;
    }
    EXPECT_EQ(f.kerning(65, 66), -1);
  }
}

TEST_F(FontForms, ALabelDrawsEachGlyphFromItsOwnPage) {
  for (const char* file : {"font_xml.fnt", "font_binary.fnt", "font_text.fnt"}) {
    SCOPED_TRACE(file);
    Label* l = Label::create("AB A", copy(file));
    ASSERT_TRUE(l->hasFont());
    // A at 0, B at 5 - 1 (kerning), space 3, A at 12; each 4 wide, one point below the line's top.
    EXPECT_EQ(l->getContentSize(), Size(17, 8));
    l->setAnchorPoint({0, 0});
    l->setPosition(20, 20);
    draw(l);
    auto red = [&](int x, int y) { return at(x, y)[0] > 200 && at(x, y)[1] < 50; };
    auto green = [&](int x, int y) { return at(x, y)[1] > 200 && at(x, y)[0] < 50; };
    for (int x : {20, 23, 32, 35}) EXPECT_TRUE(red(x, 24)) << x;
    for (int x : {24, 27}) EXPECT_TRUE(green(x, 24)) << x;
    EXPECT_FALSE(lit(29, 24));  // the space
    EXPECT_TRUE(red(20, 21) && red(20, 26));
    EXPECT_FALSE(lit(20, 20) || lit(20, 27));
  }
  EXPECT_TRUE(logs_.empty()) << logs_.front();
}

TEST_F(FontForms, FormsWeDoNotReadSaySo) {
  std::string binaryV2 = slurp(kFixtures / "font_binary.fnt");
  binaryV2[3] = 2;
  std::string shortBlock = slurp(kFixtures / "font_binary.fnt");
  shortBlock.resize(shortBlock.size() - 3);
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;
  };
  const Case cases[] = {
      {"binary v2", binaryV2, "binary font version 2 is not read (version 3 is)"},
      {"binary cut", shortBlock, "block 5: block runs past the end of the file"},
      {"other bytes", std::string("\x00\x01\x02\x89PNG", 7), "not a bitmap font in the text, XML or binary form"},
      {"other xml", "<?xml version=\"1.0\"?>\n<svg width=\"4\"/>", "line 2: <font> expected, found <svg>"},
      {"page out of range", replaced(slurp(kFixtures / "font_xml.fnt"), "page=\"1\"", "page=\"2\""),
       "character 66 is on page 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs_.clear();
    Label* l = Label::create("A", put(std::string(c.name) + ".fnt", c.bytes));
    EXPECT_FALSE(l->hasFont());
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find(c.says), std::string::npos) << logs_[0];
  }
}

}  // namespace
