// Pictures and compressed data in the web build: stb_image decodes PNG and JPEG (and inflates), stb's
// writer encodes PNG. The desktop build uses libpng, libjpeg, libtiff and zlib, none of which exist for
// WebAssembly here; TIFF pictures are refused with a clear reason.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
// Must be defined before the include. stb refuses a picture with a longer side, which holds the
// RGBA buffer to 8192 * 8192 * 4 bytes, or 256 MB.
#define STBI_MAX_DIMENSIONS 8192
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "stb_image_write.h"

#include <zlib.h>  // the shim in nozlib/

#include "engine/core/Log.h"
#include "engine/resources/PngWriter.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {

// Adding 127 before the division rounds to the nearest value: 101 at alpha 128 gives 12928 / 255 =
// 50.7, stored as 51. A channel never exceeds its alpha afterwards.
inline uint32_t premultiply(unsigned r, unsigned g, unsigned b, unsigned a) {
  if (a != 255) {
    r = (r * a + 127) / 255;
    g = (g * a + 127) / 255;
    b = (b * a + 127) / 255;
  }
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// The alpha must not be 0; writePng deals with that case itself. The result can differ slightly
// from the colour before premultiplying: 51 at alpha 128 comes back as 102, not 101. The cap
// catches a channel larger than its alpha, such as 200 at alpha 100, which would give 510.
inline unsigned unpremultiply(unsigned c, unsigned a) {
  unsigned v = (c * 255 + a / 2) / a;
  return v > 255 ? 255 : v;
}

// Appends to bytes, so the caller passes an empty string. After a failed read it may hold part of
// the file.
bool readWholeFile(const std::string& path, std::string& bytes) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  return !failed;
}

}  // namespace

// The size and pixels are assigned only after a full decode, so on failure the caller's values
// stay as they were and only error changes.
bool tryDecodeImage(const std::string& bytes, int& width, int& height, std::vector<uint32_t>& pixels,
                    std::string& error) {
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static const unsigned char kJpeg[3] = {0xFF, 0xD8, 0xFF};
  const bool png = bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0;
  const bool jpeg = bytes.size() >= 3 && std::memcmp(bytes.data(), kJpeg, 3) == 0;
  if (!png && !jpeg) {
    if (bytes.size() >= 4 && (std::memcmp(bytes.data(), "II*\0", 4) == 0 || std::memcmp(bytes.data(), "MM\0*", 4) == 0))
      error = "TIFF pictures are not read in the web build";
    else
      error = bytes.empty() ? "empty file" : "not a PNG, JPEG or TIFF file";
    return false;
  }
  int w = 0, h = 0, channels = 0;
  // The final 4 asks for RGBA whatever the file holds, with alpha 255 where it has none. That is
  // why the loop below can step by four without looking at channels.
  unsigned char* rgba = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                              &w, &h, &channels, 4);
  if (!rgba) {
    error = std::string(png ? "PNG: " : "JPEG: ") + stbi_failure_reason();
    return false;
  }
  std::vector<uint32_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
  for (size_t i = 0; i < out.size(); ++i)
    out[i] = premultiply(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]);
  stbi_image_free(rgba);
  width = w;
  height = h;
  pixels = std::move(out);
  return true;
}

bool writePng(const std::string& path, int w, int h, const uint32_t* premultipliedArgb) {
  if (path.empty() || !premultipliedArgb || w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    logWarn("PNG \"%s\" not written: bad arguments (%d x %d)", path.c_str(), w, h);
    return false;
  }
  std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(h); i < n; ++i) {
    const uint32_t p = premultipliedArgb[i];
    const unsigned a = p >> 24;
    unsigned char* o = &rgba[i * 4];
    // The shift is 16, 8, then 0, which picks red, green and blue out of the packed word in the
    // byte order the encoder expects. A fully transparent pixel has no colour to recover and is
    // written as black.
    for (int c = 0; c < 3; ++c)
      o[c] = a == 0 ? 0 : static_cast<unsigned char>(unpremultiply((p >> (16 - 8 * c)) & 0xFF, a));
    o[3] = static_cast<unsigned char>(a);
  }
  std::string encoded;
  // Captures nothing, so it converts to the plain function pointer stb wants; the string arrives
  // through ctx. It appends, so output in several pieces also works.
  const auto sink = [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); };
  if (!stbi_write_png_to_func(sink, &encoded, w, h, 4, rgba.data(), w * 4)) {
    logWarn("PNG \"%s\" not written: cannot encode", path.c_str());
    return false;
  }
  // Written beside the target and renamed over it: a reader never sees half a picture.
  const std::string tmp = path + ".tmp";
  FILE* f = std::fopen(tmp.c_str(), "wb");
  bool ok = f && std::fwrite(encoded.data(), 1, encoded.size(), f) == encoded.size();
  // Closing flushes buffered data, so a full disk may show up only here. It has to be checked
  // before the rename, or a short file could replace a good one.
  if (f && std::fclose(f) != 0) ok = false;
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
  if (!ok) {
    // Logged before the remove below, which could overwrite errno.
    logWarn("PNG \"%s\" not written: %s", path.c_str(), std::strerror(errno));
    std::remove(tmp.c_str());
  }
  return ok;
}

bool readPngFile(const std::string& path, int& w, int& h, std::vector<uint32_t>& pixels) {
  std::string bytes;
  if (!readWholeFile(path, bytes)) {
    logWarn("image \"%s\" could not be read: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  return decodeImage(bytes, path, w, h, pixels);
}

}  // namespace engine

// ---- the inflate shim (nozlib/zlib.h) ------------------------------------------------------------

namespace {

// Carries the whole decoded output between snugglo_inflate calls; given counts the bytes already
// copied out to the caller.
struct Inflated {
  std::string bytes;
  size_t given = 0;
  bool decoded = false;
};

// The deflate data of a gzip member: after the 10-byte header and its optional fields, before the
// 8-byte trailer. False when the header is cut short.
bool gzipBody(const unsigned char* p, size_t n, size_t& start) {
  // 18 is the 10-byte header plus the 8-byte trailer, and method 8 is deflate.
  if (n < 18 || p[2] != 8) return false;
  const unsigned flags = p[3];
  size_t at = 10;
  if (flags & 4) {  // FEXTRA
    if (at + 2 > n) return false;
    // The field's length is two bytes, low byte first: 5 and 1 mean 261, which moves at from 10 to
    // 273.
    at += 2 + (p[at] | (p[at + 1] << 8));
  }
  for (unsigned bit : {8u, 16u})  // FNAME, FCOMMENT: zero-terminated
    if (flags & bit) {
      while (at < n && p[at]) ++at;
      ++at;
    }
  if (flags & 2) at += 2;  // FHCRC
  // The steps above can carry at beyond the end of the data. This one test catches that for the
  // name, comment and checksum fields.
  if (at + 8 > n) return false;
  start = at;
  return true;
}

}  // namespace

// The window-bits argument is ignored, since snugglo_inflate tells gzip from zlib by the first two
// bytes. The state lives until snugglo_inflateEnd deletes it.
extern "C" int snugglo_inflateInit2(z_stream* zs, int) {
  zs->state = new Inflated;
  return Z_OK;
}

// The first call must be given the complete input: it decodes everything at once, and later calls
// only hand out more of the result. With 40000 decoded bytes and a 16384-byte output buffer, three
// calls give 16384, 16384 and 7232, the last returning Z_STREAM_END.
extern "C" int snugglo_inflate(z_stream* zs, int) {
  auto* s = static_cast<Inflated*>(zs->state);
  if (!s->decoded) {
    s->decoded = true;
    const auto* p = reinterpret_cast<const unsigned char*>(zs->next_in);
    const size_t n = zs->avail_in;
    int len = 0;
    char* out = nullptr;
    if (n >= 2 && p[0] == 0x1F && p[1] == 0x8B) {
      size_t start = 0;
      if (!gzipBody(p, n, start)) return Z_BUF_ERROR;
      // The trailer stays in the input: stb's decoder reads a little past the end of the deflate data and
      // refuses a buffer that ends exactly there.
      out = stbi_zlib_decode_noheader_malloc(reinterpret_cast<const char*>(p + start), static_cast<int>(n - start), &len);
    } else {
      out = stbi_zlib_decode_malloc_guesssize_headerflag(reinterpret_cast<const char*>(p), static_cast<int>(n), 16384, &len, 1);
    }
    if (!out) return Z_DATA_ERROR;
    s->bytes.assign(out, static_cast<size_t>(len));
    STBI_FREE(out);
    // All input counts as used, including the gzip trailer, which is not decoded.
    zs->next_in += n;
    zs->avail_in = 0;
  }
  const size_t give = std::min<size_t>(zs->avail_out, s->bytes.size() - s->given);
  std::memcpy(zs->next_out, s->bytes.data() + s->given, give);
  s->given += give;
  zs->next_out += give;
  zs->avail_out -= static_cast<uInt>(give);
  // Empty output makes both counts 0, so the stream ends on the first call.
  return s->given == s->bytes.size() ? Z_STREAM_END : Z_OK;
}

extern "C" int snugglo_inflateEnd(z_stream* zs) {
  delete static_cast<Inflated*>(zs->state);
  // Cleared so that a second call deletes a null pointer, which does nothing.
  zs->state = nullptr;
  return Z_OK;
}
