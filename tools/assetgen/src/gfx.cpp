/*
 * Wraps a cairo image surface in a y-up drawing class, with colour arithmetic, a small random
 * generator and text through FreeType. Path methods add shapes to the current path, and a fill,
 * stroke or clear then consumes it unless asked to keep it. The font path is shared by the whole
 * process while the loaded face is cached per thread, so the path has to be set before any thread
 * first measures or draws text.
 */
#include "gfx.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gen {

namespace {
std::string g_fontFile;

// Characters that are not hex digits count as 0, so a mistyped colour gives a wrong shade and not
// an error.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

void setSource(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// One FreeType face per thread: cairo and FreeType faces are not shared across threads.
cairo_font_face_t* threadFontImpl() {
    // Once loaded, the face is reused for the rest of the thread, so a later setFontFile has no
    // effect on this thread.
    thread_local cairo_font_face_t* face = nullptr;
    if (face) return face;
    FT_Library lib = nullptr;
    FT_Face ft = nullptr;
    if (FT_Init_FreeType(&lib) != 0 || FT_New_Face(lib, g_fontFile.c_str(), 0, &ft) != 0) {
        std::fprintf(stderr, "assetgen: cannot load font %s\n", g_fontFile.c_str());
        std::exit(2);
    }
    // The library and face live as long as the thread; a handful of threads run per build.
    face = cairo_ft_font_face_create_for_ft_face(ft, 0);
    return face;
}
}  // namespace

cairo_font_face_t* threadFontFace() { return threadFontImpl(); }

void setFontFile(const std::string& path) { g_fontFile = path; }
const std::string& fontFile() { return g_fontFile; }

// The leading # is optional. Missing digits stay 0, so "#ff" gives pure red, and characters after
// the sixth are ignored. The string must not be null.
Rgba hex(const char* s, double alpha) {
    if (*s == '#') ++s;
    int v[6] = {0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 6 && s[i]; ++i) v[i] = hexDigit(s[i]);
    return {(v[0] * 16 + v[1]) / 255.0, (v[2] * 16 + v[3]) / 255.0, (v[4] * 16 + v[5]) / 255.0, alpha};
}
Rgba rgb(int r, int g, int b, double alpha) { return {r / 255.0, g / 255.0, b / 255.0, alpha}; }
// t = 0 gives a and t = 1 gives b, alpha included. t is not clamped, so values outside that range
// overshoot.
Rgba mix(Rgba a, Rgba b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
Rgba darker(Rgba c, double f) { return {c.r * (1 - f), c.g * (1 - f), c.b * (1 - f), c.a}; }
Rgba lighter(Rgba c, double f) { return {c.r + (1 - c.r) * f, c.g + (1 - c.g) * f, c.b + (1 - c.b) * f, c.a}; }
Rgba withAlpha(Rgba c, double a) { return {c.r, c.g, c.b, a}; }

// A state of 0 would stay 0 forever, as each step only shifts and xors it.
uint32_t Rng::next() {
    // xorshift32: small, fast and fully deterministic.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
}
// Keeps the upper 24 bits and divides by 2^24, so the result is at least 0 and below 1.
double Rng::uniform() { return (next() >> 8) / 16777216.0; }

Pic::Pic(int w, int h) : w_(w), h_(h) {
    surf_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cr_ = cairo_create(surf_);
    // y-up: the layout tables measure from the bottom-left corner.
    cairo_translate(cr_, 0, h);
    // Together with the translation this maps (x, y) to device (x, h - y). The shift must come
    // first, or it would be flipped as well.
    cairo_scale(cr_, 1, -1);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
}

Pic::~Pic() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surf_);
}

void Pic::rotateDeg(double deg) { cairo_rotate(cr_, deg * M_PI / 180.0); }

// Drops the current path and can only narrow the existing clip, so wrap it in save and restore to
// get the full area back.
void Pic::clipRect(double x, double y, double w, double h) {
    cairo_new_path(cr_);
    cairo_rectangle(cr_, x, y, w, h);
    cairo_clip(cr_);
}

void Pic::ellipsePath(double cx, double cy, double rx, double ry) {
    // A zero scale would put the cairo context into an error state. Nothing is added in that case,
    // and an earlier path stays current.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, rx, ry);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
    cairo_close_path(cr_);
    // Restoring before the caller strokes keeps the pen round, as the path is already stored in
    // untransformed form.
    cairo_restore(cr_);
}

void Pic::roundRectPath(double x, double y, double w, double h, double r) {
    // Limits the radius to half the shorter side, so opposite corners cannot overlap: a 60 by 20
    // box with r = 28 gets r = 10.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr_, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr_, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr_, x + r, y + r, r, M_PI, 1.5 * M_PI);
    cairo_close_path(cr_);
}

void Pic::starPath(double cx, double cy, double rOut, double rIn, int points, double rotDeg) {
    cairo_new_sub_path(cr_);
    for (int i = 0; i < points * 2; ++i) {
        // Outer and inner corners alternate at half the point spacing, so five points give steps
        // of 36 degrees.
        double a = rotDeg * M_PI / 180 + i * M_PI / points;
        double r = (i % 2 == 0) ? rOut : rIn;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0) cairo_move_to(cr_, x, y); else cairo_line_to(cr_, x, y);
    }
    cairo_close_path(cr_);
}

void Pic::heartPath(double cx, double cy, double s) {
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, cx, cy - s * 0.9);
    cairo_curve_to(cr_, cx - s * 1.3, cy - s * 0.1, cx - s * 0.9, cy + s * 0.9, cx, cy + s * 0.35);
    cairo_curve_to(cr_, cx + s * 0.9, cy + s * 0.9, cx + s * 1.3, cy - s * 0.1, cx, cy - s * 0.9);
    cairo_close_path(cr_);
}

void Pic::polyPath(const std::vector<Vec>& pts, bool closed) {
    if (pts.empty()) return;
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr_, pts[i].x, pts[i].y);
    if (closed) cairo_close_path(cr_);
}

// Draws a smooth closed curve through all the given points, not just near them. Fewer than three
// points add nothing.
void Pic::blobPath(const std::vector<Vec>& p) {
    size_t n = p.size();
    if (n < 3) return;
    cairo_new_sub_path(cr_);
    cairo_move_to(cr_, p[0].x, p[0].y);
    for (size_t i = 0; i < n; ++i) {
        Vec p0 = p[(i + n - 1) % n], p1 = p[i], p2 = p[(i + 1) % n], p3 = p[(i + 2) % n];
        // Converts a Catmull-Rom segment to Bezier form: the tangent at a point is parallel to the
        // line between its neighbours. If those are 60 apart, the handle is 10 long. The modulo
        // indices wrap around, so the seam is smooth too.
        Vec c1 = p1 + (p2 - p0) * (1.0 / 6.0);
        Vec c2 = p2 - (p3 - p1) * (1.0 / 6.0);
        cairo_curve_to(cr_, c1.x, c1.y, c2.x, c2.y, p2.x, p2.y);
    }
    cairo_close_path(cr_);
}

void Pic::fill(Rgba c, bool keep) {
    setSource(cr_, c);
    if (keep) cairo_fill_preserve(cr_); else cairo_fill(cr_);
}

void Pic::stroke(Rgba c, double width, bool keep) {
    setSource(cr_, c);
    cairo_set_line_width(cr_, width);
    if (keep) cairo_stroke_preserve(cr_); else cairo_stroke(cr_);
}

// The edge is a little more opaque than the fill, capped at 1: a fill alpha of 0.55 gives 0.75.
void Pic::fillOutline(Rgba c, double width, double dark) {
    fillOutlineWith(c, withAlpha(darker(c, dark), std::min(1.0, c.a + 0.2)), width);
}

void Pic::fillOutlineWith(Rgba c, Rgba line, double width) {
    fill(c, true);
    // The fill kept the path, so without a stroke it must be dropped here, or it would join the
    // next shape.
    if (width > 0) stroke(line, width); else cairo_new_path(cr_);
}

void Pic::fillVGradient(Rgba top, Rgba bottom, double yTop, double yBottom, bool keep) {
    cairo_pattern_t* p = cairo_pattern_create_linear(0, yTop, 0, yBottom);
    cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(p, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, p);
    if (keep) cairo_fill_preserve(cr_); else cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

void Pic::fillRadial(Rgba inner, Rgba outer, double cx, double cy, double r, bool keep) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, inner.r, inner.g, inner.b, inner.a);
    cairo_pattern_add_color_stop_rgba(p, 1, outer.r, outer.g, outer.b, outer.a);
    cairo_set_source(cr_, p);
    if (keep) cairo_fill_preserve(cr_); else cairo_fill(cr_);
    cairo_pattern_destroy(p);
}

// The CLEAR operator makes the covered pixels transparent whatever the source colour is. It is set
// inside save/restore so later drawing blends normally.
void Pic::clearPath() {
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Pic::paint(Rgba c) {
    setSource(cr_, c);
    cairo_paint(cr_);
}

void Pic::ellipse(double cx, double cy, double rx, double ry, Rgba c, double outline) {
    ellipsePath(cx, cy, rx, ry);
    if (outline > 0) fillOutline(c, outline); else fill(c);
}

void Pic::roundRect(double x, double y, double w, double h, double r, Rgba c, double outline) {
    roundRectPath(x, y, w, h, r);
    if (outline > 0) fillOutline(c, outline); else fill(c);
}

void Pic::line(double x1, double y1, double x2, double y2, Rgba c, double width) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, x1, y1);
    cairo_line_to(cr_, x2, y2);
    stroke(c, width);
}

void Pic::softDot(double cx, double cy, double r, Rgba c) {
    ellipsePath(cx, cy, r, r);
    fillRadial(c, withAlpha(c, 0), cx, cy, r);
}

void Pic::gloss(double x, double y, double w, double h, double r, double alpha) {
    roundRectPath(x, y, w, h, r);
    fillVGradient(Rgba{1, 1, 1, alpha}, Rgba{1, 1, 1, 0.0}, y + h, y);
}

double Pic::textWidth(const std::string& s, double size) {
    cairo_save(cr_);
    cairo_set_font_face(cr_, threadFontImpl());
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    cairo_restore(cr_);
    return e.x_advance;
}

void Pic::text(const std::string& s, double cx, double cy, double size, Rgba fillC, Rgba outline,
               double outlineWidth, double maxWidth) {
    if (maxWidth > 0) {
        // The outline counts on both sides. A text 200 wide with a limit of 150 is drawn at 0.75
        // of its size, while shorter text is not enlarged.
        double tw = textWidth(s, size) + outlineWidth * 2;
        if (tw > maxWidth) size *= maxWidth / tw;
    }
    cairo_save(cr_);
    cairo_translate(cr_, cx, cy);
    cairo_scale(cr_, 1, -1);  // glyphs are drawn y-down
    cairo_set_font_face(cr_, threadFontImpl());
    cairo_set_font_size(cr_, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr_, s.c_str(), &e);
    cairo_text_extents_t cap;
    cairo_text_extents(cr_, "H", &cap);
    cairo_new_path(cr_);
    // Centres vertically on the height of a capital H instead of the text's own box, so labels
    // with and without descenders share a baseline.
    cairo_move_to(cr_, -e.x_advance / 2, -cap.y_bearing / 2);
    cairo_text_path(cr_, s.c_str());
    if (outlineWidth > 0) {
        setSource(cr_, outline);
        // The pen is doubled because the fill painted afterwards covers its inner half, leaving
        // outlineWidth visible outside the glyphs.
        cairo_set_line_width(cr_, outlineWidth * 2);
        cairo_stroke_preserve(cr_);
    }
    setSource(cr_, fillC);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

}  // namespace gen
