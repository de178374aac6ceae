#include "engine/backends/sdl/SdlBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>
#include <map>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#define SNUGGLO_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#include <sanitizer/lsan_interface.h>
#define SNUGGLO_LSAN 1
#endif
#endif

#include "engine/backends/sdl/SdlAudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Compositor.h"
#include "engine/render/DamageRenderer.h"
#include "engine/resources/PngWriter.h"

namespace engine {
namespace {

constexpr int kDesignWidth = 640, kDesignHeight = 960;
// A shake strong enough for every shake check in the game (|y| well above 0.5), short enough to stop.
constexpr int kShakeSamples = 6;
constexpr double kShakeY = 1.2;
constexpr int kMouseFinger = 0;

// The window system's libraries (X11, D-Bus) keep a few blocks for the life of the process and SDL
// unloads some of them before exit, so no suppression can name them. What they allocate while the window
// opens is left out of leak checking; everything the game allocates is still checked.
struct IgnoreSystemLeaks {
#ifdef SNUGGLO_LSAN
  IgnoreSystemLeaks() { __lsan_disable(); }
  ~IgnoreSystemLeaks() { __lsan_enable(); }
#else
  IgnoreSystemLeaks() {}  // user-provided, so a scoped instance is not an unused variable
#endif
};

class Window {
 public:
  Window(Application& app, const SdlOptions& options) : app_(app), options_(options) {}
  ~Window() { close(); }
  int run();

 private:
  bool open();
  void close();
  void handle(const SDL_Event& e);
  void handleWindowEvent(const SDL_WindowEvent& w);
  void handleKey(const SDL_KeyboardEvent& k);
  void step();
  void present();
  void enterBackground();
  void enterForeground();
  enum class Phase { Began, Moved, Ended };
  void touch(Phase phase, int id, Vec2 p);
  void cancelTouches();
  void updateFrameSize();
  Vec2 toDesign(float windowX, float windowY);
  void toggleFullscreen();
  void screenshot();

  Application& app_;
  const SdlOptions& options_;
  Director* director_ = Director::getInstance();
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  Compositor compositor_;
  DamageRenderer damage_{compositor_};  // redraws what changed; a still frame is not presented
  SdlAudioEngine* audio_ = nullptr;

  bool quit_ = false;
  bool background_ = false;
  bool fullscreen_ = false;
  bool mouseDown_ = false;
  bool dirty_ = false;    // the window needs the framebuffer shown again
  bool stepped_ = false;  // frame steps ran since the last drawing
  std::map<SDL_FingerID, int> fingers_;  // SDL finger -> touch id
  std::map<int, Vec2> held_;             // touch id -> last design point, while down
  int nextFinger_ = 1;
  std::deque<Acceleration> accel_;
  uint64_t steps_ = 0;
};

bool Window::open() {
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  // Touch screens: the finger events are taken as they are and the mouse copies SDL makes of them are
  // skipped (SDL_TOUCH_MOUSEID); the mouse must not make finger copies either, or a click counts twice.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (options_.softwareRenderer) {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    logError("window: cannot start SDL video: %s", SDL_GetError());
    return false;
  }
  int w = options_.width, h = options_.height;
  if (w <= 0 || h <= 0) {
    SDL_Rect usable{0, 0, kDesignWidth, kDesignHeight};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    fitPortraitWindow(usable.w, usable.h, w, h);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE;
  if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  fullscreen_ = options_.fullscreen;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    logError("window: cannot open the window: %s", SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1,
                                 SDL_RENDERER_ACCELERATED | (options_.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    logError("window: no renderer: %s", SDL_GetError());
    return false;
  }
  texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                               compositor_.width(), compositor_.height());
  if (!texture_) {
    logError("window: no texture: %s", SDL_GetError());
    return false;
  }
  // The framebuffer is premultiplied over nothing; shown as it is it reads as drawn over black.
  SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
  updateFrameSize();
  return true;
}

void Window::close() {
  if (director_->getRenderer() == &compositor_) director_->setRenderer(nullptr);
  if (audio_) audio_->shutdown();
  audio_ = nullptr;
  if (texture_) SDL_DestroyTexture(texture_);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  texture_ = nullptr;
  renderer_ = nullptr;
  window_ = nullptr;
  if (SDL_WasInit(0)) SDL_Quit();
}

void Window::updateFrameSize() {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  if (w > 0 && h > 0) director_->setFrameSize(static_cast<float>(w), static_cast<float>(h));
}

Vec2 Window::toDesign(float x, float y) {
  updateFrameSize();
  return director_->convertViewToDesign({x, y});
}

int Window::run() {
  {
    IgnoreSystemLeaks quiet;
    if (!open()) return 1;
    if (options_.sound) audio_ = SdlAudioEngine::install();
  }
  if (!app_.applicationDidFinishLaunching()) {
    logError("window: the application did not start");
    return 2;
  }
  // The launch may have set a frame size of its own; the window is what the mouse speaks in.
  updateFrameSize();
  compositor_.setDesignSize(director_->getWinSize());

  const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
  auto now = [frequency] { return static_cast<double>(SDL_GetPerformanceCounter()) / frequency; };
  double due = now();  // when the next frame step is due
  auto more = [this] { return !director_->isEnded() && (!options_.maxSteps || steps_ < options_.maxSteps); };
  for (uint64_t turn = 0; !quit_ && more(); ++turn) {
    if (options_.beforeEvents) options_.beforeEvents(turn);
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (quit_ || !more()) break;

    const double interval = director_->getAnimationInterval();
    if (!options_.realTime) {
      step();
    } else {
      const double t = now();
      int n = 0;
      while (t >= due && n < std::max(1, options_.maxCatchUpSteps) && more()) {
        step();
        due += interval;
        ++n;
      }
      // Too far behind (a stall, a debugger): forget the missed frames rather than race through them.
      if (t - due > interval) due = t;
    }
    present();
    if (options_.realTime && more()) {
      // In the background the steps go on (the director only runs its main-thread queue then), so
      // coming back needs no clock reset.
      const double wait = due - now();
      if (wait > 0.001) SDL_Delay(static_cast<Uint32>(wait * 1000));
    }
  }
  return 0;
}

void Window::step() {
  const uint64_t before = director_->getTotalFrames();
  if (director_->isAnimating()) {
    if (!accel_.empty()) {
      Acceleration a = accel_.front();
      accel_.pop_front();
      a.timestamp = director_->getTotalTime();
      director_->handleAcceleration(a);
    }
  }
  director_->mainLoop();
  if (director_->getTotalFrames() != before) stepped_ = true;
  ++steps_;
  if (options_.everyFrame) options_.everyFrame(static_cast<float>(director_->getAnimationInterval()));
}

void Window::present() {
  if (stepped_) {
    stepped_ = false;
    // Catch-up steps only advance time; the frame is drawn once, for what is shown.
    director_->drawScene(damage_);
    // Only the rows recomposited go to the window's texture, which keeps the rest.
    for (const span::Box& band : damage_.damagedBands()) {
      const SDL_Rect rows{0, band.y0, compositor_.width(), band.y1 - band.y0};
      SDL_UpdateTexture(texture_, &rows, compositor_.pixels() + static_cast<ptrdiff_t>(band.y0) * compositor_.stride(),
                        compositor_.stride() * 4);
    }
    if (damage_.frameChanged()) dirty_ = true;
  }
  if (!dirty_) return;
  dirty_ = false;
  if (options_.onPresent) options_.onPresent();
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // Exact fit: both axes stretched to the window, no borders.
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

// ---------------------------------------------------------------- events

void Window::handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT: handleWindowEvent(e.window); break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET:
      // The window's texture may have lost its pixels: send the whole frame again.
      damage_.invalidate();
      stepped_ = true;
      break;
    case SDL_APP_WILLENTERBACKGROUND: enterBackground(); break;
    case SDL_APP_DIDENTERFOREGROUND: enterForeground(); break;
    case SDL_KEYDOWN: handleKey(e.key); break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && !mouseDown_) {
        mouseDown_ = true;
        touch(Phase::Began, kMouseFinger, toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      break;
    case SDL_MOUSEMOTION:
      if (mouseDown_ && e.motion.which != SDL_TOUCH_MOUSEID)
        touch(Phase::Moved, kMouseFinger, toDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID && mouseDown_) {
        mouseDown_ = false;
        touch(Phase::Ended, kMouseFinger, toDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
      }
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions come normalised to the window.
      updateFrameSize();
      const Size frame = director_->getFrameSize();
      const Vec2 p = director_->convertViewToDesign({e.tfinger.x * frame.width, e.tfinger.y * frame.height});
      auto it = fingers_.find(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        if (it != fingers_.end()) break;
        const int id = nextFinger_++;
        fingers_.emplace(e.tfinger.fingerId, id);
        touch(Phase::Began, id, p);
      } else if (it != fingers_.end()) {
        const int id = it->second;
        if (e.type == SDL_FINGERUP) fingers_.erase(it);
        touch(e.type == SDL_FINGERUP ? Phase::Ended : Phase::Moved, id, p);
      }
      break;
    }
    default: break;
  }
}

void Window::handleWindowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      updateFrameSize();
      dirty_ = true;
      break;
    case SDL_WINDOWEVENT_EXPOSED: dirty_ = true; break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: enterBackground(); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED: enterForeground(); break;
    case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
    default: break;
  }
}

void Window::handleKey(const SDL_KeyboardEvent& k) {
  if (k.repeat) return;
  switch (k.keysym.sym) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
      if (!background_) director_->handleKeyBack();
      break;
    case SDLK_s:
      if (background_) break;
      accel_.clear();
      for (int i = 0; i < kShakeSamples; ++i) accel_.push_back({0, i % 2 == 0 ? kShakeY : -kShakeY, 0, 0});
      break;
    case SDLK_F11: toggleFullscreen(); break;
    case SDLK_F12: screenshot(); break;
    default: break;
  }
}

void Window::touch(Phase phase, int id, Vec2 p) {
  // In the background the game takes no input; a finger that was down then has been cancelled.
  if (background_) return;
  const std::vector<std::pair<int, Vec2>> one{{id, p}};
  switch (phase) {
    case Phase::Began:
      held_[id] = p;
      director_->handleTouchesBegin(one);
      break;
    case Phase::Moved:
      if (!held_.count(id)) return;
      held_[id] = p;
      director_->handleTouchesMove(one);
      break;
    case Phase::Ended:
      if (!held_.erase(id)) return;
      director_->handleTouchesEnd(one);
      break;
  }
}

void Window::cancelTouches() {
  // Cancelled where they last were: a held tool must not jump to some other point on its way out.
  std::vector<std::pair<int, Vec2>> held(held_.begin(), held_.end());
  held_.clear();
  mouseDown_ = false;
  fingers_.clear();
  if (!held.empty()) director_->handleTouchesCancel(held);
}

void Window::enterBackground() {
  if (background_) return;
  background_ = true;
  cancelTouches();
  accel_.clear();
  app_.applicationDidEnterBackground();
}

void Window::enterForeground() {
  if (!background_) return;
  background_ = false;
  dirty_ = true;
  app_.applicationWillEnterForeground();
}

void Window::toggleFullscreen() {
  fullscreen_ = !fullscreen_;
  if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    logWarn("window: cannot switch full screen: %s", SDL_GetError());
    fullscreen_ = !fullscreen_;
  }
  updateFrameSize();
  dirty_ = true;
}

void Window::screenshot() {
  char stamp[32];
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::string dir = options_.screenshotDir.empty() ? "." : options_.screenshotDir;
  std::string path = dir + "/snugglo-" + stamp + ".png";
  // Two shots in one second must not overwrite each other.
  for (int i = 2; SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb"); ++i) {
    SDL_RWclose(f);
    path = dir + "/snugglo-" + stamp + "-" + std::to_string(i) + ".png";
  }
  const int w = compositor_.width(), h = compositor_.height();
  // What the window shows: the premultiplied frame over black, so fully opaque.
  std::vector<uint32_t> px(compositor_.pixels(), compositor_.pixels() + static_cast<size_t>(w) * h);
  for (uint32_t& p : px) p |= 0xFF000000u;
  if (writePng(path, w, h, px.data()))
    logInfo("screenshot: %s", path.c_str());
  else
    logWarn("screenshot: cannot write %s", path.c_str());
}

}  // namespace

void fitPortraitWindow(int displayWidth, int displayHeight, int& width, int& height) {
  double scale = 1.0;
  if (displayHeight > 0) scale = std::min(scale, 0.9 * displayHeight / kDesignHeight);
  if (displayWidth > 0) scale = std::min(scale, 0.9 * displayWidth / kDesignWidth);
  height = std::max(1, static_cast<int>(std::floor(kDesignHeight * scale)));
  width = std::max(1, static_cast<int>(std::lround(height * 2.0 / 3.0)));
}

int runWindow(Application& app, const SdlOptions& options) {
  Window window(app, options);
  return window.run();
}

}  // namespace engine
