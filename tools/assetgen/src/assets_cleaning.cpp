// The cleaning stage: backdrops, the kit's top-bar pieces, tools, pests and dirt.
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

void clinicRoom(Pic& p) {
    roomBackground(p, hex("#cdeeff"), hex("#b5e3ff"), hex("#f6dcb4"), 230, 31);
    // a window and a poster above the patient
    p.roundRect(40, 560, 150, 170, 14, hex("#fff6df"), 5);
    p.roundRect(54, 574, 122, 142, 8, hex("#9fe2ff"), 0);
    cloud(p, 110, 650, 0.45);
    p.line(115, 574, 115, 716, hex("#fff6df"), 6);
    p.roundRect(470, 580, 120, 140, 14, pal::white, 4);
    p.roundRect(512, 610, 36, 80, 4, pal::red, 0);
    p.roundRect(490, 632, 80, 36, 4, pal::red, 0);
    p.heartPath(530, 280, 26);
    p.fill(withAlpha(pal::pink, 0.5));
}

void garden(Pic& p) {
    skyGradient(p, hex("#9fe2ff"), hex("#e9f9ff"));
    cloud(p, 120, 860, 0.9);
    cloud(p, 500, 820, 0.7);
    // a picket fence and flowers
    for (double x = 10; x < 640; x += 52) {
        p.polyPath({{x, 260}, {x + 36, 260}, {x + 36, 430}, {x + 18, 450}, {x, 430}});
        p.fillOutline(hex("#fff6df"), 4);
    }
    p.roundRect(-10, 330, 660, 18, 6, hex("#fff6df"), 4);
    hills(p, 230, hex("#9ee37d"), hex("#7ed957"));
    Rng rng(4);
    Rgba fl[4] = {pal::pink, pal::sun, pal::coral, pal::lavender};
    for (int k = 0; k < 24; ++k) {
        double x = rng.range(10, 630), y = rng.range(30, 230);
        Rgba c = fl[k % 4];
        for (int a = 0; a < 5; ++a) p.circle(x + std::cos(a * 1.2566) * 8, y + std::sin(a * 1.2566) * 8, 6, c, 0);
        p.circle(x, y, 5, pal::sun, 0);
    }
}

// The kit's progress bar: the frame stands upright in its own space and the
// game turns it a quarter turn; the fill starts at (23, 18.6) and grows up.
void barFrame(Pic& p) {
    p.roundRect(3, 3, 40, 254, 20, hex("#7a55b0"), 4);
    p.roundRect(8, 16, 30, 228, 14, hex("#3a2a55"), 0);
    p.starPath(23, 250, 12, 5, 5);
    p.fill(pal::sun);
}
void barFill(Pic& p) {
    p.roundRectPath(1, 0, 28, p.h(), 12);
    p.fillVGradient(hex("#ffe066"), hex("#7ed957"), p.h(), 0, true);
    p.stroke(withAlpha(hex("#3a8a2a"), 0.6), 2);
    p.roundRect(6, 4, 6, p.h() - 8.0, 3, Rgba{1, 1, 1, 0.45}, 0);
}

// Scissors frame: blades from the pivot (62, 45) up to the tip at (25, 92),
// where the game's cutting point sits.
void scissorsFrame(Pic& p, bool open) {
    double spread = open ? 14 : 2;
    Vec piv{62, 45};
    for (int side = -1; side <= 1; side += 2) {
        p.save();
        p.translate(piv.x, piv.y);
        p.rotateDeg(125 - 90 + side * spread);
        p.blobPath({{-7, 0}, {7, 0}, {4, 42}, {0, 60}, {-4, 42}});
        p.fillVGradient(pal::white, hex("#c9d3dd"), 60, 0, true);
        p.stroke(hex("#6f7a88"), 3);
        p.restore();
    }
    for (int side = -1; side <= 1; side += 2) {
        p.save();
        p.translate(piv.x, piv.y);
        p.rotateDeg(-55 - 90 + side * (open ? 20 : 8));
        p.roundRect(-4, 0, 8, 20, 3, pal::coral, 0);
        p.circlePath(0, 32, 14);
        p.fill(side < 0 ? pal::coral : pal::pink, true);
        p.stroke(darker(pal::coral, 0.4), 4);
        p.circlePath(0, 32, 7);
        p.clearPath();
        p.restore();
    }
    p.circle(piv.x, piv.y, 5, hex("#8a95a3"), 2);
}

void shirtOver(Pic& p, Vec torsoC, double rx, double ry, Rgba col, uint32_t seed) {
    // a T-shirt over the torso, with mud on it
    p.newPath();
    p.moveTo(torsoC.x - rx * 0.55, torsoC.y + ry * 0.95);
    p.lineTo(torsoC.x - rx * 1.05, torsoC.y + ry * 0.6);
    p.lineTo(torsoC.x - rx * 1.15, torsoC.y + ry * 0.1);
    p.lineTo(torsoC.x - rx * 0.8, torsoC.y + ry * 0.05);
    p.lineTo(torsoC.x - rx * 0.8, torsoC.y - ry * 0.85);
    p.curveTo(torsoC.x - rx * 0.3, torsoC.y - ry * 0.98, torsoC.x + rx * 0.3, torsoC.y - ry * 0.98, torsoC.x + rx * 0.8, torsoC.y - ry * 0.85);
    p.lineTo(torsoC.x + rx * 0.8, torsoC.y + ry * 0.05);
    p.lineTo(torsoC.x + rx * 1.15, torsoC.y + ry * 0.1);
    p.lineTo(torsoC.x + rx * 1.05, torsoC.y + ry * 0.6);
    p.lineTo(torsoC.x + rx * 0.55, torsoC.y + ry * 0.95);
    p.curveTo(torsoC.x + rx * 0.2, torsoC.y + ry * 0.8, torsoC.x - rx * 0.2, torsoC.y + ry * 0.8, torsoC.x - rx * 0.55, torsoC.y + ry * 0.95);
    p.close();
    p.fillVGradient(lighter(col, 0.2), col, torsoC.y + ry, torsoC.y - ry, true);
    p.stroke(darker(col, 0.4), 4);
    Rng rng(seed);
    for (int k = 0; k < 5; ++k)
        drawDirt(p, Dirt::Mud, {torsoC.x + rng.range(-rx * 0.6, rx * 0.6), torsoC.y + rng.range(-ry * 0.6, ry * 0.5)}, rng.range(28, 42), kNoTint, seed + k);
}

void crumpledShirt(Pic& p, Rgba col) {
    p.blobPath({{10, 30}, {30, 8}, {60, 14}, {95, 6}, {104, 36}, {92, 62}, {60, 74}, {24, 66}});
    p.fillOutline(col, 4);
    drawDirt(p, Dirt::Mud, {40, 40}, 26, kNoTint, 2);
    drawDirt(p, Dirt::Mud, {78, 30}, 20, kNoTint, 5);
}

Frame frame(const std::string& name, int w, int h, Drawer d) { return Frame{name, w, h, std::move(d)}; }

std::vector<PlistValue> burst(double lifespan, double speed, double size, double endSize, int count) {
    return {integer("maxParticles", count), real("duration", 0.25), integer("emitterMode", 0),
            real("particleLifespan", lifespan), real("particleLifespanVariance", lifespan * 0.3),
            real("angle", 90), real("angleVariance", 360), real("speed", speed), real("speedVariance", speed * 0.35),
            real("gravityx", 0), real("gravityy", -180), real("startParticleSize", size), real("startParticleSizeVariance", size * 0.3),
            real("finishParticleSize", endSize), real("startColorRed", 1), real("startColorGreen", 0.85), real("startColorBlue", 0.3),
            real("startColorAlpha", 1), real("finishColorRed", 1), real("finishColorGreen", 0.5), real("finishColorBlue", 0.8),
            real("finishColorAlpha", 0), real("emissionRate", count / 0.25), real("sourcePositionVariancex", 10),
            real("sourcePositionVariancey", 10), real("rotationStart", 0), real("rotationEnd", 180), real("rotationEndVariance", 180),
            integer("blendFuncSource", 770), integer("blendFuncDestination", 1)};
}

}  // namespace

void starTexture(Pic& p) {
    p.softDot(p.w() / 2.0, p.h() / 2.0, p.w() / 2.0, Rgba{1, 1, 1, 0.45});
    p.starPath(p.w() / 2.0, p.h() / 2.0, p.w() * 0.46, p.w() * 0.2, 5);
    p.fill(pal::white);
}
void dotTexture(Pic& p) { p.softDot(p.w() / 2.0, p.h() / 2.0, p.w() / 2.0, pal::white); }
std::vector<PlistValue> burstParticle(double lifespan, double speed, double size, double endSize, int count) {
    return burst(lifespan, speed, size, endSize, count);
}

void registerCleaning(Registry& r) {
    r.jpg("cleaningscene/bg.jpg", 640, 960, clinicRoom);
    r.jpg("cleaningscene/smalldog/bg.jpg", 640, 960, garden);
    // The scenes centre this arrow on its target, so it is drawn in the upper half only, its tip 18 points
    // above the centre: it points down at the target and leaves the target itself in view.
    r.png("cleaningscene/arrow_icon.png", 56, 144, [](Pic& p) { hintArrow(p, 28, 72 + 18 + 0.45 * 56, 56); });
    r.png("carescene/arrow_icon.png", 56, 64, [](Pic& p) { hintArrow(p, 28, 32, 60, pal::orange); });
    r.png("cleaningscene/bar/1.png", 46, 260, barFrame);
    r.png("cleaningscene/bar/2.png", 30, 223, barFill);
    r.png("cleaningscene/nextbtn.png", 100, 100, [](Pic& p) { roundButton(p, pal::green, Icon::Next); });
    r.png("cleaningscene/luna/tick icon.png", 44, 44, [](Pic& p) { tickMark(p, 22, 22, 19); });

    // Tool shelves along the bottom edge; the panels sit on them at y 60 to 100.
    r.png("cleaningscene/trixie/tray_cleaning.png", 640, 180, [](Pic& p) {
        p.roundRect(-10, -20, 660, 170, 30, pal::wood, 5);
        p.roundRect(-10, 120, 660, 30, 14, lighter(pal::wood, 0.2), 4);
        for (double x = 40; x < 640; x += 140) p.circle(x, 40, 6, darker(pal::wood, 0.2), 0);
    });
    r.png("cleaningscene/turtle/tray.png", 640, 170, [](Pic& p) {
        p.roundRect(-10, -20, 660, 160, 30, hex("#8fd3ff"), 5);
        p.roundRect(-10, 110, 660, 30, 14, hex("#bfe6ff"), 4);
        for (double x = 30; x < 640; x += 60) p.circle(x, 50, 5, Rgba{1, 1, 1, 0.6}, 0);
    });
    r.png("cleaningscene/tray.png", 150, 90, [](Pic& p) {
        // a plate; the item put on it lies at (0.75 w, 0.5 h)
        p.ellipse(75, 42, 72, 36, pal::white, 4);
        p.ellipse(75, 44, 52, 24, hex("#eaf6ff"), 3);
        p.ellipse(75, 44, 60, 30, Rgba{0, 0, 0, 0}, 0);
    });

    // Panels: a tool on a card, about a child's finger and a half wide.
    struct P { const char* path; Tool t; Rgba c; double rot; double sc; };
    for (P q : {P{"cleaningscene/luna/gloves_panel.png", Tool::Gloves, pal::sky, 0, 0.72},
                P{"cleaningscene/luna/scissor_panel.png", Tool::ScissorsOpen, pal::pink, -40, 0.8},
                P{"cleaningscene/lola/nail plucker_panel.png", Tool::GlassPlucker, pal::lavender, -35, 0.7},
                P{"cleaningscene/panda/shaver_panel.png", Tool::Shaver, pal::mint, -60, 0.75},
                P{"cleaningscene/pugdog/Insect plucker_panel.png", Tool::GlassPlucker, pal::sun, -35, 0.7},
                P{"cleaningscene/pugdog/hair shaver_panel.png", Tool::Shaver, pal::lavender, -60, 0.75},
                P{"cleaningscene/smalldog/plucker_golden_panel.png", Tool::GoldenPlucker, pal::orange, 10, 0.95},
                P{"cleaningscene/smalldog/towel_dirt_panel.png", Tool::Towel, pal::mint, 0, 0.75},
                P{"cleaningscene/turtle/hammer_panel.png", Tool::Hammer, pal::coral, -50, 0.75},
                P{"cleaningscene/turtle/panel_tissuebox.png", Tool::TissueBox, pal::sky, 0, 0.72},
                P{"cleaningscene/turtle/panel_tissuebox_empty.png", Tool::TissueBoxEmpty, pal::sky, 0, 0.72}})
        r.png(q.path, 180, 120, [q](Pic& p) { toolPanel(p, q.t, q.c, q.sc, q.rot); });
    r.png("cleaningscene/tissue box_filled.png", 160, 120, [](Pic& p) { drawTool(p, Tool::TissueBox, {80, 50}, 120); });
    r.png("cleaningscene/tissue box_empty.png", 160, 120, [](Pic& p) { drawTool(p, Tool::TissueBoxEmpty, {80, 50}, 120); });
    r.png("cleaningscene/tissue paper_picked.png", 100, 100, [](Pic& p) { drawTool(p, Tool::Tissue, {50, 50}, 90); });
    r.png("cleaningscene/towel.png", 150, 110, [](Pic& p) { drawTool(p, Tool::TowelInUse, {75, 55}, 150); });

    // Tools in the hand.
    r.png("cleaningscene/luna/gloves big_1.png", 120, 120, [](Pic& p) { drawTool(p, Tool::Gloves, {64, 56}, 120); });
    r.png("cleaningscene/luna/gloves big_2.png", 120, 120, [](Pic& p) { drawTool(p, Tool::GlovesHolding, {70, 52}, 120); });
    r.sheet("cleaningscene/luna/scissoranimation.plist",
            {frame("scissor big_1.png", 110, 120, [](Pic& p) { scissorsFrame(p, true); }),
             frame("scissor big_2.png", 110, 120, [](Pic& p) { scissorsFrame(p, false); })});
    // Buddy's pliers: the tip at (0.4 w, 0.85 h); Sandy's and Sammy's grip 35 left
    // of and 40 above the centre.
    r.png("cleaningscene/kantaplucker.png", 130, 150, [](Pic& p) { drawTool(p, Tool::Plucker, {70, 66}, 150); });
    r.png("cleaningscene/kantaplucker2.png", 130, 150, [](Pic& p) {
        drawTool(p, Tool::Plucker, {70, 66}, 150);
        drawDirt(p, Dirt::Thorn, {40, 124}, 40);
    });
    r.png("cleaningscene/turtle/wood_plucker2.png", 130, 150, [](Pic& p) {
        drawTool(p, Tool::Plucker, {70, 66}, 150);
        drawDirt(p, Dirt::Splinter, {36, 122}, 46);
    });
    r.png("cleaningscene/kanta.png", 40, 70, [](Pic& p) { drawDirt(p, Dirt::Thorn, {20, 35}, 70); });
    // Glass plucker: tweezers upright, tips at the top where the game grips (80 above the finger).
    r.png("cleaningscene/pugdog/tools medkit_glass plucker A.png", 60, 190, [](Pic& p) { drawTool(p, Tool::GlassPlucker, {30, 95}, 160); });
    r.png("cleaningscene/pugdog/tools medkit_glass plucker B.png", 60, 190, [](Pic& p) { drawTool(p, Tool::GlassPluckerShut, {30, 95}, 160); });
    r.png("cleaningscene/pugdog/tools medkit_glass.png", 50, 70, [](Pic& p) { drawDirt(p, Dirt::Shard, {25, 35}, 70); });
    r.png("cleaningscene/pugdog/tools medkit_device.png", 150, 170, [](Pic& p) { drawTool(p, Tool::Phone, {75, 85}, 150); });
    r.png("cleaningscene/pugdog/tools medkit_shake your device.png", 440, 96, [](Pic& p) {
        p.roundRect(6, 8, 428, 80, 38, pal::coral, 4);
        label(p, "Shake your phone!", 220, 48, 42, 400);
    });
    // The shaver's blade shaves 25 left of and 75 above the finger, and runs down to (50, 0), where
    // its hair flakes come out.
    r.png("cleaningscene/pugdog/shaver.png", 90, 180, [](Pic& p) { drawTool(p, Tool::Shaver, {45, 90}, 150); });
    // Sandy's hammer swings on the bottom of its handle, which the scene puts at (246.64, 492.89); upright
    // at the end of the swing, its head (y 190 to 236 here, 683 to 729 on screen) strikes the bucket's
    // rim band (685 to 715), clear above her eyes.
    r.png("cleaningscene/turtle/hammer.png", 110, 240, [](Pic& p) {
        p.roundRect(47, 4, 16, 196, 7, pal::wood, 3.5);
        p.roundRect(45, 4, 20, 40, 8, pal::coral, 3.5);
        p.roundRect(9, 190, 92, 46, 12, hex("#9aa6b8"), 4);
        p.roundRect(9, 190, 16, 46, 5, hex("#7d889b"), 0);
        p.roundRect(85, 190, 16, 46, 5, hex("#7d889b"), 0);
        p.gloss(18, 214, 74, 16, 7, 0.5);
    });
    r.png("cleaningscene/turtle/hand.png", 80, 92, [](Pic& p) { handPointer(p, 0); });
    r.png("cleaningscene/hand_for cream.png", 80, 92, [](Pic& p) { handPointer(p, 10); });

    // Pests.
    r.sheet("cleaningscene/beesheet.plist", {frame("beef1.png", 90, 80, [](Pic& p) { drawBug(p, Bug::Bee, {48, 36}, 80, 0); }),
                                             frame("beef2.png", 90, 80, [](Pic& p) { drawBug(p, Bug::Bee, {48, 36}, 80, 1); })});
    r.sheet("cleaningscene/luna/blackbeeanimation.plist",
            {frame("black bee_f1.png", 90, 80, [](Pic& p) { drawBug(p, Bug::BlackBee, {48, 36}, 80, 0); }),
             frame("black bee_f2.png", 90, 80, [](Pic& p) { drawBug(p, Bug::BlackBee, {48, 36}, 80, 1); })});
    r.sheet("cleaningscene/lola/purplebeeflyanimtion.plist",
            {frame("fly_frame_1.png", 90, 80, [](Pic& p) { drawBug(p, Bug::PurpleBee, {48, 36}, 80, 0); }),
             frame("fly_frame_2.png", 90, 80, [](Pic& p) { drawBug(p, Bug::PurpleBee, {48, 36}, 80, 1); })});
    {
        std::vector<Frame> fr;
        for (int i = 1; i <= 4; ++i)
            fr.push_back(frame(fmt("Insects_spider_animation000%d.png", i), 90, 90, [i](Pic& p) { drawBug(p, Bug::Spider, {45, 42}, 80, i); }));
        r.sheet("cleaningscene/panda/spiders/spideranimation.plist", fr);
    }
    r.png("cleaningscene/panda/spiders/spider.png", 90, 90, [](Pic& p) { drawBug(p, Bug::Spider, {45, 42}, 80, 0); });
    r.png("cleaningscene/panda/spiders/spider_white line.png", 6, 640, [](Pic& p) { drawThread(p, 3, 0, 640); });
    r.png("cleaningscene/texture.png", 64, 64, [](Pic& p) { p.softDot(32, 32, 31, Rgba{1, 1, 1, 0.9}); });

    // Dirt, sweets, hair and splinters.
    for (int i = 1; i <= 4; ++i) r.png(fmt("cleaningscene/luna/candy_%d.png", i), 72, 56, [i](Pic& p) { drawCandy(p, i, {36, 28}, 62); });
    for (int i = 1; i <= 4; ++i) r.png(fmt("cleaningscene/lola/leaf_%d.png", i), 64, 64, [i](Pic& p) { drawLeaf(p, i, {32, 32}, 56); });
    for (int i = 1; i <= 3; ++i) {
        Dirt d = i == 1 ? Dirt::Paint1 : i == 2 ? Dirt::Paint2 : Dirt::Paint3;
        r.png(fmt("cleaningscene/trixie/trixie_paint_%d.png", i), 84, 72, [d, i](Pic& p) { drawDirt(p, d, {42, 36}, 60, kNoTint, i); });
        r.png(fmt("cleaningscene/luna/mud/mud_%d.png", i), 110, 90, [i](Pic& p) { drawDirt(p, Dirt::Mud, {55, 45}, 78, kNoTint, 10 + i); });
    }
    r.png("cleaningscene/trixie/hair piece.png", 54, 64, [](Pic& p) { drawDirt(p, Dirt::Tuft, {27, 32}, 60, look(1).dark); });
    r.png("cleaningscene/luna/hair piece_luna.png", 54, 64, [](Pic& p) { drawDirt(p, Dirt::Tuft, {27, 32}, 60, look(2).dark); });
    r.png("cleaningscene/lola/hair piece_pony.png", 54, 64, [](Pic& p) { drawDirt(p, Dirt::Tuft, {27, 32}, 60, look(6).accent); });
    r.png("cleaningscene/pugdog/hair.png", 74, 90, [](Pic& p) { drawDirt(p, Dirt::Tuft, {37, 45}, 84, hex("#d9b27a")); });
    r.png("cleaningscene/panda/Hair Panda_1.png", 74, 86, [](Pic& p) { drawDirt(p, Dirt::TuftDark, {37, 43}, 80); });
    r.png("cleaningscene/panda/Hair Panda_2.png", 74, 86, [](Pic& p) { drawDirt(p, Dirt::TuftWhite, {37, 43}, 80); });
    r.png("cleaningscene/lola/nail_pony.png", 36, 64, [](Pic& p) { drawDirt(p, Dirt::Nail, {18, 32}, 60); });
    r.png("cleaningscene/turtle/wood piece_turtle.png", 44, 84, [](Pic& p) { drawDirt(p, Dirt::Splinter, {22, 42}, 80); });
    r.png("cleaningscene/wound.png", 84, 60, [](Pic& p) { drawDirt(p, Dirt::Wound, {42, 30}, 100); });
    r.png("cleaningscene/smalldog/bees_wound.png", 52, 52, [](Pic& p) { drawDirt(p, Dirt::Sting, {26, 26}, 90); });
    r.png("cleaningscene/dust.png", 420, 520, [](Pic& p) { p.ellipse(210, 260, 200, 250, Rgba{1, 1, 1, 0.08}, 0); });

    // Laundry basket, at (93, 155.6) on screen; the back and front share the place.
    r.png("cleaningscene/luna/basket_02.png", 180, 160, [](Pic& p) { drawBasket(p, 10, 10, 160, 140, false); });
    r.png("cleaningscene/luna/basket_01.png", 180, 160, [](Pic& p) { drawBasket(p, 10, 10, 160, 140, true); });
    r.png("cleaningscene/luna/shirt dirty_in basket.png", 112, 80, [](Pic& p) { crumpledShirt(p, pal::sky); });
    r.png("cleaningscene/trixie/shirt dirty_in basket.png", 112, 80, [](Pic& p) { crumpledShirt(p, pal::pink); });
    // Trixie's shirt, centred at (241.5, 211.5) on her body, drawn over the torso
    // and cut away where the head is.
    r.png("cleaningscene/trixie/dirst shirt_trixie.png", 300, 360, [](Pic& p) {
        parentSpace(p, {241.5, 211.5});
        shirtOver(p, {241.5, 120}, 120, 112, pal::pink, 3);
        p.ellipsePath(241.5, 396.7, 178, 158);
        p.clearPath();
    });
    // Luna's shirt on her torso at (175.7, 144.8).
    r.png("cleaningscene/luna/dirty shirt_luna.png", 300, 220, [](Pic& p) {
        parentSpace(p, {175.7, 144.8});
        shirtOver(p, {170, 120}, 130, 92, pal::sky, 7);
    });
    // Lola's vest on her body at (177.6, 160.8), kept below her chin.
    r.png("cleaningscene/lola/dirty shirt_pony.png", 240, 200, [](Pic& p) {
        parentSpace(p, {177.6, 160.8});
        shirtOver(p, {180, 130}, 95, 80, pal::sun, 9);
        p.ellipsePath(207, 181.6 + 191.2 - 80, 100, 72);
        p.clearPath();
    });
    // Buddy's muddy coat at (221, 292.9) of his body; the eyes at (215.6, 401.8) stay clear.
    r.png("cleaningscene/smalldog/dirt_cleaning_buddy.png", 360, 320, [](Pic& p) {
        parentSpace(p, {221, 292.9});
        Vec spots[7] = {{120, 330}, {330, 330}, {170, 230}, {300, 200}, {215, 160}, {110, 190}, {350, 270}};
        for (int k = 0; k < 7; ++k) drawDirt(p, Dirt::Mud, spots[k], 44 + (k % 3) * 8, kNoTint, 20 + k);
    });
    // Honey over Buddy, at (312.9, 484) on screen at 0.9: a drip from the top of
    // his head down his right side, covering both hint arrows.
    r.png("cleaningscene/smalldog/honey.png", 320, 440, [](Pic& p) {
        // In picture points his eyes are at x 60 to 245, y 250 to 330: the honey
        // pools on top of his head and runs down his right side, past the eyes.
        Rgba h = hex("#ffb52e", 0.88);
        p.blobPath({{40, 380}, {120, 425}, {230, 428}, {300, 395}, {305, 330}, {292, 230}, {300, 120}, {292, 20}, {262, 6},
                    {248, 80}, {256, 200}, {250, 318}, {200, 340}, {120, 338}, {50, 340}});
        p.fillOutlineWith(h, hex("#d98a10"), 4);
        for (int k = 0; k < 4; ++k) p.ellipse(70 + k * 48, 338 - (k % 2) * 8, 9, 16, h, 0);
        p.ellipse(130, 400, 46, 12, Rgba{1, 1, 1, 0.45}, 0);
        p.ellipse(276, 200, 8, 40, Rgba{1, 1, 1, 0.35}, 0);
    });
    // Sandy's bucket at (215, 161.5) of her head, sitting upside down over the
    // top of her head (its rim above her eyes at y 194).
    for (int i = 1; i <= 3; ++i)
        r.png(fmt("cleaningscene/turtle/bucket/%d.png", i), 320, 410, [i](Pic& p) {
            parentSpace(p, {215, 161.5});
            Rgba b = hex("#5aa8ff");
            p.newPath();
            p.moveTo(100, 250); p.lineTo(150, 360); p.lineTo(330, 360); p.lineTo(380, 250);
            p.close();
            p.fillVGradient(lighter(b, 0.25), b, 360, 250, true);
            p.stroke(darker(b, 0.4), 5);
            p.roundRect(92, 232, 296, 28, 12, lighter(b, 0.1), 5);
            p.roundRect(150, 290, 30, 60, 10, Rgba{1, 1, 1, 0.35}, 0);
            if (i >= 2) {
                p.newPath();
                p.moveTo(230, 360); p.lineTo(248, 320); p.lineTo(228, 290); p.lineTo(252, 258);
                p.stroke(hex("#1f3f70"), 5);
            }
            if (i >= 3) {
                p.newPath();
                p.moveTo(300, 360); p.lineTo(288, 318); p.lineTo(316, 286); p.lineTo(300, 258);
                p.moveTo(170, 250); p.lineTo(188, 290); p.lineTo(168, 320);
                p.stroke(hex("#1f3f70"), 5);
                p.polyPath({{330, 360}, {380, 250}, {350, 250}, {318, 320}});
                p.clearPath();
            }
        });

    // Particle bursts of the cleaning scenes.
    r.particle("cleaningscene/pugdog/choclateparticle.plist", burst(0.7, 160, 10, 25, 40), 32, 32, dotTexture);
    r.particle("cleaningscene/pugdog/starparticle.plist", burst(0.7, 180, 5, 15, 40), 32, 32, starTexture);
}

}  // namespace gen
