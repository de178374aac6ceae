/*
 * Turns premultiplied pixels into a straight-alpha PNG on disk, and loads picture files back into
 * memory. writePng converts into a byte buffer, lets encode run libpng on a temporary file, then
 * flushes, closes and renames it, each step running only while the earlier ones succeeded, apart
 * from the cleanup. A libpng error jumps back into encode, and its text reaches the final log line
 * through PngSink. readPngFile only gathers the bytes and leaves decoding to decodeImage.
 */
#include "engine/resources/PngWriter.h"

#include <fcntl.h>
#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {

struct PngSink {
  char message[200];
};

// libpng requires that an error handler never returns. The text is copied first, into a struct in
// writePng's frame that outlives the jump to encode's setjmp.
void pngWriteError(png_structp png, png_const_charp msg) {
  auto* sink = static_cast<PngSink*>(png_get_error_ptr(png));
  std::snprintf(sink->message, sizeof sink->message, "%s", msg ? msg : "unknown error");
  png_longjmp(png, 1);
}

void pngWriteWarning(png_structp, png_const_charp) {}

// The libpng part; no C++ objects here, so its longjmp skips no destructor.
bool encode(png_structp png, png_infop info, FILE* file, int w, int h, png_bytepp rows) {
  // A jump may only land in a frame that is still active, so the write calls that can raise an
  // error stay inside this function.
  if (setjmp(png_jmpbuf(png))) return false;
  png_init_io(png, file);
  png_set_IHDR(png, info, static_cast<png_uint_32>(w), static_cast<png_uint_32>(h), 8, PNG_COLOR_TYPE_RGB_ALPHA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, info);
  return true;
}

// Undoes premultiplying, rounding to nearest; `a` must not be 0. For c = 64, a = 128: (16320 + 64)
// / 128 = 128. A colour above its alpha would pass 255 (c = 200, a = 100 gives 510), hence the
// clamp.
inline unsigned unpremultiply(unsigned c, unsigned a) {
  unsigned v = (c * 255 + a / 2) / a;
  return v > 255 ? 255 : v;
}

}  // namespace

bool writePng(const std::string& path, int w, int h, const uint32_t* premultipliedArgb) {
  if (path.empty() || !premultipliedArgb || w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide) {
    logWarn("PNG \"%s\" not written: bad arguments (%d x %d)", path.c_str(), w, h);
    return false;
  }

  std::vector<unsigned char> rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(h); i < n; ++i) {
    uint32_t p = premultipliedArgb[i];
    unsigned a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    unsigned char* o = &rgba[i * 4];
    // Zero alpha would divide by zero, and a fully transparent pixel has no colour left to
    // recover.
    if (a == 0) {
      o[0] = o[1] = o[2] = 0;
    } else {
      o[0] = static_cast<unsigned char>(unpremultiply(r, a));
      o[1] = static_cast<unsigned char>(unpremultiply(g, a));
      o[2] = static_cast<unsigned char>(unpremultiply(b, a));
    }
    o[3] = static_cast<unsigned char>(a);
  }
  // These pointers reach into `rgba`, so it must not be resized before encode returns.
  std::vector<png_bytep> rows(static_cast<size_t>(h));
  for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = &rgba[static_cast<size_t>(y) * w * 4];

  // A unique name in the target's folder, so the final rename stays on one file system.
  std::string tmp = path + ".tmp-XXXXXX";
  // mkstemp writes the chosen name over the X's, so it needs a writable, null-terminated buffer.
  std::vector<char> tmpName(tmp.begin(), tmp.end());
  tmpName.push_back('\0');
  int fd = ::mkstemp(tmpName.data());
  if (fd < 0) {
    logWarn("PNG \"%s\" not written: cannot create a temporary file (%s)", path.c_str(), std::strerror(errno));
    return false;
  }
  tmp = tmpName.data();
  ::fchmod(fd, 0644);  // mkstemp makes it private; the gallery host must be able to read the photo
  FILE* file = ::fdopen(fd, "wb");
  if (!file) {
    ::close(fd);
    ::unlink(tmp.c_str());
    logWarn("PNG \"%s\" not written: %s", path.c_str(), std::strerror(errno));
    return false;
  }

  PngSink sink{};
  bool ok = false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &sink, pngWriteError, pngWriteWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png && info) {
    ok = encode(png, info, file, w, h, rows.data());
  } else {
    std::snprintf(sink.message, sizeof sink.message, "out of memory");
  }
  if (png) png_destroy_write_struct(&png, info ? &info : nullptr);

  // The data must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (ok && (std::fflush(file) != 0 || ::fsync(fileno(file)) != 0)) {
    ok = false;
    std::snprintf(sink.message, sizeof sink.message, "%s", std::strerror(errno));
  }
  // The stream is closed even after a failure, but an earlier error message is kept.
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    std::snprintf(sink.message, sizeof sink.message, "%s", std::strerror(errno));
  }
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    ok = false;
    std::snprintf(sink.message, sizeof sink.message, "rename failed: %s", std::strerror(errno));
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    logWarn("PNG \"%s\" not written: %s", path.c_str(), sink.message);
  }
  return ok;
}

bool readPngFile(const std::string& path, int& w, int& h, std::vector<uint32_t>& pixels) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    logWarn("image \"%s\" could not be read: %s", path.c_str(), std::strerror(errno));
    return false;
  }
  std::string bytes;
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.append(buf, n);
  // fread returns 0 both at the end and on an error; only ferror tells them apart, and it must be
  // asked before fclose.
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) {
    logWarn("image \"%s\" could not be read", path.c_str());
    return false;
  }
  return decodeImage(bytes, path, w, h, pixels);
}

}  // namespace engine
