#pragma once
// Finds asset files along a list of search folders (the generated asset folder first).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
 public:
  static FileUtils& getInstance();
  void addSearchPath(const std::string& dir, bool front = false);
  void setSearchPaths(std::vector<std::string> dirs);
  const std::vector<std::string>& getSearchPaths() const { return paths_; }
  // Absolute or ./-relative paths are taken as they are; otherwise the first folder holding the file
  // wins. Empty when not found. Paths that climb out of the folder ("..") are refused.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }
  std::optional<std::string> readFile(const std::string& name) const;
  // A name that stays inside its folder: not absolute (no leading slash or drive), no ".." step.
  // Data files (sheets, fonts, particle files) name their pictures this way.
  static bool isSafeRelativeName(std::string_view name);

 private:
  FileUtils();
  std::vector<std::string> paths_;
};

}  // namespace engine
