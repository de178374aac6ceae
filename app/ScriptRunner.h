#pragma once
// Plays a plain-text script against the running game, one command per line, at the fixed frame step.
// Exit status: 0 all good, 1 an expectation failed, 2 the script itself is wrong.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {
class Application;
class Node;
}  // namespace engine

namespace app {

struct ScriptLine {
  int number = 0;
  std::vector<std::string> words;
};

// Hooks the runner needs from outside the engine core; any left empty makes its commands an error.
struct RunnerHooks {
  engine::Application* application = nullptr;  // background / foreground
  std::function<bool(const std::string& path, std::string& error)> screenshot;
  std::function<bool(const std::vector<std::string>& args, std::string& error)> host;
  std::function<bool(const std::string& method, const std::string* arg, std::string& found)> expectHostCall;
  std::function<std::string()> hostCallsJson;
  std::function<int(const std::string& method, const std::string* arg)> countHostCalls;
  std::function<void(float dt)> everyFrame;  // host-side work that runs with each frame
  // Opens the game again the way this run started it, after the director was reset (the monkey
  // does this when a back press ended the game).
  std::function<void()> restart;
  std::string startScene;  // the screen the run was opened on (--scene), empty for a launch
  uint32_t seed = 0;  // the run's seed: the monkey's when its line names none
};

class ScriptRunner {
 public:
  explicit ScriptRunner(RunnerHooks hooks) : hooks_(std::move(hooks)) {}

  // Splits the script into lines; false with `error` naming the line on a syntax problem.
  bool parse(const std::string& text, std::string& error);
  // Runs the parsed script; returns the exit status.
  int run();

  // One frame of the game at the fixed step.
  void frame();
  void frames(int n);

  static std::string dumpJson(const RunnerHooks& hooks);

 private:
  bool execute(const ScriptLine& line, std::string& error);
  std::optional<engine::Vec2> point(const std::vector<std::string>& w, size_t& i, std::string& error) const;
  void fail(int line, const std::string& what, const std::string& expected, const std::string& found);

  RunnerHooks hooks_;
  std::vector<ScriptLine> lines_;
  int failures_ = 0;
  bool pressed_ = false;
};

// The node the runner means by NAME: the first one in drawing order (visible only, if asked).
engine::Node* findNode(const std::string& name, bool visibleOnly);

}  // namespace app
