#include "engine/core/Random.h"

#include <stdlib.h>

namespace engine {
namespace {
// srand48(0) state; matches the C library so sequences can be checked against lrand48().
uint64_t g_state = 0x330EULL;
constexpr uint64_t kA = 0x5DEECE66DULL;
constexpr uint64_t kC = 0xBULL;
constexpr uint64_t kMask = (1ULL << 48) - 1;
// The particle stream starts from the game seed with its high bits flipped: same generator, other place.
constexpr uint64_t kParticleSalt = 0xA5A5ULL << 32;
uint64_t g_particleState = (0x330EULL ^ kParticleSalt) & kMask;
constexpr uint64_t kSystemSalt = 0x5A5AULL << 32;
uint64_t g_systemState = 0;
bool g_seeded = false;

uint32_t step32(uint64_t& state) {
  state = (kA * state + kC) & kMask;
  return static_cast<uint32_t>(state >> 16);
}
}  // namespace

void seedRandom(uint32_t seed) {
  g_state = ((static_cast<uint64_t>(seed) << 16) | 0x330EULL) & kMask;
  g_particleState = (g_state ^ kParticleSalt) & kMask;
  g_systemState = (g_state ^ kSystemSalt) & kMask;
  g_seeded = true;
}

uint32_t systemRandom32() { return g_seeded ? step32(g_systemState) : arc4random(); }

double particleRandomUnit() {
  g_particleState = (kA * g_particleState + kC) & kMask;
  return static_cast<double>(static_cast<uint32_t>(g_particleState >> 17)) * (1.0 / 2147483648.0);
}

uint32_t randomDraw31() {
  g_state = (kA * g_state + kC) & kMask;
  return static_cast<uint32_t>(g_state >> 17);
}

double randomUnit() { return static_cast<double>(randomDraw31()) * (1.0 / 2147483648.0); }

}  // namespace engine
