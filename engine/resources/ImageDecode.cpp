// PNG, JPEG and TIFF decoding into premultiplied a8r8g8b8.
//
// Both libraries report errors by longjmp. Each stage that may fail runs in its own small function
// that calls setjmp and holds no C++ objects, so a jump never skips a destructor; the buffers live in
// the caller.
#include <png.h>
#include <tiffio.h>

#include <cstdarg>
#include <csetjmp>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared first.
#include <jpeglib.h>

#include "engine/core/Log.h"
#include "engine/resources/TextureCache.h"

namespace engine {
namespace {

// Deflate packs at most 258 bytes into 2 bits, so no valid stream expands more than this.
constexpr unsigned long long kMaxDeflateRatio = 1032;

// Rounds to the nearest step: 200 at alpha 128 gives (25600 + 127) / 255 = 100. No colour comes
// out above its alpha, and at 255 the values are unchanged, so that case skips the work.
inline uint32_t premultiply(unsigned r, unsigned g, unsigned b, unsigned a) {
  if (a != 255) {
    r = (r * a + 127) / 255;
    g = (g * a + 127) / 255;
    b = (b * a + 127) / 255;
  }
  return (a << 24) | (r << 16) | (g << 8) | b;
}

// Cuts a long message to fit and always ends it with a zero. Messages go to plain char arrays
// because the code after this may leave by longjmp.
void setMessage(char* dst, size_t cap, const char* msg) {
  std::snprintf(dst, cap, "%s", msg ? msg : "unknown error");
}

// ---- PNG ----------------------------------------------------------------------------------------

struct PngSource {
  // Borrowed from the caller's bytes, which must stay in place until the decode ends.
  const unsigned char* data;
  size_t size;
  // Never exceeds size, which the subtraction in pngRead relies on.
  size_t pos;
  char message[200];
};

// libpng does not allow its error function to return. The text is stored in PngSource, in
// decodePng's frame, so it survives both the jump and the destruction of the png struct.
void pngError(png_structp png, png_const_charp msg) {
  auto* src = static_cast<PngSource*>(png_get_error_ptr(png));
  setMessage(src->message, sizeof src->message, msg);
  png_longjmp(png, 1);
}

// PNG warnings do not fail the picture; this only keeps libpng from printing them.
void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, size_t n) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  // Compares with what is left instead of adding n to pos, so a huge n cannot wrap around.
  // png_error does not return, so the copy below runs only when the bytes are there.
  if (n > src->size - src->pos) png_error(png, "file is truncated");
  std::memcpy(out, src->data + src->pos, n);
  src->pos += n;
}

bool pngReadHeader(png_structp png, png_infop info, PngSource* src, int* w, int* h) {
  // Must come before the libpng calls below, since pngError jumps here. The function then returns
  // false with the reason in src->message.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, src, pngRead);
  // Set before png_read_info, so the limits already apply while the header and its chunks are
  // read.
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_set_chunk_malloc_max(png, 64u * 1024u * 1024u);
  png_read_info(png, info);

  png_uint_32 width = 0, height = 0;
  int depth = 0, colorType = 0;
  png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
  if (width == 0 || height == 0 || width > kMaxImageSide || height > kMaxImageSide)
    png_error(png, "image size out of range");
  // A tiny file claiming a huge picture cannot hold its pixels; say so before allocating them.
  unsigned long long rowBytes = (static_cast<unsigned long long>(width) * depth * png_get_channels(png, info) + 7) / 8 + 1;
  // The 1 added per row is its filter byte. An 8-bit RGBA picture of 1000 x 1000 unpacks to 4001 *
  // 1000 bytes, so a file of 3876 bytes is refused and one of 3877 passes.
  if (rowBytes * height > static_cast<unsigned long long>(src->size) * kMaxDeflateRatio)
    png_error(png, "file is too short for its image size");

  png_set_expand(png);  // palette -> RGB, low-bit gray -> 8 bit, tRNS -> alpha
  png_set_scale_16(png);
  // Palette pictures need no such step, as the expansion above already makes them RGB.
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);  // only acts when there is no alpha yet
  png_set_interlace_handling(png);
  // Applies the conversions requested above to `info`, so it must follow them and precede the
  // layout check.
  png_read_update_info(png, info);
  // decodePng gives each row width * 4 bytes; any wider layout would write past it.
  if (png_get_rowbytes(png, info) != static_cast<size_t>(width) * 4 || png_get_bit_depth(png, info) != 8)
    png_error(png, "unexpected pixel layout after conversion");
  *w = static_cast<int>(width);
  *h = static_cast<int>(height);
  return true;
}

bool pngReadBody(png_structp png, png_infop info, png_bytepp rows) {
  // Needs a setjmp of its own: the one in pngReadHeader became invalid when that function
  // returned.
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // Reads on to the end chunk, so a file cut off just after its pixels fails too.
  png_read_end(png, info);
  return true;
}

bool decodePng(const std::string& bytes, int& width, int& height, std::vector<uint32_t>& pixels,
               std::string& error) {
  // Serves libpng twice, as the error pointer here and as the read pointer set in pngReadHeader.
  PngSource src{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, pngError, pngWarning);
  if (!png) {
    error = "PNG: out of memory";
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "PNG: out of memory";
    return false;
  }
  int w = 0, h = 0;
  bool ok = pngReadHeader(png, info, &src, &w, &h);
  std::vector<uint32_t> out;
  if (ok) {
    // RGBA bytes land straight in the output words and are rearranged in place below.
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    // libpng wants one pointer per row; these point into `out`, which must not be resized until
    // the body is read.
    std::vector<png_bytep> rows(static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) rows[static_cast<size_t>(y)] = reinterpret_cast<png_bytep>(out.data() + static_cast<size_t>(y) * w);
    ok = pngReadBody(png, info, rows.data());
  }
  // Runs for success and failure alike. src.message lies outside the struct and can still be read
  // afterwards.
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) {
    error = std::string("PNG: ") + src.message;
    return false;
  }
  for (uint32_t& p : out) {
    unsigned char c[4];
    // Copying bytes gives R, G, B, A in memory order whatever the machine's byte order. The bytes
    // 255, 0, 0, 128 become 0x80800000.
    std::memcpy(c, &p, 4);
    p = premultiply(c[0], c[1], c[2], c[3]);
  }
  width = w;
  height = h;
  pixels = std::move(out);
  return true;
}

// ---- JPEG ---------------------------------------------------------------------------------------

struct JpegErrors {
  // Must stay the first member: libjpeg knows only this part, and jpegFail casts its address back
  // to the whole struct.
  jpeg_error_mgr mgr;
  // Set anew by each stage, so an error jumps into the stage that is running.
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegFail(j_common_ptr cinfo) {
  auto* e = reinterpret_cast<JpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, e->message);
  std::longjmp(e->jump, 1);
}

void jpegErrorExit(j_common_ptr cinfo) { jpegFail(cinfo); }

// Warnings mean corrupt or truncated data (libjpeg would pad the picture with gray); we refuse them.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
  // libjpeg passes -1 for a warning and 0 or more for trace messages, which are ignored.
  if (level < 0) jpegFail(cinfo);
}

// Replaces the default, which prints to stderr.
void jpegOutputMessage(j_common_ptr) {}

bool jpegReadHeader(jpeg_decompress_struct* cinfo, JpegErrors* errors, const std::string* bytes, int* w, int* h,
                    int* components) {
  // Comes before jpeg_create_decompress, because that call can already report an error.
  if (setjmp(errors->jump)) return false;
  jpeg_create_decompress(cinfo);
  // Reads straight from `bytes` without a copy, so the string must live until the decompressor is
  // destroyed.
  jpeg_mem_src(cinfo, reinterpret_cast<const unsigned char*>(bytes->data()), static_cast<unsigned long>(bytes->size()));
  jpeg_read_header(cinfo, TRUE);
  if (cinfo->image_width == 0 || cinfo->image_height == 0 || cinfo->image_width > kMaxImageSide ||
      cinfo->image_height > kMaxImageSide) {
    std::snprintf(errors->message, sizeof errors->message, "image size out of range");
    return false;
  }
  // Every 8 x 8 block of a Huffman-coded picture takes at least one bit; a shorter file is broken and
  // must not make us allocate the whole picture first.
  if (!cinfo->arith_code) {
    // A 1000 x 1000 picture has 125 * 125 = 15625 blocks, so it needs at least 1953 bytes.
    // Arithmetic coding can spend less than a bit on a block, so those files skip the test.
    unsigned long long blocks = ((cinfo->image_width + 7ull) / 8) * ((cinfo->image_height + 7ull) / 8);
    if (blocks / 8 > bytes->size()) {
      std::snprintf(errors->message, sizeof errors->message, "file is too short for its image size");
      return false;
    }
  }
  // libjpeg turns YCCK into CMYK but not CMYK into RGB, so that last step is left to jpegReadBody.
  // The choice must be made after the header is read and before decompression starts.
  cinfo->out_color_space =
      (cinfo->jpeg_color_space == JCS_CMYK || cinfo->jpeg_color_space == JCS_YCCK) ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(cinfo);
  int expected = cinfo->out_color_space == JCS_CMYK ? 4 : 3;
  // The row and picture buffers are sized from these values, so any other layout stops here.
  if (cinfo->output_components != expected || cinfo->output_width != cinfo->image_width ||
      cinfo->output_height != cinfo->image_height) {
    std::snprintf(errors->message, sizeof errors->message, "unexpected output layout");
    return false;
  }
  *w = static_cast<int>(cinfo->output_width);
  *h = static_cast<int>(cinfo->output_height);
  *components = cinfo->output_components;
  return true;
}

bool jpegReadBody(jpeg_decompress_struct* cinfo, JpegErrors* errors, unsigned char* row, uint32_t* out) {
  // Replaces the jump target of jpegReadHeader, which has returned. `row` must hold one line of
  // samples and `out` the whole picture; both belong to decodeJpeg.
  if (setjmp(errors->jump)) return false;
  const unsigned w = cinfo->output_width;
  const bool cmyk = cinfo->out_color_space == JCS_CMYK;
  // Adobe writes CMYK inverted (0 = full ink).
  const bool inverted = cinfo->saw_Adobe_marker;
  while (cinfo->output_scanline < cinfo->output_height) {
    // Taken before the read, because jpeg_read_scanlines advances output_scanline.
    uint32_t* dst = out + static_cast<size_t>(cinfo->output_scanline) * w;
    JSAMPROW rows[1] = {row};
    if (jpeg_read_scanlines(cinfo, rows, 1) != 1) {
      std::snprintf(errors->message, sizeof errors->message, "file is truncated");
      return false;
    }
    for (unsigned x = 0; x < w; ++x) {
      unsigned r, g, b;
      if (cmyk) {
        const unsigned char* p = row + x * 4;
        unsigned c = p[0], m = p[1], y = p[2], k = p[3];
        if (!inverted) {
          // Brings both conventions to 255 = no ink, so one formula serves the two.
          c = 255 - c; m = 255 - m; y = 255 - y; k = 255 - k;
        }
        // Ink and black multiply: c = 128 with k = 255 gives 128, and k = 0 gives 0 whatever c is.
        r = (c * k + 127) / 255;
        g = (m * k + 127) / 255;
        b = (y * k + 127) / 255;
      } else {
        const unsigned char* p = row + x * 3;
        r = p[0]; g = p[1]; b = p[2];
      }
      // JPEG has no alpha; at full opacity premultiplied and plain colours are the same.
      dst[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
  jpeg_finish_decompress(cinfo);
  return true;
}

bool decodeJpeg(const std::string& bytes, int& width, int& height, std::vector<uint32_t>& pixels,
                std::string& error) {
  jpeg_decompress_struct cinfo;
  // jpeg_destroy_decompress runs even after a failed create; the zeroed memory manager pointer
  // then leaves it nothing to free.
  std::memset(&cinfo, 0, sizeof cinfo);
  JpegErrors errors;
  std::memset(&errors, 0, sizeof errors);
  // Fills in the whole table of handlers, so our own must be set after it.
  cinfo.err = jpeg_std_error(&errors.mgr);
  errors.mgr.error_exit = jpegErrorExit;
  errors.mgr.emit_message = jpegEmitMessage;
  errors.mgr.output_message = jpegOutputMessage;

  int w = 0, h = 0, comps = 0;
  bool ok = jpegReadHeader(&cinfo, &errors, &bytes, &w, &h, &comps);
  std::vector<uint32_t> out;
  if (ok) {
    out.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    std::vector<unsigned char> row(static_cast<size_t>(w) * static_cast<size_t>(comps));
    ok = jpegReadBody(&cinfo, &errors, row.data(), out.data());
  }
  jpeg_destroy_decompress(&cinfo);
  if (!ok) {
    error = std::string("JPEG: ") + errors.message;
    return false;
  }
  width = w;
  height = h;
  pixels = std::move(out);
  return true;
}

// ---- TIFF ---------------------------------------------------------------------------------------
// Particle tools embed TIFF pictures. libtiff reads through these memory callbacks, reports errors
// through a handler (no longjmp), and its RGBA reader hands back premultiplied 8-bit samples.

struct TiffSource {
  const unsigned char* data;
  toff_t size;
  // May lie past the end after a seek; tiffRead then returns 0.
  toff_t pos;
  std::string message;
};

tmsize_t tiffRead(thandle_t h, void* out, tmsize_t n) {
  auto* src = static_cast<TiffSource*>(h);
  if (n <= 0 || src->pos >= src->size) return 0;
  // Near the end this returns fewer bytes than asked for, which tells libtiff that the data ran
  // out.
  const toff_t take = std::min<toff_t>(static_cast<toff_t>(n), src->size - src->pos);
  std::memcpy(out, src->data + src->pos, static_cast<size_t>(take));
  src->pos += take;
  return static_cast<tmsize_t>(take);
}
tmsize_t tiffWrite(thandle_t, void*, tmsize_t) { return 0; }
toff_t tiffSeek(thandle_t h, toff_t off, int whence) {
  auto* src = static_cast<TiffSource*>(h);
  toff_t base = whence == SEEK_CUR ? src->pos : whence == SEEK_END ? src->size : 0;
  // ~base is the most that can be added to base without wrapping around.
  if (off > ~base) return static_cast<toff_t>(-1);
  src->pos = base + off;
  return src->pos;
}
int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t h) { return static_cast<TiffSource*>(h)->size; }
// Returning 0 says there is no mapping, so libtiff goes through tiffRead.
int tiffMap(thandle_t, void**, toff_t*) { return 0; }
void tiffUnmap(thandle_t, void*, toff_t) {}

int tiffError(TIFF*, void* user, const char*, const char* fmt, va_list ap) {
  auto* src = static_cast<TiffSource*>(user);
  // Keeps the first message, since later ones often only follow from it. Returning 1 stops libtiff
  // from also calling its global handler.
  if (src->message.empty()) {
    char buf[200];
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    src->message = buf;
  }
  return 1;
}
int tiffWarning(TIFF*, void*, const char*, const char*, va_list) { return 1; }

bool decodeTiff(const std::string& bytes, int& width, int& height, std::vector<uint32_t>& pixels,
                std::string& error) {
  TiffSource src{reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), 0, {}};
  TIFFOpenOptions* opts = TIFFOpenOptionsAlloc();
  if (!opts) {
    error = "TIFF: out of memory";
    return false;
  }
  // Handlers set for this one open receive `src` as their user pointer, so messages from different
  // decodes do not mix.
  TIFFOpenOptionsSetErrorHandlerExtR(opts, tiffError, &src);
  TIFFOpenOptionsSetWarningHandlerExtR(opts, tiffWarning, &src);
  TIFFOpenOptionsSetMaxSingleMemAlloc(opts, 256 * 1024 * 1024);
  // "m": never map (we gave no mapping); read the first directory only.
  TIFF* tif = TIFFClientOpenExt("embedded", "rm", &src, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, tiffMap,
                                tiffUnmap, opts);
  TIFFOpenOptionsFree(opts);
  if (!tif) {
    error = "TIFF: " + (src.message.empty() ? std::string("not readable") : src.message);
    return false;
  }
  uint32_t w = 0, h = 0;
  // A missing tag leaves the 0 in place, which the size check below refuses.
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
  bool ok = false;
  char why[1024] = "";
  std::vector<uint32_t> raster;
  if (w == 0 || h == 0 || w > kMaxImageSide || h > kMaxImageSide) {
    src.message = "image size out of range";
  } else if (static_cast<unsigned long long>(w) * h > static_cast<unsigned long long>(bytes.size()) * 8 * kMaxDeflateRatio) {
    // Even one bit a pixel, deflated, cannot fit; refuse before allocating the picture.
    src.message = "file is too short for its image size";
  } else if (!TIFFRGBAImageOK(tif, why)) {
    src.message = why;
  } else {
    raster.resize(static_cast<size_t>(w) * h);
    // The last argument lets libtiff carry on after a bad strip or tile, so success also requires
    // that no error was recorded. The orientation puts the top row first, as in the other
    // decoders.
    ok = TIFFReadRGBAImageOriented(tif, w, h, raster.data(), ORIENTATION_TOPLEFT, 0) == 1 && src.message.empty();
  }
  // Must come while `src` is still alive, since the handle keeps a pointer to it.
  TIFFClose(tif);
  if (!ok) {
    error = "TIFF: " + (src.message.empty() ? std::string("could not be read") : src.message);
    return false;
  }
  for (uint32_t& p : raster) {
    // libtiff packs red in the lowest byte and alpha in the highest, so red and blue change places
    // below.
    const uint32_t r = TIFFGetR(p), g = TIFFGetG(p), b = TIFFGetB(p), a = TIFFGetA(p);
    // Already premultiplied; a colour above its alpha would be a broken file, so keep it in range.
    p = (a << 24) | (std::min(r, a) << 16) | (std::min(g, a) << 8) | std::min(b, a);
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  pixels = std::move(raster);
  return true;
}

}  // namespace

// Chooses the decoder by the leading bytes, not by a file name. The size and pixels are written
// only on success; on failure `error` gives the reason.
bool tryDecodeImage(const std::string& bytes, int& width, int& height, std::vector<uint32_t>& pixels,
                    std::string& error) {
  static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  static const unsigned char kJpeg[3] = {0xFF, 0xD8, 0xFF};
  if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return decodePng(bytes, width, height, pixels, error);
  if (bytes.size() >= 3 && std::memcmp(bytes.data(), kJpeg, 3) == 0) return decodeJpeg(bytes, width, height, pixels, error);
  // "II" marks little-endian and "MM" big-endian files; the number 42 ('*') follows in that byte
  // order, hence the two positions of the zero.
  if (bytes.size() >= 4 && (std::memcmp(bytes.data(), "II*\0", 4) == 0 || std::memcmp(bytes.data(), "MM\0*", 4) == 0))
    return decodeTiff(bytes, width, height, pixels, error);
  error = bytes.empty() ? "empty file" : "not a PNG, JPEG or TIFF file";
  return false;
}

}  // namespace engine
