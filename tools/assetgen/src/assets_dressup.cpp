// The dress-up stage: wardrobe room, item grids, clothes, the finish buttons
// and the painting board with its pencils, shades and stickers.
#include "assets.h"
#include "common.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace gen {

namespace {

// Pairs asset paths and sizes with functions that paint the pictures, and hands them to the
// registry from one entry point. Small picture helpers take an item number counted from 1, and the
// same number goes into the path, so a worn item and its grid button match. The pencils and the
// paint pots share one colour table, which ties their colours together. Drawing runs back to front
// in coordinates whose y grows upwards, so the order of calls inside a helper decides what covers
// what.
std::string fmt(const char* f, int a) {
    char b[200];
    std::snprintf(b, sizeof b, f, a);
    return b;
}
// Builds paths with two numbers, such as pen 2 and shade 1 giving ".../colorsshades/2/1.png". The
// format must hold exactly two int conversions, and a result longer than 199 characters is cut.
std::string fmt2(const char* f, int a, int b) {
    char s[200];
    std::snprintf(s, sizeof s, f, a, b);
    return s;
}

// The curtains are painted before the rail, which then hides their top edge.
void wardrobeRoom(Pic& p) {
    roomBackground(p, hex("#f1e6ff"), hex("#e2d2ff"), hex("#ffd9a8"), 200, 51);
    // curtains and a mirror frame behind the patient
    for (int side = -1; side <= 1; side += 2) {
        // Subtracting side * width turns one outline into a mirrored pair. At y 960 the left
        // curtain (side -1, x 0) reaches in to 130 and the right one (side 1, x 640) to 510.
        double x = side < 0 ? 0 : 640;
        p.blobPath({{x, 960}, {x - side * 130, 960}, {x - side * 90, 700}, {x - side * 120, 420}, {x - side * 60, 220}, {x, 200}});
        p.fillOutline(hex("#ff8fb8"), 5);
    }
    p.roundRect(-10, 930, 660, 40, 12, hex("#ff6fa0"), 4);
    p.ellipse(320, 210, 230, 40, hex("#ffc6dd"), 4);
    Rng rng(52);
    // Star centres stay within x 150 to 490, so even a star of radius 14 keeps between the
    // curtains' top corners at 130 and 510.
    for (int k = 0; k < 12; ++k) starShape(p, rng.range(150, 490), rng.range(620, 900), rng.range(8, 14), pal::sun, 2);
}

// Grid picture: full screen, the six cells at (152.9, 642.6) ... (484.6, 378)
// and the close button at (576.5, 761.7).
void gridPanel(Pic& p, const char* title, Rgba c) {
    card(p, 40, 250, 560, 540, c, 46, hex("#fffaf2"));
    // The title banner spans y 748 to 810, so it stands 20 above the card's top edge at 790. Its
    // centre is (300, 779), which is where the label goes.
    p.roundRect(150, 748, 300, 62, 26, c, 4);
    label(p, title, 300, 779, 38, 270);
    // Centres of three columns and two rows. With cells 148 wide the grid covers x 78.9 to 561.6
    // and y 307 to 717, inside the card and below the banner. The scene's own cell positions must
    // stay close to these.
    double cx[3] = {152.9, 324.6, 487.6}, cy[2] = {643.0, 381.0};
    for (double y : cy)
        for (double x : cx) p.roundRect(x - 74, y - 74, 148, 148, 26, withAlpha(c, 0.25), 0);
}

// Worn shirts: the neckline is about 45 points above the picture centre, where the
// scene puts it under the chin; the shirt hangs below.
void wornShirt(Pic& p, int n) { drawCloth(p, Cloth::Shirt, n, {150, 110}, 180); }

// Paints a tinted plate with the item on top. n must be at least 1, because (n - 1) % 6 picks the
// plate colour: 1 gives coral, 6 gives pink, and 7 would start again at coral.
void itemButton(Pic& p, Cloth k, int n) {
    Rgba cols[6] = {pal::coral, pal::sky, pal::sun, pal::mint, pal::lavender, pal::pink};
    p.roundRect(6, 8, p.w() - 12.0, p.h() - 14.0, 26, lighter(cols[(n - 1) % 6], 0.45), 4);
    // Each kind has its own size so that it fits the plate. Hats are also moved 6 points down from
    // the centre.
    double size = k == Cloth::Glasses ? 56 : k == Cloth::Band ? 70 : 92;
    drawCloth(p, k, n, {p.w() / 2.0, p.h() / 2.0 + (k == Cloth::Hat ? -6 : 0)}, size);
}

// Shows item 1 of the kind as the sample for the whole category, painted over a button that has no
// icon of its own.
void categoryButton(Pic& p, Cloth k, Rgba c) {
    roundButton(p, c, Icon::None);
    double size = k == Cloth::Glasses ? 44 : k == Cloth::Band ? 56 : 70;
    drawCloth(p, k, 1, {p.w() / 2.0, p.h() / 2.0 + 2}, size);
}

// The shapes are laid out in units of a hundredth of size around c, and s converts them to picture
// points: the star's 44 becomes 52.8 at size 120 and 25.5 at size 58. Many outline widths are not
// multiplied by s, so those lines look heavier on the small copies.
void drawSticker(Pic& p, int n, Vec c, double size) {
    double s = size / 100.0;
    switch (n) {
        case 1: starShape(p, c.x, c.y, 44 * s); break;
        case 2: p.heartPath(c.x, c.y, 40 * s); p.fillOutline(pal::red, 4); break;
        case 3:
            for (int k = 0; k < 12; ++k) {
                // Twelve rays stand 30 degrees apart and run from 30 to 46 units out, starting
                // just beyond the disc of radius 28.
                double a = k * M_PI / 6;
                p.line(c.x + std::cos(a) * 30 * s, c.y + std::sin(a) * 30 * s, c.x + std::cos(a) * 46 * s, c.y + std::sin(a) * 46 * s, pal::orange, 6 * s);
            }
            p.circle(c.x, c.y, 28 * s, pal::sun, 4);
            break;
        case 4:
            // a crescent: the bite is painted in the sticker's white
            p.circle(c.x, c.y, 38 * s, pal::sun, 4);
            // The white disc reaches about 55 units from c, past the yellow one's 38, so this
            // sticker needs a white ground under it. At size 120 that is 66 points, inside the
            // backing circle's 74.
            p.circle(c.x + 20 * s, c.y + 12 * s, 32 * s, pal::white, 0);
            p.circle(c.x - 14 * s, c.y - 6 * s, 4 * s, darker(pal::sun, 0.2), 0);
            break;
        case 5:
            // 1.2566 radians is a fifth of a turn. The petals come within 6 units of the middle,
            // and the centre disc of radius 14, painted last, covers where they meet.
            for (int k = 0; k < 5; ++k) p.circle(c.x + std::cos(k * 1.2566) * 24 * s, c.y + std::sin(k * 1.2566) * 24 * s, 18 * s, pal::pink, 3);
            p.circle(c.x, c.y, 14 * s, pal::sun, 3);
            break;
        case 6: {
            Rgba rb[5] = {pal::red, pal::orange, pal::sun, pal::green, pal::blue};
            for (int k = 0; k < 5; ++k) {
                // Cairo joins an arc to the current point with a straight line, so the path must
                // be emptied before each band.
                p.newPath();
                // Radii go 46, 39, 32, 25, 18. The step of 7 equals the stroke width, so the bands
                // touch without gaps. Angles 0 to pi give the upper half because y grows upwards.
                cairo_arc(p.cr(), c.x, c.y - 20 * s, (46 - k * 7) * s, 0, M_PI);
                p.stroke(rb[k], 7 * s);
            }
            // The clouds come last to cover the feet of the bands, which lie 18 to 46 units to
            // each side.
            cloud(p, c.x - 38 * s, c.y - 22 * s, 0.22 * s);
            cloud(p, c.x + 38 * s, c.y - 22 * s, 0.22 * s);
            break;
        }
        case 7:
            p.blobPath({{c.x - 42 * s, c.y - 6 * s}, {c.x - 36 * s, c.y + 18 * s}, {c.x - 12 * s, c.y + 36 * s}, {c.x + 16 * s, c.y + 34 * s},
                        {c.x + 40 * s, c.y + 14 * s}, {c.x + 44 * s, c.y - 8 * s}, {c.x, c.y - 18 * s}});
            p.fillOutline(pal::sky, 4);
            for (int k = -1; k <= 1; ++k) drawDirt(p, Dirt::Drop, {c.x + k * 24 * s, c.y - 38 * s}, 22 * s);
            break;
        case 8: drawBalloon(p, 2, c, 70 * s, 100 * s); break;
        case 9:
            p.roundRect(c.x - 40 * s, c.y - 36 * s, 80 * s, 46 * s, 10 * s, pal::pink, 4);
            p.roundRect(c.x - 44 * s, c.y + 4 * s, 88 * s, 14 * s, 7 * s, pal::white, 3);
            p.roundRect(c.x - 3 * s, c.y + 18 * s, 6 * s, 22 * s, 2, pal::sky, 2);
            p.ellipse(c.x, c.y + 44 * s, 6 * s, 9 * s, pal::orange, 0);
            break;
        case 10: drawCandy(p, 1, c, 90 * s); break;
        case 11: drawToy(p, 4, c, 90 * s); break;
        case 12:
            p.ellipse(c.x, c.y - 12 * s, 24 * s, 20 * s, pal::brown, 3);
            // Four toes at x -24, -8, 8 and 24 units. k % 3 is zero for the outer two, so only the
            // inner pair is raised by 6.
            for (int k = 0; k < 4; ++k) p.circle(c.x + (k - 1.5) * 16 * s, c.y + 20 * s + (k % 3 ? 6 : 0) * s, 9 * s, pal::brown, 3);
            break;
        case 13: drawCloth(p, Cloth::Hat, 4, c, 100 * s); break;
        case 14:
            p.polyPath({{c.x, c.y}, {c.x - 44 * s, c.y + 26 * s}, {c.x - 44 * s, c.y - 26 * s}});
            p.fillOutline(pal::pink, 4);
            p.polyPath({{c.x, c.y}, {c.x + 44 * s, c.y + 26 * s}, {c.x + 44 * s, c.y - 26 * s}});
            p.fillOutline(pal::pink, 4);
            // The knot hides the point where the two triangles meet, so it has to follow them.
            p.circle(c.x, c.y, 12 * s, pal::coral, 3);
            break;
        case 15:
            for (int side = -1; side <= 1; side += 2) {
                p.ellipse(c.x + side * 24 * s, c.y + 14 * s, 24 * s, 20 * s, pal::lavender, 3);
                p.ellipse(c.x + side * 20 * s, c.y - 16 * s, 18 * s, 15 * s, pal::sky, 3);
            }
            p.roundRect(c.x - 5 * s, c.y - 30 * s, 10 * s, 62 * s, 5 * s, pal::ink, 0);
            break;
        case 16:
            p.circle(c.x, c.y, 36 * s, pal::red, 4);
            p.line(c.x, c.y - 36 * s, c.x, c.y + 36 * s, pal::black, 4 * s);
            // k % 2 chooses the side and k < 2 the upper or lower row, giving one spot in each
            // quarter of the body.
            for (int k = 0; k < 4; ++k) p.circle(c.x + (k % 2 ? 16 : -16) * s, c.y + (k < 2 ? 12 : -14) * s, 7 * s, pal::black, 0);
            p.circle(c.x, c.y + 36 * s, 14 * s, pal::black, 0);
            break;
        case 17:
            p.ellipse(c.x - 16 * s, c.y - 26 * s, 16 * s, 12 * s, pal::purple, 3);
            // The stem starts 2 units inside the note head, whose right edge is at c.x, so no gap
            // shows between them.
            p.roundRect(c.x - 2 * s, c.y - 26 * s, 7 * s, 70 * s, 3, pal::purple, 0);
            p.polyPath({{c.x + 5 * s, c.y + 44 * s}, {c.x + 34 * s, c.y + 30 * s}, {c.x + 5 * s, c.y + 24 * s}});
            p.fill(pal::purple);
            break;
        case 18: drawFruit(p, 0, c, 90 * s); break;
        case 19:
            p.polyPath({{c.x - 26 * s, c.y + 4 * s}, {c.x + 26 * s, c.y + 4 * s}, {c.x, c.y - 46 * s}});
            p.fillOutline(pal::wood, 4);
            // The scoops follow the cone because the lower ones reach down to about 2 units below
            // c, over the cone's rim at 4 above it.
            p.circle(c.x - 12 * s, c.y + 18 * s, 20 * s, pal::pink, 3);
            p.circle(c.x + 12 * s, c.y + 20 * s, 20 * s, hex("#fff3c4"), 3);
            p.circle(c.x, c.y + 36 * s, 18 * s, pal::mint, 3);
            break;
        // Number 20 is drawn here, as is any number without a case above.
        default:
            p.circle(c.x, c.y, 40 * s, pal::sun, 4);
            p.circle(c.x - 14 * s, c.y + 10 * s, 5 * s, pal::ink, 0);
            p.circle(c.x + 14 * s, c.y + 10 * s, 5 * s, pal::ink, 0);
            // The negative arc runs by falling angles, from -0.3 down through -pi/2 to the
            // equivalent of pi + 0.3. With y upwards that is the lower part of the circle, hence a
            // smile; a plain cairo_arc with the same angles would draw the upper part.
            p.newPath(); cairo_arc_negative(p.cr(), c.x, c.y - 2 * s, 20 * s, -0.3, M_PI + 0.3);
            p.stroke(pal::ink, 5 * s);
            break;
    }
}

// Rows belong to pencils 2 to 8 and columns to shades 1 to 5, from dark to light, so pencil p with
// shade s is kShades[p - 2][s - 1]. Pencil 1 has no row. The middle column also colours the pencil
// bodies.
const Rgba kShades[7][5] = {
    {rgb(160, 73, 43), rgb(183, 101, 27), rgb(213, 131, 50), rgb(247, 196, 114), rgb(255, 227, 187)},
    {rgb(178, 19, 19), rgb(230, 37, 38), rgb(255, 63, 63), rgb(255, 119, 106), rgb(255, 189, 175)},
    {rgb(236, 114, 32), rgb(255, 154, 29), rgb(254, 212, 0), rgb(255, 236, 63), rgb(255, 245, 135)},
    {rgb(0, 106, 20), rgb(0, 165, 2), rgb(0, 208, 59), rgb(127, 255, 108), rgb(193, 255, 164)},
    {rgb(34, 84, 238), rgb(0, 153, 255), rgb(0, 201, 255), rgb(0, 240, 255), rgb(149, 255, 255)},
    {rgb(127, 40, 214), rgb(199, 43, 238), rgb(255, 78, 242), rgb(255, 142, 237), rgb(255, 199, 255)},
    {rgb(0, 0, 0), rgb(82, 82, 82), rgb(130, 130, 130), rgb(210, 210, 210), rgb(255, 255, 255)},
};

// n must be 1 to 8: 1 is the rainbow pencil, and the others read row n - 2 of the shade table.
void pencil(Pic& p, int n) {
    // Upright pencil, tip at the top. The lower 40 points of the picture stay clear: a lowered pencil
    // (centre 32 in the panel) then ends just above the icon row (top at -6) of the raised panel.
    Rgba body = n == 1 ? pal::white : kShades[n - 2][2];
    double cx = p.w() / 2.0;
    // Only sets the barrel's path. The rainbow branch clips to it, the other branch fills and
    // outlines it.
    p.roundRectPath(cx - 18, 42, 36, 74, 6);
    if (n == 1) {
        p.save();
        // The clip trims the square-cornered stripes to the rounded barrel. They run from y 38 to
        // 120, 4 points past each end, so no gap is left at the edges.
        cairo_clip_preserve(p.cr());
        Rgba rb[6] = {pal::red, pal::orange, pal::sun, pal::green, pal::blue, pal::purple};
        // Six stripes of 6 points fill the barrel's 36 exactly; another number of colours needs
        // another stripe width.
        for (int k = 0; k < 6; ++k) p.roundRect(cx - 18 + k * 6, 38, 6, 82, 0, rb[k], 0);
        // The clip must be lifted before the outline is stroked, or the outer half of the line
        // would be cut off. Restoring does not bring back the path, so the barrel is traced again.
        p.restore();
        p.roundRectPath(cx - 18, 42, 36, 74, 6);
        p.stroke(pal::ink, 3);
    } else {
        p.fillOutline(body, 3);
        p.roundRect(cx - 6, 48, 12, 62, 5, Rgba{1, 1, 1, 0.35}, 0);
    }
    p.polyPath({{cx - 18, 116}, {cx + 18, 116}, {cx, 150}});
    p.fillOutline(hex("#ffd9a8"), 3);
    // The lead keeps to the slope of the wood: at y 138 the cone is about 6.4 points wide on each
    // side of the middle, and the lead takes 6.
    p.polyPath({{cx - 6, 138}, {cx + 6, 138}, {cx, 150}});
    p.fill(n == 1 ? pal::red : darker(body, 0.1));
}

}  // namespace

// The paths and sizes registered here must agree with what the scenes load and where they place
// it. Loop numbers are captured by value, so each drawer keeps its own.
void registerDressup(Registry& r) {
    r.jpg("dressupscene/bg.jpg", 640, 960, wardrobeRoom);
    r.png("dressupscene/btnclose.png", 90, 90, [](Pic& p) { roundButton(p, pal::red, Icon::Close); });
    r.png("dressupscene/btns/1.png", 130, 130, [](Pic& p) { categoryButton(p, Cloth::Shirt, pal::coral); });
    r.png("dressupscene/btns/2.png", 130, 130, [](Pic& p) { categoryButton(p, Cloth::Hat, pal::sky); });
    r.png("dressupscene/btns/3.png", 130, 130, [](Pic& p) { categoryButton(p, Cloth::Band, pal::mint); });
    r.png("dressupscene/btns/4.png", 130, 130, [](Pic& p) { categoryButton(p, Cloth::Glasses, pal::lavender); });
    r.png("dressupscene/button_paint.png", 120, 120, [](Pic& p) { roundButton(p, pal::pink, Icon::Brush); });
    r.png("dressupscene/cambtn.png", 120, 120, [](Pic& p) { roundButton(p, pal::deepSky, Icon::Camera); });
    // The rays end 84 points from the centre: a button lowered out of the screen (centre 90 below the
    // edge) keeps every turning tip out of sight, so none shows in the board's photo.
    r.png("dressupscene/rays_button back.png", 200, 200, [](Pic& p) {
        constexpr double kReach = 84;
        for (int k = 0; k < 12; ++k) {
            double a = k * M_PI / 6;
            // Each ray opens 0.16 radians to both sides, about 18 degrees in all, which leaves
            // gaps of about 12 degrees between the twelve.
            p.polyPath({{100, 100}, {100 + std::cos(a - 0.16) * kReach, 100 + std::sin(a - 0.16) * kReach},
                        {100 + std::cos(a + 0.16) * kReach, 100 + std::sin(a + 0.16) * kReach}});
            p.fill(withAlpha(k % 2 ? pal::sun : pal::white, 0.7));
        }
    });
    r.png("dressupscene/replay button.png", 120, 120, [](Pic& p) {
        roundButton(p, pal::orange, Icon::Next);
        // The strip is painted over the button's lower part and is centred on (60, 19), the
        // label's position.
        p.roundRect(14, 4, 92, 30, 12, pal::green, 3);
        label(p, "NEXT", 60, 19, 20);
    });
    r.png("dressupscene/fad_out_img.png", 64, 64, [](Pic& p) { p.paint(pal::white); });
    r.png("dressupscene/gridbg.png", 640, 960, [](Pic& p) { gridPanel(p, "Pick one!", pal::purple); });
    // One number drives the worn picture and its grid button for all four kinds, so a new item
    // needs a design for that number in drawCloth for each kind.
    for (int i = 1; i <= 6; ++i) {
        r.png(fmt("dressupscene/shirts/%d.png", i), 300, 300, [i](Pic& p) { wornShirt(p, i); });
        r.png(fmt("dressupscene/shirts/btn/%d.png", i), 140, 140, [i](Pic& p) { itemButton(p, Cloth::Shirt, i); });
        r.png(fmt("dressupscene/hatsboss/%d.png", i), 180, 150, [i](Pic& p) { drawCloth(p, Cloth::Hat, i, {90, 66}, 130); });
        r.png(fmt("dressupscene/hatsboss/grid/%d.png", i), 140, 140, [i](Pic& p) { itemButton(p, Cloth::Hat, i); });
        r.png(fmt("dressupscene/glasses/%d.png", i), 250, 100, [i](Pic& p) { drawCloth(p, Cloth::Glasses, i, {125, 50}, 100); });
        r.png(fmt("dressupscene/glasses/grid/%d.png", i), 140, 140, [i](Pic& p) { itemButton(p, Cloth::Glasses, i); });
        // 220 tall around the scene's band point, the band drawn in the lower half: on the chest,
        // below the head's neck, not hidden behind the chin.
        r.png(fmt("dressupscene/bands/%d.png", i), 220, 220, [i](Pic& p) { drawCloth(p, Cloth::Band, i, {110, 62}, 140); });
        r.png(fmt("dressupscene/bands/grid/%d.png", i), 140, 140, [i](Pic& p) { itemButton(p, Cloth::Band, i); });
    }
    // The rate of 240 a second times the mean life of 0.5 seconds gives 120 live particles, the
    // same as the maximum. Change the three together, or the cap will thin the stream.
    r.particle("dressupscene/particle_texture.plist",
               {integer("maxParticles", 120), real("duration", 1), integer("emitterMode", 0), real("particleLifespan", 0.5),
                real("particleLifespanVariance", 0.15), real("angle", 90), real("angleVariance", 360), real("speed", 250),
                real("speedVariance", 60), real("gravityx", 0), real("gravityy", 0), real("startParticleSize", 10),
                real("finishParticleSize", 40), real("startColorRed", 1), real("startColorGreen", 0.5), real("startColorBlue", 0.8),
                real("startColorAlpha", 1), real("finishColorRed", 1), real("finishColorGreen", 0.8), real("finishColorBlue", 0.3),
                real("finishColorAlpha", 0), real("emissionRate", 240), integer("blendFuncSource", 770), integer("blendFuncDestination", 1)},
               32, 32, starTexture);

    // Painting board.
    r.png("PaintingScene/brush2_16x16.png", 16, 16, [](Pic& p) { p.softDot(8, 8, 8, pal::white); p.circle(8, 8, 5, pal::white, 0); });
    r.png("PaintingScene/hud/IngameInterface_AdmobBanner.png", 640, 100, [](Pic& p) {
        p.paint(hex("#efe6ff"));
        // Half of this bar lies below the picture, leaving a plain stripe 10 points high along the
        // bottom edge.
        p.roundRect(-10, -10, 660, 20, 8, pal::lavender, 0);
    });
    // Upper panel: pencils at y 32 to 62 across x 127 to 575, eraser at x 61,
    // the arrow button at (61.8, 132.7).
    r.png("PaintingScene/hud/Tool panel_upper_bg.png", 640, 153, [](Pic& p) {
        // The panel starts outside the picture at the left, right and bottom, so only its top
        // edge, at y 110, is outlined in view.
        p.roundRect(-10, -30, 660, 140, 30, hex("#ffd9a8"), 5);
        // The tab for the arrow button overlaps the panel by 10 points, so the two read as one
        // piece.
        p.roundRect(20, 100, 84, 52, 20, hex("#ffd9a8"), 5);
        p.roundRect(-10, -30, 660, 26, 8, darker(hex("#ffd9a8"), 0.15), 0);
    });
    r.png("PaintingScene/hud/Tool panel_bottom_bg.png", 640, 110, [](Pic& p) {
        p.roundRect(-10, -10, 660, 116, 24, hex("#c9b3ff"), 5);
    });
    r.png("PaintingScene/hud/Tool panel_arrow button.png", 70, 52, [](Pic& p) {
        // The arrow points up, with its tip at y 46 and its base at y 14.
        p.polyPath({{35, 46}, {64, 14}, {6, 14}});
        p.fillOutline(pal::orange, 4);
    });
    r.png("PaintingScene/hud/back_button.png", 100, 100, [](Pic& p) { roundButton(p, pal::orange, Icon::Back); });
    // Like the pencils, the lower part stays clear so the lowered eraser ends above the icon row.
    r.png("PaintingScene/hud/eraser.png", 70, 110, [](Pic& p) {
        p.roundRect(12, 32, 46, 72, 14, pal::pink, 4);
        // The white end covers the pink block from y 66 up, leaving pink from 32 to 66, and the
        // letter sits in the middle of that at 49.
        p.roundRect(12, 66, 46, 38, 14, pal::white, 4);
        label(p, "E", 35, 49, 24, 0, pal::white, hex("#c05a8a"));
    });
    r.png("PaintingScene/hud/panel_painting icon.png", 110, 90, [](Pic& p) { pillButton(p, pal::pink, "", 0, Icon::Brush); });
    r.png("PaintingScene/hud/panel_sticker icon.png", 110, 90, [](Pic& p) { pillButton(p, pal::sun, "", 0, Icon::Sticker); });
    r.png("PaintingScene/hud/panel_camera icon.png", 110, 90, [](Pic& p) { pillButton(p, pal::deepSky, "", 0, Icon::Camera); });
    r.png("PaintingScene/hud/panel_trash icon.png", 110, 90, [](Pic& p) { pillButton(p, pal::red, "", 0, Icon::Trash); });
    r.png("PaintingScene/hud/trash_big.png", 130, 150, [](Pic& p) {
        icon(p, Icon::Trash, 65, 75, 140, hex("#9fd8b8"));
    });
    for (int i = 1; i <= 8; ++i) r.png(fmt("PaintingScene/hud/pencil_%d.png", i), 56, 154, [i](Pic& p) { pencil(p, i); });
    // Shade bar: five paint pots at x 55 to 495, y 61.
    r.png("PaintingScene/hud/colorsshades/sub_color bg.png", 640, 130, [](Pic& p) {
        // Only the plate is painted here; the pots are the separate pictures registered below.
        p.roundRect(4, 6, 632, 118, 30, hex("#fff6df"), 5);
    });
    // Starts at 2 because the rainbow pencil has no shades. Pen 2 with shade 1 reads
    // kShades[0][0], and pen 8 with shade 5 reads kShades[6][4], the last entry.
    for (int pen = 2; pen <= 8; ++pen)
        for (int sh = 1; sh <= 5; ++sh) {
            Rgba c = kShades[pen - 2][sh - 1];
            r.png(fmt2("PaintingScene/hud/colorsshades/%d/%d.png", pen, sh), 100, 100, [c](Pic& p) {
                p.blobPath({{50, 92}, {78, 80}, {90, 50}, {78, 18}, {50, 8}, {22, 18}, {10, 50}, {22, 80}});
                p.fillOutlineWith(c, withAlpha(darker(c, 0.4), 1), 4);
                p.ellipse(36, 64, 12, 8, Rgba{1, 1, 1, 0.5}, 0);
            });
        }
    // Both sizes call drawSticker with the same number, so the picture in the grid always matches
    // the sticker it stands for.
    for (int i = 1; i <= 20; ++i) {
        r.png(fmt("PaintingScene/stickers/sticker_%d.png", i), 160, 160, [i](Pic& p) {
            p.circle(80, 80, 74, Rgba{1, 1, 1, 0.9}, 3);
            drawSticker(p, i, {80, 80}, 120);
        });
        r.png(fmt("PaintingScene/stickers/grid/sticker_%d_small.png", i), 96, 80, [i](Pic& p) {
            // The white plate is also what makes the crescent's painted bite disappear, so it must
            // stay white and come first.
            p.roundRect(4, 4, 88, 72, 18, pal::white, 3);
            drawSticker(p, i, {48, 40}, 58);
        });
    }
}

}  // namespace gen
