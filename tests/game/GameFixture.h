#pragma once
// A clean game world per test: fresh director, settings in a temporary folder, a recording sound engine
// and a desktop host that launches nothing. Drive it like a player: open a screen, tap, wait, look.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Sprite.h"
#include "engine/settings/Settings.h"
#include "game/shell/SceneFlow.h"
#include "host/Host.h"
#include "host/ScriptHooks.h"
#include "host/desktop/DesktopHost.h"

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    engine::Director::getInstance()->reset();
    engine::seedRandom(0);
    dataDir_ = fs::temp_directory_path() / ("snugglo-test-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dataDir_);
    fs::create_directories(dataDir_);
    engine::Settings::getInstance().setDirectory(dataDir_.string());
    engine::AudioEngine::setInstance(std::make_unique<engine::RecordingAudioEngine>());
    host::DesktopHostOptions options;
    options.dataDir = dataDir_.string();
    options.picturesDir = (dataDir_ / "pictures").string();
    options.launchLink = nullptr;
    desktopHost_ = std::make_unique<host::DesktopHost>(std::move(options));
    host::setCurrentHost(desktopHost_.get());
    host::hostScriptBegin();
    game::registerGameScenes();
  }

  void TearDown() override {
    engine::Director::getInstance()->reset();
    host::setCurrentHost(nullptr);
    desktopHost_.reset();
    std::filesystem::remove_all(dataDir_);
  }

  // Starts `className` as the running screen and runs its first frame.
  void open(const std::string& className) {
    engine::Scene* s = engine::SceneRegistry::getInstance().create(className);
    ASSERT_NE(s, nullptr) << className << " is not registered";
    engine::Director::getInstance()->runWithScene(s);
    frames(1);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      desktopHost_->update(1.0f / 60);
      engine::Director::getInstance()->mainLoop();
    }
  }
  void wait(double seconds) { frames(static_cast<int>(std::lround(seconds * 60))); }

  void press(engine::Vec2 p) { engine::Director::getInstance()->handleTouchesBegin({{0, p}}); }
  void move(engine::Vec2 p) { engine::Director::getInstance()->handleTouchesMove({{0, p}}); }
  void release(engine::Vec2 p) { engine::Director::getInstance()->handleTouchesEnd({{0, p}}); }
  // Press, one frame, release: as the runner's tap.
  void tap(engine::Vec2 p) {
    press(p);
    frames(1);
    release(p);
  }
  void tap(const std::string& name) { tap(centreOf(name)); }
  // Down at a, one move per frame along the line, up at b.
  void drag(engine::Vec2 a, engine::Vec2 b, double seconds) {
    const int n = std::max(1, static_cast<int>(std::lround(seconds * 60)));
    press(a);
    for (int i = 1; i <= n; ++i) {
      frames(1);
      move(a + (b - a) * (static_cast<float>(i) / static_cast<float>(n)));
    }
    release(b);
  }

  engine::Scene* running() const { return engine::Director::getInstance()->getRunningScene(); }
  std::string screen() const { return engine::sceneClassName(running()); }
  // The first node with that name in the running scene (visible only, if asked).
  engine::Node* node(const std::string& name, bool visibleOnly = false) const {
    engine::Scene* s = running();
    return s ? s->findByName(name, visibleOnly) : nullptr;
  }
  engine::Vec2 centreOf(const std::string& name) const {
    engine::Node* n = node(name, true);
    EXPECT_NE(n, nullptr) << "no visible node " << name;
    return n ? n->getWorldBoundingBox().center() : engine::Vec2();
  }

  engine::RecordingAudioEngine& audio() const {
    return static_cast<engine::RecordingAudioEngine&>(engine::AudioEngine::getInstance());
  }
  // True when `path` was played as an effect since the last clearCalls().
  bool played(const std::string& path) const {
    for (const auto& c : audio().calls())
      if (c.method == "playEffect" && c.path == path) return true;
    return false;
  }
  bool hostCalled(const std::string& method, const std::string* arg = nullptr) const {
    std::string found;
    return host::hostExpectCall(method, arg, found);
  }
  host::DesktopHost& desktopHost() { return *desktopHost_; }
  engine::Settings& settings() const { return engine::Settings::getInstance(); }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<host::DesktopHost> desktopHost_;
};
