#pragma once
// The game's application object: the platform glue creates one and forwards the three lifecycle calls.
namespace engine {

class Application {
 public:
  virtual ~Application() = default;
  // Sets up the director and runs the first scene; false aborts the start.
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
