#pragma once
// Runs one scene at a time, steps time in fixed frames, and owns the scheduler and the action manager.
// A frame: main-thread queue, actions, schedules, pending scene switch, drawing, autorelease drain.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"

namespace engine {

class Layer;
class Renderer;
class Scene;

class Director {
 public:
  static Director* getInstance();

  // --- screen
  // The design space (640 x 960). Every scene reads it at creation.
  Size getWinSize() const { return designSize_; }
  Size getVisibleSize() const { return designSize_; }
  // The design resolution is stretched on both axes to fill the window exactly.
  void setDesignResolutionSize(float width, float height) { designSize_ = {width, height}; }
  // The window's size in pixels (what the backend shows).
  void setFrameSize(float width, float height) { frameSize_ = {width, height}; }
  Size getFrameSize() const { return frameSize_; }
  // Window pixel (origin top-left, y down) to design point (origin bottom-left, y up).
  Vec2 convertViewToDesign(Vec2 viewPixel) const;
  void setAnimationInterval(double seconds) { interval_ = seconds; }
  double getAnimationInterval() const { return interval_; }
  void setDisplayStats(bool on) { displayStats_ = on; }
  bool isDisplayStats() const { return displayStats_; }

  // --- scenes
  void runWithScene(Scene* scene);
  // Takes effect at the end of the current frame's updates. A transition scene plays first.
  void replaceScene(Scene* scene);
  Scene* getRunningScene() const { return running_; }
  Scene* getNextScene() const { return next_; }
  bool isInTransition() const;

  // --- loop
  // One frame of `interval` seconds (the fixed step).
  void mainLoop() { tick(static_cast<float>(interval_)); }
  void tick(float dt);
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  void end() { ended_ = true; }
  bool isEnded() const { return ended_; }
  uint64_t getTotalFrames() const { return frames_; }
  double getTotalTime() const { return time_; }
  void setRenderer(Renderer* r) { renderer_ = r; }
  Renderer* getRenderer() const { return renderer_; }
  // Draws the running scene into the renderer now (also done by every tick when a renderer is set).
  void drawScene();
  // Draws the running scene into `renderer` once (screenshots, headless runs that draw on demand).
  void drawScene(Renderer& renderer);

  Scheduler& getScheduler() { return scheduler_; }
  ActionManager& getActionManager() { return actions_; }

  // --- input, in design points. Touch ids identify fingers between the phases.
  void handleTouchesBegin(const std::vector<std::pair<int, Vec2>>& touches);
  void handleTouchesMove(const std::vector<std::pair<int, Vec2>>& touches);
  void handleTouchesEnd(const std::vector<std::pair<int, Vec2>>& touches);
  void handleTouchesCancel(const std::vector<std::pair<int, Vec2>>& touches);
  void handleKeyBack();
  void handleAcceleration(const Acceleration& a);

  // Drops every scene, action and schedule and restores the defaults (tests and the runner).
  void reset();
  // At the process's exit: ends the running scene, drains the autorelease pool until nothing more
  // comes back to it, and empties the picture caches, so every object the game made is freed.
  void purge();

 private:
  Director() = default;
  void setNextScene();
  enum class Phase { Began, Moved, Ended, Cancelled };
  void dispatchTouches(Phase phase, const std::vector<std::pair<int, Vec2>>& touches);
  std::vector<Layer*> inputLayers() const;

  Size designSize_{640, 960};
  Size frameSize_{640, 960};
  double interval_ = 1.0 / 60.0;
  bool displayStats_ = false;
  Scene* running_ = nullptr;  // retained
  uint64_t sceneSerial_ = 0;  // counts the scenes that became the running one
  Scene* next_ = nullptr;     // retained
  bool animating_ = true;
  bool ended_ = false;
  uint64_t frames_ = 0;
  double time_ = 0;
  Renderer* renderer_ = nullptr;
  Scheduler scheduler_;
  ActionManager actions_;
  std::vector<std::pair<int, Touch*>> touches_;  // retained, by id
};

}  // namespace engine
