#pragma once
// The host that stands in for the Android side on desktop (./play and the headless runner).
// Analytics, interstitials and the rating prompt only write a log line; links go to the desktop's
// opener; the gallery is the user's pictures folder; rewarded videos are simulated in frame time.
// Every call is recorded with its arguments so scripted runs can check and dump them.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "host/Host.h"

namespace host {

struct HostCall {
  std::string method;  // the host's method name, e.g. "ShowChartboost"
  std::vector<std::string> args;
  std::optional<float> result;  // getRandomZerotoOne's answer
  bool operator==(const HostCall&) const = default;
};

struct DesktopHostOptions {
  // Folder the camera's picture is written to (the settings folder). Created when missing.
  std::string dataDir;
  // Gallery folder; empty: the user's pictures folder (see userPicturesDirectory()).
  std::string picturesDir;
  // Hands an accepted link to the desktop. Empty: links are accepted and logged but not launched
  // (the headless runner). The default launches "xdg-open" with the link as its only argument.
  std::function<void(const std::string& url)> launchLink = defaultLinkLauncher();

  static std::function<void(const std::string& url)> defaultLinkLauncher();
};

class DesktopHost final : public Host {
 public:
  // How a requested rewarded video ends, read when its time is up.
  enum class VideoMode {
    Auto,    // watched to the end: didWatchedFullVideo
    Closed,  // closed early by the player: no call-back, no reward
    Never,   // keeps playing until the runner ends it (completeVideo / failVideo)
  };
  static constexpr float kVideoSeconds = 1.0f;

  explicit DesktopHost(DesktopHostOptions options);
  ~DesktopHost() override;
  DesktopHost(const DesktopHost&) = delete;
  DesktopHost& operator=(const DesktopHost&) = delete;

  void SendFlurryinfo(const std::string& event) override;
  void ShowInterstitial() override;
  void ShowChartboost(const std::string& location) override;
  void ShowRatingDialogue(const std::string& title, const std::string& message, const std::string& yes,
                          const std::string& later) override;
  void addImageToGallery(const std::string& path) override;
  float getRandomZerotoOne() override;
  void openURL(const std::string& url) override;
  void showRewardedVideo() override;
  void showInterstitialAd() override;
  std::string photoPath() const override;

  // Called by the app once per frame with the frame's time.
  void update(float dt);

  // Runner controls.
  void setVideoMode(VideoMode mode) { videoMode_ = mode; }
  VideoMode videoMode() const { return videoMode_; }
  size_t pendingVideos() const { return videos_.size(); }
  // Ends the oldest playing video as watched to the end. False when none is playing.
  bool completeVideo();
  // Reports a load failure; the oldest playing video (if any) ends without reward.
  void failVideo(int code);
  void reportAdLoaded(const std::string& text);
  // Every later getRandomZerotoOne answers `value`; nullopt returns to the seeded engine source.
  void setFixedRandom(std::optional<float> value) { fixedRandom_ = value; }

  const std::vector<HostCall>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }

  const std::string& picturesDir() const { return picturesDir_; }
  // The gallery file written by the last successful addImageToGallery.
  const std::string& lastGalleryFile() const { return lastGalleryFile_; }

 private:
  void record(const char* method, std::vector<std::string> args = {}, std::optional<float> result = {});

  DesktopHostOptions options_;
  std::string picturesDir_;
  std::vector<HostCall> calls_;
  std::deque<float> videos_;  // seconds left of each requested video, oldest first
  VideoMode videoMode_ = VideoMode::Auto;
  std::optional<float> fixedRandom_;
  std::string lastGalleryFile_;
};

// --- Desktop helpers (exposed for tests) ---

// Only web links reach the desktop's opener: http or https with something after "//", and no
// control characters or spaces.
bool isWebLink(const std::string& url);

// The user's pictures folder: XDG_PICTURES_DIR from user-dirs.dirs ($XDG_CONFIG_HOME or
// ~/.config) when set to an absolute path, else ~/Pictures. Empty when no home is known.
std::string userPicturesDirectory();
// The XDG_PICTURES_DIR value of a user-dirs.dirs text with $HOME expanded; empty when absent,
// relative or just $HOME (which means "disabled").
std::string picturesDirFromUserDirs(const std::string& text, const std::string& home);

// Starts `program` (looked up in PATH) with `arg` as its only argument, no shell, stdin from
// /dev/null. Returns the child's pid, or -1 when it could not be started.
int spawnWithArgument(const std::string& program, const std::string& arg);

// Copies `source` into `dir` as "<stem><ext>", or "<stem>-2<ext>", "-3"... when taken, never
// replacing a file. Returns the written path, or empty on failure.
std::string copyIntoFolder(const std::string& source, const std::string& dir);

// Nearest float in [0, 1): engine draws are doubles, and a draw just below 1 rounds up to 1.0f.
float toUnitFloat(double value);

}  // namespace host
