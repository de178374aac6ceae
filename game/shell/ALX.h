#pragma once
// The rewarded-video bridge: the game asks it for videos and hears back through one delegate, the
// scene that registered last (character selection, the mini-games hub or the bath).
#include <string>

#include "host/Host.h"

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

  void showRewardedVideo();
  void showInterstitialAd();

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
};
