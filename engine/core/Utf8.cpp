/*
 * Converts text between UTF-8 and UTF-16 by way of single char32_t code points. One direction
 * decodes a byte sequence and splits large values into surrogate pairs; the other joins pairs and
 * encodes the result. Nothing is kept between calls, and progress through UTF-8 lives in the
 * caller's index.
 */
#include "engine/core/Utf8.h"

namespace engine {
namespace {
constexpr char32_t kReplacement = 0xFFFD;
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }
}  // namespace

// Needs i < s.size(), since the first byte is read unchecked. Each path moves i by at least one,
// so loops over it end.
char32_t nextCodePoint(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = byte(i);
  if (c < 0x80) {
    ++i;
    return c;
  }
  size_t len;
  char32_t cp;
  // Smallest value that needs this length. It rejects overlong forms: C0 80 decodes to 0, below
  // 0x80.
  char32_t min;
  if ((c & 0xE0) == 0xC0) {
    len = 2, cp = c & 0x1F, min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    len = 3, cp = c & 0x0F, min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    len = 4, cp = c & 0x07, min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  size_t k = 1;
  for (; k < len; ++k) {
    if (i + k >= s.size() || !isContinuation(byte(i + k))) break;
    // E2 82 AC builds 0x2, then 0x82, then 0x20AC.
    cp = (cp << 6) | (byte(i + k) & 0x3F);
  }
  if (k < len) {  // truncated: skip what was read so the next character is not swallowed
    i += k;
    return kReplacement;
  }
  i += len;
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::u16string utf8ToUtf16(std::string_view s) {
  std::u16string out;
  // Enough room: no UTF-8 sequence yields more UTF-16 units than it has bytes.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    char32_t cp = nextCodePoint(s, i);
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, giving the pair D83D DE00.
      cp -= 0x10000;
      out += static_cast<char16_t>(0xD800 | (cp >> 10));
      out += static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
    } else {
      out += static_cast<char16_t>(cp);
    }
  }
  return out;
}

std::string utf16ToUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t u = s[i];
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      u = 0x10000 + ((u - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      u = kReplacement;
    }
    appendUtf8(out, u);
  }
  return out;
}

}  // namespace engine
