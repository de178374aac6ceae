/*
 * Passes ad, rating, gallery and link requests straight to whichever host is current at the moment
 * of the call and keeps no result. Besides the constant texts, the one piece of state is a
 * process-wide picture writer, which savetoGallery runs before the photo path goes to the gallery.
 */
#include "game/shell/AdManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "host/Host.h"

namespace {
// Being a function-local static, the writer exists, empty, from the first call on, whether
// setPictureWriter or savetoGallery comes first.
AdManager::PictureWriter& pictureWriter() {
  static AdManager::PictureWriter writer;
  return writer;
}
}  // namespace

AdManager::AdManager()
    : storeUrl("https://play.google.com/store/apps/details?id=com.brightowl.snugglo"),
      ratingTitle("Snugglo"),
      ratingMessage(
          "If you enjoy using Snugglo would you mind taking a moment to rate it? It would not take more than a "
          "minute.\n\nThanks for your support!"),
      ratingYes("RATE"),
      ratingLater("REMIND ME LATER") {}

AdManager* AdManager::getinstance() {
  static AdManager* instance = [] {
    engine::logInfo("CREATING SHARED INSTACNE...");
    return new AdManager();  // lives until the process ends
  }();
  return instance;
}

void AdManager::showadmobinterstitial() { host::current().ShowInterstitial(); }

void AdManager::showchartboostinterstitial(const std::string& location) { host::current().ShowChartboost(location); }

void AdManager::ShowRatingDialogue() {
  host::current().ShowRatingDialogue(ratingTitle, ratingMessage, ratingYes, ratingLater);
}

void AdManager::savetoGallery() {
  // Read once and used for both calls, so the gallery is handed the same path the writer was
  // given.
  const std::string path = host::photoPath();
  if (pictureWriter()) pictureWriter()(path);
  // Whether the file was written is not checked: the host copes with a missing picture.
  host::current().addImageToGallery(path);
}

void AdManager::openUrl(const std::string& url) { host::current().openURL(url); }

void AdManager::setPictureWriter(PictureWriter writer) { pictureWriter() = std::move(writer); }
