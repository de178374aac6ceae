#pragma once
// UTF-8 <-> UTF-16 for texts crossing into the host (Java strings are UTF-16). Malformed input never
// fails: each bad sequence or lone surrogate becomes U+FFFD.
#include <string>
#include <string_view>

namespace engine {

// Decodes the code point at s[i] and moves i past it.
char32_t nextCodePoint(std::string_view s, size_t& i);
void appendUtf8(std::string& out, char32_t cp);

std::u16string utf8ToUtf16(std::string_view s);
std::string utf16ToUtf8(std::u16string_view s);

}  // namespace engine
