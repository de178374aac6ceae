// Splash, main menu, character selection with its dialogs, story hub and the
// shared buttons.
#include "assets.h"
#include "common.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace gen {

namespace {

// Formats into a 200-byte stack buffer; snprintf stops at 199 characters plus the terminator, so a
// longer result is cut short and cannot overrun. The pattern must hold int conversions, at most
// two of them.
std::string fmt2(const char* f, int a, int b) {
    char s[200];
    std::snprintf(s, sizeof s, f, a, b);
    return s;
}
// Passes a spare 0 as the second argument. A pattern with one %d leaves it unread, because printf
// evaluates and ignores surplus arguments.
std::string fmt1(const char* f, int a) { return fmt2(f, a, 0); }

// The game's name in bubbly letters, each its own colour.
void titleArt(Pic& p, double cx, double cy, double size) {
    // The word has seven letters and the colour table seven entries, both indexed by the same i in
    // the drawing loop. A longer word needs more colours, or the index runs off the table.
    const std::string word = "Snugglo";
    Rgba cols[7] = {pal::coral, pal::orange, pal::sun, pal::green, pal::deepSky, pal::purple, pal::pink};
    double total = 0;
    std::vector<double> widths;
    for (char ch : word) {
        // The first pass measures each letter alone and keeps 92 percent of its width, which pulls
        // the letters together. The sum is needed before anything is drawn, because the left edge
        // of the word is the centre minus half the total.
        double w = p.textWidth(std::string(1, ch), size) * 0.92;
        widths.push_back(w);
        total += w;
    }
    double x = cx - total / 2;
    for (size_t i = 0; i < word.size(); ++i) {
        // Letters step down and up in turn: even positions sit 6 percent of the size lower, odd
        // ones 6 percent higher. At size 140 that is 8.4 points either way.
        double wob = (i % 2 ? 0.06 : -0.06) * size;
        std::string ch(1, word[i]);
        // The shadow is the same letter in translucent ink, shifted right and down, since y grows
        // upwards here. At size 140 the shift is 4.2 right and 8.4 down. It has to be drawn before
        // the coloured letter, which covers most of it.
        p.text(ch, x + widths[i] / 2 + size * 0.03, cy + wob - size * 0.06, size, withAlpha(pal::ink, 0.4), withAlpha(pal::ink, 0.4), size * 0.1);
        p.text(ch, x + widths[i] / 2, cy + wob, size, cols[i], pal::white, size * 0.1);
        x += widths[i];
    }
}

void titlePicture(Pic& p) {
    p.roundRectPath(20, 40, p.w() - 40, p.h() - 80, 60);
    // The stroke that follows uses this same outline, so the fill has to leave the path in place;
    // that is what the last argument asks for.
    p.fill(Rgba{1, 1, 1, 0.55}, true);
    p.stroke(Rgba{1, 1, 1, 0.9}, 6);
    titleArt(p, p.w() / 2.0, p.h() / 2.0 + 18, 118);
    label(p, "Pet Care Clinic", p.w() / 2.0, 62, 34, 0, pal::white, pal::purple);
    p.heartPath(50, p.h() - 45.0, 20);
    p.fillOutline(pal::red, 3);
    starShape(p, p.w() - 48.0, p.h() - 48.0, 24);
}

// n runs from 1 to 5, as it indexes the colour table at n - 1. Each number gets a tile colour and
// a motif, with 5 falling to the default case. The motif is drawn after the gloss so that the
// shine lies on the tile and not on the picture.
void crossPromIcon(Pic& p, int n) {
    Rgba cols[5] = {pal::coral, pal::sun, pal::mint, pal::lavender, pal::sky};
    p.roundRect(6, 6, p.w() - 12.0, p.h() - 12.0, 22, cols[n - 1], 4);
    p.gloss(14, p.h() / 2.0, p.w() - 28.0, p.h() / 2.0 - 14, 14, 0.4);
    Vec c = p.centre();
    switch (n) {
        case 1: starShape(p, c.x, c.y, 30); break;
        case 2: p.heartPath(c.x, c.y - 2, 28); p.fillOutline(pal::red, 3); break;
        case 3: drawToy(p, 4, c, 62); break;
        case 4: drawToy(p, 3, c, 62); break;
        default: drawFruit(p, 0, c, 58); break;
    }
}

void bannerStrip(Pic& p) {
    p.paint(hex("#ffe7f3"));
    // Hearts and stars alternate at half the 40-point step. On the 640-wide strip the hearts run
    // from x 10 to 610 and the stars from 30 to 630, so neither row is cut at the right edge.
    for (double x = 10; x < p.w(); x += 40) {
        p.heartPath(x, 30, 8);
        p.fill(withAlpha(pal::pink, 0.35));
        p.starPath(x + 20, 70, 8, 3.5, 5);
        p.fill(withAlpha(pal::sun, 0.5));
    }
    // Starts outside the canvas on the left, right and bottom, so the rounded corners fall out of
    // sight and a straight band from y 0 to 8 remains.
    p.roundRect(-10, -6, p.w() + 20.0, 14, 6, pal::pink, 0);
}

void menuBackground(Pic& p) {
    skyGradient(p, hex("#9fe2ff"), hex("#e9f9ff"));
    cloud(p, 110, 860, 1.0);
    cloud(p, 520, 900, 0.8);
    cloud(p, 560, 640, 0.6);
    hills(p, 260, hex("#9ee37d"), hex("#7ed957"));
    // a rug under the two friends
    p.ellipse(320, 250, 300, 70, hex("#ffc7e1"), 4);
    p.ellipse(320, 250, 240, 48, hex("#ffe0ef"), 0);
    // Luna on the left and Buddy on the right, eyes where the menu's blinking
    // lids go: (187, 498.6) and (447.6, 505.5) at 0.75, lids drawn 4 points right and down.
    double s = 0.75;
    // The 4-point shift is scaled like the patient, so it is 3 points here: Luna's head anchor
    // becomes (190, 495.6) and Buddy's (450.6, 502.5). Changing the scale or these points without
    // the lids' positions would put the blink beside the eyes.
    Vec lunaA{187 + 4 * s, 498.6 - 4 * s};
    Vec buddyA{447.6 + 4 * s, 505.5 - 4 * s};
    // drawPatient is given the neck, while the known position is that of the head. Asking for the
    // head anchor of a neck at the origin gives the scaled neck-to-head offset, and subtracting
    // its y yields the neck height that puts the head on target.
    drawPatient(p, 2, {lunaA.x, lunaA.y - headAnchorFromNeck(2, {0, 0}, s).y}, s, FaceOpts{Eyes::Open, true, true});
    drawPatient(p, 3, {buddyA.x, buddyA.y - headAnchorFromNeck(3, {0, 0}, s).y}, s, FaceOpts{Eyes::Open, true, true});
    Rng rng(5);
    confetti(p, rng, 26, 20, 560, 600, 380);
}

// A story card: the patient in a picture for the stage, with a line of text.
void storyCard(Pic& p, int patient, int stage) {
    Rgba frames[4] = {hex("#5bc0f8"), hex("#7fe3c0"), hex("#ff8fa3"), hex("#b59cff")};
    Rgba border = frames[stage - 1];
    card(p, 6, 10, p.w() - 14.0, p.h() - 16.0, border, 40);
    // Saves the unclipped state first. Everything up to the matching restore is held inside the
    // card's inner window, so wide backgrounds and props near the edge cannot paint over the
    // border.
    p.save();
    p.roundRectPath(28, 30, p.w() - 56.0, p.h() - 58.0, 26);
    cairo_clip(p.cr());
    double floorY = 170;
    switch (stage) {
        case 1: roomBackground(p, hex("#d6f1ff"), hex("#bfe6ff"), hex("#f3d9b1"), floorY, 11); break;
        case 2: {
            p.paint(hex("#dff6ff"));
            tiles(p, 0, floorY, p.w(), p.h() - floorY, 60, hex("#c6ecff"), hex("#e6f8ff"));
            // The path is cleared before the raw cairo rectangle is added; otherwise leftover
            // segments would be filled along with it. This covers the strip below floorY, while
            // the tiles take the part above.
            p.newPath(); cairo_rectangle(p.cr(), 0, 0, p.w(), floorY); p.fill(hex("#bfe3f0"));
            break;
        }
        case 3: roomBackground(p, hex("#fff0f3"), hex("#ffd9e2"), hex("#e7d2ff"), floorY, 13); break;
        default: roomBackground(p, hex("#f2e9ff"), hex("#e1d1ff"), hex("#ffd9a8"), floorY, 17); break;
    }
    double s = 0.66;
    // The neck height is built up from a base line at y 150, adding the body's own neck height
    // times the scale. The shadow for the dry stages is centred on the same y 150, so patients of
    // different heights stand on one line.
    Vec N{p.w() / 2.0, 150 + bodyPic(patient).N.y * s};
    // The third face option is off for stage 1 and on for the other three stages.
    FaceOpts face{Eyes::Open, true, stage != 1};
    if (stage == 2) {
        // in the tub
        p.ellipse(300, 240, 230, 44, hex("#e8f6ff"), 5);
        p.save();
        // Cuts the patient off below y 240, where the tub begins. This clip sits in its own save
        // and restore, so lifting it brings back the card's window clip and the tub front can be
        // drawn lower down.
        p.clipRect(0, 240, p.w(), p.h());
        drawPatient(p, patient, {N.x, N.y + 40}, s, face);
        p.restore();
        p.newPath();
        // Traces the tub's front wall: down the left side to y 84, along the bottom, up the right
        // side, then back along the near rim. The rim's control points at y 215 make it sag to
        // about y 221 in the middle, which leaves a strip of the ellipse behind it in view.
        p.moveTo(70, 240); p.curveTo(80, 130, 110, 90, 170, 84); p.lineTo(430, 84);
        p.curveTo(490, 90, 520, 130, 530, 240); p.curveTo(440, 215, 160, 215, 70, 240);
        p.close();
        p.fillVGradient(pal::white, hex("#d9ecf8"), 240, 84, true);
        p.stroke(hex("#7aa7c9"), 5);
        Rng rng(patient * 31);
        // These bubbles lie between y 228 and 262, on either side of the cut at y 240, and so
        // cover the line where the patient is clipped. The second loop scatters loose ones higher
        // up.
        for (int k = 0; k < 18; ++k) drawBubble(p, {rng.range(70, 530), rng.range(228, 262)}, rng.range(12, 26));
        for (int k = 0; k < 10; ++k) drawBubble(p, {rng.range(60, 540), rng.range(420, 640)}, rng.range(10, 30));
        drawToy(p, 3, {470, 262}, 60);
    } else {
        p.ellipse(N.x, 150, 170, 26, withAlpha(pal::ink, 0.15), 0);
        drawPatient(p, patient, N, s, face);
        if (stage == 1) {
            Rng rng(patient * 7);
            Vec A = headAnchorFromNeck(patient, N, s);
            // Mud is placed relative to the head anchor, 90 to 230 points below it and up to 110
            // to either side, so it follows patients of different heights. It is drawn after the
            // patient in order to lie on top. The seed depends on the patient, which varies the
            // spots from card to card.
            for (int k = 0; k < 4; ++k)
                drawDirt(p, Dirt::Mud, {A.x + rng.range(-110, 110), A.y - rng.range(90, 230)}, rng.range(34, 48), kNoTint, k + 1);
            drawDirt(p, Dirt::Paint2, {A.x + 95, A.y + 75}, 34, kNoTint, 3);
            drawBug(p, Bug::Bee, {110, 560}, 70, 0);
            drawBug(p, Bug::Bee, {500, 600}, 60, 1);
            drawTool(p, Tool::TissueBox, {500, 150}, 120);
            drawTool(p, Tool::ScissorsOpen, {110, 150}, 110, -30);
        } else if (stage == 3) {
            // a bandage, the cream and a heart
            drawTool(p, Tool::CreamClosed, {95, 170}, 120, -15);
            drawTool(p, Tool::Perfume, {505, 170}, 110);
            p.heartPath(520, 560, 40);
            p.fillOutline(pal::red, 4);
            p.roundRect(70, 520, 90, 60, 14, pal::white, 4);
            // The two red bars share the centre of the white plate, (115, 550): one is 24 by 40
            // from (103, 530), the other 40 by 24 from (95, 538). Move all three together.
            p.roundRect(103, 530, 24, 40, 3, pal::red, 0);
            p.roundRect(95, 538, 40, 24, 3, pal::red, 0);
        } else {
            Vec A = headAnchorFromNeck(patient, N, s);
            // hatDy is in the head picture's own units, so it is multiplied by the patient's scale
            // before being added to the anchor. The hat size is scaled too: 110 * 0.66 * 1.3 is
            // about 94 points.
            drawCloth(p, Cloth::Hat, 4, {A.x, A.y + headPic(patient).hatDy * s}, 110 * s * 1.3);
            drawCloth(p, Cloth::Glasses, 2, A, 100 * s);
            Rng rng(patient * 13);
            for (int k = 0; k < 8; ++k) starShape(p, rng.range(60, 540), rng.range(420, 660), rng.range(12, 22));
            drawCloth(p, Cloth::Hat, 2, {95, 190}, 90);
            drawCloth(p, Cloth::Band, 1, {505, 180}, 90);
        }
    }
    // Ends the window clip before the ribbon and its text are drawn, so the ribbon lies over the
    // foot of the scene uncut.
    p.restore();
    const char* lines[4] = {"%s needs a clean-up!", "Bath time for %s!", "Let's care for %s!", "Dress up %s!"};
    char text[80];
    // Each line must hold exactly one %s, because the single argument is the name. The text is cut
    // at 79 characters.
    std::snprintf(text, sizeof text, lines[stage - 1], patientName(patient));
    p.roundRect(50, 34, p.w() - 100.0, 70, 30, border, 4);
    label(p, text, p.w() / 2.0, 70, 36, p.w() - 140.0);
}

}  // namespace

// Pairs each output path with a pixel size and a drawer. Drawers made inside loops capture their
// values by copy, so they do not depend on loop variables or local tables that end with this
// function. Coordinates noted beside an entry are where the game puts things on that picture, so
// move the two together.
void registerFrontEnd(Registry& r) {
    r.png("splash/bg.png", 640, 960, [](Pic& p) {
        skyGradient(p, hex("#8fd9ff"), hex("#fff1fb"));
        // One generator feeds both the clouds and the confetti. Changing the number of clouds
        // shifts where the confetti falls.
        Rng rng(3);
        for (int k = 0; k < 5; ++k) cloud(p, rng.range(60, 580), rng.range(620, 900), rng.range(0.6, 1.1));
        hills(p, 240, hex("#a6e88a"), hex("#7ed957"));
        p.save();
        p.translate(0, 0);
        titleArt(p, 320, 620, 140);
        p.restore();
        label(p, "Pet Care Clinic", 320, 500, 46, 0, pal::white, pal::purple);
        double s = 0.5;
        // Patient numbers and x positions are parallel lists read with the same k. As on the story
        // cards, the neck is found from a shared base line, here y 130.
        int who[3] = {1, 3, 7};
        double xs[3] = {150, 320, 490};
        for (int k = 0; k < 3; ++k)
            drawPatient(p, who[k], {xs[k], 130 + bodyPic(who[k]).N.y * s}, s, FaceOpts{Eyes::Open, true, true});
        confetti(p, rng, 30, 20, 380, 600, 120);
    });

    // Main menu.
    r.jpg("mainscene/bg.jpg", 640, 960, menuBackground);
    r.png("mainscene/txt.png", 560, 230, titlePicture);
    // Play at (320, 346) drawn at 0.8, pulsing to 0.65: still 195 points wide.
    r.png("mainscene/playbtn.png", 300, 150, [](Pic& p) { pillButton(p, pal::green, "PLAY", 62, Icon::Play); });
    r.png("mainscene/volumebtn.png", 110, 110, [](Pic& p) { roundButton(p, pal::deepSky, Icon::SoundOn); });
    r.png("mainscene/volumebtn-off.png", 110, 110, [](Pic& p) { roundButton(p, pal::grey, Icon::SoundOff); });
    r.png("mainscene/ratebtn.png", 110, 110, [](Pic& p) { roundButton(p, pal::pink, Icon::Rate); });
    r.png("mainscene/minigamesbtn.png", 110, 110, [](Pic& p) { roundButton(p, pal::orange, Icon::GamePad); });
    r.png("mainscene/moreapps.png", 100, 100, [](Pic& p) { roundButton(p, pal::purple, Icon::MoreApps); });
    // The strip sits on the bottom edge; its five icons are at y 86 across it.
    r.png("mainscene/crosspromotion/CrossPromBg.png", 640, 175, [](Pic& p) {
        // The panel starts at y -30, so its lower corners are off the canvas and the strip meets
        // the bottom edge squarely. The outline is a separate path because the filled panel is
        // drawn with no border of its own.
        p.roundRect(4, -30, 632, 196, 36, hex("#fff6df"), 0);
        p.roundRectPath(4, -30, 632, 196, 36);
        p.stroke(pal::orange, 6);
        p.roundRect(230, 148, 180, 34, 14, pal::orange, 3);
        label(p, "More games", 320, 165, 22);
    });
    // The file names use number words: i = 1 gives "icon_app one.png". The list is read at i - 1,
    // while the drawer receives the 1-based i.
    const char* nums[5] = {"one", "two", "three", "four", "five"};
    for (int i = 1; i <= 5; ++i)
        r.png(std::string("mainscene/crosspromotion/icon_app ") + nums[i - 1] + ".png", 104, 104, [i](Pic& p) { crossPromIcon(p, i); });

    // Shared pieces.
    for (const char* path : {"common/admob-banner_bg.jpg", "fruitsminigame/admob-banner_bg.jpg", "popbaloonminigame/admob-banner_bg.jpg"})
        r.jpg(path, 640, 100, bannerStrip);
    r.png("common/homebtn.png", 100, 100, [](Pic& p) { roundButton(p, pal::orange, Icon::Home); });
    r.png("common/video ad_icon.png", 60, 48, [](Pic& p) {
        p.roundRect(3, 3, 54, 42, 12, pal::coral, 3);
        icon(p, Icon::Video, 30, 24, 36);
    });
    // The grown-ups' gate before every way out of the game. The sum goes at (260, 330), the three
    // answer buttons on the line y 160, the close button at the top right (478, 518).
    r.png("common/parentalgate/bg.png", 520, 560, [](Pic& p) {
        dialogPanel(p, pal::blue, "", 0);
        p.roundRect(80, 470, 360, 54, 22, pal::deepSky, 4);
        label(p, "Ask a grown-up", 260, 497, 34, 340);
        label(p, "How much is it? Tap the answer.", 260, 420, 24, 440, pal::white, pal::deepSky);
        // This plate is centred on the sum's position: 120 + 280 / 2 is 260 and 285 + 90 / 2 is
        // 330.
        p.roundRect(120, 285, 280, 90, 30, pal::cream, 3);
    });
    // Drawn without an icon, so one picture serves all three answers.
    r.png("common/parentalgate/answer_btn.png", 120, 120, [](Pic& p) { roundButton(p, pal::orange, Icon::None); });
    // The texture of dense, additive sparkles (hundreds alive at once): a thin, faint four-point twinkle
    // with a small core, mostly clear, so that the overlapping stars add up to a glitter and not to a
    // white cloud over what lies beneath.
    r.png("partical/star.png", 32, 32, [](Pic& p) {
        // Three faint layers: halo, star body, core. With additive drawing their alphas add up, so
        // it takes about five overlapping bodies at 0.2 to reach full strength. Raising these
        // values brings the white-out on much sooner.
        p.softDot(16, 16, 7, Rgba{1, 0.95, 0.7, 0.16});
        p.starPath(16, 16, 15, 2.2, 4, 90);
        p.fill(Rgba{1, 0.97, 0.8, 0.2});
        p.softDot(16, 16, 2.5, Rgba{1, 1, 1, 0.45});
    });
    r.png("partical/tex.png", 8, 8, [](Pic& p) { p.softDot(4, 4, 4, pal::white); });

    // Character selection.
    r.jpg("selectionscene/bg.jpg", 640, 960, [](Pic& p) {
        roomBackground(p, hex("#ffe9c9"), hex("#ffd9a8"), hex("#d7f0c0"), 120, 21);
        // shelves behind the patients
        for (double y : {560.0, 320.0}) p.roundRect(-10, y, 660, 18, 8, pal::wood, 4);
        Rng rng(8);
        confetti(p, rng, 30, 10, 140, 620, 650);
        p.roundRect(150, 860, 340, 0, 0, pal::white, 0);
    });
    r.png("selectionscene/total stars_hud_bg.png", 180, 66, [](Pic& p) {
        // star at x 38 where the flying star lands; the count goes at (99, 27)
        p.roundRect(6, 6, 168, 54, 27, hex("#5b3a8a"), 4);
        p.roundRect(12, 12, 156, 42, 21, hex("#7a55b0"), 0);
        starShape(p, 38, 33, 28);
    });
    r.png("selectionscene/plus_btn.png", 56, 56, [](Pic& p) { roundButton(p, pal::green, Icon::Plus); });
    r.png("selectionscene/animal_cost_bg.png", 110, 40, [](Pic& p) {
        // price in the middle (52, 17), star on the right
        p.roundRect(3, 3, 104, 34, 17, hex("#5b3a8a"), 3);
        starShape(p, 88, 20, 14);
    });
    r.png("selectionscene/hand.png", 72, 84, [](Pic& p) { handPointer(p, 25); });
    r.png("selectionscene/freegift.png", 104, 104, [](Pic& p) {
        icon(p, Icon::Gift, 52, 58, 88);
        p.roundRect(14, 4, 76, 28, 12, pal::green, 3);
        label(p, "FREE", 52, 18, 20);
    });
    r.png("selectionscene/characterunlock/bg.png", 520, 680, [](Pic& p) {
        dialogPanel(p, pal::orange, "", 0);
        // The ribbon is centred on x 240 and not on the panel's middle at 260. It ends at x 390
        // and leaves the top right corner free.
        p.roundRect(90, 620, 300, 50, 20, pal::pink, 4);
        label(p, "Unlock me!", 240, 645, 34);
        label(p, "or", 260, 203, 28, 0, pal::white, pal::orange);
    });
    r.png("selectionscene/characterunlock/black_bg.png", 640, 960, [](Pic& p) { darkBackdrop(p, 0.6); });
    r.png("dressupscene/blackbg.png", 640, 960, [](Pic& p) { darkBackdrop(p, 0.6); });
    r.png("popbaloonminigame/blackbg.png", 640, 960, [](Pic& p) { darkBackdrop(p, 0.6); });
    r.png("selectionscene/characterunlock/close_btn.png", 80, 80, [](Pic& p) { roundButton(p, pal::red, Icon::Close); });
    r.png("popbaloonminigame/close_btn.png", 80, 80, [](Pic& p) { roundButton(p, pal::red, Icon::Close); });
    for (const char* path : {"selectionscene/characterunlock/star_for particle.png", "popbaloonminigame/star_for particle.png"})
        r.png(path, 64, 64, [](Pic& p) { starShape(p, 32, 32, 29); });
    r.png("selectionscene/characterunlock/unlock_btn.png", 300, 96, [](Pic& p) {
        // the price label is drawn by the game at (183.7, 45.8)
        pillButton(p, pal::green, "", 0);
        // The word is centred at x 88 with a width of 140, so it ends by x 158, and the star
        // starts at x 222. The price has the gap between them.
        label(p, "UNLOCK", 88, 50, 34, 140);
        starShape(p, 246, 50, 24);
    });
    r.png("selectionscene/characterunlock/watch video win stars_btn.png", 320, 100, [](Pic& p) {
        pillButton(p, pal::orange, "", 0);
        icon(p, Icon::Video, 46, 52, 50);
        label(p, "WATCH +1", 172, 52, 34, 170);
        starShape(p, 280, 52, 22);
    });
    // Builds a drawer for either version of the dialog. The inner lambda copies the title as a
    // pointer, not as text, so callers must pass a string that outlives the drawer; the two calls
    // below pass literals.
    auto earnBg = [](const char* title, bool sad) {
        return [title, sad](Pic& p) {
            dialogPanel(p, pal::deepSky, "", 0);
            p.roundRect(80, 600, 320, 56, 22, pal::pink, 4);
            label(p, title, 240, 628, 34, 290);
            if (sad) {
                starShape(p, 260, 470, 80);
                p.circle(232, 480, 8, pal::ink, 0);
                p.circle(288, 480, 8, pal::ink, 0);
                // With y upwards, angles from 0.3 to pi - 0.3 run over the top of the circle, so
                // the mouth arches into a frown. The path is cleared first because cairo_arc would
                // otherwise join its start to the current point with a line.
                p.newPath(); cairo_arc(p.cr(), 260, 440, 18, 0.3, M_PI - 0.3);
                p.stroke(pal::ink, 5);
                drawDirt(p, Dirt::Drop, {222, 455}, 22);
            } else {
                starShape(p, 260, 480, 80);
                starShape(p, 150, 430, 44);
                starShape(p, 370, 430, 44);
                p.circle(232, 490, 8, pal::ink, 0);
                p.circle(288, 490, 8, pal::ink, 0);
                // The negative arc runs from -0.3 down to pi + 0.3 less a full turn, about -2.84.
                // That passes under the centre and gives a smile.
                p.newPath(); cairo_arc_negative(p.cr(), 260, 470, 18, -0.3, M_PI + 0.3);
                p.stroke(pal::ink, 5);
            }
            // Kept clear of the stars above and of the play-games button (its top edge is at y 311).
            label(p, "Play games or watch", 260, 366, 28, 440, pal::white, pal::deepSky);
            label(p, "a video to win stars!", 260, 334, 28, 440, pal::white, pal::deepSky);
        };
    };
    r.png("selectionscene/earnmorestars/bg.png", 520, 680, earnBg("Earn more stars!", false));
    r.png("selectionscene/earnmorestars/bg2.png", 520, 680, earnBg("Not enough stars!", true));
    r.png("selectionscene/earnmorestars/Play MiniGames_btn.png", 320, 100, [](Pic& p) { pillButton(p, pal::blue, "PLAY GAMES", 34, Icon::GamePad); });
    // Lola's rate-to-unlock dialog; her blinking lids go at (265.1, 386.7).
    r.png("selectionscene/Unlock_pug dog/unlock pug dog_bg.png", 510, 600, [](Pic& p) {
        dialogPanel(p, pal::pink, "", 0);
        p.roundRect(95, 530, 320, 54, 22, pal::purple, 4);
        label(p, "Free friend!", 255, 557, 34);
        double s = 0.55;
        // The same lid correction as on the menu, at scale 0.55: 4 * 0.55 is 2.2, so the head
        // anchor goes to (267.285, 384.53).
        Vec A{265.085 + 4 * s, 386.73 - 4 * s};
        p.save();
        // The patient is larger than the picture window, so it is clipped to the rounded frame.
        // The clip must be lifted before the two text lines, which lie below the frame's lower
        // edge at y 250.
        p.roundRectPath(120, 250, 290, 270, 40);
        cairo_clip(p.cr());
        p.paint(hex("#ffe6f3"));
        drawPatient(p, 6, {A.x, A.y - headAnchorFromNeck(6, {0, 0}, s).y}, s, FaceOpts{Eyes::Open, true, true});
        p.restore();
        label(p, "Rate us and Lola", 255, 215, 30, 440, pal::white, pal::purple);
        label(p, "comes to play!", 255, 178, 30, 440, pal::white, pal::purple);
    });
    r.png("selectionscene/Unlock_pug dog/unlock pug dog_eyelids.png", closedEyesW(6, 0.55), closedEyesH(6, 0.55), [](Pic& p) {
        // The lids are drawn 2.2 right and down of the picture's centre. With that centre at
        // (265.1, 386.7) they land on the head anchor used in the dialog background. Patient
        // number and scale must stay equal in both drawers.
        drawClosedEyes(p, 6, p.centre() + Vec{4 * 0.55, -4 * 0.55}, 0.55);
    });
    r.png("selectionscene/Unlock_pug dog/now_button.png", 220, 92, [](Pic& p) { pillButton(p, pal::green, "RATE NOW", 32); });
    r.png("selectionscene/Unlock_pug dog/later.png", 190, 84, [](Pic& p) { pillButton(p, pal::grey, "LATER", 32); });

    // Story hub.
    r.jpg("storydialogue/bg.jpg", 640, 960, [](Pic& p) {
        skyGradient(p, hex("#ffe3f1"), hex("#e3f4ff"));
        Rng rng(19);
        confetti(p, rng, 60, 0, 0, 640, 960);
    });
    // The card sits at (316.1, 372.2), from just above the bottom edge to below
    // the top bar at y 802.
    for (int pt = 1; pt <= 7; ++pt)
        for (int st = 1; st <= 4; ++st)
            r.png(fmt2("storydialogue/%d/%d.png", pt, st), 600, 720, [pt, st](Pic& p) { storyCard(p, pt, st); });
    // Captions and colours follow the stage order used by storyCard, so entry st - 1 here belongs
    // to card st.
    const char* captions[4] = {"Cleaning Time", "Bath Time", "Care Time", "Dress-Up Time"};
    Rgba capCols[4] = {hex("#5bc0f8"), hex("#3fc9a0"), hex("#ff7b8f"), hex("#9b7bff")};
    for (int st = 1; st <= 4; ++st) {
        const char* text = captions[st - 1];
        Rgba c = capCols[st - 1];
        r.png(fmt1("storydialogue/text%d.png", st), 400, 90, [text, c](Pic& p) {
            p.roundRect(6, 8, 388, 74, 36, c, 4);
            p.gloss(30, 46, 340, 30, 14, 0.4);
            label(p, text, 200, 46, 42, 360);
        });
    }
    r.png("storydialogue/play.png", 96, 96, [](Pic& p) { roundButton(p, pal::green, Icon::Play); });
    r.png("storydialogue/close.png", 96, 96, [](Pic& p) { roundButton(p, pal::red, Icon::Close); });
    r.png("storydialogue/quit dialogue_bg.png", 540, 380, [](Pic& p) {
        dialogPanel(p, pal::purple, "", 0);
        label(p, "Go home?", 270, 290, 52, 440, pal::white, pal::purple);
        label(p, "Your pet will miss you!", 270, 215, 30, 460, pal::white, pal::purple);
    });
    r.png("storydialogue/yes_button.png", 190, 84, [](Pic& p) { pillButton(p, pal::green, "YES", 38); });
    r.png("storydialogue/no_button.png", 190, 84, [](Pic& p) { pillButton(p, pal::red, "NO", 38); });
}

}  // namespace gen
