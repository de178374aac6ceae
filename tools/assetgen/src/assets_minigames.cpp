// The mini-games hub, the shared game kit (bar, dialog, fonts) and the four games.
#include "assets.h"
#include "common.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace gen {

namespace {

// Expects a pattern with one int conversion and cuts the result at 199 characters.
std::string fmt(const char* f, int a) {
    char b[200];
    std::snprintf(b, sizeof b, f, a);
    return b;
}

// n runs from 1 to 4 and indexes both the colours and the names at n - 1; 4 takes the default
// case. The small scene is placed around ic, which on the 280 by 250 tile is (140, 151), above the
// name ribbon.
void hubTile(Pic& p, int n) {
    Rgba cols[4] = {pal::grass, pal::orange, pal::pink, pal::deepSky};
    const char* names[4] = {"Catch Fruits", "Whack Pets", "Pop Balloons", "Car Racing"};
    Rgba c = cols[n - 1];
    card(p, 8, 10, p.w() - 18.0, p.h() - 18.0, c, 32, lighter(c, 0.75));
    Vec ic{p.w() / 2.0, p.h() / 2.0 + 26};
    switch (n) {
        case 1:
            drawFruit(p, 0, {ic.x - 40, ic.y + 20}, 70);
            drawFruit(p, 1, {ic.x + 40, ic.y + 30}, 64);
            // Drawn after the fruits, so its front covers their lower parts and they seem to sit
            // inside. The basket spans y 81 to 161 and the first fruit is centred at y 171.
            drawBasket(p, ic.x - 60, ic.y - 70, 120, 80, true);
            break;
        case 2:
            drawPet(p, 0, {ic.x - 38, ic.y + 10}, 90);
            drawPet(p, 1, {ic.x + 44, ic.y}, 80);
            drawTool(p, Tool::Hammer, {ic.x + 60, ic.y + 40}, 90, -40);
            break;
        case 3:
            drawBalloon(p, 2, {ic.x - 45, ic.y + 5}, 70, 110);
            drawBalloon(p, 5, {ic.x + 10, ic.y + 15}, 70, 110);
            drawBalloon(p, 6, {ic.x + 60, ic.y}, 64, 100);
            break;
        default:
            p.roundRect(ic.x - 80, ic.y - 70, 160, 150, 18, hex("#6a6a78"), 3);
            for (int k = 0; k < 3; ++k) p.roundRect(ic.x - 5, ic.y - 60 + k * 50, 10, 28, 4, pal::white, 0);
            drawCar(p, hex("#f0504a"), {ic.x - 40, ic.y}, 50, 90);
            drawCar(p, hex("#3cc45a"), {ic.x + 40, ic.y + 20}, 50, 90);
            break;
    }
    // The ribbon reaches up to y 72, while the basket and the road in the scenes above start at y
    // 81, so the name does not cover them.
    p.roundRect(20, 18, p.w() - 40.0, 54, 22, c, 4);
    label(p, names[n - 1], p.w() / 2.0, 45, 32, p.w() - 60.0);
}

void barUpright(Pic& p) {
    // The fill is drawn behind the frame, so the frame's window must be see-through: a faint tint keeps
    // the empty bar readable, and the fill shows through it as it grows.
    p.roundRect(4, 4, p.w() - 8.0, p.h() - 8.0, (p.w() - 8) / 2.0, hex("#7a55b0"), 4);
    // The window is cleared to transparent before the tint goes on. Tinting the solid purple
    // directly would leave it opaque and hide the fill. At 64 by 410 the window is 44 by 386, the
    // exact size of the fill picture.
    p.roundRectPath(10, 12, p.w() - 20.0, p.h() - 24.0, (p.w() - 20) / 2.0);
    p.clearPath();
    p.roundRect(10, 12, p.w() - 20.0, p.h() - 24.0, (p.w() - 20) / 2.0, withAlpha(hex("#3a2a55"), 0.25), 0);
    starShape(p, p.w() / 2.0, p.h() - 22.0, 22);
}
void barFillUpright(Pic& p) {
    // Inset by 2 points so that the 2-point outline, which spreads 1 point to each side of the
    // path, is not cut at the picture's edge.
    p.roundRectPath(2, 2, p.w() - 4.0, p.h() - 4.0, (p.w() - 4) / 2.0);
    p.fillVGradient(hex("#ff8fc7"), hex("#ffe066"), p.h(), 0, true);
    p.stroke(withAlpha(hex("#c05a8a"), 0.6), 2);
    p.roundRect(9, 8, 8, p.h() - 16.0, 4, Rgba{1, 1, 1, 0.45}, 0);
}

void greatJob(Pic& p) {
    // the thanks button goes at (w / 2, h / 4), a close button near the top-right corner
    dialogPanel(p, pal::orange, "", 0);
    starShape(p, p.w() / 2.0, 270, 62);
    starShape(p, p.w() / 2.0 - 110, 245, 40);
    starShape(p, p.w() / 2.0 + 110, 245, 40);
    label(p, "Great job!", p.w() / 2.0, 355, 62, p.w() - 80.0, pal::sun, pal::ink);
    // The thanks button is 90 high and centred at a quarter of the height, y 105, so it reaches up
    // to y 150. This line at y 175 stays just above it.
    label(p, "You won a star!", p.w() / 2.0, 175, 32, p.w() - 80.0, pal::white, pal::purple);
}

void popSky(Pic& p) {
    skyGradient(p, hex("#6fcbff"), hex("#ffe3f3"));
    Rng rng(71);
    // Cloud heights start at y 250 and the hills are drawn afterwards, so the hills stay in front
    // of anything that hangs low.
    for (int k = 0; k < 7; ++k) cloud(p, rng.range(40, 600), rng.range(250, 900), rng.range(0.5, 1.1));
    hills(p, 120, hex("#a6e88a"), hex("#7ed957"));
}

void orchard(Pic& p) {
    skyGradient(p, hex("#8fdcff"), hex("#fff8e0"));
    cloud(p, 130, 860, 0.9);
    cloud(p, 480, 800, 0.7);
    for (int k = 0; k < 3; ++k) {
        // Trees stand at x 100, 320 and 540. Each trunk goes in before its crown, which hides the
        // trunk's top end.
        double x = 100 + k * 220;
        p.roundRect(x - 20, 160, 40, 220, 12, pal::brown, 4);
        p.circle(x, 430, 110, hex("#6cc94a"), 5);
        p.circle(x - 60, 390, 60, hex("#7ed957"), 0);
        // Five fruits, 30 points apart from x - 60 to x + 60, alternate between the two kinds.
        // Even ones hang at y 400 and odd ones at y 450, which gives a zigzag.
        for (int a = 0; a < 5; ++a) drawFruit(p, a % 2, {x - 60 + a * 30.0, 400 + (a % 2) * 50.0}, 30);
    }
    hills(p, 100, hex("#9ee37d"), hex("#7ed957"));
}

void whackField(Pic& p) {
    skyGradient(p, hex("#8fdcff"), hex("#e9f9ff"));
    cloud(p, 150, 880, 0.9);
    cloud(p, 520, 860, 0.6);
    // Clears any path left by the clouds, so that the gradient fills the rectangle alone.
    p.newPath();
    cairo_rectangle(p.cr(), 0, 0, 640, 700);
    p.fillVGradient(hex("#9ee37d"), hex("#6cc94a"), 700, 0);
    Rng rng(88);
    for (int k = 0; k < 60; ++k) {
        double x = rng.range(0, 640), y = rng.range(0, 690);
        p.line(x, y, x + 4, y + 14, hex("#5ab43a"), 3);
    }
    for (int k = 0; k < 14; ++k) p.circle(rng.range(10, 630), rng.range(10, 680), 5, k % 2 ? pal::sun : pal::white, 0);
}

void road(Pic& p) {
    // three lanes centred at x 161.4, 323.1 and 484.9
    p.paint(hex("#7ed957"));
    Rng rng(91);
    for (int k = 0; k < 30; ++k) {
        // Odd k goes to the left verge and even k to the right. A bush at x 70 with radius 22
        // reaches x 92, past the road's edge at 78, so the bushes must be drawn before the tarmac
        // covers the overlap.
        double x = k % 2 ? rng.range(0, 70) : rng.range(570, 640), y = rng.range(0, 960);
        p.circle(x, y, rng.range(10, 22), hex("#5ab43a"), 0);
    }
    p.newPath();
    cairo_rectangle(p.cr(), 78, 0, 484, 960);
    p.fill(hex("#6a6a78"));
    // The kerbs are 6 wide and lie just inside the tarmac, at 78 to 84 and 556 to 562. Red and
    // white repeat in 80 points and the lane dashes in 120; both divide 960, so these markings
    // line up when one picture is stacked on another.
    for (double x : {78.0, 556.0}) {
        for (double y = 0; y < 960; y += 80) {
            p.roundRect(x, y, 6, 40, 0, pal::red, 0);
            p.roundRect(x, y + 40, 6, 40, 0, pal::white, 0);
        }
    }
    // The dashes lie midway between lane centres: (161.4 + 323.1) / 2 is about 242.3 and (323.1 +
    // 484.9) / 2 is 404. Move them if the lanes move.
    for (double x : {242.3, 404.0})
        for (double y = 20; y < 960; y += 120) p.roundRect(x - 5, y, 10, 60, 4, pal::white, 0);
}

void towerFront(Pic& p) {
    // the rim at y 330; pop-ups at (100.9, 255.5) are hidden behind it and show at (100.9, 366.6)
    p.roundRect(26, -10, 150, 340, 20, hex("#c98a4a"), 5);
    for (int k = 0; k < 4; ++k) p.line(50 + k * 34, 0, 50 + k * 34, 300, hex("#a86a30"), 3);
    p.ellipse(101, 320, 90, 26, hex("#7ed957"), 5);
    // Cuts a see-through hole into the rim, so that what is drawn behind the tower shows through
    // it. The ellipse is then laid again to outline the opening.
    p.ellipsePath(101, 323, 62, 14);
    p.clearPath();
    p.ellipsePath(101, 323, 62, 14);
    p.stroke(hex("#4f9a3a"), 4);
}
void towerBack(Pic& p) {
    // The dark inside is 64 by 18 in radius, slightly more than the 62 by 14 hole in the front
    // picture, and is centred on the same x 101. This leaves a margin under the hole's edge when
    // the two are lined up.
    p.ellipse(101, 45, 64, 18, hex("#3a2a20"), 0);
    p.newPath();
    cairo_arc(p.cr(), 101, 45, 64, 0, M_PI);
    p.stroke(hex("#6cc94a"), 6);
}

// Takes the drawer by value and moves it into the frame, which spares a second copy of the stored
// callable.
Frame frame(const std::string& name, int w, int h, Drawer d) { return Frame{name, w, h, std::move(d)}; }

void birdFrame(Pic& p, int f) {
    // Six frames make one full sine cycle, so frame 6 leads back into frame 1. The value is about
    // 0.87 for frames 1 and 2, 0 for 3, -0.87 for 4 and 5, and 0 for 6. The wing tips move to 8 +
    // 30 and 8 + 34 times this, so at 0 the wing folds to a line.
    double flap = std::sin(f * M_PI / 3.0);
    Rgba b = hex("#4d8df6");
    p.save();
    p.translate(55, 44);
    // The shapes below are laid out beak-left; the frames must face right, since the game mirrors them
    // only for a flight to the left.
    p.scale(-1, 1);
    p.polyPath({{30, 2}, {50, 10}, {46, -10}});
    p.fillOutline(b, 3);
    p.ellipse(0, 0, 34, 22, b, 4);
    p.ellipse(6, -6, 20, 12, lighter(b, 0.5), 0);
    p.circle(-28, 10, 16, b, 4);
    p.polyPath({{-42, 12}, {-56, 6}, {-42, 2}});
    p.fillOutline(pal::orange, 2.5);
    p.circle(-31, 14, 4, pal::black, 0);
    p.polyPath({{-4, 8}, {20, 8}, {14, 8 + 30 * flap}, {-10, 8 + 34 * flap}});
    p.fillOutline(lighter(b, 0.2), 3);
    p.restore();
}

void copterFrame(Pic& p, int f) {
    Rgba b = hex("#ff8a3a");
    p.save();
    p.translate(66, 44);
    p.roundRect(24, -6, 46, 12, 6, b, 3);
    p.roundRect(62, -14, 8, 28, 4, b, 3);
    p.ellipse(0, 0, 40, 30, b, 4);
    p.ellipse(-14, 6, 18, 14, hex("#bfe8ff"), 3);
    p.line(-20, -30, -34, -38, pal::grey, 4);
    p.line(20, -30, 34, -38, pal::grey, 4);
    p.line(-40, -38, 40, -38, pal::grey, 4);
    // Half the rotor's length: 44, 28 and 12 points for frames 1 to 3. The shrinking bar reads as
    // a blade turning. The formula suits three frames, as a fourth would give -4.
    double spread = 60 - f * 16;
    p.line(-spread, 40, spread, 40, hex("#4a4a55"), 6);
    p.roundRect(-4, 28, 8, 14, 3, hex("#4a4a55"), 0);
    p.restore();
}

// Collects the settings shared by the score fonts; callers choose just the three colours. Text
// shown in these fonts has to keep to the characters listed in chars, which include the space.
FontStyle scoreFont(Rgba top, Rgba bottom, Rgba outline) {
    FontStyle s;
    s.size = 56;
    s.top = top;
    s.bottom = bottom;
    s.outline = outline;
    s.outlineWidth = 4;
    s.chars = " 0123456789+-x/%!?.,:'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    return s;
}

}  // namespace

// Registers the pictures, fonts, particles and frame sheets for the hub and the games. Where two
// games need the same piece under their own folder, one drawer is registered for both paths, so a
// change to it shows in both.
void registerMiniGames(Registry& r) {
    // Hub.
    r.jpg("minigamesdialogue/bg.jpg", 640, 960, [](Pic& p) {
        skyGradient(p, hex("#b59cff"), hex("#ffd3ec"));
        Rng rng(61);
        confetti(p, rng, 70, 0, 0, 640, 960);
        p.roundRect(120, 705, 400, 70, 30, pal::pink, 4);
        label(p, "Mini Games", 320, 740, 50, 370);
    });
    for (int i = 1; i <= 4; ++i) r.png(fmt("minigamesdialogue/%d.png", i), 280, 250, [i](Pic& p) { hubTile(p, i); });
    r.png("minigamesdialogue/5.png", 90, 90, [](Pic& p) { roundButton(p, pal::red, Icon::Close); });

    // Game kit, for both prefixes.
    for (const char* pre : {"popbaloonminigame/", "fruitsminigame/"}) {
        // The prefix becomes a std::string because two C strings cannot be joined with +.
        std::string P = pre;
        r.png(P + "minigames_bar.png", 64, 410, barUpright);
        // The size must match the window cut out in barUpright: 64 - 20 is 44 and 410 - 24 is 386.
        // Change the two together.
        r.png(P + "minigames_bar_fill.png", 44, 386, barFillUpright);
        r.png(P + "great_job_diag.png", 480, 420, greatJob);
        r.png(P + "thanks_btn.png", 240, 90, [](Pic& p) { pillButton(p, pal::green, "THANKS!", 38); });
    }
    r.png("popbaloonminigame/plus_btn.png", 56, 56, [](Pic& p) { roundButton(p, pal::green, Icon::Plus); });
    r.png("popbaloonminigame/total stars_hud_bg.png", 180, 66, [](Pic& p) {
        p.roundRect(6, 6, 168, 54, 27, hex("#c05a8a"), 4);
        p.roundRect(12, 12, 156, 42, 21, hex("#e07aaa"), 0);
        starShape(p, 38, 33, 28);
    });
    r.font("hammerminigame/scorefont.fnt", scoreFont(hex("#ffffff"), hex("#ffe066"), hex("#5b2a6e")));
    r.font("popbaloonminigame/scorefont.fnt", scoreFont(hex("#ffffff"), hex("#ffc2e0"), hex("#a03060")));
    r.particle("popbaloonminigame/starparticle.plist", burstParticle(0.8, 200, 5, 15, 40), 32, 32, starTexture);
    r.particle("hammerminigame/starparticle.plist", burstParticle(0.8, 200, 5, 25, 40), 32, 32, starTexture);
    r.particle("common/particle/starparticle.plist", burstParticle(0.9, 220, 18, 6, 50), 32, 32, starTexture);
    // The texture given to the particle effects above, also written out as a picture of its own.
    r.png("hammerminigame/particle_texture.png", 32, 32, starTexture);
    for (const char* path : {"popbaloonminigame/boom_text.png", "hammerminigame/boom_text.png"})
        r.png(path, 280, 150, [](Pic& p) {
            p.starPath(140, 75, 136, 90, 12);
            p.fillOutline(pal::sun, 5);
            label(p, "BOOM!", 140, 75, 64, 230, pal::red, pal::white);
        });

    // Pop balloons.
    r.jpg("popbaloonminigame/bg.jpg", 640, 960, popSky);
    // The number in the file name is also the balloon number passed to drawBalloon, so the files
    // and its variants must keep the same order.
    for (int i = 1; i <= 6; ++i) r.png(fmt("popbaloonminigame/baloons/%d.png", i), 110, 160, [i](Pic& p) { drawBalloon(p, i, {55, 80}, 100, 150); });
    r.png("popbaloonminigame/animations/duck.png", 100, 90, [](Pic& p) { drawToy(p, 3, {50, 44}, 90); });
    r.png("popbaloonminigame/animations/car_toy.png", 120, 84, [](Pic& p) {
        p.roundRect(10, 22, 100, 34, 14, pal::red, 4);
        p.roundRect(30, 50, 54, 24, 10, pal::red, 4);
        p.roundRect(38, 54, 18, 14, 4, hex("#bfe8ff"), 2);
        p.roundRect(60, 54, 18, 14, 4, hex("#bfe8ff"), 2);
        p.circle(32, 20, 14, hex("#3a3a44"), 3);
        p.circle(88, 20, 14, hex("#3a3a44"), 3);
        p.circle(32, 20, 5, pal::grey, 0);
        p.circle(88, 20, 5, pal::grey, 0);
    });
    {
        std::vector<Frame> birds, copters;
        // The zeros are part of the pattern and not padding, so the names keep four digits up to
        // frame 9; frame 10 would become 00010. Each drawer copies its own i, which sets the pose.
        for (int i = 1; i <= 6; ++i) birds.push_back(frame(fmt("bird flappying_animation000%d.png", i), 110, 90, [i](Pic& p) { birdFrame(p, i); }));
        for (int i = 1; i <= 3; ++i) copters.push_back(frame(fmt("copter_animation000%d.png", i), 132, 100, [i](Pic& p) { copterFrame(p, i); }));
        r.sheet("popbaloonminigame/animations/birdanimation.plist", birds);
        r.sheet("popbaloonminigame/animations/copteranimation.plist", copters);
    }

    // Catch fruits: the basket's catch points are at (77.5, 114.7) and (30 / 125, 134.7).
    r.png("fruitsminigame/bg.png", 640, 960, orchard);
    // Front and back use the same rectangle in pictures of equal size, so the halves line up when
    // placed at one point, with room for fruit to be drawn between them.
    r.png("fruitsminigame/basket_front.png", 156, 150, [](Pic& p) { drawBasket(p, 6, 6, 144, 134, true); });
    r.png("fruitsminigame/basket_back.png", 156, 150, [](Pic& p) { drawBasket(p, 6, 6, 144, 134, false); });
    // The order is tied to drawFruit: position k names the file and selects the shape, so "apple"
    // is shape 0 and "time" is shape 4. Reordering the names alone would put the wrong picture
    // under a name.
    const char* fruitNames[5] = {"apple", "cherries", "gem", "poop", "time"};
    for (int k = 0; k < 5; ++k)
        r.png(std::string("fruitsminigame/fruits/") + fruitNames[k] + ".png", 80, 84, [k](Pic& p) { drawFruit(p, k == 4 ? 4 : k, {40, 40}, 72); });

    // Whack pets.
    r.jpg("hammerminigame/WhackPet_Bg.jpg", 640, 960, whackField);
    r.png("hammerminigame/tower_front.png", 202, 340, towerFront);
    r.png("hammerminigame/tower_back.png", 202, 90, towerBack);
    // The rabbit is drawn smaller and lower than the others, 104 at y 58 against 120 at y 66 or
    // 70. The bomb comes from drawPet as well, as number 3.
    r.png("hammerminigame/WhackPet_rabbit.png", 150, 150, [](Pic& p) { drawPet(p, 0, {75, 58}, 104); });
    r.png("hammerminigame/WhackPet_pig.png", 150, 150, [](Pic& p) { drawPet(p, 1, {75, 70}, 120); });
    r.png("hammerminigame/WhackPet_hamster.png", 150, 150, [](Pic& p) { drawPet(p, 2, {75, 70}, 120); });
    r.png("hammerminigame/bomb.png", 150, 150, [](Pic& p) { drawPet(p, 3, {75, 66}, 120); });

    // Car racing.
    r.png("carracingminigame/bg.png", 640, 960, road);
    // Ties each file name to its paint. The drawer copies the whole entry, so it does not depend
    // on the temporary list the loop walks over.
    struct C { const char* name; Rgba c; };
    for (C c : {C{"red", hex("#f0504a")}, C{"green", hex("#3cc45a")}, C{"blue", hex("#4d8df6")}, C{"pink", hex("#ff8fc7")}, C{"yellow", hex("#ffd43b")}})
        r.png(std::string("carracingminigame/car_") + c.name + ".png", 96, 170, [c](Pic& p) { drawCar(p, c.c, {48, 85}, 88, 160); });
}

}  // namespace gen
