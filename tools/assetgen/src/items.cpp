/*
 * Paints the game's small pictures on a Pic: hand tools, insects, dirt, sweets, leaves, germs, a
 * basket, clothes, toys, fruit, a car, balloons and pets. The usual pattern turns a requested size
 * into a factor s, moves the origin to the picture's centre and paints back to front, because
 * later shapes cover earlier ones. drawTool sets up that frame and hands over to one file-local
 * painter, and some pictures reuse others, such as leaves inside fruit. The Pic's transform, clip
 * and path are the shared state, so each save needs its restore, early returns included. Many
 * outline widths are plain points that do not grow with s.
 */
#include "items.h"

#include "ui.h"

#include <cmath>

namespace gen {

namespace {

// These colours are filled in by calls to hex() at program start, so drawing from another file's
// static initialiser could run before they are set.
const Rgba kSteel = hex("#c9d3dd");
const Rgba kLine = hex("#4a3a4a");

// Shorthand for the common finish of a path. The width is in points and not multiplied by s, so a
// picture drawn at half size keeps the same line weight.
void o(Pic& p, Rgba c, double w = 3.5) { p.fillOutline(c, w); }

// Paints one finger ring centred on (x, y). The disc is filled with its path kept so that the same
// circle can be stroked, then a hole of 0.55 r is punched out. With r = 14 the hole has a radius
// of 7.7. The hole also removes whatever was painted there earlier in the picture, so anything
// meant to show through must be drawn afterwards.
void handles(Pic& p, double x, double y, double r, Rgba c) {
    p.circlePath(x, y, r);
    p.fill(c, true);
    p.stroke(darker(c, 0.4), 4);
    p.circlePath(x, y, r * 0.55);
    p.clearPath();
    // The inner circle is traced a second time because the rim has to be stroked after the hole is
    // punched; stroked earlier, half of its width would be erased with the hole.
    p.circlePath(x, y, r * 0.55);
    p.stroke(darker(c, 0.4), 3);
}

// The origin is the pivot, so each half can be swung by rotation alone. Opening changes nothing
// but the angles: 16 degrees per blade and 22 per handle when open, 3 and 8 when shut.
void scissors(Pic& p, double s, bool open) {
    // blades point up, the handles sit below the pivot
    double spread = open ? 16 : 3;
    // A blade above the pivot and a handle below it move to opposite sides under the same turn,
    // which makes the halves cross. For side = -1 and s = 1, the open blade's tip goes from (0,
    // 52) to about (14, 50), while its ring goes from (0, -34) to about (-13, -32).
    for (int side = -1; side <= 1; side += 2) {
        p.save();
        p.rotateDeg(side * spread);
        p.blobPath({{-6 * s, 0}, {6 * s, 0}, {3 * s, 0.48 * 100 * s}, {0, 0.52 * 100 * s}, {-3 * s, 0.45 * 100 * s}});
        // The gradient runs from white at the tip, y = 52 s, to steel at the pivot. The path is
        // kept so that the outline follows exactly the same edge.
        p.fillVGradient(pal::white, kSteel, 52 * s, 0, true);
        p.stroke(darker(kSteel, 0.45), 3);
        p.restore();
    }
    for (int side = -1; side <= 1; side += 2) {
        p.save();
        p.rotateDeg(side * (open ? 22 : 8));
        p.roundRectPath(-4 * s, -22 * s, 8 * s, 22 * s, 3 * s);
        p.fill(pal::coral);
        handles(p, 0, -34 * s, 14 * s, side < 0 ? pal::coral : pal::pink);
        p.restore();
    }
    // Painted last so that it hides the place where both blades and both grips meet.
    p.circle(0, 0, 5 * s, hex("#8a95a3"), 2);
}

// Two poses share the cuff and the highlight but have their own palms and fingers. The cuff goes
// first so that the palm overlaps its upper edge: the cuff spans y from -52 s to -30 s and the
// palm's lowest points lie at -32 s.
void glove(Pic& p, double s, bool holding) {
    Rgba g = hex("#7fd3ff");
    // cuff
    p.roundRect(-26 * s, -52 * s, 52 * s, 22 * s, 8 * s, lighter(g, 0.4), 3);
    if (holding) {
        // The carried sweet is drawn behind this picture, centred about 50 s left of and 6 s above the
        // origin: the fingers curl over it and the thumb under it, leaving it in view between them.
        auto digit = [&](std::vector<Vec> pts, double width) {
            // Builds a finger from one Bezier curve, so pts must hold four entries: start, two
            // control points, end. The curve is stroked twice, wide and dark first, then narrower
            // in the glove colour. For width 17 that is 24 s under 17 s, which leaves a border of
            // 3.5 s on each side. The first stroke must keep the path for the second.
            p.newPath();
            p.moveTo(pts[0].x * s, pts[0].y * s);
            p.curveTo(pts[1].x * s, pts[1].y * s, pts[2].x * s, pts[2].y * s, pts[3].x * s, pts[3].y * s);
            p.stroke(darker(g, 0.38), (width + 7) * s, true);
            p.stroke(g, width * s);
        };
        // Both digits start at x = -8 s, inside the palm, and are drawn before it so that the palm
        // covers their cut ends. Drawing the palm first would show the joints.
        digit({{-8, 34}, {-36, 50}, {-58, 47}, {-61, 30}}, 17);   // fingers over the top
        digit({{-8, -18}, {-34, -33}, {-54, -27}, {-56, -12}}, 15);  // thumb underneath
        p.blobPath({{-22 * s, -32 * s}, {-28 * s, 6 * s}, {-16 * s, 38 * s}, {22 * s, 40 * s}, {32 * s, 6 * s}, {26 * s, -32 * s}});
        o(p, g);
        // knuckle creases where the fingers bend over the sweet
        p.newPath();
        p.moveTo(-30 * s, 52 * s);
        p.curveTo(-33 * s, 47 * s, -33 * s, 43 * s, -31 * s, 38 * s);
        p.stroke(darker(g, 0.3), 2.5);
        p.newPath();
        p.moveTo(-46 * s, 51 * s);
        p.curveTo(-50 * s, 46 * s, -50 * s, 42 * s, -48 * s, 37 * s);
        p.stroke(darker(g, 0.3), 2.5);
    } else {
        p.blobPath({{-28 * s, -32 * s}, {-34 * s, 10 * s}, {-20 * s, 38 * s}, {22 * s, 40 * s}, {32 * s, 6 * s}, {26 * s, -32 * s}});
        o(p, g);
        // The four fingers stand at x = -22, -8, 6 and 20 times s. Taking 4 s off per step away
        // from 1.5 gives heights of 24, 28, 28 and 24 s, so the middle two are longer. Their lower
        // ends start at 30 s, within the palm, which tops out near 40 s.
        for (int k = 0; k < 4; ++k) {
            double x = -22 * s + k * 14 * s;
            p.roundRectPath(x - 6 * s, 30 * s, 12 * s, 30 * s - std::abs(k - 1.5) * 4 * s, 6 * s);
            o(p, g);
        }
        // Moving the origin to the thumb's root before turning makes the thumb pivot there; the 35
        // degree turn leans it outwards to the left. The restore matters because the highlight
        // below is placed in the glove's own frame.
        p.save();
        p.translate(-32 * s, 4 * s);
        p.rotateDeg(35);
        p.roundRectPath(-6 * s, 0, 12 * s, 28 * s, 6 * s);
        o(p, g);
        p.restore();
    }
    p.ellipse(-6 * s, 12 * s, 12 * s, 7 * s, Rgba{1, 1, 1, 0.45}, 0);
}

void tissueSheet(Pic& p, double s) {
    p.blobPath({{-40 * s, -30 * s}, {-10 * s, -40 * s}, {36 * s, -30 * s}, {42 * s, 10 * s}, {30 * s, 40 * s}, {0, 30 * s}, {-34 * s, 38 * s}, {-44 * s, 6 * s}});
    p.fillOutlineWith(pal::white, hex("#a9c9e8"), 3);
    p.newPath();
    p.moveTo(-20 * s, 20 * s); p.curveTo(-5 * s, 0, 5 * s, 0, 20 * s, -20 * s);
    p.stroke(hex("#d6e6f6"), 3);
}

// The full and empty boxes are identical up to the dark slot, so swapping one picture for the
// other does not make the box jump.
void tissueBox(Pic& p, double s, bool full) {
    p.roundRect(-60 * s, -36 * s, 120 * s, 62 * s, 10 * s, hex("#7fd3f7"), 4);
    p.circle(-30 * s, -5 * s, 9 * s, pal::sun, 0);
    p.circle(25 * s, -15 * s, 7 * s, pal::pink, 0);
    p.circle(35 * s, 8 * s, 5 * s, pal::white, 0);
    p.roundRect(-34 * s, 14 * s, 68 * s, 12 * s, 6 * s, hex("#3a8fc2"), 0);
    // The sheet is drawn after the slot and starts at y = 20 s, between the slot's edges at 14 s
    // and 26 s, so it appears to come out of the opening.
    if (full) {
        p.blobPath({{-26 * s, 20 * s}, {-18 * s, 55 * s}, {0, 46 * s}, {16 * s, 62 * s}, {26 * s, 20 * s}});
        p.fillOutlineWith(pal::white, hex("#a9c9e8"), 3);
    }
}

// The tool is built upright and then tilted 35 degrees as a whole, which also tilts the held
// piece. heldCol is read when holding is true and is otherwise ignored, so callers without a load
// may pass any colour.
void pliers(Pic& p, double s, Rgba metal, bool holding, Rgba heldCol) {
    // tips up-left; handles down-right
    p.save();
    p.rotateDeg(35);
    for (int side = -1; side <= 1; side += 2) {
        p.save();
        // Each arm turns by a small angle around the origin, 2 degrees when gripping and 6 when
        // open. Multiplying the x coordinates by side mirrors the arm, so one set of points serves
        // for both.
        p.rotateDeg(side * (holding ? 2 : 6));
        p.blobPath({{side * 3 * s, 70 * s}, {side * 8 * s, 10 * s}, {side * 14 * s, -60 * s}, {side * 4 * s, -60 * s}, {side * 1 * s, 10 * s}});
        p.fillVGradient(lighter(metal, 0.4), metal, 70 * s, -60 * s, true);
        p.stroke(darker(metal, 0.45), 3);
        p.roundRectPath(side * 9 * s - 6 * s, -62 * s, 12 * s, 44 * s, 6 * s);
        p.fillOutline(pal::coral, 3);
        p.restore();
    }
    // The rivet comes after both arms in order to cover their crossing, and before the held piece,
    // which lies further up and does not touch it.
    p.circle(0, 8 * s, 5 * s, darker(metal, 0.2), 2);
    // The held piece is outlined lying flat and then turned 90 degrees, so its pointed end at x =
    // 18 s faces up. Around the new origin at y = 78 s it covers about 64 s to 96 s, which
    // overlaps the jaw tips at 70 s and makes it look gripped.
    if (holding) {
        p.save();
        p.translate(0, 78 * s);
        p.rotateDeg(90);
        p.polyPath({{-14 * s, -4 * s}, {14 * s, -3 * s}, {18 * s, 0}, {14 * s, 3 * s}, {-14 * s, 4 * s}});
        p.fillOutline(heldCol, 2.5);
        p.restore();
    }
    p.restore();
}

// Shutting changes g from 9 to 2, which draws the upper part of both arms inwards while the lower
// ends stay put, so the handle does not shift between the two pictures.
void tweezers(Pic& p, double s, bool shut) {
    // vertical tweezers, tips at the top
    double g = shut ? 2 : 9;
    for (int side = -1; side <= 1; side += 2) {
        // At y = 70 s the outer edge lies g + 4 from the centre line, 13 open and 6 shut. At the
        // very tip it is 0.2 g + 1, so 2.8 and 1.4. The small factor bends the tips inwards even
        // when the arms are apart.
        p.polyPath({{side * 4 * s, -85 * s}, {side * 12 * s, -80 * s}, {side * (g + 4) * s, 70 * s}, {side * (g * 0.2 + 1) * s, 88 * s}, {side * 1 * s, 70 * s}});
        p.fillVGradient(pal::white, kSteel, 88 * s, -85 * s, true);
        p.stroke(darker(kSteel, 0.45), 3);
    }
    // The two coloured pieces lie over the arms and hide where they join at the bottom.
    p.roundRect(-14 * s, -88 * s, 28 * s, 26 * s, 8 * s, pal::lavender, 3);
    p.roundRect(-10 * s, -10 * s, 20 * s, 30 * s, 6 * s, withAlpha(pal::pink, 0.9), 2);
}

// The shaft ends at y = 35 s, 5 s inside the head, which is painted later and covers the joint.
// The darker end faces have an outline of 0 so that they do not add a second line inside the
// head's own outline.
void hammer(Pic& p, double s) {
    p.roundRect(-8 * s, -70 * s, 16 * s, 105 * s, 7 * s, pal::wood, 3.5);
    p.roundRect(-10 * s, -70 * s, 20 * s, 30 * s, 8 * s, pal::coral, 3.5);
    p.roundRect(-38 * s, 30 * s, 76 * s, 40 * s, 12 * s, hex("#9aa6b8"), 4);
    p.roundRect(-38 * s, 30 * s, 14 * s, 40 * s, 5 * s, hex("#7d889b"), 0);
    p.roundRect(24 * s, 30 * s, 14 * s, 40 * s, 5 * s, hex("#7d889b"), 0);
    p.gloss(-30 * s, 52 * s, 60 * s, 14 * s, 6 * s, 0.5);
}

// A trimmer whose toothed blade runs down its whole left side: it shaves with the blade's top end
// (25 left of and 75 above the middle) and the cut hair falls from the blade's bottom end (5 right of
// and 88 below the middle), so both happen on the steel.
void shaver(Pic& p, double s) {
    // These two points fix the cutting edge, and the whole blade is derived from them. Moving them
    // moves the teeth and the strip too, but not the body, which has its own coordinates. s must
    // not be zero, since len would then be zero and the divisions below would give no usable
    // direction.
    const Vec top{-25 * s, 78 * s}, bottom{5 * s, -88 * s};
    const double len = std::hypot(bottom.x - top.x, bottom.y - top.y);
    const Vec along{(bottom.x - top.x) / len, (bottom.y - top.y) / len};
    // A quarter turn of the edge direction. At s = 1 the edge runs (30, -166) over a length of
    // about 168.7, so along is about (0.18, -0.98) and in is about (0.98, 0.18), pointing right
    // into the body.
    const Vec in{-along.y, along.x};  // from the cutting edge towards the body
    // Converts blade coordinates to picture coordinates: t is the distance down the edge from the
    // top, d the distance from the edge, positive towards the body. The teeth therefore use
    // negative d to stick out on the left. Stepping t from 4 by 6 while it is below about 166.7
    // gives 28 teeth at s = 1.
    auto at = [&](double t, double d) { return Vec{top.x + along.x * t + in.x * d, top.y + along.y * t + in.y * d}; };
    p.roundRect(-8 * s, -84 * s, 48 * s, 160 * s, 20 * s, pal::lavender, 4);
    p.circle(18 * s, -6 * s, 9 * s, pal::mint, 3);
    p.gloss(20 * s, -60 * s, 10 * s, 110 * s, 5 * s, 0.4);
    // the blade, a steel strip with its comb on the outer edge
    p.polyPath({at(-4, -2), at(len + 4, -2), at(len + 4, 16 * s), at(-4, 16 * s)});
    // The strip starts and ends 4 points beyond the edge and 2 points outside it. These margins
    // are in plain points, like the outline they go with.
    p.fillOutlineWith(kSteel, hex("#7d889b"), 3);
    // fine comb teeth, like a pet clipper's guard
    for (double t = 4 * s; t < len - 2 * s; t += 6 * s) p.line(at(t, -1).x, at(t, -1).y, at(t, -6 * s).x, at(t, -6 * s).y, hex("#7d889b"), 2.5);
    p.line(at(0, 8 * s).x, at(0, 8 * s).y, at(len, 8 * s).x, at(len, 8 * s).y, hex("#8a95a3"), 2);
}

// open decides between a bare nozzle with a dab of cream and a cap. Everything below y = 56 s is
// the same in both states, so the tube itself stays still when the pictures are swapped.
void creamTube(Pic& p, double s, bool open) {
    p.blobPath({{-26 * s, -70 * s}, {26 * s, -70 * s}, {22 * s, 40 * s}, {-22 * s, 40 * s}});
    p.polyPath({{-30 * s, -78 * s}, {30 * s, -78 * s}, {26 * s, 40 * s}, {-26 * s, 40 * s}});
    // The gradient covers the full height of the tube, white at the shoulder and pale blue at the
    // foot. The crimped end is painted over its lower edge afterwards.
    p.fillVGradient(pal::white, hex("#dff3ff"), 40 * s, -78 * s, true);
    p.stroke(hex("#7aa7c9"), 4);
    p.roundRect(-30 * s, -84 * s, 60 * s, 12 * s, 3 * s, hex("#7aa7c9"), 0);
    p.roundRect(-18 * s, -30 * s, 36 * s, 40 * s, 8 * s, pal::pink, 2.5);
    p.heartPath(0, -10 * s, 9 * s);
    p.fill(pal::white);
    p.roundRect(-12 * s, 40 * s, 24 * s, 16 * s, 4 * s, pal::green, 3);
    // The dab begins at y = 70 s, exactly where the nozzle ends, so the two touch without a gap at
    // any s.
    if (open) {
        p.roundRect(-6 * s, 56 * s, 12 * s, 14 * s, 3 * s, kSteel, 2.5);
        p.blobPath({{-8 * s, 70 * s}, {8 * s, 70 * s}, {4 * s, 86 * s}, {-6 * s, 84 * s}});
        p.fillOutlineWith(pal::white, hex("#c9d9e9"), 2);
    } else {
        p.roundRect(-14 * s, 56 * s, 28 * s, 22 * s, 6 * s, pal::green, 3);
    }
}

// The body keeps its 30 degree tilt in both states. The lever's angle and the length of the
// cutting edge are what differ.
void nailCutter(Pic& p, double s, bool shut) {
    // the jaws point up-left
    p.save();
    p.rotateDeg(30);
    p.roundRect(-16 * s, -60 * s, 32 * s, 120 * s, 14 * s, kSteel, 4);
    p.roundRect(-12 * s, 40 * s, 24 * s, 26 * s, 8 * s, hex("#9aa6b8"), 3);
    // To swing the lever around its hinge, the origin moves to the hinge at y = -40 s first and
    // the lever is drawn upwards from local y = 0. Rotating without that move would swing it
    // around the middle of the tool. The hinge pin is drawn after the restore, at the same spot in
    // the outer frame, and covers the lever's end.
    p.save();
    p.translate(0, -40 * s);
    p.rotateDeg(shut ? 0 : 18);
    p.roundRect(-12 * s, 0, 24 * s, 95 * s, 10 * s, pal::pink, 4);
    p.restore();
    p.circle(0, -40 * s, 6 * s, hex("#7d889b"), 2);
    // The dark line marks the cutting edge: 20 s wide when open and 12 s when shut.
    p.line(shut ? -6 * s : -10 * s, 62 * s, shut ? 6 * s : 10 * s, 62 * s, hex("#4a4a55"), 3);
    p.restore();
}

// The tilt of 25 degrees adds to the angle given to drawTool, so a rotDeg of -25 would stand the
// torch upright.
void torch(Pic& p, double s, bool on) {
    p.save();
    p.rotateDeg(25);
    // The beam is painted first so that the lamp head covers its start. Its opacity falls from 0.7
    // at the lamp to 0.05 at the far end. The far corners lie about 166 s from the origin, so a
    // lit torch of size 150 reaches some 166 points from its centre and needs much more room than
    // an unlit one.
    if (on) {
        p.polyPath({{-22 * s, 55 * s}, {22 * s, 55 * s}, {70 * s, 150 * s}, {-70 * s, 150 * s}});
        p.fillVGradient(Rgba{1, 0.95, 0.5, 0.05}, Rgba{1, 0.95, 0.5, 0.7}, 150 * s, 55 * s);
    }
    p.roundRect(-18 * s, -70 * s, 36 * s, 100 * s, 12 * s, pal::blue, 4);
    p.polyPath({{-18 * s, 28 * s}, {18 * s, 28 * s}, {28 * s, 58 * s}, {-28 * s, 58 * s}});
    o(p, darker(pal::blue, 0.1));
    p.ellipse(0, 58 * s, 28 * s, 8 * s, on ? hex("#fff7a8") : hex("#dfe8f0"), 3);
    p.roundRect(-7 * s, -20 * s, 14 * s, 22 * s, 5 * s, pal::sun, 2.5);
    p.restore();
}

// One shape serves three tools, which differ by the colour passed in. The handle is painted before
// the head because they overlap between y = -10 s and -5 s.
void hairBrush(Pic& p, double s, Rgba c) {
    p.roundRect(-10 * s, -75 * s, 20 * s, 70 * s, 9 * s, c, 4);
    p.roundRect(-34 * s, -10 * s, 68 * s, 86 * s, 30 * s, c, 4);
    p.roundRect(-26 * s, 0, 52 * s, 66 * s, 22 * s, hex("#ffe3ef"), 0);
    // Four rows of three bristles, with x at -16, 0 and 16 s and y from 10 s to 55 s, which keeps
    // them inside the pale pad that ends at 66 s.
    for (int a = 0; a < 4; ++a)
        for (int b = 0; b < 3; ++b) p.circle(-16 * s + b * 16 * s, 10 * s + a * 15 * s, 3.5 * s, hex("#8a5a7a"), 0);
}

void comb(Pic& p, double s) {
    p.roundRect(-70 * s, 5 * s, 140 * s, 26 * s, 10 * s, pal::orange, 4);
    // Twelve teeth with a pitch of 11.3 s run from x = -62 s to about 62.3 s, so they are centred
    // under the spine, which reaches 70 s each way. Their tops at y = 10 s overlap the spine's
    // lower edge at 5 s. Changing the count needs a new pitch to stay centred.
    for (int k = 0; k < 12; ++k) {
        double x = -62 * s + k * 11.3 * s;
        p.roundRectPath(x - 3 * s, -32 * s, 6 * s, 42 * s, 3 * s);
        o(p, pal::orange, 2.5);
    }
}

// Grip, housing and nozzle are stacked along one axis and tilted together. Each later part
// overlaps the one before it, and the dark ellipse at y = 98 s closes the nozzle's end as its
// mouth.
void dryer(Pic& p, double s) {
    // nozzle points up-left, grip below
    p.save();
    p.rotateDeg(30);
    p.roundRect(-18 * s, -80 * s, 36 * s, 80 * s, 14 * s, pal::pink, 4);
    p.roundRect(-40 * s, -10 * s, 80 * s, 70 * s, 34 * s, pal::pink, 4);
    p.roundRect(-20 * s, 48 * s, 40 * s, 50 * s, 10 * s, lighter(pal::pink, 0.3), 4);
    p.ellipse(0, 98 * s, 22 * s, 7 * s, hex("#8a5a7a"), 2);
    p.circle(0, 25 * s, 18 * s, pal::white, 3);
    p.circle(0, 25 * s, 8 * s, pal::lavender, 0);
    p.restore();
}

// The bottle is slightly see-through, with an opacity of 0.9, so what lies beneath the picture
// tints it a little. The spray arm and bulb are placed to the left of the cap and are painted
// after it.
void perfume(Pic& p, double s) {
    p.roundRect(-38 * s, -60 * s, 76 * s, 80 * s, 26 * s, withAlpha(hex("#c8a2ff"), 0.9), 4);
    p.roundRect(-26 * s, -40 * s, 52 * s, 40 * s, 14 * s, Rgba{1, 1, 1, 0.35}, 0);
    p.heartPath(0, -24 * s, 12 * s);
    p.fill(pal::pink);
    p.roundRect(-10 * s, 20 * s, 20 * s, 16 * s, 4 * s, pal::sun, 3);
    p.roundRect(-16 * s, 36 * s, 32 * s, 24 * s, 8 * s, pal::sun, 3);
    p.roundRect(-30 * s, 44 * s, 16 * s, 8 * s, 3 * s, hex("#dcd2b0"), 2);
    p.circle(-46 * s, 48 * s, 12 * s, pal::pink, 3);
}

// The two bubbles are painted last and overlap the top right edge of the bar, so their translucent
// fill shows the soap through them.
void soap(Pic& p, double s) {
    p.roundRect(-55 * s, -32 * s, 110 * s, 64 * s, 26 * s, hex("#ffb3d9"), 4);
    p.roundRect(-38 * s, -18 * s, 76 * s, 36 * s, 16 * s, hex("#ffd0e8"), 0);
    label(p, "SOAP", 0, 0, 22 * s, 70 * s, pal::white, hex("#d45a98"));
    drawBubble(p, {46 * s, 36 * s}, 14 * s);
    drawBubble(p, {24 * s, 46 * s}, 9 * s);
}

// In use, the towel is one crumpled blob with slanting creases; otherwise it is two stacked
// layers. The upper layer starts at y = 4 s, just below the lower one's top at 6 s, which hides
// the seam.
void towel(Pic& p, double s, bool inUse) {
    Rgba t = hex("#7fe3c0");
    if (inUse) {
        p.blobPath({{-60 * s, -40 * s}, {0, -55 * s}, {60 * s, -35 * s}, {55 * s, 30 * s}, {0, 48 * s}, {-58 * s, 34 * s}});
        o(p, t, 4);
        for (int k = -1; k <= 1; ++k) p.line(-45 * s, k * 18 * s, 45 * s, k * 18 * s + 6 * s, darker(t, 0.12), 3);
    } else {
        p.roundRect(-62 * s, -26 * s, 124 * s, 32 * s, 10 * s, t, 4);
        p.roundRect(-58 * s, 4 * s, 116 * s, 28 * s, 10 * s, lighter(t, 0.25), 4);
        for (int k = -2; k <= 2; ++k) p.line(k * 22 * s, -22 * s, k * 22 * s, 2 * s, darker(t, 0.1), 3);
    }
}

// Bottle, label and neck are common to both states. Above y = 52 s there is either a spout with a
// bubble or a wide cap.
void shampoo(Pic& p, double s, bool open) {
    p.roundRect(-34 * s, -62 * s, 68 * s, 96 * s, 22 * s, pal::sun, 4);
    p.roundRect(-24 * s, -40 * s, 48 * s, 44 * s, 10 * s, pal::white, 0);
    label(p, "WASH", 0, -18 * s, 15 * s, 42 * s, pal::coral, pal::white);
    p.roundRect(-14 * s, 34 * s, 28 * s, 18 * s, 4 * s, pal::orange, 3);
    if (open) {
        p.roundRect(-6 * s, 52 * s, 12 * s, 20 * s, 3 * s, pal::orange, 3);
        drawBubble(p, {-2 * s, 82 * s}, 9 * s);
    } else {
        p.roundRect(-22 * s, 52 * s, 44 * s, 22 * s, 8 * s, pal::coral, 3);
    }
}

// The brush is laid out along x with its head on the right, then turned 55 degrees clockwise. The
// head ends up at the lower right with the bristles facing up and to the right. Both toothbrush
// tools use this same picture.
void toothbrush(Pic& p, double s) {
    p.save();
    p.rotateDeg(-55);
    p.roundRect(-80 * s, -8 * s, 130 * s, 16 * s, 8 * s, pal::blue, 3.5);
    p.roundRect(40 * s, -9 * s, 46 * s, 18 * s, 7 * s, pal::white, 3);
    for (int k = 0; k < 5; ++k) p.roundRect(44 * s + k * 8 * s, 8 * s, 6 * s, 16 * s, 2 * s, hex("#bfeaff"), 1.5);
    p.restore();
}

// The fills are translucent so that the background shows through the glass. The water is painted
// over the glass fill, so the colours of both add up there.
void glass(Pic& p, double s) {
    p.polyPath({{-34 * s, 50 * s}, {34 * s, 50 * s}, {26 * s, -50 * s}, {-26 * s, -50 * s}});
    p.fill(Rgba{0.85, 0.95, 1, 0.5}, true);
    p.stroke(hex("#7aa7c9"), 4);
    // The water's corners follow the sloping walls. At y = 20 s the wall is 31.6 s from the middle
    // and the water 31 s; near the bottom it is about 26.3 s against 26 s. Raising the level means
    // widening the top corners to match.
    p.polyPath({{-31 * s, 20 * s}, {31 * s, 20 * s}, {26 * s, -46 * s}, {-26 * s, -46 * s}});
    p.fill(Rgba{0.45, 0.75, 1, 0.65});
    p.roundRect(-24 * s, -20 * s, 8 * s, 60 * s, 4 * s, Rgba{1, 1, 1, 0.55}, 0);
}

// The handle is rotated about the picture's origin and not about the lens centre at (12 s, 14 s).
// Turning it 40 degrees clockwise moves it from straight down to the lower left.
void magnifier(Pic& p, double s) {
    p.save();
    p.rotateDeg(-40);
    p.roundRect(-10 * s, -95 * s, 20 * s, 60 * s, 9 * s, pal::coral, 4);
    p.restore();
    p.circlePath(12 * s, 14 * s, 44 * s);
    p.fill(Rgba{0.8, 0.95, 1, 0.45}, true);
    p.stroke(pal::orange, 12);
    // The wide orange stroke is given a thin dark line along its middle. The circle is traced
    // again because the earlier stroke does not keep its path.
    p.circlePath(12 * s, 14 * s, 44 * s);
    p.stroke(darker(pal::orange, 0.35), 3);
    p.ellipse(-4 * s, 30 * s, 14 * s, 9 * s, Rgba{1, 1, 1, 0.7}, 0);
}

void cotton(Pic& p, double s) {
    p.roundRect(-6 * s, -60 * s, 12 * s, 100 * s, 5 * s, pal::white, 3);
    p.blobPath({{-16 * s, 30 * s}, {0, 26 * s}, {16 * s, 30 * s}, {18 * s, 56 * s}, {0, 70 * s}, {-18 * s, 56 * s}});
    p.fillOutlineWith(pal::white, hex("#b9c9d9"), 3);
    p.blobPath({{-16 * s, -50 * s}, {0, -54 * s}, {16 * s, -50 * s}, {18 * s, -24 * s}, {0, -12 * s}, {-18 * s, -24 * s}});
    p.fillOutlineWith(pal::white, hex("#b9c9d9"), 3);
}

void shower(Pic& p, double s) {
    p.roundRect(-22 * s, -70 * s, 44 * s, 90 * s, 14 * s, kSteel, 4);
    p.ellipse(0, 30 * s, 46 * s, 24 * s, kSteel, 4);
    // Five holes, 14 s apart, lie between x = -28 s and 28 s, inside the head's half width of 46
    // s.
    for (int a = -2; a <= 2; ++a) p.circle(a * 14 * s, 30 * s, 3.5 * s, hex("#5a7a9a"), 0);
}

void phone(Pic& p, double s) {
    p.roundRect(-40 * s, -70 * s, 80 * s, 140 * s, 14 * s, hex("#4a4a5a"), 4);
    p.roundRect(-32 * s, -52 * s, 64 * s, 108 * s, 6 * s, hex("#9fe0ff"), 0);
    p.circle(0, -61 * s, 5 * s, hex("#8a8a9a"), 0);
    // Two ringing arcs on each side, centred on angle 0 for the right and on pi for the left, so
    // the ranges mirror each other. newPath is needed before each cairo_arc, which would otherwise
    // join the arc to a current point with a straight line. The radii of 62 s and 78 s lie beyond
    // the case's half width of 40 s.
    for (int side = -1; side <= 1; side += 2) {
        p.newPath();
        cairo_arc(p.cr(), 0, 0, 62 * s, side > 0 ? -0.5 : M_PI - 0.5, side > 0 ? 0.5 : M_PI + 0.5);
        p.stroke(pal::coral, 6);
        p.newPath();
        cairo_arc(p.cr(), 0, 0, 78 * s, side > 0 ? -0.4 : M_PI - 0.4, side > 0 ? 0.4 : M_PI + 0.4);
        p.stroke(pal::coral, 6);
    }
}

}  // namespace

// Draws tool t centred on c. The painters work in a space where a size of 150 means s = 1, so size
// 75 halves their coordinates. size is a nominal scale and not a bounding box: the multipliers in
// the switch bring smaller shapes up to a similar visual weight, and some tools reach further. A
// value without a case draws nothing.
void drawTool(Pic& p, Tool t, Vec c, double size, double rotDeg) {
    double s = size / 150.0;
    p.save();
    // Translate has to come before rotate. In this order the tool turns about its own centre; the
    // other way round, the centre itself would swing around the picture's corner.
    p.translate(c.x, c.y);
    p.rotateDeg(rotDeg);
    switch (t) {
        case Tool::Gloves: glove(p, s * 1.2, false); break;
        // With size 150 the factor passed is 1.2, so the sweet that the glove closes around is
        // expected about 60 left of c and 7 above it, before rotDeg is applied.
        case Tool::GlovesHolding: glove(p, s * 1.2, true); break;
        // The scissors get their size through the transform and s = 1.0. The restore at the end of
        // the function takes this extra scaling away again.
        case Tool::ScissorsOpen: p.scale(s * 1.25, s * 1.25); scissors(p, 1.0, true); break;
        case Tool::ScissorsShut: p.scale(s * 1.25, s * 1.25); scissors(p, 1.0, false); break;
        case Tool::Tissue: tissueSheet(p, s * 1.5); break;
        case Tool::TissueBox: tissueBox(p, s * 1.3, true); break;
        case Tool::TissueBoxEmpty: tissueBox(p, s * 1.3, false); break;
        // The brown passed here has no effect because nothing is held.
        case Tool::Plucker: pliers(p, s, kSteel, false, pal::brown); break;
        case Tool::PluckerHolding: pliers(p, s, kSteel, true, pal::wood); break;
        case Tool::GoldenPlucker: pliers(p, s, hex("#ffcf4a"), false, pal::brown); break;
        case Tool::GlassPlucker: tweezers(p, s, false); break;
        case Tool::GlassPluckerShut: tweezers(p, s, true); break;
        case Tool::Hammer: hammer(p, s); break;
        case Tool::Shaver: shaver(p, s); break;
        case Tool::CreamOpen: creamTube(p, s, true); break;
        case Tool::CreamClosed: creamTube(p, s, false); break;
        case Tool::NailCutterOpen: nailCutter(p, s, false); break;
        case Tool::NailCutterShut: nailCutter(p, s, true); break;
        case Tool::Torch: torch(p, s, false); break;
        case Tool::TorchOn: torch(p, s, true); break;
        case Tool::BrushBig: hairBrush(p, s, pal::pink); break;
        case Tool::BrushSmall: hairBrush(p, s, pal::lavender); break;
        case Tool::HairBrush: hairBrush(p, s, pal::orange); break;
        case Tool::Comb: comb(p, s); break;
        case Tool::Dryer: dryer(p, s); break;
        case Tool::Perfume: perfume(p, s); break;
        case Tool::Soap: soap(p, s); break;
        case Tool::Shower: shower(p, s); break;
        case Tool::Towel: towel(p, s, false); break;
        case Tool::TowelInUse: towel(p, s, true); break;
        case Tool::Towelette: towel(p, s * 0.9, true); break;
        case Tool::Shampoo: shampoo(p, s, false); break;
        case Tool::ShampooOpen: shampoo(p, s, true); break;
        case Tool::Toothbrush: toothbrush(p, s); break;
        case Tool::ToothbrushInUse: toothbrush(p, s); break;
        case Tool::Glass: glass(p, s); break;
        // The turn comes on top of rotDeg and tips the whole picture 30 degrees clockwise, water
        // surface included.
        case Tool::GlassTilted: p.rotateDeg(-30); glass(p, s); break;
        case Tool::Magnifier: magnifier(p, s); break;
        case Tool::Cotton: cotton(p, s); break;
        case Tool::Phone: phone(p, s); break;
    }
    p.restore();
}

// The card goes first as the background. The tool is sized from the panel's height alone: a panel
// 120 high with toolScale 0.8 asks for size 96, which gives s = 0.64. A wide tool in a narrow
// panel can therefore run over the sides. The centre is lifted 2 points above the middle.
void toolPanel(Pic& p, Tool t, Rgba border, double toolScale, double rotDeg) {
    card(p, 6, 10, p.w() - 14, p.h() - 18, border, 22);
    drawTool(p, t, {p.w() / 2.0, p.h() / 2.0 + 2}, p.h() * toolScale, rotDeg);
}

// frame matters through its parity alone, so the animation is a cycle of two poses and any running
// counter will do. size 100 corresponds to s = 1. The flying insects face left, which a caller
// needs to know when choosing a direction of travel.
void drawBug(Pic& p, Bug b, Vec c, double size, int frame) {
    double s = size / 100.0;
    p.save();
    p.translate(c.x, c.y);
    if (b == Bug::Spider) {
        Rgba body = hex("#6b5b8a");
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < 4; ++k) {
                // Legs fan out in steps of 26 degrees and swing 8 degrees either way. Adding k to
                // frame puts neighbouring legs in opposite phase: at frame 0 the first two stand
                // at -48 and -6 degrees, at frame 1 at -32 and -22. The angles stay between -48
                // and 46, so the cosine is positive and the knee stays outside the hip.
                double a = (-40 + k * 26 + ((frame + k) % 2 ? 8 : -8)) * M_PI / 180;
                double x1 = side * 18 * s, y1 = (12 - k * 8) * s;
                double x2 = side * (40 * s + std::cos(a) * 10 * s), y2 = y1 + std::sin(a) * 24 * s + 10 * s;
                double x3 = side * 52 * s, y3 = y2 - 22 * s;
                p.newPath(); p.moveTo(x1, y1); p.lineTo(x2, y2); p.lineTo(x3, y3);
                p.stroke(darker(body, 0.4), 6 * s);
            }
        // The body is painted after the legs so that it covers where they start, and the head
        // after the body.
        p.ellipse(0, -8 * s, 26 * s, 30 * s, body, 4);
        p.circle(0, 22 * s, 20 * s, lighter(body, 0.1), 4);
        for (int side = -1; side <= 1; side += 2) {
            p.circle(side * 8 * s, 26 * s, 7 * s, pal::white, 2);
            p.circle(side * 8 * s, 25 * s, 3.5 * s, pal::black, 0);
        }
        // An arc in the negative direction from just below the right to just below the left passes
        // through the bottom in y-up space, which gives a smile. A plain cairo_arc with the same
        // angles would take the long way over the top.
        p.newPath(); cairo_arc_negative(p.cr(), 0, 18 * s, 7 * s, -0.3, M_PI + 0.3);
        p.stroke(pal::white, 2.5 * s);
        p.ellipse(-8 * s, -2 * s, 7 * s, 9 * s, Rgba{1, 1, 1, 0.3}, 0);
    } else {
        // Kinds other than the black and purple bees fall through to a sunny body with dark
        // stripes. The fly receives these colours too and has both replaced just below.
        Rgba stripe = b == Bug::BlackBee ? hex("#ffd43b") : (b == Bug::PurpleBee ? hex("#8a4fd8") : hex("#3a3a44"));
        Rgba bodyC = b == Bug::BlackBee ? hex("#4a4a58") : (b == Bug::PurpleBee ? hex("#ffb3f0") : pal::sun);
        if (b == Bug::Fly) { bodyC = hex("#7a8aa0"); stripe = hex("#4a5a70"); }
        // Minus the 10 taken off below, the wings turn by 16 or -14 degrees. Multiplying by side
        // mirrors the movement, so both wings rise and fall together. They are painted before the
        // body, which hides their roots.
        double wingLift = frame % 2 ? 26 : -4;
        for (int side = -1; side <= 1; side += 2) {
            p.save();
            p.translate(side * 6 * s, 22 * s);
            p.rotateDeg(side * (wingLift - 10));
            p.ellipsePath(side * 16 * s, 18 * s, 16 * s, 24 * s);
            p.fill(Rgba{0.85, 0.95, 1, 0.7}, true);
            p.stroke(hex("#8ab4d8"), 3);
            p.restore();
        }
        p.ellipsePath(0, 0, 40 * s, 28 * s);
        p.fill(bodyC, true);
        p.save();
        // Limits the stripes to the body, since they are 60 s tall and the body is 56 s. The
        // preserved ellipse must then be dropped with newPath, or it would be filled along with
        // the first stripe.
        cairo_clip_preserve(p.cr());
        p.newPath();
        for (int k = 0; k < 2; ++k) {
            p.roundRectPath(-16 * s + k * 22 * s, -30 * s, 11 * s, 60 * s, 3);
            p.fill(stripe);
        }
        p.restore();
        // The ellipse is built again because restore brings back the clip but not the path. The
        // outline waits until the clip is gone; inside it the outer half of the line would be cut
        // away and the stripes would also be covered differently.
        p.ellipsePath(0, 0, 40 * s, 28 * s);
        p.stroke(darker(bodyC, 0.45), 4);
        p.polyPath({{38 * s, -4 * s}, {52 * s, 0}, {38 * s, 4 * s}});
        p.fill(stripe);
        p.circle(-34 * s, 6 * s, 18 * s, bodyC, 4);
        p.circle(-40 * s, 10 * s, 6 * s, pal::white, 2);
        p.circle(-41 * s, 10 * s, 3 * s, pal::black, 0);
        p.newPath(); cairo_arc_negative(p.cr(), -38 * s, 2 * s, 6 * s, -0.2, M_PI + 0.2);
        p.stroke(hex("#6a3a2a"), 2.5 * s);
        p.line(-38 * s, 20 * s, -46 * s, 34 * s, stripe, 3);
        p.circle(-46 * s, 35 * s, 3.5 * s, stripe, 0);
    }
    p.restore();
}

// Two lines make the thread: a bright core and a thin grey shade one point to its right. Widths
// and offset are fixed points, so the thread looks the same at any length. The two y values may be
// given in either order.
void drawThread(Pic& p, double x, double yBottom, double yTop) {
    p.line(x, yBottom, x, yTop, withAlpha(pal::white, 0.9), 3);
    p.line(x + 1, yBottom, x + 1, yTop, withAlpha(hex("#b0b8c8"), 0.6), 1);
}

// Translucent throughout, so it has to be painted after whatever should be visible behind it. The
// fill is denser towards the rim than in the middle.
void drawBubble(Pic& p, Vec c, double r) {
    p.circlePath(c.x, c.y, r);
    p.fillRadial(Rgba{1, 1, 1, 0.15}, Rgba{0.75, 0.9, 1, 0.55}, c.x, c.y, r, true);
    // The rim scales with the radius but does not get thinner than 1.5 points, which keeps small
    // bubbles visible. r = 14 would give 1.12 and is raised to 1.5; from a radius of 18.75 upwards
    // the 8 percent takes over.
    p.stroke(Rgba{1, 1, 1, 0.9}, std::max(1.5, r * 0.08));
    p.ellipse(c.x - r * 0.35, c.y + r * 0.38, r * 0.28, r * 0.16, Rgba{1, 1, 1, 0.85}, 0);
    p.circle(c.x + r * 0.4, c.y - r * 0.35, r * 0.08, Rgba{1, 1, 1, 0.7}, 0);
}

// Draws one stain, injury or loose object centred on c. tint is read by the splats and the tufts,
// and seed by the splats and the leaf; the other kinds look the same whatever is passed. The
// origin is not moved here, so coordinates carry c themselves except in the cases that rotate.
void drawDirt(Pic& p, Dirt d, Vec c, double size, Rgba tint, uint32_t seed) {
    double s = size / 100.0;
    // The same seed gives the same splat on each run, which keeps generated pictures reproducible.
    // The multiplication may wrap around, which is well defined for unsigned numbers, and Rng
    // replaces a resulting zero by 1.
    Rng rng(seed * 7919u + 13u);
    // Paints a lumpy stain, three loose droplets and a highlight. Each expression takes at most
    // one random number, because C++ does not fix the order in which function arguments are
    // evaluated. Adding, removing or reordering draws changes the look of every splat.
    auto splat = [&](Rgba col, int lobes, double r) {
        std::vector<Vec> pts;
        // Two points per lobe, with even ones outside and odd ones inside. For 6 lobes that is 12
        // points 30 degrees apart. With r = 40 the peaks lie 36 to 44 from the centre and the
        // dents 22 to 30, before the factor 0.85 flattens the shape vertically.
        for (int k = 0; k < lobes * 2; ++k) {
            double a = k * M_PI / lobes;
            double rr = (k % 2 ? r * rng.range(0.55, 0.75) : r * rng.range(0.9, 1.1));
            pts.push_back({c.x + std::cos(a) * rr * s, c.y + std::sin(a) * rr * s * 0.85});
        }
        p.blobPath(pts);
        p.fillOutlineWith(col, withAlpha(darker(col, 0.3), 0.8), 3);
        // The droplets sit at 1.25 r, which is 50 s sideways for r = 40, with a radius of up to 8
        // s. A splat of size 100 can thus reach 58 points from its centre, a little beyond half
        // its size.
        for (int k = 0; k < 3; ++k) {
            double a = rng.range(0, 2 * M_PI);
            p.circle(c.x + std::cos(a) * r * 1.25 * s, c.y + std::sin(a) * r * 1.1 * s, rng.range(4, 8) * s, col, 0);
        }
        p.ellipse(c.x - r * 0.3 * s, c.y + r * 0.3 * s, r * 0.3 * s, r * 0.18 * s, Rgba{1, 1, 1, 0.3}, 0);
    };
    // An alpha of 0 means that no tint is wanted and the kind's own colour applies. A
    // default-constructed Rgba has alpha 1 and so counts as a black tint.
    Rgba use = tint;
    switch (d) {
        case Dirt::Mud: splat(use.a > 0 ? use : hex("#9a6a3a", 0.92), 6, 40); break;
        case Dirt::Paint1: splat(use.a > 0 ? use : hex("#4dc3ff"), 7, 40); break;
        case Dirt::Paint2: splat(use.a > 0 ? use : hex("#ff6fb5"), 6, 40); break;
        case Dirt::Paint3: splat(use.a > 0 ? use : hex("#7ed957"), 8, 40); break;
        case Dirt::Honey: splat(use.a > 0 ? use : hex("#ffb52e", 0.9), 5, 40); break;
        case Dirt::Dust: splat(use.a > 0 ? use : hex("#b8a58a", 0.5), 7, 40); break;
        case Dirt::CreamSplash: splat(use.a > 0 ? use : hex("#fff6fb"), 6, 40); break;
        case Dirt::Wound: {
            // a grazed patch with three red scratches and a little grit
            p.blobPath({{c.x - 40 * s, c.y - 4 * s}, {c.x - 20 * s, c.y + 24 * s}, {c.x + 26 * s, c.y + 22 * s}, {c.x + 42 * s, c.y}, {c.x + 20 * s, c.y - 24 * s}, {c.x - 24 * s, c.y - 22 * s}});
            p.fill(withAlpha(hex("#ffb0b0"), 0.9));
            // The three scratches start at y = -20, -8 and 4 s and each climb 14 s to the right.
            // The 6 s shift per step staggers them so that their ends do not line up.
            for (int k = -1; k <= 1; ++k) p.line(c.x - 24 * s + k * 6 * s, c.y + (k * 12 - 8) * s, c.x + 22 * s + k * 6 * s, c.y + (k * 12 + 6) * s, hex("#e0444f"), 5 * s);
            for (int k = 0; k < 4; ++k) p.circle(c.x + (k * 17 - 26) * s, c.y + ((k % 2) ? 14 : -14) * s, 3.5 * s, hex("#8a6a4a"), 0);
            break;
        }
        case Dirt::Sting: {
            p.circle(c.x, c.y, 26 * s, withAlpha(hex("#ff8a9a"), 0.8), 0);
            p.circle(c.x, c.y, 15 * s, hex("#ff5a70"), 3);
            p.circle(c.x, c.y, 5 * s, hex("#a02a3a"), 0);
            break;
        }
        case Dirt::Thorn: {
            // Kinds that need a tilt move the origin to c first, so that the turn is about the
            // object's middle and the points can be written without c.
            p.save(); p.translate(c.x, c.y); p.rotateDeg(-20);
            p.polyPath({{-8 * s, -40 * s}, {8 * s, -40 * s}, {0, 45 * s}});
            p.fillOutline(hex("#8a5a2a"), 3);
            p.restore();
            break;
        }
        case Dirt::Shard: {
            p.polyPath({{c.x - 20 * s, c.y - 40 * s}, {c.x + 16 * s, c.y - 30 * s}, {c.x + 24 * s, c.y + 10 * s}, {c.x - 2 * s, c.y + 44 * s}, {c.x - 18 * s, c.y + 5 * s}});
            // The fill is see-through, so the skin or fur behind the shard remains visible. The
            // path is kept for the outline.
            p.fill(Rgba{0.7, 0.92, 1, 0.75}, true);
            p.stroke(hex("#5aa0c8"), 3);
            p.line(c.x - 8 * s, c.y - 20 * s, c.x + 2 * s, c.y + 20 * s, Rgba{1, 1, 1, 0.9}, 3);
            break;
        }
        case Dirt::Splinter: {
            p.save(); p.translate(c.x, c.y); p.rotateDeg(30);
            p.polyPath({{-7 * s, -42 * s}, {7 * s, -40 * s}, {4 * s, 40 * s}, {0, 46 * s}, {-4 * s, 40 * s}});
            p.fillOutline(hex("#c98a4a"), 3);
            p.line(-2 * s, -30 * s, 1 * s, 30 * s, hex("#a86a30"), 2);
            p.restore();
            break;
        }
        case Dirt::Nail: {
            p.save(); p.translate(c.x, c.y); p.rotateDeg(20);
            p.roundRect(-4 * s, -40 * s, 8 * s, 70 * s, 3 * s, hex("#b8c2cc"), 3);
            p.ellipse(0, 32 * s, 16 * s, 6 * s, hex("#9aa6b4"), 3);
            p.restore();
            break;
        }
        case Dirt::Tuft:
        case Dirt::TuftDark:
        case Dirt::TuftWhite: {
            Rgba hc = use.a > 0 ? use : (d == Dirt::TuftDark ? hex("#3a3a44") : d == Dirt::TuftWhite ? hex("#f4f4f8") : hex("#c98a4a"));
            // First pass: the dark, wide version of all five strands. Doing every outline before
            // any fill stops one strand's outline from crossing its neighbour, so the tuft reads
            // as one mass. The curve here must stay identical to the one in the second pass.
            for (int k = -2; k <= 2; ++k) {
                p.newPath();
                p.moveTo(c.x + k * 6 * s, c.y - 40 * s);
                p.curveTo(c.x + k * 10 * s, c.y, c.x + k * 22 * s - 8 * s, c.y + 20 * s, c.x + k * 16 * s + 10 * s, c.y + 42 * s);
                // The outline is forced to full opacity, even for a translucent tint.
                p.stroke(withAlpha(darker(hc, 0.4), 1), 11 * s);
            }
            for (int k = -2; k <= 2; ++k) {
                p.newPath();
                p.moveTo(c.x + k * 6 * s, c.y - 40 * s);
                p.curveTo(c.x + k * 10 * s, c.y, c.x + k * 22 * s - 8 * s, c.y + 20 * s, c.x + k * 16 * s + 10 * s, c.y + 42 * s);
                // At 7 s over 11 s the lighter strand leaves a dark edge of 2 s on each side.
                p.stroke(hc, 7 * s);
            }
            break;
        }
        // seed chooses among four leaf kinds: seed 6 gives 6 % 4 + 1 = 3. size is handed on
        // unscaled, because drawLeaf works out its own factor.
        case Dirt::Leaf: drawLeaf(p, static_cast<int>(seed % 4) + 1, c, size); break;
        case Dirt::Drop: {
            p.newPath();
            // Three curves run clockwise from the tip, down the right side, through the bottom and
            // back up. The bottom control points at -48 s are not reached: the curve's lowest
            // point is about -41.5 s, so the drop spans roughly 86 s from top to bottom.
            p.moveTo(c.x, c.y + 45 * s);
            p.curveTo(c.x + 12 * s, c.y + 20 * s, c.x + 32 * s, c.y - 5 * s, c.x + 30 * s, c.y - 22 * s);
            p.curveTo(c.x + 28 * s, c.y - 48 * s, c.x - 28 * s, c.y - 48 * s, c.x - 30 * s, c.y - 22 * s);
            p.curveTo(c.x - 32 * s, c.y - 5 * s, c.x - 12 * s, c.y + 20 * s, c.x, c.y + 45 * s);
            p.close();
            p.fillRadial(hex("#e8f8ff"), hex("#6cc6ff"), c.x - 8 * s, c.y - 10 * s, 45 * s, true);
            p.stroke(hex("#3a9ad8"), 3);
            p.ellipse(c.x - 10 * s, c.y - 12 * s, 7 * s, 11 * s, Rgba{1, 1, 1, 0.8}, 0);
            break;
        }
        case Dirt::Splash: {
            // Nine blobs at 40 degree steps form the ragged edge. The large ellipse then covers
            // their inner halves, and being translucent it leaves a darker overlap where they
            // meet.
            for (int k = 0; k < 9; ++k) {
                double a = k * 2 * M_PI / 9;
                p.ellipse(c.x + std::cos(a) * 40 * s, c.y + std::sin(a) * 30 * s, 14 * s, 10 * s, Rgba{0.55, 0.82, 1, 0.8}, 0);
            }
            p.ellipse(c.x, c.y, 45 * s, 32 * s, Rgba{0.6, 0.85, 1, 0.75}, 0);
            p.ellipse(c.x - 12 * s, c.y + 10 * s, 14 * s, 8 * s, Rgba{1, 1, 1, 0.7}, 0);
            break;
        }
    }
}

// Kind 3 is a lollipop and any other kind a wrapped sweet in its own colour.
void drawCandy(Pic& p, int kind, Vec c, double size) {
    double s = size / 100.0;
    Rgba cols[4] = {hex("#ff6fa8"), hex("#6fd0ff"), hex("#ffd43b"), hex("#8be36a")};
    // The mask wraps kind into the four colours and keeps the index in range: 1 to 4 give 0 to 3,
    // 5 starts again at 0, and 0 gives 3.
    Rgba col = cols[(kind - 1) & 3];
    p.save();
    p.translate(c.x, c.y);
    if (kind == 3) {
        // lollipop
        p.roundRect(-4 * s, -48 * s, 8 * s, 50 * s, 3 * s, pal::white, 2.5);
        // Covers the upper end of the stick, which reaches y = 2 s, inside the disc.
        p.circle(0, 14 * s, 32 * s, col, 4);
        p.newPath();
        // The swirl is a chain of short straight pieces whose angle and radius grow together. The
        // last point, k = 39, lies after about 2.8 turns at a radius of 29.25 s. With half the
        // line width of 2 s added it stays within the 32 s disc, so more steps would need a
        // smaller growth.
        for (int k = 0; k < 40; ++k) {
            double a = k * 0.45, r = k * 0.75 * s;
            if (k == 0) p.moveTo(std::cos(a) * r, 14 * s + std::sin(a) * r); else p.lineTo(std::cos(a) * r, 14 * s + std::sin(a) * r);
        }
        p.stroke(pal::white, 4 * s);
    } else {
        for (int side = -1; side <= 1; side += 2) {
            p.polyPath({{side * 28 * s, 0}, {side * 50 * s, 18 * s}, {side * 50 * s, -18 * s}});
            p.fillOutline(lighter(col, 0.3), 3);
        }
        // The ellipse is 32 s wide to each side and covers the inner corners of the wrapper ends
        // at 28 s, so it has to follow them.
        p.ellipse(0, 0, 32 * s, 24 * s, col, 4);
        for (int k = -1; k <= 1; ++k) p.line(k * 12 * s - 5 * s, -18 * s, k * 12 * s + 5 * s, 18 * s, Rgba{1, 1, 1, 0.7}, 4 * s);
    }
    p.restore();
}

// c is relative to whatever origin is in force, which lets other pictures call this from within
// their own moved frame. Colours wrap every four kinds.
void drawLeaf(Pic& p, int kind, Vec c, double size) {
    double s = size / 100.0;
    Rgba cols[4] = {hex("#7ed957"), hex("#ffb347"), hex("#4cbf6a"), hex("#e8743b")};
    Rgba col = cols[(kind - 1) & 3];
    p.save();
    p.translate(c.x, c.y);
    // Each kind also gets its own angle: 37, 74, 111 and 148 degrees for kinds 1 to 4. Leaves of
    // different kinds thus lie in different directions without the caller passing an angle.
    p.rotateDeg(kind * 37.0);
    p.newPath();
    p.moveTo(0, -45 * s);
    p.curveTo(38 * s, -20 * s, 34 * s, 30 * s, 0, 46 * s);
    p.curveTo(-34 * s, 30 * s, -38 * s, -20 * s, 0, -45 * s);
    p.close();
    o(p, col, 3.5);
    // The midrib starts at -50 s, 5 s below the blade's lower tip, and that piece shows as the
    // stalk.
    p.line(0, -50 * s, 0, 40 * s, darker(col, 0.3), 3);
    for (int k = -1; k <= 1; ++k) {
        p.line(0, k * 14 * s, 16 * s, k * 14 * s + 12 * s, darker(col, 0.25), 2.5);
        p.line(0, k * 14 * s, -16 * s, k * 14 * s + 12 * s, darker(col, 0.25), 2.5);
    }
    p.restore();
}

// dead replaces the whole germ by a burst with crossed eyes in the same colour, so a kind stays
// recognisable after it is hit.
void drawGerm(Pic& p, int kind, Vec c, double size, bool dead) {
    double s = size / 100.0;
    Rgba cols[4] = {hex("#8be36a"), hex("#c58bff"), hex("#ff9a5a"), hex("#5ad1e8")};
    Rgba col = cols[(kind - 1) & 3];
    p.save();
    p.translate(c.x, c.y);
    if (dead) {
        // Ten rays at 36 degree steps start at 20 s, under the disc of radius 24 s that is painted
        // over them.
        for (int k = 0; k < 10; ++k) {
            double a = k * M_PI / 5;
            p.line(std::cos(a) * 20 * s, std::sin(a) * 20 * s, std::cos(a) * 46 * s, std::sin(a) * 46 * s, withAlpha(col, 0.8), 7 * s);
        }
        p.circle(0, 0, 24 * s, lighter(col, 0.3), 3);
        p.line(-12 * s, 2 * s, -4 * s, 10 * s, pal::ink, 3); p.line(-12 * s, 10 * s, -4 * s, 2 * s, pal::ink, 3);
        p.line(4 * s, 2 * s, 12 * s, 10 * s, pal::ink, 3); p.line(4 * s, 10 * s, 12 * s, 2 * s, pal::ink, 3);
        // This branch leaves early and therefore needs its own restore; without it the moved
        // origin would carry over into the next picture.
        p.restore();
        return;
    }
    // The number of bumps grows with kind, so kinds differ in outline as well as colour: kind 1
    // has 8 bumps from 16 points, kind 4 has 11 from 22. Radii alternate between 42 s and 34 s.
    int bumps = 7 + kind;
    std::vector<Vec> pts;
    for (int k = 0; k < bumps * 2; ++k) {
        double a = k * M_PI / bumps, r = (k % 2 ? 34 : 42) * s;
        pts.push_back({std::cos(a) * r, std::sin(a) * r});
    }
    p.blobPath(pts);
    // The light centre of the gradient sits up and to the left of the middle, which makes the body
    // look round.
    p.fillRadial(lighter(col, 0.4), col, -8 * s, 10 * s, 44 * s, true);
    p.stroke(darker(col, 0.4), 4);
    for (int k = 0; k < 3; ++k) p.circle(-18 * s + k * 18 * s, -22 * s + (k % 2) * 6 * s, 4 * s, withAlpha(darker(col, 0.2), 0.7), 0);
    for (int side = -1; side <= 1; side += 2) {
        p.circle(side * 12 * s, 8 * s, 9 * s, pal::white, 2.5);
        // The pupils are shifted 2 s to the right for both eyes and are not mirrored, so the germ
        // looks in one direction.
        p.circle(side * 12 * s + 2 * s, 7 * s, 4.5 * s, pal::black, 0);
    }
    p.newPath();
    cairo_arc_negative(p.cr(), 0, -4 * s, 10 * s, -0.3, M_PI + 0.3);
    p.stroke(hex("#4a2a3a"), 3);
    p.line(-6 * s, 40 * s, -12 * s, 54 * s, darker(col, 0.3), 3);
    p.circle(-12 * s, 55 * s, 4 * s, darker(col, 0.3), 0);
    p.restore();
}

// The basket is painted in two halves so that its contents can go between them: call with front =
// false, draw the contents, then call with front = true and the same rectangle. Here x and y are
// the lower left corner, not the centre, and no transform is changed.
void drawBasket(Pic& p, double x, double y, double w, double h, bool front) {
    Rgba b = hex("#e0a060");
    if (!front) {
        p.ellipse(x + w / 2, y + h * 0.86, w * 0.5, h * 0.14, darker(b, 0.35), 4);
        p.ellipse(x + w / 2, y + h * 0.84, w * 0.42, h * 0.09, darker(b, 0.55), 0);
        return;
    }
    p.newPath();
    // The wall is traced from its top left corner down, along a slightly bulging base and back
    // across the top. For h = 100 the top corners are at y + 85 and the top edge sags to about y +
    // 77.5 in the middle, below the back rim at y + 86, which leaves the opening visible.
    p.moveTo(x, y + h * 0.85);
    p.lineTo(x + w * 0.1, y + h * 0.05);
    p.curveTo(x + w * 0.3, y - h * 0.03, x + w * 0.7, y - h * 0.03, x + w * 0.9, y + h * 0.05);
    p.lineTo(x + w, y + h * 0.85);
    p.curveTo(x + w * 0.7, y + h * 0.75, x + w * 0.3, y + h * 0.75, x, y + h * 0.85);
    p.close();
    p.fillVGradient(lighter(b, 0.2), darker(b, 0.1), y + h, y, true);
    p.stroke(darker(b, 0.45), 4);
    // Three woven bands at 25, 45 and 65 percent of the height, each sagging in the middle to
    // suggest a round front.
    for (int k = 1; k < 4; ++k) {
        double yy = y + h * (0.05 + 0.2 * k);
        p.newPath();
        p.moveTo(x + w * 0.06, yy);
        p.curveTo(x + w * 0.3, yy - h * 0.06, x + w * 0.7, yy - h * 0.06, x + w * 0.94, yy);
        p.stroke(darker(b, 0.25), 3);
    }
    for (int k = 1; k < 6; ++k) p.line(x + w * k / 6.0, y + h * 0.02, x + w * (0.04 + k / 6.0 * 0.92), y + h * 0.8, withAlpha(darker(b, 0.2), 0.7), 3);
    // The rim band comes last because it covers the ragged upper ends of the weave. It sticks out
    // 4 points on each side.
    p.roundRect(x - 4, y + h * 0.78, w + 8, h * 0.14, h * 0.07, lighter(b, 0.1), 4);
}

// k selects the garment and n its variant, which sets both colour and pattern or shape. size is a
// nominal scale: a shirt of size 100 is 168 points across the sleeves and glasses are 200 across
// the arms.
void drawCloth(Pic& p, Cloth k, int n, Vec c, double size) {
    double s = size / 100.0;
    Rgba cols[6] = {pal::coral, pal::blue, pal::sun, pal::green, pal::purple, pal::pink};
    // n must be 1 or more: for n = 0 the remainder is -1, outside the array. Colours repeat after
    // six, so n = 7 has the colour of n = 1, while the switches on n below send 7 to their default
    // design.
    Rgba col = cols[(n - 1) % 6];
    // The second colour depends on whether n is odd or even.
    Rgba alt = (n % 2) ? pal::white : pal::sun;
    p.save();
    p.translate(c.x, c.y);
    switch (k) {
        case Cloth::Shirt: {
            // neckline at the top centre, sleeves at the sides
            p.newPath();
            // The outline starts at the left end of the neckline and runs clockwise. The left half
            // repeats the right half's points with negated x in reverse order, so an edit on one
            // side needs its twin on the other.
            p.moveTo(-28 * s, 48 * s);
            p.curveTo(-14 * s, 34 * s, 14 * s, 34 * s, 28 * s, 48 * s);
            p.lineTo(62 * s, 40 * s);
            p.lineTo(84 * s, 8 * s);
            p.lineTo(62 * s, -8 * s);
            p.lineTo(54 * s, 6 * s);
            p.lineTo(50 * s, -50 * s);
            p.curveTo(20 * s, -56 * s, -20 * s, -56 * s, -50 * s, -50 * s);
            p.lineTo(-54 * s, 6 * s);
            p.lineTo(-62 * s, -8 * s);
            p.lineTo(-84 * s, 8 * s);
            p.lineTo(-62 * s, 40 * s);
            p.close();
            p.fillVGradient(lighter(col, 0.2), col, 48 * s, -56 * s, true);
            p.stroke(darker(col, 0.4), 4);
            // The pattern is painted inside the shirt's outline and before the collar, which stays
            // on top.
            switch (n) {
                case 1: for (int a = 0; a < 3; ++a) for (int b = 0; b < 3; ++b) p.circle(-30 * s + a * 30 * s, -32 * s + b * 24 * s, 6 * s, alt, 0); break;
                case 2: for (int a = 0; a < 3; ++a) p.roundRect(-50 * s, -40 * s + a * 26 * s, 100 * s, 9 * s, 3, Rgba{1, 1, 1, 0.7}, 0); break;
                case 3: starShape(p, 0, -10 * s, 24 * s, pal::orange, 3); break;
                case 4: p.heartPath(0, -10 * s, 22 * s); p.fillOutline(pal::red, 3); break;
                case 5: for (int a = 0; a < 4; ++a) p.circle(0, -42 * s + a * 22 * s, 5 * s, pal::white, 2); break;
                default: p.starPath(0, -10 * s, 24 * s, 10 * s, 5); p.fill(pal::white); break;
            }
            // The neckline is traced again with the same curve as in the outline and stroked as a
            // light collar. If the neck shape is changed above, it has to change here too.
            p.newPath();
            p.moveTo(-28 * s, 48 * s);
            p.curveTo(-14 * s, 34 * s, 14 * s, 34 * s, 28 * s, 48 * s);
            p.stroke(lighter(col, 0.5), 6 * s);
            break;
        }
        case Cloth::Hat: {
            // Each number is a hat of its own shape. The crown ignores the variant colour, and the
            // top hat uses it for its band alone.
            switch (n) {
                case 1:  // party cone
                    p.polyPath({{-40 * s, -30 * s}, {40 * s, -30 * s}, {0, 60 * s}});
                    p.fillOutline(col, 4);
                    for (int a = 0; a < 3; ++a) p.circle(-12 * s + a * 12 * s, -12 * s + (a % 2) * 22 * s, 5 * s, pal::white, 0);
                    p.circle(0, 62 * s, 10 * s, pal::sun, 3);
                    p.roundRect(-44 * s, -38 * s, 88 * s, 14 * s, 7 * s, pal::white, 3);
                    break;
                case 2:  // top hat
                    p.roundRect(-56 * s, -36 * s, 112 * s, 18 * s, 9 * s, hex("#3a3a55"), 4);
                    p.roundRect(-34 * s, -22 * s, 68 * s, 80 * s, 8 * s, hex("#3a3a55"), 4);
                    p.roundRect(-34 * s, -10 * s, 68 * s, 14 * s, 3, col, 0);
                    break;
                case 3:  // cap
                    // A half circle from 0 to pi is the upper half in y-up space, and closing it
                    // draws the flat lower edge. The path must be cleared first so that the arc is
                    // not joined to an earlier point. The domes of the other hats are made the
                    // same way.
                    p.newPath();
                    cairo_arc(p.cr(), 0, -20 * s, 48 * s, 0, M_PI);
                    p.close();
                    p.fillOutline(col, 4);
                    p.roundRect(-20 * s, -28 * s, 78 * s, 14 * s, 7 * s, darker(col, 0.15), 4);
                    p.circle(0, 30 * s, 7 * s, pal::white, 2);
                    break;
                case 4:  // crown
                    p.polyPath({{-46 * s, -30 * s}, {46 * s, -30 * s}, {52 * s, 30 * s}, {26 * s, 6 * s}, {0, 42 * s}, {-26 * s, 6 * s}, {-52 * s, 30 * s}});
                    p.fillVGradient(lighter(pal::sun, 0.4), pal::orange, 42 * s, -30 * s, true);
                    p.stroke(darker(pal::orange, 0.35), 4);
                    p.circle(0, -12 * s, 8 * s, pal::red, 2);
                    p.circle(-28 * s, -14 * s, 6 * s, pal::blue, 2);
                    p.circle(28 * s, -14 * s, 6 * s, pal::green, 2);
                    break;
                case 5:  // flower sun hat
                    p.ellipse(0, -28 * s, 70 * s, 16 * s, pal::sun, 4);
                    p.newPath();
                    cairo_arc(p.cr(), 0, -28 * s, 38 * s, 0, M_PI);
                    p.close();
                    p.fillOutline(pal::sun, 4);
                    p.roundRect(-38 * s, -26 * s, 76 * s, 12 * s, 3, col, 0);
                    // Five petals at steps of 1.256 radians, about a fifth of a turn, on a ring of
                    // 10 s around the flower's centre.
                    for (int a = 0; a < 5; ++a) p.circle(30 * s + std::cos(a * 1.256) * 10 * s, -10 * s + std::sin(a * 1.256) * 10 * s, 7 * s, pal::pink, 2);
                    p.circle(30 * s, -10 * s, 5 * s, pal::white, 0);
                    break;
                default:  // beanie with pom-pom
                    p.newPath();
                    cairo_arc(p.cr(), 0, -24 * s, 46 * s, 0, M_PI);
                    p.close();
                    p.fillOutline(col, 4);
                    p.roundRect(-50 * s, -36 * s, 100 * s, 20 * s, 9 * s, pal::white, 4);
                    p.circle(0, 28 * s, 14 * s, pal::white, 3);
                    break;
            }
            break;
        }
        case Cloth::Glasses: {
            Rgba f = col;
            double r = 30 * s;
            for (int side = -1; side <= 1; side += 2) {
                double cx = side * 52 * s;
                // The lens shape depends on n: stars for 2, hearts for 4, rounded rectangles for 6
                // and circles for the rest. Each branch leaves one path behind for the painting
                // below.
                if (n == 2) {
                    p.starPath(cx, 0, r * 1.15, r * 0.6, 5);
                } else if (n == 4) {
                    p.heartPath(cx, -4 * s, r);
                } else if (n == 6) {
                    p.roundRectPath(cx - r * 1.1, -r * 0.8, r * 2.2, r * 1.6, 8 * s);
                } else {
                    p.circlePath(cx, 0, r);
                }
                // Variants 3 and 5 get nearly opaque dark glass; the others are faintly tinted, so
                // the eyes of the wearer show through.
                Rgba lens = (n == 3 || n == 5) ? Rgba{0.15, 0.15, 0.25, 0.85} : Rgba{0.7, 0.9, 1, 0.35};
                // One path serves three steps: the glass, the broad frame and a thin dark line
                // along the frame's middle. The first two keep the path and the last one lets it
                // go.
                p.fill(lens, true);
                p.stroke(f, 8 * s, true);
                p.stroke(darker(f, 0.45), 2);
                p.ellipse(cx - r * 0.35, r * 0.3, r * 0.28, r * 0.16, Rgba{1, 1, 1, 0.6}, 0);
            }
            p.newPath();
            // The bridge is the upper part of a circle, with 0.4 radians left off at each end, so
            // it arches upwards between the lenses.
            cairo_arc(p.cr(), 0, 0, 16 * s, 0.4, M_PI - 0.4);
            p.stroke(f, 7 * s);
            p.line(-82 * s, 6 * s, -100 * s, 12 * s, f, 6 * s);
            p.line(82 * s, 6 * s, 100 * s, 12 * s, f, 6 * s);
            break;
        }
        case Cloth::Band: {
            p.newPath();
            // Upper and lower edges are the same curve 18 s apart, which gives the band an even
            // height. It sags from y = 22 s at the ends to -2 s in the middle of the upper edge.
            p.moveTo(-70 * s, 22 * s);
            p.curveTo(-40 * s, -10 * s, 40 * s, -10 * s, 70 * s, 22 * s);
            p.lineTo(70 * s, 4 * s);
            p.curveTo(40 * s, -28 * s, -40 * s, -28 * s, -70 * s, 4 * s);
            p.close();
            p.fillOutline(col, 4);
            // The dots rise 5 s per step away from the middle, from -8 s to 2 s, to follow the
            // sagging band.
            for (int a = -2; a <= 2; ++a) p.circle(a * 26 * s, -8 * s + std::abs(a) * 5 * s, 4 * s, Rgba{1, 1, 1, 0.8}, 0);
            // The pendant goes by the remainder of n, while the colour follows n itself: variants
            // 1 and 4 both wear a bow but on differently coloured bands.
            if (n % 3 == 1) {  // bow tie
                p.polyPath({{0, -18 * s}, {-34 * s, -2 * s}, {-34 * s, -38 * s}});
                // A second colour that is bright in both red and blue, as white is, is replaced by
                // pink so that the bow does not come out white.
                p.fillOutline(alt.r > 0.9 && alt.b > 0.9 ? pal::pink : alt, 3);
                p.polyPath({{0, -18 * s}, {34 * s, -2 * s}, {34 * s, -38 * s}});
                p.fillOutline(alt.r > 0.9 && alt.b > 0.9 ? pal::pink : alt, 3);
                p.circle(0, -18 * s, 8 * s, darker(col, 0.1), 3);
            } else if (n % 3 == 2) {  // bell
                p.newPath();
                cairo_arc(p.cr(), 0, -30 * s, 16 * s, 0, M_PI);
                p.close();
                p.fillOutline(pal::sun, 3);
                p.roundRect(-19 * s, -34 * s, 38 * s, 8 * s, 4 * s, pal::sun, 3);
                p.circle(0, -38 * s, 5 * s, darker(pal::orange, 0.3), 0);
            } else {  // heart tag
                p.heartPath(0, -34 * s, 18 * s);
                p.fillOutline(pal::red, 3);
            }
            break;
        }
    }
    p.restore();
}

// Each number is a separate toy; 6 and any number without a case give the octopus.
void drawToy(Pic& p, int n, Vec c, double size) {
    double s = size / 100.0;
    p.save();
    p.translate(c.x, c.y);
    switch (n) {
        case 1: {  // boat
            p.polyPath({{-48 * s, -10 * s}, {48 * s, -10 * s}, {34 * s, -36 * s}, {-34 * s, -36 * s}});
            p.fillOutline(pal::coral, 4);
            p.line(0, -10 * s, 0, 42 * s, pal::brown, 5);
            p.polyPath({{4 * s, 40 * s}, {4 * s, 0}, {36 * s, 4 * s}});
            p.fillOutline(pal::white, 3);
            break;
        }
        case 2: {  // ball
            p.circle(0, 0, 40 * s, pal::blue, 4);
            p.save();
            // The stripe is 90 s wide, more than the ball, so it is cut to a circle of 38 s. At s
            // = 1 that is the inner edge of the 4 point outline around the 40 s ball, which
            // therefore stays uncovered. The clip lasts until the restore, and cairo_clip also
            // uses up the path.
            p.circlePath(0, 0, 38 * s);
            cairo_clip(p.cr());
            p.roundRect(-45 * s, -10 * s, 90 * s, 20 * s, 0, pal::sun, 0);
            p.restore();
            p.ellipse(-14 * s, 16 * s, 10 * s, 6 * s, Rgba{1, 1, 1, 0.7}, 0);
            break;
        }
        case 3: {  // rubber duck
            p.ellipse(-2 * s, -14 * s, 44 * s, 28 * s, pal::sun, 4);
            p.polyPath({{36 * s, -4 * s}, {52 * s, 14 * s}, {38 * s, -18 * s}});
            p.fillOutline(pal::sun, 3);
            p.circle(-18 * s, 20 * s, 22 * s, pal::sun, 4);
            p.ellipse(-42 * s, 16 * s, 13 * s, 7 * s, pal::orange, 3);
            p.circle(-22 * s, 26 * s, 4.5 * s, pal::black, 0);
            p.circle(-23 * s, 27.5 * s, 1.5 * s, pal::white, 0);
            p.ellipse(4 * s, -10 * s, 18 * s, 10 * s, lighter(pal::sun, 0.4), 0);
            break;
        }
        case 4: {  // fish
            p.ellipse(-6 * s, 0, 38 * s, 26 * s, pal::orange, 4);
            p.polyPath({{28 * s, 0}, {52 * s, 22 * s}, {52 * s, -22 * s}});
            p.fillOutline(pal::orange, 3);
            p.circle(-24 * s, 6 * s, 6 * s, pal::white, 2);
            p.circle(-25 * s, 6 * s, 3 * s, pal::black, 0);
            for (int k = 0; k < 2; ++k) p.line(-4 * s + k * 12 * s, -16 * s, -4 * s + k * 12 * s, 16 * s, Rgba{1, 1, 1, 0.7}, 4);
            break;
        }
        case 5: {  // whale
            p.ellipse(0, -6 * s, 48 * s, 30 * s, pal::deepSky, 4);
            p.ellipse(0, -16 * s, 34 * s, 14 * s, lighter(pal::deepSky, 0.5), 0);
            p.circle(-26 * s, 2 * s, 4 * s, pal::black, 0);
            p.line(6 * s, 24 * s, 6 * s, 40 * s, pal::deepSky, 4);
            // Three drops of spray at the top of the spout; the outer two hang 4 s lower than the
            // middle one.
            for (int k = -1; k <= 1; ++k) p.circle(6 * s + k * 10 * s, 44 * s + std::abs(k) * -4 * s, 5 * s, hex("#bfeaff"), 0);
            break;
        }
        default: {  // octopus
            // The tentacles are painted before the head, which reaches down to -28 s and hides
            // their upper ends at -6 s.
            for (int k = -2; k <= 2; ++k) p.roundRect(k * 15 * s - 6 * s, -40 * s, 12 * s, 34 * s, 6 * s, pal::pink, 3);
            p.circle(0, 6 * s, 34 * s, pal::pink, 4);
            p.circle(-12 * s, 10 * s, 5 * s, pal::black, 0);
            p.circle(12 * s, 10 * s, 5 * s, pal::black, 0);
            p.newPath(); cairo_arc_negative(p.cr(), 0, 0, 8 * s, -0.3, M_PI + 0.3);
            p.stroke(pal::ink, 3);
            break;
        }
    }
    p.restore();
}

// kind counts from 0 here, unlike the toys and clothes. Values from 4 upwards, and negative ones,
// give the clock.
void drawFruit(Pic& p, int kind, Vec c, double size) {
    double s = size / 100.0;
    p.save();
    p.translate(c.x, c.y);
    switch (kind) {
        case 0:  // apple
            p.blobPath({{0, 30 * s}, {30 * s, 38 * s}, {42 * s, 5 * s}, {26 * s, -36 * s}, {0, -30 * s}, {-26 * s, -36 * s}, {-42 * s, 5 * s}, {-30 * s, 38 * s}});
            p.fillRadial(lighter(pal::red, 0.35), pal::red, -12 * s, 12 * s, 50 * s, true);
            p.stroke(darker(pal::red, 0.4), 4);
            p.line(0, 28 * s, 4 * s, 48 * s, pal::brown, 5);
            // The leaf is drawn in the fruit's moved frame, so its position is relative to the
            // fruit. Its size is an actual length and needs the factor s: for a fruit of size 50
            // it is 13.
            drawLeaf(p, 1, {16 * s, 44 * s}, 26 * s);
            p.ellipse(-16 * s, 14 * s, 8 * s, 12 * s, Rgba{1, 1, 1, 0.5}, 0);
            break;
        case 1:  // cherries
            // Both stems are put into one path by a second moveTo and stroked together. They end
            // at the same point, (8 s, 46 s), and are painted before the cherries, which cover
            // their lower ends.
            p.newPath(); p.moveTo(-18 * s, -10 * s); p.curveTo(-14 * s, 20 * s, 0, 40 * s, 8 * s, 46 * s);
            p.moveTo(20 * s, -16 * s); p.curveTo(16 * s, 14 * s, 10 * s, 36 * s, 8 * s, 46 * s);
            p.stroke(hex("#4a8a2a"), 5);
            p.circle(-20 * s, -22 * s, 22 * s, hex("#e8303a"), 4);
            p.circle(22 * s, -26 * s, 22 * s, hex("#e8303a"), 4);
            p.ellipse(-26 * s, -14 * s, 6 * s, 8 * s, Rgba{1, 1, 1, 0.6}, 0);
            p.ellipse(16 * s, -18 * s, 6 * s, 8 * s, Rgba{1, 1, 1, 0.6}, 0);
            drawLeaf(p, 3, {20 * s, 46 * s}, 26 * s);
            break;
        case 2: {  // gem
            p.polyPath({{-36 * s, 16 * s}, {-18 * s, 38 * s}, {18 * s, 38 * s}, {36 * s, 16 * s}, {0, -42 * s}});
            p.fillVGradient(hex("#f0a8ff"), hex("#a040c8"), 38 * s, -42 * s, true);
            p.stroke(hex("#6a2088"), 4);
            // Two points are enough for a straight facet line; this one joins the gem's widest
            // corners.
            p.polyPath({{-36 * s, 16 * s}, {36 * s, 16 * s}});
            p.stroke(hex("#f8d8ff"), 3);
            // The path is left open because closing it would draw another light line along the
            // gem's top edge.
            p.polyPath({{-18 * s, 38 * s}, {-8 * s, 16 * s}, {0, -42 * s}, {8 * s, 16 * s}, {18 * s, 38 * s}}, false);
            p.stroke(hex("#f8d8ff"), 2);
            break;
        }
        case 3:  // poop, the cartoon swirl with a cheeky face
            p.ellipse(0, -24 * s, 42 * s, 18 * s, hex("#9a6a3a"), 4);
            p.ellipse(0, -4 * s, 32 * s, 15 * s, hex("#a87440"), 4);
            p.ellipse(0, 14 * s, 22 * s, 12 * s, hex("#b68048"), 4);
            p.polyPath({{-8 * s, 22 * s}, {8 * s, 22 * s}, {4 * s, 38 * s}});
            p.fillOutline(hex("#b68048"), 3);
            p.circle(-10 * s, -6 * s, 5 * s, pal::white, 2);
            p.circle(10 * s, -6 * s, 5 * s, pal::white, 2);
            p.circle(-10 * s, -7 * s, 2.5 * s, pal::black, 0);
            p.circle(10 * s, -7 * s, 2.5 * s, pal::black, 0);
            p.newPath(); cairo_arc_negative(p.cr(), 0, -20 * s, 9 * s, -0.3, M_PI + 0.3);
            p.stroke(pal::ink, 3);
            break;
        default:  // clock
            p.circle(0, 0, 40 * s, pal::sun, 4);
            p.circle(0, 0, 31 * s, pal::white, 3);
            p.line(0, 0, 0, 22 * s, pal::ink, 5);
            p.line(0, 0, 15 * s, -8 * s, pal::ink, 5);
            p.circle(-24 * s, 38 * s, 9 * s, pal::coral, 3);
            p.circle(24 * s, 38 * s, 9 * s, pal::coral, 3);
            label(p, "+", 0, -18 * s, 18 * s);
            break;
    }
    p.restore();
}

// The car is given by its full width and height, and its parts are fractions of those, so it can
// be stretched. The lamps are at the top, so it points upwards. Outline widths stay fixed.
void drawCar(Pic& p, Rgba body, Vec c, double w, double h) {
    p.save();
    p.translate(c.x, c.y);
    // The wheels are painted first and peep out from under the body. Each is centred at 0.42 w and
    // 0.1 w wide to each side, so for w = 100 it reaches 52 from the centre, past the body's 40
    // and slightly past half the nominal width.
    for (int sx = -1; sx <= 1; sx += 2)
        for (int sy = -1; sy <= 1; sy += 2) p.roundRect(sx * w * 0.42 - w * 0.1, sy * h * 0.28 - h * 0.1, w * 0.2, h * 0.2, 6, hex("#2f2f38"), 2);
    p.roundRect(-w * 0.4, -h * 0.46, w * 0.8, h * 0.92, w * 0.28, body, 4);
    p.roundRect(-w * 0.3, h * 0.06, w * 0.6, h * 0.22, w * 0.1, hex("#bfe8ff"), 3);
    p.roundRect(-w * 0.28, -h * 0.3, w * 0.56, h * 0.16, w * 0.08, hex("#9fd8ff"), 3);
    p.roundRect(-w * 0.26, -h * 0.12, w * 0.52, h * 0.16, w * 0.08, lighter(body, 0.25), 0);
    p.circle(-w * 0.24, h * 0.42, w * 0.07, pal::sun, 2);
    p.circle(w * 0.24, h * 0.42, w * 0.07, pal::sun, 2);
    p.gloss(-w * 0.3, h * 0.3, w * 0.6, h * 0.1, 6, 0.4);
    p.restore();
}

// Coordinates are written from c directly, without moving the origin, so no save or restore is
// needed. c is the middle of balloon and string together.
void drawBalloon(Pic& p, int type, Vec c, double w, double h) {
    Rgba cols[6] = {hex("#fff2c8"), hex("#ff2a2a"), hex("#5ee00a"), hex("#3a3a48"), hex("#4d8df6"), hex("#ffcf40")};
    // type has to be at least 1, as a smaller value can give a negative index. Colours repeat
    // after six types.
    Rgba col = cols[(type - 1) % 6];
    // cy is a reference height for the parts, not the envelope's centre, which lies another 0.06 h
    // up. For h = 200 the envelope runs from 16 below c.y to 104 above it and the string ends 100
    // below.
    double r = w * 0.46, cy = c.y + h * 0.16;
    p.newPath();
    // The string starts at the envelope's lowest point, as 0.16 - 0.24 and 0.22 - 0.3 both give
    // -0.08 h. It is painted first so that the balloon and its knot cover the joint.
    p.moveTo(c.x, cy - h * 0.24);
    p.curveTo(c.x - w * 0.1, cy - h * 0.42, c.x + w * 0.1, cy - h * 0.52, c.x, c.y - h * 0.5);
    p.stroke(hex("#8a8a9a"), 2.5);
    p.ellipsePath(c.x, cy + h * 0.06, r, h * 0.3);
    p.fillRadial(lighter(col, 0.5), col, c.x - r * 0.35, cy + h * 0.2, r * 1.4, true);
    p.stroke(darker(col, 0.35), 4);
    // The knot is 16 points wide whatever the balloon's size, while its height follows h.
    p.polyPath({{c.x - 8, cy - h * 0.25}, {c.x + 8, cy - h * 0.25}, {c.x, cy - h * 0.2}});
    p.fillOutline(col, 3);
    p.ellipse(c.x - r * 0.4, cy + h * 0.2, r * 0.18, h * 0.09, Rgba{1, 1, 1, 0.6}, 0);
    // The test is on type itself, so a type 10 would share the dark colour but have no fuse. The
    // spark sits 0.64 h above c.y, or 128 for h = 200, so this type needs more room at the top
    // than the others.
    if (type == 4) {
        // the bomb: a fuse and a warning mark
        p.line(c.x + r * 0.3, cy + h * 0.36, c.x + r * 0.6, cy + h * 0.46, hex("#c9a06a"), 5);
        starShape(p, c.x + r * 0.66, cy + h * 0.48, 10, pal::orange, 2);
        label(p, "!", c.x, cy + h * 0.06, h * 0.22, 0, pal::sun, hex("#1a1a22"));
    }
}

// Draws an animal for most values and a round bomb for kind 3. size is nominal: the tall ears of
// kind 0 reach 82 s above c, so at size 100 they stand 82 points above the centre.
void drawPet(Pic& p, int kind, Vec c, double size) {
    double s = size / 100.0;
    p.save();
    p.translate(c.x, c.y);
    if (kind == 3) {
        p.circle(0, -6 * s, 40 * s, hex("#3a3a48"), 4);
        p.roundRect(-12 * s, 28 * s, 24 * s, 14 * s, 4 * s, hex("#7a7a88"), 3);
        p.newPath(); p.moveTo(0, 42 * s); p.curveTo(8 * s, 56 * s, 18 * s, 52 * s, 22 * s, 60 * s);
        p.stroke(hex("#c9a06a"), 5);
        starShape(p, 24 * s, 62 * s, 11 * s, pal::orange, 2);
        p.ellipse(-14 * s, 8 * s, 10 * s, 7 * s, Rgba{1, 1, 1, 0.35}, 0);
        // Balances the save above before leaving early, as the animal code below must not run for
        // the bomb.
        p.restore();
        return;
    }
    // Kinds 0 and 1 have their own fur, and all that remain share the third colour and the round
    // ears further down.
    Rgba fur = kind == 0 ? hex("#f4f0ec") : kind == 1 ? hex("#ffb6c8") : hex("#f3b76a");
    Rgba inner = hex("#ff9ab8");
    if (kind == 0) {
        // The ears come before the head in all three variants, since the head covers their lower
        // ends.
        for (int side = -1; side <= 1; side += 2) {
            p.ellipse(side * 16 * s, 50 * s, 11 * s, 32 * s, fur, 4);
            p.ellipse(side * 16 * s, 50 * s, 5 * s, 22 * s, inner, 0);
        }
    } else if (kind == 1) {
        for (int side = -1; side <= 1; side += 2) {
            p.polyPath({{side * 14 * s, 24 * s}, {side * 34 * s, 42 * s}, {side * 36 * s, 18 * s}});
            p.fillOutline(fur, 3);
        }
    } else {
        for (int side = -1; side <= 1; side += 2) p.circle(side * 26 * s, 26 * s, 11 * s, fur, 4);
    }
    p.ellipse(0, -30 * s, 36 * s, 26 * s, fur, 4);
    p.circle(0, 4 * s, 34 * s, fur, 4);
    // The pale muzzle is tied to kind 2 alone. It has to be painted after the head and before the
    // eyes and nose.
    if (kind == 2) p.ellipse(0, -4 * s, 24 * s, 18 * s, hex("#fff0d8"), 0);
    for (int side = -1; side <= 1; side += 2) {
        p.circle(side * 13 * s, 10 * s, 6 * s, pal::black, 0);
        // The glint is shifted to the left in both eyes, as if lit from one side, so it is not
        // mirrored by side.
        p.circle(side * 13 * s - 2 * s, 12 * s, 2 * s, pal::white, 0);
        p.ellipse(side * 24 * s, -4 * s, 7 * s, 4 * s, withAlpha(pal::pink, 0.7), 0);
    }
    // The snout with its two nostrils takes the place of both nose and mouth; the other animals
    // get a small nose and a smile.
    if (kind == 1) {
        p.ellipse(0, -6 * s, 14 * s, 10 * s, hex("#ff8aa8"), 3);
        p.circle(-5 * s, -6 * s, 2.5 * s, hex("#a84a68"), 0);
        p.circle(5 * s, -6 * s, 2.5 * s, hex("#a84a68"), 0);
    } else {
        p.ellipse(0, -2 * s, 5 * s, 3.5 * s, hex("#ff7fa6"), 0);
        p.newPath(); cairo_arc_negative(p.cr(), 0, -8 * s, 6 * s, -0.2, M_PI + 0.2);
        p.stroke(pal::ink, 2.5);
    }
    // The paws are painted last so that they rest on the front of the body.
    for (int side = -1; side <= 1; side += 2) p.ellipse(side * 24 * s, -30 * s, 10 * s, 8 * s, lighter(fur, 0.3), 3);
    p.restore();
}

}  // namespace gen
