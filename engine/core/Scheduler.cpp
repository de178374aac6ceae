/*
 * Keeps timers in one vector, identified by target and key, and fires those that are due on each
 * update. While an update runs, removals just mark a timer and additions go to the end, so the
 * loop's indexes stay valid; marked timers are erased when it finishes.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

namespace engine {

void Scheduler::schedule(const Node* target, const std::string& key, std::function<void(float)> callback,
                         float interval, bool paused) {
  // Scheduling an existing key again replaces its call-back and interval.
  for (Timer& t : timers_)
    if (!t.removed && t.target == target && t.key == key) {
      // The elapsed time and the paused flag stay as they were.
      t.callback = std::move(callback);
      t.interval = interval;
      t.once = false;
      return;
    }
  timers_.push_back(Timer{target, key, std::move(callback), interval, 0, false, paused, false, nextId_++});
}

void Scheduler::scheduleOnce(const Node* target, const std::string& key, std::function<void(float)> callback,
                             float delay, bool paused) {
  // Unlike schedule(), this drops the old timer, so the delay counts from zero.
  unschedule(target, key);
  timers_.push_back(Timer{target, key, std::move(callback), delay, 0, true, paused, false, nextId_++});
}

void Scheduler::unschedule(const Node* target, const std::string& key) {
  for (Timer& t : timers_)
    if (t.target == target && t.key == key) t.removed = true;
  if (!updating_) std::erase_if(timers_, [](const Timer& t) { return t.removed; });
}

void Scheduler::unscheduleAllForTarget(const Node* target) {
  for (Timer& t : timers_)
    if (t.target == target) t.removed = true;
  if (!updating_) std::erase_if(timers_, [](const Timer& t) { return t.removed; });
}

void Scheduler::unscheduleAll() {
  for (Timer& t : timers_) t.removed = true;
  if (!updating_) timers_.clear();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
  for (const Timer& t : timers_)
    if (!t.removed && t.target == target && t.key == key) return true;
  return false;
}

void Scheduler::pauseTarget(const Node* target) {
  for (Timer& t : timers_)
    if (t.target == target) t.paused = true;
}

void Scheduler::resumeTarget(const Node* target) {
  for (Timer& t : timers_)
    if (t.target == target) t.paused = false;
}

void Scheduler::update(float dt) {
  updating_ = true;
  // Timers added during this update wait for the next frame.
  const size_t count = timers_.size();
  for (size_t i = 0; i < count; ++i) {
    if (timers_[i].removed || timers_[i].paused) continue;
    const unsigned long id = timers_[i].id;
    auto self = [&]() -> Timer* {
      // The vector may have grown (and moved) during a call-back; find the timer by id.
      if (i < timers_.size() && timers_[i].id == id) return &timers_[i];
      return nullptr;
    };
    if (timers_[i].interval <= 0 && !timers_[i].once) {
      // Calls a copy, because the call-back may grow the vector or replace its own entry while it
      // runs.
      auto cb = timers_[i].callback;
      cb(dt);
      continue;
    }
    timers_[i].elapsed += dt;
    while (Timer* t = self()) {
      // A hair short of the period (frame steps are floats) counts as reaching it.
      if (t->removed || t->paused || t->elapsed + 1e-6 < t->interval) break;
      // Subtracting keeps the remainder: with interval 0.5, a dt of 1.2 fires twice and leaves 0.2
      // for the next frame.
      t->elapsed -= t->interval;
      const float interval = t->interval;
      const bool once = t->once;
      // Marked before the call, so the call-back can schedule the same key again and get a new
      // timer.
      if (once) t->removed = true;
      auto cb = t->callback;
      cb(interval);
      // A call-back may reschedule itself with interval 0; nothing would then be subtracted and
      // the loop would not end.
      if (once || interval <= 0) break;
    }
  }
  updating_ = false;
  std::erase_if(timers_, [](const Timer& t) { return t.removed; });
}

}  // namespace engine
