#pragma once
// The Java classes the game's native side talks to. These are the only place they are spelled out;
// docs/host-bridge.md lists them next to the Java sources under android/.
namespace host::jni {

// Host activity: analytics, both interstitials, the rating prompt, the gallery, the random source.
inline constexpr const char* kHostActivityClass = "com/brightowl/snugglo/SnuggloAndroid";
// Engine activity: "openURL".
inline constexpr const char* kEngineActivityClass = "com/brightowl/snugglo/engine/EngineActivity";
// Advert bridge: "showRewardedVideo", "showInterstitialAd" and the three native call-backs.
inline constexpr const char* kAdBridgeClass = "com/brightowl/snugglo/ads/AdBridge";

// The advert bridge's native methods (static, on kAdBridgeClass).
inline constexpr const char* kNativeDidLoadAd = "nativeDidLoadAd";
inline constexpr const char* kNativeDidLoadAdSig = "(Ljava/lang/String;)V";
inline constexpr const char* kNativeDidFail = "nativeDidFailToLoadAdWithError";
inline constexpr const char* kNativeDidFailSig = "(I)V";
inline constexpr const char* kNativeDidWatch = "nativeDidWatchedFullVideo";
inline constexpr const char* kNativeDidWatchSig = "()V";

}  // namespace host::jni
