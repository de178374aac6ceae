#pragma once
// The rewarded-video bridge: the game asks it for videos and hears back through one delegate, the
// scene that registered last (character selection, the mini-games hub or the bath).
#include <optional>
#include <string>

#include "host/Host.h"

namespace engine {
class Node;
}

// What a rewarded video pays when it is watched to the end. It travels with the request: the child
// is paid what it watched for even when the screen that asked is gone by the time the video ends.
struct VideoReward {
  int stars = 0;
  int item = -1;  // an ITEM value to unlock for good; -1 none
  bool operator==(const VideoReward&) const = default;
};

class ALXAdLoadDelegate {
 public:
  // A delegate destroyed while it is still registered withdraws itself, so that a late call-back
  // finds no delegate instead of a dead scene.
  virtual ~ALXAdLoadDelegate();
  virtual void didLoadAd(const std::string& text) = 0;
  virtual void didFailToLoadAdWithError(int code) = 0;
  virtual void didWatchedFullVideo() = 0;
};

class ALX final : private host::AdEvents {
 public:
  // Created on first use (no delegate) and kept for the whole run.
  static ALX* sharedALX();

  // Replaces any earlier delegate; nullptr clears it. Not owned.
  void setDelegate(ALXAdLoadDelegate* delegate) { delegate_ = delegate; }
  ALXAdLoadDelegate* getDelegate() const { return delegate_; }

  // Asks the host for a rewarded video that pays `reward` when watched to the end; a later request
  // replaces a reward still pending. A second request from the same `asker` (the screen) within
  // kRepeatSeconds is the same tap twice and is dropped, with one log line.
  void showRewardedVideo(const VideoReward& reward, engine::Node* asker);
  // The bare host call, paying nothing.
  void showRewardedVideo();
  void showInterstitialAd();

  // What the video that just ended paid; read by the delegate in didWatchedFullVideo, so that a
  // screen animates only what is its own (a star, not a bath toy).
  const VideoReward& paidReward() const { return paid_; }
  // Drops the pending reward (a fresh world in tests).
  void forget() {
    pending_.reset();
    paid_ = {};
  }
  // Seconds in which a second request counts as the same tap.
  static constexpr double kRepeatSeconds = 1.0;

 private:
  friend class ALXAdLoadDelegate;
  ALX();
  ALX(const ALX&) = delete;
  ALX& operator=(const ALX&) = delete;

  // The host's call-backs, already on the main thread; each goes to the delegate of that moment.
  void didLoadAd(const std::string& text) override;
  void didFailToLoadAdWithError(int code) override;
  void didWatchedFullVideo() override;

  static ALX* instance_;
  ALXAdLoadDelegate* delegate_ = nullptr;
  std::optional<VideoReward> pending_;
  VideoReward paid_;
};
