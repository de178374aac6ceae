#pragma once
// Force-included into the web build's C++: what the desktop's C and C++ libraries have and the
// emscripten release in Debian (libc++ of LLVM 14) lacks.
#ifdef __cplusplus
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <concepts>
#include <system_error>
#include <type_traits>
#include <sys/random.h>

// The browser's crypto source (emscripten's getentropy) in place of BSD's arc4random.
inline uint32_t arc4random() {
  uint32_t v = 0;
  if (getentropy(&v, sizeof v) != 0) v = 0x9E3779B9u;
  return v;
}

namespace std {
#if !defined(__cpp_lib_bit_cast)
template <class To, class From>
  requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> && is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
  return __builtin_bit_cast(To, from);
}
#endif

// This libc++ has from_chars for integers only. Floating point goes through strtod on the longest run
// of characters a decimal number can hold (no leading space or '+', as from_chars takes none).
template <class T>
  requires integral<T>
from_chars_result snugglo_from_chars(const char* first, const char* last, T& value, int base = 10) {
  return from_chars(first, last, value, base);
}
template <class T>
  requires floating_point<T>
from_chars_result snugglo_from_chars(const char* first, const char* last, T& value,
                                     chars_format = chars_format::general) {
  char buf[128];
  size_t n = 0;
  while (first + n < last && n + 1 < sizeof buf && strchr("0123456789+-.eEinfatyINFATY", first[n]) && first[n]) {
    buf[n] = first[n];
    ++n;
  }
  buf[n] = '\0';
  if (n == 0 || buf[0] == '+') return {first, errc::invalid_argument};
  char* end = nullptr;
  const double d = strtod(buf, &end);
  if (end == buf) return {first, errc::invalid_argument};
  value = static_cast<T>(d);
  return {first + (end - buf), errc{}};
}

// to_chars likewise: integers as they are; floating point in the fewest %g digits that read back exactly.
template <class T>
  requires integral<T>
to_chars_result snugglo_to_chars(char* first, char* last, T value, int base = 10) {
  return to_chars(first, last, value, base);
}
template <class T>
  requires floating_point<T>
to_chars_result snugglo_to_chars(char* first, char* last, T value) {
  char buf[64];
  int n = 0;
  for (int digits = 1; digits <= 17; ++digits) {
    n = snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
    if (static_cast<T>(strtod(buf, nullptr)) == value || value != value) break;
  }
  if (n <= 0 || n > last - first) return {last, errc::value_too_large};
  memcpy(first, buf, static_cast<size_t>(n));
  return {first + n, errc{}};
}
}  // namespace std
#define from_chars snugglo_from_chars
#define to_chars snugglo_to_chars
#endif
