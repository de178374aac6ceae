#pragma once
// The desktop window: runs an Application in an SDL2 window with SDL2_mixer sound.
//
//   app::GameApplication app;
//   return engine::runWindow(app);            // or runWindow(app, options)
//
// What runWindow does:
//   - opens a resizable portrait window (640 x 960 scaled down to fit 90% of the display, keeping 2:3),
//     installs the CPU compositor as the director's renderer, installs SdlAudioEngine as the audio engine
//     (silent, recording only, when there is no sound device), tells the director the window size, then
//     calls app.applicationDidFinishLaunching();
//   - loops: SDL events -> director input, director->mainLoop() in fixed 1/60 s steps paced by the clock
//     (at most `maxCatchUpSteps` per turn when late, the rest of the delay is dropped; the step itself never
//     changes), then draws the frame redrawing only what changed (DamageRenderer) and shows the
//     framebuffer stretched over the whole window on both axes, only when a pixel changed or the window
//     needs it again (exposed, resized, back from the background);
//   - ends when the window is closed or Director::isEnded(); then closes the sound device and SDL.
//
// Input: the left mouse button is finger 0 (down / drag / up -> touches began / moved / ended, in design
// points); real touch-screen fingers are 1, 2, ...; Escape, Backspace and the AC-Back key are the back
// key; S shakes the device (six accelerometer samples, y = +1.2 / -1.2, one a frame); F11 toggles full
// screen; F12 writes the frame as "snugglo-<date>-<time>.png" into `screenshotDir` and logs the path.
// Losing focus or minimising calls app.applicationDidEnterBackground() (a finger that was down is
// cancelled); focus or restore calls app.applicationWillEnterForeground().
//
// Returns 0 on a normal end, 1 when SDL or the window could not start, 2 when the launch call failed.
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Application;

struct SdlOptions {
  std::string title = "Snugglo";
  // Window size in pixels at start; 0 x 0 fits the display.
  int width = 0, height = 0;
  bool fullscreen = false;
  bool vsync = true;
  // SDL's CPU renderer instead of the GPU one. Under Xvfb (no GPU) the GPU path is Mesa's software GL,
  // which leaves leak reports in sanitizer builds; this path loads no GL at all.
  bool softwareRenderer = false;
  // False keeps the recording audio engine (no sound device is opened).
  bool sound = true;
  // False runs one frame step per loop turn without waiting for the clock (tests, smoke runs).
  bool realTime = true;
  int maxCatchUpSteps = 4;
  // Stops after this many frame steps; 0 runs until the window closes or the director ends.
  uint64_t maxSteps = 0;
  // Where F12 writes its PNG.
  std::string screenshotDir = ".";
  // Host-side work run after every frame step (e.g. the desktop host's pending call-backs).
  std::function<void(float dt)> everyFrame;
  // Called each time the window is presented (tests count them).
  std::function<void()> onPresent;
  // Called at the start of every loop turn, before the events are read (tests push SDL events here).
  std::function<void(uint64_t turn)> beforeEvents;
};

int runWindow(Application& app, const SdlOptions& options = {});

// The window size that fits a portrait 640 x 960 frame into 90% of a display of the given size.
void fitPortraitWindow(int displayWidth, int displayHeight, int& width, int& height);

}  // namespace engine
