/*
 * Keeps one saved flag per item and asks the settings at each check, so there is no second copy in
 * memory to fall out of step.
 */
#include "game/shell/InventoryManager.h"

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

namespace {
// The key follows the enum position: PACIFIER_ITEM_1 (0) gives unlock_item_1, ORANGE_MINIGAME (15)
// gives unlock_item_16. Inserting or reordering items would tie existing saves to different ones.
std::string keyOf(ITEM item) { return "unlock_item_" + std::to_string(static_cast<int>(item) + 1); }
bool valid(ITEM item) { return item >= 0 && item < ITEM_COUNT; }
}  // namespace

InventoryManager* InventoryManager::getInstance() {
  static InventoryManager* instance = new InventoryManager();  // never destroyed
  return instance;
}

// Listed in ITEM order, since names_ is indexed by the enum value.
InventoryManager::InventoryManager()
    : names_{"PACIFIER_ITEM_1", "PACIFIER_ITEM_2", "PACIFIER_ITEM_3", "PACIFIER_ITEM_4", "PACIFIER_ITEM_5",
             "RATTLE_ITEM_1",   "RATTLE_ITEM_2",   "RATTLE_ITEM_3",   "GLASSES_ITEM_1",  "GLASSES_ITEM_2",
             "TOY_ITEM_1",      "TOY_ITEM_2",      "TOY_ITEM_3",      "TOY_ITEM_4",      "BANANA_MINIGAME",
             "ORANGE_MINIGAME"} {}

void InventoryManager::Unlockitem(ITEM item) {
  // An out-of-range value would write a key nothing reads; refuse it instead.
  if (!valid(item)) {
    engine::logWarn("unlocking item %d refused: no such item", static_cast<int>(item));
    return;
  }
  engine::Settings& s = engine::Settings::getInstance();
  s.setBoolForKey(keyOf(item), true);
  // Flushed at once, so that the unlock does not wait for some later save.
  s.flush();
  engine::logInfo("unlocking item = %s", names_[item].c_str());
}

bool InventoryManager::CheckitemUnLock(ITEM item) const {
  if (!valid(item)) return false;
  return engine::Settings::getInstance().getBoolForKey(keyOf(item), false);
}

const std::string& InventoryManager::nameOf(ITEM item) const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::string none;
  return valid(item) ? names_[item] : none;
}
