/*
 * Decodes base64 text, recognises gzip and zlib data by its first two bytes, and inflates such
 * streams up to a byte limit. The functions share no changing state and do not call each other; a
 * caller can decode, test the result and inflate it if it looks compressed. Output is handed over
 * only when the whole input was good.
 */
#include "engine/resources/EmbeddedData.h"

#include <zlib.h>

#include <array>
#include <cstdint>

namespace engine {

std::optional<std::string> decodeBase64(std::string_view text) {
  static const std::array<int8_t, 256> kValue = [] {
    std::array<int8_t, 256> v{};
    // 0 is the value of 'A', so characters outside the alphabet need a mark of their own.
    v.fill(-1);
    const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    for (int i = 0; i < 64; ++i) v[static_cast<unsigned char>(alphabet[i])] = static_cast<int8_t>(i);
    return v;
  }();
  std::string out;
  out.reserve(text.size() / 4 * 3);
  uint32_t bits = 0;
  int count = 0, padding = 0;
  for (char ch : text) {
    if (ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r') continue;
    if (ch == '=') {
      ++padding;
      continue;
    }
    const int v = kValue[static_cast<unsigned char>(ch)];
    if (v < 0 || padding > 0) return std::nullopt;  // a bad character, or data after the padding
    bits = (bits << 6) | static_cast<uint32_t>(v);
    // Four characters of 6 bits make three bytes: "TWFu" has the values 19, 22, 5 and 46, together
    // 0x4D616E, or "Man".
    if (++count == 4) {
      out += static_cast<char>((bits >> 16) & 0xFF);
      out += static_cast<char>((bits >> 8) & 0xFF);
      out += static_cast<char>(bits & 0xFF);
      bits = 0;
      count = 0;
    }
  }
  // A last group of 2 or 3 characters carries 1 or 2 bytes; 1 character carries nothing whole.
  if (count == 1 || padding > 2 || (padding > 0 && count + padding != 4)) return std::nullopt;
  // "TQ" or "TQ==" leaves 19 * 64 + 16 = 1232 in `bits`; dropping the 4 spare bits gives 77, "M".
  if (count == 2) out += static_cast<char>((bits >> 4) & 0xFF);
  if (count == 3) {
    out += static_cast<char>((bits >> 10) & 0xFF);
    out += static_cast<char>((bits >> 2) & 0xFF);
  }
  return out;
}

bool looksCompressed(std::string_view bytes) {
  if (bytes.size() < 2) return false;
  const unsigned b0 = static_cast<unsigned char>(bytes[0]), b1 = static_cast<unsigned char>(bytes[1]);
  if (b0 == 0x1F && b1 == 0x8B) return true;          // gzip
  // 0x78 0x9C passes: the low half of 0x78 is 8, and 0x789C is 30876 = 31 * 996.
  return (b0 & 0x0F) == 8 && ((b0 << 8) | b1) % 31 == 0;  // zlib: deflate, header check bits
}

bool inflateStream(std::string_view compressed, size_t maxBytes, std::string& out, std::string& error) {
  z_stream zs{};
  // 15 + 32: the largest window, with the header (gzip or zlib) detected automatically.
  if (inflateInit2(&zs, 15 + 32) != Z_OK) {
    error = "out of memory";
    return false;
  }
  std::string result;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
  zs.avail_in = static_cast<uInt>(compressed.size());
  int rc = Z_OK;
  char chunk[16384];
  while (rc != Z_STREAM_END) {
    zs.next_out = reinterpret_cast<Bytef*>(chunk);
    zs.avail_out = sizeof chunk;
    rc = inflate(&zs, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) break;
    const size_t got = sizeof chunk - zs.avail_out;
    // Tested before appending, so the result never exceeds maxBytes; exactly maxBytes is accepted.
    if (result.size() + got > maxBytes) {
      rc = Z_MEM_ERROR;
      error = "inflates past " + std::to_string(maxBytes) + " bytes";
      break;
    }
    result.append(chunk, got);
    if (rc == Z_OK && got == 0 && zs.avail_in == 0) {
      rc = Z_BUF_ERROR;  // input ended inside the stream
      break;
    }
  }
  inflateEnd(&zs);
  if (rc != Z_STREAM_END) {
    // Keeps the limit message when that was the reason.
    if (error.empty()) error = rc == Z_BUF_ERROR ? "compressed data is truncated" : "compressed data is corrupt";
    return false;
  }
  out = std::move(result);
  return true;
}

}  // namespace engine
