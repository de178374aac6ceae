#pragma once
// Random play for soak runs: a seeded stream of touches, drags, held fingers, back presses, shakes,
// trips to the background and host call-backs, half of the touches aimed at what the running screen
// shows. The same seed plays the same game; the seed is printed whenever a run fails.
#include <cstdint>
#include <string>

namespace app {

class ScriptRunner;
struct RunnerHooks;

class Monkey {
 public:
  Monkey(ScriptRunner& runner, const RunnerHooks& hooks, uint32_t seed);
  // Plays `events` events. False with `problem` set when the game got stuck: no screen that takes a
  // touch or the back key for longer than a child would wait.
  bool run(long events, std::string& problem);
  int restarts() const { return restarts_; }
  long framesPlayed() const { return frames_; }

 private:
  uint32_t next();
  double unit() { return next() * (1.0 / 4294967296.0); }
  int below(int n) { return static_cast<int>(unit() * n); }
  float between(double lo, double hi) { return static_cast<float>(lo + (hi - lo) * unit()); }

  bool frames(int n);  // false once stuck
  bool takesInput() const;
  bool aimAtNode(float& x, float& y);
  void anywhere(float& x, float& y);
  bool tap(float x, float y);
  bool drag(float x0, float y0, float x1, float y1, int steps);
  void hold(float x, float y);
  void releaseHeld(bool cancel);
  void shake();
  bool visitBackground();
  void hostCallBack();
  void restartIfEnded();
  void restart();
  // A run started on one screen keeps coming back to it, so that its events are mostly spent there.
  void comeBackHome();

  ScriptRunner& runner_;
  const RunnerHooks& hooks_;
  uint32_t seed_;
  uint64_t state_;
  int held_ = 0;       // fingers left down (ids 1, 2)
  int inputless_ = 0;  // frames in a row in the foreground with nothing taking input
  int restarts_ = 0;
  long frames_ = 0;
  long awayEvents_ = 0;  // events in a row on another screen than the one the run started on
  std::string stuck_;
};

}  // namespace app
