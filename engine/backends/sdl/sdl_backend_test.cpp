// The desktop window and sound, run on SDL's dummy video and audio drivers so no display or sound card
// is needed. Events are pushed into SDL's queue as the window system would deliver them.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/backends/sdl/SdlAudioEngine.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"
#include "engine/resources/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

// SDL keeps a few allocations of its own for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2\n"; }

namespace {

using namespace engine;

// SDL reads these variables when a subsystem starts, so this must run before the window or engine
// under test is made. The final 1 replaces any value already in the environment.
void useDummyDrivers(const char* audio = "dummy") {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_AUDIODRIVER", audio, 1);
}

// Filled by the probe layer and probe app through g_seen, then compared by the test once runWindow
// has returned.
struct Seen {
  std::vector<std::string> touches;  // "began 0 160,720"
  int backKeys = 0;
  std::vector<double> shakeY;
  std::vector<std::string> lifecycle;
};
// The probes use this without a null check, so a test points it at its own Seen before runWindow
// and clears it only after the director is reset.
Seen* g_seen = nullptr;

// %g drops trailing zeros, so a whole coordinate such as 160.0 prints as "160" and the expected
// strings can be compared exactly.
std::string point(const char* phase, const Touch* t) {
  char b[64];
  std::snprintf(b, sizeof b, "%s %d %g,%g", phase, t->getID(), static_cast<double>(t->getLocation().x),
                static_cast<double>(t->getLocation().y));
  return b;
}

// Records the first touch of each call. That is enough here because the tests use only the mouse,
// so at most one touch is held even when a cancel reports every held touch.
class ProbeLayer : public Layer {
 public:
  bool init() override {
    if (!Layer::init()) return false;
    // The screenshot test looks for this exact colour in the PNG, so the two must change together.
    addChild(LayerColor::create({200, 40, 80, 255}));
    setTouchEnabled(true);
    setKeypadEnabled(true);
    setAccelerometerEnabled(true);
    return true;
  }
  void onTouchesBegan(const TouchSet& t) override { g_seen->touches.push_back(point("began", t[0])); }
  void onTouchesMoved(const TouchSet& t) override { g_seen->touches.push_back(point("moved", t[0])); }
  void onTouchesEnded(const TouchSet& t) override { g_seen->touches.push_back(point("ended", t[0])); }
  void onTouchesCancelled(const TouchSet& t) override { g_seen->touches.push_back(point("cancelled", t[0])); }
  void onKeyBackClicked() override { ++g_seen->backKeys; }
  void onAcceleration(const Acceleration& a) override { g_seen->shakeY.push_back(a.y); }
};

// Stops and restarts the director's animation as a game would. While it is stopped the window's
// steps still run but add no frames, which the frame count and the present count both depend on.
class ProbeApp : public Application {
 public:
  bool applicationDidFinishLaunching() override {
    g_seen->lifecycle.push_back("launch");
    Scene* s = Scene::create();
    s->addChild(createObject<ProbeLayer>());
    Director::getInstance()->runWithScene(s);
    return true;
  }
  void applicationDidEnterBackground() override {
    g_seen->lifecycle.push_back("background");
    Director::getInstance()->stopAnimation();
    AudioEngine::getInstance().pauseBackgroundMusic();
    AudioEngine::getInstance().pauseAllEffects();
  }
  void applicationWillEnterForeground() override {
    g_seen->lifecycle.push_back("foreground");
    Director::getInstance()->startAnimation();
    AudioEngine::getInstance().resumeBackgroundMusic();
    AudioEngine::getInstance().resumeAllEffects();
  }
};

// Coordinates are window pixels with y going down. The zeroed event leaves `which` at 0 rather
// than SDL_TOUCH_MOUSEID, so the window takes it for a real mouse and not for a copy of a finger.
void pushMouse(Uint32 type, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
  }
  SDL_PushEvent(&e);
}

// `repeat` stays 0, as the window drops auto-repeated keys. No key-up follows because the window
// acts on key-down alone.
void pushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
}

void pushWindow(Uint8 event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  SDL_PushEvent(&e);
}

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "snugglo-sdl-XXXXXX").string();
    // mkdtemp writes the generated name over the X's in place, so it needs the string's own
    // writable buffer.
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() { std::filesystem::remove_all(path); }
};

class LogCapture {
 public:
  LogCapture() {
    // The sink holds `this`, so the object must stay where it is until its destructor removes the
    // sink. Tests declare it ahead of the engine to catch what the constructor logs.
    setLogSink([this](LogLevel, const std::string& m) { lines.push_back(m); });
  }
  ~LogCapture() { setLogSink(nullptr); }
  int count(const std::string& part) const {
    int n = 0;
    // Adds 0 or 1 per line, so a line holding the text twice still counts once.
    for (const auto& l : lines) n += l.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;
};

// A 16-bit mono WAV of a quiet tone.
void writeWav(const std::filesystem::path& file, double seconds) {
  const int rate = 22050, n = static_cast<int>(rate * seconds);
  std::vector<int16_t> samples(static_cast<size_t>(n));
  // Peaks at 3000 of 32767. A step of 0.05 radians at 22050 samples a second gives about 175 Hz.
  for (int i = 0; i < n; ++i) samples[static_cast<size_t>(i)] = static_cast<int16_t>(3000 * std::sin(i * 0.05));
  // Both helpers write the host's byte order unchanged, and WAV fields are little-endian, so the
  // header relies on a little-endian host.
  auto u32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream o(file, std::ios::binary);
  const uint32_t bytes = static_cast<uint32_t>(n * 2);
  // The RIFF size leaves out its own first 8 bytes: 4 for "WAVE", 24 for the format chunk and 8
  // for the data header make 36. Half a second is 11025 samples or 22050 bytes, so 22086 is
  // written.
  o.write("RIFF", 4); u32(o, 36 + bytes); o.write("WAVEfmt ", 8);
  // Format chunk of 16 bytes: PCM, one channel, sample rate, bytes per second (44100), bytes per
  // sample frame (2), bits per sample.
  u32(o, 16); u16(o, 1); u16(o, 1); u32(o, rate); u32(o, rate * 2); u16(o, 2); u16(o, 16);
  o.write("data", 4); u32(o, bytes);
  o.write(reinterpret_cast<const char*>(samples.data()), bytes);
}

// ---------------------------------------------------------------- window

TEST(SdlWindow, InputLifecycleAndScreenshotReachTheGame) {
  useDummyDrivers();
  Director::getInstance()->reset();
  TempDir shots;
  Seen seen;
  g_seen = &seen;
  LogCapture log;

  SdlOptions o;
  o.width = 320;  // half the design size: window pixels map to twice as many design points
  o.height = 480;
  // One step per loop turn with no clock, so the turn numbers below fix exactly which step sees
  // which event.
  o.realTime = false;
  o.screenshotDir = shots.path.string();
  // Runs before the window polls its queue, so whatever is pushed here is handled before the same
  // turn's step.
  o.beforeEvents = [](uint64_t turn) {
    switch (turn) {
      case 1:
        pushMouse(SDL_MOUSEBUTTONDOWN, 80, 120);
        pushMouse(SDL_MOUSEMOTION, 160, 240);
        pushMouse(SDL_MOUSEBUTTONUP, 160, 240);
        break;
      case 2:
        pushKey(SDLK_ESCAPE);
        pushKey(SDLK_BACKSPACE);
        break;
      // Queues six samples and each step takes one, so they are used up in turns 3 to 8, well
      // before turn 13, where going to the background would clear the queue.
      case 3: pushKey(SDLK_s); break;
      case 4: pushKey(SDLK_F12); break;
      case 12: pushMouse(SDL_MOUSEBUTTONDOWN, 20, 30); break;  // held while the window loses focus
      case 13:
        pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
        pushWindow(SDL_WINDOWEVENT_MINIMIZED);  // the same trip to the background, sent once
        break;
      case 14: pushMouse(SDL_MOUSEBUTTONDOWN, 100, 100); break;  // ignored in the background
      case 15:
        // The first event brings the game back; the second finds it already in the foreground and
        // does nothing, hence a single "foreground" entry.
        pushWindow(SDL_WINDOWEVENT_RESTORED);
        pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
        break;
      // The loop checks for the end again after polling events, so turn 17 runs no step.
      case 17: Director::getInstance()->end(); break;
      default: break;
    }
  };
  ProbeApp app;
  ASSERT_EQ(runWindow(app, o), 0);

  EXPECT_EQ(seen.lifecycle, (std::vector<std::string>{"launch", "background", "foreground"}));
  // Window (80,120) of 320 x 480 is design (160, 960 - 240): scaled by two, y flipped.
  EXPECT_EQ(seen.touches, (std::vector<std::string>{"began 0 160,720", "moved 0 320,480", "ended 0 320,480",
                                                     "began 0 40,900", "cancelled 0 40,900"}));
  EXPECT_EQ(seen.backKeys, 2);
  EXPECT_EQ(seen.shakeY, (std::vector<double>{1.2, -1.2, 1.2, -1.2, 1.2, -1.2}));
  // 17 steps ran (turns 0 to 16); two of them in the background, where the frame loop is stopped.
  EXPECT_EQ(Director::getInstance()->getTotalFrames(), 15u);
  EXPECT_FALSE(Director::getInstance()->getRenderer()) << "the compositor left with the window";

  // Closing the window shuts the sound engine down but leaves it installed, so its record of calls
  // can still be read.
  auto& audio = dynamic_cast<RecordingAudioEngine&>(AudioEngine::getInstance());
  std::vector<std::string> methods;
  for (const auto& c : audio.calls()) methods.push_back(c.method);
  EXPECT_EQ(methods, (std::vector<std::string>{"pauseBackgroundMusic", "pauseAllEffects", "resumeBackgroundMusic",
                                                "resumeAllEffects"}));

  // F12 wrote the frame as it was drawn: the probe's colour, opaque, at the design size.
  std::vector<std::filesystem::path> pngs;
  for (const auto& f : std::filesystem::directory_iterator(shots.path)) pngs.push_back(f.path());
  // The file name carries the time of the shot, so the test lists the directory instead of
  // predicting the name.
  ASSERT_EQ(pngs.size(), 1u);
  EXPECT_EQ(log.count("screenshot: " + pngs[0].string()), 1);
  std::ifstream in(pngs[0], std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(decodeImage(bytes, "shot", w, h, px));
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 960);
  // The middle pixel, row 480 and column 320. In ARGB order, 255, 200, 40, 80 are FF, C8, 28, 50.
  EXPECT_EQ(px[static_cast<size_t>(480) * 640 + 320], 0xFFC82850u);

  AudioEngine::setInstance(nullptr);
  Director::getInstance()->reset();
  // Cleared last, so no pointer to the local Seen outlives the test.
  g_seen = nullptr;
}

// A still screen is drawn and shown once; a frame that changes a pixel is shown again, and so is the
// window when it comes back from the background.
TEST(SdlWindow, PresentsOnlyFramesThatChanged) {
  useDummyDrivers();
  Director::getInstance()->reset();
  Seen seen;
  g_seen = &seen;
  int presents = 0;
  std::vector<uint64_t> presentedAt;
  uint64_t turnNow = 0;
  SdlOptions o;
  o.width = 320;
  o.height = 480;
  o.realTime = false;
  o.sound = false;
  // Turns 0 to 19 run, which leaves several still turns after the last event to show that nothing
  // more is presented.
  o.maxSteps = 20;
  o.onPresent = [&] {
    ++presents;
    presentedAt.push_back(turnNow);
  };
  o.beforeEvents = [&turnNow](uint64_t turn) {
    // onPresent gets no turn number, so the current one is kept here for it to record.
    turnNow = turn;
    if (turn == 6) {
      // The probe's colour layer, under its layer under the scene.
      Node* layer = Director::getInstance()->getRunningScene()->getChildren()[0]->getChildren()[0];
      layer->setColor({10, 200, 30});
    }
    // With the animation stopped no new frame is drawn, so turns 12 and 13 present nothing.
    // Returning on turn 14 marks the window dirty, which forces a present although no pixel
    // changed.
    if (turn == 12) pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    if (turn == 14) pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  };
  ProbeApp app;
  ASSERT_EQ(runWindow(app, o), 0);
  EXPECT_EQ(presentedAt, (std::vector<uint64_t>{0, 6, 14}));
  EXPECT_EQ(presents, 3);
  AudioEngine::setInstance(nullptr);
  Director::getInstance()->reset();
  g_seen = nullptr;
}

TEST(SdlWindow, StartSizeFitsTheDisplayInPortrait) {
  struct Case {
    int dw, dh, w, h;
  };
  // 1280x1024 is limited by height: 0.9 * 1024 = 921.6, floored to 921, and two thirds of that is
  // 614. 1920x1080 would scale by 1.0125 and is capped at 1. 500x2000 is limited by width: 450
  // wide, so 675 high.
  for (const Case& c : {Case{1280, 1024, 614, 921}, Case{1920, 1080, 640, 960}, Case{800, 600, 360, 540},
                        Case{500, 2000, 450, 675}}) {
    int w = 0, h = 0;
    fitPortraitWindow(c.dw, c.dh, w, h);
    EXPECT_EQ(w, c.w) << c.dw << "x" << c.dh;
    EXPECT_EQ(h, c.h) << c.dw << "x" << c.dh;
  }
}

// ---------------------------------------------------------------- sound

class SdlAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    useDummyDrivers();
    writeWav(dir.path / "tone.wav", 0.5);
    // FileUtils is shared by the whole process, so the search paths are saved before the temporary
    // directory is added and put back in TearDown, before that directory is deleted.
    saved = FileUtils::getInstance().getSearchPaths();
    FileUtils::getInstance().addSearchPath(dir.path.string(), true);
  }
  void TearDown() override { FileUtils::getInstance().setSearchPaths(saved); }
  TempDir dir;
  std::vector<std::string> saved;
};

TEST_F(SdlAudio, EffectsMapIdsToChannels) {
  SdlAudioEngine audio;
  ASSERT_TRUE(audio.live());
  // Looped, because channelOf answers -1 as soon as an effect finishes and a half-second tone
  // could end in mid-test.
  const unsigned a = audio.playEffect("tone.wav", true);
  const unsigned b = audio.playEffect("tone.wav", true);
  ASSERT_NE(a, 0u);
  ASSERT_GE(audio.channelOf(a), 0);
  ASSERT_GE(audio.channelOf(b), 0);
  EXPECT_NE(audio.channelOf(a), audio.channelOf(b));

  // The mixer marks a channel paused with the time since SDL started, so a pause in SDL's first
  // millisecond (a fast machine gets here that soon) would read as not paused.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  audio.pauseAllEffects();
  EXPECT_TRUE(audio.isEffectPaused(a));
  EXPECT_TRUE(audio.isEffectPaused(b));
  audio.resumeAllEffects();
  EXPECT_FALSE(audio.isEffectPaused(a));

  // A stopped effect's channel is reused; its stale id must not stop the newcomer.
  const int channelA = audio.channelOf(a);
  audio.stopEffect(a);
  EXPECT_EQ(audio.channelOf(a), -1);
  // The mixer hands out the first free channel, which is the one just given up.
  const unsigned c = audio.playEffect("tone.wav", true);
  EXPECT_EQ(audio.channelOf(c), channelA);
  audio.stopEffect(a);
  EXPECT_EQ(audio.channelOf(c), channelA);

  audio.setEffectsVolume(0.5f);
  // A volume of -1 only reads the current value; 0.5 * 128 = 64.
  EXPECT_EQ(Mix_Volume(audio.channelOf(c), -1), 64);
  audio.stopAllEffects();
  EXPECT_EQ(audio.channelOf(b), -1);
  EXPECT_EQ(audio.channelOf(c), -1);
}

TEST_F(SdlAudio, MusicPlaysPausesAndStops) {
  SdlAudioEngine audio;
  ASSERT_TRUE(audio.live());
  audio.setBackgroundMusicVolume(0.15f);
  audio.playBackgroundMusic("tone.wav", true);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  // 0.15 * 128 = 19.2, rounded to 19.
  EXPECT_EQ(Mix_VolumeMusic(-1), 19);
  audio.pauseBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  audio.resumeBackgroundMusic();
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  audio.stopBackgroundMusic();
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());

  // A track played once ends by itself, and then it no longer counts as playing.
  writeWav(dir.path / "short.wav", 0.3);
  audio.playBackgroundMusic("short.wav", false);
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  // Waits at most 500 * 10 ms, or 5 seconds, for a 0.3 second track. The mixer's finished hook
  // ends the wait early; if it never came, the next check would fail instead of the test hanging.
  for (int i = 0; i < 500 && audio.isBackgroundMusicPlaying(); ++i) SDL_Delay(10);
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST_F(SdlAudio, MissingFilesAreLoggedOncePerPath) {
  LogCapture log;
  SdlAudioEngine audio;
  ASSERT_TRUE(audio.live());
  for (int i = 0; i < 3; ++i) {
    // The id comes from the recording engine before the file is looked up, so it is non-zero even
    // when nothing can play.
    EXPECT_NE(audio.playEffect("sounds/nothing.mp3"), 0u);
    audio.playBackgroundMusic("sounds/nomusic.mp3", true);
  }
  // A file that exists but is no sound.
  std::ofstream(dir.path / "junk.wav") << "not a sound";
  audio.playEffect("junk.wav");
  // The failed load was cached as a null chunk, so this call does not read the file again.
  audio.playEffect("junk.wav");
  EXPECT_EQ(log.count("\"sounds/nothing.mp3\""), 1);
  EXPECT_EQ(log.count("\"sounds/nomusic.mp3\""), 1);
  EXPECT_EQ(log.count("\"junk.wav\""), 1);
  // The record alone would say yes after the looped calls; the answer is no because no music was
  // loaded.
  EXPECT_FALSE(audio.isBackgroundMusicPlaying());
  // Three missing effects, three missing tracks and two junk effects make 8; asking whether music
  // plays is not recorded.
  EXPECT_EQ(audio.calls().size(), 8u) << "every call is still recorded";
}

TEST_F(SdlAudio, WithoutADeviceItOnlyRecords) {
  // Replaces the dummy driver chosen in SetUp. It takes effect because each earlier engine closed
  // the audio subsystem it had started, so this one has to start it anew.
  useDummyDrivers("no-such-driver");
  LogCapture log;
  SdlAudioEngine audio;
  EXPECT_FALSE(audio.live());
  EXPECT_EQ(log.count("audio: no sound device"), 1);
  audio.playBackgroundMusic("tone.wav", true);
  // With no device the answer comes from the recorded calls alone, so the game sees music as
  // playing although nothing sounds.
  EXPECT_TRUE(audio.isBackgroundMusicPlaying());
  const unsigned id = audio.playEffect("tone.wav", true);
  EXPECT_NE(id, 0u);
  EXPECT_EQ(audio.channelOf(id), -1);
  audio.pauseAllEffects();
  EXPECT_TRUE(audio.effectsPaused());
  EXPECT_EQ(audio.calls().size(), 3u);
}

}  // namespace
