#pragma once
// The register of unlockable items, saved as "unlock_item_%d" (the item's value + 1).
#include <array>
#include <string>

enum ITEM {
  PACIFIER_ITEM_1,
  PACIFIER_ITEM_2,
  PACIFIER_ITEM_3,
  PACIFIER_ITEM_4,
  PACIFIER_ITEM_5,
  RATTLE_ITEM_1,
  RATTLE_ITEM_2,
  RATTLE_ITEM_3,
  GLASSES_ITEM_1,
  GLASSES_ITEM_2,
  TOY_ITEM_1,
  TOY_ITEM_2,
  TOY_ITEM_3,
  TOY_ITEM_4,
  BANANA_MINIGAME,
  ORANGE_MINIGAME,
  ITEM_COUNT
};

class InventoryManager {
 public:
  // Created on first use and kept for the whole run.
  static InventoryManager* getInstance();
  void Unlockitem(ITEM item);
  bool CheckitemUnLock(ITEM item) const;
  const std::string& nameOf(ITEM item) const;

 private:
  InventoryManager();
  std::array<std::string, ITEM_COUNT> names_;
};
