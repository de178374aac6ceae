// The game on a web page: the page's script has put the saved settings back into /data and the assets
// into /assets before this runs; the browser drives the frames after main returns.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <cstring>

#include "engine/backends/web/WebBackend.h"
#include "engine/core/Random.h"
#include "engine/resources/FileUtils.h"
#include "engine/settings/Settings.h"
#include "game/shell/AppDelegate.h"
#include "game/shell/SceneFlow.h"
#include "host/web/WebHost.h"

int main(int argc, char** argv) {
  // The page passes --seed N from its address (?seed=N), so a test run repeats the native headless one.
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--seed") == 0) engine::seedRandom(static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10)));
  static host::WebHost webHost;
  static AppDelegate application;
  host::setCurrentHost(&webHost);
  engine::Settings::getInstance().setDirectory(engine::kWebDataDir);
  engine::FileUtils::getInstance().addSearchPath("/assets", true);
  game::registerGameScenes();
  // The runtime stays alive after main returns: the animation frames run the game from here on.
  return engine::runInBrowser(application);
}
