#include "app/Monkey.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/ScriptRunner.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Transition.h"

#if defined(__SANITIZE_ADDRESS__) && __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define SNUGGLO_HAVE_DEATH_CALLBACK 1
#else
#include <csignal>
#endif
#include <unistd.h>

namespace app {
namespace {

using engine::Director;
using engine::Vec2;

// Longer than any screen keeps its touches off on purpose (star fly-back, transitions, dialogs).
constexpr int kStuckFrames = 60 * 30;

// Written before every event, so that a crash or a sanitizer report ends with the way to repeat it.
char g_where[192] = "";

// write(2) only: this runs inside a signal handler or the sanitizer's report.
void printWhere() {
  if (g_where[0]) {
    ssize_t ignored = ::write(2, g_where, std::strlen(g_where));
    (void)ignored;
  }
}

#ifdef SNUGGLO_HAVE_DEATH_CALLBACK
void installCrashNote() {
  static bool done = false;
  if (!done) __sanitizer_set_death_callback(&printWhere);
  done = true;
}
#else
void onCrash(int sig) {
  printWhere();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}
void installCrashNote() {
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, &onCrash);
}
#endif

void touch(void (Director::*phase)(const std::vector<std::pair<int, Vec2>>&), int id, float x, float y) {
  (Director::getInstance()->*phase)({{id, Vec2(x, y)}});
}

}  // namespace

Monkey::Monkey(ScriptRunner& runner, const RunnerHooks& hooks, uint32_t seed)
    : runner_(runner), hooks_(hooks), seed_(seed), state_(0x9E3779B97F4A7C15ull ^ seed) {}

// splitmix64: the same numbers on every platform and library, unlike the standard distributions.
uint32_t Monkey::next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

bool Monkey::takesInput() const {
  const engine::Scene* s = Director::getInstance()->getRunningScene();
  if (!s || s->isTransition()) return false;
  std::vector<const engine::Node*> stack{s};
  while (!stack.empty()) {
    const engine::Node* n = stack.back();
    stack.pop_back();
    if (auto* l = dynamic_cast<const engine::Layer*>(n))
      if (l->isRunning() && (l->isTouchEnabled() || l->isKeypadEnabled())) return true;
    for (const engine::Node* c : n->getChildren()) stack.push_back(c);
  }
  return false;
}

bool Monkey::frames(int n) {
  Director* d = Director::getInstance();
  for (int i = 0; i < n; ++i) {
    restartIfEnded();
    runner_.frame();
    ++frames_;
    if (!d->isAnimating() || takesInput()) {
      inputless_ = 0;
    } else if (++inputless_ > kStuckFrames) {
      stuck_ = "no layer of " + engine::sceneClassName(d->getRunningScene()) +
               " has taken a touch or the back key for 30 s";
      return false;
    }
  }
  return true;
}

void Monkey::restartIfEnded() {
  Director* d = Director::getInstance();
  // The child closed the game: it is opened again, as on a phone.
  if (d->isEnded()) restart();
}

void Monkey::restart() {
  if (!hooks_.restart) return;
  held_ = 0;
  inputless_ = 0;
  awayEvents_ = 0;
  Director::getInstance()->reset();
  hooks_.restart();
  ++restarts_;
}

void Monkey::comeBackHome() {
  constexpr long kAwayEvents = 60;
  if (hooks_.startScene.empty()) return;
  const engine::Scene* s = Director::getInstance()->getRunningScene();
  if (s && !s->isTransition() && engine::sceneClassName(s) == hooks_.startScene) awayEvents_ = 0;
  else if (++awayEvents_ > kAwayEvents) restart();
}

bool Monkey::aimAtNode(float& x, float& y) {
  // Every node on the screen that could be seen: visible itself and all its parents, with an area.
  std::vector<Vec2> centres;
  engine::Scene* s = Director::getInstance()->getRunningScene();
  if (auto* t = dynamic_cast<engine::TransitionScene*>(s)) s = t->getInScene();
  if (!s) return false;
  std::vector<engine::Node*> stack{s};
  const engine::Size win = Director::getInstance()->getWinSize();
  while (!stack.empty()) {
    engine::Node* n = stack.back();
    stack.pop_back();
    if (!n->isVisible()) continue;
    const engine::Rect box = n->getWorldBoundingBox();
    const Vec2 c = box.center();
    if (box.size.width > 0 && box.size.height > 0 && c.x >= 0 && c.y >= 0 && c.x <= win.width && c.y <= win.height)
      centres.push_back(c);
    for (engine::Node* child : n->getChildren()) stack.push_back(child);
  }
  if (centres.empty()) return false;
  const Vec2 c = centres[static_cast<size_t>(below(static_cast<int>(centres.size())))];
  x = c.x;
  y = c.y;
  return true;
}

void Monkey::anywhere(float& x, float& y) {
  // A little beyond the edges too: fingers slide off the screen.
  const engine::Size win = Director::getInstance()->getWinSize();
  x = between(-20, win.width + 20);
  y = between(-20, win.height + 20);
}

bool Monkey::tap(float x, float y) {
  touch(&Director::handleTouchesBegin, 0, x, y);
  if (!frames(1 + below(3))) return false;
  touch(&Director::handleTouchesEnd, 0, x, y);
  return true;
}

bool Monkey::drag(float x0, float y0, float x1, float y1, int steps) {
  touch(&Director::handleTouchesBegin, 0, x0, y0);
  // Now and then the drag is cut short by the back key or a trip to the background.
  const int interrupt = below(20) == 0 ? below(steps) : -1;
  for (int k = 1; k <= steps; ++k) {
    if (!frames(1)) return false;
    const float t = static_cast<float>(k) / static_cast<float>(steps);
    touch(&Director::handleTouchesMove, 0, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t);
    if (k == interrupt) {
      if (below(2)) Director::getInstance()->handleKeyBack();
      else if (!visitBackground()) return false;
    }
  }
  if (below(10) == 0) touch(&Director::handleTouchesCancel, 0, x1, y1);
  else touch(&Director::handleTouchesEnd, 0, x1, y1);
  return true;
}

void Monkey::hold(float x, float y) {
  if (held_ == 2) releaseHeld(below(2) == 0);
  ++held_;
  touch(&Director::handleTouchesBegin, held_, x, y);
}

void Monkey::releaseHeld(bool cancel) {
  for (; held_ > 0; --held_) {
    float x, y;
    anywhere(x, y);
    touch(cancel ? &Director::handleTouchesCancel : &Director::handleTouchesEnd, held_, x, y);
  }
}

void Monkey::shake() {
  Director* d = Director::getInstance();
  for (int i = 0; i < 8; ++i) {
    engine::Acceleration a;
    a.x = between(-2, 2);
    a.y = between(-2, 2);
    a.z = between(-2, 2);
    a.timestamp = d->getTotalTime();
    d->handleAcceleration(a);
    if (!frames(1)) return;
  }
}

bool Monkey::visitBackground() {
  if (!hooks_.application) return true;
  hooks_.application->applicationDidEnterBackground();
  const bool ok = frames(below(120));
  hooks_.application->applicationWillEnterForeground();
  return ok;
}

void Monkey::hostCallBack() {
  if (!hooks_.host) return;
  // Only what the host may send on its own: a video's end, a failed advert, an advert loaded.
  static const std::vector<std::vector<std::string>> calls = {
      {"video-complete"}, {"video-fail", "0"}, {"video-fail", "3"}, {"ad-loaded", "interstitial"}};
  std::string ignored;  // video-complete with no video playing is refused, as the host would not send it
  hooks_.host(calls[static_cast<size_t>(below(static_cast<int>(calls.size())))], ignored);
}

bool Monkey::run(long events, std::string& problem) {
  installCrashNote();
  stuck_.clear();
  const bool ok = [&] {
    for (long e = 0; e < events; ++e) {
      std::snprintf(g_where, sizeof g_where, "monkey: failed at event %ld of %ld with seed %u (repeat: monkey %ld %u)\n",
                    e + 1, events, seed_, events, seed_);
      restartIfEnded();
      comeBackHome();
      float x, y, x1, y1;
      const double r = unit();
      bool fine = true;
      if (r < 0.50) {
        // Aimed at a node's centre, so buttons, tools and targets really get pressed and dragged.
        if (!aimAtNode(x, y)) anywhere(x, y);
        if (below(4) < 3) {
          fine = tap(x, y);
        } else {
          anywhere(x1, y1);
          fine = drag(x, y, x1, y1, 2 + below(40));
        }
      } else if (r < 0.68) {
        anywhere(x, y);
        fine = tap(x, y);
      } else if (r < 0.78) {
        anywhere(x, y);
        anywhere(x1, y1);
        fine = drag(x, y, x1, y1, 2 + below(60));
      } else if (r < 0.82) {
        if (below(2) == 0 || !aimAtNode(x, y)) anywhere(x, y);
        hold(x, y);
      } else if (r < 0.86) {
        Director::getInstance()->handleKeyBack();
      } else if (r < 0.89) {
        shake();
      } else if (r < 0.92) {
        fine = visitBackground();
      } else if (r < 0.95) {
        hostCallBack();
      } else {
        fine = frames(12 + below(170));
      }
      if (!fine || !frames(1 + below(6))) return false;
    }
    releaseHeld(false);
    return frames(60);
  }();
  if (!ok) {
    problem = stuck_ + "; seed " + std::to_string(seed_) + " (repeat: monkey " + std::to_string(events) + " " +
              std::to_string(seed_) + ")";
  }
  g_where[0] = '\0';
  return ok;
}

}  // namespace app
