/*
 * Keeps one entry per target node, holding a retained reference to each of its actions, and steps
 * them all once per update(). Actions may add or remove actions while being stepped, so the entry
 * in progress gets null slots instead of shifting, and an emptied entry is only marked by a null
 * target. Holes are closed when the entry's turn ends, and marked entries are freed by compact()
 * outside the update loop. The lookup map contains live entries only.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
  removeAllActions();
  entries_.clear();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
  auto it = index_.find(target);
  return it == index_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
  if (!action || !target) return;
  Entry* e = find(target);
  if (!e) {
    entries_.push_back(std::make_unique<Entry>());
    e = entries_.back().get();
    e->target = target;
    // The paused argument counts only when the target gets a new entry; an existing entry keeps
    // its state.
    e->paused = paused;
    index_.emplace(target, e);
  }
  action->retain();
  // An action added during an update carries that pass's serial, which makes update() skip it
  // until the next pass.
  e->slots.push_back({action, updating_ ? serial_ : 0});
  ++e->live;
  action->startWithTarget(target);
}

void ActionManager::removeSlot(Entry* e, size_t i) {
  Action* a = e->slots[i].action;
  if (!a) return;
  // The entry being stepped keeps its slots in place; the others close up at once.
  if (e == current_) {
    e->slots[i].action = nullptr;
    e->holes = true;
  } else {
    e->slots.erase(e->slots.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // All bookkeeping comes before stop(), which may call back into the manager. The release is last
  // because it can destroy the action.
  if (--e->live == 0) dropEntry(e);
  if (a->getTarget()) a->stop();
  a->release();
}

void ActionManager::dropEntry(Entry* e) {
  if (!e->target) return;
  // The map entry must go first, while e->target still holds its key.
  index_.erase(e->target);
  e->target = nullptr;
  ++dropped_;
}

void ActionManager::compact() {
  if (updating_ || dropped_ == 0) return;
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->target == nullptr; });
  dropped_ = 0;
}

void ActionManager::removeAllActions() {
  // Works from a copy of the targets, since removing actions can compact entries_ during the loop.
  std::vector<const Node*> targets;
  targets.reserve(entries_.size());
  for (const auto& e : entries_)
    if (e->target) targets.push_back(e->target);
  for (const Node* t : targets) removeAllActionsFromTarget(t);
  compact();
}

void ActionManager::removeAllActionsFromTarget(const Node* target) {
  Entry* e = find(target);
  if (!e) return;
  // The slots' references move into this list, so the entry is already empty and unlisted when the
  // stop() calls run; the release below gives each reference back.
  std::vector<Action*> old;
  old.reserve(e->live);
  if (e == current_) {
    for (Slot& s : e->slots)
      if (s.action) {
        old.push_back(s.action);
        s.action = nullptr;
      }
    e->holes = true;
  } else {
    for (Slot& s : e->slots)
      if (s.action) old.push_back(s.action);
    e->slots.clear();
  }
  e->live = 0;
  dropEntry(e);
  for (Action* a : old) {
    if (a->getTarget()) a->stop();
    a->release();
  }
  // Dropped entries are freed in batches, so tearing down a big scene stays linear.
  if (dropped_ > 64 && dropped_ * 2 > entries_.size()) compact();
}

void ActionManager::removeAction(Action* action) {
  if (!action) return;
  // A running action knows its target; a finished or stopped one has to be looked for.
  if (Entry* e = action->getTarget() ? find(action->getTarget()) : nullptr) {
    for (size_t i = 0; i < e->slots.size(); ++i)
      if (e->slots[i].action == action) {
        removeSlot(e, i);
        return;
      }
  }
  // Also reached when the action's target has an entry that does not hold the action.
  for (const auto& owned : entries_) {
    Entry* e = owned.get();
    if (!e->target) continue;
    for (size_t i = 0; i < e->slots.size(); ++i)
      if (e->slots[i].action == action) {
        removeSlot(e, i);
        return;
      }
  }
}

void ActionManager::removeActionByTag(int tag, const Node* target) {
  Entry* e = find(target);
  if (!e) return;
  // Removes only the first match in the order of adding; others with the same tag stay.
  for (size_t i = 0; i < e->slots.size(); ++i)
    if (e->slots[i].action && e->slots[i].action->getTag() == tag) {
      removeSlot(e, i);
      return;
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
  const Entry* e = find(target);
  if (!e) return nullptr;
  for (const Slot& s : e->slots)
    if (s.action && s.action->getTag() == tag) return s.action;
  return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
  const Entry* e = find(target);
  return e ? e->live : 0;
}

void ActionManager::pauseTarget(const Node* target) {
  // Without an entry this does nothing and is not remembered for actions added later.
  if (Entry* e = find(target)) e->paused = true;
}
void ActionManager::resumeTarget(const Node* target) {
  if (Entry* e = find(target)) e->paused = false;
}
bool ActionManager::isTargetPaused(const Node* target) const {
  const Entry* e = find(target);
  return e && e->paused;
}

void ActionManager::update(float dt) {
  compact();
  updating_ = true;
  const uint64_t serial = ++serial_;
  // Entries are never freed while updating, and ones added now come after `count`.
  const size_t count = entries_.size();
  for (size_t k = 0; k < count; ++k) {
    Entry* e = entries_[k].get();
    if (!e->target || e->paused) continue;
    // A step may drop the last outside reference to the node, and the following actions still need
    // it.
    RefPtr<Node> keepTarget(e->target);
    current_ = e;
    // Slots only get appended or nulled while this entry is current, so indices stay valid.
    const size_t n = e->slots.size();
    for (size_t i = 0; i < n; ++i) {
      Action* a = e->slots[i].action;
      if (!a || e->slots[i].serial == serial) continue;
      // Checked again before each action, because the previous one may have paused the target or
      // removed all its actions.
      if (!e->target || e->paused) break;
      // Removing the action during its own step releases the manager's reference; this one keeps
      // it alive for the isDone() call.
      a->retain();
      a->step(dt);
      // The slot is read again by index: it is null if the step removed the action, and an append
      // may have moved the array.
      if (a->isDone() && e->slots[i].action == a) removeSlot(e, i);
      a->release();
    }
    current_ = nullptr;
    if (e->holes) {
      std::erase_if(e->slots, [](const Slot& s) { return s.action == nullptr; });
      e->holes = false;
    }
  }
  updating_ = false;
  compact();
}

}  // namespace engine
