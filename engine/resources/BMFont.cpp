/*
 * Turns the bytes of a .fnt file into a BMFont and keeps loaded fonts together with their page
 * textures. parseBMFont picks a reader by the first bytes; each reader cuts its input into tagged
 * records of string fields and hands them to one Builder, which checks and stores them as they
 * come and runs the checks that span records in finish(). The common, page and char records may
 * therefore come in any order. loadBMFontFile adds file reading, the page textures and a cache by
 * path that only complete fonts enter.
 */
#include "engine/resources/BMFont.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Plist.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {

// One line of the text form, one element of the XML form or one entry of a binary block: a tag
// ("common", "page", "char", ...) and its key=value fields. All three forms go through the same checks.
struct Field {
  // Owned copies: XML values are decoded and binary numbers are printed into strings, so neither
  // could point into the input.
  std::string key, value;
};
using Fields = std::vector<Field>;

// Splits one text line into its tag and key=value fields; values may be double-quoted (no escapes in
// the format). False on an unterminated quote.
bool splitLine(std::string_view line, std::string_view& tag, Fields& fields) {
  // Callers pass the same vector for one line after another, so the previous line's fields must go
  // first.
  fields.clear();
  size_t i = 0;
  auto skipSpace = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  skipSpace();
  size_t start = i;
  while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  // A blank line gives an empty tag and no fields, which Builder::record ignores.
  tag = line.substr(start, i - start);
  while (true) {
    skipSpace();
    if (i >= line.size()) return true;
    start = i;
    while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
    // For example, page id=0 file="my font.png" gives the tag page and the fields id -> 0 and file
    // -> my font.png; the space inside the quotes does not end the value.
    std::string_view key = line.substr(start, i - start);
    // Stays empty for a key without '=' or with nothing after it; the field is still recorded.
    std::string_view value;
    if (i < line.size() && line[i] == '=') {
      ++i;
      if (i < line.size() && line[i] == '"') {
        size_t close = line.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        value = line.substr(i + 1, close - i - 1);
        i = close + 1;
      } else {
        start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        value = line.substr(start, i - start);
      }
    }
    fields.push_back({std::string(key), std::string(value)});
  }
}

// Null means the key is absent, which callers treat differently from an empty value. The pointer
// leads into `fields` and holds only until that vector changes.
const std::string* findField(const Fields& fields, std::string_view key) {
  const std::string* found = nullptr;
  for (const Field& f : fields)
    if (f.key == key) found = &f.value;  // the last one wins
  return found;
}

// Builds the font from tagged records, checking every value, whatever form they came from.
class Builder {
 public:
  // Keeps a reference to the font and the pointer to the error text, so both must outlive the
  // Builder. `error` may be null; failures are then reported by the return value alone.
  Builder(BMFont& out, std::string* error) : out_(out), error_(error) {}

  // `where` prefixes an error ("line 4", "block 4").
  bool record(std::string_view tag, const Fields& fields, const std::string& where) {
    // Points at the caller's vector, which the readers refill for the next record, so num() and
    // the record handlers may use it only during this call.
    fields_ = &fields;
    where_ = where;
    if (tag == "common") return common();
    if (tag == "page") return page();
    if (tag == "char") return parseChar();
    if (tag == "kerning") return parseKerning();
    // "info", "chars", "kernings" and anything else carry nothing we need.
    return true;
  }

  bool finish() {
    // What follows concerns the font as a whole, so its errors carry no line or block prefix.
    where_.clear();
    if (!haveCommon_) return fail("no common line");
    // Without a pages= field the highest page id seen sets the count.
    if (pageCount_ < 0) pageCount_ = static_cast<int>(out_.pageFiles.size());
    if (out_.pageFiles.empty()) return fail("no page line");
    // Gives declared pages that never came an empty slot, so the loop below can name them: pages=3
    // with only pages 0 and 1 fails with "page 2 has no file".
    if (static_cast<int>(out_.pageFiles.size()) < pageCount_) out_.pageFiles.resize(static_cast<size_t>(pageCount_));
    for (size_t i = 0; i < out_.pageFiles.size(); ++i)
      if (out_.pageFiles[i].empty()) return fail("page " + std::to_string(i) + " has no file");
    if (out_.glyphs.empty()) return fail("no characters");
    // Checked here and not in parseChar, because a character may come before the common or page
    // record it depends on. The sums cannot overflow: num() has bounded each term by
    // kBMFontMaxPixels.
    for (const auto& [id, g] : out_.glyphs) {
      if (g.page >= static_cast<int>(out_.pageFiles.size()))
        return fail("character " + std::to_string(id) + " is on page " + std::to_string(g.page) +
                    ", which the font does not have");
      // Glyphs must lie on the page size the font declares.
      if (g.x + g.width > out_.scaleW || g.y + g.height > out_.scaleH)
        return fail("character " + std::to_string(id) + " lies outside the page");
    }
    return true;
  }

  // Returns false in every case, so a check can report and leave in one statement.
  bool fail(const std::string& what) {
    if (error_) *error_ = where_.empty() ? what : where_ + ": " + what;
    return false;
  }
  bool failAt(const std::string& where, const std::string& what) {
    where_ = where;
    return fail(what);
  }

 private:
  // Reads a required integer field and accepts lo to hi inclusive. `v` is written only after every
  // check has passed, so a default set beforehand survives a failure.
  bool num(std::string_view key, int& v, int lo, int hi) {
    const std::string* s = findField(*fields_, key);
    if (!s) return fail("missing " + std::string(key));
    int parsed = 0;
    auto [p, ec] = std::from_chars(s->data(), s->data() + s->size(), parsed);
    // The whole value must be digits with an optional minus: "12px" stops before the end, and
    // "4294967295" does not fit an int, so both are refused, as is an empty value.
    if (ec != std::errc() || p != s->data() + s->size() || s->empty())
      return fail("bad number for " + std::string(key));
    if (parsed < lo || parsed > hi) return fail(std::string(key) + " out of range");
    v = parsed;
    return true;
  }

  bool common() {
    if (!num("lineHeight", out_.lineHeight, 1, kBMFontMaxPixels) || !num("scaleW", out_.scaleW, 1, kBMFontMaxPixels) ||
        !num("scaleH", out_.scaleH, 1, kBMFontMaxPixels))
      return false;
    // The default when the font gives no base; the next line overwrites it when the field is
    // there.
    out_.base = out_.lineHeight;
    if (findField(*fields_, "base") && !num("base", out_.base, 0, kBMFontMaxPixels)) return false;
    if (findField(*fields_, "pages")) {
      if (!num("pages", pageCount_, 1, kBMFontMaxPages)) return false;
      // Page records may have come first and already filled more slots than the count now
      // declared.
      if (static_cast<int>(out_.pageFiles.size()) > pageCount_) return fail("more page lines than pages");
    }
    haveCommon_ = true;
    return true;
  }

  bool page() {
    int id = 0;
    // Before a count is known only the general limit applies. With pages=2 the highest id is 1, so
    // id=2 is refused.
    const int most = pageCount_ > 0 ? pageCount_ - 1 : kBMFontMaxPages - 1;
    if (!num("id", id, 0, kBMFontMaxPages - 1)) return false;
    if (id > most) return fail("page " + std::to_string(id) + " beyond the font's " + std::to_string(pageCount_) + " pages");
    const std::string* file = findField(*fields_, "file");
    if (!file || file->empty()) return fail("page without a file name");
    if (!FileUtils::isSafeRelativeName(*file)) return fail("page file must be a name inside the font's folder");
    // Ids may come out of order: page 2 arriving first leaves slots 0 and 1 empty, to be filled
    // later or refused in finish().
    if (out_.pageFiles.size() <= static_cast<size_t>(id)) out_.pageFiles.resize(static_cast<size_t>(id) + 1);
    // An empty name marks a free slot, which works because empty file names were refused above.
    if (!out_.pageFiles[static_cast<size_t>(id)].empty()) return fail("page " + std::to_string(id) + " given twice");
    out_.pageFiles[static_cast<size_t>(id)] = *file;
    return true;
  }

  bool parseChar() {
    // Tested before the insert, so the map never grows past the limit; once it is full, even a
    // repeated id is refused.
    if (out_.glyphs.size() >= kBMFontMaxGlyphs) return fail("too many characters");
    BMFontGlyph g;
    int id = 0;
    const int m = kBMFontMaxPixels;
    // The chain stops at the first bad field, so the error names that field. Offsets and the
    // advance may be negative, positions and sizes may not, and 0x10FFFF is the last Unicode code
    // point.
    if (!num("id", id, 0, 0x10FFFF) || !num("x", g.x, 0, m) || !num("y", g.y, 0, m) ||
        !num("width", g.width, 0, m) || !num("height", g.height, 0, m) || !num("xoffset", g.xoffset, -m, m) ||
        !num("yoffset", g.yoffset, -m, m) || !num("xadvance", g.xadvance, -m, m))
      return false;
    // Optional: a character without a page field stays on page 0, the struct's default. Whether
    // that page exists is settled in finish().
    if (findField(*fields_, "page") && !num("page", g.page, 0, kBMFontMaxPages - 1)) return false;
    g.id = static_cast<uint32_t>(id);
    // A repeated id replaces the earlier glyph.
    out_.glyphs[g.id] = g;
    return true;
  }

  bool parseKerning() {
    if (out_.kernings.size() >= kBMFontMaxKernings) return fail("too many kerning pairs");
    int first = 0, second = 0, amount = 0;
    if (!num("first", first, 0, 0x10FFFF) || !num("second", second, 0, 0x10FFFF) ||
        !num("amount", amount, -kBMFontMaxPixels, kBMFontMaxPixels))
      return false;
    // Must match the key BMFont::kerning builds. The pair 65, 86 becomes 65 * 2^32 + 86 =
    // 279172874326, so the order of the two characters counts. A repeated pair replaces the
    // earlier amount.
    out_.kernings[(static_cast<uint64_t>(first) << 32) | static_cast<uint32_t>(second)] = amount;
    return true;
  }

  BMFont& out_;
  std::string* error_;
  const Fields* fields_ = nullptr;
  std::string where_;
  bool haveCommon_ = false;
  int pageCount_ = -1;  // from "common pages=", -1 when not given
};

// Used only by the text form, to tell a font with something missing from a file that is no font at
// all.
bool isKnownTag(std::string_view tag) {
  return tag == "info" || tag == "common" || tag == "page" || tag == "char" || tag == "chars" || tag == "kerning" ||
         tag == "kernings";
}

// ---- text form: one record a line -------------------------------------------------------------------

bool parseText(std::string_view text, Builder& b) {
  size_t pos = 0, line = 0;
  bool known = false;
  Fields fields;
  while (pos < text.size()) {
    ++line;
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view ln = text.substr(pos, end - pos);
    pos = end + 1;
    // Lines may end in CR LF; a CR left in place would become part of the last value and make its
    // number fail.
    if (!ln.empty() && ln.back() == '\r') ln.remove_suffix(1);
    std::string_view tag;
    const std::string where = "line " + std::to_string(line);
    if (!splitLine(ln, tag, fields)) return b.failAt(where, "unterminated quote");
    known = known || isKnownTag(tag);
    if (!b.record(tag, fields, where)) return false;
  }
  // Comes before finish(), which would otherwise answer an unrelated or empty file with "no common
  // line".
  if (!known) return b.failAt("", "not a bitmap font in the text, XML or binary form");
  return b.finish();
}

// ---- XML form: one record an element ----------------------------------------------------------------

bool decodeXmlText(std::string_view in, std::string& out) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '&') {
      out += in[i];
      continue;
    }
    const size_t semi = in.find(';', i);
    // Limits the distance from '&' to ';' to 10, enough for the longest code point reference,
    // &#x10FFFF; with a distance of 9. A stray '&' thus fails instead of pairing with a distant
    // ';'.
    if (semi == std::string_view::npos || semi - i > 10) return false;
    if (!appendXmlReference(in.substr(i + 1, semi - i - 1), out)) return false;
    // The loop's ++i then steps past the semicolon.
    i = semi;
  }
  return true;
}

bool parseXml(std::string_view text, Builder& b) {
  // Lines count from 1, and an element is reported at the line of its '<' even when the fault lies
  // in an attribute further down.
  auto lineAt = [&](size_t at) {
    size_t n = 1;
    for (size_t i = 0; i < at && i < text.size(); ++i) n += text[i] == '\n';
    return "line " + std::to_string(n);
  };
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  auto isName = [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == ':' || c == '.';
  };
  // Set by the first <font> element. Any other element before it is an error, so other kinds of
  // XML are refused at their root.
  bool sawFont = false;
  Fields fields;
  size_t pos = 0;
  while (true) {
    const size_t lt = text.find('<', pos);
    if (lt == std::string_view::npos) break;
    const std::string where = lineAt(lt);
    auto fail = [&](const std::string& why) { return b.failAt(where, why); };
    // Must come before the "<!" test below, which also matches a comment but would end it at the
    // first '>' inside.
    if (text.substr(lt).starts_with("<!--")) {
      const size_t end = text.find("-->", lt + 4);
      if (end == std::string_view::npos) return fail("unterminated comment");
      pos = end + 3;
      continue;
    }
    if (text.substr(lt).starts_with("<?") || text.substr(lt).starts_with("<!")) {
      const size_t end = text.find('>', lt);
      if (end == std::string_view::npos) return fail("unterminated declaration");
      pos = end + 1;
      continue;
    }
    size_t i = lt + 1;
    if (i < text.size() && text[i] == '/') {  // closing tags carry nothing
      const size_t end = text.find('>', i);
      if (end == std::string_view::npos) return fail("unterminated tag");
      pos = end + 1;
      continue;
    }
    const size_t nameStart = i;
    while (i < text.size() && isName(text[i])) ++i;
    const std::string_view tag = text.substr(nameStart, i - nameStart);
    if (tag.empty()) return fail("element name expected after '<'");
    fields.clear();
    while (true) {
      while (i < text.size() && isSpace(text[i])) ++i;
      if (i >= text.size()) return fail("unterminated <" + std::string(tag) + ">");
      // A '/' ends the attributes too, so <char .../> and <char ...> are read alike; the search
      // for '>' after the loop steps over it.
      if (text[i] == '>' || text[i] == '/') break;
      const size_t keyStart = i;
      while (i < text.size() && isName(text[i])) ++i;
      const std::string_view key = text.substr(keyStart, i - keyStart);
      while (i < text.size() && isSpace(text[i])) ++i;
      if (key.empty() || i >= text.size() || text[i] != '=') return fail("malformed attribute in <" + std::string(tag) + ">");
      ++i;
      while (i < text.size() && isSpace(text[i])) ++i;
      if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) return fail("quoted attribute value expected");
      const char quote = text[i];
      // Only the same kind of quote closes the value, so the other kind, and a '>', may stand
      // inside it.
      const size_t close = text.find(quote, i + 1);
      if (close == std::string_view::npos) return fail("unterminated attribute value");
      std::string value;
      if (!decodeXmlText(text.substr(i + 1, close - i - 1), value)) return fail("bad entity in an attribute value");
      fields.push_back({std::string(key), std::move(value)});
      i = close + 1;
    }
    const size_t end = text.find('>', i);
    if (end == std::string_view::npos) return fail("unterminated <" + std::string(tag) + ">");
    pos = end + 1;
    if (tag == "font") sawFont = true;
    else if (!sawFont) return fail("<font> expected, found <" + std::string(tag) + ">");
    // Nesting is not tracked: containers such as <chars> are passed on like any element, and
    // record() ignores them.
    if (!b.record(tag, fields, where)) return false;
  }
  if (!sawFont) return b.failAt("", "XML without a <font> element");
  return b.finish();
}

// ---- binary form, version 3: typed blocks of little-endian fields ------------------------------------

class BinaryReader {
 public:
  explicit BinaryReader(std::string_view bytes) : s_(bytes) {}
  // The read methods do no bounds check, so callers must ask here first. The subtraction cannot
  // wrap as long as pos_ stays at or below the size, which seek() relies on its caller to keep.
  bool has(size_t n) const { return n <= s_.size() - pos_; }
  uint32_t u8() { return static_cast<unsigned char>(s_[pos_++]); }
  uint32_t u16() {
    // A statement of its own, because the two u8() calls in one expression could run in either
    // order and swap the bytes. u32() does the same with its halves.
    const uint32_t v = u8();
    return v | (u8() << 8);
  }
  // Narrows before widening, so the sign carries over: 0xFFFE becomes -2, not 65534.
  int32_t s16() { return static_cast<int16_t>(static_cast<uint16_t>(u16())); }
  uint32_t u32() {
    const uint32_t v = u16();
    return v | (u16() << 16);
  }
  size_t pos() const { return pos_; }
  void seek(size_t p) { pos_ = p; }

 private:
  std::string_view s_;
  size_t pos_ = 0;
};

bool parseBinary(std::string_view bytes, Builder& b) {
  // The fourth byte, after "BMF", is the version. A file too short to have one is reported as
  // version 0.
  if (bytes.size() < 4 || static_cast<unsigned char>(bytes[3]) != 3)
    return b.fail("binary font version " + std::to_string(bytes.size() < 4 ? 0 : static_cast<unsigned char>(bytes[3])) +
                  " is not read (version 3 is)");
  BinaryReader r(bytes);
  r.seek(4);
  Fields fields;
  auto n = [](uint32_t v) { return std::to_string(v); };
  auto sn = [](int32_t v) { return std::to_string(v); };
  while (r.has(1)) {
    const uint32_t type = r.u8();
    const std::string where = "block " + std::to_string(type);
    if (!r.has(4)) return b.failAt(where, "truncated block header");
    const uint32_t size = r.u32();
    // Once this holds, the reads below need no test of their own, provided each branch takes no
    // more than `size` bytes; the size checks in the branches see to that.
    if (!r.has(size)) return b.failAt(where, "block runs past the end of the file");
    const size_t start = r.pos(), end = start + size;
    auto fail = [&](const std::string& why) { return b.failAt(where, why); };
    if (type == 2) {
      if (size < 15) return fail("common block too short");
      // The declarators run from left to right, so their order must stay the order of the fields
      // in the file. This takes 10 bytes; the seek at the end of the loop skips the rest.
      const uint32_t lineHeight = r.u16(), base = r.u16(), scaleW = r.u16(), scaleH = r.u16(), count = r.u16();
      fields = {{"lineHeight", n(lineHeight)}, {"base", n(base)}, {"scaleW", n(scaleW)}, {"scaleH", n(scaleH)},
                {"pages", n(count)}};
      if (!b.record("common", fields, where)) return false;
    } else if (type == 3) {
      // Page names, each ended by a zero byte.
      const std::string_view block = bytes.substr(start, size);
      // Ids come from position: "a.png", zero, "b.png", zero gives pages 0 and 1. An empty name or
      // too many names are refused by the Builder.
      size_t at = 0;
      for (uint32_t id = 0; at < block.size(); ++id) {
        const size_t zero = block.find('\0', at);
        if (zero == std::string_view::npos) return fail("page name without its ending zero");
        fields = {{"id", n(id)}, {"file", std::string(block.substr(at, zero - at))}};
        if (!b.record("page", fields, where)) return false;
        at = zero + 1;
      }
    } else if (type == 4) {
      // One character takes 20 bytes: 4 for the id, 8 for the rectangle, 6 for offsets and
      // advance, and one each for page and channel.
      if (size % 20 != 0) return fail("chars block is not a whole number of characters");
      for (uint32_t i = 0; i < size / 20; ++i) {
        const uint32_t id = r.u32(), x = r.u16(), y = r.u16(), w = r.u16(), h = r.u16();
        const int32_t xo = r.s16(), yo = r.s16(), adv = r.s16();
        const uint32_t page = r.u8();
        // Read only to step over the byte, so the next character starts in the right place.
        r.u8();  // channel
        fields = {{"id", n(id)},     {"x", n(x)},       {"y", n(y)},          {"width", n(w)},   {"height", n(h)},
                  {"xoffset", sn(xo)}, {"yoffset", sn(yo)}, {"xadvance", sn(adv)}, {"page", n(page)}};
        if (!b.record("char", fields, where)) return false;
      }
    } else if (type == 5) {
      // One pair takes 10 bytes: two 4-byte ids and a signed 2-byte amount.
      if (size % 10 != 0) return fail("kerning block is not a whole number of pairs");
      for (uint32_t i = 0; i < size / 10; ++i) {
        const uint32_t first = r.u32(), second = r.u32();
        const int32_t amount = r.s16();
        fields = {{"first", n(first)}, {"second", n(second)}, {"amount", sn(amount)}};
        if (!b.record("kerning", fields, where)) return false;
      }
    } else if (type != 1) {
      return fail("unknown block type");
    }
    r.seek(end);  // the info block, and any bytes a newer writer appends to a block
  }
  return b.finish();
}

// Holds complete fonts only, so a failed load is tried, and logged, again on the next call.
std::unordered_map<std::string, std::shared_ptr<const LoadedBMFont>>& cache() {
  static std::unordered_map<std::string, std::shared_ptr<const LoadedBMFont>> c;
  return c;
}

// Keeps the slash so a page name can be appended directly: "fonts/a.fnt" gives "fonts/", and
// "a.fnt" gives an empty string.
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool parseBMFont(std::string_view text, BMFont& out, std::string* error) {
  // Filled in place of `out`, which is replaced only on success; a failed parse leaves the
  // caller's font as it was.
  BMFont font;
  Builder b(font, error);
  if (text.size() > kBMFontMaxBytes) return b.fail("font file too large");
  std::string_view body = text;
  if (body.starts_with("\xEF\xBB\xBF")) body.remove_prefix(3);
  // Leading white space is skipped only to find the first character. The XML reader still gets it,
  // so its line numbers count from the top of the file.
  size_t first = 0;
  while (first < body.size() && (body[first] == ' ' || body[first] == '\t' || body[first] == '\r' || body[first] == '\n'))
    ++first;
  bool ok;
  if (text.starts_with("BMF")) ok = parseBinary(text, b);
  else if (first < body.size() && body[first] == '<') ok = parseXml(body, b);
  else ok = parseText(text, b);
  if (!ok) return false;
  out = std::move(font);
  return true;
}

std::shared_ptr<const LoadedBMFont> loadBMFontFile(const std::string& fntPath) {
  if (auto it = cache().find(fntPath); it != cache().end()) return it->second;

  std::optional<std::string> text = FileUtils::getInstance().readFile(fntPath);
  if (!text) {
    logWarn("bitmap font \"%s\" not found; the label stays empty", fntPath.c_str());
    return nullptr;
  }
  auto loaded = std::make_shared<LoadedBMFont>();
  std::string error;
  if (!parseBMFont(*text, loaded->font, &error)) {
    logWarn("bitmap font \"%s\" is malformed (%s); the label stays empty", fntPath.c_str(), error.c_str());
    return nullptr;
  }
  // Pages are added in the order of pageFiles, so a glyph's page number indexes both lists. One
  // bad page drops the whole font.
  for (const std::string& file : loaded->font.pageFiles) {
    const std::string pagePath = folderOf(fntPath) + file;
    if (!FileUtils::getInstance().isFileExist(pagePath)) {
      logWarn("bitmap font \"%s\": page \"%s\" not found; the label stays empty", fntPath.c_str(), pagePath.c_str());
      return nullptr;
    }
    Texture2D* page = TextureCache::getInstance().addImage(pagePath);
    if (!page || page->isPlaceholder()) return nullptr;  // the texture cache has said why
    // finish() has kept each glyph within scaleW x scaleH, so a texture at least that large
    // contains them all. A larger one is accepted.
    if (page->width() < loaded->font.scaleW || page->height() < loaded->font.scaleH) {
      logWarn("bitmap font \"%s\": page \"%s\" is %d x %d, smaller than the font's %d x %d; the label stays empty",
              fntPath.c_str(), pagePath.c_str(), page->width(), page->height(), loaded->font.scaleW,
              loaded->font.scaleH);
      return nullptr;
    }
    loaded->pages.emplace_back(page);
  }
  cache()[fntPath] = loaded;
  return loaded;
}

// Drops only the cache's own references; a label that still holds a font keeps it alive, and the
// next load of that path reads the files again.
void clearBMFontCache() { cache().clear(); }

}  // namespace engine
