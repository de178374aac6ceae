#include "engine/resources/BMFont.h"

#include <charconv>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {

struct Field {
  std::string_view key, value;
};

// Splits one line into its tag and key=value fields; values may be double-quoted (no escapes in the
// format). False on an unterminated quote.
bool splitLine(std::string_view line, std::string_view& tag, std::vector<Field>& fields) {
  fields.clear();
  size_t i = 0;
  auto skipSpace = [&] {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  };
  skipSpace();
  size_t start = i;
  while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
  tag = line.substr(start, i - start);
  while (true) {
    skipSpace();
    if (i >= line.size()) return true;
    start = i;
    while (i < line.size() && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
    std::string_view key = line.substr(start, i - start);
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
    fields.push_back({key, value});
  }
}

const std::string_view* findField(const std::vector<Field>& fields, std::string_view key) {
  const std::string_view* found = nullptr;
  for (const Field& f : fields)
    if (f.key == key) found = &f.value;  // the last one wins
  return found;
}


class Parser {
 public:
  Parser(BMFont& out, std::string* error) : out_(out), error_(error) {}

  bool run(std::string_view text) {
    if (text.size() > kBMFontMaxBytes) return fail("font file too large");
    size_t pos = 0;
    bool haveCommon = false, havePage = false;
    std::vector<Field> fields;
    while (pos < text.size()) {
      ++line_;
      size_t end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      std::string_view ln = text.substr(pos, end - pos);
      pos = end + 1;
      if (!ln.empty() && ln.back() == '\r') ln.remove_suffix(1);
      std::string_view tag;
      if (!splitLine(ln, tag, fields)) return fail("unterminated quote");
      fields_ = &fields;
      if (tag == "common") {
        if (!num("lineHeight", out_.lineHeight, 1, kBMFontMaxPixels) ||
            !num("scaleW", out_.scaleW, 1, kBMFontMaxPixels) || !num("scaleH", out_.scaleH, 1, kBMFontMaxPixels))
          return false;
        out_.base = out_.lineHeight;
        if (findField(fields, "base") && !num("base", out_.base, 0, kBMFontMaxPixels)) return false;
        if (findField(fields, "pages")) {
          int pages = 0;
          if (!num("pages", pages, 0, 1 << 20)) return false;
          if (pages != 1) return fail("only fonts with one page are supported");
        }
        haveCommon = true;
      } else if (tag == "page") {
        int id = 0;
        if (!num("id", id, 0, 1 << 20)) return false;
        if (id != 0 || havePage) return fail("only fonts with one page are supported");
        const std::string_view* file = findField(fields, "file");
        if (!file || file->empty()) return fail("page without a file name");
        if (!FileUtils::isSafeRelativeName(*file)) return fail("page file must be a name inside the font's folder");
        out_.pageFile = std::string(*file);
        havePage = true;
      } else if (tag == "char") {
        if (!parseChar()) return false;
      } else if (tag == "kerning") {
        if (!parseKerning()) return false;
      }
      // "info", "chars", "kernings" and anything else carry nothing we need.
    }
    fields_ = nullptr;
    line_ = 0;
    if (!haveCommon) return fail("no common line");
    if (!havePage) return fail("no page line");
    if (out_.glyphs.empty()) return fail("no characters");
    return true;
  }

 private:
  bool fail(const std::string& what) {
    if (error_) *error_ = line_ > 0 ? "line " + std::to_string(line_) + ": " + what : what;
    return false;
  }

  bool num(std::string_view key, int& v, int lo, int hi) {
    const std::string_view* s = findField(*fields_, key);
    if (!s) return fail("missing " + std::string(key));
    int parsed = 0;
    auto [p, ec] = std::from_chars(s->data(), s->data() + s->size(), parsed);
    if (ec != std::errc() || p != s->data() + s->size() || s->empty())
      return fail("bad number for " + std::string(key));
    if (parsed < lo || parsed > hi) return fail(std::string(key) + " out of range");
    v = parsed;
    return true;
  }

  bool parseChar() {
    if (out_.glyphs.size() >= kBMFontMaxGlyphs) return fail("too many characters");
    BMFontGlyph g;
    int id = 0;
    const int m = kBMFontMaxPixels;
    if (!num("id", id, 0, 0x10FFFF) || !num("x", g.x, 0, m) || !num("y", g.y, 0, m) ||
        !num("width", g.width, 0, m) || !num("height", g.height, 0, m) || !num("xoffset", g.xoffset, -m, m) ||
        !num("yoffset", g.yoffset, -m, m) || !num("xadvance", g.xadvance, -m, m))
      return false;
    if (findField(*fields_, "page")) {
      int page = 0;
      if (!num("page", page, 0, 1 << 20)) return false;
      if (page != 0) return fail("character on a page other than 0");
    }
    g.id = static_cast<uint32_t>(id);
    out_.glyphs[g.id] = g;
    return true;
  }

  bool parseKerning() {
    if (out_.kernings.size() >= kBMFontMaxKernings) return fail("too many kerning pairs");
    int first = 0, second = 0, amount = 0;
    if (!num("first", first, 0, 0x10FFFF) || !num("second", second, 0, 0x10FFFF) ||
        !num("amount", amount, -kBMFontMaxPixels, kBMFontMaxPixels))
      return false;
    out_.kernings[(static_cast<uint64_t>(first) << 32) | static_cast<uint32_t>(second)] = amount;
    return true;
  }

  BMFont& out_;
  std::string* error_;
  const std::vector<Field>* fields_ = nullptr;
  size_t line_ = 0;
};

std::unordered_map<std::string, std::shared_ptr<const LoadedBMFont>>& cache() {
  static std::unordered_map<std::string, std::shared_ptr<const LoadedBMFont>> c;
  return c;
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool parseBMFont(std::string_view text, BMFont& out, std::string* error) {
  BMFont font;
  if (!Parser(font, error).run(text)) return false;
  // Glyphs must lie on the page the font declares.
  for (const auto& [id, g] : font.glyphs)
    if (g.x + g.width > font.scaleW || g.y + g.height > font.scaleH) {
      if (error) *error = "character " + std::to_string(id) + " lies outside the page";
      return false;
    }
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
  const std::string pagePath = folderOf(fntPath) + loaded->font.pageFile;
  if (!FileUtils::getInstance().isFileExist(pagePath)) {
    logWarn("bitmap font \"%s\": page \"%s\" not found; the label stays empty", fntPath.c_str(), pagePath.c_str());
    return nullptr;
  }
  Texture2D* page = TextureCache::getInstance().addImage(pagePath);
  if (!page || page->isPlaceholder()) return nullptr;  // the texture cache has said why
  if (page->width() < loaded->font.scaleW || page->height() < loaded->font.scaleH) {
    logWarn("bitmap font \"%s\": page \"%s\" is %d x %d, smaller than the font's %d x %d; the label stays empty",
            fntPath.c_str(), pagePath.c_str(), page->width(), page->height(), loaded->font.scaleW,
            loaded->font.scaleH);
    return nullptr;
  }
  loaded->page = page;
  cache()[fntPath] = loaded;
  return loaded;
}

void clearBMFontCache() { cache().clear(); }

}  // namespace engine
