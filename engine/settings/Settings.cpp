/*
 * Keeps typed key-value settings in memory and stores them as a line-based text file with a header
 * and a counted end line. The first access loads the file; setters change memory only, and flush()
 * writes it all through a temporary file and a rename. Loading salvages what it can from a damaged
 * file, moves that file aside under a new name and saves the good entries. If it cannot be moved,
 * blocked_ makes flush() retry the move and refuse to overwrite it. Getters convert between types
 * and fall back to the caller's default.
 */
#include "engine/settings/Settings.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "snugglo-settings 1";
constexpr std::string_view kEndTag = "end ";
constexpr const char* kFileName = "settings.txt";
// A real store is a few hundred bytes; anything this big is not ours and must not exhaust memory.
constexpr off_t kMaxFileSize = 64 << 20;

// Covers space, line ends and the percent sign itself, so escaped text never contains a separator.
// The reader uses the same test to refuse bytes the writer would have escaped.
bool needsEscape(unsigned char c) { return c <= 0x20 || c >= 0x7f || c == '%'; }

void appendEscaped(std::string& out, std::string_view s) {
  static const char kHex[] = "0123456789ABCDEF";
  for (char ch : s) {
    auto c = static_cast<unsigned char>(ch);
    if (needsEscape(c)) {
      out += '%';
      // High half first: a space (0x20) becomes "%20", and a two-byte UTF-8 letter becomes two
      // such groups.
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += ch;
    }
  }
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool unescape(std::string_view s, std::string& out) {
  out.clear();
  for (size_t i = 0; i < s.size(); ++i) {
    auto c = static_cast<unsigned char>(s[i]);
    if (c == '%') {
      // Two digits must follow the percent sign: "%41" gives "A", while "%4" at the end is
      // refused.
      if (i + 2 >= s.size()) return false;
      int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
      if (hi < 0 || lo < 0) return false;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (needsEscape(c)) {
      return false;  // raw control, space or non-ASCII byte: not something we wrote
    } else {
      out += s[i];
    }
  }
  return true;
}

bool parseInt(std::string_view s, int& v) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text must be used up, so "12x" fails, and a number too big for int fails through ec.
  return ec == std::errc() && p == s.data() + s.size();
}

bool parseFloat(std::string_view s, float& v) {
  if (s.empty()) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  return ec == std::errc() && p == s.data() + s.size();
}

// to_chars ignores the locale, so the decimal sign is a dot everywhere and parseFloat can read it
// back.
std::string formatFloat(float v) {
  char buf[64];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);  // shortest form that reads back exactly
  return ec == std::errc() ? std::string(buf, p) : std::string("0");
}

// Checks `raw` against `type` and gives the one text form we store for it.
bool canonicalValue(std::string_view type, const std::string& raw, std::string& out) {
  if (type == "int") {
    int v;
    if (!parseInt(raw, v)) return false;
    // Rewriting the parsed number drops variants: "007" is stored as "7".
    out = std::to_string(v);
  } else if (type == "bool") {
    if (raw != "true" && raw != "false") return false;
    out = raw;
  } else if (type == "float") {
    float v;
    if (!parseFloat(raw, v)) return false;
    out = formatFloat(v);
  } else if (type == "string") {
    out = raw;
  } else {
    return false;
  }
  return true;
}

std::string errnoText(int err) { return std::strerror(err); }

// mkdir -p. Keeps going over components that already exist as folders.
bool makeDirectories(const std::string& dir, int& err) {
  if (dir.empty()) return true;
  // Starts at 1 to step over a leading slash: "/a/b" makes "/a", then "/a/b".
  for (size_t pos = 1;; ++pos) {
    pos = dir.find('/', pos);
    std::string part = dir.substr(0, pos);
    if (!part.empty() && ::mkdir(part.c_str(), 0755) != 0) {
      if (errno != EEXIST) {
        err = errno;
        return false;
      }
      // EEXIST also comes back for a plain file in the way. stat follows links, so a link to a
      // folder is accepted.
      struct stat st;
      if (::stat(part.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        err = ENOTDIR;
        return false;
      }
    }
    if (pos == std::string::npos) return true;
  }
}

bool writeAll(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // write may take only part of the data, so the loop goes on from where it stopped.
    done += static_cast<size_t>(n);
  }
  return true;
}

// Reads the whole file. False with `err` set on failure; ENOENT means there is no file.
bool readFile(const std::string& path, std::string& out, int& err) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    err = errno;
    return false;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0) {
    err = errno;
    ::close(fd);
    return false;
  }
  // Turns away an oversized regular file before reading any of it. The check inside the loop
  // covers sources whose reported size says nothing, or a file that grows meanwhile.
  if (S_ISREG(st.st_mode) && st.st_size > kMaxFileSize) {
    err = EFBIG;
    ::close(fd);
    return false;
  }
  out.clear();
  char buf[8192];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    out.append(buf, static_cast<size_t>(n));
    if (out.size() > static_cast<size_t>(kMaxFileSize)) {
      err = EFBIG;
      ::close(fd);
      return false;
    }
  }
  ::close(fd);
  return true;
}

bool fileExists(const std::string& path) {
  struct stat st;
  // lstat sees a dangling link as a taken name. Errors other than ENOENT also count as taken,
  // because a rename onto an existing file would replace it.
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

Settings& Settings::getInstance() {
  static Settings* instance = new Settings();  // never destroyed: used until the process ends
  return *instance;
}

Settings::Settings() : directory_(defaultDirectory()) {}

std::string Settings::defaultDirectory() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as it would depend on the folder the process started in.
  if (xdg && xdg[0] == '/') return std::string(xdg) + "/snugglo";
  const char* home = std::getenv("HOME");
  std::string base;
  if (home && *home) {
    base = home;
  } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
    base = pw->pw_dir;
  } else {
    base = ".";
  }
  return base + "/.local/share/snugglo";
}

void Settings::setDirectory(const std::string& dir) {
  directory_ = dir;
  while (directory_.size() > 1 && directory_.back() == '/') directory_.pop_back();
  // Reloads at once, so values not yet flushed are dropped. Ranges set with setIntegerRange stay.
  load();
}

const std::string& Settings::getDirectory() const { return directory_; }

std::string Settings::filePath() const {
  if (directory_.empty()) return kFileName;
  if (directory_ == "/") return std::string("/") + kFileName;
  return directory_ + "/" + kFileName;
}

void Settings::ensureLoaded() {
  if (!loaded_) load();
}

void Settings::load() {
  values_.clear();
  rangeWarned_.clear();
  // Set before anything is read, because the flush() at the end calls ensureLoaded(). Otherwise
  // that would load again, find the damaged file already moved away and clear the salvaged values.
  loaded_ = true;
  blocked_ = false;
  std::string text;
  int err = 0;
  if (!readFile(filePath(), text, err)) {
    // No file yet (or no folder yet): a first start.
    if (err == ENOENT || err == ENOTDIR) return;
    // The file exists but cannot be read, so it is put aside and not treated as a first start,
    // where a later flush would overwrite it.
    moveAside(errnoText(err));
    return;
  }
  const ParseReport report = parse(text, values_);
  if (report.clean()) return;
  // Nothing usable came out, so the whole file goes aside and no new one is written until the next
  // flush().
  if (report.refused || values_.empty()) {
    values_.clear();
    moveAside(report.problems.empty() ? "not a valid settings file" : report.problems.front());
    return;
  }
  for (const std::string& p : report.problems) logWarn("settings: %s: %s", filePath().c_str(), p.c_str());
  // The good entries go to a clean file at once: the damaged one is only a copy for whoever looks.
  if (moveAside(std::to_string(report.problems.size()) + " damaged line(s)", values_.size())) flush();
}

// Renames the settings file to the first free numbered name: with ".corrupt-1" taken it becomes
// ".corrupt-2". `kept` only selects the log message. On failure blocked_ and the reason are
// stored, so that flush() can try again later.
bool Settings::moveAside(const std::string& reason, size_t kept) {
  const std::string path = filePath();
  // Never reuse a name: every earlier bad file stays where it was put.
  for (int n = 1; n < 100000; ++n) {
    std::string aside = path + ".corrupt-" + std::to_string(n);
    if (fileExists(aside)) continue;
    if (::rename(path.c_str(), aside.c_str()) == 0) {
      blocked_ = false;
      if (kept > 0) {
        logError("settings: %s was damaged (%s); kept its %zu good entries and the damaged file as %s",
                 path.c_str(), reason.c_str(), kept, aside.c_str());
      } else {
        logError("settings: %s could not be read (%s); kept it as %s and started from defaults",
                 path.c_str(), reason.c_str(), aside.c_str());
      }
      return true;
    }
    int err = errno;
    blocked_ = true;
    blockedReason_ = reason;
    logError("settings: %s could not be read (%s) nor moved aside (%s); it will not be overwritten",
             path.c_str(), reason.c_str(), errnoText(err).c_str());
    return false;
  }
  blocked_ = true;
  blockedReason_ = reason;
  logError("settings: %s could not be read (%s) and there is no free name to move it to",
           path.c_str(), reason.c_str());
  return false;
}

bool Settings::flush() {
  ensureLoaded();
  // The bad file still sits at the path the rename below would replace, so nothing is written
  // until it has been moved.
  if (blocked_ && !moveAside(blockedReason_)) return false;

  const std::string path = filePath();
  const std::string tmp = path + ".tmp";
  const std::string text = serialize(values_);
  int err = 0;
  // Reads err by reference when called, so each step stores errno there first, before close or
  // unlink can change it.
  auto fail = [&](const char* step) {
    logError("settings: could not save %s: %s failed (%s)", path.c_str(), step,
             errnoText(err).c_str());
    return false;
  };

  if (!makeDirectories(directory_, err)) return fail("creating the folder");

  // Write the new store beside the old one and swap it in with a rename, so that a crash at any
  // point leaves one complete file, old or new.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    err = errno;
    return fail("creating the temporary file");
  }
  // The data must reach the disk before the rename; otherwise a power loss could leave the new
  // name on an incomplete file.
  if (!writeAll(fd, text) || ::fsync(fd) != 0) {
    err = errno;
    ::close(fd);
    ::unlink(tmp.c_str());
    return fail("writing the temporary file");
  }
  // Some file systems report a failed write only on close, so its result decides whether the old
  // file may be replaced.
  if (::close(fd) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    return fail("closing the temporary file");
  }
  if (::rename(tmp.c_str(), path.c_str()) != 0) {
    err = errno;
    ::unlink(tmp.c_str());
    return fail("replacing the old file");
  }
  // The rename itself is only durable once the folder is synced.
  const std::string dir = directory_.empty() ? "." : directory_;
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd < 0) {
    err = errno;
    return fail("opening the folder");
  }
  // File systems that cannot sync a folder answer EINVAL or ENOTSUP, and that is accepted. Other
  // errors return false although the new file is already in place.
  if (::fsync(dfd) != 0 && errno != EINVAL && errno != ENOTSUP) {
    err = errno;
    ::close(dfd);
    return fail("syncing the folder");
  }
  ::close(dfd);
  return true;
}

// Loads on first use. The pointer goes into the map and stays valid while other keys are added,
// but not after clear() or a reload.
const Settings::Entry* Settings::find(const std::string& key) {
  ensureLoaded();
  auto it = values_.find(key);
  return it == values_.end() ? nullptr : &it->second;
}

void Settings::put(const std::string& key, const char* type, std::string value) {
  ensureLoaded();
  // Replaces the type along with the value, so a key last set as an int can become a string.
  values_[key] = Entry{key, type, std::move(value)};
}

void Settings::setIntegerRange(const std::string& key, int min, int max) { ranges_[key] = {min, max}; }

int Settings::getIntegerForKey(const std::string& key, int defaultValue) {
  // A missing key returns the default before the range check, so a default outside the range
  // causes no warning.
  if (!find(key)) return defaultValue;
  const int v = readInteger(key, defaultValue);
  auto range = ranges_.find(key);
  if (range == ranges_.end() || (v >= range->second.first && v <= range->second.second)) return v;
  // insert reports true only the first time, which limits the warning to once per key until the
  // next load. The stored value itself is left alone.
  if (rangeWarned_.insert(key).second) {
    logWarn("settings: \"%s\" holds %d, outside %d to %d; reading it as %d", key.c_str(), v, range->second.first,
            range->second.second, defaultValue);
  }
  return defaultValue;
}

int Settings::readInteger(const std::string& key, int defaultValue) {
  const Entry* e = find(key);
  if (!e) return defaultValue;
  if (e->type == "bool") return e->value == "true" ? 1 : 0;
  if (e->type == "float") {
    float f;
    // NaN must be caught here: it would pass both limit comparisons below, and converting it to
    // int is undefined.
    if (!parseFloat(e->value, f) || !std::isfinite(f)) return defaultValue;
    // Drops the fraction towards zero, so 3.9 gives 3 and -3.9 gives -3. The limits are compared
    // as double, since float cannot hold the largest int exactly and 2147483648 would slip
    // through.
    double t = std::trunc(static_cast<double>(f));
    if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max())
      return defaultValue;
    return static_cast<int>(t);
  }
  int v;
  return parseInt(e->value, v) ? v : defaultValue;  // "int", or a string holding a number
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) {
  const Entry* e = find(key);
  if (!e) return defaultValue;
  if (e->type == "int") {
    int v;
    return parseInt(e->value, v) ? v != 0 : defaultValue;
  }
  if (e->type == "float") {
    float f;
    // NaN differs from 0 and would read as true, so it gives the default. Infinity does read as
    // true.
    if (!parseFloat(e->value, f) || std::isnan(f)) return defaultValue;
    return f != 0;
  }
  // Reached by bool entries and by strings, so a string holding "true" counts, while one holding
  // "1" gives the default.
  if (e->value == "true") return true;
  if (e->value == "false") return false;
  return defaultValue;
}

float Settings::getFloatForKey(const std::string& key, float defaultValue) {
  const Entry* e = find(key);
  if (!e) return defaultValue;
  if (e->type == "bool") return e->value == "true" ? 1.0f : 0.0f;
  if (e->type == "int") {
    int v;
    return parseInt(e->value, v) ? static_cast<float>(v) : defaultValue;
  }
  float f;
  // Handles float entries and strings that are wholly a number, such as "1.5".
  return parseFloat(e->value, f) ? f : defaultValue;
}

std::string Settings::getStringForKey(const std::string& key, const std::string& defaultValue) {
  const Entry* e = find(key);
  // No type check: an int entry of 7 comes back as the text "7".
  return e ? e->value : defaultValue;
}

void Settings::setIntegerForKey(const std::string& key, int value) {
  put(key, "int", std::to_string(value));
}

void Settings::setBoolForKey(const std::string& key, bool value) {
  put(key, "bool", value ? "true" : "false");
}

void Settings::setFloatForKey(const std::string& key, float value) {
  put(key, "float", formatFloat(value));
}

void Settings::setStringForKey(const std::string& key, const std::string& value) {
  put(key, "string", value);
}

std::vector<Settings::Entry> Settings::entries() const {
  // The store is a never-destroyed singleton, so this object is never truly const.
  const_cast<Settings*>(this)->ensureLoaded();
  std::vector<Entry> out;
  out.reserve(values_.size());
  // The map is sorted, so entries come out in key order, not in the order they were set.
  for (const auto& [key, e] : values_) out.push_back(e);
  return out;
}

void Settings::clear() {
  values_.clear();
  // Marks the empty store as loaded, so the next access does not bring the old values back from
  // disk. The file keeps them until flush().
  loaded_ = true;
}

namespace {

// A line as it may appear in a log: escaped like the file itself and cut to a readable length.
std::string quoted(std::string_view line) {
  constexpr size_t kShown = 60;
  std::string out = "\"";
  // Cut before escaping, so 60 raw bytes may show as up to 180 characters.
  appendEscaped(out, line.substr(0, kShown));
  if (line.size() > kShown) out += "...";
  return out + "\"";
}

// Why `line` is not an entry, or empty when it is one (then `e` holds it).
std::string readEntry(std::string_view line, Settings::Entry& e) {
  size_t s1 = line.find(' ');
  // Exactly two spaces are allowed, as in "int score 12". Spaces inside a key or value are
  // escaped, so a third one means damage.
  size_t s2 = s1 == std::string_view::npos ? s1 : line.find(' ', s1 + 1);
  if (s2 == std::string_view::npos || line.find(' ', s2 + 1) != std::string_view::npos)
    return "not three fields (type key value)";
  std::string_view type = line.substr(0, s1);
  if (type != "int" && type != "bool" && type != "float" && type != "string") return "unknown type";
  std::string raw;
  if (!unescape(line.substr(s1 + 1, s2 - s1 - 1), e.key)) return "the key has a raw or broken byte";
  if (!unescape(line.substr(s2 + 1), raw)) return "the value has a raw or broken byte";
  // Stores the normalised text, and also rejects values that do not fit the type, such as "int
  // score 99999999999".
  if (!canonicalValue(type, raw, e.value)) return "the value is not a " + std::string(type) + " or out of its range";
  e.type = std::string(type);
  return "";
}

}  // namespace

Settings::ParseReport Settings::parse(const std::string& text, std::map<std::string, Entry>& out) {
  out.clear();
  ParseReport report;
  if (text.empty()) {
    // serialize() writes a header and an end line even for an empty store, so an empty file is
    // damage, not a store without entries.
    report.refused = true;
    report.problems.push_back("the file is empty");
    return report;
  }
  auto problem = [&report](size_t number, std::string_view line, const std::string& why) {
    report.problems.push_back("line " + std::to_string(number) + " " + quoted(line) + ": " + why);
  };

  std::map<std::string, size_t> lineOf;  // key -> the line it was last read from
  size_t number = 0, entryLines = 0;
  bool ended = false;
  std::string_view rest(text);
  while (!rest.empty()) {
    ++number;
    size_t nl = rest.find('\n');
    std::string_view line = rest.substr(0, nl);
    rest.remove_prefix(nl == std::string_view::npos ? rest.size() : nl + 1);
    if (nl == std::string_view::npos) {
      // Whatever the rest says, it may be a longer value cut in half: never take it.
      problem(number, line, "cut short (no line end)");
      break;
    }
    if (!line.empty() && line.back() == '\r') {
      // We escape every CR we write; a raw one at the end is an editor's line ending.
      line.remove_suffix(1);
      // Recorded as a problem although the line is still used, so load() rewrites the file with
      // plain line ends.
      problem(number, line, "ends in CR LF; read without the CR");
    }
    if (number == 1) {
      if (line == kHeader) continue;
      // Compares all but the header's last character, the version digit. A header ending in 2 or
      // 10 is refused here, before its entries could be misread.
      if (line.substr(0, kHeader.size() - 1) == kHeader.substr(0, kHeader.size() - 1)) {
        // Another version of the format: its lines may mean something else.
        out.clear();
        report.refused = true;
        report.problems.push_back("line 1 " + quoted(line) + ": unknown format version");
        return report;
      }
      // A lost header: the lines below may still be good. This one is read as an entry if it is one,
      // but never counted against the end line, which counts the lines after the header.
      Entry e;
      if (readEntry(line, e).empty()) {
        problem(number, line, "no header; read as an entry");
        std::string key = e.key;
        lineOf[key] = number;
        out[key] = std::move(e);
      } else {
        problem(number, line, "neither the header nor an entry; skipped");
      }
      continue;
    }
    if (line.substr(0, kEndTag.size()) == kEndTag) {
      std::string_view count = line.substr(kEndTag.size());
      size_t n = 0;
      auto [p, ec] = std::from_chars(count.data(), count.data() + count.size(), n);
      // A wrong count or a repeated end line is only reported; the entries read so far are kept.
      if (ended) problem(number, line, "a second end line");
      else if (count.empty() || ec != std::errc() || p != count.data() + count.size())
        problem(number, line, "broken end line");
      else if (n != entryLines)
        problem(number, line, "the end line counts " + std::to_string(n) + " entries, the file has " +
                                  std::to_string(entryLines));
      ended = true;
      continue;
    }
    if (ended) problem(number, line, "after the end line");
    // Counted before parsing, so a line that turns out damaged still matches the number on the end
    // line and is not reported a second time as missing.
    ++entryLines;
    Entry e;
    const std::string why = readEntry(line, e);
    if (!why.empty()) {
      problem(number, line, why + "; skipped");
      continue;
    }
    auto [it, fresh] = lineOf.try_emplace(e.key, number);
    if (!fresh) {
      problem(number, line, "the same key as line " + std::to_string(it->second) + "; this later line is kept");
      it->second = number;
    }
    std::string key = e.key;
    out[key] = std::move(e);
  }
  if (!ended) report.problems.push_back("no end line: the file was cut short after line " + std::to_string(number));
  return report;
}

std::string Settings::serialize(const std::map<std::string, Entry>& in) {
  std::string out(kHeader);
  out += '\n';
  size_t count = 0;
  std::string value;
  for (const auto& [key, e] : in) {
    // A value that does not fit its type is left out and not counted, so the end line always
    // equals the number of entry lines written.
    if (!canonicalValue(e.type, e.value, value)) continue;
    out += e.type;
    out += ' ';
    appendEscaped(out, key);
    out += ' ';
    appendEscaped(out, value);
    out += '\n';
    ++count;
  }
  // Its count and final line end let parse() notice a file that was cut short. An empty store is
  // the header followed by "end 0".
  out += kEndTag;
  out += std::to_string(count);
  out += '\n';
  return out;
}

}  // namespace engine
