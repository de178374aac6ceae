// The bath stage: bathroom, washing tools, soap areas, dirt, bubbles and tub toys.
#include "assets.h"
#include "common.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace gen {

namespace {

std::string fmt(const char* f, int a) {
    char b[200];
    std::snprintf(b, sizeof b, f, a);
    return b;
}

void bathroom(Pic& p) {
    p.paint(hex("#e3f6ff"));
    tiles(p, 0, 330, 640, 630, 64, hex("#c9ecff"), hex("#eaf8ff"));
    p.newPath();
    cairo_rectangle(p.cr(), 0, 0, 640, 330);
    p.fillVGradient(hex("#b9e0f2"), hex("#9fd0e8"), 330, 0);
    for (double x = 0; x < 640; x += 80) p.line(x, 330, x - 40, 0, withAlpha(hex("#8cc0da"), 0.6), 3);
    p.roundRect(-10, 322, 660, 16, 6, pal::white, 3);
    // a round window and a towel rail
    p.circle(140, 740, 80, pal::white, 5);
    p.circle(140, 740, 66, hex("#9fe2ff"), 0);
    cloud(p, 140, 740, 0.4);
    p.roundRect(400, 700, 180, 12, 6, hex("#c9d3dd"), 3);
    p.roundRect(420, 600, 60, 106, 10, pal::pink, 4);
    p.roundRect(500, 620, 60, 86, 10, pal::sun, 4);
    Rng rng(23);
    for (int k = 0; k < 12; ++k) drawBubble(p, {rng.range(20, 620), rng.range(380, 940)}, rng.range(8, 20));
}

// Dirt overlays keep clear of the eyes, which lie about 50 points above their centre.
void faceDirt(Pic& p, Rgba col, uint32_t seed) {
    Vec c = p.centre();
    Vec spots[7] = {{-115, -10}, {115, -20}, {0, -92}, {-60, -70}, {70, -80}, {-150, 60}, {150, 70}};
    for (int k = 0; k < 7; ++k)
        drawDirt(p, Dirt::Mud, c + spots[k], 34 + (k % 3) * 8, col, seed + k);
}

void soapArea(Pic& p, int patient, Vec centreInBody) {
    // Opaque where soap lathers: the patient's head and shoulders, a little inside
    // the body picture so it never shows past the outline.
    parentSpace(p, centreInBody);
    const BathPic& b = bathPic(patient);
    Rgba c = hex("#ffd9ec");
    double s = kBathFace;
    p.ellipse(b.A.x, b.A.y - 10 * s, 150 * s, 140 * s, c, 0);
    p.ellipse(b.A.x, 300, 150, 60, c, 0);
}

void showerTool(Pic& p) {
    // 467 x 1180. The water comes out of the head at the picture's anchor (0.1, 0.95), (46.7, 1121);
    // the hand holds the handle 99 points lower, at the grip (46.7, 1022), which at the shower's place
    // keeps clear below the shampoo rub area on every patient's head (Max's is the lowest). The hose hangs to the lower right, off the screen.
    p.newPath();
    p.moveTo(50, 960);
    p.curveTo(120, 780, 380, 880, 420, 580);
    p.curveTo(450, 360, 300, 180, 440, 0);
    p.stroke(hex("#7d889b"), 26, true);
    p.stroke(hex("#c9d3dd"), 18, true);
    cairo_set_dash(p.cr(), std::vector<double>{6, 10}.data(), 2, 0);
    p.stroke(hex("#9aa6b8"), 18);
    cairo_set_dash(p.cr(), nullptr, 0, 0);
    // the handle, down from the head through the grip
    p.roundRect(30.7, 950, 32, 160, 14, hex("#c9d3dd"), 4);
    // a soft blue grip where the finger takes it
    p.roundRect(24.7, 982, 44, 80, 16, pal::sky, 4);
    for (int k = 0; k < 4; ++k) p.roundRect(30.7, 994 + k * 16, 32, 6, 3, withAlpha(pal::white, 0.55), 0);
    p.save();
    p.translate(46.7, 1121);
    p.rotateDeg(-35);
    p.scale(1.4, 1.4);
    p.ellipse(0, 6, 40, 22, hex("#c9d3dd"), 4);
    p.ellipse(0, 6, 32, 15, hex("#e9f3fb"), 0);
    for (int a = -2; a <= 2; ++a) p.circle(a * 11, 4, 3.5, hex("#5a7a9a"), 0);
    for (int a = -1; a <= 1; ++a) p.circle(a * 11, 12, 3, hex("#5a7a9a"), 0);
    p.restore();
}

}  // namespace

void registerBath(Registry& r) {
    r.jpg("BathScene/bg.jpg", 640, 960, bathroom);
    r.png("BathScene/bubble.png", 80, 80, [](Pic& p) { drawBubble(p, {40, 40}, 37); });
    // Drawn right of the picture's centre: on the toy tray the OK button lies just left of it.
    r.png("BathScene/arrow_up.png", 70, 60, [](Pic& p) {
        p.polyPath({{44, 56}, {68, 28}, {53, 28}, {53, 4}, {35, 4}, {35, 28}, {20, 28}});
        p.fillOutline(pal::orange, 4);
    });
    r.png("BathScene/hand.png", 80, 92, [](Pic& p) { handPointer(p, 0); });
    // The drag hint is anchored at its top-left corner: the fingertip is there.
    r.png("BathScene/toyhand.png", 84, 96, [](Pic& p) { handPointer(p, 30); });
    r.png("BathScene/tray.png", 640, 230, [](Pic& p) {
        // the table the tools stand on (its bottom edge is the screen's)
        p.roundRect(-10, -20, 660, 210, 30, hex("#ffd7a8"), 5);
        p.roundRect(-10, 160, 660, 40, 16, hex("#ffe6c6"), 4);
        for (double x = 50; x < 640; x += 110) p.ellipse(x, 60, 30, 10, withAlpha(pal::white, 0.5), 0);
    });
    r.png("BathScene/tools/1.png", 467, 1180, showerTool);
    r.png("BathScene/tools/2.png", 130, 84, [](Pic& p) { drawTool(p, Tool::Soap, {65, 38}, 150); });
    r.png("BathScene/tools/3.png", 150, 90, [](Pic& p) { drawTool(p, Tool::Towel, {75, 45}, 150); });
    r.png("BathScene/tools/4.png", 150, 110, [](Pic& p) { drawTool(p, Tool::TowelInUse, {75, 55}, 150); });
    r.png("BathScene/tools/5.png", 110, 110, [](Pic& p) { drawTool(p, Tool::Toothbrush, {55, 55}, 120); });
    // Brushing: the head is on the left with the bristles at (29.9, 10.9).
    r.png("BathScene/tools/6.png", 150, 60, [](Pic& p) {
        p.roundRect(50, 26, 96, 16, 8, pal::blue, 3.5);
        p.roundRect(6, 22, 54, 20, 8, pal::white, 3);
        for (int k = 0; k < 6; ++k) p.roundRect(9 + k * 8, 4, 6, 20, 2, hex("#bfeaff"), 1.5);
    });
    r.png("BathScene/tools/drop.png", 40, 54, [](Pic& p) { drawDirt(p, Dirt::Drop, {20, 25}, 48); });
    r.png("BathScene/tools/shampoo bottle.png", 90, 140, [](Pic& p) { drawTool(p, Tool::Shampoo, {45, 68}, 150); });
    r.png("BathScene/tools/shampoo bottle_open.png", 90, 150, [](Pic& p) { drawTool(p, Tool::ShampooOpen, {45, 68}, 150); });
    // The foam piles on the crown inside the part of the picture that the head's rub area covers
    // (x from 131, y from 73: the area starts at the picture's centre, 6 points up): all of it can be
    // rubbed off.
    r.png("BathScene/tools/shampoo on hair.png", 260, 160, [](Pic& p) {
        Rng rng(31);
        for (int k = 0; k < 22; ++k) {
            double x = rng.range(152, 238), y = rng.range(94, 100 + 36 * std::sin((x - 140) / 110.0 * M_PI));
            p.circle(x, y, rng.range(12, 20), Rgba{1, 1, 1, 0.95}, 2);
        }
        for (int k = 0; k < 6; ++k) drawBubble(p, {rng.range(150, 240), rng.range(110, 148)}, rng.range(7, 11));
    });
    r.png("BathScene/tools/water_splash.png", 200, 160, [](Pic& p) { drawDirt(p, Dirt::Splash, {100, 80}, 180); });
    r.png("BathScene/mini game_glass.png", 90, 120, [](Pic& p) { drawTool(p, Tool::Glass, {45, 58}, 150); });
    // The tilted glass is anchored at (0, 0.4): its rim on the left meets the mouth.
    r.png("BathScene/mini game_glass2.png", 120, 120, [](Pic& p) {
        p.save();
        p.translate(64, 56);
        p.rotateDeg(40);
        p.polyPath({{-34, 50}, {34, 50}, {26, -50}, {-26, -50}});
        p.fill(Rgba{0.85, 0.95, 1, 0.5}, true);
        p.stroke(hex("#7aa7c9"), 4);
        p.polyPath({{-33, 40}, {5, 46}, {26, -46}, {-26, -46}});
        p.fill(Rgba{0.45, 0.75, 1, 0.65});
        p.restore();
    });
    r.png("BathScene/bath dirt_trixie.png", 340, 260, [](Pic& p) { faceDirt(p, hex("#9a6a3a", 0.9), 50); });
    r.png("BathScene/bath_mudd.png", 340, 260, [](Pic& p) { faceDirt(p, hex("#7a5230", 0.92), 60); });
    r.png("BathScene/dirt_pony_bath.png", 320, 250, [](Pic& p) { faceDirt(p, hex("#8a6a4a", 0.9), 70); });
    // Soap areas, placed at their screen points (e.g. Trixie's at (320.1, 616.2)).
    struct S { const char* name; int patient; Vec screen; };
    for (S s : {S{"trixie", 1, {320.14, 616.20}}, S{"luna", 2, {320.14, 595.32}}, S{"buddy", 3, {319.23, 591.27}},
                S{"max", 4, {319.13, 573.23}}, S{"turtle", 5, {314.06, 589.24}}, S{"pony", 6, {341.12, 620.25}},
                S{"panda", 7, {322.17, 598.36}}}) {
        double bodyY = s.patient == 4 ? 480 : 500.37;
        Vec inBody{s.screen.x - 318.77 + kBathW / 2.0, s.screen.y - bodyY + kBathH / 2.0};
        r.png(std::string("BathScene/bath_soap areas/") + s.name + "_bath_soap area.png", 360, 400,
              [s, inBody](Pic& p) { soapArea(p, s.patient, inBody); });
    }
    // Toy tray: 150 x 660, so that at its place it runs from above the table (y 191) to below the banner
    // strip (y 851). The list window runs down its middle (y 121 to 571 in the tray); OK (centred on
    // the tray's left edge, at (4, 610)) and the up arrow (79.36, 591.20) share the top, side by side.
    r.png("BathScene/scroll bar_bg.png", 150, 660, [](Pic& p) {
        p.roundRect(4, 6, 142, 648, 30, hex("#8fd3ff"), 5);
        p.roundRect(16, 112, 118, 466, 20, hex("#e6f7ff"), 0);
    });
    // The pill is drawn in the right half, so it lies on the tray and stops short of the up arrow.
    r.png("BathScene/toys/scroll_ok button.png", 120, 64, [](Pic& p) { pillButton(p, pal::green, "OK", 24, Icon::None, 60); });
    for (int i = 1; i <= 6; ++i) r.png(fmt("BathScene/toys/%d.png", i), 110, 90, [i](Pic& p) { drawToy(p, i, {55, 44}, 84); });
    r.particle("BathScene/particle/water.plist",
               {integer("maxParticles", 160), real("duration", -1), integer("emitterMode", 0), real("particleLifespan", 0.7),
                real("particleLifespanVariance", 0.2), real("angle", 250), real("angleVariance", 14), real("speed", 320),
                real("speedVariance", 60), real("gravityx", 0), real("gravityy", -650), real("startParticleSize", 16),
                real("startParticleSizeVariance", 5), real("finishParticleSize", 8), real("startColorRed", 0.7),
                real("startColorGreen", 0.9), real("startColorBlue", 1), real("startColorAlpha", 0.95), real("finishColorRed", 0.6),
                real("finishColorGreen", 0.85), real("finishColorBlue", 1), real("finishColorAlpha", 0.2),
                real("emissionRate", 200), real("sourcePositionVariancex", 12), real("sourcePositionVariancey", 6),
                integer("blendFuncSource", 770), integer("blendFuncDestination", 771)},
               24, 32, [](Pic& p) { drawDirt(p, Dirt::Drop, {12, 15}, 28); });
}

}  // namespace gen
