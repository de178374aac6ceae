/*
 * Keeps the process-wide pointers to the installed host and the advert receiver, and routes
 * traffic through them in both directions. Outgoing calls go through current(), which falls back
 * to a do-nothing host. Advert events come back through the post functions, which queue a small
 * piece of work for the main thread.
 */
#include "host/Host.h"

#include <utility>

#include "engine/core/MainQueue.h"

namespace host {
namespace {

class NullHost final : public Host {
 public:
  void SendFlurryinfo(const std::string&) override {}
  void ShowInterstitial() override {}
  void ShowChartboost(const std::string&) override {}
  void ShowRatingDialogue(const std::string&, const std::string&, const std::string&, const std::string&) override {}
  void addImageToGallery(const std::string&) override {}
  float getRandomZerotoOne() override { return 0.0f; }
  void openURL(const std::string&) override {}
  void showRewardedVideo() override {}
  void showInterstitialAd() override {}
  std::string photoPath() const override { return kAndroidPhotoPath; }
};

// Has no state, so one instance can serve whenever g_current is null; only hasHost() tells that
// case apart.
NullHost g_nullHost;
Host* g_current = nullptr;
AdEvents* g_adEvents = nullptr;

}  // namespace

void setCurrentHost(Host* h) { g_current = h; }
Host& current() { return g_current ? *g_current : g_nullHost; }
bool hasHost() { return g_current != nullptr; }
std::string photoPath() { return current().photoPath(); }

void setAdEvents(AdEvents* receiver) { g_adEvents = receiver; }
AdEvents* adEvents() { return g_adEvents; }

// The receiver is looked up when the work runs, not when it is posted: a scene destroyed in between
// has already withdrawn itself by then.
void postDidLoadAd(std::string text) {
  // The lambda owns the text, since the caller's string may be gone by the time the queue runs.
  engine::postToMainThread([text = std::move(text)] {
    if (AdEvents* r = g_adEvents) r->didLoadAd(text);
  });
}

void postDidFailToLoadAdWithError(int code) {
  engine::postToMainThread([code] {
    if (AdEvents* r = g_adEvents) r->didFailToLoadAdWithError(code);
  });
}

void postDidWatchedFullVideo() {
  engine::postToMainThread([] {
    if (AdEvents* r = g_adEvents) r->didWatchedFullVideo();
  });
}

}  // namespace host
