#include "engine/resources/FileUtils.h"

#include <sys/stat.h>

#include <cstdio>
#include <unordered_set>

#include "engine/core/Log.h"

namespace engine {
namespace {

std::string withSlash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

bool isRegularFile(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

[[maybe_unused]] bool isDirectory(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True when one of the '/'-separated segments is exactly "..".
bool climbsOut(std::string_view name) {
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find_first_of("/\\", start);
    if (end == std::string_view::npos) end = name.size();
    if (name.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool FileUtils::isSafeRelativeName(std::string_view p) {
  if (p.empty() || p[0] == '/' || p[0] == '\\') return false;
  if (p.size() >= 2 && p[1] == ':') return false;
  return !climbsOut(p);
}

FileUtils& FileUtils::getInstance() {
  static FileUtils* instance = new FileUtils();  // lives for the whole run, like the game's singletons
  return *instance;
}

FileUtils::FileUtils() {
#ifdef SNUGGLO_ASSET_DIR
  // The generated folder may not exist yet when the game starts in a fresh build; keep it anyway.
  paths_.push_back(withSlash(SNUGGLO_ASSET_DIR));
#endif
#ifdef SNUGGLO_SOURCE_DIR
  std::string source = withSlash(SNUGGLO_SOURCE_DIR) + "assets";
  if (isDirectory(source)) paths_.push_back(withSlash(source));
#endif
}

void FileUtils::addSearchPath(const std::string& dir, bool front) {
  if (dir.empty()) return;
  std::string d = withSlash(dir);
  for (auto it = paths_.begin(); it != paths_.end(); ++it) {
    if (*it == d) {
      if (!front) return;
      paths_.erase(it);
      break;
    }
  }
  if (front) paths_.insert(paths_.begin(), d);
  else paths_.push_back(d);
}

void FileUtils::setSearchPaths(std::vector<std::string> dirs) {
  paths_.clear();
  for (const std::string& d : dirs) addSearchPath(d);
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  // An embedded NUL would silently cut the name short at the system call.
  if (name.empty() || name.find('\0') != std::string::npos) return {};
  if (name[0] == '/') return isRegularFile(name) ? name : std::string();
  if (climbsOut(name)) {
    // Asset names come from data files too; none of them may reach outside the asset folders.
    static std::unordered_set<std::string> refused;
    if (refused.insert(name).second) logWarn("FileUtils: refusing \"%s\": asset names may not name a parent folder", name.c_str());
    return {};
  }
  if (name.starts_with("./")) return isRegularFile(name) ? name : std::string();
  for (const std::string& dir : paths_) {
    std::string candidate = dir + name;
    if (isRegularFile(candidate)) return candidate;
  }
  return {};
}

std::optional<std::string> FileUtils::readFile(const std::string& name) const {
  std::string full = fullPathForFilename(name);
  if (full.empty()) return std::nullopt;
  FILE* f = std::fopen(full.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string data;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) data.append(buf, n);
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return data;
}

}  // namespace engine
