/*
 * Loads sprite sheets into a table of named frames. parseSpriteSheet turns the text into plain
 * data, with FrameReader handling the entries; checkSheetFrame then tests each frame against the
 * real page size, which is known only after TextureCache has loaded the picture. A fault in the
 * sheet as a whole rejects it, while a fault in one frame travels in that frame's `problem` and
 * costs only that frame. addSpriteFramesWithFile drives these steps and remembers the outcome by
 * path, so a sheet is tried once until removeAll.
 */
#include "engine/resources/SpriteFrameCache.h"

#include <charconv>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Plist.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {

// Keeps the trailing slash so a file name can be appended directly: "ui/menu.plist" gives "ui/",
// and a bare name gives an empty string.
std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads the brace forms the tools write: "{x,y}" (a point or a size) and "{{x,y},{w,h}}" (a rectangle),
// spaces allowed. `shape` is the form with every number written as n. False on anything else.
bool readBraces(std::string_view text, std::string_view shape, double* out, size_t count) {
  // Numbers go to `out` while the punctuation builds `form`, so "{ 3, 4 }" yields 3 and 4 with the
  // form "{n,n}". "{3 4}" becomes "{nn}" and fails the comparison at the end.
  std::string form;
  size_t n = 0;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '{' || c == '}' || c == ',') {
      form += c;
      ++i;
      continue;
    }
    double v = 0;
    auto r = std::from_chars(text.data() + i, text.data() + text.size(), v);
    // from_chars accepts "inf" and "nan", so finiteness is tested separately. The test on n keeps
    // surplus numbers from being written past the end of `out`.
    if (r.ec != std::errc() || !std::isfinite(v) || n >= count) return false;
    out[n++] = v;
    form += 'n';
    i = static_cast<size_t>(r.ptr - text.data());
  }
  return n == count && form == shape;
}

bool wholeNumber(double v, int64_t& out) {
  if (!(std::fabs(v) <= 1e9) || std::trunc(v) != v) return false;
  out = static_cast<int64_t>(v);
  return true;
}

// Reads one frame entry of the given format into `f`; a problem is left in f.problem.
class FrameReader {
 public:
  // Both arguments are kept as references and must outlive the reader.
  FrameReader(const PlistValue& entry, SpriteSheetFrame& f) : e_(entry), f_(f) {}

  // Stops at the first problem, which can leave `f_` half filled, so callers must look at
  // `problem` before using its numbers. Format 0 has one key per number, the others use brace
  // strings.
  void read(int format) {
    if (!e_.isDict()) return fail("its entry is not a dict");
    if (format == 0) {
      double x = 0, y = 0, w = 0, h = 0;
      if (!number("x", x, true) || !number("y", y, true) || !number("width", w, true) || !number("height", h, true))
        return;
      if (!setRect(x, y, w, h)) return;
      // Seeded with the rectangle's own size, because number leaves its output alone when an
      // optional key is absent: no original size means an untrimmed frame.
      double ow = static_cast<double>(f_.w), oh = static_cast<double>(f_.h);
      if (!number("offsetX", f_.offsetX, false) || !number("offsetY", f_.offsetY, false) ||
          !number("originalWidth", ow, false) || !number("originalHeight", oh, false))
        return;
      // Old exporters wrote the original size negative.
      f_.originalW = std::fabs(ow);
      f_.originalH = std::fabs(oh);
      return;
    }
    // Formats 1 and 2 share key names and one path; format 3 has its own names for the same
    // values.
    const bool v3 = format == 3;
    double r[4];
    if (!braces(v3 ? "textureRect" : "frame", "{{n,n},{n,n}}", r, true) || !setRect(r[0], r[1], r[2], r[3])) return;
    double p[2] = {0, 0};
    if (!braces(v3 ? "spriteOffset" : "offset", "{n,n}", p, false)) return;
    f_.offsetX = p[0];
    f_.offsetY = p[1];
    double size[2] = {static_cast<double>(f_.w), static_cast<double>(f_.h)};
    if (!braces(v3 ? "spriteSourceSize" : "sourceSize", "{n,n}", size, false)) return;
    f_.originalW = size[0];
    f_.originalH = size[1];
    // Without an offset, the trimmed rectangle inside the original (y down) says the same.
    double colour[4];
    if (!v3 && !e_.contains("offset") && e_.contains("sourceColorRect")) {
      if (!braces("sourceColorRect", "{{n,n},{n,n}}", colour, true)) return;
      // Example: original 100 x 80, rectangle {{10,20},{40,30}}. Its centre is (30, 35), the
      // original's is (50, 40), so the offset is (-20, 5). The y subtraction is reversed to turn y
      // down into y up. This needs originalW and originalH to be set already.
      f_.offsetX = colour[0] + colour[2] / 2 - f_.originalW / 2;
      f_.offsetY = f_.originalH / 2 - (colour[1] + colour[3] / 2);
    }
    if (const PlistValue* rot = e_.find(v3 ? "textureRotated" : "rotated")) {
      if (!rot->isBool()) return fail(std::string(v3 ? "textureRotated" : "rotated") + " must be true or false");
      f_.rotated = *rot->asBool();
    }
    if (v3) {
      if (const PlistValue* aliases = e_.find("aliases")) {
        if (!aliases->isArray()) return fail("aliases must be an array of names");
        for (const PlistValue& a : aliases->items()) {
          std::optional<std::string> name = a.asString();
          if (!name || name->empty()) return fail("aliases must be an array of names");
          f_.aliases.push_back(*name);
        }
      }
      // Only the presence of the outline is noted; its contents are not read.
      f_.polygon = e_.contains("triangles");
    }
  }

 private:
  // The first reason wins; later ones would not replace it.
  void fail(std::string why) {
    if (f_.problem.empty()) f_.problem = std::move(why);
  }
  // True means the caller may go on: the value was read, or it is optional and absent, in which
  // case `out` keeps its default.
  bool number(std::string_view key, double& out, bool required) {
    const PlistValue* v = e_.find(key);
    if (!v) {
      if (required) fail("it has no " + std::string(key));
      return !required;
    }
    std::optional<double> d = v->asReal();
    if (!d || !(std::fabs(*d) <= 1e9)) {
      fail(std::string(key) + " must be a number");
      return false;
    }
    out = *d;
    return true;
  }
  // The same contract as number, for brace strings. `out` must have room for 2 or 4 values, as
  // `shape` demands.
  bool braces(std::string_view key, std::string_view shape, double* out, bool required) {
    const PlistValue* v = e_.find(key);
    if (!v) {
      if (required) fail("it has no " + std::string(key));
      return !required;
    }
    std::optional<std::string> s = v->asString();
    if (!s || !readBraces(*s, shape, out, shape == "{n,n}" ? 2 : 4)) {
      fail(std::string(key) + " must be written " + std::string(shape == "{n,n}" ? "{x,y}" : "{{x,y},{w,h}}"));
      return false;
    }
    // readBraces accepts any finite number, so something like 1e300 is stopped here.
    for (size_t i = 0; i < (shape == "{n,n}" ? 2u : 4u); ++i)
      if (!(std::fabs(out[i]) <= 1e9)) {
        fail(std::string(key) + " is out of range");
        return false;
      }
    return true;
  }
  // Zero and negative values pass here as long as they are whole; checkSheetFrame refuses them
  // once the page size is known.
  bool setRect(double x, double y, double w, double h) {
    if (!wholeNumber(x, f_.x) || !wholeNumber(y, f_.y) || !wholeNumber(w, f_.w) || !wholeNumber(h, f_.h)) {
      fail("its rectangle must be whole pixels");
      return false;
    }
    return true;
  }

  const PlistValue& e_;
  SpriteSheetFrame& f_;
};

}  // namespace

// Returns nothing only for faults that spoil the whole sheet. Unreadable frames stay in the result
// with `problem` set, so a caller has to run checkSheetFrame on each one.
std::optional<SpriteSheetData> parseSpriteSheet(std::string_view text, std::string* error) {
  auto failWith = [&](std::string why) -> std::optional<SpriteSheetData> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::string parseError;
  std::optional<PlistValue> root = parsePlist(text, &parseError);
  if (!root) return failWith(parseError);

  SpriteSheetData sheet;
  // Sheets without metadata are the oldest form, format 0.
  if (const PlistValue* meta = root->find("metadata")) {
    if (!meta->isDict()) return failWith("\"metadata\" must be a dict");
    if (const PlistValue* format = meta->find("format")) {
      std::optional<int64_t> n = format->asInteger();
      if (!n || *n < 0 || *n > 3)
        return failWith("sheet format " + (n ? std::to_string(*n) : std::string("that is not a number")) +
                        " is not one we read (0, 1, 2 and 3 are)");
      sheet.format = static_cast<int>(*n);
    }
    // The order sets the priority: the second key is consulted only when the first is absent. A
    // first key with an unusable value fails the sheet instead of falling back.
    for (const char* key : {"realTextureFileName", "textureFileName"}) {
      const PlistValue* t = meta->find(key);
      if (!t) continue;
      std::optional<std::string> name = t->asString();
      if (!name || name->empty()) return failWith(std::string("\"") + key + "\" must name the page's picture");
      // Checked before it is stored, since addSpriteFramesWithFile joins this name to the sheet's
      // folder.
      if (!FileUtils::isSafeRelativeName(*name))
        return failWith(std::string("\"") + key + "\" must name a file inside the sheet's folder");
      sheet.texture = *name;
      break;
    }
  }
  const PlistValue* frames = root->getDict("frames");
  if (!frames) return failWith("\"frames\" dict is missing");

  sheet.frames.reserve(frames->size());
  for (size_t i = 0; i < frames->size(); ++i) {
    SpriteSheetFrame f;
    f.name = frames->keyAt(i);
    FrameReader(frames->valueAt(i), f).read(sheet.format);
    sheet.frames.push_back(std::move(f));
  }
  return sheet;
}

// `problem` comes first because the numbers of a failed entry may be incomplete. Width and height
// swap for rotated frames: a 30 x 50 frame at x = 90 on a 128 wide page has 38 pixels to its
// right, enough upright but not when it lies 50 wide.
std::string checkSheetFrame(const SpriteSheetFrame& f, int pageWidth, int pageHeight) {
  if (!f.problem.empty()) return f.problem;
  const int64_t pw = pageWidth, ph = pageHeight;
  // On the page a rotated frame lies on its side.
  const int64_t w = f.rotated ? f.h : f.w, h = f.rotated ? f.w : f.h;
  // Each bound on its own, so huge values cannot overflow a sum.
  if (f.x < 0 || f.y < 0 || w <= 0 || h <= 0 || f.x > pw || f.y > ph || w > pw - f.x || h > ph - f.y) {
    return "rectangle (" + std::to_string(f.x) + ", " + std::to_string(f.y) + ", " + std::to_string(w) + " x " +
           std::to_string(h) + ") is outside the " + std::to_string(pw) + " x " + std::to_string(ph) + " page";
  }
  // This must precede the offset test, which takes half the trimmed-away size as its limit: 40
  // wide out of 100 allows an offset of up to 30.5 either way.
  if (f.originalW < static_cast<double>(f.w) || f.originalH < static_cast<double>(f.h))
    return "its original size is smaller than its picture";
  // The trimmed picture must stay inside the original box (half a pixel of slack for odd trims).
  if (std::fabs(f.offsetX) > (f.originalW - static_cast<double>(f.w)) / 2 + 0.5 ||
      std::fabs(f.offsetY) > (f.originalH - static_cast<double>(f.h)) / 2 + 0.5)
    return "its offset moves the picture out of its original size";
  return {};
}

// Never deleted, so it stays usable while other static objects are being destroyed at exit.
SpriteFrameCache& SpriteFrameCache::getInstance() {
  static SpriteFrameCache* instance = new SpriteFrameCache();
  return *instance;
}

// Paths are compared as written, so two spellings of one file count as two sheets. A failure is
// remembered too: a file that appears later is not tried until removeAll.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
  if (loadedSheets_.count(plistPath)) return true;
  if (failedSheets_.count(plistPath)) return false;
  auto reject = [&](const std::string& why) {
    failedSheets_.insert(plistPath);
    logWarn("sprite sheet \"%s\" not loaded: %s", plistPath.c_str(), why.c_str());
    return false;
  };

  std::optional<std::string> text = FileUtils::getInstance().readFile(plistPath);
  if (!text) return reject("file not found");
  std::string error;
  std::optional<SpriteSheetData> sheet = parseSpriteSheet(*text, &error);
  if (!sheet) return reject(error);

  std::string pageName = sheet->texture;
  if (pageName.empty()) {
    // No name in the sheet: the picture beside it with the same name.
    const std::string base = plistPath.substr(folderOf(plistPath).size());
    // "menu.plist" becomes "menu.png". Without a dot rfind gives npos, and substr then keeps the
    // whole name.
    pageName = base.substr(0, base.rfind('.'));
    pageName += ".png";
  }
  const std::string pagePath = folderOf(plistPath) + pageName;
  // The pointer is borrowed from the texture cache and is never null, as a failed load gives a
  // placeholder. Each frame takes its own reference in init.
  Texture2D* page = TextureCache::getInstance().addImage(pagePath);
  // The texture cache has already said why; without the page every frame would be wrong.
  if (page->isPlaceholder()) return reject("page \"" + pagePath + "\" could not be loaded");

  bool polygons = false;
  for (const SpriteSheetFrame& f : sheet->frames) {
    std::string problem = checkSheetFrame(f, page->width(), page->height());
    if (!problem.empty()) {
      logWarn("sprite sheet \"%s\": frame \"%s\" skipped: %s", plistPath.c_str(), f.name.c_str(), problem.c_str());
      continue;
    }
    polygons = polygons || f.polygon;
    // Held by the cache alone (not the autorelease pool): sheets may load before the first frame runs.
    auto* frame = new SpriteFrame();
    // init fails only for a null texture, so its result needs no check here.
    frame->init(page,
                Rect(static_cast<float>(f.x), static_cast<float>(f.y), static_cast<float>(f.w), static_cast<float>(f.h)),
                f.rotated, Vec2(static_cast<float>(f.offsetX), static_cast<float>(f.offsetY)),
                Size(static_cast<float>(f.originalW), static_cast<float>(f.originalH)), f.name);
    // The name and all aliases share one object, each map entry holding a reference. The reference
    // from new is dropped only afterwards; releasing it earlier would destroy the frame before the
    // map holds it.
    addSpriteFrame(frame, f.name);
    for (const std::string& alias : f.aliases) addSpriteFrame(frame, alias);
    frame->release();
  }
  if (polygons)
    logInfo("sprite sheet \"%s\": polygon outlines are not used; those frames draw their whole rectangle",
            plistPath.c_str());
  // Reached even if frames were skipped, so a sheet counts as loaded although some names may be
  // missing.
  loadedSheets_.insert(plistPath);
  return true;
}

// A name already in use is taken over by the new frame, so the sheet loaded last wins. The map
// drops its reference to the old one.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) return;
  frames_[name] = frame;
}

// Looks only at what is already loaded and returns a borrowed pointer; a caller keeping it across
// removeAll or a replacement needs its own reference.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.get();
}

// The path sets must be cleared together with the frames, or addSpriteFramesWithFile would report
// a sheet as loaded while its frames are gone. Pages stay in TextureCache.
void SpriteFrameCache::removeAll() {
  frames_.clear();
  loadedSheets_.clear();
  failedSheets_.clear();
}

}  // namespace engine
