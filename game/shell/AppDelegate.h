#pragma once
// The game's application object: start-up and the two background/foreground calls.
#include "engine/core/Application.h"

class AppDelegate : public engine::Application {
 public:
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;
};
