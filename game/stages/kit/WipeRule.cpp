/*
 * Wears spots away by opacity: a wipe takes one step off each spot it reaches, and a spot at 0 is
 * clean. add enters the spots and counts them, while wipe sums the opacity it removes, and fill
 * compares the two. Both totals outlive the spots, so the fill stays right when cleaned ones leave
 * the list.
 */
#include "game/stages/kit/WipeRule.h"

#include <algorithm>
#include <vector>

#include "game/stages/kit/HitTest.h"

namespace kit {

using namespace engine;

Sprite* WipeRule::add(Node* parent, const std::string& file, Vec2 at, int z, const std::string& listName) {
  Sprite* spot = Sprite::create(file);
  // Numbered from the running count, not the list size, so removing spots never makes a number
  // repeat.
  spot->setName(listName + "." + std::to_string(startCount_ + 1));
  spot->setPosition(at);
  parent->addChild(spot, z);
  spots_.pushBack(spot);
  ++startCount_;
  return spot;
}

bool WipeRule::wipe(const Node* tool, Vec2 touch, const std::function<void(Sprite*)>& cleaned) {
  bool changed = false;
  std::vector<Sprite*> justCleaned;
  for (size_t k = spots_.size(); k-- > 0;) {
    Sprite* spot = spots_[k];
    // Skipping clean spots keeps them from being reported a second time.
    if (spot->getOpacity() == 0) continue;
    const bool reached = settings_.test == WipeSettings::Test::PositionUnderTool ? HitTest::positionUnder(spot, tool)
                                                                                  : HitTest::touchedInParent(spot, touch);
    if (!reached) continue;
    const int left = std::max(0, spot->getOpacity() - settings_.step);
    // Adds what was really removed: with step 20 a spot goes from 255 to 15 in twelve wipes, and
    // the thirteenth adds 15, so its total is exactly 255.
    progress_ += spot->getOpacity() - left;
    spot->setOpacity(static_cast<uint8_t>(left));
    changed = true;
    if (left == 0) {
      if (settings_.reportAfterWalk) justCleaned.push_back(spot);
      else if (cleaned) cleaned(spot);
    }
  }
  if (settings_.reportAfterWalk) {
    // Reported in list order, first to last.
    std::reverse(justCleaned.begin(), justCleaned.end());
    for (Sprite* spot : justCleaned)
      if (cleaned) cleaned(spot);
  }
  // Removal waits until the callbacks are done. Without reportAfterWalk justCleaned is empty, so
  // clean spots are found by opacity instead, going backwards so that an erase does not shift
  // those still to be checked.
  if (settings_.removeCleaned) {
    for (Sprite* spot : justCleaned) spots_.eraseObject(spot);
    if (!settings_.reportAfterWalk) {
      for (size_t k = spots_.size(); k-- > 0;)
        if (spots_[k]->getOpacity() == 0) spots_.eraseAt(k);
    }
  }
  return changed;
}

bool WipeRule::allClean() const {
  // An empty list counts as clean, whether its spots were removed or none was added.
  return std::all_of(spots_.begin(), spots_.end(), [](const Sprite* s) { return s->getOpacity() == 0; });
}

float WipeRule::fill() const {
  // Assumes spots start at opacity 255: with two of them, one wiped clean gives 255 / 510 = 0.5.
  return startCount_ == 0 ? 0.0f : static_cast<float>(progress_) / (255.0f * static_cast<float>(startCount_));
}

}  // namespace kit
