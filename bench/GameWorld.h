/*
 * Building a GameWorld replaces process-wide state: the director's scene, the random seed, the
 * settings folder, the audio engine and the current host. Two must therefore not be alive at once.
 * After that the caller alternates touches, which go straight to the director, with frames(),
 * which moves host and game on together.
 */
#pragma once
// A headless game for the benchmarks: fresh director, settings in a temporary folder, a recording
// sound engine and the desktop host answering from the seeded engine source, one screen opened.
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/settings/Settings.h"
#include "game/frontend/SelectionScene.h"
#include "game/shell/SceneFlow.h"
#include "host/Host.h"
#include "host/desktop/DesktopHost.h"

namespace bench {

inline constexpr float kFrame = 1.0f / 60;

class GameWorld {
 public:
  GameWorld(const std::string& screen, uint32_t seed, int patient = 1) {
    namespace fs = std::filesystem;
    engine::Director::getInstance()->reset();
    engine::Director::getInstance()->setRenderer(nullptr);
    engine::seedRandom(seed);
    // The process id keeps parallel runs apart, but worlds built in turn by one process share this
    // path, so an earlier one's files are removed first.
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
    // Set before create(), so a screen that reads the choice while being built gets this patient.
    SelectionScene::characterseleted = patient;
    engine::Director::getInstance()->runWithScene(engine::SceneRegistry::getInstance().create(screen));
    frames(1);
  }
  ~GameWorld() {
    // The reset comes first, while the host that the game's objects may call is still installed;
    // host_ itself is freed only after this body ends.
    engine::Director::getInstance()->reset();
    host::setCurrentHost(nullptr);
    std::filesystem::remove_all(dir_);
  }
  GameWorld(const GameWorld&) = delete;
  GameWorld& operator=(const GameWorld&) = delete;

  // Each pass gives the host 1/60 s, so frames(60) is one second of host time; zero or less does
  // nothing.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      host_->update(kFrame);
      engine::Director::getInstance()->mainLoop();
      // The recording sound engine keeps every call; a long game would otherwise grow it for nothing.
      static_cast<engine::RecordingAudioEngine&>(engine::AudioEngine::getInstance()).clearCalls();
      host_->clearCalls();
    }
  }
  void press(engine::Vec2 p) { engine::Director::getInstance()->handleTouchesBegin({{0, p}}); }
  void move(engine::Vec2 p) { engine::Director::getInstance()->handleTouchesMove({{0, p}}); }
  void release(engine::Vec2 p) { engine::Director::getInstance()->handleTouchesEnd({{0, p}}); }
  // No frame follows the release, so call frames() to step whatever the tap started.
  void tap(engine::Vec2 p) {
    press(p);
    frames(1);
    release(p);
  }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<host::DesktopHost> host_;
};

}  // namespace bench
