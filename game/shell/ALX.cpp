#include "game/shell/ALX.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/core/Log.h"
#include "game/shell/InventoryManager.h"
#include "game/shell/Stars.h"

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

void ALX::showRewardedVideo(const VideoReward& reward, engine::Node* asker) {
  // The asker carries a short marker action; it goes with the screen, so a new screen asks afresh.
  constexpr int kAskedTag = 0xA1D;
  if (asker) {
    if (asker->getActionByTag(kAskedTag)) {
      engine::logInfo("rewarded video asked for again within %.1f s; the second tap is ignored", kRepeatSeconds);
      return;
    }
    engine::FiniteTimeAction* marker = engine::DelayTime::create(static_cast<float>(kRepeatSeconds));
    marker->setTag(kAskedTag);
    asker->runAction(marker);
  }
  pending_ = reward;
  showRewardedVideo();
}

void ALX::showInterstitialAd() { host::current().showInterstitialAd(); }

void ALX::didLoadAd(const std::string& text) {
  if (delegate_) delegate_->didLoadAd(text);
}

void ALX::didFailToLoadAdWithError(int code) {
  if (delegate_) delegate_->didFailToLoadAdWithError(code);
}

void ALX::didWatchedFullVideo() {
  // Paid here, saved and flushed, before any screen hears of it: whichever screen runs now (or
  // none) only animates.
  paid_ = pending_.value_or(VideoReward{});
  pending_.reset();
  if (paid_.stars > 0) game::awardStars(paid_.stars);
  if (paid_.item >= 0) InventoryManager::getInstance()->Unlockitem(static_cast<ITEM>(paid_.item));
  if (paid_ == VideoReward{}) engine::logInfo("rewarded video watched to the end with nothing asked for; nothing paid");
  if (delegate_) delegate_->didWatchedFullVideo();
}
