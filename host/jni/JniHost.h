#pragma once
// The Android host: every call is a static Java method looked up by class path, name and signature
// at the moment of the call. A class or method that is not there makes the call do nothing (and the
// random source answer 0); a Java exception thrown by the host is cleared, so the game never sees it.
#include <jni.h>

#include <string>
#include <string_view>

#include "host/Host.h"
#include "host/jni/ClassPaths.h"

namespace host::jni {

struct ClassPaths {
  std::string hostActivity = kHostActivityClass;
  std::string engineActivity = kEngineActivityClass;
  std::string adBridge = kAdBridgeClass;
};

class JniHost final : public Host {
 public:
  explicit JniHost(JavaVM* vm, ClassPaths paths = {});

  void SendFlurryinfo(const std::string& event) override;
  void ShowInterstitial() override;
  void ShowChartboost(const std::string& location) override;
  void ShowRatingDialogue(const std::string& title, const std::string& message, const std::string& yes,
                          const std::string& later) override;
  void addImageToGallery(const std::string& path) override;
  float getRandomZerotoOne() override;
  void openURL(const std::string& url) override;
  void showRewardedVideo() override;
  void showInterstitialAd() override;
  std::string photoPath() const override { return kAndroidPhotoPath; }

  const ClassPaths& classPaths() const { return paths_; }

 private:
  JNIEnv* env() const;

  JavaVM* vm_;
  ClassPaths paths_;
};

// Binds the advert bridge's three native methods on `adBridgeClass`. False (no exception left
// pending) when the class or one of the methods is missing.
bool registerNatives(JNIEnv* env, const char* adBridgeClass = kAdBridgeClass);

// Java string <-> UTF-8, through UTF-16 so texts outside modified UTF-8 (emoji, NUL) survive.
// newJavaString returns a local reference (null when out of memory, with the exception cleared);
// a null jstring reads as "".
jstring newJavaString(JNIEnv* env, std::string_view text);
std::string fromJavaString(JNIEnv* env, jstring s);

// What the shared library's JNI_OnLoad does: binds the natives and installs a JniHost as the
// current host. Returns the JNI version, or JNI_ERR.
jint onLoad(JavaVM* vm);

}  // namespace host::jni
