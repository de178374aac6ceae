#pragma once
// The game's default random source: the C library's 48-bit linear congruential generator, kept in our
// own state so a seeded headless run repeats exactly. A draw is a non-negative 31-bit number times 2^-31.
#include <cstdint>

namespace engine {

void seedRandom(uint32_t seed);       // as srand48(seed)
uint32_t randomDraw31();               // as lrand48(): 0 .. 2^31-1
double randomUnit();                   // randomDraw31() * 2^-31, in [0, 1)

// A second stream of the same generator for particle effects, so that how many particles a frame emits
// never shifts the game's own draws. seedRandom() seeds it too (from the same seed), so a seeded run
// repeats its effects as well.
double particleRandomUnit();           // in [0, 1)

// The system's own 32-bit source (arc4random) for draws the game takes from it (bubble colours). Once
// seedRandom() has been called (a seeded headless run) it draws from a third seeded stream instead, so
// such a run still repeats to the pixel.
uint32_t systemRandom32();

}  // namespace engine
