#pragma once
// Every outside store link the game opens, in one place. The store page of this game itself is
// AdManager::storeUrl (game/shell/AdManager.h); it is not repeated here.

namespace game {

// The maker's page on the app store (character selection's more-apps button).
inline constexpr const char* developerPageUrl = "https://play.google.com/store/apps/dev?id=7351846209925517730";

// The five apps on the main menu's cross-promotion strip, in icon order (tags 1 to 5).
inline constexpr const char* crossPromotionUrls[5] = {
    "https://play.google.com/store/apps/details?id=com.brightowl.petdaycare",
    "https://play.google.com/store/apps/details?id=com.brightowl.kittysalon",
    "https://play.google.com/store/apps/details?id=com.brightowl.puppydentist",
    "https://play.google.com/store/apps/details?id=com.brightowl.ponymakeover",
    "https://play.google.com/store/apps/details?id=com.brightowl.pandabakery",
};

}  // namespace game
