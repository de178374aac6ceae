#include "engine/resources/SpriteFrameCache.h"

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/Plist.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {

constexpr int64_t kSheetFormat = 1;

std::string folderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool readRectField(const PlistValue& frame, std::string_view key, int64_t& out) {
  const PlistValue* v = frame.find(key);
  if (!v || !v->isInteger()) return false;
  out = *v->asInteger();
  return true;
}

}  // namespace

std::optional<SpriteSheetData> parseSpriteSheet(std::string_view text, std::string* error) {
  auto failWith = [&](std::string why) -> std::optional<SpriteSheetData> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  std::string parseError;
  std::optional<PlistValue> root = parsePlist(text, &parseError);
  if (!root) return failWith(parseError);

  const PlistValue* format = root->find("format");
  if (!format || !format->isInteger() || *format->asInteger() != kSheetFormat)
    return failWith("\"format\" must be the integer 1");
  const PlistValue* texture = root->find("texture");
  if (!texture || !texture->isString() || texture->asString()->empty())
    return failWith("\"texture\" must name the page's PNG file");
  const PlistValue* frames = root->getDict("frames");
  if (!frames) return failWith("\"frames\" dict is missing");

  SpriteSheetData sheet;
  sheet.texture = *texture->asString();
  sheet.frames.reserve(frames->size());
  for (size_t i = 0; i < frames->size(); ++i) {
    SpriteSheetFrame f;
    f.name = frames->keyAt(i);
    const PlistValue& v = frames->valueAt(i);
    f.hasRect = v.isDict() && readRectField(v, "x", f.x) && readRectField(v, "y", f.y) &&
                readRectField(v, "w", f.w) && readRectField(v, "h", f.h);
    sheet.frames.push_back(std::move(f));
  }
  return sheet;
}

std::string checkSheetFrame(const SpriteSheetFrame& f, int pageWidth, int pageHeight) {
  if (!f.hasRect) return "it needs integers x, y, w and h";
  const int64_t pw = pageWidth, ph = pageHeight;
  // Each bound on its own, so huge values cannot overflow a sum.
  if (f.x < 0 || f.y < 0 || f.w <= 0 || f.h <= 0 || f.x > pw || f.y > ph || f.w > pw - f.x || f.h > ph - f.y) {
    return "rectangle (" + std::to_string(f.x) + ", " + std::to_string(f.y) + ", " + std::to_string(f.w) + " x " +
           std::to_string(f.h) + ") is outside the " + std::to_string(pw) + " x " + std::to_string(ph) + " page";
  }
  return {};
}

SpriteFrameCache& SpriteFrameCache::getInstance() {
  static SpriteFrameCache* instance = new SpriteFrameCache();
  return *instance;
}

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

  const std::string pagePath = folderOf(plistPath) + sheet->texture;
  Texture2D* page = TextureCache::getInstance().addImage(pagePath);
  // The texture cache has already said why; without the page every frame would be wrong.
  if (page->isPlaceholder()) return reject("page \"" + pagePath + "\" could not be loaded");

  for (const SpriteSheetFrame& f : sheet->frames) {
    std::string problem = checkSheetFrame(f, page->width(), page->height());
    if (!problem.empty()) {
      logWarn("sprite sheet \"%s\": frame \"%s\" skipped: %s", plistPath.c_str(), f.name.c_str(), problem.c_str());
      continue;
    }
    // Held by the cache alone (not the autorelease pool): sheets may load before the first frame runs.
    auto* frame = new SpriteFrame();
    frame->init(page,
                Rect(static_cast<float>(f.x), static_cast<float>(f.y), static_cast<float>(f.w), static_cast<float>(f.h)),
                f.name);
    addSpriteFrame(frame, f.name);
    frame->release();
  }
  loadedSheets_.insert(plistPath);
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) return;
  frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = frames_.find(name);
  return it == frames_.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeAll() {
  frames_.clear();
  loadedSheets_.clear();
  failedSheets_.clear();
}

}  // namespace engine
