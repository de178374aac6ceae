/*
 * Paints the patients as vector figures: heads, bodies and separate eye and mouth sprites, all
 * driven by one table row per patient. Each drawing function looks up its row, then stacks shapes
 * from back to front, so statement order decides what hides what. Coordinates are y-up offsets,
 * multiplied by the scale s, from an eye centre A, a neck point N or a part centre c. For a whole
 * figure, drawBody goes first at N, headAnchorFromNeck turns N into A, and drawHead paints over
 * the neck. The path helpers leave a current path that the following fill or stroke uses up.
 */
#include "figures.h"

#include "ui.h"

#include <cmath>

namespace gen {

namespace {

// name, species, fur, light, dark, inner ear / blush, iris, accent, eyeX, eyeRx, eyeRy, mouth
const Look kLooks[7] = {
    {"Trixie", Species::Cat, hex("#f7a24b"), hex("#fff1dc"), hex("#d9772a"), hex("#ffb3c6"), hex("#48b86a"), hex("#e07a26"), 52, 30, 34, 92},
    {"Luna", Species::Cat, hex("#aab3d9"), hex("#ffffff"), hex("#7d86b3"), hex("#ffb8cf"), hex("#3d9be9"), hex("#8c95c4"), 52, 30, 34, 92},
    {"Buddy", Species::Dog, hex("#e6b779"), hex("#fff3dd"), hex("#9a6236"), hex("#ffb0a8"), hex("#7a4a22"), hex("#a86a3a"), 50, 29, 33, 146},
    {"Max", Species::Pug, hex("#f0d2a0"), hex("#fbe7c6"), hex("#3e3236"), hex("#ffb0a8"), hex("#5a3a1e"), hex("#c9a06a"), 58, 33, 35, 171},
    {"Sandy", Species::Turtle, hex("#8fd36b"), hex("#d9f5a8"), hex("#4f9a3a"), hex("#ffa7b8"), hex("#2f2f6a"), hex("#d08a3c"), 56, 32, 36, 101},
    {"Lola", Species::Pony, hex("#ffc4e1"), hex("#fff0f7"), hex("#d67fb0"), hex("#ff8fbf"), hex("#8b4fd8"), hex("#9d5be6"), 48, 28, 33, 98},
    {"Sammy", Species::Panda, hex("#ffffff"), hex("#ffffff"), hex("#34343c"), hex("#ffb3c6"), hex("#4a3020"), hex("#34343c"), 60, 28, 32, 103},
};

// Forces alpha to 1, so even a translucent fill colour gets a solid edge. A channel of 1.0 becomes
// 0.58.
Rgba outlineOf(Rgba c) { return withAlpha(darker(c, 0.42), 1); }

// Needs a current path and uses it up: the gradient fill keeps the path so that the stroke can
// follow the same edge. yTop is the larger value because y points up, and both should match the
// extent of the shape, otherwise the shading is cut off or too flat.
void furFill(Pic& p, Rgba c, double s, double yTop, double yBottom) {
    p.fillVGradient(lighter(c, 0.12), c, yTop, yBottom, true);
    p.stroke(outlineOf(c), 5 * s);
}

// Punches transparent holes through everything painted so far, so it has to run after the head
// layers.
void eyeHoles(Pic& p, const Look& L, Vec A, double s) {
    for (int side = -1; side <= 1; side += 2) {
        double cx = A.x + side * L.eyeX * s, cy = A.y;
        // The ring sits 3 units outside the hole and its pen is 5 wide, so it covers 0.5 to 5.5
        // units beyond the hole's edge. Clearing the hole afterwards therefore leaves the ring
        // whole.
        p.ellipsePath(cx, cy, L.eyeRx * s + 3 * s, L.eyeRy * s + 3 * s);
        p.stroke(hex("#3a2530"), 5 * s);
        p.ellipsePath(cx, cy, L.eyeRx * s, L.eyeRy * s);
        p.clearPath();
    }
}

// Paints both whites first and the irises in a second pass. The gaze offset lx, ly is in unscaled
// units and is added with the same sign for both eyes, so they look the same way instead of
// crossing.
void openEyes(Pic& p, int patient, const Look& L, Vec A, double s, double lx, double ly) {
    for (int side = -1; side <= 1; side += 2) {
        double cx = A.x + side * L.eyeX * s, cy = A.y;
        p.ellipsePath(cx, cy, L.eyeRx * s, L.eyeRy * s);
        p.fillOutlineWith(pal::white, hex("#3a2530"), 4 * s);
    }
    (void)patient;
    // With eyeRx 30 the iris radius is 18.6, which leaves 11.4 units of white on either side.
    // Nothing clips the iris, so a sideways gaze beyond that crosses the edge of the white.
    double ir = L.eyeRx * 0.62 * s;
    for (int side = -1; side <= 1; side += 2) {
        double cx = A.x + side * L.eyeX * s + lx * s, cy = A.y - 2 * s + ly * s;
        p.circlePath(cx, cy, ir);
        // The gradient centre is lowered by 0.3 of the radius, which puts the light part of the
        // iris at the bottom. The path is kept for the rim stroke.
        p.fillRadial(lighter(L.iris, 0.35), L.iris, cx, cy - ir * 0.3, ir, true);
        p.stroke(darker(L.iris, 0.5), 2 * s);
        p.circle(cx, cy, ir * 0.55, hex("#1d1420"), 0);
        p.circle(cx - ir * 0.35, cy + ir * 0.38, ir * 0.3, pal::white, 0);
        p.circle(cx + ir * 0.3, cy - ir * 0.3, ir * 0.13, pal::white, 0);
    }
}

void shutEyes(Pic& p, const Look& L, Vec A, double s) {
    for (int side = -1; side <= 1; side += 2) {
        double cx = A.x + side * L.eyeX * s, cy = A.y;
        p.newPath();
        // Going in the negative direction from -0.35 takes the arc through -90 degrees, which is
        // the bottom in y-up space, so the lid line hangs like a U. With cairo_arc the same angles
        // would give the long way round over the top.
        cairo_arc_negative(p.cr(), cx, cy + 8 * s, L.eyeRx * 0.9 * s, -0.35, M_PI + 0.35);
        p.stroke(hex("#3a2530"), 6 * s);
    }
}

// y0 is the height of the middle whisker's root relative to A. Roots are 10 units apart and tips
// 26, so the three fan out: for y0 = -70 the roots lie at -80, -70 and -60 and the tips at -100,
// -74 and -48.
void whiskers(Pic& p, Vec A, double s, double y0) {
    Rgba w = withAlpha(hex("#5a3a3a"), 0.55);
    for (int side = -1; side <= 1; side += 2)
        for (int k = -1; k <= 1; ++k) {
            p.newPath();
            p.moveTo(A.x + side * 78 * s, A.y + (y0 + k * 10) * s);
            p.curveTo(A.x + side * 110 * s, A.y + (y0 + k * 14 + 3) * s, A.x + side * 140 * s, A.y + (y0 + k * 20) * s,
                      A.x + side * 165 * s, A.y + (y0 + k * 26 - 4) * s);
            p.stroke(w, 3 * s);
        }
}

// dx is mirrored to both sides while dy is signed, with negative values below the eyes. The
// translucent colour lets the fur shading show through, so the cheeks must be painted after the
// fur.
void blushes(Pic& p, const Look& L, Vec A, double s, double dy, double dx) {
    for (int side = -1; side <= 1; side += 2)
        p.ellipse(A.x + side * dx * s, A.y + dy * s, 26 * s, 15 * s, withAlpha(L.inner, 0.55), 0);
}

// Converts head units into picture coordinates. Callers mirror a shape by passing side * x, so one
// list of points serves both the left and the right half.
Vec at(Vec A, double s, double x, double y) { return {A.x + x * s, A.y + y * s}; }

// Ears go first so that the head ellipse hides their lower ends. Markings come next, and the
// muzzle is laid over them, with the nose and whiskers on top.
void catHead(Pic& p, int patient, const Look& L, Vec A, double s) {
    for (int side = -1; side <= 1; side += 2) {
        auto P = [&](double x, double y) { return at(A, s, side * x, y); };
        p.blobPath({P(178, 60), P(165, 170), P(146, 232), P(105, 205), P(45, 158), P(110, 110)});
        furFill(p, L.fur, s, A.y + 232 * s, A.y + 60 * s);
        p.blobPath({P(150, 95), P(142, 182), P(132, 205), P(104, 180), P(78, 150), P(118, 120)});
        p.fill(L.inner);
    }
    // Centre 5 and radius 160 put the top at 165 and the bottom at -155, the two limits given to
    // the gradient. Change them together.
    p.ellipsePath(A.x, A.y + 5 * s, 178 * s, 160 * s);
    furFill(p, L.fur, s, A.y + 165 * s, A.y - 155 * s);
    if (patient == 1) {
        // ginger stripes on the forehead and the cheeks
        for (int k = -1; k <= 1; ++k) {
            // The middle stripe starts at 160 and the outer two at 150, following the curve of the
            // skull. Each is a triangle 24 wide at the top whose point hangs 52 lower.
            Vec b = at(A, s, k * 38, 160 - std::abs(k) * 10);
            p.polyPath({{b.x - 12 * s, b.y}, {b.x + 12 * s, b.y}, {b.x, b.y - 52 * s}});
            p.fill(L.dark);
        }
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < 2; ++k) {
                // The base of each cheek stripe lies at x = 176, close to the head's edge at 178,
                // and subtracting side * 48 brings the tip inward to 128 on either side.
                Vec b = at(A, s, side * 176, 20 - k * 34);
                p.polyPath({{b.x, b.y + 9 * s}, {b.x, b.y - 9 * s}, {b.x - side * 48 * s, b.y}});
                p.fill(L.dark);
            }
    } else {
        // Luna's white blaze
        p.blobPath({at(A, s, 0, 150), at(A, s, 18, 100), at(A, s, 10, 50), at(A, s, -10, 50), at(A, s, -18, 100)});
        p.fill(withAlpha(L.light, 0.9));
    }
    // muzzle and chin
    p.ellipse(A.x - 33 * s, A.y - 72 * s, 50 * s, 37 * s, L.light, 0);
    p.ellipse(A.x + 33 * s, A.y - 72 * s, 50 * s, 37 * s, L.light, 0);
    p.ellipse(A.x, A.y - 104 * s, 42 * s, 24 * s, L.light, 0);
    p.blobPath({at(A, s, -17, -42), at(A, s, 17, -42), at(A, s, 0, -60)});
    p.fillOutlineWith(hex("#ff7fa6"), hex("#c2506f"), 3 * s);
    whiskers(p, A, s, -70);
    blushes(p, L, A, s, -52, 110);
}

// The ears are painted after the skull here, because they hang down over its sides. The muzzle
// follows, so it stays in front of both the blaze and the ears.
void dogHead(Pic& p, const Look& L, Vec A, double s) {
    p.ellipsePath(A.x, A.y - 15 * s, 158 * s, 172 * s);
    furFill(p, L.fur, s, A.y + 157 * s, A.y - 187 * s);
    // The patch above one eye is put down before the blaze, which then overlaps its inner edge.
    p.ellipse(A.x + 20 * s, A.y + 118 * s, 42 * s, 30 * s, withAlpha(L.accent, 0.8), 0);
    p.blobPath({at(A, s, 0, 140), at(A, s, 22, 60), at(A, s, 16, -40), at(A, s, -16, -40), at(A, s, -22, 60)});
    p.fill(withAlpha(L.light, 0.85));
    for (int side = -1; side <= 1; side += 2) {
        auto P = [&](double x, double y) { return at(A, s, side * x, y); };
        p.blobPath({P(98, 150), P(170, 128), P(204, 10), P(190, -112), P(150, -128), P(126, -30), P(112, 90)});
        furFill(p, L.dark, s, A.y + 150 * s, A.y - 128 * s);
    }
    // Reaches from -184 to -40, so the mouth at 146 below A lands on this light area.
    p.ellipse(A.x, A.y - 112 * s, 94 * s, 72 * s, L.light, 0);
    p.ellipsePath(A.x, A.y - 80 * s, 30 * s, 20 * s);
    p.fillOutlineWith(hex("#2d2026"), hex("#1a1216"), 3 * s);
    p.ellipse(A.x - 9 * s, A.y - 74 * s, 9 * s, 5 * s, Rgba{1, 1, 1, 0.6}, 0);
    p.line(A.x, A.y - 100 * s, A.x, A.y - 128 * s, withAlpha(hex("#5a3a2a"), 0.7), 4 * s);
    blushes(p, L, A, s, -70, 88);
}

// Builds up from ears to skull, wrinkles, eye patches and finally the dark muzzle. The patches
// have to precede the muzzle, which overlaps their lower edges.
void pugHead(Pic& p, const Look& L, Vec A, double s) {
    for (int side = -1; side <= 1; side += 2) {
        auto P = [&](double x, double y) { return at(A, s, side * x, y); };
        p.blobPath({P(92, 118), P(150, 140), P(185, 105), P(178, 40), P(140, 80)});
        furFill(p, L.dark, s, A.y + 140 * s, A.y + 40 * s);
    }
    p.ellipsePath(A.x, A.y - 50 * s, 195 * s, 185 * s);
    furFill(p, L.fur, s, A.y + 135 * s, A.y - 235 * s);
    Rgba wr = withAlpha(darker(L.fur, 0.25), 0.9);
    for (int k = 0; k < 3; ++k) {
        p.newPath();
        // Each wrinkle is 18 units higher and 8 units shorter at both ends than the one before:
        // half widths 60, 52 and 44 at heights 62, 80 and 98. The control points lie 18 above the
        // ends, so the creases arch upward.
        p.moveTo(A.x - (60 - k * 8) * s, A.y + (62 + k * 18) * s);
        p.curveTo(A.x - 20 * s, A.y + (80 + k * 18) * s, A.x + 20 * s, A.y + (80 + k * 18) * s,
                  A.x + (60 - k * 8) * s, A.y + (62 + k * 18) * s);
        p.stroke(wr, 5 * s);
    }
    for (int side = -1; side <= 1; side += 2)
        p.ellipse(A.x + side * L.eyeX * s, A.y, 46 * s, 48 * s, withAlpha(darker(L.fur, 0.3), 0.9), 0);
    // The mask reaches down past the mouth position at -171. drawMouth relies on this when it
    // covers a painted mouth with the same dark colour.
    p.blobPath({at(A, s, -118, -95), at(A, s, -70, -40), at(A, s, 0, -52), at(A, s, 70, -40), at(A, s, 118, -95),
                at(A, s, 95, -185), at(A, s, 0, -212), at(A, s, -95, -185)});
    p.fillOutlineWith(L.dark, hex("#221a1c"), 4 * s);
    p.ellipse(A.x, A.y - 88 * s, 32 * s, 21 * s, hex("#141012"), 0);
    p.ellipse(A.x - 10 * s, A.y - 82 * s, 10 * s, 5 * s, Rgba{1, 1, 1, 0.5}, 0);
    Rgba fold = withAlpha(hex("#6b5558"), 0.9);
    for (int side = -1; side <= 1; side += 2) {
        p.newPath();
        p.moveTo(A.x, A.y - 108 * s);
        // Both folds start under the nose and sag to the sides, with control points near -130
        // between ends at -108 and -110.
        p.curveTo(A.x + side * 20 * s, A.y - 130 * s, A.x + side * 55 * s, A.y - 128 * s, A.x + side * 70 * s, A.y - 110 * s);
        p.stroke(fold, 4 * s);
    }
    blushes(p, L, A, s, -110, 140);
}

void turtleHead(Pic& p, const Look& L, Vec A, double s) {
    p.ellipsePath(A.x, A.y - 20 * s, 160 * s, 150 * s);
    furFill(p, L.fur, s, A.y + 130 * s, A.y - 170 * s);
    // The fixed seed restarts the same number sequence on each call, so the speckles do not wander
    // from one picture of the turtle to the next. Adding or removing a draw shifts the ones after
    // it.
    Rng rng(55);
    for (int k = 0; k < 6; ++k) {
        double x = rng.range(-110, 110), y = rng.range(70, 115);
        p.ellipse(A.x + x * s, A.y + y * s, rng.range(10, 18) * s, rng.range(7, 12) * s, withAlpha(L.dark, 0.45), 0);
    }
    p.ellipse(A.x, A.y - 85 * s, 110 * s, 60 * s, withAlpha(L.light, 0.7), 0);
    p.ellipse(A.x - 11 * s, A.y - 52 * s, 5 * s, 4 * s, L.dark, 0);
    p.ellipse(A.x + 11 * s, A.y - 52 * s, 5 * s, 4 * s, L.dark, 0);
    blushes(p, L, A, s, -62, 105);
}

// The mane is split in two: one lock goes down before the skull and looks as if it hangs behind
// it, while the forelock is painted after the skull and falls in front.
void ponyHead(Pic& p, const Look& L, Vec A, double s) {
    for (int side = -1; side <= 1; side += 2) {
        auto P = [&](double x, double y) { return at(A, s, side * x, y); };
        p.blobPath({P(58, 128), P(88, 200), P(102, 218), P(124, 170), P(124, 118)});
        furFill(p, L.fur, s, A.y + 218 * s, A.y + 118 * s);
        p.blobPath({P(78, 135), P(94, 185), P(108, 160), P(108, 128)});
        p.fill(L.inner);
    }
    // mane behind the head on the left
    p.blobPath({at(A, s, -60, 165), at(A, s, -150, 120), at(A, s, -175, 20), at(A, s, -160, -70), at(A, s, -120, 30), at(A, s, -100, 130)});
    furFill(p, L.accent, s, A.y + 165 * s, A.y - 70 * s);
    p.ellipsePath(A.x, A.y + 20 * s, 138 * s, 135 * s);
    furFill(p, L.fur, s, A.y + 155 * s, A.y - 115 * s);
    p.ellipsePath(A.x, A.y - 80 * s, 100 * s, 72 * s);
    // The edge colour comes from the fur, not from the light fill, so the muzzle outline matches
    // that of the head.
    p.fillOutlineWith(L.light, outlineOf(L.fur), 4 * s);
    for (int side = -1; side <= 1; side += 2)
        p.ellipse(A.x + side * 30 * s, A.y - 82 * s, 9 * s, 12 * s, hex("#d36a9a"), 0);
    // forelock over the forehead
    p.blobPath({at(A, s, -70, 150), at(A, s, -10, 172), at(A, s, 60, 150), at(A, s, 30, 118), at(A, s, 0, 78), at(A, s, -35, 110)});
    furFill(p, L.accent, s, A.y + 172 * s, A.y + 78 * s);
    p.newPath();
    p.moveTo(A.x - 30 * s, A.y + 150 * s);
    p.curveTo(A.x - 10 * s, A.y + 130 * s, A.x, A.y + 110 * s, A.x + 2 * s, A.y + 90 * s);
    p.stroke(withAlpha(lighter(L.accent, 0.4), 0.8), 4 * s);
    blushes(p, L, A, s, -40, 98);
}

void pandaHead(Pic& p, const Look& L, Vec A, double s) {
    for (int side = -1; side <= 1; side += 2) {
        p.circlePath(A.x + side * 140 * s, A.y + 115 * s, 58 * s);
        p.fillOutlineWith(L.dark, hex("#18181c"), 4 * s);
        p.circle(A.x + side * 140 * s, A.y + 112 * s, 30 * s, hex("#55555f"), 0);
    }
    p.ellipsePath(A.x, A.y + 5 * s, 178 * s, 145 * s);
    // furFill would give no shading here, since lightening white yields white again. The gradient
    // therefore runs from white to a pale grey and has its own outline colour.
    p.fillVGradient(pal::white, hex("#eef0f4"), A.y + 150 * s, A.y - 140 * s, true);
    p.stroke(hex("#6c6c78"), 5 * s);
    for (int side = -1; side <= 1; side += 2) {
        p.save();
        p.translate(A.x + side * L.eyeX * s, A.y - 4 * s);
        // Positive angles turn counter-clockwise in y-up space, so the right patch leans its top
        // toward the nose and its bottom outward. The sign of side mirrors this on the left, and
        // save/restore keeps the turn from reaching later shapes.
        p.rotateDeg(side * 25);
        p.ellipsePath(0, 0, 48 * s, 60 * s);
        p.fill(L.dark);
        p.restore();
    }
    p.ellipse(A.x, A.y - 60 * s, 28 * s, 18 * s, hex("#18181c"), 0);
    p.ellipse(A.x - 8 * s, A.y - 55 * s, 8 * s, 4 * s, Rgba{1, 1, 1, 0.5}, 0);
    p.line(A.x, A.y - 75 * s, A.x, A.y - 88 * s, hex("#34343c"), 4 * s);
    blushes(p, L, A, s, -70, 118);
}

}  // namespace

// Patient numbers start at 1. Any number outside 1 to 7 yields the first row, so callers get a
// usable reference, and it stays valid because the table is static.
const Look& look(int patient) { return kLooks[(patient >= 1 && patient <= 7) ? patient - 1 : 0]; }

// The lids of drawClosedEyes reach eyeX + eyeRx + 11 from the centre, so 18 leaves 7 scaled units
// plus 4 fixed pixels on each side. For a cat at scale 1: 2 * (52 + 30 + 18) + 8 = 208. The cast
// drops any fraction.
int closedEyesW(int patient, double s) {
    const Look& L = look(patient);
    return static_cast<int>(2 * (L.eyeX + L.eyeRx + 18) * s + 8);
}
// Uses the same margins as the width: a cat at scale 1 gives 2 * (34 + 18) + 8 = 112, while the
// lids span 90.
int closedEyesH(int patient, double s) {
    const Look& L = look(patient);
    return static_cast<int>(2 * (L.eyeRy + 18) * s + 8);
}

void furSpot(Pic& p, Vec c, double r, Rgba col) { p.ellipse(c.x, c.y, r, r * 0.8, col, 0); }

// Paints the head, then the eyes, then the mouth. With Eyes::Holes the eye step erases whatever is
// already there, so head layers added later than that would close the holes again.
void drawHead(Pic& p, int patient, Vec A, double s, const FaceOpts& o) {
    const Look& L = look(patient);
    switch (L.species) {
        case Species::Cat: catHead(p, patient, L, A, s); break;
        case Species::Dog: dogHead(p, L, A, s); break;
        case Species::Pug: pugHead(p, L, A, s); break;
        case Species::Turtle: turtleHead(p, L, A, s); break;
        case Species::Pony: ponyHead(p, L, A, s); break;
        case Species::Panda: pandaHead(p, L, A, s); break;
    }
    if (!o.blush) {}
    switch (o.eyes) {
        case Eyes::Holes: eyeHoles(p, L, A, s); break;
        case Eyes::Open: openEyes(p, patient, L, A, s, o.lookX, o.lookY); break;
        case Eyes::Shut: shutEyes(p, L, A, s); break;
        case Eyes::None: break;
    }
    // mouthDy is stored as a positive distance downward and is subtracted because y points up.
    if (o.mouth) drawMouth(p, patient, {A.x, A.y - L.mouthDy * s}, s, o.happy ? Mouth::Happy : Mouth::Normal);
}

// The offsets are in patient order and are multiplied by s: patient 4 at scale 0.5 gets A at
// 132.65 above N. They depend on the head pictures, so a head picture that grows or shrinks at the
// bottom needs a new value here.
Vec headAnchorFromNeck(int patient, Vec N, double s) {
    // distance from the bottom of the head picture to the eye centre
    static const double kUp[7] = {183.4, 183.4, 215, 265.3, 194.3, 191.2, 142.3};
    return {N.x, N.y + kUp[(patient >= 1 && patient <= 7) ? patient - 1 : 0] * s};
}

// Offsets from N are mostly negative because the body hangs below the neck. The torso tops rise
// slightly above N, for instance -118 + 124 = 6 for cats and dogs, so a head painted afterwards
// hides the join.
void drawBody(Pic& p, int patient, Vec N, double s, bool sitting) {
    const Look& L = look(patient);
    auto P = [&](double x, double y) { return Vec{N.x + x * s, N.y + y * s}; };
    (void)sitting;
    switch (L.species) {
        case Species::Cat:
        case Species::Dog:
        case Species::Pug: {
            Rgba fur = L.fur;
            // tail
            p.newPath();
            Vec t0 = P(100, -200), t1 = P(190, -170), t2 = P(200, -60), t3 = P(160, -20);
            p.moveTo(t0.x, t0.y);
            p.curveTo(t1.x, t1.y, t2.x, t2.y, t3.x, t3.y);
            // The outline is a wider stroke under a narrower one on the same kept path. For cats
            // 34 against 26 leaves a 4 unit border on each side, and dogs get the same from 26 and
            // 18.
            p.stroke(outlineOf(fur), (L.species == Species::Cat ? 34 : 26) * s, true);
            p.stroke(patient == 1 ? L.dark : fur, (L.species == Species::Cat ? 26 : 18) * s);
            for (int side = -1; side <= 1; side += 2) {
                Vec h = P(side * 100, -200);
                p.ellipsePath(h.x, h.y, 58 * s, 46 * s);
                furFill(p, fur, s, h.y + 46 * s, h.y - 46 * s);
            }
            Vec c = P(0, -118);
            // The torso covers the inner halves of the haunches and the root of the tail, which is
            // why those are painted before it.
            p.ellipsePath(c.x, c.y, 126 * s, 124 * s);
            furFill(p, fur, s, c.y + 124 * s, c.y - 124 * s);
            p.ellipse(N.x, N.y - 130 * s, 72 * s, 88 * s, L.light, 0);
            if (L.species == Species::Pug) p.ellipse(N.x, N.y - 40 * s, 60 * s, 30 * s, withAlpha(darker(fur, 0.15), 0.6), 0);
            for (int side = -1; side <= 1; side += 2) {
                Vec l = P(side * 46, -160);
                // The legs run from -235 to -105, and the paws come next so that they hide the
                // rounded lower ends.
                p.roundRectPath(l.x - 30 * s, l.y - 75 * s, 60 * s, 130 * s, 28 * s);
                furFill(p, fur, s, l.y + 55 * s, l.y - 75 * s);
                Vec pw = P(side * 50, -232);
                p.ellipsePath(pw.x, pw.y, 40 * s, 24 * s);
                p.fillOutlineWith(L.light, outlineOf(fur), 4 * s);
                for (int k = -1; k <= 1; k += 2) p.line(pw.x + k * 11 * s, pw.y - 18 * s, pw.x + k * 11 * s, pw.y - 4 * s, outlineOf(fur), 3 * s);
            }
            break;
        }
        case Species::Turtle: {
            Vec c = P(0, -105);
            for (int side = -1; side <= 1; side += 2) {
                Vec b = P(side * 95, -212);
                p.ellipsePath(b.x, b.y, 44 * s, 28 * s);
                furFill(p, L.fur, s, b.y + 28 * s, b.y - 28 * s);
            }
            p.ellipsePath(c.x, c.y, 168 * s, 124 * s);
            p.fillVGradient(lighter(L.accent, 0.15), darker(L.accent, 0.1), c.y + 124 * s, c.y - 124 * s, true);
            p.stroke(outlineOf(L.accent), 5 * s);
            // shell rim scallops
            for (int k = 0; k < 12; ++k) {
                // The angle goes from 9 to 171 degrees in 11 equal steps, which places 12
                // scallops. Subtracting the sine puts them along the lower rim, from left to
                // right.
                double a = M_PI * (0.05 + 0.9 * k / 11.0);
                Vec e{c.x - std::cos(a) * 150 * s, c.y - std::sin(a) * 108 * s};
                p.circle(e.x, e.y, 16 * s, lighter(L.accent, 0.35), 2 * s);
            }
            p.ellipsePath(c.x, c.y - 10 * s, 100 * s, 100 * s);
            p.fillOutlineWith(hex("#ffe9a3"), hex("#c9a048"), 4 * s);
            // The seams are cut to fit the belly plate, an ellipse of radius 100 centred 10 below
            // c. At 30 units from its centre the half width is about 95, and the vertical seam
            // runs exactly from +90 to -110.
            p.line(c.x - 95 * s, c.y + 20 * s, c.x + 95 * s, c.y + 20 * s, hex("#d6b05c"), 4 * s);
            p.line(c.x - 90 * s, c.y - 40 * s, c.x + 90 * s, c.y - 40 * s, hex("#d6b05c"), 4 * s);
            p.line(c.x, c.y + 90 * s, c.x, c.y - 110 * s, hex("#d6b05c"), 4 * s);
            for (int side = -1; side <= 1; side += 2) {
                Vec f = P(side * 142, -150);
                p.ellipsePath(f.x, f.y, 40 * s, 32 * s);
                furFill(p, L.fur, s, f.y + 32 * s, f.y - 32 * s);
                for (int k = -1; k <= 1; ++k) p.circle(f.x + side * 26 * s + k * 3 * s, f.y + k * 14 * s, 5 * s, L.light, 0);
            }
            break;
        }
        case Species::Pony: {
            // tail on the left
            p.blobPath({P(-150, -40), P(-225, -10), P(-235, -110), P(-205, -165), P(-175, -95)});
            furFill(p, L.accent, s, N.y - 10 * s, N.y - 165 * s);
            for (int k = 0; k < 4; ++k) {
                // Four legs stand at x = -120, -48, 24 and 96. They are painted before the trunk,
                // whose lower edge then hides their tops.
                Vec l = P(-120 + k * 72, -150);
                p.roundRectPath(l.x - 22 * s, l.y - 25 * s, 44 * s, 70 * s, 16 * s);
                furFill(p, L.fur, s, l.y + 45 * s, l.y - 25 * s);
                p.roundRectPath(l.x - 24 * s, l.y - 30 * s, 48 * s, 20 * s, 7 * s);
                p.fillOutlineWith(L.accent, outlineOf(L.accent), 3 * s);
            }
            Vec c = P(-42, -82);
            p.ellipsePath(c.x, c.y, 150 * s, 86 * s);
            furFill(p, L.fur, s, c.y + 86 * s, c.y - 86 * s);
            p.ellipse(c.x + 10 * s, c.y - 20 * s, 90 * s, 40 * s, withAlpha(L.light, 0.8), 0);
            Vec nk = P(0, -25);
            p.ellipsePath(nk.x, nk.y, 62 * s, 58 * s);
            furFill(p, L.fur, s, nk.y + 58 * s, nk.y - 58 * s);
            // little hearts on the flank
            p.heartPath(c.x - 80 * s, c.y + 10 * s, 14 * s);
            p.fill(withAlpha(L.accent, 0.8));
            p.heartPath(c.x - 50 * s, c.y + 38 * s, 10 * s);
            p.fill(withAlpha(L.accent, 0.8));
            break;
        }
        case Species::Panda: {
            for (int side = -1; side <= 1; side += 2) {
                Vec f = P(side * 72, -182);
                p.ellipsePath(f.x, f.y, 52 * s, 32 * s);
                p.fillOutlineWith(L.dark, hex("#18181c"), 4 * s);
                p.ellipse(f.x, f.y - 4 * s, 24 * s, 14 * s, hex("#ffc9d6"), 0);
            }
            Vec c = P(0, -105);
            p.ellipsePath(c.x, c.y, 124 * s, 104 * s);
            p.fillVGradient(pal::white, hex("#e9ebf0"), c.y + 104 * s, c.y - 104 * s, true);
            p.stroke(hex("#6c6c78"), 5 * s);
            // The dark band crosses the shoulders over the white belly, and the arms are added
            // last so that they join it without a white gap.
            p.blobPath({P(-120, -30), P(-60, -5), P(60, -5), P(120, -30), P(130, -80), P(95, -60), P(0, -45), P(-95, -60), P(-130, -80)});
            p.fillOutlineWith(L.dark, hex("#18181c"), 3 * s);
            for (int side = -1; side <= 1; side += 2) {
                Vec a = P(side * 108, -95);
                p.ellipsePath(a.x, a.y, 38 * s, 62 * s);
                p.fillOutlineWith(L.dark, hex("#18181c"), 4 * s);
            }
            break;
        }
    }
}

// Floods the whole clip area with the tint, not just the eye, so the target should be a picture of
// its own. The white glow then fades to nothing at 0.55 of the width.
void drawEyeWhite(Pic& p, Vec c, double w, double h, Rgba tint) {
    p.paint(tint);
    p.ellipsePath(c.x, c.y, w * 0.55, h * 0.6);
    p.fillRadial(pal::white, withAlpha(pal::white, 0), c.x, c.y, w * 0.55);
}

// Repeats the iris proportions of openEyes without the whites, centred on c. gapScale changes the
// distance between the eyes but not their size: eyeX 52 with 0.9 gives 46.8 units to each side.
void drawPupils(Pic& p, int patient, Vec c, double s, double gapScale) {
    const Look& L = look(patient);
    double ir = L.eyeRx * 0.62 * s;
    for (int side = -1; side <= 1; side += 2) {
        double cx = c.x + side * L.eyeX * s * gapScale, cy = c.y;
        p.circlePath(cx, cy, ir);
        p.fillRadial(lighter(L.iris, 0.4), L.iris, cx, cy - ir * 0.3, ir, true);
        p.stroke(darker(L.iris, 0.5), 2 * s);
        p.circle(cx, cy, ir * 0.55, hex("#1d1420"), 0);
        p.circle(cx - ir * 0.35, cy + ir * 0.38, ir * 0.3, pal::white, 0);
        p.circle(cx + ir * 0.3, cy - ir * 0.3, ir * 0.13, pal::white, 0);
    }
}

void drawClosedEyes(Pic& p, int patient, Vec c, double s, Rgba furOverride) {
    const Look& L = look(patient);
    // An alpha of 0, the default, means no override. The panda and the pug replace the colour in
    // either case, because their eyes sit on dark patches and a lid in plain fur colour would
    // stand out.
    Rgba lid = furOverride.a > 0 ? furOverride : L.fur;
    if (L.species == Species::Panda) lid = L.dark;
    if (L.species == Species::Pug) lid = darker(L.fur, 0.3);
    // The panda's lids are nearly black, so its lashes have to be light to be seen.
    Rgba lash = L.species == Species::Panda ? hex("#b9b9c6") : hex("#3a2530");
    for (int side = -1; side <= 1; side += 2) {
        double cx = c.x + side * L.eyeX * s, cy = c.y;
        // Growing the lid by 11 units hides the ring of an eye hole, which ends 5.5 units outside
        // the eye.
        p.ellipsePath(cx, cy, (L.eyeRx + 11) * s, (L.eyeRy + 11) * s);
        p.fill(lid);
        p.newPath();
        cairo_arc_negative(p.cr(), cx, cy + 6 * s, L.eyeRx * 0.95 * s, -0.3, M_PI + 0.3);
        p.stroke(lash, 6 * s);
        for (int k = -1; k <= 1; ++k) {
            // The lashes fan out around straight down, 0.55 radians apart, and start on the lid
            // arc. With eyeRx 30 the middle tip ends at 6 - 28.5 - 10 = -32.5, still inside the
            // lid.
            double a = -M_PI / 2 + k * 0.55;
            double x0 = cx + std::cos(a) * L.eyeRx * 0.95 * s, y0 = cy + 6 * s + std::sin(a) * L.eyeRx * 0.95 * s;
            p.line(x0, y0, x0 + std::cos(a) * 10 * s, y0 + std::sin(a) * 10 * s, lash, 4 * s);
        }
    }
}

// Shapes are drawn around a local origin placed at c. xs stretches them sideways only, and since
// strokes are made under the same transform, upright lines get thicker with it.
void drawMouth(Pic& p, int patient, Vec c, double s, Mouth m, double xs) {
    const Look& L = look(patient);
    Rgba line = L.species == Species::Pug ? hex("#c88c8c") : hex("#5a2f3a");
    double lw = 5 * s;
    p.save();
    p.translate(c.x, c.y);
    p.scale(xs, 1);
    switch (m) {
        case Mouth::Normal: {
            if (L.species == Species::Cat) {
                p.newPath();
                p.moveTo(0, 14 * s);
                p.lineTo(0, 2 * s);
                p.curveTo(-6 * s, -10 * s, -20 * s, -10 * s, -26 * s, 2 * s);
                // Returns to the centre so that the second lip curve mirrors the first instead of
                // continuing from its end.
                p.moveTo(0, 2 * s);
                p.curveTo(6 * s, -10 * s, 20 * s, -10 * s, 26 * s, 2 * s);
                p.stroke(line, lw);
            } else {
                p.newPath();
                p.moveTo(-32 * s, 6 * s);
                p.curveTo(-14 * s, -14 * s, 14 * s, -14 * s, 32 * s, 6 * s);
                p.stroke(line, lw);
                if (L.species == Species::Dog || L.species == Species::Pug) {
                    // The smile's lowest point is 0.25 * 6 - 0.75 * 14 = -9, so a tongue starting
                    // at -8 appears to hang from the line.
                    p.blobPath({{-10 * s, -8 * s}, {10 * s, -8 * s}, {12 * s, -24 * s}, {0, -30 * s}, {-12 * s, -24 * s}});
                    p.fillOutlineWith(hex("#ff7f9a"), hex("#c0506a"), 3 * s);
                }
            }
            break;
        }
        case Mouth::Happy:
        case Mouth::Teeth: {
            double w = 38 * s, h = 34 * s;
            if (L.species == Species::Pug) {
                p.ellipse(0, -6 * s, 62 * s, 44 * s, L.dark, 0);  // covers the painted mouth below
            }
            p.newPath();
            p.moveTo(-w, 8 * s);
            p.curveTo(-w * 0.6, 10 * s, w * 0.6, 10 * s, w, 8 * s);
            p.curveTo(w * 0.9, -h, -w * 0.9, -h, -w, 8 * s);
            p.close();
            p.fillOutlineWith(hex("#8a2f45"), hex("#5a1f2d"), 4 * s);
            if (m == Mouth::Teeth) {
                p.roundRectPath(-w * 0.8, -4 * s, w * 1.6, 12 * s, 4 * s);
                p.fillOutlineWith(pal::white, hex("#b9a9a9"), 2 * s);
                // Gaps fall at multiples of 0.3 w, from -22.8 to 22.8 at scale 1, within the tooth
                // row's half width of 30.4.
                for (int k = -2; k <= 2; ++k) p.line(k * w * 0.3, -4 * s, k * w * 0.3, 8 * s, hex("#c9bcbc"), 2 * s);
                p.roundRectPath(-w * 0.6, -h * 0.72, w * 1.2, 10 * s, 4 * s);
                p.fillOutlineWith(pal::white, hex("#b9a9a9"), 2 * s);
            } else {
                p.ellipse(0, -h * 0.45, w * 0.5, h * 0.28, hex("#ff7f9a"), 0);
            }
            break;
        }
        case Mouth::Sad: {
            p.newPath();
            p.moveTo(-30 * s, -8 * s);
            // The ends lie at -8 and the control points at +10, which lifts the middle to 5.5 and
            // turns the corners down.
            p.curveTo(-14 * s, 10 * s, 14 * s, 10 * s, 30 * s, -8 * s);
            p.stroke(line, lw);
            break;
        }
        case Mouth::Hurt: {
            p.newPath();
            for (int k = 0; k <= 6; ++k) {
                // Seven points make a zigzag: even ones at -5, odd ones at 7, each 11.3 units
                // further right. Since 0 and 6 are both even, the two corners of the mouth are
                // level.
                double x = -34 * s + k * 68 * s / 6, y = (k % 2 ? 7 : -5) * s;
                if (k == 0) p.moveTo(x, y); else p.lineTo(x, y);
            }
            p.stroke(line, lw);
            break;
        }
    }
    p.restore();
}

}  // namespace gen
