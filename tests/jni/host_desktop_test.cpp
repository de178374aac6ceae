// The desktop host, the script hooks and the game's host-facing singletons (no JVM here).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainQueue.h"
#include "engine/core/Random.h"
#include "engine/settings/Settings.h"
#include "game/minigames/Random.h"
#include "game/shell/ALX.h"
#include "game/shell/AdManager.h"
#include "game/shell/AnalyticsManager.h"
#include "host/ScriptHooks.h"
#include "host/desktop/DesktopHost.h"

namespace {

namespace fs = std::filesystem;
using host::DesktopHost;
using host::HostCall;

// The tests call the game's singletons or the host directly and check what the desktop host
// records, logs, launches and writes to disk. The fixture gives each of its tests a new host with
// its own temporary folder, and catches log lines, launched links and ad events in vectors. Ad
// events pass through the main thread queue, so they reach the delegate only when that queue is
// run. The installed host, the log sink, the delegate and the picture writer are global, so the
// tests put them back when they end. Tests outside the fixture install their own host or need
// none.
std::string readFile(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

// Replaces what the file held before. The stream is closed on return, so the text can be read or
// run straight afterwards.
void writeFile(const fs::path& p, const std::string& s) {
  std::ofstream f(p, std::ios::binary);
  f << s;
}

// Turns each callback into one line of text, so that a single vector comparison checks which
// events came, how often and in what order.
struct RecordingDelegate : ALXAdLoadDelegate {
  std::vector<std::string> events;
  void didLoadAd(const std::string& text) override { events.push_back("didLoadAd " + text); }
  void didFailToLoadAdWithError(int code) override {
    events.push_back("didFailToLoadAdWithError " + std::to_string(code));
  }
  void didWatchedFullVideo() override { events.push_back("didWatchedFullVideo"); }
};

class DesktopHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array is needed, because `mkdtemp` replaces the X's in place with the name of the
    // folder it made.
    char tmpl[] = "/tmp/snugglo-host-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir = tmpl;
    host::DesktopHostOptions o;
    o.dataDir = (dir / "data").string();
    o.picturesDir = (dir / "pictures").string();
    o.launchLink = [this](const std::string& url) { launched.push_back(url); };
    desktop = std::make_unique<DesktopHost>(std::move(o));
    host::setCurrentHost(desktop.get());
    engine::setLogSink([this](engine::LogLevel, const std::string& m) { logs.push_back(m); });
    // Runs whatever earlier tests left in the queue before the delegate is attached, so that no
    // old event is recorded as one of this test's.
    engine::runMainThreadQueue();
    ALX::sharedALX()->setDelegate(&delegate);
  }

  // The delegate is detached before the queue is run, so leftover events don't reach it. The log
  // sink writes to a member and has to go before the fixture does, and the host is uninstalled
  // before it is destroyed.
  void TearDown() override {
    ALX::sharedALX()->setDelegate(nullptr);
    engine::runMainThreadQueue();
    engine::setLogSink(nullptr);
    host::setCurrentHost(nullptr);
    desktop.reset();
    AdManager::setPictureWriter(nullptr);
    // The overload with an error code does not throw on file system errors, so a failed clean-up
    // can't break the test run.
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  // Runs the host for `seconds` of frame time in 1/60 s frames, then the main loop's queue.
  void play(float seconds) {
    // Rounding keeps the frame count right when `seconds * 60` comes out slightly below a whole
    // number; a plain cast would lose a frame.
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) desktop->update(1.0f / 60);
    engine::runMainThreadQueue();
  }

  bool logged(const std::string& part) const {
    for (const auto& l : logs)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  fs::path dir;
  std::unique_ptr<DesktopHost> desktop;
  std::vector<std::string> launched;
  std::vector<std::string> logs;
  RecordingDelegate delegate;
};

// ---- Links ----

TEST_F(DesktopHostTest, OnlyWebLinksReachTheDesktop) {
  struct Case {
    std::string url;
    bool opened;
  };
  const std::vector<Case> cases = {
      {"https://example.com/app?id=1&x=2", true},
      {"HTTP://EXAMPLE.COM", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"-flag", false},
      {"--help", false},
      {"", false},
      {"https://", false},
      {"http:///etc/passwd", false},
      {"ftp://example.com/", false},
      {"market://details?id=x", false},
      {" https://example.com", false},
      {"https://exa mple.com", false},
      {"https://example.com/\n--new-window", false},
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    // Each link must be judged by its own log lines; an earlier refusal would otherwise still be
    // found.
    logs.clear();
    desktop->openURL(c.url);
    if (c.opened) expected.push_back(c.url);
    EXPECT_EQ(logged("refused"), !c.opened) << "\"" << c.url << "\"";
  }
  EXPECT_EQ(launched, expected);
  ASSERT_EQ(desktop->calls().size(), cases.size()) << "refused links are recorded too";
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(desktop->calls()[i], (HostCall{"openURL", {cases[i].url}, {}}));
}

TEST_F(DesktopHostTest, TheOpenerGetsTheLinkAsItsOnlyArgumentWithoutAShell) {
  fs::path script = dir / "opener.sh";
  // The script writes the number of its arguments and the first of them to a file beside itself,
  // so the test can see exactly what reached the program.
  writeFile(script, "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > \"$(dirname \"$0\")/args\"\n");
  ASSERT_EQ(chmod(script.c_str(), 0755), 0);
  // A shell would run the `touch` commands in this link or split it at the spaces and semicolon.
  // The `pwned` file would then exist, or the text in `args` would differ.
  const std::string url = "https://example.com/?a=$(touch pwned)&b=`touch pwned`;touch pwned|x 'q' \"d\"";
  int pid = host::spawnWithArgument(script.string(), url);
  ASSERT_GT(pid, 0);
  int status = 0;
  // Waits for the script to end, so that `args` is complete when it is read and no child process
  // is left behind.
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_EQ(readFile(dir / "args"), "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(dir / "pwned"));
  EXPECT_EQ(host::spawnWithArgument((dir / "no-such-program").string(), "x"), -1);
}

// ---- Rewarded videos ----

TEST_F(DesktopHostTest, ASimulatedVideoPaysOncePerRequest) {
  ALX::sharedALX()->showRewardedVideo();
  play(DesktopHost::kVideoSeconds / 2);
  EXPECT_TRUE(delegate.events.empty()) << "paid before the video ended";
  // Together with the first half this makes 1.5 video lengths, enough for one payment. The 10 s
  // after it show that the same request is not paid again.
  play(DesktopHost::kVideoSeconds);
  EXPECT_EQ(delegate.events, std::vector<std::string>{"didWatchedFullVideo"});
  play(10);
  EXPECT_EQ(delegate.events.size(), 1u);

  delegate.events.clear();
  ALX::sharedALX()->showRewardedVideo();
  // A second request made while the first is still pending is neither merged with it nor dropped:
  // both are paid within three video lengths.
  ALX::sharedALX()->showRewardedVideo();
  play(DesktopHost::kVideoSeconds * 3);
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"didWatchedFullVideo", "didWatchedFullVideo"}));
  EXPECT_EQ(desktop->pendingVideos(), 0u);
}

TEST_F(DesktopHostTest, ClosedAndNeverEndingVideosPayNothing) {
  for (auto mode : {DesktopHost::VideoMode::Closed, DesktopHost::VideoMode::Never}) {
    desktop->setVideoMode(mode);
    ALX::sharedALX()->showRewardedVideo();
    play(DesktopHost::kVideoSeconds * 20);
    EXPECT_TRUE(delegate.events.empty());
  }
  // The never-ending one is still playing until the runner ends it.
  EXPECT_EQ(desktop->pendingVideos(), 1u);
  EXPECT_TRUE(desktop->completeVideo());
  EXPECT_FALSE(desktop->completeVideo());
  // Completing the video only queues the event; the delegate hears of it when the queue runs.
  engine::runMainThreadQueue();
  EXPECT_EQ(delegate.events, std::vector<std::string>{"didWatchedFullVideo"});
}

TEST_F(DesktopHostTest, ALateVideoFindsNoDestroyedDelegate) {
  desktop->setVideoMode(DesktopHost::VideoMode::Never);
  auto scene = std::make_unique<RecordingDelegate>();
  ALX::sharedALX()->setDelegate(scene.get());
  ALX::sharedALX()->showRewardedVideo();
  scene.reset();  // the player left the scene before the video ended
  // Destroying the delegate also clears the pointer held by `ALX`. The video completed afterwards
  // finds nobody to tell, and the fixture's own delegate, replaced above, gets nothing either.
  EXPECT_EQ(ALX::sharedALX()->getDelegate(), nullptr);
  desktop->completeVideo();
  engine::runMainThreadQueue();
  EXPECT_TRUE(delegate.events.empty());
}

// ---- Script hooks ----

TEST_F(DesktopHostTest, ScriptCommandsDriveTheHost) {
  std::string error;
  auto run = [&](std::vector<std::string> line) {
    // Empties the last message first, so an error seen after a refused command belongs to that
    // command.
    error.clear();
    return host::hostScriptCommand(line, error);
  };
  EXPECT_TRUE(run({"host", "video", "never"}));
  ALX::sharedALX()->showRewardedVideo();
  play(DesktopHost::kVideoSeconds * 5);
  EXPECT_TRUE(run({"host", "video-complete"}));
  EXPECT_FALSE(run({"host", "video-complete"}));
  EXPECT_NE(error.find("no rewarded video"), std::string::npos) << error;
  EXPECT_TRUE(run({"host", "video-fail", "-7"}));
  EXPECT_TRUE(run({"ad-loaded", "rewarded", "zone", "1"}));
  // The completed video, the failure and the loaded ad all wait in the queue until here, and are
  // then delivered in the order of their commands.
  engine::runMainThreadQueue();
  EXPECT_EQ(delegate.events, (std::vector<std::string>{"didWatchedFullVideo", "didFailToLoadAdWithError -7",
                                                        "didLoadAd rewarded zone 1"}));

  EXPECT_TRUE(run({"host", "random", "0.5"}));
  // The fixed value is not used up by a draw, so the second call gives 0.5 again.
  EXPECT_EQ(Utilities::Random::getInstance()->getRandomZerotoOne(), 0.5f);
  EXPECT_EQ(Utilities::Random::getInstance()->getRandomZerotoOne(), 0.5f);

  // These lines cover missing and surplus words, numbers with trailing characters, and random
  // values outside the range, which includes 0 but not 1. Each must be refused with a message.
  const std::vector<std::vector<std::string>> wrong = {
      {"host"},
      {"host", "bogus"},
      {"host", "video", "sometimes"},
      {"host", "video"},
      {"host", "video-fail"},
      {"host", "video-fail", "1.5"},
      {"host", "video-fail", "7x"},
      {"host", "ad-loaded"},
      {"host", "random", "1"},
      {"host", "random", "-0.1"},
      {"host", "random", "nan"},
      {"host", "random", "0.5x"},
      {"host", "random", ""},
      {"host", "video-complete", "now"},
  };
  for (const auto& line : wrong) {
    EXPECT_FALSE(run(line)) << ::testing::PrintToString(line);
    EXPECT_FALSE(error.empty());
  }

  // Without a host a well-formed command fails too, and the dump of calls is an empty list instead
  // of an error.
  host::setCurrentHost(nullptr);
  EXPECT_FALSE(run({"host", "random", "0.5"}));
  EXPECT_EQ(host::hostCallsJson(), "[]");
}

TEST_F(DesktopHostTest, EveryCallIsRecordedInOrderAndDumped) {
  AdManager* ads = AdManager::getinstance();
  // Starts an empty record, so the comparison below can demand the complete list of calls.
  host::hostScriptBegin();
  desktop->setFixedRandom(0.25f);
  AnalyticsManager::getinstance()->SendAnalyticsInfo("MainMenuScreen");
  ads->showchartboostinterstitial("InGameMoreApps");
  ads->showchartboostinterstitial("InGameMoreApps");
  ads->showadmobinterstitial();
  ads->ShowRatingDialogue();
  ads->openUrl(ads->storeUrl);
  ALX::sharedALX()->showRewardedVideo();
  ALX::sharedALX()->showInterstitialAd();
  Utilities::Random::getInstance()->getRandomZerotoOne();

  // Each entry holds the method, its arguments and a result. Only the random draw has a result,
  // and it is the value fixed above.
  const std::vector<HostCall> expected = {
      {"SendFlurryinfo", {"MainMenuScreen"}, {}},
      {"ShowChartboost", {"InGameMoreApps"}, {}},
      {"ShowChartboost", {"InGameMoreApps"}, {}},
      {"ShowInterstitial", {}, {}},
      {"ShowRatingDialogue",
       {"Snugglo",
        "If you enjoy using Snugglo would you mind taking a moment to rate it? It would not take more than a "
        "minute.\n\nThanks for your support!",
        "RATE", "REMIND ME LATER"},
       {}},
      {"openURL", {ads->storeUrl}, {}},
      {"showRewardedVideo", {}, {}},
      {"showInterstitialAd", {}, {}},
      {"getRandomZerotoOne", {}, 0.25f},
  };
  EXPECT_EQ(desktop->calls(), expected);
  // The rating text contains two line breaks, so this fails unless they are escaped in the log.
  for (const auto& l : logs) EXPECT_EQ(l.find('\n'), std::string::npos) << "one line per call: " << l;

  const std::string json = host::hostCallsJson();
  // `rfind` with position 0 can match only at the very start, so a result of 0 means that the text
  // begins with this prefix.
  EXPECT_EQ(json.rfind("[{\"method\":\"SendFlurryinfo\",\"args\":[\"MainMenuScreen\"]},"
                       "{\"method\":\"ShowChartboost\",\"args\":[\"InGameMoreApps\"]},",
                       0),
            0u)
      << json;
  EXPECT_NE(json.find("take more than a minute.\\n\\nThanks for your support!\",\"RATE\""), std::string::npos);
  EXPECT_NE(json.find("{\"method\":\"getRandomZerotoOne\",\"args\":[],\"result\":0.25}]"), std::string::npos);

  std::string found;
  const std::string more = "InGameMoreApps", story = "StoryDlgScene";
  // A null argument accepts any call of that method; otherwise the argument has to match as well.
  // On a mismatch `found` lists the calls made to that method, and if there were none it lists all
  // host calls.
  EXPECT_TRUE(host::hostExpectCall("ShowChartboost", &more, found));
  EXPECT_TRUE(host::hostExpectCall("ShowInterstitial", nullptr, found));
  EXPECT_FALSE(host::hostExpectCall("ShowChartboost", &story, found));
  EXPECT_EQ(found, "ShowChartboost(\"InGameMoreApps\"), ShowChartboost(\"InGameMoreApps\")");
  EXPECT_FALSE(host::hostExpectCall("addImageToGallery", nullptr, found));
  EXPECT_EQ(found.rfind("no addImageToGallery call; host calls: SendFlurryinfo(\"MainMenuScreen\")", 0), 0u) << found;

  host::hostScriptBegin();
  EXPECT_FALSE(host::hostExpectCall("ShowInterstitial", nullptr, found));
  EXPECT_EQ(host::hostCallsJson(), "[]");
}

TEST_F(DesktopHostTest, DumpEscapesTextsIntoValidJson) {
  desktop->SendFlurryinfo(std::string("q\"b\\s\x01") + '\0' + "\xC3\xA9\xFF");
  EXPECT_EQ(host::hostCallsJson(),
            "[{\"method\":\"SendFlurryinfo\",\"args\":[\"q\\\"b\\\\s\\u0001\\u0000\xC3\xA9\xEF\xBF\xBD\"]}]");
}

// ---- Random source ----

TEST_F(DesktopHostTest, RandomSourceRepeatsWithTheEngineSeedAndStaysBelowOne) {
  engine::seedRandom(1234);
  std::vector<float> first;
  for (int i = 0; i < 50; ++i) first.push_back(Utilities::Random::getInstance()->getRandomZerotoOne());
  engine::seedRandom(1234);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Utilities::Random::getInstance()->getRandomZerotoOne(), first[i]);
  for (float r : first) EXPECT_TRUE(r >= 0.0f && r < 1.0f) << r;
  // A draw just below 1 would round up to 1.0f as a float.
  EXPECT_LT(host::toUnitFloat(0.99999999), 1.0f);
  EXPECT_EQ(host::toUnitFloat(0.5), 0.5f);
}

// Hands back `value` as it is, even outside the unit range, so the test can see what the game's
// random source makes of a bad answer.
struct FixedHost final : host::Host {
  float value = 0;
  void SendFlurryinfo(const std::string&) override {}
  void ShowInterstitial() override {}
  void ShowChartboost(const std::string&) override {}
  void ShowRatingDialogue(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void addImageToGallery(const std::string&) override {}
  float getRandomZerotoOne() override { return value; }
  void openURL(const std::string&) override {}
  void showRewardedVideo() override {}
  void showInterstitialAd() override {}
  std::string photoPath() const override { return "x"; }
};

TEST(GameRandom, ZeroWithoutAHostAndAlwaysInsideTheUnitRange) {
  host::setCurrentHost(nullptr);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Utilities::Random::getInstance()->getRandomZerotoOne(), 0.0f);

  // A host answer outside [0, 1) would make "option floor(r * n)" run past the last option.
  const float below1 = std::nextafter(1.0f, 0.0f);
  // With n = 4, an answer of 1 would give floor(4) = 4, past the last index 3. Held just below 1
  // it gives 3. Negative answers and NaN become 0, and infinity is treated like any value that is
  // too large.
  const std::vector<std::pair<float, float>> cases = {
      {0.25f, 0.25f}, {0.0f, 0.0f}, {1.0f, below1}, {2.0f, below1}, {-0.5f, 0.0f},
      {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), below1}};
  FixedHost fixed;
  host::setCurrentHost(&fixed);
  for (auto [given, expected] : cases) {
    fixed.value = given;
    EXPECT_EQ(Utilities::Random::getInstance()->getRandomZerotoOne(), expected) << given;
  }
  // The host is a local object, so it is uninstalled before it goes out of scope.
  host::setCurrentHost(nullptr);
}

// ---- Gallery and photo path ----

TEST_F(DesktopHostTest, SavingAPictureCopiesItIntoThePicturesFolder) {
  const std::string photo = host::photoPath();
  EXPECT_EQ(photo, (dir / "data" / "snugglo.png").string());
  int n = 0;
  // The counter makes each picture's content different, so the files show which save produced
  // which copy. It is captured by reference; the fixture removes the writer in `TearDown`.
  AdManager::setPictureWriter([&](const std::string& path) { writeFile(path, "png " + std::to_string(++n)); });

  AdManager::getinstance()->savetoGallery();
  AdManager::getinstance()->savetoGallery();
  EXPECT_EQ(readFile(dir / "pictures" / "snugglo.png"), "png 1");
  // Both saves use the same source path, so the second copy must take a new name and leave the
  // first as it was.
  EXPECT_EQ(readFile(dir / "pictures" / "snugglo-2.png"), "png 2");
  EXPECT_EQ(desktop->calls(), (std::vector<HostCall>{{"addImageToGallery", {photo}, {}},
                                                     {"addImageToGallery", {photo}, {}}}));

  // A link planted under the next free name is never written through.
  writeFile(dir / "victim", "untouched");
  fs::create_symlink(dir / "victim", dir / "pictures" / "snugglo-3.png");
  // The name ending in -3 is taken by the link, so the copy goes to -4 and the link's target keeps
  // its text.
  AdManager::getinstance()->savetoGallery();
  EXPECT_EQ(readFile(dir / "victim"), "untouched");
  EXPECT_EQ(readFile(dir / "pictures" / "snugglo-4.png"), "png 3");
  EXPECT_EQ(desktop->lastGalleryFile(), (dir / "pictures" / "snugglo-4.png").string());
}

TEST_F(DesktopHostTest, AMissingOrOddPictureIsNotCopied) {
  desktop->addImageToGallery((dir / "data" / "nothing.png").string());
  desktop->addImageToGallery((dir / "data").string());  // a folder
  // The pictures folder is not even created when there is nothing to copy, although both calls are
  // recorded.
  EXPECT_FALSE(fs::exists(dir / "pictures"));
  EXPECT_TRUE(logged("could not copy"));
  EXPECT_EQ(desktop->calls().size(), 2u);
}

TEST(HostPhotoPath, FollowsTheInstalledHost) {
  host::setCurrentHost(nullptr);
  EXPECT_EQ(host::photoPath(), "/sdcard/snugglo.png");

  // Without a folder of its own the desktop host uses the settings folder.
  engine::Settings& settings = engine::Settings::getInstance();
  // The settings object is shared by the whole process, so its folder is kept here and put back at
  // the end.
  const std::string before = settings.getDirectory();
  settings.setDirectory("/tmp/snugglo-settings-for-photo");
  {
    DesktopHost desktop(host::DesktopHostOptions{"", "/tmp", nullptr});
    host::setCurrentHost(&desktop);
    EXPECT_EQ(host::photoPath(), "/tmp/snugglo-settings-for-photo/snugglo.png");
  }
  EXPECT_FALSE(host::hasHost()) << "a destroyed host must uninstall itself";
  settings.setDirectory(before);
}

TEST(UserPictures, ReadFromTheUserDirsFile) {
  const std::string home = "/home/u";
  struct Case {
    std::string text, expected;
  };
  // A path counts only when it is quoted and either absolute or below $HOME. The home folder
  // itself, a relative path, an unquoted value, a commented line and a longer variable name such
  // as $HOMEWORK all give an empty result.
  const std::vector<Case> cases = {
      {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/u/Bilder"},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/srv/pics\"  \n", "/srv/pics"},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"\n", "/home/u/My \"Pics\""},
      {"#XDG_PICTURES_DIR=\"/x\"\n", ""},
      {"XDG_PICTURES_DIR=\"$HOME/\"\n", ""},
      {"XDG_PICTURES_DIR=\"relative/pics\"\n", ""},
      {"XDG_PICTURES_DIR=$HOME/unquoted\n", ""},
      {"XDG_PICTURES_DIR=\"$HOMEWORK/x\"\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(host::picturesDirFromUserDirs(c.text, home), c.expected) << c.text;
}

TEST(UserPictures, FallsBackToPicturesInHome) {
  char tmpl[] = "/tmp/snugglo-xdg-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  const fs::path root = tmpl;
  // The values are copied into strings, since a pointer from `getenv` may no longer be valid after
  // `setenv`.
  const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  const std::string savedConfig = oldConfig ? oldConfig : "";
  setenv("HOME", (root / "home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);

  // The config folder does not exist yet, so this call takes the fallback. The same call below
  // finds the file and follows it.
  EXPECT_EQ(host::userPicturesDirectory(), (root / "home" / "Pictures").string());
  fs::create_directories(root / "config");
  writeFile(root / "config" / "user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
  EXPECT_EQ(host::userPicturesDirectory(), (root / "home" / "Fotos").string());

  setenv("HOME", oldHome.c_str(), 1);
  // An unset variable must be removed again, not set to an empty string, as the two are different
  // states.
  if (oldConfig) {
    setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  fs::remove_all(root);
}

// ---- Singletons ----

// Exits 0 when the first use of each singleton logs its line once and later uses reuse it.
[[noreturn]] void useSingletonsAndExit() {
  std::vector<std::string> lines;
  engine::setLogSink([&](engine::LogLevel, const std::string& m) { lines.push_back(m); });
  AdManager* a = AdManager::getinstance();
  AnalyticsManager* b = AnalyticsManager::getinstance();
  ALX* c = ALX::sharedALX();
  bool same = a == AdManager::getinstance() && b == AnalyticsManager::getinstance() && c == ALX::sharedALX() &&
              c->getDelegate() == nullptr;
  // The list must match exactly, so a line logged again by the repeated calls above would fail it.
  // The three singletons together log two lines.
  const std::vector<std::string> expected = {"CREATING SHARED INSTACNE...", "creating shared instance........."};
  // The exit code is the only thing the parent test sees: 0 for success and 1 for a failed check.
  // `_Exit` ends the process without running destructors or exit handlers.
  std::_Exit(same && lines == expected ? 0 : 1);
}

TEST(HostSingletonsDeathTest, CreationIsLoggedOnceOnFirstUse) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a fresh process, where nothing exists yet
  EXPECT_EXIT(useSingletonsAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
