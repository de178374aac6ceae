// Small vector-drawing layer over cairo for the asset generator.
// Every picture is drawn in its own point space with the origin at the
// bottom-left corner and y pointing up, the same convention the game uses for
// child positions, so coordinates from the layout tables can be used as they are.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

namespace gen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba hex(const char* s, double alpha = 1.0);
Rgba rgb(int r, int g, int b, double alpha = 1.0);
Rgba mix(Rgba a, Rgba b, double t);
Rgba darker(Rgba c, double f = 0.3);
Rgba lighter(Rgba c, double f = 0.3);
Rgba withAlpha(Rgba c, double a);

struct Vec {
    double x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }

// Deterministic pseudo-random numbers for texture detail (fixed seeds only).
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed ? seed : 1u) {}
    uint32_t next();
    double uniform();                       // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

private:
    uint32_t s_;
};

// A picture being drawn: a cairo image surface plus the y-up transform.
class Pic {
public:
    Pic(int w, int h);
    ~Pic();
    Pic(const Pic&) = delete;
    Pic& operator=(const Pic&) = delete;

    int w() const { return w_; }
    int h() const { return h_; }
    cairo_t* cr() const { return cr_; }
    cairo_surface_t* surface() const { return surf_; }
    Vec centre() const { return {w_ / 2.0, h_ / 2.0}; }

    // --- state ---
    void save() { cairo_save(cr_); }
    void restore() { cairo_restore(cr_); }
    void translate(double x, double y) { cairo_translate(cr_, x, y); }
    void scale(double sx, double sy) { cairo_scale(cr_, sx, sy); }
    void rotateDeg(double deg);            // counter-clockwise in y-up space
    void clipRect(double x, double y, double w, double h);

    // --- paths ---
    void newPath() { cairo_new_path(cr_); }
    void moveTo(double x, double y) { cairo_move_to(cr_, x, y); }
    void lineTo(double x, double y) { cairo_line_to(cr_, x, y); }
    void curveTo(double x1, double y1, double x2, double y2, double x3, double y3) {
        cairo_curve_to(cr_, x1, y1, x2, y2, x3, y3);
    }
    void close() { cairo_close_path(cr_); }
    void ellipsePath(double cx, double cy, double rx, double ry);
    void circlePath(double cx, double cy, double r) { ellipsePath(cx, cy, r, r); }
    void roundRectPath(double x, double y, double w, double h, double r);
    void starPath(double cx, double cy, double rOut, double rIn, int points, double rotDeg = 90);
    void heartPath(double cx, double cy, double size);
    void polyPath(const std::vector<Vec>& pts, bool closed = true);
    // A closed smooth blob through the points (Catmull-Rom through them).
    void blobPath(const std::vector<Vec>& pts);

    // --- painting the current path ---
    void fill(Rgba c, bool keep = false);
    void stroke(Rgba c, double width, bool keep = false);
    // Fill then a soft outline in a darker shade of the fill: the house style.
    void fillOutline(Rgba c, double width = 4, double dark = 0.38);
    void fillOutlineWith(Rgba c, Rgba line, double width);
    void fillVGradient(Rgba top, Rgba bottom, double yTop, double yBottom, bool keep = false);
    void fillRadial(Rgba inner, Rgba outer, double cx, double cy, double r, bool keep = false);
    void clearPath();                      // punches a transparent hole with the path
    void paint(Rgba c);                    // floods the whole clip

    // --- convenience shapes ---
    void ellipse(double cx, double cy, double rx, double ry, Rgba c, double outline = 4);
    void circle(double cx, double cy, double r, Rgba c, double outline = 4) { ellipse(cx, cy, r, r, c, outline); }
    void roundRect(double x, double y, double w, double h, double r, Rgba c, double outline = 4);
    void line(double x1, double y1, double x2, double y2, Rgba c, double width);
    void softDot(double cx, double cy, double r, Rgba c);   // radial fade to transparent
    void gloss(double x, double y, double w, double h, double r, double alpha = 0.35);

    // --- text (Comic Neue Bold) ---
    // Draws text centred on (cx, cy) (the middle of the capital height).
    void text(const std::string& s, double cx, double cy, double size, Rgba fill, Rgba outline,
              double outlineWidth, double maxWidth = 0);
    double textWidth(const std::string& s, double size);

private:
    int w_, h_;
    cairo_surface_t* surf_;
    cairo_t* cr_;
};

// Set once at start-up: the font file to use for every label.
void setFontFile(const std::string& path);
const std::string& fontFile();
// The calling thread's cairo face for that font.
cairo_font_face_t* threadFontFace();

}  // namespace gen
