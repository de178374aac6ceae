/*
 * Decodes the text one code point at a time and writes each back as an escape or as UTF-8.
 */
#include "engine/core/Json.h"

#include <cstdio>

#include "engine/core/Utf8.h"

namespace engine {

std::string jsonString(const std::string& s) {
  std::string out = "\"";
  // The loop has no increment of its own: nextCodePoint must move i forward.
  for (size_t i = 0; i < s.size();) {
    char32_t cp = nextCodePoint(s, i);
    switch (cp) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (cp < 0x20 || cp == 0x7f) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(cp));
          out += buf;
        } else {
          appendUtf8(out, cp);
        }
    }
  }
  return out + "\"";
}

}  // namespace engine
