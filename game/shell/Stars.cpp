/*
 * Keeps the star count in the settings store under one key, for earning and spending alike. The
 * first access declares the allowed range, and a change is flushed as soon as it is written.
 */
#include "game/shell/Stars.h"

#include <limits>

#include "engine/settings/Settings.h"

namespace game {
namespace {

constexpr const char* kKey = "stars";
constexpr int kMost = std::numeric_limits<int>::max();

engine::Settings& store() {
  static const bool declared = [] {
    engine::Settings::getInstance().setIntegerRange(kKey, 0, kMost);
    return true;
  }();
  (void)declared;
  return engine::Settings::getInstance();
}

void save(int stars) {
  engine::Settings& s = store();
  s.setIntegerForKey(kKey, stars);
  s.flush();
}

}  // namespace

int storedStars(int defaultValue) { return store().getIntegerForKey(kKey, defaultValue); }

int awardStars(int n) {
  const int now = storedStars(2);
  // Comparing with kMost - n avoids the sum that would overflow; near the limit the count stops at
  // kMost.
  const int after = n <= 0 ? now : (now > kMost - n ? kMost : now + n);
  save(after);
  return after;
}

bool spendStars(int price) {
  const int now = storedStars(2);
  if (price < 0 || now < price) return false;
  save(now - price);
  return true;
}

}  // namespace game
