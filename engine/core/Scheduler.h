#pragma once
// Per-frame updates and interval call-backs, each owned by a target node and paused with it. Intervals
// keep an exact period: a long frame fires a call-back as many times as its period fits, each with dt
// equal to the interval.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
 public:
  // interval 0: every frame with the frame's dt.
  void schedule(const Node* target, const std::string& key, std::function<void(float)> callback, float interval,
                bool paused);
  void scheduleOnce(const Node* target, const std::string& key, std::function<void(float)> callback, float delay,
                    bool paused);
  void unschedule(const Node* target, const std::string& key);
  void unscheduleAllForTarget(const Node* target);
  void unscheduleAll();
  bool isScheduled(const Node* target, const std::string& key) const;
  void pauseTarget(const Node* target);
  void resumeTarget(const Node* target);
  size_t size() const { return timers_.size(); }

  void update(float dt);

 private:
  struct Timer {
    const Node* target;
    std::string key;
    std::function<void(float)> callback;
    float interval;
    double elapsed = 0;  // double: an hour of 1/60 s frames stays on the period
    bool once = false;
    bool paused = false;
    bool removed = false;
    unsigned long id;
  };
  std::vector<Timer> timers_;
  unsigned long nextId_ = 1;
  bool updating_ = false;
};

}  // namespace engine
