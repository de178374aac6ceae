#pragma once
// Runs every node's actions once per frame. While an action steps, both it and its target are kept
// alive, so a call-back that removes its own node (or stops its own action) is safe. Actions added
// while the manager is stepping (from a call-back) first step in the next update, whichever node they
// are on. Targets are stepped in the order they got their first action.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
 public:
  ActionManager() = default;
  ~ActionManager();
  ActionManager(const ActionManager&) = delete;
  ActionManager& operator=(const ActionManager&) = delete;

  void addAction(Action* action, Node* target, bool paused);
  void removeAllActions();
  void removeAllActionsFromTarget(const Node* target);
  void removeAction(Action* action);
  void removeActionByTag(int tag, const Node* target);
  Action* getActionByTag(int tag, const Node* target) const;
  size_t numberOfRunningActionsInTarget(const Node* target) const;
  void pauseTarget(const Node* target);
  void resumeTarget(const Node* target);
  bool isTargetPaused(const Node* target) const;
  size_t targetCount() const { return index_.size(); }

  void update(float dt);

 private:
  struct Slot {
    Action* action;   // retained; null once removed while its entry is being stepped
    uint64_t serial;  // the update it was added in (0: outside any update)
  };
  struct Entry {
    Node* target = nullptr;  // null once the entry is dropped (freed at the next compaction)
    std::vector<Slot> slots;
    size_t live = 0;  // non-null slots
    bool paused = false;
    bool holes = false;
  };
  Entry* find(const Node* target) const;
  // Takes slot i out of e; stops and releases its action last, as that may re-enter the manager.
  void removeSlot(Entry* e, size_t i);
  void dropEntry(Entry* e);
  void compact();

  std::unordered_map<const Node*, Entry*> index_;  // live entries
  std::vector<std::unique_ptr<Entry>> entries_;    // in order of first action, dropped ones included
  size_t dropped_ = 0;
  Entry* current_ = nullptr;  // the entry being stepped
  uint64_t serial_ = 0;       // the update running now
  bool updating_ = false;
};

}  // namespace engine
