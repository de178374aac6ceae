// File finding, picture decoding and saving, the texture and sprite-frame caches, and the plist reader.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>
#include <zlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Plist.h"
#include "engine/resources/PngWriter.h"
#include "engine/resources/SpriteFrameCache.h"
#include "engine/resources/TextureCache.h"

namespace fs = std::filesystem;
using engine::PlistValue;

namespace {

// ---- helpers ------------------------------------------------------------------------------------

void writeBytes(const fs::path& p, const std::string& bytes) {
  // An ofstream does not create folders, so the parents are made first. Tests can then write a
  // nested name such as gen/sounds/x.mp3 in one call.
  fs::create_directories(p.parent_path());
  // Binary mode keeps line endings and zero bytes as given, and trunc drops what the file held
  // before; tests rely on that when they overwrite a good sheet with garbage.
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A temporary folder, a captured log and the search paths put back afterwards.
class ResourcesFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's inside this buffer, so it needs a writable string, and dir_ can
    // be taken from it only after the call has succeeded.
    std::string pattern = (fs::temp_directory_path() / "snugglo-res-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The search paths belong to a process-wide object. They are saved here, before a derived
    // SetUp or a test body changes them, so that TearDown can put them back for the next test.
    savedPaths_ = engine::FileUtils::getInstance().getSearchPaths();
    // The sink captures this fixture, so it must not outlive it. Lines below Warn are dropped,
    // which lets a test demand an empty logs_ even if informational lines were written.
    engine::setLogSink([this](engine::LogLevel level, const std::string& msg) {
      if (level >= engine::LogLevel::Warn) logs_.push_back(msg);
    });
  }
  void TearDown() override {
    // The sink goes first because it points into this object; a line logged after the test ends
    // must not reach a destroyed fixture.
    engine::setLogSink(nullptr);
    engine::FileUtils::getInstance().setSearchPaths(savedPaths_);
    fs::remove_all(dir_);
  }
  // Log lines that mention `needle`.
  size_t logsMentioning(const std::string& needle) const {
    // Counts lines, not occurrences: a line that mentions the needle twice still adds one. This is
    // what the "logged once" checks compare with.
    size_t n = 0;
    for (const auto& l : logs_)
      if (l.find(needle) != std::string::npos) ++n;
    return n;
  }
  // A folder name unique to this test, so the process-wide caches never see the same path twice.
  std::string unique(const std::string& name) const { return dir_.filename().string() + "/" + name; }

  // Full path of the temporary folder. Its last component also serves as the prefix in unique(),
  // so a file made through unique("a.png") lies one folder deeper, at dir_/<folder name>/a.png.
  fs::path dir_;
  std::vector<std::string> savedPaths_;
  std::vector<std::string> logs_;
};

// PNG encoder for hand-made test pictures of any colour type and depth (rows already packed).
struct PngSpec {
  // The defaults describe one row of 8-bit RGBA. rows must hold h entries, each long enough for w
  // pixels at this colour type and depth, because encodePng hands libpng bare pointers: three
  // 4-bit pixels need two bytes, five RGB8 pixels need fifteen.
  int w = 1, h = 1, colorType = PNG_COLOR_TYPE_RGBA, depth = 8;
  std::vector<std::vector<uint8_t>> rows;
  std::vector<png_color> palette;
  // Entry i is the alpha of palette entry i. PNG lets the list be shorter than the palette; the
  // colours past its end are opaque.
  std::vector<uint8_t> trnsAlpha;  // palette alphas
  // A separate flag is needed because an all-zero trnsColor is a meaningful key: the gray8 case
  // makes gray level 0 transparent.
  bool hasTrnsColor = false;
  png_color_16 trnsColor{};
  bool interlace = false;
};

// Encodes the spec into a string in memory. No error handler is installed, so the caller must pass
// a combination of colour type, depth and chunks that libpng accepts.
std::string encodePng(const PngSpec& s) {
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // Replaces libpng's file output: the address of out is stored as the I/O pointer, and each call
  // of the lambda fetches it again and appends n bytes.
  png_set_write_fn(
      png, &out,
      [](png_structp p, png_bytep data, size_t n) {
        static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
      },
      nullptr);
  png_set_IHDR(png, info, s.w, s.h, s.depth, s.colorType, s.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette and transparency are only stored in info here. png_write_info writes them out
  // ahead of the pixels, so they have to be set before that call.
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), static_cast<int>(s.palette.size()));
  if (!s.trnsAlpha.empty())
    png_set_tRNS(png, info, s.trnsAlpha.data(), static_cast<int>(s.trnsAlpha.size()), nullptr);
  // The other form of tRNS: instead of alphas per palette entry, one colour key for gray or RGB
  // pictures. Pixels equal to it are transparent and the rest opaque.
  if (s.hasTrnsColor) png_set_tRNS(png, info, nullptr, 0, &s.trnsColor);
  png_write_info(png, info);
  // png_write_image takes the whole picture as row pointers because it runs the interlace passes
  // itself and visits rows more than once for Adam7. It does not change the pixels, so casting
  // away const is harmless.
  std::vector<png_bytep> rows;
  for (const auto& r : s.rows) rows.push_back(const_cast<png_bytep>(r.data()));
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Encodes a picture whose pixels come from a callback, called as pixel(x, y, p) from the top row
// down. p points at one component for gray and three for RGB, and the callback has to fill them,
// since the row buffer is reused.
std::string encodeJpeg(int w, int h, bool gray, const std::function<void(int, int, uint8_t*)>& pixel) {
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // The error manager must be in place before jpeg_create_compress, which can already report
  // errors through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  // A null buffer and zero size tell jpeg_mem_dest to allocate the output itself and enlarge it as
  // needed. Both variables must stay alive until compression ends, because the library stores the
  // final pointer and length in them.
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = gray ? 1 : 3;
  c.in_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
  // The defaults are chosen from in_color_space, so that field and the component count must be set
  // first, and the quality call must follow or the defaults would replace it.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(w) * c.input_components);
  // jpeg_write_scanlines advances next_scanline, which both ends the loop and supplies y for the
  // callback.
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < w; ++x) pixel(x, static_cast<int>(c.next_scanline), &row[static_cast<size_t>(x) * c.input_components]);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  // The size is final only after jpeg_finish_compress, and jpeg_destroy_compress leaves the output
  // buffer to the caller, so the bytes are copied and the buffer freed here.
  std::string out(reinterpret_cast<char*>(mem), size);
  free(mem);
  return out;
}

// Drops the error text for tests that only ask whether decoding works; those that check the reason
// call tryDecodeImage directly.
bool decode(const std::string& bytes, int& w, int& h, std::vector<uint32_t>& px) {
  std::string error;
  return engine::tryDecodeImage(bytes, w, h, px, error);
}

// Straight RGBA from libpng's simplified reader, to check what writePng put in the file.
std::vector<uint8_t> rawRgba(const std::string& file, int& w, int& h) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, file.c_str())) return {};
  // The format must be chosen before PNG_IMAGE_SIZE is used, since the size follows from it: four
  // bytes per pixel for RGBA. On failure the function returns an empty vector and leaves w and h
  // as they were.
  img.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> buf(PNG_IMAGE_SIZE(img));
  if (!png_image_finish_read(&img, nullptr, buf.data(), 0, nullptr)) return {};
  w = static_cast<int>(img.width);
  h = static_cast<int>(img.height);
  return buf;
}

// Appends the most significant byte first, the order PNG uses for its numbers: 8000 (0x1F40)
// becomes 00 00 1F 40. Each cast keeps the low eight bits of the shifted value.
void putU32(std::string& s, uint32_t v) {
  s += static_cast<char>(v >> 24);
  s += static_cast<char>(v >> 16);
  s += static_cast<char>(v >> 8);
  s += static_cast<char>(v);
}

// A PNG made of raw chunks, for headers no encoder would write.
std::string pngWithHeader(uint32_t w, uint32_t h, const std::string& idat) {
  // A chunk is length, type, data, CRC. The length counts the data alone while the CRC covers type
  // and data, so an empty IEND has length 0 and still a CRC over four bytes. Correct CRCs let the
  // decoder get as far as the header values under test.
  auto chunk = [](const std::string& type, const std::string& data) {
    std::string c;
    putU32(c, static_cast<uint32_t>(data.size()));
    std::string body = type + data;
    c += body;
    putU32(c, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
    return c;
  };
  std::string ihdr;
  putU32(ihdr, w);
  putU32(ihdr, h);
  // The explicit length is needed because the text contains zero bytes; built from the plain
  // literal, the string would end after the second byte.
  ihdr += std::string("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
  return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", idat) + chunk("IEND", "");
}

// ---- plist --------------------------------------------------------------------------------------

const char* kHeader = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";

std::string doc(const std::string& body) { return std::string(kHeader) + "<dict>\n" + body + "</dict>\n</plist>\n"; }

TEST(PlistParse, ReadsEveryValueKindInOrder) {
  std::string text =
      "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!DOCTYPE plist PUBLIC \"-//x//DTD PLIST 1.0//EN\" \"http://example.invalid/x.dtd\">\n"
      "<!-- made by hand -->\n"
      "<plist version=\"1.0\">\n<dict>\n"
      "  <key>name</key><string>Tom &amp; &quot;Jerry&quot; &lt;3 &apos;&gt;&#233;&#x41;</string>\n"
      "  <key>count</key><integer> -42 </integer>\n"
      "  <key>big</key><integer>9223372036854775807</integer>\n"
      "  <key>rate</key><real>1.5e2</real>\n"
      "  <key>neg</key><real>-.25</real>\n"
      "  <key>yes</key><true/>\n"
      "  <key>no</key><false></false>\n"
      "  <key>empty</key><string/>\n"
      "  <key>spaces kept</key><string>  a b  </string>\n"
      "  <!-- between entries -->\n"
      "  <key>inner</key><dict><key>deep</key><dict/></dict>\n"
      "  <key>aliases</key><array>\n    <string>a.png</string><integer>2</integer>\n"
      "    <array><dict/></array><array/>\n  </array>\n"
      "  <key>blob</key><data>\n    SGVs\n    bG8=\n  </data>\n"
      "  <key>when</key><date>2024-05-01T10:00:00Z</date>\n"
      "</dict>\n</plist>\n";
  std::string error;
  auto v = engine::parsePlist(text, &error);
  ASSERT_TRUE(v) << error;
  // Thirteen entries at the top level; nested ones are not counted. The index checks below confirm
  // file order: sorted keys would put "aliases" first, not "name".
  ASSERT_EQ(v->size(), 13u);
  EXPECT_EQ(v->keyAt(0), "name");
  EXPECT_EQ(v->keyAt(9), "inner");
  // The reference &#233; is U+00E9, two bytes in UTF-8, and &#x41; is A. The literal is split
  // before the A because a hex escape takes every hex digit that follows, so A would be read as
  // part of \xA9.
  EXPECT_EQ(v->getString("name"), "Tom & \"Jerry\" <3 '>\xC3\xA9" "A");
  EXPECT_EQ(v->getInteger("count"), -42);
  EXPECT_EQ(v->getInteger("big"), INT64_MAX);
  EXPECT_DOUBLE_EQ(v->getReal("rate"), 150.0);
  EXPECT_DOUBLE_EQ(v->getReal("neg"), -0.25);
  EXPECT_TRUE(v->getBool("yes"));
  // The fallback is the opposite of the stored value, so false can only come from the element
  // itself. The empty string below is told from an absent key the same way, with "x" as its
  // fallback.
  EXPECT_FALSE(v->getBool("no", true));
  EXPECT_TRUE(v->find("empty")->isString());
  EXPECT_EQ(v->getString("empty", "x"), "");
  EXPECT_EQ(v->getString("spaces kept"), "  a b  ");
  const PlistValue* inner = v->getDict("inner");
  ASSERT_NE(inner, nullptr);
  ASSERT_NE(inner->getDict("deep"), nullptr);
  EXPECT_EQ(inner->getDict("deep")->size(), 0u);
  // Arrays keep their items in order, nest, and are no dicts.
  const PlistValue* aliases = v->getArray("aliases");
  ASSERT_NE(aliases, nullptr);
  // size() counts dictionary entries, so it is 0 for an array even with four items; items() is the
  // accessor for arrays and is empty for other kinds.
  EXPECT_EQ(aliases->size(), 0u);
  ASSERT_EQ(aliases->items().size(), 4u);
  EXPECT_EQ(aliases->items()[0].asString(), "a.png");
  EXPECT_EQ(aliases->items()[1].asInteger(), 2);
  ASSERT_EQ(aliases->items()[2].items().size(), 1u);
  EXPECT_TRUE(aliases->items()[2].items()[0].isDict());
  EXPECT_TRUE(aliases->items()[3].isArray());
  EXPECT_TRUE(aliases->items()[3].items().empty());
  EXPECT_EQ(aliases->find("x"), nullptr);
  EXPECT_EQ(v->getArray("inner"), nullptr);
  EXPECT_TRUE(v->find("name")->items().empty());
  // Data and dates read as their text; base64 loses the whitespace it was wrapped with.
  EXPECT_EQ(v->getString("blob"), "SGVsbG8=");
  EXPECT_EQ(v->getString("when"), "2024-05-01T10:00:00Z");
}

TEST(PlistParse, LookupsFallBackToDefaultsOnAbsentOrMistypedKeys) {
  auto v = engine::parsePlist(doc("<key>i</key><integer>7</integer><key>r</key><real>2.5</real>"
                                  "<key>w</key><real>3</real><key>s</key><string>9</string>"
                                  "<key>b</key><true/><key>huge</key><integer>99999999999</integer>"
                                  "<key>f</key><real>1e300</real>"));
  ASSERT_TRUE(v);
  EXPECT_DOUBLE_EQ(v->getReal("i"), 7.0);       // integers read as reals
  EXPECT_EQ(v->getInteger("w"), 3);             // whole reals read as integers
  EXPECT_EQ(v->getInteger("r", -1), -1);        // 2.5 is no integer
  EXPECT_EQ(v->getInteger("s", -1), -1);        // strings are not numbers
  EXPECT_DOUBLE_EQ(v->getReal("b", 4.0), 4.0);  // nor are bools
  EXPECT_FALSE(v->getBool("i", false));         // nor are numbers bools
  EXPECT_EQ(v->getString("i", "d"), "d");
  // 99999999999 fits in 64 bits but not in an int, so getInt returns the largest int instead of a
  // wrapped value. In the next check getFloat likewise keeps 1e300 finite, near the top of the
  // float range.
  EXPECT_EQ(v->getInt("huge"), INT_MAX);
  EXPECT_EQ(v->getFloat("f"), 3.4e38f);
  EXPECT_EQ(v->getDict("i"), nullptr);
  EXPECT_EQ(v->getInteger("absent", 5), 5);
  EXPECT_FLOAT_EQ(v->getFloat("absent", 0.5f), 0.5f);
  // Lookups on a value that is no dictionary answer as if it were empty, so callers can chain them
  // without checking the kind first.
  PlistValue scalar = PlistValue::makeInteger(1);
  EXPECT_EQ(scalar.find("x"), nullptr);
  EXPECT_EQ(scalar.size(), 0u);
}

struct BadPlist {
  const char* name;
  std::string text;
  const char* expect;  // part of the message
  int line;
};

TEST(PlistParse, RejectsMalformedInputWithLineNumbers) {
  std::string deep = std::string(kHeader);
  for (int i = 0; i < 33; ++i) deep += i % 2 ? "<array>\n" : "<dict><key>k</key>\n";
  const std::vector<BadPlist> cases = {
      {"empty", "", "empty document", 1},
      {"no plist", "<dict></dict>", "<plist> expected", 1},
      {"no dict", std::string(kHeader) + "<string>x</string></plist>", "<dict> expected", 3},
      {"unknown element", doc("<key>a</key>\n<set></set>"), "unsupported element <set>", 5},
      {"key in array", doc("<key>a</key><array>\n<key>b</key></array>"), "unsupported element <key>", 5},
      {"unclosed array", doc("<key>a</key><array><true/>\n"), "value expected, found </dict>", 5},
      {"duplicate key", doc("<key>a</key><true/>\n<key>a</key><false/>"), "duplicate key \"a\"", 5},
      {"value missing", doc("<key>a</key>\n"), "value expected after <key>a</key>", 5},
      {"value without key", doc("<string>x</string>"), "<key> expected", 4},
      {"text in dict", doc("hello"), "unexpected text", 4},
      {"bad integer", doc("<key>a</key><integer>12abc</integer>"), "bad <integer>", 4},
      {"empty integer", doc("<key>a</key><integer></integer>"), "bad <integer>", 4},
      {"integer range", doc("<key>a</key><integer>99999999999999999999</integer>"), "out of range", 4},
      {"nan real", doc("<key>a</key><real>nan</real>"), "bad <real>", 4},
      {"inf real", doc("<key>a</key><real>1e999</real>"), "bad <real>", 4},
      {"unknown entity", doc("<key>a</key><string>&nbsp;</string>"), "unknown entity", 4},
      {"bare ampersand", doc("<key>a &amp b</key><true/>"), "'&'", 4},
      {"null char ref", doc("<key>a</key><string>&#0;</string>"), "bad character reference", 4},
      {"surrogate ref", doc("<key>a</key><string>&#xD800;</string>"), "bad character reference", 4},
      {"mismatched close", doc("<key>a</key><string>x</key>"), "</string> expected", 4},
      {"attribute", doc("<key id=\"1\">a</key><true/>"), "attributes are not allowed on <key>", 4},
      {"value attribute", doc("<key>a</key><string id='1'>x</string>"), "attributes are not allowed on <string>", 4},
      {"unterminated string", std::string(kHeader) + "<dict><key>a</key><string>abc", "unterminated <string>", 3},
      {"unterminated comment", std::string(kHeader) + "<dict><!-- x", "unterminated comment", 3},
      {"unterminated tag", std::string(kHeader) + "<dict", "unterminated tag", 3},
      {"cdata", doc("<key>a</key><string><![CDATA[x]]></string>"), "unsupported markup", 4},
      {"trailing content", doc("") + "<dict/>", "after </plist>", 6},
      {"missing plist close", std::string(kHeader) + "<dict></dict>\n", "unexpected end of file", 4},
      {"too deep", deep, "nested deeper than 32", 35},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::parsePlist(c.text, &error)) << c.name;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
    EXPECT_EQ(error.rfind("line " + std::to_string(c.line) + ":", 0), 0u) << c.name << ": " << error;
  }
}

TEST(PlistParse, EveryTruncationFailsCleanly) {
  std::string text = doc("<key>a b</key><string>x &amp; y</string><key>n</key><dict><key>r</key><real>1.5</real>"
                         "</dict><!-- c --><key>t</key><true/>");
  ASSERT_TRUE(engine::parsePlist(text));
  // Trailing whitespace after </plist> is fine; anything shorter than that must fail, not crash.
  size_t end = text.rfind('>') + 1;
  // Runs from the empty text up to the document without its final '>'. The prefix of exactly end
  // bytes is left out, as that is already a complete plist.
  for (size_t n = 0; n < end; ++n) {
    std::string cut = text.substr(0, n);
    EXPECT_FALSE(engine::parsePlist(cut)) << "prefix of " << n << " bytes";
  }
}

TEST(PlistParse, RefusesOversizedInput) {
  // The string value alone has kPlistMaxBytes characters, so with the markup around it the
  // document is over the limit without this test depending on the exact boundary.
  std::string big = doc("<key>a</key><string>" + std::string(engine::kPlistMaxBytes, 'x') + "</string>");
  std::string error;
  EXPECT_FALSE(engine::parsePlist(big, &error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
}

// ---- image decoding -----------------------------------------------------------------------------

struct PngCase {
  const char* name;
  PngSpec spec;
  std::vector<uint32_t> expect;
};

// Expected pixels are 0xAARRGGBB with each colour multiplied by alpha. Each block packs one row
// layout by hand, and the loop at the end checks size and pixels; PngSpec's defaults stand for
// what a block does not set.
TEST(ImageDecode, ExpandsEveryPngLayoutToPremultipliedArgb) {
  std::vector<PngCase> cases;
  {
    PngSpec s;
    s.w = 4;
    s.rows = {{255, 0, 0, 255, 0, 255, 0, 128, 10, 20, 30, 0, 255, 255, 255, 64}};
    // Green 255 at alpha 128 becomes 128, hence 0x80008000, and white at alpha 64 becomes
    // 0x40404040. The third pixel has colour but alpha 0, so its colour must vanish.
    cases.push_back({"rgba8", s, {0xFFFF0000, 0x80008000, 0x00000000, 0x40404040}});
  }
  {
    PngSpec s;
    s.w = 2;
    s.h = 2;
    s.colorType = PNG_COLOR_TYPE_RGB;
    s.rows = {{1, 2, 3, 200, 100, 50}, {0, 0, 0, 255, 255, 255}};
    cases.push_back({"rgb8", s, {0xFF010203, 0xFFC86432, 0xFF000000, 0xFFFFFFFF}});
  }
  {
    PngSpec s;
    s.w = 3;
    s.colorType = PNG_COLOR_TYPE_PALETTE;
    s.depth = 4;
    s.palette = {{0, 0, 255}, {255, 255, 0}, {200, 100, 0}};
    s.trnsAlpha = {255, 0, 128};
    s.rows = {{0x01, 0x20}};  // indices 0, 1, 2
    // Index 1 is yellow with alpha 0 and comes out as zero. Index 2 is 200, 100, 0 at alpha 128:
    // (200 * 128 + 127) / 255 is 100 (0x64) and (100 * 128 + 127) / 255 is 50 (0x32). The last
    // half byte of the row is padding.
    cases.push_back({"palette4+tRNS", s, {0xFF0000FF, 0x00000000, 0x80643200}});
  }
  {
    PngSpec s;
    s.w = 4;
    s.colorType = PNG_COLOR_TYPE_GRAY;
    s.depth = 2;
    s.rows = {{0x1B}};  // 0, 1, 2, 3
    // 0x1B is 00 01 10 11 in binary. Two-bit levels are spread over the full range by multiplying
    // with 85, which gives 0, 0x55, 0xAA and 0xFF.
    cases.push_back({"gray2", s, {0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}});
  }
  {
    PngSpec s;
    s.w = 2;
    s.colorType = PNG_COLOR_TYPE_GRAY;
    s.rows = {{0, 200}};
    s.hasTrnsColor = true;
    s.trnsColor.gray = 0;
    cases.push_back({"gray8+tRNS", s, {0x00000000, 0xFFC8C8C8}});
  }
  {
    PngSpec s;
    s.w = 1;
    s.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
    s.depth = 16;
    // Sixteen-bit samples have the high byte first. 0x8080 is 128 * 257, so it becomes 0x80
    // whether the decoder drops the low byte or scales, and the test does not depend on which it
    // does.
    s.rows = {{0xFF, 0xFF, 0x80, 0x80}};
    cases.push_back({"grayalpha16", s, {0x80808080}});
  }
  {
    PngSpec s;
    s.w = 1;
    s.colorType = PNG_COLOR_TYPE_RGB;
    s.depth = 16;
    s.rows = {{0xFF, 0xFF, 0x00, 0x00, 0x80, 0x80}};
    cases.push_back({"rgb16", s, {0xFFFF0080}});
  }
  for (const auto& c : cases) {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    ASSERT_TRUE(decode(encodePng(c.spec), w, h, px)) << c.name;
    EXPECT_EQ(w, c.spec.w) << c.name;
    EXPECT_EQ(h, c.spec.h) << c.name;
    EXPECT_EQ(px, c.expect) << c.name;
  }
}

TEST(ImageDecode, InterlacedPngMatchesPlainOne) {
  PngSpec s;
  // Neither side is a multiple of 8, the size of the Adam7 pattern, so the passes end in partial
  // blocks at the right and bottom edges.
  s.w = 13;
  s.h = 11;
  for (int y = 0; y < s.h; ++y) {
    std::vector<uint8_t> row;
    for (int x = 0; x < s.w; ++x) {
      // The factors keep each channel within a byte: at most 12 * 19 = 228, 10 * 23 = 230 and 12 *
      // 10 = 120, while alpha falls from 255 to 171. Nearly every pixel differs, so a misplaced
      // one shows up.
      row.insert(row.end(), {static_cast<uint8_t>(x * 19), static_cast<uint8_t>(y * 23),
                             static_cast<uint8_t>(x * y), static_cast<uint8_t>(255 - x * 7)});
    }
    s.rows.push_back(row);
  }
  int w1, h1, w2, h2;
  std::vector<uint32_t> plain, interlaced;
  ASSERT_TRUE(decode(encodePng(s), w1, h1, plain));
  s.interlace = true;
  ASSERT_TRUE(decode(encodePng(s), w2, h2, interlaced));
  EXPECT_EQ(plain, interlaced);
  // Bottom-right pixel: rows run top to bottom.
  uint32_t a = 255 - 12 * 7, r = (12 * 19 * a + 127) / 255, g = (10 * 23 * a + 127) / 255, b = (120 * a + 127) / 255;
  // With a = 171 the premultiplied channels are 153, 154 and 80, so the pixel is 0xAB999A50.
  // Adding 127 before the division by 255 rounds to the nearest value.
  EXPECT_EQ(plain.back(), (a << 24) | (r << 16) | (g << 8) | b);
}

TEST(ImageDecode, JpegRoundTripIsOpaqueAndClose) {
  for (bool gray : {false, true}) {
    std::string jpg = encodeJpeg(16, 8, gray, [&](int x, int, uint8_t* p) {
      if (gray) p[0] = x < 8 ? 40 : 220;
      else { p[0] = x < 8 ? 230 : 20; p[1] = 120; p[2] = x < 8 ? 10 : 200; }
    });
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    ASSERT_TRUE(decode(jpg, w, h, px)) << gray;
    ASSERT_EQ(w, 16);
    ASSERT_EQ(h, 8);
    // Alpha must be exactly 0xFF, as JPEG has none; the colours may be off by 8 because the
    // compression is lossy.
    auto near = [](uint32_t p, int r, int g, int b) {
      return (p >> 24) == 0xFF && std::abs(static_cast<int>((p >> 16) & 0xFF) - r) <= 8 &&
             std::abs(static_cast<int>((p >> 8) & 0xFF) - g) <= 8 && std::abs(static_cast<int>(p & 0xFF) - b) <= 8;
    };
    // Pixels (2, 3) and (13, 3), both well away from the colour edge at x = 8, where JPEG loses
    // the most.
    uint32_t left = px[3 * 16 + 2], right = px[3 * 16 + 13];
    if (gray) {
      EXPECT_TRUE(near(left, 40, 40, 40)) << std::hex << left;
      EXPECT_TRUE(near(right, 220, 220, 220)) << std::hex << right;
    } else {
      EXPECT_TRUE(near(left, 230, 120, 10)) << std::hex << left;
      EXPECT_TRUE(near(right, 20, 120, 200)) << std::hex << right;
    }
  }
}

TEST(ImageDecode, RejectsTruncatedAndCorruptData) {
  PngSpec s;
  s.w = 5;
  s.h = 3;
  s.colorType = PNG_COLOR_TYPE_RGB;
  s.rows.assign(3, std::vector<uint8_t>(15, 77));
  const std::string png = encodePng(s);
  const std::string jpg = encodeJpeg(24, 16, false, [](int x, int y, uint8_t* p) {
    p[0] = static_cast<uint8_t>(x * 10);
    p[1] = static_cast<uint8_t>(y * 10);
    p[2] = 90;
  });
  int w, h;
  std::vector<uint32_t> px;
  for (const std::string* file : {&png, &jpg}) {
    ASSERT_TRUE(decode(*file, w, h, px));
    // Even a file short of its last byte must be refused. libjpeg by itself only warns about a
    // premature end and fills in the rest, so the decoder has to turn that into a failure.
    for (size_t n = 0; n < file->size(); ++n)
      EXPECT_FALSE(decode(file->substr(0, n), w, h, px)) << "prefix of " << n << " of " << file->size();
  }
  std::string flipped = png;
  // Four bytes of chunk type and two of data are skipped, so the change hits compressed data while
  // the chunk's length and type stay readable.
  flipped[png.find("IDAT") + 6] ^= 0x55;  // breaks the chunk's CRC
  EXPECT_FALSE(decode(flipped, w, h, px));
  std::string jpgBroken = jpg;
  // Overwrites 40 bytes from the middle of the file with 0xFF, the byte that introduces JPEG
  // markers, while the start and end of the file stay intact.
  for (size_t i = jpg.size() / 2; i < jpg.size() / 2 + 40; ++i) jpgBroken[i] = '\xFF';
  EXPECT_FALSE(decode(jpgBroken, w, h, px));
  EXPECT_FALSE(decode("GIF89a not supported", w, h, px));
  EXPECT_FALSE(decode(std::string(), w, h, px));
}

// Particle tools embed TIFF pictures; tests/fixtures/formats/picture.tiff is a 4 x 4 one, uncompressed
// RGBA with straight alpha: red, green, blue and white columns, the bottom row at half alpha.
TEST(ImageDecode, ReadsTiffPremultipliedAndRefusesBrokenOnes) {
  std::ifstream in(std::string(SNUGGLO_SOURCE_DIR) + "/tests/fixtures/formats/picture.tiff", std::ios::binary);
  const std::string tiff((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(decode(tiff, w, h, px));
  ASSERT_EQ(w, 4);
  ASSERT_EQ(h, 4);
  EXPECT_EQ(px[0], 0xFFFF0000u);
  EXPECT_EQ(px[1], 0xFF00FF00u);
  EXPECT_EQ(px[2], 0xFF0000FFu);
  EXPECT_EQ(px[3], 0xFFFFFFFFu);
  // Pixel 12 is the first of the bottom row, red at half alpha. Red 255 becomes about 128; a
  // decoder that forgot to multiply would give 255.
  EXPECT_EQ(px[12] >> 24, 128u);
  EXPECT_NEAR(static_cast<int>((px[12] >> 16) & 0xFF), 128, 1);  // premultiplied
  for (size_t n = 0; n < tiff.size(); ++n)
    EXPECT_FALSE(decode(tiff.substr(0, n), w, h, px)) << "prefix of " << n << " of " << tiff.size();
  // A few bytes claiming 8000 x 8000 pixels are refused before anything that size is allocated.
  std::string huge = tiff;
  // The loop relies on the fixture's directory starting at byte 8: a two-byte entry count, then
  // entries of twelve bytes from byte 10. Each holds a two-byte tag, low byte first, and its value
  // at offset 8. Tags 256 and 257 are the width and height, and entries are sorted by tag, so it
  // can stop at 257.
  for (size_t entry = 10; entry + 12 <= huge.size(); entry += 12) {
    const auto tag = static_cast<unsigned char>(huge[entry]) | static_cast<unsigned char>(huge[entry + 1]) << 8;
    if (tag == 256 || tag == 257) {
      huge[entry + 8] = static_cast<char>(8000 & 0xFF);
      huge[entry + 9] = static_cast<char>(8000 >> 8);
    }
    if (tag == 257) break;
  }
  std::string error;
  EXPECT_FALSE(engine::tryDecodeImage(huge, w, h, px, error));
  EXPECT_EQ(error, "TIFF: file is too short for its image size");
}

TEST(ImageDecode, RefusesAbsurdSizesBeforeDecoding) {
  int w, h;
  std::vector<uint32_t> px;
  std::string error;
  EXPECT_FALSE(engine::tryDecodeImage(pngWithHeader(100000, 100000, "x"), w, h, px, error));
  EXPECT_FALSE(engine::tryDecodeImage(pngWithHeader(8193, 1, "x"), w, h, px, error));
  // In range, but a few bytes cannot hold 8000 x 8000 pixels.
  EXPECT_FALSE(engine::tryDecodeImage(pngWithHeader(8000, 8000, "xxxx"), w, h, px, error));
  // The message is what counts: such data would fail in the decompressor anyway. This text shows
  // that a side of 8000 passed the range check and that the length check then refused the file.
  EXPECT_NE(error.find("too short"), std::string::npos) << error;

  std::string jpg = encodeJpeg(8, 8, false, [](int, int, uint8_t* p) { p[0] = p[1] = p[2] = 128; });
  // FF C0 starts the baseline frame header. After the marker come two bytes of length and one of
  // precision, then the height at offset 5 and the width at offset 7, each with the high byte
  // first.
  size_t sof = jpg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  auto withSize = [&](unsigned side) {
    std::string j = jpg;
    j[sof + 5] = static_cast<char>(side >> 8);
    j[sof + 6] = static_cast<char>(side);
    j[sof + 7] = static_cast<char>(side >> 8);
    j[sof + 8] = static_cast<char>(side);
    return j;
  };
  // 60000 still fits the two-byte fields but is beyond the accepted range, while 8000 is within it
  // and has to be caught by comparing it with the file's length. The two messages tell the checks
  // apart.
  EXPECT_FALSE(engine::tryDecodeImage(withSize(60000), w, h, px, error));
  EXPECT_NE(error.find("out of range"), std::string::npos) << error;
  EXPECT_FALSE(engine::tryDecodeImage(withSize(8000), w, h, px, error));
  EXPECT_NE(error.find("too short"), std::string::npos) << error;
}

class ImageFiles : public ResourcesFixture {};

TEST_F(ImageFiles, DecodeFailureLogsOneLineNamingTheFile) {
  int w, h;
  std::vector<uint32_t> px;
  // The name is only for the log line; no such file exists. The bytes carry a valid PNG signature,
  // so the PNG decoder is entered before decoding fails.
  EXPECT_FALSE(engine::decodeImage("\x89PNG\r\n\x1a\nbroken", "cleaningscene/bg.png", w, h, px));
  ASSERT_EQ(logs_.size(), 1u);
  EXPECT_NE(logs_[0].find("cleaningscene/bg.png"), std::string::npos) << logs_[0];
}

TEST_F(ImageFiles, WritePngStoresStraightAlphaAndReadsBackPremultiplied) {
  // Premultiplied values chosen so the way to straight alpha and back is exact after rounding. In
  // 0x80402010 red is 64 * 255 / 128, which rounds to 128 in the file, and 128 * 128 / 255 gives
  // 64 again on reading.
  const std::vector<uint32_t> px = {0xFFFF0000, 0x80008000, 0x00000000, 0x40404040, 0x80402010, 0x01010101};
  const std::string file = (dir_ / "shot one.png").string();
  ASSERT_TRUE(engine::writePng(file, 3, 2, px.data()));
  int w = 0, h = 0;
  std::vector<uint8_t> raw = rawRgba(file, w, h);
  ASSERT_EQ(w, 3);
  ASSERT_EQ(h, 2);
  const std::vector<uint8_t> straight = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 0, 0,
                                         255, 255, 255, 64, 128, 64, 32, 128, 255, 255, 255, 1};
  EXPECT_EQ(raw, straight);
  std::vector<uint32_t> back;
  ASSERT_TRUE(engine::readPngFile(file, w, h, back));
  EXPECT_EQ(back, px);
  // Only the target is left in the folder: the temporary file was renamed over it.
  size_t entries = 0;
  for (const auto& e : fs::directory_iterator(dir_)) { (void)e; ++entries; }
  EXPECT_EQ(entries, 1u);
}

TEST_F(ImageFiles, WritePngReplacesOldFileAndFailsCleanly) {
  const fs::path file = dir_ / "photo.png";
  writeBytes(file, "old contents");
  const uint32_t one = 0xFF112233;
  ASSERT_TRUE(engine::writePng(file.string(), 1, 1, &one));
  int w, h;
  std::vector<uint32_t> back;
  ASSERT_TRUE(engine::readPngFile(file.string(), w, h, back));
  EXPECT_EQ(back, std::vector<uint32_t>{one});

  EXPECT_FALSE(engine::writePng((dir_ / "no such folder" / "x.png").string(), 1, 1, &one));
  EXPECT_FALSE(engine::writePng(file.string(), 0, 1, &one));
  // One line for each of the two refused calls, the missing folder and the zero width; the
  // successful calls above logged nothing at this level.
  EXPECT_EQ(logs_.size(), 2u);
  // Cleared so that the comparison below cannot pass on pixels left from the first read.
  back.clear();
  ASSERT_TRUE(engine::readPngFile(file.string(), w, h, back));  // the failures left the file alone
  EXPECT_EQ(back, std::vector<uint32_t>{one});
}

// ---- file finder --------------------------------------------------------------------------------

class FileUtilsTest : public ResourcesFixture {};

TEST_F(FileUtilsTest, DefaultSearchPathsPutTheGeneratedAssetsFirst) {
  // The fixture copied these before anything in this test could change them, so they are the paths
  // in force when the test began.
  const auto& paths = savedPaths_;
  ASSERT_FALSE(paths.empty());
  EXPECT_EQ(paths[0], std::string(SNUGGLO_ASSET_DIR) + "/");
  // The source asset folder is optional: when it is absent the list has the generated folder
  // alone, so the expected count follows what is on disk.
  const bool sourceAssets = fs::is_directory(std::string(SNUGGLO_SOURCE_DIR) + "/assets");
  ASSERT_EQ(paths.size(), sourceAssets ? 2u : 1u);
  if (sourceAssets) {
    EXPECT_EQ(paths[1], std::string(SNUGGLO_SOURCE_DIR) + "/assets/");
  }
}

TEST_F(FileUtilsTest, SearchesFoldersInOrderAndKeepsSpacesInNames) {
  auto& fu = engine::FileUtils::getInstance();
  writeBytes(dir_ / "gen/sounds/birthday_candle pick up.mp3", "generated");
  writeBytes(dir_ / "src/sounds/birthday_candle pick up.mp3", "source");
  writeBytes(dir_ / "src/selectionscene/total stars_hud_bg.png", "only in source");
  // A folder whose name looks like a picture, to show that existing on disk is not enough for a
  // match.
  fs::create_directories(dir_ / "gen/folder.png");
  // One path comes without a closing slash and one with it; the check below makes sure an existing
  // slash is not doubled.
  fu.setSearchPaths({(dir_ / "gen").string(), (dir_ / "src").string() + "/"});
  EXPECT_EQ(fu.getSearchPaths()[1], (dir_ / "src").string() + "/");

  EXPECT_EQ(fu.readFile("sounds/birthday_candle pick up.mp3").value_or(""), "generated");
  EXPECT_EQ(fu.fullPathForFilename("selectionscene/total stars_hud_bg.png"),
            (dir_ / "src/selectionscene/total stars_hud_bg.png").string());
  EXPECT_EQ(fu.fullPathForFilename("nothing.png"), "");
  EXPECT_FALSE(fu.isFileExist("folder.png"));  // folders are not files
  EXPECT_FALSE(fu.readFile("nothing.png"));
  // The explicit length keeps the zero byte inside the name: 34 characters, the zero and ".png"
  // make 39. File calls stop at the zero and would find the existing mp3, so the name must be
  // refused as a whole.
  EXPECT_EQ(fu.fullPathForFilename(std::string("sounds/birthday_candle pick up.mp3\0.png", 39)), "");

  // Given without the slash that the stored path has, so the two must be compared in the same form
  // to be recognised as one folder. The reversed order then shows in the file read next.
  fu.addSearchPath((dir_ / "src").string(), true);  // moves to the front, no duplicate
  EXPECT_EQ(fu.getSearchPaths().size(), 2u);
  EXPECT_EQ(fu.readFile("sounds/birthday_candle pick up.mp3").value_or(""), "source");

  // An absolute name is looked up as it stands, without the search folders, and still has to
  // exist.
  const std::string abs = (dir_ / "gen/sounds/birthday_candle pick up.mp3").string();
  EXPECT_EQ(fu.fullPathForFilename(abs), abs);
  EXPECT_EQ(fu.fullPathForFilename(abs + ".missing"), "");
}

TEST_F(FileUtilsTest, RefusesNamesThatClimbOutOfTheAssetFolders) {
  auto& fu = engine::FileUtils::getInstance();
  // Lies right beside the asset folder, so "../secret.txt" names a real file and an empty answer
  // cannot be put down to a missing one.
  writeBytes(dir_ / "secret.txt", "secret");
  writeBytes(dir_ / "assets/a..b.png", "dots are fine");
  writeBytes(dir_ / "assets/..hidden", "so is this");
  fu.setSearchPaths({(dir_ / "assets").string()});
  EXPECT_EQ(fu.readFile("a..b.png").value_or(""), "dots are fine");
  EXPECT_EQ(fu.readFile("..hidden").value_or(""), "so is this");
  // Two dots inside a longer name are ordinary characters; only a path component that is exactly
  // ".." counts as climbing, and these names cause no log line.
  EXPECT_TRUE(logs_.empty());
  const std::string climbing[] = {"../secret.txt", "sub/../../secret.txt", "./../secret.txt", ".."};
  for (const auto& name : climbing) {
    EXPECT_EQ(fu.fullPathForFilename(name), "") << name;
    // The quotes make the match exact. Without them "../secret.txt" would also be found in the
    // line about "./../secret.txt" and be counted too often.
    EXPECT_EQ(logsMentioning("\"" + name + "\""), 1u) << name;
  }
}

// ---- texture cache ------------------------------------------------------------------------------

class ResourcesTextureCache : public ResourcesFixture {
 protected:
  void SetUp() override {
    // The base class must run first: it creates dir_ and saves the old search paths, which the
    // next line replaces.
    ResourcesFixture::SetUp();
    engine::FileUtils::getInstance().setSearchPaths({dir_.string()});
  }
};

TEST_F(ResourcesTextureCache, DecodesOncePerPathAndDetectsFormatByContent) {
  auto& tc = engine::TextureCache::getInstance();
  const uint32_t px[2] = {0xFF00FF00, 0x80800000};
  ASSERT_TRUE(engine::writePng((dir_ / "bg one.png").string(), 2, 1, px));
  // A PNG under a .jpg name still loads: the bytes decide.
  fs::copy_file(dir_ / "bg one.png", dir_ / "named.jpg");
  engine::Texture2D* t = tc.addImage("bg one.png");
  ASSERT_NE(t, nullptr);
  EXPECT_FALSE(t->isPlaceholder());
  EXPECT_EQ(t->name(), "bg one.png");
  EXPECT_EQ(t->width(), 2);
  EXPECT_EQ(t->pixel(1, 0), 0x80800000u);
  // With the file gone, a cache that went back to disk would have to give a placeholder; getting
  // the same pointer shows it did not.
  fs::remove(dir_ / "bg one.png");
  EXPECT_EQ(tc.addImage("bg one.png"), t);  // cached: the file is not read again
  EXPECT_EQ(tc.getTextureForKey("bg one.png"), t);
  engine::Texture2D* j = tc.addImage("named.jpg");
  EXPECT_FALSE(j->isPlaceholder());
  EXPECT_EQ(j->pixel(0, 0), 0xFF00FF00u);
  EXPECT_TRUE(logs_.empty());
}

TEST_F(ResourcesTextureCache, MissingOrBrokenFilesGiveAPlaceholderLoggedOnce) {
  auto& tc = engine::TextureCache::getInstance();
  writeBytes(dir_ / unique("broken.png"), "\x89PNG\r\n\x1a\ntruncated");
  for (const std::string& name : {unique("missing.jpg"), unique("broken.png")}) {
    engine::Texture2D* a = tc.addImage(name);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isPlaceholder());
    EXPECT_EQ(a->width(), 32);
    EXPECT_EQ(a->height(), 32);
    EXPECT_EQ(a->pixel(31, 31), 0xFFFF00FFu);
    EXPECT_EQ(a->name(), name);
    EXPECT_EQ(tc.addImage(name), a);
    // Empties the cache, so the next addImage must try the file again. It still gives a
    // placeholder, but the count below stays at one: the record of reported names outlives the
    // textures.
    tc.removeAll();
    EXPECT_TRUE(tc.addImage(name)->isPlaceholder());
    EXPECT_EQ(logsMentioning(name), 1u) << name;
  }
  EXPECT_EQ(logs_.size(), 2u);
  engine::Texture2D* shared = engine::TextureCache::placeholder();
  EXPECT_EQ(shared, engine::TextureCache::placeholder());
  EXPECT_TRUE(shared->isPlaceholder());
  EXPECT_EQ(shared->pixel(0, 0), 0xFFFF00FFu);
}

// ---- sprite sheets ------------------------------------------------------------------------------

class SheetTest : public ResourcesFixture {
 protected:
  void SetUp() override {
    ResourcesFixture::SetUp();
    engine::FileUtils::getInstance().setSearchPaths({dir_.string()});
    std::vector<uint32_t> page(64 * 32);
    // Each opaque pixel holds its own index, y * 64 + x, so no two are alike and premultiplying
    // leaves them unchanged.
    for (size_t i = 0; i < page.size(); ++i) page[i] = 0xFF000000u | static_cast<uint32_t>(i);
    fs::create_directories(dir_ / unique("anim"));
    ASSERT_TRUE(engine::writePng((dir_ / unique("anim/scissor page.png")).string(), 64, 32, page.data()));
  }
  void TearDown() override {
    // The frame cache is process-wide and keyed by frame name, so it is emptied before the next
    // test can find frames from this one.
    engine::SpriteFrameCache::getInstance().removeAll();
    ResourcesFixture::TearDown();
  }
  std::string sheet(const std::string& name, const std::string& body) {
    // The path is relative to the search folder and unique to the test. The cache remembers by
    // path which sheets it loaded or refused, so a shared name could bring back another test's
    // result.
    std::string path = unique("anim/" + name);
    writeBytes(dir_ / path, std::string(kHeader) + "<dict>\n" + body + "</dict>\n</plist>\n");
    return path;
  }
  // A format-2 frame entry, untrimmed.
  static std::string frame(const std::string& name, const std::string& rect, const std::string& extra = "") {
    // extra goes inside the frame's own dictionary, which lets a test add keys such as rotated,
    // sourceSize or offset to a single frame.
    return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string>" + extra + "</dict>\n";
  }
  static std::string frame(const std::string& name, int x, int y, int w, int h) {
    // Builds the nested brace form the sheets use: 32, 8, 32, 24 becomes {{32,8},{32,24}},
    // position first and then size.
    return frame(name, "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," +
                           std::to_string(h) + "}}");
  }
  static std::string metadata(const std::string& texture = "scissor page.png", int format = 2) {
    return "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture + "</string></dict>\n";
  }
};

TEST_F(SheetTest, LoadsFramesFromThePageNextToTheSheet) {
  auto& fc = engine::SpriteFrameCache::getInstance();
  std::string path = sheet("scissor.plist", metadata() + "<key>frames</key><dict>\n" + frame("scissor big_1.png", 0, 0, 32, 32) +
                                                frame("scissor big_2.png", 32, 8, 32, 24) + "</dict>\n");
  ASSERT_TRUE(fc.addSpriteFramesWithFile(path));
  engine::SpriteFrame* f = fc.getSpriteFrameByName("scissor big_2.png");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->getRect(), engine::Rect(32, 8, 32, 24));
  EXPECT_EQ(f->getOriginalSize(), engine::Size(32, 24));  // no sourceSize: untrimmed
  EXPECT_FALSE(f->isRotated());
  EXPECT_EQ(f->getName(), "scissor big_2.png");
  // The page name in the sheet is relative to the sheet's folder, so the texture is cached under
  // that folder plus the name.
  EXPECT_EQ(f->getTexture()->name(), unique("anim/scissor page.png"));
  EXPECT_EQ(f->getTexture()->width(), 64);
  EXPECT_EQ(fc.getSpriteFrameByName("scissor big_1.png")->getTexture(), f->getTexture());
  EXPECT_EQ(fc.getSpriteFrameByName("scissor big_3.png"), nullptr);
  EXPECT_TRUE(logs_.empty());

  // Loading again does nothing, even after the file changed on disk.
  writeBytes(dir_ / path, "garbage");
  EXPECT_TRUE(fc.addSpriteFramesWithFile(path));
  EXPECT_EQ(fc.getSpriteFrameByName("scissor big_2.png"), f);
  EXPECT_TRUE(logs_.empty());

  // Without a texture name the page is the picture named like the sheet.
  std::string bare = sheet("scissor page.plist", "<key>metadata</key><dict><key>format</key><integer>2</integer></dict>"
                                                "<key>frames</key><dict>\n" + frame("bare.png", 1, 2, 3, 4) + "</dict>\n");
  ASSERT_TRUE(fc.addSpriteFramesWithFile(bare));
  EXPECT_EQ(fc.getSpriteFrameByName("bare.png")->getTexture(), f->getTexture());
  EXPECT_TRUE(logs_.empty());
}

TEST_F(SheetTest, SkipsFramesThatCannotBeCutFromThePage) {
  auto& fc = engine::SpriteFrameCache::getInstance();
  // Gives a frame an untrimmed size of 4 x 4. An 8 x 8 cut is larger than that, and a 2 x 2 cut
  // centred in it has one pixel to spare on each side, so an offset of 2 pushes it out.
  const std::string trimmed = "<key>sourceSize</key><string>{4,4}</string>";
  // The page is 64 x 32. ok.png ends exactly at its corner (60 + 4, 28 + 4) and is accepted;
  // wide.png ends at 65 and low.png at 33. In huge.png, 1 + 2147483647 would overflow an int, so
  // the bounds check must not add in 32 bits.
  std::string path = sheet(
      "bee.plist",
      metadata() + "<key>frames</key><dict>\n" + frame("ok.png", 60, 28, 4, 4) + frame("wide.png", 40, 0, 25, 10) +
          frame("low.png", 0, 30, 2, 3) + frame("neg.png", -1, 0, 2, 2) + frame("empty.png", 0, 0, 0, 5) +
          frame("huge.png", 1, 1, 2147483647, 2147483647) +
          "<key>norect.png</key><dict><key>offset</key><string>{0,0}</string></dict>\n" +
          frame("realrect.png", "{{0.5,0},{1,1}}") + frame("braces.png", "{{1,2},{3}}") +
          frame("words.png", "{{a,b},{c,d}}") + "<key>notadict.png</key><string>x</string>\n" +
          // 40 x 4 fits the page upright but not turned on its side.
          frame("turned.png", "{{0,0},{40,4}}", "<key>rotated</key><true/>") +
          frame("rotatedword.png", "{{0,0},{2,2}}", "<key>rotated</key><string>yes</string>") +
          frame("small original.png", "{{0,0},{8,8}}", trimmed) +
          frame("offset out.png", "{{0,0},{2,2}}", trimmed + "<key>offset</key><string>{2,0}</string>") + "</dict>\n");
  // Bad frames do not fail the sheet: the call succeeds and the usable frame is kept.
  ASSERT_TRUE(fc.addSpriteFramesWithFile(path));
  EXPECT_NE(fc.getSpriteFrameByName("ok.png"), nullptr);
  const char* bad[] = {"wide.png",      "low.png",    "neg.png",     "empty.png",       "huge.png",
                       "norect.png",    "realrect.png", "braces.png", "words.png",       "notadict.png",
                       "turned.png",    "rotatedword.png", "small original.png", "offset out.png"};
  for (const char* name : bad) {
    EXPECT_EQ(fc.getSpriteFrameByName(name), nullptr) << name;
    EXPECT_EQ(logsMentioning(std::string("\"") + name + "\""), 1u) << name;
  }
  // Together with the check for each name, this rules out extra lines, including one about ok.png.
  EXPECT_EQ(logs_.size(), std::size(bad));
}

TEST_F(SheetTest, MalformedSheetsGiveFalseWithOneLogLine) {
  auto& fc = engine::SpriteFrameCache::getInstance();
  // One valid frame, so a case that appends this text can fail only through its metadata or its
  // page.
  const std::string frames = "<key>frames</key><dict>" + frame("a.png", 0, 0, 1, 1) + "</dict>";
  struct Case {
    const char* file;
    std::string body;
    const char* expect;
  };
  const std::vector<Case> cases = {
      {"xml.plist", metadata() + "<key>frames</key><dict>", "line "},
      {"format4.plist", metadata("scissor page.png", 4) + frames, "format 4 is not one we read"},
      {"metadata.plist", "<key>metadata</key><string>x</string>" + frames, "\"metadata\""},
      {"climbs.plist", metadata("../scissor page.png") + frames, "inside the sheet's folder"},
      {"notexture.plist", "<key>metadata</key><dict><key>textureFileName</key><integer>1</integer></dict>" + frames,
       "\"textureFileName\""},
      {"noframes.plist", metadata(), "\"frames\""},
      {"nopage.plist", metadata("gone.png") + frames, "gone.png"},
  };
  for (const auto& c : cases) {
    logs_.clear();
    // Each case needs a file name of its own, because a refused path is remembered and answered
    // without being read again.
    std::string path = sheet(c.file, c.body);
    EXPECT_FALSE(fc.addSpriteFramesWithFile(path)) << c.file;
    ASSERT_GE(logs_.size(), 1u) << c.file;
    // The last line is the one to check: for the missing page the texture cache reports first and
    // the sheet's own message follows.
    EXPECT_NE(logs_.back().find(path), std::string::npos) << logs_.back();
    EXPECT_NE(logs_.back().find(c.expect), std::string::npos) << logs_.back();
    // The missing page is reported by the texture cache too; every other case is one line.
    EXPECT_EQ(logs_.size(), std::string(c.file) == "nopage.plist" ? 2u : 1u) << c.file;
    EXPECT_FALSE(fc.addSpriteFramesWithFile(path)) << c.file;  // not reported again
    EXPECT_EQ(logs_.size(), std::string(c.file) == "nopage.plist" ? 2u : 1u) << c.file;
  }
  // Each refused sheet that reached its frames listed a.png, so finding none shows that a failing
  // sheet leaves no frames behind.
  EXPECT_EQ(fc.getSpriteFrameByName("a.png"), nullptr);
  logs_.clear();
  EXPECT_FALSE(fc.addSpriteFramesWithFile(unique("anim/absent.plist")));
  EXPECT_EQ(logs_.size(), 1u);
}

}  // namespace
