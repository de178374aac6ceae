/*
 * Plays the host on a desktop: game calls are recorded, and those with a desktop counterpart are
 * carried out with files, processes or timers. Rewarded videos are countdowns in videos_, started
 * by showRewardedVideo and ended by update(), completeVideo() or failVideo(). Their outcome goes
 * back to the game through the post functions of Host.h, so it arrives from the main queue and not
 * inside these calls. The free functions at the end do the path, process and file work. Process
 * ids of started link openers are shared through g_openers.
 */
#include "host/desktop/DesktopHost.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/settings/Settings.h"

// POSIX leaves this declaration to the program; posix_spawnp gets it below so the child inherits
// the environment.
extern char** environ;

namespace host {
namespace {

// Link openers still running; reaped from update() so they do not linger as zombies.
std::vector<pid_t> g_openers;

// With WNOHANG, waitpid returns 0 for a child that is still running, and its pid stays in the
// list. ECHILD means there is no such child left to wait for, so that pid is dropped too and not
// polled forever.
void reapOpeners() {
  std::erase_if(g_openers, [](pid_t pid) {
    int status = 0;
    pid_t r = waitpid(pid, &status, WNOHANG);
    return r == pid || (r < 0 && errno == ECHILD);
  });
}

// One log line per call, so texts with line breaks (the rating message) are shown escaped.
std::string shown(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        // The cast matters where char is signed: bytes of UTF-8 text would be negative there and
        // count as control characters. As it is, bytes from 0x80 up pass through unchanged, while
        // an escape byte is shown as \x1b.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
          out += buf;
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  // Only s is lowered, so the prefix must be given in lower case.
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
  return true;
}

// A relative HOME counts as unknown, the same as an unset one, and gives an empty string.
std::string homeDirectory() {
  const char* home = std::getenv("HOME");
  return (home && home[0] == '/') ? std::string(home) : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------------------------

std::function<void(const std::string&)> DesktopHostOptions::defaultLinkLauncher() {
  return [](const std::string& url) {
    int pid = spawnWithArgument("xdg-open", url);
    if (pid < 0) {
      engine::logWarn("host: openURL could not start xdg-open");
      return;
    }
    // The launcher does not wait for the opener; the pid is kept so that reapOpeners() can collect
    // it later.
    g_openers.push_back(pid);
  };
}

// The gallery folder is settled once here, so later changes to the environment or to
// user-dirs.dirs have no effect on this host.
DesktopHost::DesktopHost(DesktopHostOptions options) : options_(std::move(options)) {
  picturesDir_ = options_.picturesDir.empty() ? userPicturesDirectory() : options_.picturesDir;
  if (!options_.dataDir.empty()) {
    // With an error_code a folder that cannot be created neither throws nor stops construction.
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
  }
}

DesktopHost::~DesktopHost() {
  // Uninstalls only itself: a host installed since then stays, while leaving this one in place
  // would keep a dangling pointer behind current().
  if (&current() == this) setCurrentHost(nullptr);
  reapOpeners();
}

void DesktopHost::record(const char* method, std::vector<std::string> args, std::optional<float> result) {
  calls_.push_back({method, std::move(args), result});
}

void DesktopHost::SendFlurryinfo(const std::string& event) {
  record("SendFlurryinfo", {event});
  engine::logInfo("host: SendFlurryinfo %s", shown(event).c_str());
}

void DesktopHost::ShowInterstitial() {
  record("ShowInterstitial");
  engine::logInfo("host: ShowInterstitial");
}

void DesktopHost::ShowChartboost(const std::string& location) {
  record("ShowChartboost", {location});
  engine::logInfo("host: ShowChartboost %s", shown(location).c_str());
}

void DesktopHost::ShowRatingDialogue(const std::string& title, const std::string& message, const std::string& yes,
                                     const std::string& later) {
  record("ShowRatingDialogue", {title, message, yes, later});
  engine::logInfo("host: ShowRatingDialogue %s %s %s %s", shown(title).c_str(), shown(message).c_str(),
                  shown(yes).c_str(), shown(later).c_str());
}

void DesktopHost::addImageToGallery(const std::string& path) {
  // Recorded before the copy is tried, so a script sees the call even when no picture gets
  // written.
  record("addImageToGallery", {path});
  if (picturesDir_.empty()) {
    engine::logWarn("host: addImageToGallery %s: no pictures folder known", shown(path).c_str());
    return;
  }
  std::string written = copyIntoFolder(path, picturesDir_);
  if (written.empty()) {
    engine::logWarn("host: addImageToGallery %s: could not copy it into %s", shown(path).c_str(),
                    shown(picturesDir_).c_str());
    return;
  }
  lastGalleryFile_ = written;
  engine::logInfo("host: addImageToGallery %s -> %s", shown(path).c_str(), shown(written).c_str());
}

float DesktopHost::getRandomZerotoOne() {
  // A fixed value skips the engine source altogether, so these draws do not advance the seeded
  // sequence.
  float r = fixedRandom_ ? *fixedRandom_ : toUnitFloat(engine::randomUnit());
  // Recorded after the draw, unlike the other calls, because the answer is part of the entry.
  record("getRandomZerotoOne", {}, r);
  return r;
}

void DesktopHost::openURL(const std::string& url) {
  record("openURL", {url});
  // A refused link has already been recorded and so still satisfies a script that expects the
  // openURL call.
  if (!isWebLink(url)) {
    engine::logWarn("host: openURL %s refused: only http and https links are opened", shown(url).c_str());
    return;
  }
  engine::logInfo("host: openURL %s", shown(url).c_str());
  if (options_.launchLink) options_.launchLink(url);
}

void DesktopHost::showRewardedVideo() {
  record("showRewardedVideo");
  engine::logInfo("host: showRewardedVideo");
  videos_.push_back(kVideoSeconds);
}

void DesktopHost::showInterstitialAd() {
  record("showInterstitialAd");
  engine::logInfo("host: showInterstitialAd");
}

std::string DesktopHost::photoPath() const {
  std::string dir = options_.dataDir.empty() ? engine::Settings::getInstance().getDirectory() : options_.dataDir;
  // With no folder known the path is relative to the working directory.
  if (dir.empty()) return "snugglo.png";
  if (dir.back() != '/') dir += '/';
  return dir + "snugglo.png";
}

void DesktopHost::update(float dt) {
  reapOpeners();
  // Time stands still in this mode: a video with 0.4 seconds left still has 0.4 when the mode
  // changes back.
  if (videoMode_ == VideoMode::Never) return;
  for (float& left : videos_) left -= dt;
  // All videos start with the same length and lose the same dt, so the oldest never has more time
  // left than a later one and looking at the front is enough. One long frame can end several.
  while (!videos_.empty() && videos_.front() <= 0) {
    videos_.pop_front();
    if (videoMode_ == VideoMode::Auto) {
      engine::logInfo("host: rewarded video watched to the end");
      postDidWatchedFullVideo();
    } else {
      engine::logInfo("host: rewarded video closed early");
    }
  }
}

// Works in every video mode and grants the reward even when the mode is Closed.
bool DesktopHost::completeVideo() {
  if (videos_.empty()) return false;
  videos_.pop_front();
  engine::logInfo("host: rewarded video watched to the end");
  postDidWatchedFullVideo();
  return true;
}

// The failure is reported even when no video is playing, as an advert can fail before it starts.
void DesktopHost::failVideo(int code) {
  if (!videos_.empty()) videos_.pop_front();
  engine::logInfo("host: advert failed to load (%d)", code);
  postDidFailToLoadAdWithError(code);
}

void DesktopHost::reportAdLoaded(const std::string& text) {
  engine::logInfo("host: advert loaded %s", shown(text).c_str());
  postDidLoadAd(text);
}

// ---------------------------------------------------------------------------------------------

bool isWebLink(const std::string& url) {
  size_t rest;
  if (startsWithNoCase(url, "https://")) {
    rest = 8;
  } else if (startsWithNoCase(url, "http://")) {
    rest = 7;
  } else {
    return false;
  }
  if (url.size() <= rest || url[rest] == '/') return false;
  return std::none_of(url.begin(), url.end(), [](char c) {
    auto u = static_cast<unsigned char>(c);
    return u <= 0x20 || u == 0x7f;
  });
}

// For the line XDG_PICTURES_DIR="$HOME/Pics" and the home /home/me, the quotes come off, tail
// becomes "/Pics" and the result is /home/me/Pics. Lines that do not fit this form are passed
// over.
std::string picturesDirFromUserDirs(const std::string& text, const std::string& home) {
  std::istringstream in(text);
  std::string line, found;
  while (std::getline(in, line)) {
    size_t b = line.find_first_not_of(" \t");
    if (b == std::string::npos || line[b] == '#') continue;
    const std::string key = "XDG_PICTURES_DIR=";
    if (line.compare(b, key.size(), key) != 0) continue;
    std::string v = line.substr(b + key.size());
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t' || v.back() == '\r')) v.pop_back();
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (v.size() < 2 || v.front() != '"' || v.back() != '"') continue;
    std::string raw = v.substr(1, v.size() - 2), value;
    for (size_t i = 0; i < raw.size(); ++i) {
      // A backslash is dropped and the character after it is taken literally; one at the very end
      // has nothing to escape and stays.
      if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
      value += raw[i];
    }
    // The name must end after five characters, so "$HOMEDIR/x" is not expanded and then fails the
    // absolute path test below.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      if (home.empty()) continue;
      std::string tail = value.substr(5);
      if (tail.find_first_not_of('/') == std::string::npos) continue;  // "$HOME/": disabled
      value = home + tail;
    }
    if (value.empty() || value[0] != '/') continue;
    found = value;  // the last assignment wins, as when the file is sourced
  }
  return found;
}

std::string userPicturesDirectory() {
  std::string home = homeDirectory();
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored in favour of ~/.config.
  std::string configDir = (config && config[0] == '/') ? std::string(config)
                                                       : (home.empty() ? std::string() : home + "/.config");
  if (!configDir.empty()) {
    std::ifstream f(configDir + "/user-dirs.dirs");
    if (f) {
      std::stringstream ss;
      ss << f.rdbuf();
      std::string dir = picturesDirFromUserDirs(ss.str(), home);
      if (!dir.empty()) return dir;
    }
  }
  // This folder need not exist yet, since copyIntoFolder() creates it when a picture is saved.
  return home.empty() ? std::string() : home + "/Pictures";
}

// The child runs on its own after this returns, so the caller has to keep the pid and reap it.
int spawnWithArgument(const std::string& program, const std::string& arg) {
  posix_spawn_file_actions_t actions;
  if (posix_spawn_file_actions_init(&actions) != 0) return -1;
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // argv wants writable character pointers, hence the local copies of both strings.
  std::string p = program, a = arg;
  char* argv[] = {p.data(), a.data(), nullptr};
  pid_t pid = -1;
  // posix_spawnp returns the error number itself, so rc is tested and not errno.
  int rc = posix_spawnp(&pid, p.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? static_cast<int>(pid) : -1;
}

std::string copyIntoFolder(const std::string& source, const std::string& dir) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return {};
  struct stat st {};
  // The check is made on the open descriptor, so it covers the very file that is read below.
  // Folders, pipes and devices are refused.
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(in);
    return {};
  }
  // A failure here is not tested, because opening the target below then fails as well.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);

  std::filesystem::path src(source);
  std::string stem = src.stem().string(), ext = src.extension().string();
  if (stem.empty()) stem = "picture";
  std::string target;
  int out = -1;
  // For snugglo.png the names tried are snugglo.png, snugglo-2.png, snugglo-3.png and so on, until
  // one can be created or 9999 is passed.
  for (int n = 1; n <= 9999 && out < 0; ++n) {
    target = dir + "/" + stem + (n == 1 ? "" : "-" + std::to_string(n)) + ext;
    // O_EXCL: never write through a file or link that is already there.
    out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Only a taken name is worth another number; a missing folder or permission would fail for
    // each of them.
    if (out < 0 && errno != EEXIST) break;
  }
  if (out < 0) {
    ::close(in);
    return {};
  }
  char buf[64 * 1024];
  bool ok = true;
  for (;;) {
    ssize_t n = ::read(in, buf, sizeof buf);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    // write may accept fewer bytes than offered, so the rest of the block is offered again from
    // done onwards.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      done += w;
    }
    if (!ok) break;
  }
  ::close(in);
  // Some write errors are reported only on closing, so a failed close counts as a failed copy.
  if (::close(out) != 0) ok = false;
  // A partial copy must not stay in the gallery. O_EXCL made sure that target was created by this
  // call, so no earlier picture is removed.
  if (!ok) {
    ::unlink(target.c_str());
    return {};
  }
  return target;
}

float toUnitFloat(double value) {
  if (!(value > 0)) return 0.0f;  // also NaN
  float f = static_cast<float>(value);
  // 0.99999999 becomes exactly 1.0f as a float; nextafter then gives the largest float below 1,
  // which keeps the range half open.
  return f < 1.0f ? f : std::nextafter(1.0f, 0.0f);
}

}  // namespace host
