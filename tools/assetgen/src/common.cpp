#include "common.h"

#include <cmath>

namespace gen {

namespace {
// Head pictures: the cats, Max, Sandy, Lola and Sammy carry their face at the
// points the stage scenes use (e.g. Luna's eye white at (240.5, 183.4), her lips
// at (235.7, 93)); Buddy's head is only used by the dress-up scene.
const HeadPic kHeads[7] = {
    {480, 420, {240.5, 183.4}, {235.7, 93.0}, {235.9, 191.2}, 178},
    {480, 420, {240.5, 183.4}, {235.7, 93.0}, {235.9, 191.2}, 178},
    {440, 390, {220.0, 215.0}, {220.0, 69.0}, {216.0, 221.0}, 150},
    {480, 413, {246.4, 265.3}, {235.7, 93.0}, {246.5, 265.1}, 108},
    {480, 405, {240.4, 194.3}, {235.7, 93.0}, {240.7, 194.2}, 120},
    {345, 420, {172.4, 191.2}, {165.8, 93.1}, {168.2, 200.4}, 120},
    {420, 350, {209.3, 142.3}, {206.6, 39.0}, {205.0, 142.3}, 150},
};
// Body pictures: the head's bottom centre sits 63.5 points above the body's
// centre for patients 1 to 5 (body at (319.6, 376), head at (317.5, 439.5) in
// the dress-up scene); Lola's head goes at (207, 181.6) and Sammy's at
// (145.1, 213.6) of their bodies.
const BodyPic kBodies[7] = {
    {360, 360, {177.9, 243.5}}, {360, 360, {177.9, 243.5}}, {360, 360, {177.9, 243.5}},
    {360, 360, {177.9, 243.5}}, {360, 360, {177.9, 243.5}}, {330, 230, {207.0, 181.6}},
    {290, 254, {145.1, 213.6}},
};
// Bath pictures: the mouth lands at x = 320 on screen and at the height where
// the tilted glass meets it (536.4 for the cats, 497 Buddy, 517 Max, 545 Sandy,
// 521.4 Lola, 514.3 Sammy), the body centre being at (318.8, 500.4) (Max 480).
const BathPic kBath[7] = {
    {{254.7, 458.8}, {254.7, 376.0}}, {{254.7, 458.8}, {254.7, 376.0}}, {{254.7, 468.0}, {254.7, 336.6}},
    {{254.7, 530.9}, {254.7, 377.0}}, {{254.7, 475.5}, {254.7, 384.6}}, {{254.7, 449.2}, {254.7, 361.0}},
    {{254.7, 446.6}, {254.7, 353.9}},
};
const char* kNames[7] = {"Trixie", "Luna", "Buddy", "Max", "Sandy", "Lola", "Sammy"};

int idx(int patient) { return (patient >= 1 && patient <= 7) ? patient - 1 : 0; }
}  // namespace

const HeadPic& headPic(int patient) { return kHeads[idx(patient)]; }
const BodyPic& bodyPic(int patient) { return kBodies[idx(patient)]; }
const BathPic& bathPic(int patient) { return kBath[idx(patient)]; }
const char* patientName(int patient) { return kNames[idx(patient)]; }

void skyGradient(Pic& p, Rgba top, Rgba bottom) {
    p.newPath();
    cairo_rectangle(p.cr(), 0, 0, p.w(), p.h());
    p.fillVGradient(top, bottom, p.h(), 0);
}

void roomBackground(Pic& p, Rgba wall, Rgba wall2, Rgba floor, double floorY, uint32_t seed) {
    p.newPath();
    cairo_rectangle(p.cr(), 0, floorY, p.w(), p.h() - floorY);
    p.fillVGradient(lighter(wall, 0.15), wall, p.h(), floorY);
    // soft vertical stripes on the wall
    for (double x = 20; x < p.w(); x += 80) {
        p.newPath();
        cairo_rectangle(p.cr(), x, floorY, 34, p.h() - floorY);
        p.fill(withAlpha(wall2, 0.35));
    }
    Rng rng(seed);
    for (int k = 0; k < 14; ++k) {
        double x = rng.range(20, p.w() - 20), y = rng.range(floorY + 60, p.h() - 40);
        p.starPath(x, y, rng.range(6, 12), 4, 5);
        p.fill(Rgba{1, 1, 1, 0.35});
    }
    p.newPath();
    cairo_rectangle(p.cr(), 0, 0, p.w(), floorY);
    p.fillVGradient(floor, darker(floor, 0.12), floorY, 0);
    for (double x = -40; x < p.w() + 40; x += 90) p.line(x, floorY, x - 60, 0, withAlpha(darker(floor, 0.15), 0.6), 3);
    p.roundRect(-10, floorY - 8, p.w() + 20, 18, 6, lighter(wall2, 0.3), 3);
}

void cloud(Pic& p, double cx, double cy, double s) {
    p.blobPath({{cx - 70 * s, cy - 20 * s}, {cx - 60 * s, cy + 15 * s}, {cx - 25 * s, cy + 38 * s}, {cx + 20 * s, cy + 42 * s},
                {cx + 55 * s, cy + 22 * s}, {cx + 75 * s, cy - 10 * s}, {cx + 40 * s, cy - 28 * s}, {cx - 20 * s, cy - 30 * s}});
    p.fillOutlineWith(Rgba{1, 1, 1, 0.95}, Rgba{0.75, 0.85, 0.95, 0.9}, 3);
}

void hills(Pic& p, double baseY, Rgba c1, Rgba c2) {
    p.newPath();
    p.moveTo(0, 0);
    p.lineTo(0, baseY + 40);
    p.curveTo(p.w() * 0.25, baseY + 110, p.w() * 0.45, baseY + 20, p.w() * 0.65, baseY + 60);
    p.curveTo(p.w() * 0.8, baseY + 90, p.w() * 0.9, baseY + 70, p.w(), baseY + 80);
    p.lineTo(p.w(), 0);
    p.close();
    p.fillVGradient(c1, darker(c1, 0.1), baseY + 110, 0, true);
    p.stroke(darker(c1, 0.25), 3);
    p.newPath();
    p.moveTo(0, 0);
    p.lineTo(0, baseY - 20);
    p.curveTo(p.w() * 0.3, baseY + 30, p.w() * 0.6, baseY - 40, p.w(), baseY + 10);
    p.lineTo(p.w(), 0);
    p.close();
    p.fillVGradient(c2, darker(c2, 0.1), baseY + 30, 0, true);
    p.stroke(darker(c2, 0.25), 3);
}

void tiles(Pic& p, double x0, double y0, double w, double h, double size, Rgba a, Rgba b) {
    p.save();
    p.clipRect(x0, y0, w, h);
    for (double y = y0; y < y0 + h; y += size)
        for (double x = x0; x < x0 + w; x += size) {
            bool alt = (static_cast<int>((x - x0) / size) + static_cast<int>((y - y0) / size)) % 2;
            p.roundRect(x + 2, y + 2, size - 4, size - 4, size * 0.12, alt ? a : b, 0);
        }
    p.restore();
}

void confetti(Pic& p, Rng& rng, int count, double x, double y, double w, double h) {
    Rgba cols[6] = {pal::pink, pal::sun, pal::mint, pal::lavender, pal::sky, pal::coral};
    for (int i = 0; i < count; ++i) {
        double cx = rng.range(x, x + w), cy = rng.range(y, y + h);
        Rgba c = withAlpha(cols[rng.next() % 6], 0.85);
        int kind = static_cast<int>(rng.next() % 3);
        if (kind == 0) p.circle(cx, cy, rng.range(4, 8), c, 0);
        else if (kind == 1) { p.starPath(cx, cy, rng.range(7, 12), 4, 5); p.fill(c); }
        else { p.heartPath(cx, cy, rng.range(6, 10)); p.fill(c); }
    }
}

void drawPatient(Pic& p, int patient, Vec N, double s, const FaceOpts& face) {
    drawBody(p, patient, N, s);
    Vec A = headAnchorFromNeck(patient, N, s);
    const Look& L = look(patient);
    // neck stub joining the head to the body
    p.ellipse(N.x, N.y + 22 * s, 58 * s, 36 * s, L.fur, 0);
    drawHead(p, patient, A, s, face);
}

void darkBackdrop(Pic& p, double alpha) { p.paint(Rgba{0.05, 0.02, 0.12, alpha}); }

}  // namespace gen
