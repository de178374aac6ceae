/*
 * Draws interface art (captions, buttons, icons, panels, pointers and small decorations) onto a
 * Pic passed in by the caller. Coordinates run upwards, so a larger y is higher: shadows sit at
 * smaller y than their shapes and the light end of a gradient is at y + h. Layers go down back to
 * front, usually shadow, face, outline, highlight, then content. The buttons hand their content to
 * the icon and label code, the dialog builds on the card, and some icons reuse the star and tick
 * shapes. The state they share is the Pic's current path and transform: a path is built, then
 * painted, and a trailing true keeps it for one more paint.
 */
#include "ui.h"

#include <algorithm>
#include <cmath>

namespace gen {

// Draws the same string twice, first as a translucent copy shifted right and down, then in its
// real colours on top. Both passes get the same size, outline width and maxWidth, so the shadow
// keeps matching the caption.
void label(Pic& p, const std::string& s, double cx, double cy, double size, double maxWidth, Rgba fill,
           Rgba outline) {
    // The outline grows with the text but never drops below 2: size 40 gives 4.8, size 10 would
    // give 1.2 and is raised to 2.
    double ow = std::max(2.0, size * 0.12);
    // a soft drop shadow under the outline
    p.text(s, cx + size * 0.03, cy - size * 0.06, size, withAlpha(outline, 0.35), withAlpha(outline, 0.35), ow, maxWidth);
    p.text(s, cx, cy, size, fill, outline, ow, maxWidth);
}

// Fills the picture from left to the right edge with a rounded button and centres its content on
// that part. A positive left keeps a strip free at the left side.
void pillButton(Pic& p, Rgba base, const std::string& text, double textSize, Icon ic, double left) {
    // The extra 4 taken from the height makes room for the face, which sits 5 above the shadow. In
    // a picture 100 high, h is 88, the shadow starts at 4 and the face runs from 9 to 96, so its
    // outline ends at 98.
    double m = 4, x = left + m, w = p.w() - left - 2 * m, h = p.h() - 2 * m - 4, r = h * 0.42;
    // shadow
    p.roundRectPath(x, m, w, h, r);
    p.fill(withAlpha(darker(base, 0.55), 0.45));
    double y = m + 5;
    p.roundRectPath(x, y, w, h - 1, r);
    p.fillVGradient(lighter(base, 0.25), base, y + h, y, true);
    p.stroke(darker(base, 0.35), 4);
    p.gloss(x + r * 0.5, y + h * 0.52, w - r, h * 0.38, h * 0.2, 0.45);
    double cx = left + (p.w() - left) / 2.0, cy = y + h / 2.0;
    // Icon and caption are centred as one group with a gap of 12. With an icon of 48 and text 100
    // wide, total is 160, so the icon's centre is at cx - 56 and the caption's at cx + 30.
    if (ic != Icon::None && !text.empty()) {
        double is = h * 0.55;
        // Long text is capped here because the label is limited to maxWidth too; using the raw
        // width would push the icon out towards the left edge.
        double tw = std::min(p.textWidth(text, textSize), w - is - r * 1.2);
        double total = is + 12 + tw;
        icon(p, ic, cx - total / 2 + is / 2, cy, is);
        label(p, text, cx - total / 2 + is + 12 + tw / 2, cy, textSize, w - is - r);
    } else if (ic != Icon::None) {
        icon(p, ic, cx, cy, h * 0.6);
    } else {
        label(p, text, cx, cy, textSize, w - r);
    }
}

void roundButton(Pic& p, Rgba base, Icon ic) {
    // The centre is raised by 2 and the radius cut by 5 to fit both outline and shadow. In a 100
    // by 100 picture the face has centre 52 and radius 45, its outline tops out at 99 and the
    // shadow reaches down to 3.
    double cx = p.w() / 2.0, cy = p.h() / 2.0 + 2, r = std::min(p.w(), p.h()) / 2.0 - 5;
    p.circlePath(cx + 1, cy - 4, r);
    p.fill(withAlpha(darker(base, 0.55), 0.45));
    p.circlePath(cx, cy, r);
    p.fillVGradient(lighter(base, 0.3), base, cy + r, cy - r, true);
    p.stroke(darker(base, 0.35), 4);
    // The highlight goes on before the icon, so it brightens the face without washing out the
    // symbol. Its gradient limits roughly match the ellipse, which spans 0.09 r to 0.81 r above
    // the centre.
    p.ellipsePath(cx, cy + r * 0.45, r * 0.62, r * 0.36);
    p.fillVGradient(Rgba{1, 1, 1, 0.5}, Rgba{1, 1, 1, 0.05}, cy + r * 0.8, cy + r * 0.1);
    icon(p, ic, cx, cy, r * 1.15);
}

namespace {
// Strokes the current path twice: a wide dark line, then the coloured one, leaving a rim of 2 on
// each side. The first stroke must keep the path or the second would have nothing to draw. The
// caller builds the path beforehand.
void iconStroke(Pic& p, Rgba c, double w) {
    p.stroke(withAlpha(darker(c, 0.6), 0.55), w + 4, true);
    p.stroke(c, w);
}
}  // namespace

// Shapes are placed as fractions of s around (cx, cy), so an icon scales with s, while the outline
// width of 3 stays fixed. The colour c applies to the plain parts; details, and some whole icons
// such as the star and the gift, use fixed colours. There is no default case, so a new Icon value
// draws nothing until it gets its own.
void icon(Pic& p, Icon i, double cx, double cy, double s, Rgba c) {
    Rgba line = withAlpha(pal::ink, 0.7);
    switch (i) {
        case Icon::None: break;
        case Icon::Home: {
            p.polyPath({{cx - s * 0.45, cy - s * 0.02}, {cx, cy + s * 0.42}, {cx + s * 0.45, cy - s * 0.02}});
            p.fillOutlineWith(c, line, 3);
            p.roundRectPath(cx - s * 0.32, cy - s * 0.42, s * 0.64, s * 0.5, 4);
            p.fillOutlineWith(c, line, 3);
            p.roundRectPath(cx - s * 0.09, cy - s * 0.42, s * 0.18, s * 0.28, 3);
            p.fill(pal::orange);
            break;
        }
        case Icon::Play:
            p.polyPath({{cx - s * 0.28, cy - s * 0.36}, {cx - s * 0.28, cy + s * 0.36}, {cx + s * 0.38, cy}});
            p.fillOutlineWith(c, line, 3);
            break;
        case Icon::Close:
            p.newPath(); p.moveTo(cx - s * 0.28, cy - s * 0.28); p.lineTo(cx + s * 0.28, cy + s * 0.28);
            p.moveTo(cx - s * 0.28, cy + s * 0.28); p.lineTo(cx + s * 0.28, cy - s * 0.28);
            iconStroke(p, c, s * 0.16);
            break;
        case Icon::Next:
        case Icon::Back: {
            // The sign mirrors the arrow's x offsets, so one set of points serves both directions:
            // at s = 100 the tip is at cx + 40 for Next and cx - 40 for Back.
            double d = i == Icon::Next ? 1 : -1;
            p.polyPath({{cx - d * s * 0.36, cy - s * 0.12}, {cx + d * s * 0.02, cy - s * 0.12},
                        {cx + d * s * 0.02, cy - s * 0.34}, {cx + d * s * 0.4, cy}, {cx + d * s * 0.02, cy + s * 0.34},
                        {cx + d * s * 0.02, cy + s * 0.12}, {cx - d * s * 0.36, cy + s * 0.12}});
            p.fillOutlineWith(c, line, 3);
            break;
        }
        case Icon::Star: starShape(p, cx, cy, s * 0.46, pal::sun, 3); break;
        case Icon::Plus:
            p.newPath(); p.moveTo(cx - s * 0.3, cy); p.lineTo(cx + s * 0.3, cy);
            p.moveTo(cx, cy - s * 0.3); p.lineTo(cx, cy + s * 0.3);
            iconStroke(p, c, s * 0.18);
            break;
        case Icon::Camera:
            p.roundRectPath(cx - s * 0.42, cy - s * 0.28, s * 0.84, s * 0.56, s * 0.1);
            p.fillOutlineWith(c, line, 3);
            // This bump is drawn after the body and overlaps its top edge, which lies at cy + 0.28
            // s, so the two read as one camera.
            p.roundRectPath(cx - s * 0.18, cy + s * 0.22, s * 0.26, s * 0.14, 3);
            p.fillOutlineWith(c, line, 3);
            p.circle(cx, cy - s * 0.02, s * 0.19, hex("#6b7fa8"), 3);
            p.circle(cx - s * 0.05, cy + s * 0.03, s * 0.06, Rgba{1, 1, 1, 0.8}, 0);
            break;
        case Icon::Brush:
            // The brush is laid out upright around the origin, handle up and bristles down, and
            // the transform tilts and places it. The matching restore keeps the turn from leaking
            // into later drawing.
            p.save(); p.translate(cx, cy); p.rotateDeg(-40);
            p.roundRectPath(-s * 0.07, -s * 0.05, s * 0.14, s * 0.5, s * 0.05);
            p.fillOutlineWith(pal::wood, line, 3);
            p.roundRectPath(-s * 0.09, -s * 0.16, s * 0.18, s * 0.13, 2);
            p.fillOutlineWith(pal::grey, line, 3);
            p.blobPath({{0, -s * 0.5}, {s * 0.1, -s * 0.3}, {s * 0.09, -s * 0.16}, {-s * 0.09, -s * 0.16}, {-s * 0.1, -s * 0.3}});
            p.fillOutlineWith(pal::coral, line, 3);
            p.restore();
            break;
        case Icon::Trash:
            p.roundRectPath(cx - s * 0.3, cy - s * 0.4, s * 0.6, s * 0.62, s * 0.08);
            p.fillOutlineWith(c, line, 3);
            p.roundRectPath(cx - s * 0.38, cy + s * 0.22, s * 0.76, s * 0.1, 3);
            p.fillOutlineWith(c, line, 3);
            p.roundRectPath(cx - s * 0.1, cy + s * 0.3, s * 0.2, s * 0.1, 2);
            p.fillOutlineWith(c, line, 3);
            for (int k = -1; k <= 1; ++k) p.line(cx + k * s * 0.14, cy - s * 0.3, cx + k * s * 0.14, cy + s * 0.12, line, 3);
            break;
        case Icon::Sticker:
            p.starPath(cx, cy, s * 0.45, s * 0.22, 5);
            p.fillOutlineWith(pal::pink, line, 3);
            p.circle(cx - s * 0.08, cy + s * 0.04, s * 0.04, pal::ink, 0);
            p.circle(cx + s * 0.08, cy + s * 0.04, s * 0.04, pal::ink, 0);
            break;
        case Icon::Video:
            p.roundRectPath(cx - s * 0.42, cy - s * 0.26, s * 0.6, s * 0.52, s * 0.1);
            p.fillOutlineWith(c, line, 3);
            p.polyPath({{cx + s * 0.18, cy - s * 0.05}, {cx + s * 0.44, cy - s * 0.22}, {cx + s * 0.44, cy + s * 0.22}, {cx + s * 0.18, cy + s * 0.05}});
            p.fillOutlineWith(c, line, 3);
            p.polyPath({{cx - s * 0.2, cy - s * 0.13}, {cx - s * 0.2, cy + s * 0.13}, {cx + s * 0.02, cy}});
            p.fill(pal::coral);
            break;
        case Icon::SoundOn:
        case Icon::SoundOff: {
            // Both sound icons share this speaker; just the marks to its right differ.
            p.polyPath({{cx - s * 0.4, cy - s * 0.14}, {cx - s * 0.2, cy - s * 0.14}, {cx + s * 0.05, cy - s * 0.36},
                        {cx + s * 0.05, cy + s * 0.36}, {cx - s * 0.2, cy + s * 0.14}, {cx - s * 0.4, cy + s * 0.14}});
            p.fillOutlineWith(c, line, 3);
            if (i == Icon::SoundOn) {
                for (int k = 1; k <= 2; ++k) {
                    // cairo_arc joins the arc to an existing current point with a straight line,
                    // so each wave starts a new path. The radii come out as 0.30 s and 0.44 s, and
                    // the arcs open about 46 degrees above and below the axis.
                    p.newPath();
                    cairo_arc(p.cr(), cx + s * 0.05, cy, s * (0.16 + 0.14 * k), -0.8, 0.8);
                    iconStroke(p, c, s * 0.07);
                }
            } else {
                p.newPath(); p.moveTo(cx + s * 0.14, cy - s * 0.16); p.lineTo(cx + s * 0.42, cy + s * 0.16);
                p.moveTo(cx + s * 0.14, cy + s * 0.16); p.lineTo(cx + s * 0.42, cy - s * 0.16);
                iconStroke(p, pal::red, s * 0.09);
            }
            break;
        }
        case Icon::Rate:
            p.heartPath(cx, cy - s * 0.02, s * 0.4);
            p.fillOutlineWith(pal::red, line, 3);
            p.ellipse(cx - s * 0.16, cy + s * 0.12, s * 0.08, s * 0.05, Rgba{1, 1, 1, 0.7}, 0);
            break;
        case Icon::GamePad:
            p.roundRectPath(cx - s * 0.46, cy - s * 0.24, s * 0.92, s * 0.5, s * 0.24);
            p.fillOutlineWith(c, line, 3);
            // Two bars crossing at cx - 0.22 s, cy form the direction pad, so moving one means
            // moving the other.
            p.roundRectPath(cx - s * 0.33, cy - s * 0.04, s * 0.22, s * 0.08, 2); p.fill(pal::ink);
            p.roundRectPath(cx - s * 0.26, cy - s * 0.11, s * 0.08, s * 0.22, 2); p.fill(pal::ink);
            p.circle(cx + s * 0.2, cy + s * 0.05, s * 0.06, pal::red, 0);
            p.circle(cx + s * 0.32, cy - s * 0.05, s * 0.06, pal::green, 0);
            break;
        case Icon::MoreApps:
            for (int a = 0; a < 2; ++a)
                for (int b = 0; b < 2; ++b) {
                    // Tiles on one diagonal (a equal to b) get the sun colour, the other two pink.
                    // A step of 0.4 s with tiles of 0.32 s leaves a gap of 0.08 s.
                    Rgba cc = a == b ? pal::sun : pal::pink;
                    p.roundRect(cx - s * 0.36 + a * s * 0.4, cy - s * 0.36 + b * s * 0.4, s * 0.32, s * 0.32, s * 0.08, cc, 3);
                }
            break;
        case Icon::Tick: tickMark(p, cx, cy, s * 0.45); break;
        case Icon::Replay:
            p.newPath();
            // The ring leaves a gap from -0.2 to 0.6 radians. The arrowhead below covers the arc's
            // starting end, near (0.25 s, 0.17 s) from the centre, so changing the start angle
            // means moving the triangle as well.
            cairo_arc(p.cr(), cx, cy, s * 0.3, 0.6, 2 * M_PI - 0.2);
            iconStroke(p, c, s * 0.12);
            p.polyPath({{cx + s * 0.2, cy + s * 0.32}, {cx + s * 0.44, cy + s * 0.1}, {cx + s * 0.14, cy + s * 0.02}});
            p.fillOutlineWith(c, line, 3);
            break;
        case Icon::Gift:
            p.roundRect(cx - s * 0.4, cy - s * 0.4, s * 0.8, s * 0.56, 6, pal::coral, 3);
            p.roundRect(cx - s * 0.46, cy + s * 0.12, s * 0.92, s * 0.2, 5, pal::pink, 3);
            // The ribbon is drawn after box and lid and runs from the box's bottom to the lid's
            // top at 0.32 s, so it crosses both.
            p.roundRect(cx - s * 0.08, cy - s * 0.4, s * 0.16, s * 0.72, 2, pal::sun, 0);
            p.ellipse(cx - s * 0.16, cy + s * 0.4, s * 0.16, s * 0.1, pal::sun, 3);
            p.ellipse(cx + s * 0.16, cy + s * 0.4, s * 0.16, s * 0.1, pal::sun, 3);
            break;
    }
}

// Paints a frame and then a smaller face on top, so the border is what stays visible around it.
// The shadow reaches 3 past the right edge and 5 below the given rectangle, and callers need to
// leave room for that.
void card(Pic& p, double x, double y, double w, double h, Rgba border, double radius, Rgba face) {
    p.roundRectPath(x + 3, y - 5, w, h, radius);
    p.fill(withAlpha(darker(border, 0.6), 0.3));
    p.roundRectPath(x, y, w, h, radius);
    p.fillVGradient(lighter(border, 0.2), border, y + h, y, true);
    p.stroke(darker(border, 0.35), 4);
    // The frame is 4.5 percent of the shorter side, at least 8. Taking it off the radius keeps the
    // inner and outer corners concentric: 400 by 300 with radius 36 gives a frame of 13.5 and an
    // inner radius of 22.5.
    double b = std::max(8.0, std::min(w, h) * 0.045);
    p.roundRectPath(x + b, y + b, w - 2 * b, h - 2 * b, std::max(4.0, radius - b));
    p.fillVGradient(face, darker(face, 0.04), y + h, y, true);
    p.stroke(withAlpha(darker(border, 0.2), 0.6), 2.5);
}

// Sizes the card from the picture, with more space left at the top than at the sides. A title adds
// a ribbon centred on titleY, and an empty title leaves the plain card.
void dialogPanel(Pic& p, Rgba border, const std::string& title, double titleY) {
    card(p, 10, 14, p.w() - 24, p.h() - 34, border, 36);
    if (!title.empty()) {
        // The width is measured at text size 46 although the title is drawn at 40, which adds some
        // slack to the 90 of padding. The picture width minus 40 is the upper limit for long
        // titles.
        double rw = std::min(p.w() - 40.0, p.textWidth(title, 46) + 90);
        double cx = p.w() / 2.0;
        // The notched tails come first so that the ribbon's body covers their inner edges.
        p.polyPath({{cx - rw / 2 - 30, titleY - 12}, {cx - rw / 2, titleY - 30}, {cx - rw / 2, titleY + 30}, {cx - rw / 2 - 30, titleY + 20}, {cx - rw / 2 - 12, titleY + 4}});
        p.fillOutline(darker(pal::pink, 0.15), 3);
        p.polyPath({{cx + rw / 2 + 30, titleY - 12}, {cx + rw / 2, titleY - 30}, {cx + rw / 2, titleY + 30}, {cx + rw / 2 + 30, titleY + 20}, {cx + rw / 2 + 12, titleY + 4}});
        p.fillOutline(darker(pal::pink, 0.15), 3);
        p.roundRect(cx - rw / 2, titleY - 30, rw, 62, 16, pal::pink, 4);
        label(p, title, cx, titleY, 40, rw - 30);
    }
}

void starShape(Pic& p, double cx, double cy, double r, Rgba c, double outline) {
    p.starPath(cx, cy, r, r * 0.5, 5);
    p.fillVGradient(lighter(c, 0.35), c, cy + r, cy - r, true);
    // The rim colour is fixed whatever c is; the outline argument sets its width.
    p.stroke(darker(hex("#e08a00"), 0.1), outline);
    // A smaller translucent star, shifted up and to the left, serves as the highlight.
    p.starPath(cx - r * 0.12, cy + r * 0.12, r * 0.42, r * 0.2, 5);
    p.fill(Rgba{1, 1, 1, 0.35});
}

void tickMark(Pic& p, double cx, double cy, double r) {
    p.circlePath(cx, cy, r);
    p.fillVGradient(lighter(pal::green, 0.3), pal::green, cy + r, cy - r, true);
    p.stroke(darker(pal::green, 0.4), std::max(2.0, r * 0.12));
    p.newPath();
    p.moveTo(cx - r * 0.48, cy + r * 0.02);
    p.lineTo(cx - r * 0.12, cy - r * 0.36);
    p.lineTo(cx + r * 0.52, cy + r * 0.38);
    p.stroke(pal::white, r * 0.26);
}

namespace {

// The pointing hand in units of its size, seen from the back, pivot at the knuckle of the index finger,
// finger up. The other fingers are folded down into the fist (their backs show as short bars beside the
// index finger) and the thumb lies along the fist's side: nothing else sticks up, so it never reads as
// a thumbs-up.
void drawHand(Pic& p, double s) {
    // Draws around the origin, so the caller must set position and rotation first. Later parts
    // cover the joints of earlier ones, which makes the order matter: cuff, fist, folded fingers,
    // index finger, thumb. Changing an outer measurement here also calls for updating the outline
    // points in handPointer.
    Rgba skin = hex("#ffd9b8");
    Rgba line = withAlpha(darker(skin, 0.45), 1);
    Rgba crease = withAlpha(darker(skin, 0.3), 1);
    double w = std::max(2.0, s * 0.04);
    // sleeve cuff
    p.roundRect(-s * 0.26, -s * 0.72, s * 0.52, s * 0.2, s * 0.06, pal::blue, w);
    // back of the fist
    p.roundRectPath(-s * 0.24, -s * 0.56, s * 0.5, s * 0.56, s * 0.16);
    p.fillOutlineWith(skin, line, w);
    // middle, ring and little finger folded down, side by side at the top of the fist
    const double folded[3][2] = {{-0.03, 0.07}, {0.065, 0.06}, {0.16, 0.035}};
    // Each pair holds a bar's left edge and its top above the knuckle line. The left edges are one
    // bar width, 0.095, apart, so the fingers touch, and a corner radius of half that width rounds
    // their ends.
    for (const auto& f : folded) {
        p.roundRectPath(s * f[0], -s * 0.2, s * 0.095, s * (0.2 + f[1]), s * 0.0475);
        p.fillOutlineWith(skin, line, w);
    }
    // index finger, straight up on the left, with its nail at the tip
    p.roundRectPath(-s * 0.23, -s * 0.14, s * 0.19, s * 0.64, s * 0.095);
    p.fillOutlineWith(skin, line, w);
    p.ellipse(-s * 0.135, s * 0.39, s * 0.06, s * 0.075, lighter(skin, 0.65), 0);
    p.line(-s * 0.19, s * 0.14, -s * 0.08, s * 0.14, crease, w * 0.7);
    // thumb along the left side, bent in towards the palm
    p.save();
    p.translate(-s * 0.2, -s * 0.3);
    p.rotateDeg(-25);
    p.roundRectPath(-s * 0.07, -s * 0.15, s * 0.14, s * 0.3, s * 0.07);
    p.fillOutlineWith(skin, line, w);
    p.restore();
}

}  // namespace

void handPointer(Pic& p, double rotDeg) {
    // The outline of the drawing above (unit size), used to fit the turned hand into the picture.
    const Vec outline[] = {{-0.26, -0.72}, {0.26, -0.72}, {0.26, -0.52}, {-0.26, -0.52}, {0.26, 0.0},
                           {-0.24, 0.0},   {-0.23, 0.4},  {-0.04, 0.4},  {-0.135, 0.5}, {0.255, 0.035},
                           {-0.3, -0.4},   {-0.27, -0.16}, {-0.1, -0.2}};
    // Turns the outline points by the same angle as the drawing and takes their bounding box,
    // still in unit size. The fit therefore adapts to the angle, where fixed bounds would suit
    // just one.
    double a = rotDeg * M_PI / 180.0, c = std::cos(a), sn = std::sin(a);
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (Vec v : outline) {
        double x = v.x * c - v.y * sn, y = v.x * sn + v.y * c;
        x0 = std::min(x0, x); x1 = std::max(x1, x);
        y0 = std::min(y0, y); y1 = std::max(y1, y);
    }
    // The points trace the shapes without their strokes. Half a stroke is 0.02 s, so this margin
    // holds it up to s = 150.
    const double margin = 3;
    // The tighter direction decides. Unturned, the box is 0.56 by 1.22, so a 100 by 200 picture
    // allows about 168 across and 159 upwards, and s becomes 159.
    double s = std::min((p.w() - 2 * margin) / (x1 - x0), (p.h() - 2 * margin) / (y1 - y0));
    p.save();
    // The knuckle, not the middle of the hand, is the origin, so the box's centre is subtracted to
    // centre the whole hand. Translation has to come before rotation because the box was measured
    // after turning.
    p.translate(p.w() / 2.0 - s * (x0 + x1) / 2, p.h() / 2.0 - s * (y0 + y1) / 2);
    p.rotateDeg(rotDeg);
    drawHand(p, s);
    p.restore();
}

void hintArrow(Pic& p, double cx, double cy, double s, Rgba c) {
    // a chunky arrow pointing down at the target below it
    p.polyPath({{cx - s * 0.18, cy + s * 0.45}, {cx + s * 0.18, cy + s * 0.45}, {cx + s * 0.18, cy},
                {cx + s * 0.4, cy}, {cx, cy - s * 0.45}, {cx - s * 0.4, cy}, {cx - s * 0.18, cy}});
    p.fillVGradient(lighter(c, 0.35), c, cy + s * 0.45, cy - s * 0.45, true);
    // The wide white stroke keeps the path for the thin dark one, which runs along its middle and
    // leaves 1.5 of white on both sides.
    p.stroke(pal::white, 5, true);
    p.stroke(darker(c, 0.35), 2);
}

// Scatters four-pointed stars whose centres fall in the given box; their points can reach up to 10
// outside it. A count of zero or less draws nothing.
void sparkles(Pic& p, Rng& rng, int count, double x, double y, double w, double h, Rgba c) {
    for (int i = 0; i < count; ++i) {
        // Each star takes four values from the caller's rng, in the order x, y, radius, opacity.
        // Adding or reordering draws changes the later stars and whatever else uses the same
        // generator afterwards.
        double sx = rng.range(x, x + w), sy = rng.range(y, y + h), r = rng.range(4, 10);
        p.starPath(sx, sy, r, r * 0.3, 4);
        p.fill(withAlpha(c, rng.range(0.5, 0.9)));
    }
}

}  // namespace gen
