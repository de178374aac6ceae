#pragma once
// Frames of the sprite sheets the game has loaded, by frame name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/resources/SpriteFrame.h"

namespace engine {

// A sheet's contents as written, before its page is loaded (docs/format-sprite-sheet.md).
struct SpriteSheetFrame {
  std::string name;
  std::string problem;  // why the frame's entry cannot be used; empty when it reads
  int64_t x = 0, y = 0, w = 0, h = 0;  // upright size; a rotated frame covers h x w pixels of the page
  bool rotated = false;
  double offsetX = 0, offsetY = 0;          // trimmed centre from the original centre, points, y up
  double originalW = 0, originalH = 0;      // untrimmed size
  std::vector<std::string> aliases;         // more names for the same frame
  bool polygon = false;                     // the entry carries a polygon outline (drawn as its rectangle)
};
struct SpriteSheetData {
  int format = 0;       // 0 to 3
  std::string texture;  // relative to the sheet's folder; empty: the sheet's own name with .png
  std::vector<SpriteSheetFrame> frames;
};
// Parses sheet text; empty (with `error` set) when it is not a sheet in a format we read.
std::optional<SpriteSheetData> parseSpriteSheet(std::string_view text, std::string* error = nullptr);
// Why the frame cannot be cut from a page of this size; empty when it can.
std::string checkSheetFrame(const SpriteSheetFrame& frame, int pageWidth, int pageHeight);

class SpriteFrameCache {
 public:
  static SpriteFrameCache& getInstance();
  // Loads a sheet (".plist" frame list with its page picture). Loading the same sheet again does nothing.
  // False (with one log line) when the sheet is missing or malformed; frames whose rectangle leaves
  // the page are skipped with a log line each.
  bool addSpriteFramesWithFile(const std::string& plistPath);
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  void removeAll();

 private:
  std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
  std::unordered_set<std::string> loadedSheets_;
  std::unordered_set<std::string> failedSheets_;  // reported once; asking again just says false
};

}  // namespace engine
