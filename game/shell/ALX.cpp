#include "game/shell/ALX.h"

ALX* ALX::instance_ = nullptr;

ALXAdLoadDelegate::~ALXAdLoadDelegate() {
  // Only looks: a delegate dying before the bridge ever existed has nothing to withdraw.
  if (ALX::instance_ && ALX::instance_->delegate_ == this) ALX::instance_->delegate_ = nullptr;
}

ALX::ALX() { host::setAdEvents(this); }

ALX* ALX::sharedALX() {
  if (!instance_) instance_ = new ALX();  // lives until the process ends
  return instance_;
}

void ALX::showRewardedVideo() { host::current().showRewardedVideo(); }

void ALX::showInterstitialAd() { host::current().showInterstitialAd(); }

void ALX::didLoadAd(const std::string& text) {
  if (delegate_) delegate_->didLoadAd(text);
}

void ALX::didFailToLoadAdWithError(int code) {
  if (delegate_) delegate_->didFailToLoadAdWithError(code);
}

void ALX::didWatchedFullVideo() {
  if (delegate_) delegate_->didWatchedFullVideo();
}
