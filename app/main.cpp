// The game binary: a desktop window, or --headless at a fixed 1/60 s step, optionally playing a script.
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/DamageCheck.h"
#include "app/DemoScene.h"
#include "app/Dump.h"
#include "app/ScriptRunner.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/backends/sdl/SdlBackend.h"
#include "engine/core/Random.h"
#include "engine/render/Compositor.h"
#include "engine/resources/PngWriter.h"
#include "engine/resources/FileUtils.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/settings/Settings.h"
#include "host/Host.h"
#include "host/ScriptHooks.h"
#include "host/desktop/DesktopHost.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/SceneFlow.h"
#include "game/frontend/SelectionScene.h"

namespace {

struct Options {
  bool headless = false;
  std::string script, data, assets, scene, out;
  long seed = 0;
  bool seedGiven = false;
  long frames = -1;
  long patient = 0;  // 0: whatever a fresh start selects
  std::vector<std::pair<std::string, std::string>> settings;  // --set KEY=VALUE, in order
  bool checkDamage = false;
  bool spanOnly = false;  // screenshots drawn by the compositor's own span path, as in the web build
  bool listScenes = false;
};

void usage(FILE* to) {
  std::fprintf(to,
               "usage: snugglo [--headless] [--script FILE] [--scene CLASS] [--seed N] [--data DIR]\n"
               "               [--assets DIR] [--out DIR] [--frames N] [--patient N] [--set KEY=VALUE]...\n"
               "               [--check-damage] [--span-only]\n"
               "       snugglo --list-scenes   (every screen class --scene takes, one a line)\n");
}

bool parseArgs(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& into) {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "snugglo: %s needs a value\n", a.c_str());
        return false;
      }
      into = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") o.headless = true;
    else if (a == "--check-damage") o.checkDamage = true;
    else if (a == "--span-only") o.spanOnly = true;
    else if (a == "--list-scenes") o.listScenes = true;
    else if (a == "--script") { if (!value(o.script)) return false; }
    else if (a == "--scene") { if (!value(o.scene)) return false; }
    else if (a == "--data") { if (!value(o.data)) return false; }
    else if (a == "--assets") { if (!value(o.assets)) return false; }
    else if (a == "--out") { if (!value(o.out)) return false; }
    else if (a == "--patient") {
      if (!value(v)) return false;
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      if (!end || *end || n < 1 || n > 7) {
        std::fprintf(stderr, "snugglo: --patient takes a patient number from 1 to 7, not '%s'\n", v.c_str());
        return false;
      }
      o.patient = n;
    } else if (a == "--set") {
      if (!value(v)) return false;
      const size_t eq = v.find('=');
      if (eq == std::string::npos || eq == 0) {
        std::fprintf(stderr, "snugglo: --set takes KEY=VALUE, not '%s'\n", v.c_str());
        return false;
      }
      o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
    } else if (a == "--seed" || a == "--frames") {
      if (!value(v)) return false;
      char* end = nullptr;
      long n = std::strtol(v.c_str(), &end, 10);
      if (!end || *end || n < 0) {
        std::fprintf(stderr, "snugglo: %s takes a non-negative whole number, not '%s'\n", a.c_str(), v.c_str());
        return false;
      }
      if (a == "--seed") { o.seed = n; o.seedGiven = true; }
      else o.frames = n;
    } else if (a == "--help" || a == "-h") { usage(stdout); std::exit(0); }
    else {
      std::fprintf(stderr, "snugglo: unknown option '%s'\n", a.c_str());
      usage(stderr);
      return false;
    }
  }
  return true;
}

// --set: true/false are saved as a bool, a whole number as an int, anything else as text.
void writeSettings(const std::vector<std::pair<std::string, std::string>>& settings) {
  engine::Settings& store = engine::Settings::getInstance();
  for (const auto& [key, value] : settings) {
    char* end = nullptr;
    errno = 0;
    const long n = std::strtol(value.c_str(), &end, 10);
    if (value == "true" || value == "false") store.setBoolForKey(key, value == "true");
    else if (!value.empty() && *end == '\0' && errno == 0 && n >= INT_MIN && n <= INT_MAX)
      store.setIntegerForKey(key, static_cast<int>(n));
    else store.setStringForKey(key, value);
  }
  store.flush();
}

void registerScenes() {
  game::registerGameScenes();
  // The engine's own demo stays available for the runner's language tests.
  engine::SceneRegistry::getInstance().add("DemoScene", &app::DemoScene::scene);
}

int runHeadless(const Options& o, engine::Application& application) {
  engine::Director* d = engine::Director::getInstance();
  // Headless runs never launch a browser: links are checked and recorded only.
  host::DesktopHostOptions hostOptions;
  hostOptions.launchLink = nullptr;
  // Nor do they fill the user's pictures folder: the gallery is a folder beside the run's settings.
  hostOptions.picturesDir = engine::Settings::getInstance().getDirectory() + "/gallery";
  host::DesktopHost desktopHost(std::move(hostOptions));
  host::setCurrentHost(&desktopHost);
  struct Uninstall {
    ~Uninstall() { host::setCurrentHost(nullptr); }
  } uninstall;
  // However the run ends, the game's objects are freed while the host they may call is still there.
  struct Purge {
    ~Purge() { engine::Director::getInstance()->purge(); }
  } purge;
  host::hostScriptBegin();

  app::RunnerHooks hooks;
  hooks.application = &application;
  hooks.host = host::hostScriptCommand;
  hooks.expectHostCall = host::hostExpectCall;
  hooks.hostCallsJson = host::hostCallsJson;
  hooks.countHostCalls = host::hostCountCalls;
  hooks.everyFrame = [&desktopHost](float dt) { desktopHost.update(dt); };
  hooks.seed = static_cast<uint32_t>(o.seed);
  hooks.startScene = o.scene;
  hooks.restart = [&o, &application] {
    if (!o.scene.empty()) engine::Director::getInstance()->runWithScene(engine::SceneRegistry::getInstance().create(o.scene));
    else application.applicationDidFinishLaunching();
  };
  // Headless runs draw only when a picture is asked for: the frames between need no pixels.
  engine::Compositor compositor(640, 960);
  if (o.spanOnly) compositor.setPathPolicy(engine::Compositor::PathPolicy::SpanOnly);
  hooks.screenshot = [&compositor, d](const std::string& path, std::string& error) {
    d->drawScene(compositor);
    if (!engine::writePng(path, compositor.width(), compositor.height(), compositor.pixels())) {
      error = "cannot write the screenshot " + path;
      return false;
    }
    return true;
  };

  // Every frame drawn with damage and in full, compared (see DamageCheck.h).
  std::unique_ptr<app::DamageCheck> damageCheck;
  if (o.checkDamage) {
    damageCheck = std::make_unique<app::DamageCheck>();
    d->setRenderer(damageCheck.get());
  }
  struct Unset {
    engine::Director* d;
    ~Unset() { d->setRenderer(nullptr); }
  } unset{d};
  const auto damageStatus = [&damageCheck](int status) {
    if (!damageCheck) return status;
    const auto& stats = damageCheck->damageStats();
    if (damageCheck->framesDiffering() == 0) {
      std::fprintf(stderr, "damage: %llu frames equal to a full redraw (%llu unchanged, %llu redrawn whole, %.1f%% of the pixels recomposited)\n",
                   static_cast<unsigned long long>(damageCheck->framesChecked()),
                   static_cast<unsigned long long>(stats.unchangedFrames), static_cast<unsigned long long>(stats.fullFrames),
                   stats.frames ? 100.0 * static_cast<double>(stats.damagedPixels) / (static_cast<double>(stats.frames) * 640 * 960) : 0.0);
      return status;
    }
    std::fprintf(stderr, "damage: %llu of %llu frames differ from a full redraw; %s\n",
                 static_cast<unsigned long long>(damageCheck->framesDiffering()),
                 static_cast<unsigned long long>(damageCheck->framesChecked()), damageCheck->firstDifference().c_str());
    return 3;
  };

  std::string scriptText;
  if (!o.script.empty()) {
    std::ifstream f(o.script, std::ios::binary);
    if (!f) {
      std::fprintf(stderr, "snugglo: cannot read script %s\n", o.script.c_str());
      return 2;
    }
    std::ostringstream s;
    s << f.rdbuf();
    scriptText = s.str();
  }
  app::ScriptRunner runner(hooks);
  std::string error;
  if (!runner.parse(scriptText, error)) {
    std::fprintf(stderr, "%s: %s\n", o.script.c_str(), error.c_str());
    return 2;
  }

  if (!o.scene.empty()) {
    engine::Scene* s = engine::SceneRegistry::getInstance().create(o.scene);
    if (!s) {
      std::fprintf(stderr, "snugglo: no scene class '%s'\n", o.scene.c_str());
      return 2;
    }
    d->runWithScene(s);
  } else if (!application.applicationDidFinishLaunching()) {
    std::fprintf(stderr, "snugglo: the application did not start\n");
    return 1;
  }
  // The first frame builds nothing new but lets the first scene's enter run its actions' first step.
  runner.frame();
  if (o.script.empty()) {
    runner.frames(o.frames >= 0 ? static_cast<int>(o.frames) : 180);
    return damageStatus(0);
  }
  const int status = runner.run();
  if (d->isEnded()) std::fprintf(stderr, "runner: the application has ended\n");
  return damageStatus(status);
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!parseArgs(argc, argv, o)) return 2;
  // Paths given on the command line are the caller's; --out only moves what the script writes.
  for (std::string* path : {&o.script, &o.data, &o.assets})
    if (!path->empty()) *path = std::filesystem::absolute(*path).string();
  if (!o.out.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(o.out, ec);
    std::filesystem::current_path(o.out, ec);
    if (ec) {
      std::fprintf(stderr, "snugglo: cannot use %s as the output folder\n", o.out.c_str());
      return 2;
    }
  }
  // Headless runs are always seeded (0 unless given, the generator's own start), so they repeat exactly.
  if (o.seedGiven || o.headless) engine::seedRandom(static_cast<uint32_t>(o.seed));
  if (!o.data.empty()) engine::Settings::getInstance().setDirectory(o.data);
  if (!o.settings.empty()) writeSettings(o.settings);
  if (!o.assets.empty()) engine::FileUtils::getInstance().addSearchPath(o.assets, true);
  registerScenes();
  if (o.listScenes) {
    for (const std::string& name : engine::SceneRegistry::getInstance().names()) std::printf("%s\n", name.c_str());
    return 0;
  }
  // Set before the first screen is made, so a stage opened with --scene shows its own patient.
  if (o.patient) SelectionScene::characterseleted = static_cast<int>(o.patient);

  AppDelegate application;
  if (o.headless) return runHeadless(o, application);
  if (!o.script.empty() || !o.scene.empty() || o.frames >= 0 || o.checkDamage || o.spanOnly) {
    std::fprintf(stderr, "snugglo: --script, --scene, --frames, --check-damage and --span-only need --headless\n");
    return 2;
  }
  host::DesktopHost desktopHost{host::DesktopHostOptions{}};
  host::setCurrentHost(&desktopHost);
  engine::SdlOptions window;
  window.everyFrame = [&desktopHost](float dt) { desktopHost.update(dt); };
  const int status = engine::runWindow(application, window);
  engine::Director::getInstance()->purge();
  host::setCurrentHost(nullptr);
  return status;
}
