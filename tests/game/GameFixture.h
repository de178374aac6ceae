#pragma once
// A clean game world per test: fresh director, settings in a temporary folder, a recording sound engine
// and a desktop host that launches nothing. Drive it like a player: open a screen, tap, wait, look.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"
#include "engine/settings/Settings.h"
#include "game/frontend/SelectionScene.h"
#include "game/frontend/StoryDialogueScene.h"
#include "game/minigames/MinigamesDialogueScene.h"
#include "game/shell/ALX.h"
#include "game/shell/SceneFlow.h"
#include "host/Host.h"
#include "host/ScriptHooks.h"
#include "host/desktop/DesktopHost.h"

// One row of a screen's layout table: where a named node sits and how it shows at that moment.
struct Placed {
  std::string name;
  const char* texture;  // nullptr: not checked, and the node need not be a sprite
  engine::Vec2 at;      // kAnyPlace: not checked
  int z;
  std::optional<float> scale = std::nullopt;  // along x; nullopt: not checked, as below
  std::optional<bool> visible = std::nullopt;
  std::optional<int> tag = std::nullopt;
};
inline constexpr engine::Vec2 kAnyPlace{std::numeric_limits<float>::quiet_NaN(),
                                        std::numeric_limits<float>::quiet_NaN()};

// The pieces the catch-fruits kit builds around a game (catch fruits, whack pets), as they stand at
// the start.
inline std::vector<Placed> fruitsKitLayout() {
  return {
      {"bannerBackdrop", "fruitsminigame/admob-banner_bg.jpg", {320, 960}, 3, 1, true},
      {"closeButton", "selectionscene/characterunlock/close_btn.png", {588.5458f, 803.3404f}, 1, 1, true},
      {"winBackdrop", "selectionscene/characterunlock/black_bg.png", {320, 480}, 3, 1, false},
      {"starCounter", "selectionscene/total stars_hud_bg.png", {321.69348f, 798}, 5, 0, true},
      {"plusButton", "selectionscene/plus_btn.png", {153.74188f, 33.84955f}, 1, 1, false},
      {"greatJobDialog", "fruitsminigame/great_job_diag.png", {320, 410}, 4, 0, true},
  };
}

// Remembers the colours of the full-screen fills a frame draws (the transitions' colour sheets).
class FillRecorder : public engine::Renderer {
 public:
  void drawTexture(const engine::Texture2D*, const engine::Rect&, const engine::Affine&, engine::Color4B,
                   engine::BlendFunc, bool, bool) override {}
  void fillRect(const engine::Rect&, const engine::Affine&, engine::Color4B color, engine::BlendFunc) override {
    fills.push_back(color);
  }
  void pushScissor(const engine::Rect&) override {}
  void popScissor() override {}
  std::vector<engine::Color4B> fills;
};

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
    // The screens' tests check the host calls their buttons make; the grown-ups' gate before those
    // that leave the game has its own tests, which switch it back on.
    engine::Settings::getInstance().setBoolForKey("parentalGate", false);
    engine::AudioEngine::setInstance(std::make_unique<engine::RecordingAudioEngine>());
    host::DesktopHostOptions options;
    options.dataDir = dataDir_.string();
    options.picturesDir = (dataDir_ / "pictures").string();
    options.launchLink = nullptr;
    desktopHost_ = std::make_unique<host::DesktopHost>(std::move(options));
    host::setCurrentHost(desktopHost_.get());
    host::hostScriptBegin();
    ALX::sharedALX()->forget();
    game::registerGameScenes();
  }

  void TearDown() override {
    // The screens pass the chosen patient, the stage and the hub's way back on in statics: every test
    // leaves them as a first start has them, and drops any log sink it set.
    engine::setLogSink(nullptr);
    SelectionScene::characterseleted = 1;
    SelectionScene::flagnextpatient = false;
    StoryDialogueScene::SCENETAG = 1;
    MinigamesDialogueScene::flagselection = false;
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

  engine::Sprite* sprite(const std::string& name) const { return static_cast<engine::Sprite*>(node(name)); }
  // The running screen's layer, as its class.
  template <class Screen>
  Screen* screenAs() const {
    return running() ? dynamic_cast<Screen*>(running()->getChildren().front()) : nullptr;
  }
  // How often `path` was played as an effect since the last clearCalls().
  int timesPlayed(const std::string& path) const {
    int n = 0;
    for (const auto& c : audio().calls())
      if (c.method == "playEffect" && c.path == path) ++n;
    return n;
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
  // What the settings file on disk holds under `key` ("<absent>", or "<unreadable>" for a broken file):
  // tells a value that was flushed from one that only sits in memory.
  std::string onDisk(const std::string& key) const {
    std::ifstream in(settings().filePath());
    if (!in) return "<absent>";
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, engine::Settings::Entry> entries;
    if (!engine::Settings::parse(text.str(), entries)) return "<unreadable>";
    auto it = entries.find(key);
    return it == entries.end() ? "<absent>" : it->second.value;
  }

  // Checks every row of a layout table: position within 0.01, scale within `scaleTolerance` (a test
  // passes a looser one where a node pulses from the first frame). A missing node, or one that is no
  // sprite where a texture is named, is fatal: wrap the call in ASSERT_NO_FATAL_FAILURE when the test
  // goes on to use the nodes.
  void expectLayout(const std::vector<Placed>& rows, double scaleTolerance = 0.001) const {
    for (const Placed& e : rows) {
      SCOPED_TRACE(e.name);
      engine::Node* n = node(e.name);
      ASSERT_NE(n, nullptr);
      if (e.texture) {
        auto* s = dynamic_cast<engine::Sprite*>(n);
        ASSERT_NE(s, nullptr) << "not a sprite";
        EXPECT_EQ(s->getTextureName(), e.texture);
      }
      if (!std::isnan(e.at.x)) {
        EXPECT_NEAR(n->getPositionX(), e.at.x, 0.01);
        EXPECT_NEAR(n->getPositionY(), e.at.y, 0.01);
      }
      EXPECT_EQ(n->getLocalZOrder(), e.z);
      if (e.scale) {
        EXPECT_NEAR(n->getScaleX(), *e.scale, scaleTolerance);
      }
      if (e.visible) {
        EXPECT_EQ(n->isVisible(), *e.visible);
      }
      if (e.tag) {
        EXPECT_EQ(n->getTag(), *e.tag);
      }
    }
  }

  // The mini-games' star burst, waiting unfired in the middle of the screen above the game; null (and a
  // failure) when there is none.
  engine::ParticleSystem* idleStarBurst(float startSize, float endSize) const {
    auto* burst = dynamic_cast<engine::ParticleSystem*>(node("starBurst"));
    EXPECT_NE(burst, nullptr) << "no star burst";
    if (!burst) return nullptr;
    EXPECT_FALSE(burst->isActive());
    EXPECT_EQ(burst->getPosition(), engine::Vec2(320, 480));
    EXPECT_EQ(burst->getLocalZOrder(), 3);
    EXPECT_FLOAT_EQ(burst->getStartSize(), startSize);
    EXPECT_FLOAT_EQ(burst->getEndSize(), endSize);
    return burst;
  }

  // A stage's next button, tapped at `at` while it still fades in: `stage` stays, without a click and
  // without choosing the next stage.
  void expectNextIgnoredWhileFading(engine::Vec2 at, const std::string& stage) {
    tap(at);
    frames(2);
    EXPECT_EQ(screen(), stage);
    EXPECT_EQ(StoryDialogueScene::SCENETAG, 1);
    EXPECT_FALSE(played("sounds/btnsound.mp3"));
  }
  // Taps the fully shown next button at `at`: a click, `stageTag` chosen for the story card, and the
  // button stays shown.
  void tapShownNext(engine::Vec2 at, int stageTag) {
    engine::Node* button = node("nextButton");
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->getOpacity(), 255);
    tap(at);
    EXPECT_TRUE(played("sounds/btnsound.mp3"));
    EXPECT_EQ(StoryDialogueScene::SCENETAG, stageTag);
    EXPECT_EQ(button->getOpacity(), 255);
  }
  // The running transition, one second long, to `className`; null (and a failure) when none runs.
  engine::TransitionScene* transitionTo(const std::string& className) const {
    auto* t = dynamic_cast<engine::TransitionScene*>(running());
    EXPECT_NE(t, nullptr) << "no transition runs";
    if (!t) return nullptr;
    EXPECT_FLOAT_EQ(t->getDuration(), 1);
    EXPECT_EQ(engine::sceneClassName(t->getInScene()), className);
    return t;
  }
  // The running transition slides the story card in from the right; looks 0.3 s in.
  void expectSlideInToStoryCard() {
    engine::TransitionScene* t = transitionTo("StoryDialogueScene");
    ASSERT_NE(t, nullptr);
    wait(0.3);
    EXPECT_GT(t->getInScene()->getPositionX(), 0);
  }
  // The running transition fades through white to the menu, and the menu runs after.
  void expectWhiteFadeToMenu() {
    ASSERT_NE(transitionTo("MenuScene"), nullptr);
    wait(0.5);
    FillRecorder r;
    engine::Director::getInstance()->drawScene(r);
    ASSERT_FALSE(r.fills.empty());
    const engine::Color4B sheet = r.fills.back();
    EXPECT_EQ(sheet, (engine::Color4B{255, 255, 255, sheet.a}));
    EXPECT_GT(sheet.a, 200);
    wait(0.6);
    EXPECT_EQ(screen(), "MenuScene");
  }
  // `className` runs now; in a build without that screen `from` stays and the last line of `log` names
  // it.
  void expectOpenedOrLogged(const std::string& className, const std::string& from,
                            const std::vector<std::string>& log) const {
    if (engine::SceneRegistry::getInstance().has(className)) {
      EXPECT_EQ(screen(), className);
    } else {
      EXPECT_EQ(screen(), from);
      ASSERT_FALSE(log.empty());
      EXPECT_NE(log.back().find(className), std::string::npos);
    }
  }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<host::DesktopHost> desktopHost_;
};
