#pragma once
// Decoding of data that asset files carry inline: base64 text and gzip or zlib streams (a particle
// definition's embedded texture). Inputs are untrusted; outputs are bounded.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Standard base64 (A-Z a-z 0-9 + /, '=' padding); whitespace anywhere is skipped. Empty when any other
// character appears or the length does not add up.
std::optional<std::string> decodeBase64(std::string_view text);

// True when the bytes start like a gzip or zlib stream (and so not like a PNG, JPEG or TIFF file).
bool looksCompressed(std::string_view bytes);

// Inflates a gzip or zlib stream (told apart by its header). False, with `error` set, on a corrupt or
// truncated stream or one that would inflate past `maxBytes`.
bool inflateStream(std::string_view compressed, size_t maxBytes, std::string& out, std::string& error);

}  // namespace engine
