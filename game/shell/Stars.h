#pragma once
// The saved star count ("stars"), the game's one currency. Every read and change of it goes through
// here, so that no hand-edited or damaged file can make a negative count or overflow it.
namespace game {

// The count, or `defaultValue` when there is none yet or the stored one is negative (a log line
// says so).
int storedStars(int defaultValue = 2);

// Adds `n` stars (n >= 0), stopping at the largest int, and writes and flushes the new count before
// any animation starts; returns it.
int awardStars(int n = 1);

// Takes `price` stars when there are at least that many: writes, flushes and returns true. Else
// changes nothing and returns false.
bool spendStars(int price);

}  // namespace game
