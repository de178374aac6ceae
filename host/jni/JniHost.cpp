/*
 * Forwards the game's host calls to static Java methods over JNI and takes advert events back from
 * Java. An outgoing call gets the thread's JNIEnv from env(), looks up class and method anew
 * through StaticMethod, and clears whatever exception the call leaves. When a step fails, a void
 * call is dropped and the random source answers 0. onLoad() has to run first: it binds the native
 * call-backs and installs the one JniHost.
 */
#include "host/jni/JniHost.h"

#include <initializer_list>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"

namespace host::jni {
namespace {

// The NDK's AttachCurrentThread takes JNIEnv**, the desktop JDK's takes void**.
template <class VM>
jint attachThread(VM* vm, JNIEnv** env) {
  // The choice is made at compile time. It has to sit in a template, because only there is the
  // branch that does not fit the header's signature discarded without being compiled.
  if constexpr (requires(VM* v, JNIEnv** e) { v->AttachCurrentThread(e, nullptr); }) {
    return vm->AttachCurrentThread(env, nullptr);
  } else {
    return vm->AttachCurrentThread(reinterpret_cast<void**>(env), nullptr);
  }
}

// Most JNI functions must not be called while an exception is pending, so each failed step here
// ends with this. The result tells the caller whether there was one to log.
bool clearException(JNIEnv* env) {
  if (!env->ExceptionCheck()) return false;
  env->ExceptionClear();
  return true;
}

// Deletes a local reference at scope exit: the game's thread may never return to Java, so
// nothing else would free them.
struct LocalRef {
  JNIEnv* env;
  jobject ref;
  LocalRef(JNIEnv* e, jobject r) : env(e), ref(r) {}
  // A copy would delete the same reference twice.
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  ~LocalRef() {
    if (ref) env->DeleteLocalRef(ref);
  }
};

// A static method found by class path, name and signature; empty when either is missing.
struct StaticMethod {
  LocalRef cls;
  jmethodID id = nullptr;
  StaticMethod(JNIEnv* env, const std::string& path, const char* name, const char* sig)
      : cls(env, nullptr) {
    // An exception left over from earlier code would make the lookups below invalid, so it is
    // cleared first and logged under the method about to be called.
    if (clearException(env)) engine::logWarn("host: a Java exception was pending before %s; cleared", name);
    cls.ref = env->FindClass(path.c_str());
    if (!cls.ref) {
      clearException(env);
      return;
    }
    // The id is used only while cls still holds the class, as both live in this object.
    id = env->GetStaticMethodID(static_cast<jclass>(cls.ref), name, sig);
    if (!id) clearException(env);
  }
  explicit operator bool() const { return id != nullptr; }
  jclass clazz() const { return static_cast<jclass>(cls.ref); }
};

// The number of texts must equal the number of parameters in sig, since JNI reads the argument
// array by the signature and does not check its length.
void callVoid(JNIEnv* env, const std::string& path, const char* name, const char* sig,
              std::initializer_list<const std::string*> texts = {}) {
  if (!env) return;
  StaticMethod m(env, path, name, sig);
  if (!m) return;
  std::vector<jvalue> args;
  args.reserve(texts.size());
  bool ready = true;
  for (const std::string* t : texts) {
    jstring s = newJavaString(env, *t);
    if (!s) {
      // The Java method is not called with a text missing, but the strings made so far still reach
      // the clean-up at the end.
      ready = false;
      break;
    }
    jvalue v;
    v.l = s;
    args.push_back(v);
  }
  if (ready) {
    // The array form of the call lets one function serve methods with no text as well as the
    // rating prompt with four.
    env->CallStaticVoidMethodA(m.clazz(), m.id, args.empty() ? nullptr : args.data());
    if (clearException(env)) engine::logWarn("host: %s threw; ignored", name);
  }
  for (jvalue& v : args) env->DeleteLocalRef(v.l);
}

// Java may call the three native methods from any thread; they only queue the event, and the
// receiver hears of it on the main thread.
void JNICALL nativeDidLoadAd(JNIEnv* env, jclass, jstring text) {
  try {
    postDidLoadAd(fromJavaString(env, text));
  } catch (...) {  // nothing may unwind into the Java frame
  }
}

void JNICALL nativeDidFailToLoadAdWithError(JNIEnv*, jclass, jint code) {
  try {
    postDidFailToLoadAdWithError(static_cast<int>(code));
  } catch (...) {
  }
}

void JNICALL nativeDidWatchedFullVideo(JNIEnv*, jclass) {
  try {
    postDidWatchedFullVideo();
  } catch (...) {
  }
}

}  // namespace

JniHost::JniHost(JavaVM* vm, ClassPaths paths) : vm_(vm), paths_(std::move(paths)) {}

JNIEnv* JniHost::env() const {
  if (!vm_) return nullptr;
  JNIEnv* env = nullptr;
  jint rc = vm_->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
  // Attaching fills env but leaves rc at JNI_EDETACHED, which is why the next test lets that value
  // through. What remains, such as an unsupported version, gives null.
  if (rc == JNI_EDETACHED && attachThread(vm_, &env) != JNI_OK) return nullptr;
  if (rc != JNI_OK && rc != JNI_EDETACHED) return nullptr;
  return env;
}

void JniHost::SendFlurryinfo(const std::string& event) {
  callVoid(env(), paths_.hostActivity, "SendFlurryinfo", "(Ljava/lang/String;)V", {&event});
}

void JniHost::ShowInterstitial() { callVoid(env(), paths_.hostActivity, "ShowInterstitial", "()V"); }

void JniHost::ShowChartboost(const std::string& location) {
  callVoid(env(), paths_.hostActivity, "ShowChartboost", "(Ljava/lang/String;)V", {&location});
}

void JniHost::ShowRatingDialogue(const std::string& title, const std::string& message, const std::string& yes,
                                 const std::string& later) {
  callVoid(env(), paths_.hostActivity, "ShowRatingDialogue",
           "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V",
           {&title, &message, &yes, &later});
}

void JniHost::addImageToGallery(const std::string& path) {
  callVoid(env(), paths_.hostActivity, "addImageToGallery", "(Ljava/lang/String;)V", {&path});
}

float JniHost::getRandomZerotoOne() {
  JNIEnv* e = env();
  if (!e) return 0.0f;
  StaticMethod m(e, paths_.hostActivity, "getRandomZerotoOne", "()F");
  if (!m) return 0.0f;
  jfloat r = e->CallStaticFloatMethod(m.clazz(), m.id);
  // The returned number means nothing once the method has thrown, so it is discarded.
  if (clearException(e)) {
    engine::logWarn("host: getRandomZerotoOne threw; using 0");
    return 0.0f;
  }
  return static_cast<float>(r);
}

void JniHost::openURL(const std::string& url) {
  callVoid(env(), paths_.engineActivity, "openURL", "(Ljava/lang/String;)V", {&url});
}

void JniHost::showRewardedVideo() { callVoid(env(), paths_.adBridge, "showRewardedVideo", "()V"); }

void JniHost::showInterstitialAd() { callVoid(env(), paths_.adBridge, "showInterstitialAd", "()V"); }

bool registerNatives(JNIEnv* env, const char* adBridgeClass) {
  if (!env) return false;
  LocalRef cls(env, env->FindClass(adBridgeClass));
  if (!cls.ref) {
    clearException(env);
    return false;
  }
  // Names and signatures must agree with the native declarations in the Java class, and each
  // function's parameters with its signature; the casts hide a mismatch from the compiler.
  const JNINativeMethod methods[] = {
      {const_cast<char*>(kNativeDidLoadAd), const_cast<char*>(kNativeDidLoadAdSig),
       reinterpret_cast<void*>(&nativeDidLoadAd)},
      {const_cast<char*>(kNativeDidFail), const_cast<char*>(kNativeDidFailSig),
       reinterpret_cast<void*>(&nativeDidFailToLoadAdWithError)},
      {const_cast<char*>(kNativeDidWatch), const_cast<char*>(kNativeDidWatchSig),
       reinterpret_cast<void*>(&nativeDidWatchedFullVideo)},
  };
  // The count must follow the number of entries in methods.
  if (env->RegisterNatives(static_cast<jclass>(cls.ref), methods, 3) != JNI_OK) {
    clearException(env);
    return false;
  }
  return true;
}

// Goes through UTF-16 because JNI's own UTF functions use a modified UTF-8 that encodes characters
// beyond U+FFFF differently. The caller owns the returned local reference; on failure the result
// is null with no exception pending.
jstring newJavaString(JNIEnv* env, std::string_view text) {
  std::u16string u = engine::utf8ToUtf16(text);
  static_assert(sizeof(jchar) == sizeof(char16_t));
  jstring s = env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
  if (!s) clearException(env);
  return s;
}

std::string fromJavaString(JNIEnv* env, jstring s) {
  if (!s) return {};
  // Counts UTF-16 units, not characters: one emoji beyond U+FFFF counts as 2, which is the size
  // the buffer needs.
  jsize n = env->GetStringLength(s);
  std::u16string u(static_cast<size_t>(n), u'\0');
  env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(u.data()));
  if (clearException(env)) return {};
  return engine::utf16ToUtf8(u);
}

jint onLoad(JavaVM* vm) {
  JNIEnv* env = nullptr;
  // The calling thread must already be attached to the VM; no attach is tried here, unlike in
  // env().
  if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
  // Only a warning, since outgoing calls do not depend on the bound methods.
  if (!registerNatives(env)) engine::logWarn("host: the advert bridge's native methods could not be bound");
  // Static because setCurrentHost() keeps a bare pointer that is used long after this function
  // returns.
  static JniHost androidHost(vm);
  setCurrentHost(&androidHost);
  return JNI_VERSION_1_6;
}

}  // namespace host::jni
