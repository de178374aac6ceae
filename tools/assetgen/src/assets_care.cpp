// The care stage: its tools, the nail close-up, the germ games and the ear hunt.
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

void doctorRoom(Pic& p) {
    roomBackground(p, hex("#ffe8ef"), hex("#ffd3e0"), hex("#d8ecff"), 230, 41);
    // a shelf with bottles and a big heart sign
    p.roundRect(420, 600, 190, 16, 6, pal::wood, 4);
    Rgba c[3] = {pal::mint, pal::lavender, pal::sun};
    for (int k = 0; k < 3; ++k) p.roundRect(440 + k * 55, 616, 40, 60 + k * 8, 12, c[k], 4);
    p.heartPath(110, 660, 56);
    p.fillOutline(pal::coral, 5);
    p.roundRect(96, 640, 28, 60, 4, pal::white, 0);
    p.roundRect(80, 656, 60, 28, 4, pal::white, 0);
}

std::vector<PlistValue> stream(double angle, double speed, double life, double size, double endSize, double gravY, int count,
                               Rgba start, Rgba finish) {
    return {integer("maxParticles", count), real("duration", -1), integer("emitterMode", 0), real("particleLifespan", life),
            real("particleLifespanVariance", life * 0.25), real("angle", angle), real("angleVariance", 14), real("speed", speed),
            real("speedVariance", speed * 0.25), real("gravityx", 0), real("gravityy", gravY), real("startParticleSize", size),
            real("startParticleSizeVariance", size * 0.3), real("finishParticleSize", endSize), real("startColorRed", start.r),
            real("startColorGreen", start.g), real("startColorBlue", start.b), real("startColorAlpha", start.a),
            real("finishColorRed", finish.r), real("finishColorGreen", finish.g), real("finishColorBlue", finish.b),
            real("finishColorAlpha", finish.a), real("emissionRate", count / life), real("sourcePositionVariancex", 6),
            real("sourcePositionVariancey", 6), integer("blendFuncSource", 770), integer("blendFuncDestination", 771)};
}

// The cutter leans 20 degrees so its jaws land 35 left of and 90 above the
// finger (the picture centre).
void nailCutter(Pic& p, bool open) {
    p.save();
    p.translate(p.w() / 2.0, p.h() / 2.0);
    p.rotateDeg(20);
    p.roundRect(-17, -92, 34, 150, 15, hex("#c9d3dd"), 4);
    p.roundRect(-13, 68, 26, 30, 8, hex("#9aa6b8"), 3);
    p.line(open ? -9 : -4, 96, open ? 9 : 4, 96, hex("#4a4a55"), 4);
    p.save();
    p.translate(0, -70);
    p.rotateDeg(open ? 14 : 2);
    p.roundRect(-12, 0, 24, 130, 10, pal::pink, 4);
    p.restore();
    p.circle(0, -70, 6, hex("#7d889b"), 2);
    p.restore();
}

// The dryer's nozzle points up-left and ends 65 left of and 60 above the
// finger, where the air particles start (10, 156).
void blowDryer(Pic& p) {
    p.save();
    p.translate(75, 95);
    p.rotateDeg(47);
    p.roundRect(-20, -98, 40, 70, 16, pal::pink, 4);
    p.roundRect(-24, 40, 48, 48, 10, lighter(pal::pink, 0.3), 4);
    p.ellipse(0, 88, 24, 7, hex("#8a5a7a"), 2);
    p.circle(0, 0, 44, pal::pink, 4);
    p.circle(0, 0, 20, pal::white, 3);
    p.circle(0, 0, 9, pal::lavender, 0);
    p.restore();
}

void bigHairBrush(Pic& p) {
    p.roundRect(40, 2, 30, 34, 12, pal::pink, 4);
    p.roundRect(6, 22, 98, 156, 40, pal::pink, 4);
    p.roundRect(16, 34, 78, 136, 32, hex("#ffe3ef"), 0);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 4; ++col) {
            const double x = 28 + col * 18 + (row % 2) * 6, y = 46 + row * 16;
            p.circle(x, y, 3.5, hex("#8a5a7a"), 0);
        }
}

void hairStrand(Pic& p) {
    p.newPath();
    p.moveTo(4, 4);
    p.curveTo(10, 14, 6, 20, 12, 28);
    p.stroke(pal::white, 4);
}

}  // namespace

void registerCare(Registry& r) {
    r.jpg("carescene/bg.jpg", 640, 960, doctorRoom);

    struct P { const char* path; Tool t; Rgba c; double rot; double sc; };
    for (P q : {P{"carescene/trixie/skin tube_panel.png", Tool::CreamClosed, pal::sky, -60, 0.8},
                P{"carescene/trixie/nail cutter_panel.png", Tool::NailCutterOpen, pal::pink, -50, 0.8},
                P{"carescene/smalldog/hair brush_panel.png", Tool::HairBrush, pal::sun, -50, 0.75},
                P{"carescene/smalldog/magnifying glass_panel.png", Tool::Magnifier, pal::mint, -10, 0.7},
                P{"carescene/turtle/hair brush_small.png", Tool::BrushSmall, pal::pink, -50, 0.75},
                P{"carescene/pugdog/comb_panel.png", Tool::Comb, pal::sky, 20, 0.75},
                P{"carescene/pugdog/dryer_panel.png", Tool::Dryer, pal::mint, -20, 0.75},
                P{"carescene/panda/earminigame/torch_panel.png", Tool::Torch, pal::sun, -50, 0.75},
                P{"carescene/panda/earminigame/cotton_panel.png", Tool::Cotton, pal::sky, -50, 0.8}})
        r.png(q.path, 180, 120, [q](Pic& p) { toolPanel(p, q.t, q.c, q.sc, q.rot); });

    // The perfume panel stands at x 560, so it is narrower to stay on the screen.
    r.png("carescene/trixie/perfume_panel.png", 160, 120, [](Pic& p) { toolPanel(p, Tool::Perfume, pal::lavender, 0.75, 0); });
    // The tube's nozzle is 43 left of and 75 above the finger: tilted 30 degrees.
    r.png("carescene/rash_cream open.png", 140, 190, [](Pic& p) { drawTool(p, Tool::CreamOpen, {70, 95}, 150, 30); });
    r.png("carescene/rash_cream closed.png", 140, 190, [](Pic& p) { drawTool(p, Tool::CreamClosed, {70, 95}, 150, 30); });
    r.png("carescene/rash cream_ splash.png", 84, 70, [](Pic& p) { drawDirt(p, Dirt::CreamSplash, {42, 35}, 70, kNoTint, 4); });
    // The spray comes out at (0.2 w, 0.85 h).
    r.png("carescene/Perfume.png", 110, 150, [](Pic& p) { drawTool(p, Tool::Perfume, {58, 72}, 150); });
    // Cutter jaws 35 left of and 90 above the finger.
    r.png("carescene/turtle/nail cutter_A.png", 120, 210, [](Pic& p) { nailCutter(p, true); });
    r.png("carescene/turtle/nail cutter_B.png", 120, 210, [](Pic& p) { nailCutter(p, false); });
    r.png("carescene/turtle/nail cutting_bg.png", 480, 560, [](Pic& p) {
        card(p, 6, 10, 466, 540, pal::pink, 40, hex("#fff0f6"));
        Rng rng(12);
        confetti(p, rng, 20, 40, 40, 400, 480);
    });
    // A frame around the paws, open in the middle where the claws are.
    r.png("carescene/turtle/frame_nail cutting.png", 460, 420, [](Pic& p) {
        p.roundRectPath(8, 8, 444, 404, 40);
        p.roundRectPath(30, 30, 400, 360, 28);
        cairo_set_fill_rule(p.cr(), CAIRO_FILL_RULE_EVEN_ODD);
        p.fillVGradient(lighter(pal::sun, 0.2), pal::orange, 412, 8, true);
        p.stroke(darker(pal::orange, 0.35), 4);
        cairo_set_fill_rule(p.cr(), CAIRO_FILL_RULE_WINDING);
        for (int k = 0; k < 8; ++k) p.circle(20 + k * 60, 19, 5, pal::white, 0);
    });
    // Held by the short grip at the top, bristles facing the pet: both the brushing point (46.9, 118.8)
    // and the loose hair's source (38.8, 0), counted from the bottom left, lie on the bristle pad.
    r.png("carescene/turtle/hair brush_big.png", 110, 180, bigHairBrush);
    r.png("carescene/pugdog/comb.png", 160, 90, [](Pic& p) { drawTool(p, Tool::Comb, {80, 45}, 140, 10); });
    // The dryer's nozzle is 65 left of and 60 above the finger, at (10, 156).
    r.png("carescene/pugdog/dryer.png", 150, 190, blowDryer);
    r.png("carescene/pugdog/hair_pug dog.png", 96, 84, [](Pic& p) {
        for (int k = -3; k <= 3; ++k) drawDirt(p, Dirt::Tuft, {48 + k * 9.0, 40}, 70, hex("#d9b27a"));
    });
    r.png("carescene/lola/horn_pony.png", 56, 96, [](Pic& p) {
        p.polyPath({{10, 8}, {46, 8}, {28, 92}});
        p.fillVGradient(hex("#fff3a8"), hex("#ffb84a"), 92, 8, true);
        p.stroke(hex("#c98a20"), 3);
        for (int k = 0; k < 3; ++k) p.line(14 + k * 4, 24 + k * 20, 42 - k * 4, 34 + k * 20, pal::white, 3);
    });
    r.png("carescene/lola/pony_hair patch.png", 120, 110, [](Pic& p) {
        for (int k = -3; k <= 3; ++k) drawDirt(p, Dirt::Tuft, {60 + k * 12.0, 54}, 88, k % 2 ? look(6).accent : lighter(look(6).accent, 0.3));
    });
    r.particle("carescene/dryer.plist", stream(135, 180, 0.6, 20, 60, 0, 40, Rgba{0.9, 0.9, 1, 0.5}, Rgba{1, 1, 1, 0}), 32, 32, dotTexture);
    r.particle("carescene/hairparticle.plist", stream(90, 110, 0.8, 14, 10, -420, 50, Rgba{1, 1, 1, 1}, Rgba{1, 1, 1, 0.6}), 16, 32, hairStrand);

    // Buddy's germ close-up: germs jump between y 155 and 417 across x 117 to
    // 378; the hair at (255.7, 168.9) hides them at the bottom of each jump.
    r.png("germsminigame/JumpingInsect_minigame_bg.png", 510, 560, [](Pic& p) {
        p.circlePath(255, 280, 250);
        p.fillRadial(hex("#fff3dd"), hex("#e6b779"), 240, 330, 260, true);
        p.stroke(pal::orange, 12);
        p.circlePath(255, 280, 250);
        p.stroke(darker(pal::orange, 0.4), 3);
        p.ellipse(170, 420, 60, 30, Rgba{1, 1, 1, 0.5}, 0);
    });
    r.png("germsminigame/JumpingInsect_hair.png", 470, 210, [](Pic& p) {
        Rng rng(6);
        for (int k = 0; k < 70; ++k) {
            double x = rng.range(10, 460), h = rng.range(110, 200);
            p.newPath();
            p.moveTo(x, 0);
            p.curveTo(x + rng.range(-20, 20), h * 0.5, x + rng.range(-30, 30), h * 0.8, x + rng.range(-25, 25), h);
            Rgba c = k % 3 ? hex("#c98a4a") : hex("#e6b779");
            p.stroke(withAlpha(darker(c, 0.3), 1), 11);
            p.newPath();
            p.moveTo(x, 0);
            p.curveTo(x + 0, h * 0.5, x + 0, h * 0.8, x, h);
        }
        for (int k = 0; k < 70; ++k) {
            double x = 10 + k * 6.5, h = 140 + 50 * std::sin(k * 0.9);
            p.newPath();
            p.moveTo(x, 0);
            p.curveTo(x - 10, h * 0.5, x + 12, h * 0.8, x - 6, h);
            p.stroke(k % 3 ? hex("#d9a060") : hex("#eec48a"), 8);
        }
    });
    for (int i = 1; i <= 4; ++i) {
        r.png(fmt("germsminigame/germs/level 5_mini game_germ%d.png", i), 96, 100, [i](Pic& p) { drawGerm(p, i, {48, 46}, 86); });
        r.png(fmt("germsminigame/germsdie/germ%d_die sprite.png", i), 100, 100, [i](Pic& p) { drawGerm(p, i, {50, 50}, 90, true); });
    }
    r.png("germsminigame/magnifying_tool.png", 140, 150, [](Pic& p) { drawTool(p, Tool::Magnifier, {64, 76}, 140); });

    // Sammy's ear: germs in the right ear at (354.9, 250.5) of his head.
    r.png("carescene/panda/earminigame/germs in ear.png", 76, 66, [](Pic& p) {
        drawGerm(p, 1, {24, 22}, 34);
        drawGerm(p, 2, {52, 26}, 30);
        drawGerm(p, 4, {38, 46}, 28);
    });
    r.png("carescene/panda/earminigame/cotton_in ear.png", 62, 52, [](Pic& p) {
        p.blobPath({{8, 24}, {22, 6}, {44, 8}, {56, 26}, {46, 44}, {20, 44}});
        p.fillOutlineWith(pal::white, hex("#b9c9d9"), 3);
    });
    // The torch's beam test point is the 50 x 50 square at (42, 135).
    r.png("carescene/panda/earminigame/torch_On.png", 150, 200, [](Pic& p) {
        p.polyPath({{62, 112}, {84, 128}, {40, 186}, {4, 150}});
        p.fillVGradient(Rgba{1, 0.95, 0.5, 0.75}, Rgba{1, 0.95, 0.5, 0.1}, 128, 186);
        drawTool(p, Tool::Torch, {100, 66}, 130, 40);
    });
    // The lens: its 161 x 161 window starts 10 points in from its lower-left corner.
    r.png("carescene/panda/earminigame/circle.png", 181, 181, [](Pic& p) {
        p.circlePath(90.5, 90.5, 84);
        p.stroke(hex("#3fa9e8"), 12);
        p.circlePath(90.5, 90.5, 84);
        p.stroke(pal::white, 3);
        p.ellipse(52, 128, 20, 10, Rgba{1, 1, 1, 0.5}, 0);
    });
    r.jpg("carescene/panda/earminigame/ear-minigame_bg.jpg", 640, 960, [](Pic& p) {
        p.paint(hex("#1b3550"));
        p.circlePath(320, 480, 420);
        p.fillRadial(hex("#3d7aa8"), hex("#1b3550"), 320, 480, 420);
        // the ear canal in X-ray blue
        for (int k = 0; k < 5; ++k) {
            p.newPath();
            p.moveTo(80 + k * 30, 120);
            p.curveTo(200 + k * 20, 400, 100 + k * 40, 650, 320 + k * 30, 860);
            p.stroke(withAlpha(hex("#9fd8ff"), 0.25 + k * 0.08), 26 - k * 3);
        }
        Rng rng(17);
        for (int k = 0; k < 40; ++k) p.circle(rng.range(0, 640), rng.range(0, 960), rng.range(2, 6), Rgba{0.8, 0.95, 1, 0.25}, 0);
    });
    r.png("carescene/panda/earminigame/germ/1.png", 92, 96, [](Pic& p) { drawGerm(p, 2, {46, 44}, 80); });
    r.png("carescene/panda/earminigame/deadgerm/1.png", 96, 96, [](Pic& p) { drawGerm(p, 2, {48, 48}, 86, true); });
}

}  // namespace gen
