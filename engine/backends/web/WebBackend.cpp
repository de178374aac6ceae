#include "engine/backends/web/WebBackend.h"

#include <emscripten/emscripten.h>
#include <sys/stat.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/web/WebAudioEngine.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/render/Compositor.h"
#include "engine/render/DamageRenderer.h"
#include "engine/settings/Settings.h"

// The page's half, in snugglo-lib.js.
extern "C" {
void snugglo_page_start(int width, int height);
void snugglo_page_present(const uint32_t* pixels, int stride, int y0, int y1);
void snugglo_page_save_settings(const char* path);
void snugglo_page_failed(const char* message);
}

namespace engine {
namespace {

class Page {
 public:
  Page(Application& app, WebOptions options) : app_(app), options_(std::move(options)) {}
  int start();
  void frame(double ms);
  void steps(int n);
  void touch(int phase, int id, double x, double y);
  void back() {
    if (!background_) director_->handleKeyBack();
  }
  void accelerate(double x, double y, double z);
  void visibility(bool hidden);
  void saveSettingsIfChanged();

 private:
  void step();
  void present();
  void cancelTouches();

  Application& app_;
  WebOptions options_;
  Director* director_ = Director::getInstance();
  Compositor compositor_;
  DamageRenderer damage_{compositor_};
  bool background_ = false;
  bool stepped_ = false;
  double due_ = -1;  // page time of the next frame step, in seconds
  std::map<int, Vec2> held_;
  std::deque<Acceleration> accel_;
  // The store file last handed to the browser's storage: size and modification time. The first frame
  // hands it over once whatever it holds, so a clean file the store wrote over a damaged stored one at
  // start goes back too.
  off_t savedSize_ = -1;
  long long savedTime_ = -1;
};

std::unique_ptr<Page> page;

int Page::start() {
  snugglo_page_start(compositor_.width(), compositor_.height());
  WebAudioEngine::install();
  // The canvas is always addressed in framebuffer pixels: the page converts pointer positions itself.
  director_->setFrameSize(static_cast<float>(compositor_.width()), static_cast<float>(compositor_.height()));
  if (!app_.applicationDidFinishLaunching()) {
    logError("web: the application did not start");
    snugglo_page_failed("The game did not start.");
    return 2;
  }
  director_->setFrameSize(static_cast<float>(compositor_.width()), static_cast<float>(compositor_.height()));
  compositor_.setDesignSize(director_->getWinSize());
  return 0;
}

void Page::frame(double ms) {
  const double t = ms / 1000.0;
  const double interval = director_->getAnimationInterval();
  if (due_ < 0) due_ = t;
  int n = 0;
  while (t >= due_ && n < std::max(1, options_.maxCatchUpSteps) && !director_->isEnded()) {
    step();
    due_ += interval;
    ++n;
  }
  // Too far behind (a hidden tab, a debugger): forget the missed frames rather than race through them.
  if (t - due_ > interval) due_ = t;
  saveSettingsIfChanged();
  present();
}

void Page::steps(int n) {
  for (int i = 0; i < n && !director_->isEnded(); ++i) step();
  saveSettingsIfChanged();
  present();
}

void Page::step() {
  const uint64_t before = director_->getTotalFrames();
  if (director_->isAnimating() && !accel_.empty()) {
    Acceleration a = accel_.front();
    accel_.pop_front();
    a.timestamp = director_->getTotalTime();
    director_->handleAcceleration(a);
  }
  director_->mainLoop();
  if (director_->getTotalFrames() != before) stepped_ = true;
  if (options_.everyFrame) options_.everyFrame(static_cast<float>(director_->getAnimationInterval()));
}

void Page::present() {
  if (!stepped_) return;
  stepped_ = false;
  director_->drawScene(damage_);
  // Whole rows of each damaged box: the page copies bands of the frame.
  for (const span::Box& band : damage_.damagedBoxes())
    snugglo_page_present(compositor_.pixels(), compositor_.stride(), band.y0, band.y1);
}

void Page::touch(int phase, int id, double x, double y) {
  if (background_) return;
  const Vec2 p = director_->convertViewToDesign({static_cast<float>(x), static_cast<float>(y)});
  const std::vector<std::pair<int, Vec2>> one{{id, p}};
  switch (phase) {
    case 0:
      if (held_.count(id)) return;
      held_[id] = p;
      director_->handleTouchesBegin(one);
      break;
    case 1:
      if (!held_.count(id)) return;
      held_[id] = p;
      director_->handleTouchesMove(one);
      break;
    case 2:
      if (!held_.erase(id)) return;
      director_->handleTouchesEnd(one);
      break;
    default:  // cancelled by the browser (a gesture took over): where the finger last was
      if (held_.count(id)) {
        const std::vector<std::pair<int, Vec2>> last{{id, held_[id]}};
        held_.erase(id);
        director_->handleTouchesCancel(last);
      }
      break;
  }
}

void Page::cancelTouches() {
  std::vector<std::pair<int, Vec2>> held(held_.begin(), held_.end());
  held_.clear();
  if (!held.empty()) director_->handleTouchesCancel(held);
}

void Page::accelerate(double x, double y, double z) {
  if (background_) return;
  // One sample a frame step, as the desktop's; a flood of samples between two steps keeps the latest few.
  if (accel_.size() >= 8) accel_.pop_front();
  accel_.push_back({x, y, z, 0});
}

void Page::visibility(bool hidden) {
  if (hidden == background_) return;
  background_ = hidden;
  if (hidden) {
    cancelTouches();
    accel_.clear();
    app_.applicationDidEnterBackground();
    saveSettingsIfChanged();
  } else {
    due_ = -1;  // the time spent away is not caught up
    app_.applicationWillEnterForeground();
  }
}

void Page::saveSettingsIfChanged() {
  const std::string path = Settings::getInstance().filePath();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return;
  const long long time = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  if (st.st_size == savedSize_ && time == savedTime_) return;
  savedSize_ = st.st_size;
  savedTime_ = time;
  snugglo_page_save_settings(path.c_str());
}

}  // namespace

int runInBrowser(Application& app, WebOptions options) {
  page = std::make_unique<Page>(app, std::move(options));
  return page->start();
}

}  // namespace engine

// Called by the page's script.
extern "C" {
EMSCRIPTEN_KEEPALIVE void snugglo_web_frame(double ms) {
  if (engine::page) engine::page->frame(ms);
}
// Test pages (?test) step the game by hand, so a run repeats frame for frame.
EMSCRIPTEN_KEEPALIVE void snugglo_web_steps(int n) {
  if (engine::page) engine::page->steps(n);
}
EMSCRIPTEN_KEEPALIVE void snugglo_web_touch(int phase, int id, double x, double y) {
  if (engine::page) engine::page->touch(phase, id, x, y);
}
EMSCRIPTEN_KEEPALIVE void snugglo_web_back() {
  if (engine::page) engine::page->back();
}
EMSCRIPTEN_KEEPALIVE void snugglo_web_motion(double x, double y, double z) {
  if (engine::page) engine::page->accelerate(x, y, z);
}
EMSCRIPTEN_KEEPALIVE void snugglo_web_visibility(int hidden) {
  if (engine::page) engine::page->visibility(hidden != 0);
}
}
