#pragma once
// A headless game for benchmarks: settings in a fresh temporary folder, the recording sound engine, the
// desktop host answering from the seeded engine source, every game scene registered, and one screen
// running. Frames step at 1/60 s with the host's work, as in a real run.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/settings/Settings.h"
#include "game/shell/SceneFlow.h"
#include "host/Host.h"
#include "host/desktop/DesktopHost.h"

namespace bench {

class BenchGame {
 public:
  static constexpr float kFrame = 1.0f / 60;

  BenchGame(const std::string& sceneClass, uint32_t seed) {
    namespace fs = std::filesystem;
    // Without the pictures a screen draws nothing and times far too fast: refuse rather than mislead.
    if (!fs::is_directory(SNUGGLO_ASSET_DIR)) {
      std::fprintf(stderr, "engine_bench: the game's assets are not in %s (build the \"assets\" target)\n", SNUGGLO_ASSET_DIR);
      std::exit(2);
    }
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->setRenderer(nullptr);
    engine::seedRandom(seed);
    dir_ = fs::temp_directory_path() / ("snugglo-bench-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    engine::Settings::getInstance().setDirectory(dir_.string());
    engine::AudioEngine::setInstance(std::make_unique<engine::RecordingAudioEngine>());
    host::DesktopHostOptions options;
    options.dataDir = dir_.string();
    options.picturesDir = (dir_ / "pictures").string();
    options.launchLink = nullptr;
    host_ = std::make_unique<host::DesktopHost>(std::move(options));
    host::setCurrentHost(host_.get());
    game::registerGameScenes();
    engine::Director::getInstance()->runWithScene(engine::SceneRegistry::getInstance().create(sceneClass));
  }
  ~BenchGame() {
    engine::Director::getInstance()->reset();
    host::setCurrentHost(nullptr);
    std::filesystem::remove_all(dir_);
  }
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      host_->update(kFrame);
      engine::Director::getInstance()->mainLoop();
      // The recording sound engine keeps every call; a long game would otherwise grow it for nothing.
      static_cast<engine::RecordingAudioEngine&>(engine::AudioEngine::getInstance()).clearCalls();
      host_->clearCalls();
    }
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<host::DesktopHost> host_;
};

}  // namespace bench
