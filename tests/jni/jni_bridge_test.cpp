// The JNI host against a real JVM running the host's own Java classes, with recording providers
// behind them (tests/jni/java). One JVM per process, started by the first test that needs it.
#include <gtest/gtest.h>
#include <jni.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/MainQueue.h"
#include "game/minigames/Random.h"
#include "game/shell/ALX.h"
#include "game/shell/AdManager.h"
#include "game/shell/AnalyticsManager.h"
#include "host/jni/JniHost.h"

// The JVM uses SIGSEGV on purpose; AddressSanitizer must leave it to the JVM (ctest sets the same).
extern "C" const char* __asan_default_options() {
  // The sanitizer asks for these options before main, so they hold before a JVM can start. Leak
  // detection is off because the JVM is never shut down here and keeps its memory until the
  // process exits.
  return "handle_segv=0:allow_user_segv_handler=1:detect_leaks=0";
}

namespace {

using host::jni::JniHost;

// Class names are written with slashes, the form FindClass takes.
constexpr const char* kProviders = "com/brightowl/snugglo/test/TestProviders";
constexpr const char* kRecorder = "com/brightowl/snugglo/test/Recorder";

// Null until jvm() has run, so code that needs it calls jvm() first, as SetUp does.
JavaVM* g_vm = nullptr;
// The JVM may print from its own threads while a test reads the text, so both sides take this
// lock.
std::mutex g_jvmOutputMutex;
std::string g_jvmOutput;  // what the JVM printed (its -Xcheck:jni warnings land here)

// Stands in for the JVM's vfprintf: it records the text for TearDown to search, passes it on to
// the stream, and returns the formatted length as vfprintf would. The buffer holds at most 2047
// characters of one message.
jint JNICALL jvmPrintf(FILE* fp, const char* fmt, va_list ap) {
  char buf[2048];
  va_list copy;
  va_copy(copy, ap);
  int n = std::vsnprintf(buf, sizeof buf, fmt, copy);
  va_end(copy);
  {
    // The lock covers only the append, so a slow stream does not hold up other threads that print.
    std::lock_guard<std::mutex> lock(g_jvmOutputMutex);
    g_jvmOutput += buf;
  }
  std::fputs(buf, fp);
  return n;
}

std::string jvmOutput() {
  std::lock_guard<std::mutex> lock(g_jvmOutputMutex);
  return g_jvmOutput;
}

// Starts the JVM on the first call and returns the same environment afterwards. A failed start is
// remembered as null and not tried again. A JNIEnv belongs to one thread, so this and all helpers
// built on it must be called from the thread that made the first call.
JNIEnv* jvm() {
  static JNIEnv* env = [] {
    // The options keep a pointer into this string, so it has to live until JNI_CreateJavaVM
    // returns.
    std::string classPath = std::string("-Djava.class.path=") + SNUGGLO_JNI_CLASSPATH;
    // -Xcheck:jni makes the JVM print a warning when JNI is misused, and the vfprintf entry routes
    // that text to jvmPrintf. Together they let TearDown fail a test for a bad JNI call that
    // otherwise showed no effect.
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xrs"), nullptr},
        {const_cast<char*>("-XX:+UseSerialGC"), nullptr},
        {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&jvmPrintf)},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = sizeof options / sizeof options[0];
    args.options = options;
    // An option the JVM does not know stops the start, so the checks above cannot be dropped
    // unnoticed.
    args.ignoreUnrecognized = JNI_FALSE;
    JNIEnv* e = nullptr;
    if (JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&e), &args) != JNI_OK) return static_cast<JNIEnv*>(nullptr);
    // The natives are bound before any test runs Java code, because a native method called while
    // unbound throws UnsatisfiedLinkError.
    if (!host::jni::registerNatives(e)) return static_cast<JNIEnv*>(nullptr);
    return e;
  }();
  return env;
}

// ---- Small helpers for calling the Java test classes ----

jclass findClass(JNIEnv* env, const char* path) {
  jclass c = env->FindClass(path);
  if (!c) {
    // A failed lookup leaves an exception pending. Describing it prints it and also clears it, so
    // later JNI calls are allowed again.
    env->ExceptionDescribe();
    ADD_FAILURE() << "missing test class " << path;
  }
  return c;
}

// The arguments go through C varargs, so nothing checks them against sig: a jfloat needs an F
// there, a jint an I. A failed assertion leaves only this helper, and the calling test goes on.
template <class... A>
void callStatic(const char* cls, const char* name, const char* sig, A... args) {
  JNIEnv* env = jvm();
  jclass c = findClass(env, cls);
  if (!c) return;
  jmethodID m = env->GetStaticMethodID(c, name, sig);
  ASSERT_NE(m, nullptr) << name;
  env->CallStaticVoidMethod(c, m, args...);
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    ADD_FAILURE() << name << " threw";
  }
  // The test thread does not return into Java between calls, so local references are not freed for
  // it and have to be deleted by hand.
  env->DeleteLocalRef(c);
}

template <class... A>
bool callStaticBool(const char* cls, const char* name, const char* sig, A... args) {
  JNIEnv* env = jvm();
  jclass c = findClass(env, cls);
  jmethodID m = env->GetStaticMethodID(c, name, sig);
  jboolean r = env->CallStaticBooleanMethod(c, m, args...);
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    ADD_FAILURE() << name << " threw";
  }
  env->DeleteLocalRef(c);
  return r == JNI_TRUE;
}

std::string callStaticString(const char* cls, const char* name) {
  JNIEnv* env = jvm();
  jclass c = findClass(env, cls);
  jmethodID m = env->GetStaticMethodID(c, name, "()Ljava/lang/String;");
  auto s = static_cast<jstring>(env->CallStaticObjectMethod(c, m));
  if (env->ExceptionCheck()) {
    env->ExceptionDescribe();
    ADD_FAILURE() << name << " threw";
  }
  // The text is copied into a C++ string while the Java reference is still valid.
  std::string out = host::jni::fromJavaString(env, s);
  if (s) env->DeleteLocalRef(s);
  env->DeleteLocalRef(c);
  return out;
}

// Returns the recorded calls as lines of text. SetUp throws the result away so that a test sees
// only its own calls.
std::string takeCalls() { return callStaticString(kRecorder, "take"); }

// Chooses how the test provider treats the next rewarded video; the tests below use "watchTwice",
// "hold" and "throw".
void setVideoMode(const char* mode) {
  JNIEnv* env = jvm();
  jstring m = env->NewStringUTF(mode);
  callStatic(kProviders, "setVideoMode", "(Ljava/lang/String;)V", m);
  env->DeleteLocalRef(m);
}

// Ends the video that was requested before, from a thread other than the test's. The provider must
// answer true, so calling this with no video to end shows up as a failure here.
void endVideo(const char* how, int code = 0) {
  JNIEnv* env = jvm();
  jstring h = env->NewStringUTF(how);
  EXPECT_TRUE(callStaticBool(kProviders, "endVideoFromOtherThread", "(Ljava/lang/String;I)Z", h, code));
  env->DeleteLocalRef(h);
}

// Writes each call-back down as text with the thread it came on, so events[i] and threads[i]
// belong together. An error code 204 becomes "didFailToLoadAdWithError 204". The lists have no
// lock, since delivery is expected on the test's own thread.
struct RecordingDelegate : ALXAdLoadDelegate {
  std::vector<std::string> events;
  std::vector<std::thread::id> threads;
  void didLoadAd(const std::string& text) override { note("didLoadAd " + text); }
  void didFailToLoadAdWithError(int code) override { note("didFailToLoadAdWithError " + std::to_string(code)); }
  void didWatchedFullVideo() override { note("didWatchedFullVideo"); }
  void note(std::string e) {
    events.push_back(std::move(e));
    threads.push_back(std::this_thread::get_id());
  }
};

// Gives each test fresh providers, an empty record, an empty queue and a new host, while the JVM
// and the game's singletons live on from test to test.
class JniBridge : public ::testing::Test {
 protected:
  void SetUp() override {
    env = jvm();
    // A failure here leaves SetUp early, yet TearDown still runs, which is why it checks env for
    // null.
    ASSERT_NE(env, nullptr) << "the JVM did not start";
    callStatic(kProviders, "install", "()V");
    takeCalls();
    callStatic(kRecorder, "forgetReceived", "()V");
    // Work left in the queue runs now, before the test sets a delegate that it could reach.
    engine::runMainThreadQueue();
    ALX::sharedALX()->setDelegate(nullptr);
    // Marks where this test's JVM output starts. With 500 characters already printed, TearDown
    // searches from index 500, so an earlier test's warning is not blamed on this one.
    outputBefore = jvmOutput().size();
    androidHost = JniHost(g_vm);
    // The game is given the address of the member, not a copy. A test can therefore assign a
    // different JniHost to androidHost and the singletons use it at once.
    host::setCurrentHost(&androidHost);
  }

  void TearDown() override {
    // The host is a member of the fixture, so the game must let go of it before the fixture is
    // destroyed.
    host::setCurrentHost(nullptr);
    if (!env) return;
    EXPECT_FALSE(env->ExceptionCheck()) << "a Java exception was left pending";
    // Most JNI calls are not allowed while an exception is pending, so it is cleared before the
    // uninstall call below.
    env->ExceptionClear();
    callStatic(kProviders, "uninstall", "()V");
    ALX::sharedALX()->setDelegate(nullptr);
    // Run after the delegate is removed, so leftover call-backs find nobody and do not leak into
    // the next test.
    engine::runMainThreadQueue();
    std::string printed = jvmOutput().substr(outputBefore);
    EXPECT_EQ(printed.find("WARNING"), std::string::npos) << "the JVM complained:\n" << printed;
  }

  // Every host call the game makes, through the game's own singletons.
  static void makeEveryCall() {
    // The order of these calls matters: the tests compare the record line by line.
    AnalyticsManager::getinstance()->SendAnalyticsInfo("MainMenuScreen");
    AdManager::getinstance()->showadmobinterstitial();
    AdManager::getinstance()->showchartboostinterstitial("InGameMoreApps");
    AdManager::getinstance()->ShowRatingDialogue();
    AdManager::getinstance()->savetoGallery();
    AdManager::getinstance()->openUrl(AdManager::getinstance()->storeUrl);
    ALX::sharedALX()->showRewardedVideo();
    ALX::sharedALX()->showInterstitialAd();
    Utilities::Random::getInstance()->getRandomZerotoOne();
  }

  JNIEnv* env = nullptr;
  JniHost androidHost{nullptr};
  size_t outputBefore = 0;
};

// ---- Calls into the host ----

TEST_F(JniBridge, EveryCallReachesItsJavaMethodWithItsArgumentsInOrder) {
  makeEveryCall();
  AdManager* ads = AdManager::getinstance();
  // One line per call in makeEveryCall, in the same order. The last has no newline, as the
  // recorder puts newlines only between entries.
  const std::string expected = "analytics MainMenuScreen\n"
                               "fullScreenAd\n"
                               "moreAppsAd InGameMoreApps\n"
                               "rating " + ads->ratingTitle + "|" + ads->ratingMessage + "|RATE|REMIND ME LATER\n"
                               "gallery /sdcard/snugglo.png\n"
                               "link " + ads->storeUrl + "\n"
                               "rewardedVideo\n"
                               "interstitialAd\n"
                               "random";
  EXPECT_EQ(takeCalls(), expected);
}

TEST_F(JniBridge, TextsOutsideModifiedUtf8ArriveIntact) {
  // Modified UTF-8 writes a NUL as two bytes and a character beyond U+FFFF as a surrogate pair, so
  // both would be damaged by a plain NewStringUTF. The NUL is added as a char because a C string
  // literal would end at it.
  const std::string event = std::string("Caf\xC3\xA9 \xF0\x9F\x90\xBE nul:") + '\0' + "end";
  androidHost.SendFlurryinfo(event);
  // A malformed byte becomes U+FFFD rather than breaking the call.
  androidHost.ShowChartboost("bad\xFFtail");
  EXPECT_EQ(takeCalls(), "analytics " + event + "\nmoreAppsAd bad\xEF\xBF\xBDtail");
}

TEST_F(JniBridge, ArgumentStringsAreReleasedAfterEachCall) {
  // The check itself: a string still held by a local reference is seen as alive.
  jstring held = host::jni::newJavaString(env, "held");
  callStatic(kRecorder, "track", "(Ljava/lang/String;)V", held);
  // While the local reference exists the string cannot be collected, which proves that the check
  // can fail.
  EXPECT_FALSE(callStaticBool(kRecorder, "receivedStringsCollected", "()Z"));
  env->DeleteLocalRef(held);
  EXPECT_TRUE(callStaticBool(kRecorder, "receivedStringsCollected", "()Z"));

  makeEveryCall();
  EXPECT_TRUE(callStaticBool(kRecorder, "receivedStringsCollected", "()Z"))
      << "a string handed to the host is still referenced";
}

// One set of class names for the host to look up, with the name shown in the test's title.
struct ClassCase {
  const char* name;
  host::jni::ClassPaths paths;
  friend void PrintTo(const ClassCase& c, std::ostream* os) { *os << c.name; }
};

class JniBridgeMissing : public JniBridge, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(JniBridgeMissing, CallsDoNothingAndLeaveNoException) {
  // Replaces the fixture's host in place; its address stays registered with the game.
  androidHost = JniHost(g_vm, GetParam().paths);
  makeEveryCall();
  EXPECT_EQ(androidHost.getRandomZerotoOne(), 0.0f);
  EXPECT_FALSE(env->ExceptionCheck());
  EXPECT_EQ(takeCalls(), "");
}

// java/lang/Object is a class that can be found but has none of the wanted methods, so that case
// gets past the class lookup and fails at the method lookup.
INSTANTIATE_TEST_SUITE_P(
    Host, JniBridgeMissing,
    ::testing::Values(
        ClassCase{"MissingClasses",
                  {"com/brightowl/snugglo/NoSuchHost", "com/brightowl/snugglo/engine/NoSuchActivity",
                   "com/brightowl/snugglo/ads/NoSuchBridge"}},
        ClassCase{"MissingMethods", {"java/lang/Object", "java/lang/Object", "java/lang/Object"}},
        // Right names, wrong form: a throwing method, a double instead of a float, an int
        // parameter, an instance method.
        ClassCase{"WrongSignatures",
                  {"com/brightowl/snugglo/test/OddHost", "com/brightowl/snugglo/test/OddHost",
                   "com/brightowl/snugglo/test/OddHost"}}),
    [](const ::testing::TestParamInfo<ClassCase>& i) { return std::string(i.param.name); });

TEST_F(JniBridge, ExceptionsThrownByTheHostAreCleared) {
  const char* throwing = "com/brightowl/snugglo/test/ThrowingHost";
  androidHost = JniHost(g_vm, {throwing, throwing, throwing});
  makeEveryCall();
  EXPECT_EQ(androidHost.getRandomZerotoOne(), 0.0f);
  EXPECT_FALSE(env->ExceptionCheck());
  // Ten lines: nine from makeEveryCall, the last of them the random call, and one more from the
  // direct call above. Each method was really entered, and one exception did not stop the calls
  // after it.
  EXPECT_EQ(takeCalls(),
            "threw SendFlurryinfo\nthrew ShowInterstitial\nthrew ShowChartboost\nthrew ShowRatingDialogue\n"
            "threw addImageToGallery\nthrew openURL\nthrew showRewardedVideo\nthrew showInterstitialAd\n"
            "threw getRandomZerotoOne\nthrew getRandomZerotoOne");
}

TEST_F(JniBridge, RandomSourceReturnsTheHostsValue) {
  // Exact comparison is fine here, because a float widened to double for the varargs call and
  // narrowed again keeps its value.
  for (float v : {0.0f, 0.375f, 0.999f}) {
    callStatic(kProviders, "setRandom", "(F)V", static_cast<jfloat>(v));
    EXPECT_EQ(androidHost.getRandomZerotoOne(), v);
    EXPECT_EQ(Utilities::Random::getInstance()->getRandomZerotoOne(), v);
  }
  // The host keeps its answer below 1, so the game's "floor(r * n)" stays a valid choice.
  callStatic(kProviders, "setRandom", "(F)V", static_cast<jfloat>(1.0f));
  // With r = 1 and n = 5, floor(r * n) would be 5, one past the last choice, 4.
  EXPECT_LT(androidHost.getRandomZerotoOne(), 1.0f);
}

// ---- Call-backs into the game ----

TEST_F(JniBridge, CallBacksReachTheDelegateOnTheMainThread) {
  RecordingDelegate d;
  ALX::sharedALX()->setDelegate(&d);
  jstring text = host::jni::newJavaString(env, "rewarded \xE2\x9C\x93");
  callStatic(kProviders, "adLoadedFromOtherThread", "(Ljava/lang/String;)V", text);
  env->DeleteLocalRef(text);
  callStatic(kProviders, "adFailedFromOtherThread", "(I)V", static_cast<jint>(204));
  ALX::sharedALX()->showRewardedVideo();
  endVideo("watched");

  // Nothing has run the queue yet, so an event here would mean a call-back was delivered straight
  // from the Java thread.
  EXPECT_TRUE(d.events.empty()) << "call-backs must wait for the main loop";
  engine::runMainThreadQueue();
  EXPECT_EQ(d.events, (std::vector<std::string>{"didLoadAd rewarded \xE2\x9C\x93", "didFailToLoadAdWithError 204",
                                                 "didWatchedFullVideo"}));
  for (auto id : d.threads) EXPECT_EQ(id, std::this_thread::get_id());
  ALX::sharedALX()->setDelegate(nullptr);
}

TEST_F(JniBridge, EachRewardedVideoRequestEndsOnce) {
  RecordingDelegate d;
  ALX::sharedALX()->setDelegate(&d);

  setVideoMode("watchTwice");
  ALX::sharedALX()->showRewardedVideo();
  engine::runMainThreadQueue();
  // This mode reports the end without endVideo, and twice; only the first report may reach the
  // delegate.
  EXPECT_EQ(d.events, std::vector<std::string>{"didWatchedFullVideo"}) << "a double report paid twice";

  d.events.clear();
  setVideoMode("hold");
  ALX::sharedALX()->showRewardedVideo();
  endVideo("closed");
  engine::runMainThreadQueue();
  EXPECT_TRUE(d.events.empty()) << "a video closed early pays nothing";

  // No network behind the bridge, or a failing one: the request fails with our own codes.
  setVideoMode("throw");
  ALX::sharedALX()->showRewardedVideo();
  // With the provider gone, the next request takes the other failure path. TearDown uninstalls
  // once more, so a repeated uninstall has to be harmless.
  callStatic(kProviders, "uninstall", "()V");
  ALX::sharedALX()->showRewardedVideo();
  engine::runMainThreadQueue();
  // -2 comes from the provider that threw and -1 from the missing one, in the order of the
  // requests.
  EXPECT_EQ(d.events, (std::vector<std::string>{"didFailToLoadAdWithError -2", "didFailToLoadAdWithError -1"}));
  ALX::sharedALX()->setDelegate(nullptr);
}

TEST_F(JniBridge, CallBacksWithoutALiveDelegateAreDropped) {
  // No delegate at all.
  callStatic(kProviders, "adFailedFromOtherThread", "(I)V", static_cast<jint>(1));
  engine::runMainThreadQueue();

  // The delegate is destroyed between the call-back and the main loop: it withdraws itself.
  auto gone = std::make_unique<RecordingDelegate>();
  ALX::sharedALX()->setDelegate(gone.get());
  ALX::sharedALX()->showRewardedVideo();
  endVideo("watched");
  // The call-back is already queued at this point, so it has to look up the delegate when it runs.
  gone.reset();
  EXPECT_EQ(ALX::sharedALX()->getDelegate(), nullptr);
  engine::runMainThreadQueue();  // would touch freed memory if the pointer had been kept

  // A call-back goes to the delegate registered when it is delivered; destroying an older,
  // replaced delegate leaves the current one in place.
  RecordingDelegate current;
  auto older = std::make_unique<RecordingDelegate>();
  ALX::sharedALX()->setDelegate(older.get());
  ALX::sharedALX()->showRewardedVideo();
  endVideo("watched");
  ALX::sharedALX()->setDelegate(&current);
  older.reset();
  EXPECT_EQ(ALX::sharedALX()->getDelegate(), &current);
  engine::runMainThreadQueue();
  // The video was requested while older was registered, but current receives the event because it
  // was set before the queue ran.
  EXPECT_EQ(current.events, std::vector<std::string>{"didWatchedFullVideo"});
  ALX::sharedALX()->setDelegate(nullptr);
}

TEST_F(JniBridge, BindingNativesToAMissingClassFailsCleanly) {
  EXPECT_FALSE(host::jni::registerNatives(env, "com/brightowl/snugglo/ads/NoSuchBridge"));
  // Object exists but declares none of the native methods, so binding raises a Java error that
  // registerNatives has to clear itself.
  EXPECT_FALSE(host::jni::registerNatives(env, "java/lang/Object"));
  EXPECT_FALSE(env->ExceptionCheck());
}

// ---- The host classes on their own ----

TEST_F(JniBridge, JavaHostClassesMakeTheirOwnChoices) {
  // The checks run in Java and hand back text, which gtest prints when the comparison fails.
  EXPECT_EQ(callStaticString("com/brightowl/snugglo/test/JavaHostChecks", "run"), "");
}

}  // namespace
