#pragma once
// The host application layer as the game sees it: one call per static method of the host's classes
// (named after those methods), plus the three advert call-backs coming back. The app installs one
// host at start (the JNI host on Android, the desktop host elsewhere); with none installed every call
// does nothing and the random source answers 0, as on a device whose host classes are missing.
#include <string>

namespace host {

// Where the dress-up camera writes its picture on the device.
inline constexpr const char* kAndroidPhotoPath = "/sdcard/snugglo.png";

class Host {
 public:
  virtual ~Host() = default;

  // The host activity.
  virtual void SendFlurryinfo(const std::string& event) = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowChartboost(const std::string& location) = 0;
  virtual void ShowRatingDialogue(const std::string& title, const std::string& message, const std::string& yes,
                                  const std::string& later) = 0;
  virtual void addImageToGallery(const std::string& path) = 0;
  virtual float getRandomZerotoOne() = 0;
  // The engine activity.
  virtual void openURL(const std::string& url) = 0;
  // The advert bridge.
  virtual void showRewardedVideo() = 0;
  virtual void showInterstitialAd() = 0;

  // The file the camera writes and hands to addImageToGallery on this platform.
  virtual std::string photoPath() const = 0;
};

// Not owned; the app keeps it alive while it is installed. nullptr installs the null host.
void setCurrentHost(Host* h);
// The installed host, or the null host. Never null.
Host& current();
bool hasHost();
// The picture path for the installed host.
std::string photoPath();

// Receiver of the advert bridge's call-backs (the game's ALX). Called on the main thread only.
class AdEvents {
 public:
  virtual ~AdEvents() = default;
  virtual void didLoadAd(const std::string& text) = 0;
  virtual void didFailToLoadAdWithError(int code) = 0;
  virtual void didWatchedFullVideo() = 0;
};

// Main thread. Not owned; nullptr drops later call-backs.
void setAdEvents(AdEvents* receiver);
AdEvents* adEvents();

// What a host does when an advert event happens, from any thread: the event is queued for the main
// loop and handed to the receiver installed at that moment (none: dropped).
void postDidLoadAd(std::string text);
void postDidFailToLoadAdWithError(int code);
void postDidWatchedFullVideo();

}  // namespace host
