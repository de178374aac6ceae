#pragma once
// The host on a web page. Analytics, interstitials and the rating prompt are console lines, as on the
// desktop (whose host it wraps for them); links open in a new tab, http and https only; the rewarded
// video is an overlay on the page with a close button, which pays only when it ran to its end; the
// dress-up photo is offered as a PNG download.
#include <string>

#include "host/Host.h"
#include "host/desktop/DesktopHost.h"

namespace host {

class WebHost final : public Host {
 public:
  // How long the page's stand-in for a rewarded video runs before it counts as watched.
  static constexpr double kVideoSeconds = 3.0;

  WebHost();

  void SendFlurryinfo(const std::string& event) override { desktop_.SendFlurryinfo(event); }
  void ShowInterstitial() override { desktop_.ShowInterstitial(); }
  void ShowChartboost(const std::string& location) override { desktop_.ShowChartboost(location); }
  void ShowRatingDialogue(const std::string& title, const std::string& message, const std::string& yes,
                          const std::string& later) override {
    desktop_.ShowRatingDialogue(title, message, yes, later);
  }
  void addImageToGallery(const std::string& path) override;
  float getRandomZerotoOne() override { return desktop_.getRandomZerotoOne(); }
  void openURL(const std::string& url) override { desktop_.openURL(url); }
  void showRewardedVideo() override;
  void showInterstitialAd() override { desktop_.showInterstitialAd(); }
  std::string photoPath() const override { return desktop_.photoPath(); }

 private:
  DesktopHost desktop_;
};

}  // namespace host
