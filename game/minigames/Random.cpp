#include "game/minigames/Random.h"

#include <cmath>

#include "host/Host.h"

namespace Utilities {

Random* Random::getInstance() {
  static Random* instance = new Random();  // lives until the process ends
  return instance;
}

float Random::getRandomZerotoOne() {
  float r = host::current().getRandomZerotoOne();
  if (!(r > 0.0f)) return 0.0f;  // also NaN
  if (r >= 1.0f) return std::nextafter(1.0f, 0.0f);
  return r;
}

}  // namespace Utilities
