/*
 * Checks the settings store from typed reads and writes down to the bytes on disk. The store is
 * one process-wide object, so the fixture points it at a fresh temporary folder before a test and
 * empties it afterwards, while a log sink collects warnings for the tests to count. Most fixture
 * tests write values or a raw file, call setDirectory to load from disk, then compare reads, log
 * lines and files left in the folder. The parse tests use no fixture and work on text and maps
 * alone. The last test forks children that write until they are killed, and checks what the parent
 * can load.
 */
#include "engine/settings/Settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using engine::Settings;

namespace {

// Reads the bytes unchanged, so comparisons see \r and nul as stored. A file that cannot be opened
// gives an empty string, just like an empty file, so callers check existence separately where it
// matters.
std::string readText(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Replaces the whole file. The stream closes on return, so a load right after the call sees the
// full text.
void writeText(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << text;
}

// Every test gets its own folder and a captured log.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X characters in place, so the path must sit in a writable string
    // and is copied to dir_ only afterwards.
    std::string pattern = (fs::temp_directory_path() / "snugglo-settings-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // Installed before setDirectory so that warnings from the first load are captured too. The
    // lambda holds this, so the sink must be removed before the fixture goes away.
    engine::setLogSink([this](engine::LogLevel level, const std::string& msg) {
      if (level >= engine::LogLevel::Warn) logs_.push_back(msg);
    });
    store().setDirectory(dir_.string());
  }
  // The store outlives the fixture: without clear() its entries would still be in memory when the
  // next test begins.
  void TearDown() override {
    store().clear();
    engine::setLogSink(nullptr);
    fs::remove_all(dir_);
  }
  static Settings& store() { return Settings::getInstance(); }
  fs::path file() const { return store().filePath(); }

  fs::path dir_;
  // Messages of level Warn and above, in the order logged. Tests clear it just before the step
  // whose messages they count.
  std::vector<std::string> logs_;
};

TEST_F(SettingsTest, MissingKeysGiveTheDefaultOfEachRead) {
  Settings& s = store();
  EXPECT_EQ(s.getIntegerForKey("stars", 2), 2);
  EXPECT_EQ(s.getIntegerForKey("stars"), 0);
  EXPECT_TRUE(s.getBoolForKey("rated", true));
  EXPECT_FALSE(s.getBoolForKey("rated"));
  EXPECT_EQ(s.getFloatForKey("volume", 0.5f), 0.5f);
  EXPECT_EQ(s.getStringForKey("name", "none"), "none");
  // A read that falls back to its default must not add that default as an entry.
  EXPECT_TRUE(s.entries().empty());
  EXPECT_FALSE(fs::exists(file())) << "reading must not create the file";
  EXPECT_EQ(file(), dir_ / "settings.txt");
}

// What each typed read gives for a value stored with each type; nullopt: the read's default.
TEST_F(SettingsTest, ReadsConvertBetweenStoredTypes) {
  struct Case {
    const char* name;
    std::function<void(Settings&)> write;
    std::optional<int> asInt;
    std::optional<bool> asBool;
    std::optional<float> asFloat;
    std::string asString;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Floats lose their fraction towards zero when read as int, so -2.75 gives -2. As bool only zero
  // is false, so 0.5 reads as int 0 but as true. 1e10 exceeds INT_MAX (2147483647), so the int
  // read gives its default. Strings convert only if the whole text fits the type: "42" is a number
  // but no bool, "true" is a bool but no number, and "12abc" is neither.
  const std::vector<Case> cases = {
      {"int 7", [](Settings& s) { s.setIntegerForKey("k", 7); }, 7, true, 7.0f, "7"},
      {"int 0", [](Settings& s) { s.setIntegerForKey("k", 0); }, 0, false, 0.0f, "0"},
      {"int min", [](Settings& s) { s.setIntegerForKey("k", INT_MIN); }, INT_MIN, true,
       static_cast<float>(INT_MIN), std::to_string(INT_MIN)},
      {"bool true", [](Settings& s) { s.setBoolForKey("k", true); }, 1, true, 1.0f, "true"},
      {"bool false", [](Settings& s) { s.setBoolForKey("k", false); }, 0, false, 0.0f, "false"},
      {"float 2.75", [](Settings& s) { s.setFloatForKey("k", 2.75f); }, 2, true, 2.75f, "2.75"},
      {"float -2.75", [](Settings& s) { s.setFloatForKey("k", -2.75f); }, -2, true, -2.75f,
       "-2.75"},
      {"float 0.5", [](Settings& s) { s.setFloatForKey("k", 0.5f); }, 0, true, 0.5f, "0.5"},
      {"float too big for int", [](Settings& s) { s.setFloatForKey("k", 1e10f); }, std::nullopt,
       true, 1e10f, "1e+10"},
      {"float nan", [nan](Settings& s) { s.setFloatForKey("k", nan); }, std::nullopt,
       std::nullopt, nan, "nan"},
      {"string number", [](Settings& s) { s.setStringForKey("k", "42"); }, 42, std::nullopt,
       42.0f, "42"},
      {"string true", [](Settings& s) { s.setStringForKey("k", "true"); }, std::nullopt, true,
       std::nullopt, "true"},
      {"string with junk", [](Settings& s) { s.setStringForKey("k", "12abc"); }, std::nullopt,
       std::nullopt, std::nullopt, "12abc"},
      {"empty string", [](Settings& s) { s.setStringForKey("k", ""); }, std::nullopt,
       std::nullopt, std::nullopt, ""},
  };
  Settings& s = store();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from a string entry, so the write under test has to replace the stored type as well
    // as the value.
    s.setStringForKey("k", "previous value of another type");
    c.write(s);
    // Two different defaults tell "gives the default" apart from a real value.
    for (int def : {-99, 99}) {
      // For "12abc" the read must give -99 and then 99. A conversion that wrongly produced a fixed
      // number such as 12 or 0 would fail both times.
      EXPECT_EQ(s.getIntegerForKey("k", def), c.asInt.value_or(def));
    }
    for (bool def : {false, true}) {
      EXPECT_EQ(s.getBoolForKey("k", def), c.asBool.value_or(def));
    }
    for (float def : {-99.0f, 99.0f}) {
      float got = s.getFloatForKey("k", def);
      float want = c.asFloat.value_or(def);
      // NaN is unequal to itself, so EXPECT_EQ would fail even on the right result.
      if (std::isnan(want)) {
        EXPECT_TRUE(std::isnan(got));
      } else {
        EXPECT_EQ(got, want);
      }
    }
    EXPECT_EQ(s.getStringForKey("k", "default"), c.asString);
    ASSERT_EQ(s.entries().size(), 1u) << "a write replaces the key whatever its old type";
  }
}

TEST_F(SettingsTest, AwkwardKeysAndValuesSurviveFlushAndReload) {
  // Strings that clash with the file format: separators, line breaks, the escape sign, and texts
  // that look like a header, entry or end line. "%41" would come back as "A" if its percent sign
  // were written unescaped. The nul string passes its length, 8, because construction from the
  // bare literal would stop after "nul". The split before "de" keeps those letters out of the hex
  // escape.
  const std::vector<std::string> awkward = {
      "",
      " ",
      "two words",
      "line\nbreak",
      "\r\n",
      "%",
      "%41",
      "end 0",
      "snugglo-settings 1",
      "int a 1",
      std::string("nul\0byte", 8),
      "\xc3\xbcnic\xc3\xb6" "de",
      "\xff\xfe\x01\x7f",
      "tab\there",
      std::string(5000, 'k'),
  };
  Settings& s = store();
  for (size_t i = 0; i < awkward.size(); ++i) {
    // Pairs key i with value 14 - i, so each string serves both as a key and as a value.
    s.setStringForKey(awkward[i], awkward[awkward.size() - 1 - i]);
    // Stores the same strings under plain keys as well. These are checked only through the
    // comparison of entries() after the reload.
    s.setStringForKey("value " + std::to_string(i), awkward[i]);
  }
  // 0.1 and 1/3 have no exact binary form, so the text needs enough digits to give back the same
  // float. The others cover the sign of zero, the smallest and largest magnitudes, and the
  // infinities.
  const float floats[] = {0.1f,
                          -0.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(),
                          1.0f / 3.0f};
  for (size_t i = 0; i < std::size(floats); ++i) s.setFloatForKey("f" + std::to_string(i), floats[i]);
  s.setIntegerForKey("min", INT_MIN);
  s.setIntegerForKey("max", INT_MAX);
  s.setBoolForKey("characterlock3", true);
  s.setBoolForKey("rated", false);
  const std::vector<Settings::Entry> before = s.entries();

  ASSERT_TRUE(s.flush());
  // rfind with position 0 can match only at the very start, which makes this a "starts with"
  // check.
  EXPECT_EQ(readText(file()).rfind("snugglo-settings 1\n", 0), 0u);
  // Memory is emptied first, so whatever is found after the reload can only come from the file.
  s.clear();
  s.setDirectory(dir_.string());  // drops memory and reads the file back

  EXPECT_EQ(s.entries(), before);
  for (size_t i = 0; i < awkward.size(); ++i) {
    EXPECT_EQ(s.getStringForKey(awkward[i], "missing"), awkward[awkward.size() - 1 - i]) << i;
  }
  for (size_t i = 0; i < std::size(floats); ++i) {
    float got = s.getFloatForKey("f" + std::to_string(i), 42);
    EXPECT_EQ(got, floats[i]) << i;
    // -0.0f == 0.0f is true, so the comparison above would miss a lost minus sign.
    EXPECT_EQ(std::signbit(got), std::signbit(floats[i])) << i;
  }
  EXPECT_EQ(s.getIntegerForKey("min"), INT_MIN);
  EXPECT_EQ(s.getIntegerForKey("max"), INT_MAX);
  EXPECT_TRUE(s.getBoolForKey("characterlock3"));
  EXPECT_FALSE(s.getBoolForKey("rated", true));
  EXPECT_TRUE(logs_.empty());
}

// Every damaged text keeps each well-formed entry line and names each bad line in the report.
TEST(SettingsParse, DamagedTextKeepsEveryGoodLineAndNamesTheBadOnes) {
  using Map = std::map<std::string, Settings::Entry>;
  const std::string h = "snugglo-settings 1\n";
  const Map none;
  const Map a1 = {{"a", {"a", "int", "1"}}};
  const Map a1b = {{"a", {"a", "int", "1"}}, {"b", {"b", "bool", "true"}}};
  struct Case {
    const char* name;
    std::string text;
    Map kept;
    std::vector<int> badLines;  // the line numbers the report names (0: a problem of the whole file)
    // True only for the empty text and the newer version. "header only" also yields no entries,
    // yet it is reported without being refused.
    bool refused = false;
  };
  const std::vector<Case> cases = {
      {"empty", "", none, {0}, true},
      {"future version", "snugglo-settings 2\nint a 1\nend 1\n", none, {1}, true},
      {"header only", h, none, {0}},
      {"no final newline", h + "end 0", none, {2, 0}},
      {"wrong header", "Snugglo-settings 1\nint a 1\nend 1\n", a1, {1}},
      {"no header at all", "int a 1\nbool b true\n", a1b, {1, 0}},
      {"count too high", h + "int a 1\nend 2\n", a1, {3}},
      {"count too low", h + "int a 1\nbool b true\nend 1\n", a1b, {4}},
      {"negative count", h + "int a 1\nend -1\n", a1, {3}},
      {"no end line", h + "int a 1\nbool b true\n", a1b, {0}},
      {"cut inside a line", h + "int a 1\nint b 12", a1, {3, 0}},
      {"text after end", h + "int a 1\nend 1\nbool b true\n", a1b, {4}},
      {"two end lines", h + "int a 1\nend 1\nend 1\n", a1, {4}},
      {"duplicate key: the later line wins", h + "int a 5\nint a 1\nend 2\n", a1, {3}},
      {"duplicate key by escape", h + "int a 5\nint %61 1\nend 2\n", a1, {3}},
      {"hand edit: a word for a number", h + "int a 1\nint stars abc\nbool b true\nend 3\n", a1b, {3}},
      {"number too large for an int", h + "int a 1\nint stars 2147483648\nend 2\n", a1, {3}},
      {"int with junk", h + "int a 1\nint c 1x\nend 2\n", a1, {3}},
      {"int empty", h + "int c \nint a 1\nend 2\n", a1, {2}},
      {"int with plus", h + "int c +1\nint a 1\nend 2\n", a1, {2}},
      {"unknown type", h + "long c 1\nint a 1\nend 2\n", a1, {2}},
      {"bool word", h + "bool c yes\nint a 1\nend 2\n", a1, {2}},
      {"float out of range", h + "float c 1e999\nint a 1\nend 2\n", a1, {2}},
      {"float word", h + "float c abc\nint a 1\nend 2\n", a1, {2}},
      {"short escape", h + "string c %4\nint a 1\nend 2\n", a1, {2}},
      {"escape at end", h + "string c %\nint a 1\nend 2\n", a1, {2}},
      {"bad escape", h + "string c %G0\nint a 1\nend 2\n", a1, {2}},
      {"extra field", h + "string c b c\nint a 1\nend 2\n", a1, {2}},
      {"missing field", h + "string c\nint a 1\nend 2\n", a1, {2}},
      {"raw tab", h + "string c b\tc\nint a 1\nend 2\n", a1, {2}},
      {"raw high byte", h + "string c \xc3\xbc\nint a 1\nend 2\n", a1, {2}},
      {"stray binary byte", h + "int a 1\n\x01\x02\xff\nbool b true\nend 3\n", a1b, {3}},
      {"raw nul", h + std::string("string c b\0", 11) + "\nint a 1\nend 2\n", a1, {2}},
      {"windows line ends", "snugglo-settings 1\r\nint a 1\r\nbool b true\r\nend 2\r\n", a1b, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Parsing must replace the map's contents rather than add to them, and this stale entry has to
    // vanish even when the text is refused.
    Map out = {{"stale", {"stale", "int", "1"}}};
    const Settings::ParseReport report = Settings::parse(c.text, out);
    EXPECT_FALSE(report.clean());
    EXPECT_EQ(report.refused, c.refused);
    EXPECT_EQ(out, c.kept);
    std::vector<int> named;
    for (const std::string& p : report.problems) {
      int line = 0;
      // A problem that does not start with "line N " concerns the whole file and is recorded as 0.
      if (std::sscanf(p.c_str(), "line %d ", &line) != 1) line = 0;
      named.push_back(line);
    }
    // Compares order and repeats too, so a line reported twice or a whole-file problem listed too
    // early fails.
    EXPECT_EQ(named, c.badLines) << ::testing::PrintToString(report.problems);
  }
}

TEST(SettingsParse, AcceptsValidTextInCanonicalFormAndEveryCutKeepsOnlyWholeLines) {
  std::map<std::string, Settings::Entry> out;
  // Clean input need not be canonical: 007 becomes 7 and 1.50 becomes 1.5. The key %0a%25 decodes
  // to a newline and a percent sign, the value %00 to a single nul byte. "string e " keeps its
  // trailing space, which separates the key from an empty value.
  ASSERT_TRUE(Settings::parse(
      "snugglo-settings 1\nint a 007\nfloat b 1.50\nstring %0a%25 %00\nbool c true\nstring e \n"
      "end 5\n",
      out).clean());
  const std::map<std::string, Settings::Entry> want = {
      {"a", {"a", "int", "7"}},
      {"b", {"b", "float", "1.5"}},
      {"\n%", {"\n%", "string", std::string(1, '\0')}},
      {"c", {"c", "bool", "true"}},
      {"e", {"e", "string", ""}},
  };
  EXPECT_EQ(out, want);

  // A file cut short at any byte never passes for a clean store, and what it keeps is exactly what
  // the whole file says: a half line (a value cut in two) is never taken.
  const std::string text = Settings::serialize(want);
  // n stops at size - 1, so the longest cut lacks only the final newline, and even that must be
  // reported.
  for (size_t n = 0; n < text.size(); ++n) {
    std::map<std::string, Settings::Entry> part;
    EXPECT_FALSE(Settings::parse(text.substr(0, n), part).clean()) << n;
    for (const auto& [key, e] : part) {
      // Stops here on an unknown key, since want.at below would throw.
      ASSERT_EQ(want.count(key), 1u) << n;
      EXPECT_EQ(e, want.at(key)) << n;
    }
  }
  // The uncut text is clean, which shows that the reports above come from the cuts and not from
  // serialize.
  ASSERT_TRUE(Settings::parse(text, out).clean());
  EXPECT_EQ(out, want);
}

TEST(SettingsParse, SerializeLeavesOutEntriesThatWouldNotReadBack) {
  const std::map<std::string, Settings::Entry> in = {
      {"good", {"good", "int", "3"}},
      {"bad int", {"bad int", "int", "three"}},
      {"bad type", {"bad type", "double", "3"}},
  };
  std::map<std::string, Settings::Entry> out;
  // Clean also requires the end line to count just the one entry written. Counting the two left
  // out would be reported, as in "count too high".
  ASSERT_TRUE(Settings::parse(Settings::serialize(in), out).clean());
  EXPECT_EQ(out.size(), 1u);
  EXPECT_EQ(out.count("good"), 1u);
}

TEST_F(SettingsTest, UnreadableFileIsKeptAsideAndStoreStartsFromDefaults) {
  Settings& s = store();
  s.setIntegerForKey("stars", 9);
  ASSERT_TRUE(s.flush());
  const std::string good = readText(file());

  struct Bad {
    const char* name;
    std::function<void(const fs::path&)> make;
  };
  // Cutting 10 bytes from the good file removes "end 1\n" and "s 9\n", leaving "int star" without
  // a value. In each of these cases nothing can be recovered.
  const std::vector<Bad> bads = {
      {"garbage", [](const fs::path& p) { writeText(p, "\x01\x02 not settings"); }},
      {"cut inside its only entry", [&good](const fs::path& p) { writeText(p, good.substr(0, good.size() - 10)); }},
      {"empty", [](const fs::path& p) { writeText(p, ""); }},
      {"a folder", [](const fs::path& p) { fs::create_directory(p); }},
  };
  for (size_t i = 0; i < bads.size(); ++i) {
    SCOPED_TRACE(bads[i].name);
    // The previous round ended with a good file here, and create_directory cannot put a folder
    // where a file stands.
    fs::remove_all(file());
    bads[i].make(file());
    // Read before setDirectory, which moves the file away.
    const std::string contents = fs::is_directory(file()) ? "" : readText(file());
    logs_.clear();

    s.setDirectory(dir_.string());
    EXPECT_TRUE(s.entries().empty());
    EXPECT_EQ(s.getIntegerForKey("stars", 2), 2);
    // The number goes up by one per round because the files set aside earlier stay in the folder:
    // round 0 expects .corrupt-1, round 3 .corrupt-4.
    const fs::path aside = file().string() + ".corrupt-" + std::to_string(i + 1);
    ASSERT_TRUE(fs::exists(aside));
    if (!fs::is_directory(aside)) {
      EXPECT_EQ(readText(aside), contents);
    }
    // The bad file is moved, not copied, and with no entries recovered nothing is written in its
    // place until the next flush.
    EXPECT_FALSE(fs::exists(file()));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find(aside.string()), std::string::npos) << logs_[0];

    // The store carries on normally, and earlier bad files stay untouched.
    s.setIntegerForKey("stars", 3);
    ASSERT_TRUE(s.flush());
    s.setDirectory(dir_.string());
    EXPECT_EQ(s.getIntegerForKey("stars", 2), 3);
    for (size_t j = 1; j <= i + 1; ++j) {
      EXPECT_TRUE(fs::exists(file().string() + ".corrupt-" + std::to_string(j)));
    }
  }
}

// Hand edits and damage on disk: every good entry survives, each bad line is logged by number, the
// damaged file is kept aside as it was, and the file on disk is clean again at once.
TEST_F(SettingsTest, DamagedFileKeepsItsGoodEntriesAndIsRewrittenClean) {
  const std::string good =
      "snugglo-settings 1\nbool characterlock1 true\nbool characterlock3 true\nint stars 4\nend 3\n";
  struct Damaged {
    const char* name;
    std::string text;
    int stars;         // what "stars" (default 2) reads afterwards
    bool buddy;        // "characterlock3" afterwards
    size_t badLines;   // log lines naming a line
  };
  // The line added after the end is named twice, for its place and for repeating "stars", and its
  // 7 wins over 4. The cut keeps "int sta", so "stars" falls back to 2 while both bool lines
  // survive; the absent end line is logged without a line number and so is not counted in
  // badLines. With \r\n all five lines are named, yet their values are kept.
  const std::vector<Damaged> files = {
      {"stars edited to a word",
       "snugglo-settings 1\nbool characterlock1 true\nbool characterlock3 true\nint stars abc\nend 3\n", 2, true, 1},
      {"stars too large for an int",
       "snugglo-settings 1\nbool characterlock1 true\nbool characterlock3 true\nint stars 99999999999\nend 3\n", 2,
       true, 1},
      {"a stray binary byte in a key",
       "snugglo-settings 1\nbool characterlock1 true\nbool character\x01lock3 true\nint stars 4\nend 3\n", 4, false,
       1},
      {"a line added by hand after the end", good + "int stars 7\n", 7, true, 2},
      {"cut short in the middle", good.substr(0, good.find("int stars") + 7), 2, true, 1},
      {"windows line ends",
       "snugglo-settings 1\r\nbool characterlock1 true\r\nbool characterlock3 true\r\nint stars 4\r\nend 3\r\n", 4,
       true, 5},
  };
  Settings& s = store();
  for (size_t i = 0; i < files.size(); ++i) {
    const Damaged& f = files[i];
    SCOPED_TRACE(f.name);
    writeText(file(), f.text);
    logs_.clear();
    s.setDirectory(dir_.string());

    EXPECT_EQ(s.getIntegerForKey("stars", 2), f.stars);
    EXPECT_TRUE(s.getBoolForKey("characterlock1"));
    EXPECT_EQ(s.getBoolForKey("characterlock3"), f.buddy);
    size_t named = 0;
    // Each match adds 1. The ": line " text separates messages about a line from those about the
    // whole file.
    for (const std::string& l : logs_) named += l.find(": line ") != std::string::npos;
    EXPECT_EQ(named, f.badLines) << ::testing::PrintToString(logs_);
    // Numbering by round works only if the second, clean load at the end of each round sets
    // nothing aside.
    const fs::path aside = file().string() + ".corrupt-" + std::to_string(i + 1);
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(readText(aside), f.text);
    ASSERT_FALSE(logs_.empty());
    // The message that tells where the damaged file went comes last, after those naming lines.
    EXPECT_NE(logs_.back().find(aside.string()), std::string::npos) << logs_.back();

    // Already clean on disk, before any flush of the game's: a second start reads it quietly.
    std::map<std::string, Settings::Entry> onDisk;
    EXPECT_TRUE(Settings::parse(readText(file()), onDisk).clean());
    const std::vector<Settings::Entry> kept = s.entries();
    logs_.clear();
    s.setDirectory(dir_.string());
    EXPECT_EQ(s.entries(), kept);
    EXPECT_TRUE(logs_.empty()) << logs_.front();
  }
}

TEST_F(SettingsTest, ValueOutsideItsDeclaredRangeReadsAsTheDefault) {
  Settings& s = store();
  // Declared before the load, so the range has to outlast setDirectory and apply to values that
  // come from the file.
  s.setIntegerRange("stars", 0, INT_MAX);
  writeText(file(), "snugglo-settings 1\nint lives -3\nint stars -5\nend 2\n");
  s.setDirectory(dir_.string());
  // With a default of 2, a read that clamped -5 to the range's lower end would give 0 and fail
  // here.
  EXPECT_EQ(s.getIntegerForKey("stars", 2), 2);
  EXPECT_EQ(s.getIntegerForKey("stars", 0), 0);
  EXPECT_EQ(s.getIntegerForKey("lives", 2), -3) << "keys without a range read as stored";
  ASSERT_EQ(logs_.size(), 1u) << "one line per stray value, not per read";
  EXPECT_NE(logs_[0].find("\"stars\" holds -5"), std::string::npos) << logs_[0];
  s.setIntegerForKey("stars", 0);
  EXPECT_EQ(s.getIntegerForKey("stars", 2), 0) << "the ends of the range are inside it";
  s.setIntegerForKey("stars", INT_MAX);
  EXPECT_EQ(s.getIntegerForKey("stars", 2), INT_MAX);
}

TEST_F(SettingsTest, FlushCreatesMissingFoldersAndReportsWhatItCannotWrite) {
  Settings& s = store();
  const fs::path nested = dir_ / "a" / "b" / "c";
  s.setDirectory(nested.string() + "/");
  // The trailing slash passed in is dropped from the stored path.
  EXPECT_EQ(s.getDirectory(), nested.string());
  s.setIntegerForKey("stars", 4);
  ASSERT_TRUE(s.flush());
  EXPECT_TRUE(fs::is_regular_file(nested / "settings.txt"));
  // No temporary file may be left beside the settings after a successful flush.
  EXPECT_FALSE(fs::exists(nested / "settings.txt.tmp"));
  s.setDirectory(nested.string());
  EXPECT_EQ(s.getIntegerForKey("stars"), 4);

  // A folder that cannot exist: one of its parents is a plain file.
  writeText(dir_ / "plain", "x");
  s.setDirectory((dir_ / "plain" / "sub").string());
  s.setIntegerForKey("stars", 5);
  // Cleared after setDirectory, so the single message counted below is the one from flush().
  logs_.clear();
  EXPECT_FALSE(s.flush());
  EXPECT_EQ(logs_.size(), 1u);
  EXPECT_EQ(s.getIntegerForKey("stars"), 5) << "a failed flush keeps the values in memory";
  EXPECT_EQ(readText(dir_ / "plain"), "x");
}

TEST_F(SettingsTest, SetDirectorySwitchesBetweenStores) {
  Settings& s = store();
  const std::string a = (dir_ / "a").string(), b = (dir_ / "b").string();
  s.setDirectory(a);
  s.setIntegerForKey("stars", 1);
  // Flushed before the switch, because setDirectory discards whatever is only in memory.
  ASSERT_TRUE(s.flush());
  s.setDirectory(b);
  EXPECT_EQ(s.getIntegerForKey("stars", 2), 2) << "nothing carries over from the old folder";
  s.setBoolForKey("rated", true);
  ASSERT_TRUE(s.flush());
  s.setDirectory(a);
  EXPECT_EQ(s.getIntegerForKey("stars", 2), 1);
  EXPECT_FALSE(s.getBoolForKey("rated"));
  s.setDirectory(b);
  EXPECT_TRUE(s.getBoolForKey("rated"));
  EXPECT_EQ(s.getIntegerForKey("stars", 2), 2);
}

TEST(SettingsDirectory, DefaultFollowsXdgDataHomeThenHome) {
  // Copies the value, since setenv may invalidate the pointer getenv returned. nullopt keeps an
  // unset variable apart from an empty one.
  auto saved = [](const char* name) -> std::optional<std::string> {
    const char* v = std::getenv(name);
    return v ? std::optional<std::string>(v) : std::nullopt;
  };
  const auto xdg = saved("XDG_DATA_HOME"), home = saved("HOME");

  setenv("HOME", "/home/kid", 1);
  setenv("XDG_DATA_HOME", "/data/xdg", 1);
  EXPECT_EQ(Settings::defaultDirectory(), "/data/xdg/snugglo");
  setenv("XDG_DATA_HOME", "relative/xdg", 1);  // not absolute: ignored
  EXPECT_EQ(Settings::defaultDirectory(), "/home/kid/.local/share/snugglo");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(Settings::defaultDirectory(), "/home/kid/.local/share/snugglo");

  auto restore = [](const char* name, const std::optional<std::string>& v) {
    if (v) setenv(name, v->c_str(), 1); else unsetenv(name);
  };
  // The checks above use EXPECT, not ASSERT, so a failure still gets here and later tests see the
  // original environment.
  restore("XDG_DATA_HOME", xdg);
  restore("HOME", home);
}

// One generation of values spread over several keys and types; a file mixing two generations
// or missing a key would show a torn write.
void writeGeneration(Settings& s, int g) {
  // For g = 3 the keys hold 3, -3, true, 3.25 and a text ending in 12000 times 'd'. They all
  // derive from g, so a mix of generations contradicts itself.
  s.setIntegerForKey("gen", g);
  s.setIntegerForKey("mirror", -g);
  s.setBoolForKey("odd", g % 2 == 1);
  s.setFloatForKey("ratio", static_cast<float>(g) + 0.25f);
  // Big enough to span several pages, so a torn write would show.
  s.setStringForKey("long\nkey", "generation " + std::to_string(g) + "\n" +
                                     std::string(12000, static_cast<char>('a' + g % 26)));
}

// Where a default is passed it differs from the right value, for example 1 for "mirror", which is
// never positive here. A missing key therefore fails instead of passing by chance.
void expectGeneration(Settings& s, int g) {
  EXPECT_EQ(s.entries().size(), 5u);
  EXPECT_EQ(s.getIntegerForKey("gen", -1), g);
  EXPECT_EQ(s.getIntegerForKey("mirror", 1), -g);
  EXPECT_EQ(s.getBoolForKey("odd", g % 2 == 0), g % 2 == 1);
  EXPECT_EQ(s.getFloatForKey("ratio", -1), static_cast<float>(g) + 0.25f);
  EXPECT_EQ(s.getStringForKey("long\nkey"),
            "generation " + std::to_string(g) + "\n" +
                std::string(12000, static_cast<char>('a' + g % 26)));
}

TEST_F(SettingsTest, KillDuringWritesLeavesTheOldOrTheNewStore) {
  Settings& s = store();
  writeGeneration(s, 0);
  ASSERT_TRUE(s.flush());

  // The child reports each generation that flush() has confirmed.
  auto* confirmed = static_cast<std::atomic<int>*>(
      mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
           -1, 0));
  ASSERT_NE(confirmed, MAP_FAILED);
  // The mapping is shared, so what a child stores here after fork is visible to the parent. An
  // ordinary variable would be copied, and the parent would never see the change.
  new (confirmed) std::atomic<int>(0);

  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayUs(0, 6000);
  for (int round = 0; round < 300; ++round) {
    // Equals the generation on disk at this point, because the end of the previous round sets the
    // counter to it.
    const int before = confirmed->load();
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      Settings& child = Settings::getInstance();
      // Loads from disk, so the child continues from what the last kill left and not from memory
      // inherited through fork.
      child.setDirectory(dir_.string());
      for (int g = child.getIntegerForKey("gen", -1) + 1;; ++g) {
        writeGeneration(child, g);
        // _exit leaves without running the exit handlers and static destructors copied from the
        // parent.
        if (!child.flush()) _exit(2);
        // Stored only after flush() succeeds. A kill between the two leaves the disk one
        // generation ahead of the counter.
        confirmed->store(g);
      }
    }
    // Every other round lets one write through first, so the kills also land well inside a
    // run of writes and not only near the child's start.
    if (round % 2 == 1) {
      // The time limit turns a child that never completes a write into a failed check below
      // instead of an endless wait.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (confirmed->load() == before && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    }
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs(rng)));
    kill(pid, SIGKILL);
    int status = 0;
    // kill only sends the signal. Waiting for the child to end ensures that nothing still writes
    // to the folder or the counter when they are read below.
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child stopped on its own";

    const int last = confirmed->load();
    s.setDirectory(dir_.string());
    const int g = s.getIntegerForKey("gen", -1);
    // Confirmed data is on disk; at most the one flush after it may also have landed.
    ASSERT_TRUE(g == last || g == last + 1) << "round " << round << ": gen " << g
                                            << ", confirmed " << last;
    expectGeneration(s, g);
    if (round % 2 == 1) {
      EXPECT_GT(g, before) << "round " << round << ": the child never got a write through";
    }
    // The checks in expectGeneration do not stop the test, so this ends the loop at the first bad
    // round instead of repeating the failure.
    if (::testing::Test::HasFailure()) break;
    // Brings the counter level with the disk. If it stayed at 7 while the disk held 8, a kill in
    // the next round just after 9 was flushed would leave 7 against 9 and fail wrongly.
    confirmed->store(g);
  }
  EXPECT_TRUE(logs_.empty()) << (logs_.empty() ? "" : logs_.front());
  // A child logs into its own copy of logs_, which dies with it. Looking for files set aside also
  // catches a child that found its store damaged.
  for (const auto& e : fs::directory_iterator(dir_)) {
    EXPECT_EQ(e.path().string().find(".corrupt-"), std::string::npos) << e.path();
  }
  munmap(confirmed, sizeof(std::atomic<int>));
}

}  // namespace
