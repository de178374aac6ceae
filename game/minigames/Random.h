#pragma once
// The mini-games' random source, asked from the host at every draw.
namespace Utilities {

class Random {
 public:
  static Random* getInstance();

  // In [0, 1). 0 when the host cannot answer; an answer outside [0, 1) (or NaN) is pulled back
  // into it, so a choice of "option floor(r * n)" always exists.
  float getRandomZerotoOne();

 private:
  Random() = default;
  Random(const Random&) = delete;
  Random& operator=(const Random&) = delete;
};

}  // namespace Utilities
