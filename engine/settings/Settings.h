#pragma once
// The engine's key/value store for everything that must outlive the process (stars, unlocks).
// One text file in one folder; see docs/format-settings.md for the on-disk form.
//
// Reads take a default that is returned when the key is missing. A key stored with another type
// is converted where that is meaningful:
//   int read:    bool -> 0/1; float -> truncated toward zero if finite and in range; string -> the
//                whole string as a decimal integer. Anything else gives the default.
//   bool read:   int/float -> non-zero is true (NaN gives the default); string -> "true"/"false".
//   float read:  int -> converted; bool -> 0/1; string -> the whole string as a number.
//   string read: int/bool/float -> their text form as stored ("42", "true", "0.5").
// A write replaces the key's value and its type.
//
// A damaged file loses only its bad lines: every well-formed entry is kept, each bad line is skipped
// with a log line naming it, the damaged file is kept aside and a clean file is written at once.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Settings {
 public:
  static Settings& getInstance();

  // Folder holding the store file. Changing it drops what is in memory and loads the store found
  // in the new folder.
  void setDirectory(const std::string& dir);
  const std::string& getDirectory() const;
  std::string filePath() const;
  // $XDG_DATA_HOME/snugglo when that is an absolute path, else $HOME/.local/share/snugglo.
  static std::string defaultDirectory();

  // Declares the values `key` may hold as an int (both ends included). A stored value outside them
  // (a hand-edited negative star count) reads as the read's default, with one log line.
  void setIntegerRange(const std::string& key, int min, int max);

  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  bool getBoolForKey(const std::string& key, bool defaultValue = false);
  float getFloatForKey(const std::string& key, float defaultValue = 0);
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

  void setIntegerForKey(const std::string& key, int value);
  void setBoolForKey(const std::string& key, bool value);
  void setFloatForKey(const std::string& key, float value);
  void setStringForKey(const std::string& key, const std::string& value);

  // Writes the whole store to disk, replacing the old file atomically. False (and one log line)
  // when it could not be written; what is in memory is kept either way.
  bool flush();

  struct Entry {
    std::string key, type, value;  // type: "int", "bool", "float", "string"
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> entries() const;  // sorted by key
  void clear();                  // in memory only; the file stays until the next flush

  // What reading the on-disk text found wrong.
  struct ParseReport {
    // Not a store of this format at all (empty, or another format version): nothing was kept.
    bool refused = false;
    // One text per skipped line or broken frame, naming the line ("line 3 \"int stars abc\": ...").
    std::vector<std::string> problems;
    bool clean() const { return !refused && problems.empty(); }
    explicit operator bool() const { return clean(); }
  };
  // Parses the on-disk text line by line into `out`, values in their canonical text form. Every
  // well-formed entry line is kept (a later line for the same key replaces an earlier one); a line
  // cut short, malformed, or of an unknown type is skipped and named in the report.
  static ParseReport parse(const std::string& text, std::map<std::string, Entry>& out);
  // Entries whose type is unknown or whose value does not fit the type are left out, so that the
  // result always parses back.
  static std::string serialize(const std::map<std::string, Entry>& in);

 private:
  Settings();
  Settings(const Settings&) = delete;
  Settings& operator=(const Settings&) = delete;

  void ensureLoaded();
  void load();
  // Renames the unreadable or damaged file out of the way. False when that failed. `kept`: how many
  // good entries were read from it (0: the store starts from defaults).
  bool moveAside(const std::string& reason, size_t kept = 0);
  const Entry* find(const std::string& key);
  // The int read without the declared range.
  int readInteger(const std::string& key, int defaultValue);
  void put(const std::string& key, const char* type, std::string value);

  std::string directory_;
  std::map<std::string, Entry> values_;
  bool loaded_ = false;
  // Set while an unreadable file could not be moved aside: flush must not overwrite it.
  bool blocked_ = false;
  std::string blockedReason_;
  std::map<std::string, std::pair<int, int>> ranges_;  // declared int ranges; kept across loads
  std::set<std::string> rangeWarned_;                   // keys whose stray value was logged already
};

}  // namespace engine
