#pragma once
// Interstitials, the rating prompt, the gallery and store links. Created on first use with its five
// texts, never destroyed. The game never waits for or hears back from any of these calls.
#include <functional>
#include <string>

class AdManager {
 public:
  static AdManager* getinstance();

  const std::string storeUrl;
  const std::string ratingTitle;
  const std::string ratingMessage;
  const std::string ratingYes;
  const std::string ratingLater;

  void showadmobinterstitial();
  // location: "InGameMoreApps" or "StoryDlgScene".
  void showchartboostinterstitial(const std::string& location);
  void ShowRatingDialogue();
  // Writes the running scene as a PNG to the host's photo path, then hands that path to the gallery.
  void savetoGallery();
  void openUrl(const std::string& url);

  // What draws the running scene once into a 640 x 960 render texture centred at (320, 480) and
  // saves it as a PNG at `path`, replacing an earlier file. Installed by the app, which owns the
  // director; without one only the gallery call is made.
  using PictureWriter = std::function<void(const std::string& path)>;
  static void setPictureWriter(PictureWriter writer);

 private:
  AdManager();
  AdManager(const AdManager&) = delete;
  AdManager& operator=(const AdManager&) = delete;
};
