// The patients' figure pictures and face parts, for every scene that shows them.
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

// Closed eyes are placed a few points left of and above the eye centre in the
// scenes ((234.9, 395.8) against (241.5, 391.7) for Trixie), so the lids are
// drawn that much right and down of the picture centre.
const Vec kLidShift{4, -4};


void registerFaceParts(Registry& r) {
    for (int i = 1; i <= 7; ++i) {
        r.png(fmt("character/eyes/%d.png", i), closedEyesW(i, 1), closedEyesH(i, 1), [i](Pic& p) {
            drawClosedEyes(p, i, p.centre() + kLidShift, 1.0);
        });
        const Look& L = look(i);
        int pw = static_cast<int>(2 * (L.eyeX + 24)), ph = 56;
        r.png(fmt("character/eyeballs/%d/eyeballs.png", i), pw, ph, [i](Pic& p) { drawPupils(p, i, p.centre(), 1.0); });
        r.png(fmt("character/lips/%d/1.png", i), 130, 90, [i](Pic& p) { drawMouth(p, i, p.centre(), 1.0, Mouth::Normal); });
        r.png(fmt("character/lips/%d/2.png", i), 130, 90, [i](Pic& p) { drawMouth(p, i, p.centre(), 1.0, Mouth::Happy); });
    }
    // Pupil anchors: invisible points.
    auto dot = [](Pic&) {};
    r.png("character/eyeballs/dot.png", 4, 4, dot);
    r.png("BathScene/character/dot.png", 4, 4, dot);
    // Eye whites sit behind the eye holes; they are larger than the holes by the
    // offsets the scenes use (up to 13 points sideways, 9 up or down).
    r.jpg("character/eyeballs/eyeback.jpg", 240, 110, [](Pic& p) { drawEyeWhite(p, p.centre(), 240, 110, hex("#e9eef6")); });
    r.png("character/eyeballs/sandy_eyes white area.png", 210, 100, [](Pic& p) { drawEyeWhite(p, p.centre(), 210, 100, hex("#f4f7e8")); });
    // used at scale 1.1 in the scenes
    r.png("character/eyeballs/pony_eyes white area.png", 172, 82, [](Pic& p) { drawEyeWhite(p, p.centre(), 172, 82, hex("#f7eef6")); });
    r.jpg("character/eyeballs/sammy_eyes white area.jpg", 204, 92, [](Pic& p) { drawEyeWhite(p, p.centre(), 204, 92, hex("#eef0f6")); });
}

void registerFigures(Registry& r) {
    // Whole figures "character/%d.png" with eye holes and no mouth.
    // Trixie: eyes at (241.5, 391.7), shirt at (241.5, 211.5), sweets up to y 522.
    r.png("character/1.png", 480, 660, [](Pic& p) {
        drawBody(p, 1, {241.5, 208.3}, 0.85);
        p.ellipse(241.5, 226, 50, 30, look(1).fur, 0);
        drawHead(p, 1, {241.5, 391.7}, 1.0);
    });
    // Buddy: eyes at (215.6, 401.8), lips at (229.4, 251.9); thorns on screen reach
    // 125 .. 447 across, so the picture is 520 wide.
    r.png("character/3.png", 520, 640, [](Pic& p) {
        drawBody(p, 3, {215.6, 196.8}, 0.8);
        drawHead(p, 3, {215.6, 401.8}, 1.0);
    });
    // Max: eyes at (217.5, 496.5); 423 x 646 puts his closed eyes, placed at
    // (320.9, 646.4) on screen, onto the eye centre.
    r.png("character/4.png", 423, 646, [](Pic& p) {
        drawBody(p, 4, {217.5, 231.2}, 0.94);
        drawHead(p, 4, {217.5, 496.5}, 1.0);
        drawMouth(p, 4, {209.3, 325.7}, 1.0, Mouth::Normal);
    });
    // The others stand as in the dress-up scene.
    struct Whole { int i, w, h; Vec N; };
    for (Whole f : {Whole{2, 480, 664, {240, 243.5}}, Whole{5, 480, 640, {240, 243.5}}, Whole{6, 400, 600, {200, 181.6}},
                    Whole{7, 440, 560, {220, 213.6}}}) {
        r.png(fmt("character/%d.png", f.i), f.w, f.h, [f](Pic& p) {
            drawBody(p, f.i, f.N, 1.0);
            drawHead(p, f.i, headAnchorFromNeck(f.i, f.N, 1.0), 1.0);
        });
    }
    // Dress-up heads and bodies.
    for (int i = 1; i <= 7; ++i) {
        const HeadPic& H = headPic(i);
        r.png(fmt("dressupscene/character/%d/1.png", i), H.w, H.h, [i, H](Pic& p) {
            const Look& L = look(i);
            // The neck stub ends in a round, outlined bottom inside the picture: cut off by the picture's
            // edge it drew a hard line across the shirt.
            if (L.species != Species::Panda) {
                p.ellipsePath(H.A.x, 48, 58, 42);
                p.fillOutline(L.fur, 4);
            }
            drawHead(p, i, H.A, 1.0);
            if (i == 4) drawMouth(p, 4, H.lips, 1.0, Mouth::Normal);
        });
        const BodyPic& B = bodyPic(i);
        r.png(fmt("dressupscene/character/%d/2.png", i), B.w, B.h, [i, B](Pic& p) { drawBody(p, i, B.N, 1.0); });
    }
}

void registerBathFigures(Registry& r) {
    for (int i = 1; i <= 7; ++i) {
        const BathPic& b = bathPic(i);
        r.png(fmt("BathScene/character/%d.png", i), kBathW, kBathH, [i, b](Pic& p) {
            const Look& L = look(i);
            Vec N = {b.A.x, b.A.y - (headAnchorFromNeck(i, {0, 0}, kBathFace).y) - 0};
            // back of the tub
            p.ellipse(253.5, 250, 236, 46, hex("#e8f6ff"), 5);
            p.ellipse(253.5, 248, 214, 34, hex("#9fdcff"), 0);
            // the patient sits in the water: only the upper body shows
            p.save();
            p.clipRect(0, 240, kBathW, kBathH);
            drawBody(p, i, N, kBathFace);
            p.restore();
            // arms resting on the rim
            for (int side = -1; side <= 1; side += 2) {
                Rgba arm = L.species == Species::Panda ? L.dark : L.fur;
                p.ellipse(253.5 + side * 150, 256, 46, 26, arm, 4);
            }
            p.ellipse(N.x, N.y + 18 * kBathFace, 56 * kBathFace, 32 * kBathFace, L.species == Species::Panda ? pal::white : L.fur, 0);
            drawHead(p, i, b.A, kBathFace);
            if (i == 4) drawMouth(p, 4, b.mouth, kBathFace, Mouth::Normal);
            // front of the tub with foam on the water
            p.newPath();
            p.moveTo(20, 250);
            p.curveTo(30, 120, 60, 40, 140, 30);
            p.lineTo(367, 30);
            p.curveTo(447, 40, 477, 120, 487, 250);
            p.curveTo(400, 215, 107, 215, 20, 250);
            p.close();
            p.fillVGradient(pal::white, hex("#d9ecf8"), 250, 30, true);
            p.stroke(hex("#7aa7c9"), 5);
            p.roundRect(60, 2, 40, 36, 12, hex("#c9d3dd"), 4);
            p.roundRect(407, 2, 40, 36, 12, hex("#c9d3dd"), 4);
            p.newPath();
            p.moveTo(60, 150); p.curveTo(100, 130, 180, 120, 250, 120);
            p.stroke(Rgba{1, 1, 1, 0.8}, 8);
            Rng rng(40 + i);
            for (int k = 0; k < 16; ++k) drawBubble(p, {rng.range(30, 477), rng.range(236, 262)}, rng.range(12, 26));
            for (int k = 0; k < 5; ++k) p.heartPath(rng.range(120, 400), rng.range(80, 190), 12), p.fill(withAlpha(pal::pink, 0.6));
        });
        // Mouth pieces, shown at 0.95 (Sandy 0.9) in the bath; Lola's normal lips are
        // squeezed to 0.7 across, so hers is drawn wider.
        double xs = i == 6 ? 1.0 / 0.7 : 1.0;
        r.png(fmt("BathScene/character/lipsnormal%d.png", i), i == 6 ? 186 : 130, 90, [i, xs](Pic& p) { drawMouth(p, i, p.centre(), 1.0, Mouth::Normal, xs); });
        r.png(fmt("BathScene/character/lipsteeth%d.png", i), 130, 90, [i](Pic& p) { drawMouth(p, i, p.centre(), 1.1, Mouth::Teeth); });
        r.png(fmt("BathScene/expression/happy/%d.png", i), 150, 100, [i](Pic& p) {
            drawMouth(p, i, p.centre(), 1.15, Mouth::Happy);
            p.heartPath(18, 78, 9);
            p.fill(withAlpha(pal::pink, 0.8));
            p.heartPath(132, 78, 9);
            p.fill(withAlpha(pal::pink, 0.8));
        });
    }
    // Teeth dirt: placed at the centre of the teeth picture.
    auto teethDirt = [](Rgba c) {
        return [c](Pic& p) {
            Rng rng(9);
            for (int k = 0; k < 9; ++k) p.circle(rng.range(14, p.w() - 14.0), rng.range(10, p.h() - 10.0), rng.range(4, 8), withAlpha(c, 0.85), 0);
        };
    };
    r.png("BathScene/character/teethdirt.png", 84, 34, teethDirt(hex("#c8a24a")));
    r.png("BathScene/character/sandy_teeth dirt.png", 84, 34, teethDirt(hex("#7a9a3a")));
}

// Portrait cards for character selection and the unlock dialog.
// `eyes` lies halfway between the grid's and the unlock dialog's closed-eye points; `apart` is how far
// each of those points lies from it (x and y), so the lids can reach the eyes from either.
struct SelCard { int w, h; Vec eyes; double s; Rgba frame; Vec apart; };
const SelCard kSel[7] = {
    {180, 246, {87.4, 157.8}, 0.42, hex("#ffa23a"), {0.53, 10.68}},  // grid (87.93, 168.51), dialog (86.88, 147.15)
    {200, 266, {101.0, 190.3}, 0.42, hex("#8c95c4"), {3.5, 2.43}},   // grid (97.48, 187.87), dialog (104.47, 192.73)
    {180, 252, {87.5, 177.5}, 0.40, hex("#d9a06a"), {1.98, 4.05}},   // grid (89.51, 173.43), dialog (85.56, 181.54)
    {205, 282, {102.0, 201.4}, 0.40, hex("#c9a06a"), {2.53, 4.97}},  // grid (104.53, 206.40), dialog (99.46, 196.47)
    {180, 290, {85.0, 215.6}, 0.42, hex("#74d14c"), {0, 0}},
    {190, 282, {94.1, 206.2}, 0.44, hex("#ff8fc7"), {0, 0}},
    {200, 268, {101.0, 191.9}, 0.40, hex("#6c6c78"), {0, 0}},
};

void registerSelection(Registry& r) {
    for (int i = 1; i <= 7; ++i) {
        SelCard c = kSel[i - 1];
        r.png(fmt("selectionscene/%d.png", i), c.w, c.h, [i, c](Pic& p) {
            card(p, 6, 8, c.w - 12, c.h - 16, c.frame, 28, hex("#fffaf0"));
            p.save();
            p.roundRectPath(16, 18, c.w - 32, c.h - 36, 20);
            cairo_clip(p.cr());
            Rng rng(i * 3);
            confetti(p, rng, 8, 16, 40, c.w - 32, c.h - 60);
            Vec A{c.eyes.x, c.eyes.y};
            double up = headAnchorFromNeck(i, {0, 0}, c.s).y;
            Vec N{A.x, A.y - up};
            drawPatient(p, i, N, c.s, FaceOpts{Eyes::Open, true, true});
            p.restore();
            p.roundRect(20, 14, c.w - 40, 30, 12, c.frame, 3);
            label(p, patientName(i), c.w / 2.0, 29, 20, c.w - 50);
        });
        // Closed eyes drawn large enough for both places the scene uses: each lid reaches its eye from
        // the grid's point and from the dialog's, `apart` away from the drawn eyes on either side.
        int w = static_cast<int>(2 * (look(i).eyeX * c.s + look(i).eyeRx * c.s + 16 + c.apart.x));
        int h = static_cast<int>(2 * (look(i).eyeRy * c.s + 16 + c.apart.y));
        r.png(fmt("selectionscene/eyes/%d.png", i), w, h, [i, c](Pic& p) {
            const Look& L = look(i);
            Rgba lid = L.species == Species::Panda ? L.dark : (L.species == Species::Pug ? darker(L.fur, 0.3) : L.fur);
            for (int side = -1; side <= 1; side += 2) {
                p.ellipse(p.w() / 2.0 + side * L.eyeX * c.s, p.h() / 2.0, L.eyeRx * c.s + 12 + c.apart.x,
                          L.eyeRy * c.s + 12 + c.apart.y, lid, 0);
            }
            Rgba lash = L.species == Species::Panda ? hex("#b9b9c6") : hex("#3a2530");
            for (int side = -1; side <= 1; side += 2) {
                double cx = p.w() / 2.0 + side * L.eyeX * c.s, cy = p.h() / 2.0;
                p.newPath();
                cairo_arc_negative(p.cr(), cx, cy + 3, L.eyeRx * c.s, -0.3, M_PI + 0.3);
                p.stroke(lash, 3);
            }
        });
    }
}

// Torsos and close-ups of the cleaning and care scenes.
void torso(Pic& p, int patient) {
    // the head sits on (170.9, 201.5); front paws at (90.9, 28) and (246.6, 28)
    const Look& L = look(patient);
    Vec N{170.9, 201.5};
    for (int side = -1; side <= 1; side += 2) p.ellipse(N.x + side * 118, 70, 50, 54, L.fur, 5);
    p.ellipsePath(170, 112, 150, 100);
    p.fillVGradient(lighter(L.fur, 0.12), L.fur, 212, 12, true);
    p.stroke(withAlpha(darker(L.fur, 0.42), 1), 5);
    p.ellipse(170, 108, 80, 70, L.light, 0);
    if (patient == 1)
        for (int side = -1; side <= 1; side += 2)
            for (int k = 0; k < 2; ++k) {
                p.polyPath({{170 + side * 150.0, 130.0 - k * 34}, {170 + side * 150.0, 112.0 - k * 34}, {170 + side * 112.0, 121.0 - k * 34}});
                p.fill(L.dark);
            }
    for (double x : {90.9, 246.6}) {
        p.roundRect(x - 30, 22, 60, 110, 28, L.fur, 5);
        p.ellipse(x, 30, 40, 24, L.light, 4);
        for (int k = -1; k <= 1; k += 2) p.line(x + k * 11, 12, x + k * 11, 26, withAlpha(darker(L.fur, 0.42), 1), 3);
    }
}

void closeUpBody(Pic& p, int patient) {
    // the chest seen close, behind the two legs of the nail view
    const Look& L = look(patient);
    if (L.species == Species::Turtle) {
        p.ellipse(p.w() / 2.0, p.h() / 2.0 - 10, p.w() / 2.0 - 10, p.h() / 2.0 - 20, L.accent, 5);
        p.ellipse(p.w() / 2.0, p.h() / 2.0 - 20, p.w() / 2.0 - 60, p.h() / 2.0 - 50, hex("#ffe9a3"), 4);
        for (int k = -1; k <= 1; ++k) p.line(50, p.h() / 2.0 + k * 50 - 20, p.w() - 50.0, p.h() / 2.0 + k * 50 - 20, hex("#d6b05c"), 4);
        return;
    }
    p.ellipse(p.w() / 2.0, p.h() / 2.0 - 10, p.w() / 2.0 - 10, p.h() / 2.0 - 20, L.fur, 5);
    p.ellipse(p.w() / 2.0, p.h() / 2.0 - 20, p.w() / 2.0 - 70, p.h() / 2.0 - 50, L.light, 0);
    p.heartPath(p.w() / 2.0, p.h() / 2.0 + 10, 22);
    p.fill(withAlpha(pal::pink, 0.6));
}

void leg(Pic& p, int patient) {
    // a leg coming down to a round paw; the claws (children) sit along the paw's
    // bottom from x 5 to 160, y 0 to 37
    const Look& L = look(patient);
    Rgba c = L.species == Species::Turtle ? L.fur : L.fur;
    p.roundRect(42, 70, 84, p.h() - 60.0, 36, c, 5);
    // the paw's edge runs above the claw points so the claws peek out below it
    p.blobPath({{6, 56}, {26, 24}, {84, 16}, {142, 24}, {166, 50}, {152, 96}, {84, 110}, {18, 96}});
    p.fillOutline(c, 5);
    for (int k = 0; k < 3; ++k) p.line(45 + k * 40, 22, 48 + k * 40, 46, withAlpha(darker(c, 0.4), 1), 3);
}

}  // namespace

void registerPatients(Registry& r) {
    registerFaceParts(r);
    registerFigures(r);
    registerBathFigures(r);
    registerSelection(r);
    r.png("carescene/trixie/body_cleaning.png", 340, 240, [](Pic& p) { torso(p, 1); });
    r.png("cleaningscene/luna/body_cleaning.png", 340, 240, [](Pic& p) { torso(p, 2); });
    r.png("carescene/trixie/body_trixie.png", 380, 300, [](Pic& p) { closeUpBody(p, 1); });
    r.png("carescene/luna/body_luna.png", 380, 300, [](Pic& p) { closeUpBody(p, 2); });
    r.png("carescene/turtle/body_turtle.png", 380, 300, [](Pic& p) { closeUpBody(p, 5); });
    r.png("carescene/trixie/leg_trixie.png", 168, 210, [](Pic& p) { leg(p, 1); });
    r.png("carescene/luna/leg_luna.png", 168, 210, [](Pic& p) { leg(p, 2); });
    r.png("carescene/turtle/leg_turtle.png", 168, 210, [](Pic& p) { leg(p, 5); });
    r.png("carescene/turtle/nail_turtle.png", 26, 44, [](Pic& p) {
        p.blobPath({{4, 40}, {22, 40}, {19, 14}, {13, 2}, {7, 14}});
        p.fillOutlineWith(hex("#fff6e8"), hex("#b0a090"), 2.5);
    });
    // Buddy's own face parts in the cleaning and care scenes
    r.png("cleaningscene/smalldog/eyeclose.png", closedEyesW(3, 1), closedEyesH(3, 1), [](Pic& p) {
        // placed at (208, 411) against the eye centre (215.6, 401.8)
        drawClosedEyes(p, 3, p.centre() + Vec{7.6, -9.2}, 1.0);
    });
    r.png("cleaningscene/smalldog/level2_dog_pupils.png", 2 * (50 + 24), 56, [](Pic& p) { drawPupils(p, 3, p.centre(), 1.0); });
    r.png("cleaningscene/smalldog/level2_dog_face sad.png", 130, 90, [](Pic& p) { drawMouth(p, 3, p.centre(), 1.0, Mouth::Sad); });
    r.png("cleaningscene/smalldog/level2_dog_face happy.png", 130, 90, [](Pic& p) { drawMouth(p, 3, p.centre(), 1.0, Mouth::Happy); });
    // The hurt face at (207.8, 351.3): squeezed eyes over the eye holes at
    // (215.6, 401.8) and a wince at the lips' place (229.4, 251.9).
    r.png("cleaningscene/smalldog/level2_dog_face hurt.png", 240, 270, [](Pic& p) {
        parentSpace(p, {207.8, 351.3});
        const Look& L = look(3);
        for (int side = -1; side <= 1; side += 2) {
            double cx = 215.6 + side * L.eyeX, cy = 401.8;
            p.ellipse(cx, cy, L.eyeRx + 10, L.eyeRy + 10, L.fur, 0);
            p.newPath();
            p.moveTo(cx - side * 20, cy + 14); p.lineTo(cx + side * 16, cy); p.lineTo(cx - side * 20, cy - 14);
            p.stroke(hex("#3a2530"), 6);
        }
        drawMouth(p, 3, {229.4, 251.9}, 1.0, Mouth::Hurt);
        drawDirt(p, Dirt::Drop, {300, 430}, 30);
    });
}

}  // namespace gen
