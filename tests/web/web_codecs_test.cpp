// The web build's stand-ins for the desktop's libraries, run under node: number text (this libc++ has no
// floating-point from_chars/to_chars), inflating gzip and zlib data, decoding pictures, and the settings
// store's floats going through them and back. Built by the web preset; scripts/test-web runs it.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/resources/EmbeddedData.h"
#include "engine/resources/TextureCache.h"
#include "engine/settings/Settings.h"

namespace {

int failures = 0;

// A failed check is only counted, so the rest still run and one run reports them all; main turns
// the count into the exit status.
void check(bool ok, const std::string& what) {
  std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
  if (!ok) ++failures;
}

// Appending one character at a time keeps zero bytes, which building from a C string would cut off
// at. Values above 127 need the cast to char.
std::string bytes(std::initializer_list<int> list) {
  std::string s;
  for (int b : list) s += static_cast<char>(b);
  return s;
}

void numberText() {
  struct Case { const char* text; bool ok; double value; size_t used; };
  const Case cases[] = {
      {"1.5", true, 1.5, 3},     {"-0.25", true, -0.25, 5}, {"1e3x", true, 1000, 3}, {"7", true, 7, 1},
      {"+1", false, 0, 0},       {" 1", false, 0, 0},       {"abc", false, 0, 0},    {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    // The starting value appears nowhere in the table, so a parser that reports success without
    // writing a result fails the check.
    double v = -99;
    const std::string t = c.text;
    const auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    const bool ok = ec == std::errc();
    // Value and end position are compared only when parsing succeeded. "1e3x" must give 1000 with
    // 3 characters used, stopping at the x.
    check(ok == c.ok && (!ok || (v == c.value && static_cast<size_t>(p - t.data()) == c.used)),
          "from_chars \"" + t + "\"");
  }
  for (float f : {0.1f, 0.15f, 3.0f, 1e10f, -2.5e-7f, 16777216.0f}) {
    char buf[64];
    const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, f);
    float back = 0;
    // to_chars writes no terminator, so the text is exactly the range from buf to p, here and in
    // the strings built below.
    std::from_chars(buf, p, back);
    check(ec == std::errc() && back == f, "to_chars " + std::string(buf, p) + " reads back exactly");
  }
  char buf[64];
  const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, 0.15f);
  check(ec == std::errc() && std::string(buf, p) == "0.15", "to_chars gives the shortest form of 0.15");
}

void inflating() {
  const std::string zlibData = bytes({120, 156, 43, 206, 43, 77, 79, 207, 201, 87, 40, 30, 165, 201, 162, 1, 122, 90, 124, 217});
  const std::string gzipData = bytes({31, 139, 8, 0, 0, 0, 0, 0, 2, 3, 43, 206, 43, 77, 79, 207, 201, 87, 40, 30, 165, 201,
                                      162, 1, 92, 147, 90, 40, 64, 1, 0, 0});
  std::string expected;
  for (int i = 0; i < 40; ++i) expected += "snugglo ";
  for (const auto& [name, data] : {std::pair{"zlib", zlibData}, std::pair{"gzip", gzipData}}) {
    std::string out, error;
    // The && order matters: out is compared only after inflateStream has filled it.
    check(engine::looksCompressed(data) && engine::inflateStream(data, 1 << 20, out, error) && out == expected,
          std::string(name) + " data inflates");
    // out still holds the text of the successful run, so it is emptied for the next check to show
    // that a refused stream leaves nothing behind.
    out.clear();
    check(!engine::inflateStream(data.substr(0, data.size() / 2), 1 << 20, out, error) && out.empty(),
          std::string(name) + " data cut in half is refused");
    // The full text is 40 times 8, or 320 bytes, so a limit of 100 must be hit partway through.
    check(!engine::inflateStream(data, 100, out, error) && error.find("inflates past") != std::string::npos,
          std::string(name) + " data over the size limit is refused: " + error);
  }
}

void pictures() {
  // 2 x 1 RGBA: opaque red, and (200, 100, 50) at alpha 128.
  const std::string png = bytes({137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 2, 0, 0, 0, 1, 8, 6, 0,
                                 0, 0, 244, 34, 127, 138, 0, 0, 0, 17, 73, 68, 65, 84, 120, 156, 99, 248, 207, 192, 240, 255,
                                 68, 138, 81, 3, 0, 18, 44, 3, 221, 191, 226, 189, 248, 0, 0, 0, 0, 73, 69, 78, 68, 174, 66,
                                 96, 130});
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  std::string error;
  // Pixels are packed as alpha, red, green, blue from the top byte down, with colours scaled by
  // alpha: 200 * 128 / 255 gives 100, 100 gives 50 and 50 gives 25.
  const bool ok = engine::tryDecodeImage(png, w, h, px, error);
  check(ok && w == 2 && h == 1 && px.size() == 2 && px[0] == 0xFFFF0000u &&
            px[1] == ((128u << 24) | (100u << 16) | (50u << 8) | 25u),
        "a PNG decodes to premultiplied pixels");
  check(!engine::tryDecodeImage(png.substr(0, 40), w, h, px, error) && !error.empty(), "a cut PNG is refused: " + error);
  // The length is given because the text contains a zero byte that would otherwise end the string
  // after three characters.
  check(!engine::tryDecodeImage(std::string("II*\0....", 8), w, h, px, error) && error.find("TIFF") != std::string::npos,
        "a TIFF picture is refused with its reason: " + error);
}

void settingsFloats() {
  engine::Settings& s = engine::Settings::getInstance();
  s.setDirectory("/tmp/web-codecs-test");
  s.setFloatForKey("volume", 0.15f);
  s.setFloatForKey("tiny", 1e-7f);
  check(s.flush(), "the store writes its file");
  // Leaving the directory and coming back separates the write from the reads; without it the
  // values could be answered from memory and the file would go untested.
  s.setDirectory("/tmp");
  s.setDirectory("/tmp/web-codecs-test");
  check(s.getFloatForKey("volume") == 0.15f && s.getFloatForKey("tiny") == 1e-7f, "floats read back exactly from the file");
}

}  // namespace

int main() {
  numberText();
  inflating();
  pictures();
  settingsFloats();
  std::printf(failures ? "web codecs: %d failed\n" : "web codecs: all passed\n", failures);
  return failures ? 1 : 0;
}
