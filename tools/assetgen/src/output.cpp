/*
 * Turns one table entry into files on disk. The Registry methods just store entries; nothing is
 * drawn until emit picks a writer by the entry's kind. The writers draw into cairo surfaces,
 * encode the result in memory and hand the bytes to writeIfChanged, then append what they produced
 * to the list emit returns. Sheets, fonts and textured particles give two files, a text file and a
 * PNG of the same name beside it, and the text refers to the PNG by bare file name.
 */
#include "output.h"

#include <cairo-ft.h>
#include <jpeglib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace gen {

namespace fs = std::filesystem;

// Four fixed decimals make the text depend on the rounded value alone: 1.0 / 3 becomes "0.3333"
// and 2 becomes "2.0000".
PlistValue real(const std::string& key, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    return {key, "real", buf};
}
PlistValue integer(const std::string& key, int v) { return {key, "integer", std::to_string(v)}; }
PlistValue str(const std::string& key, const std::string& v) { return {key, "string", v}; }

// The drawer is kept as a callable and runs later, once per render, so whatever it captures has to
// stay valid until then.
void Registry::png(const std::string& path, int w, int h, Drawer d) {
    Asset a;
    a.path = path; a.kind = Kind::Png; a.w = w; a.h = h; a.draw = std::move(d);
    assets_.push_back(std::move(a));
}
void Registry::jpg(const std::string& path, int w, int h, Drawer d) {
    Asset a;
    a.path = path; a.kind = Kind::Jpg; a.w = w; a.h = h; a.draw = std::move(d);
    assets_.push_back(std::move(a));
}
// path names the plist. The entry's own w and h are not set here, because the page size follows
// from the frames.
void Registry::sheet(const std::string& path, std::vector<Frame> frames) {
    Asset a;
    a.path = path; a.kind = Kind::Sheet; a.frames = std::move(frames);
    assets_.push_back(std::move(a));
}
// A texW of 0 means the particle has no texture file; emitParticle then skips the drawer and
// writes the plist alone.
void Registry::particle(const std::string& path, std::vector<PlistValue> values, int texW, int texH, Drawer tex) {
    Asset a;
    a.path = path; a.kind = Kind::Particle; a.values = std::move(values);
    a.w = texW; a.h = texH; a.draw = std::move(tex);
    assets_.push_back(std::move(a));
}
void Registry::font(const std::string& path, FontStyle style) {
    Asset a;
    a.path = path; a.kind = Kind::Font; a.font = std::move(style);
    assets_.push_back(std::move(a));
}

namespace {

// Works in a single pass, so the ampersands it adds are not escaped again. Bytes of multi-byte
// UTF-8 characters match none of the cases and pass through unchanged.
std::string xmlEscape(const std::string& s) {
    std::string o;
    for (char c : s) {
        switch (c) {
            case '&': o += "&amp;"; break;
            case '<': o += "&lt;"; break;
            case '>': o += "&gt;"; break;
            case '"': o += "&quot;"; break;
            default: o += c;
        }
    }
    return o;
}

// Cuts at the last dot, so "ui/bees.plist" with ".png" gives "ui/bees.png". Without a dot rfind
// returns npos, substr keeps the whole path and ext is appended. The last dot has to belong to the
// file name, not to a folder.
std::string withExt(const std::string& path, const std::string& ext) {
    auto dot = path.rfind('.');
    return path.substr(0, dot) + ext;
}
std::string baseName(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void ensureDir(const fs::path& file) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
}

// Writes only when the bytes differ, so unchanged files keep their times.
void writeIfChanged(const fs::path& file, const std::string& bytes) {
    {
        // The stream has its own block so that it is closed before the same file is reopened for
        // writing. A missing file fails the test and falls through to the write.
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::ostringstream old;
            old << in.rdbuf();
            if (old.str() == bytes) return;
        }
    }
    ensureDir(file);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// cairo calls this with successive chunks of the encoded PNG; closure is the string owned by
// pngBytes.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int len) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), len);
    return CAIRO_STATUS_SUCCESS;
}

std::string pngBytes(cairo_surface_t* s) {
    std::string out;
    cairo_surface_flush(s);
    cairo_surface_write_to_png_stream(s, appendBytes, &out);
    return out;
}

// Expects 32-bit pixels with alpha in the top byte, as cairo's ARGB32 stores them. JPEG has no
// alpha, so the picture is blended onto white row by row.
std::string jpgBytes(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);

    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it. libjpeg's standard handler ends the process on a fatal error.
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    // A null pointer and zero size tell jpeg_mem_dest to allocate the buffer itself and grow it as
    // needed; this function then owns it and frees it after the copy.
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. Quality comes afterwards,
    // because the defaults would overwrite it.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 88, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        const uint32_t* px = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(cinfo.next_scanline) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = px[x];
            // For 0x80000000, half-transparent black, a is 128 and each channel becomes 0 + 255 -
            // 128 = 127, a mid grey. An opaque pixel keeps its colour and a fully transparent one
            // turns white.
            unsigned a = p >> 24;
            // Premultiplied colour over white: c + (255 - a).
            row[x * 3 + 0] = static_cast<unsigned char>(std::min(255u, ((p >> 16) & 255) + 255 - a));
            row[x * 3 + 1] = static_cast<unsigned char>(std::min(255u, ((p >> 8) & 255) + 255 - a));
            row[x * 3 + 2] = static_cast<unsigned char>(std::min(255u, (p & 255) + 255 - a));
        }
        // The call advances next_scanline, which is what ends the loop.
        JSAMPROW rp = row.data();
        jpeg_write_scanlines(&cinfo, &rp, 1);
    }
    jpeg_finish_compress(&cinfo);
    // Copied after jpeg_finish_compress, which flushes the last bytes and settles memSize.
    // Destroying cinfo does not release mem.
    std::string out(reinterpret_cast<char*>(mem), memSize);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return out;
}

// Leaves the plist and dict elements open; the caller has to close both.
std::string plistHeader() {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
}

void emitPic(const Asset& a, const fs::path& root, std::vector<ManifestEntry>& out) {
    Pic p(a.w, a.h);
    a.draw(p);
    std::string bytes = a.kind == Kind::Jpg ? jpgBytes(p.surface()) : pngBytes(p.surface());
    writeIfChanged(root / a.path, bytes);
    out.push_back({a.path, a.w, a.h});
}

// Makes two passes: the first places the frames, since the page size must be known before the
// surface exists, and the second draws them and writes their entries. Frames of 100x50 and 60x80
// land at (2,2) and (104,2) on a page of 166x84.
void emitSheet(const Asset& a, const fs::path& root, std::vector<ManifestEntry>& out) {
    // Frames in one row, wrapping at 2048 points.
    const int pad = 2, maxW = 2048;
    std::vector<std::pair<int, int>> pos;
    int x = pad, y = pad, rowH = 0, pageW = 0;
    for (const Frame& f : a.frames) {
        // The right-hand padding counts too, so 2044 is the widest frame that keeps the page
        // within 2048. The next row starts below the tallest frame of this one.
        if (x + f.w + pad > maxW) { x = pad; y += rowH + pad; rowH = 0; }
        pos.push_back({x, y});
        x += f.w + pad;
        rowH = std::max(rowH, f.h);
        pageW = std::max(pageW, x);
    }
    int pageH = y + rowH + pad;
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH);
    cairo_t* cr = cairo_create(page);
    std::string frames;
    for (size_t i = 0; i < a.frames.size(); ++i) {
        const Frame& f = a.frames[i];
        Pic p(f.w, f.h);
        f.draw(p);
        cairo_surface_flush(p.surface());
        cairo_set_source_surface(cr, p.surface(), pos[i].first, pos[i].second);
        cairo_paint(cr);
        // The sheet format the common packers write (format 2): frames are neither trimmed nor turned.
        const std::string size = "{" + std::to_string(f.w) + "," + std::to_string(f.h) + "}";
        const std::string rect = "{{" + std::to_string(pos[i].first) + "," + std::to_string(pos[i].second) + "}," + size + "}";
        frames += "    <key>" + xmlEscape(f.name) + "</key>\n    <dict>\n";
        frames += "      <key>frame</key><string>" + rect + "</string>\n";
        frames += "      <key>offset</key><string>{0,0}</string>\n";
        frames += "      <key>rotated</key><false/>\n";
        frames += "      <key>sourceColorRect</key><string>{{0,0}," + size + "}</string>\n";
        frames += "      <key>sourceSize</key><string>" + size + "</string>\n    </dict>\n";
    }
    cairo_destroy(cr);
    std::string pagePath = withExt(a.path, ".png");
    writeIfChanged(root / pagePath, pngBytes(page));
    cairo_surface_destroy(page);
    std::string plist = plistHeader();
    plist += "  <key>frames</key>\n  <dict>\n" + frames + "  </dict>\n";
    plist += "  <key>metadata</key>\n  <dict>\n";
    plist += "    <key>format</key><integer>2</integer>\n";
    plist += "    <key>realTextureFileName</key><string>" + xmlEscape(baseName(pagePath)) + "</string>\n";
    plist += "    <key>size</key><string>{" + std::to_string(pageW) + "," + std::to_string(pageH) + "}</string>\n";
    plist += "    <key>textureFileName</key><string>" + xmlEscape(baseName(pagePath)) + "</string>\n";
    plist += "  </dict>\n</dict>\n</plist>\n";
    writeIfChanged(root / a.path, plist);
    // A text file has no pixel size, so it is listed with 0 by 0.
    out.push_back({a.path, 0, 0});
    out.push_back({pagePath, pageW, pageH});
}

// Values keep the order of the table. Their type is used as the element name and is not escaped,
// so it has to be a valid tag such as "real".
void emitParticle(const Asset& a, const fs::path& root, std::vector<ManifestEntry>& out) {
    std::string plist = plistHeader();
    for (const PlistValue& v : a.values)
        plist += "  <key>" + xmlEscape(v.key) + "</key><" + v.type + ">" + xmlEscape(v.value) + "</" + v.type + ">\n";
    if (a.w > 0) {
        std::string tex = withExt(a.path, ".png");
        plist += "  <key>textureFileName</key><string>" + xmlEscape(baseName(tex)) + "</string>\n";
        Pic p(a.w, a.h);
        a.draw(p);
        writeIfChanged(root / tex, pngBytes(p.surface()));
        out.push_back({tex, a.w, a.h});
    }
    plist += "</dict>\n</plist>\n";
    writeIfChanged(root / a.path, plist);
    out.push_back({a.path, 0, 0});
}

// Packs the glyphs onto one page and describes them in a text file. The page is fixed at 512 by
// 512, so the size and characters chosen in the style have to fit on it.
void emitFont(const Asset& a, const fs::path& root, std::vector<ManifestEntry>& out) {
    const FontStyle& st = a.font;
    const int pageW = 512, pageH = 512;
    // The outline reaches outlineWidth beyond the glyph, so a width of 2.5 gives a margin of 3 + 2
    // = 5 on every side.
    const double pad = std::ceil(st.outlineWidth) + 2;
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pageW, pageH);
    cairo_t* cr = cairo_create(page);
    cairo_set_font_face(cr, threadFontFace());
    cairo_set_font_size(cr, st.size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const int base = static_cast<int>(std::ceil(fe.ascent + pad));
    const int lineHeight = static_cast<int>(std::ceil(fe.ascent + fe.descent + 2 * pad));

    std::string body;
    int count = 0;
    int x = 1, y = 1, rowH = 0;
    for (char ch : st.chars) {
        // Takes one byte as one character. cairo reads text as UTF-8, so chars has to be plain
        // ASCII.
        std::string s(1, ch);
        cairo_text_extents_t e;
        cairo_text_extents(cr, s.c_str(), &e);
        const bool blank = ch == ' ';
        // A space gets an empty cell and is not drawn; its line in the file carries just the
        // advance.
        int cw = blank ? 0 : static_cast<int>(std::ceil(e.width + 2 * pad));
        int chh = blank ? 0 : static_cast<int>(std::ceil(e.height + 2 * pad));
        if (x + cw + 1 > pageW) { x = 1; y += rowH + 1; rowH = 0; }
        if (!blank) {
            cairo_save(cr);
            cairo_rectangle(cr, x, y, cw, chh);
            // Keeps ink inside this cell; the restore below lifts the clip for the next glyph.
            cairo_clip(cr);
            // Taking off the bearings puts the ink's top left corner at the cell's margin: with x
            // 1, pad 5 and bearing 2 the pen goes to 4 and the ink starts at 6.
            double penX = x + pad - e.x_bearing, penY = y + pad - e.y_bearing;
            cairo_new_path(cr);
            cairo_move_to(cr, penX, penY);
            cairo_text_path(cr, s.c_str());
            cairo_set_source_rgba(cr, st.outline.r, st.outline.g, st.outline.b, st.outline.a);
            cairo_set_line_width(cr, st.outlineWidth * 2);
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            // The stroke is centred on the path and twice the outline wide. The fill then covers
            // its inner half, so the outline stays outside the letter. The path is preserved for
            // that fill.
            cairo_stroke_preserve(cr);
            cairo_pattern_t* grad = cairo_pattern_create_linear(0, y + pad, 0, y + pad + e.height);
            cairo_pattern_add_color_stop_rgba(grad, 0, st.top.r, st.top.g, st.top.b, st.top.a);
            cairo_pattern_add_color_stop_rgba(grad, 1, st.bottom.r, st.bottom.g, st.bottom.b, st.bottom.a);
            cairo_set_source(cr, grad);
            cairo_fill(cr);
            cairo_pattern_destroy(grad);
            cairo_restore(cr);
        }
        // Offsets place the cell so that the glyph's baseline sits on the font's base line.
        int xoff = static_cast<int>(std::floor(e.x_bearing - pad));
        // With base 35, y_bearing -20 and pad 5 this is 10: the ink begins 5 lower at 15, and its
        // baseline 20 below that, at 35.
        int yoff = static_cast<int>(std::floor(base + e.y_bearing - pad));
        int adv = static_cast<int>(std::lround(e.x_advance + st.outlineWidth));
        char line[200];
        std::snprintf(line, sizeof line,
                      "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15\n",
                      static_cast<int>(static_cast<unsigned char>(ch)), x, y, cw, chh, blank ? 0 : xoff,
                      blank ? 0 : yoff, adv);
        body += line;
        ++count;
        x += cw + 1;
        rowH = std::max(rowH, chh);
    }
    cairo_destroy(cr);
    std::string pagePath = withExt(a.path, ".png");
    writeIfChanged(root / pagePath, pngBytes(page));
    cairo_surface_destroy(page);

    // Built after the loop because it states the glyph count. snprintf cuts at the buffer size, so
    // the page's file name has to stay short.
    char head[400];
    std::snprintf(head, sizeof head,
                  "info face=\"Comic Neue\" size=%d bold=1 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
                  "padding=0,0,0,0 spacing=1,1\n"
                  "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0\n"
                  "page id=0 file=\"%s\"\nchars count=%d\n",
                  static_cast<int>(st.size), lineHeight, base, pageW, pageH, baseName(pagePath).c_str(), count);
    writeIfChanged(root / a.path, std::string(head) + body);
    out.push_back({a.path, 0, 0});
    out.push_back({pagePath, pageW, pageH});
}

}  // namespace

std::vector<ManifestEntry> emit(const Asset& a, const std::string& root) {
    std::vector<ManifestEntry> out;
    fs::path r(root);
    // A new Kind needs its own case here; without one nothing is written and the list comes back
    // empty.
    switch (a.kind) {
        case Kind::Png:
        case Kind::Jpg: emitPic(a, r, out); break;
        case Kind::Sheet: emitSheet(a, r, out); break;
        case Kind::Particle: emitParticle(a, r, out); break;
        case Kind::Font: emitFont(a, r, out); break;
    }
    return out;
}

}  // namespace gen
