// Helpers shared by the asset tables: backgrounds, figure placement tables and
// drawing in a parent's coordinates.
#pragma once

#include "figures.h"
#include "gfx.h"
#include "items.h"
#include "ui.h"

#include <string>

namespace gen {

// Makes the drawing coordinates those of the parent node, given where the
// picture's centre sits in the parent: overlays (clothes, dirt) are then drawn
// straight at the parent's layout points.
inline void parentSpace(Pic& p, Vec centreInParent) {
    p.translate(p.w() / 2.0 - centreInParent.x, p.h() / 2.0 - centreInParent.y);
}

// Where each patient's face sits in its pictures.
struct HeadPic {
    int w, h;
    Vec A;      // eye centre: eye white and pupil anchor go here
    Vec lips;   // lips sprites
    Vec closed; // closed-eyes sprite
    double hatDy;  // hat centre above A
};
// "dressupscene/character/%d/1.png": the head, anchored at its bottom centre.
const HeadPic& headPic(int patient);

struct BodyPic {
    int w, h;
    Vec N;  // where the head's bottom centre goes
};
// "dressupscene/character/%d/2.png": the body under the head.
const BodyPic& bodyPic(int patient);

// The bath pictures "BathScene/character/%d.png" (507 x 680, face at scale 0.9).
struct BathPic {
    Vec A, mouth;
};
const BathPic& bathPic(int patient);
inline constexpr int kBathW = 507, kBathH = 680;
inline constexpr double kBathFace = 0.9;

// Backgrounds.
void skyGradient(Pic& p, Rgba top, Rgba bottom);
void roomBackground(Pic& p, Rgba wall, Rgba wall2, Rgba floor, double floorY, uint32_t seed);
void cloud(Pic& p, double cx, double cy, double s);
void hills(Pic& p, double baseY, Rgba c1, Rgba c2);
void tiles(Pic& p, double x0, double y0, double w, double h, double size, Rgba a, Rgba b);
void confetti(Pic& p, Rng& rng, int count, double x, double y, double w, double h);

// A whole patient, standing, with the head's bottom centre at N and scale s.
void drawPatient(Pic& p, int patient, Vec N, double s, const FaceOpts& face);

// Full-screen translucent black backdrop.
void darkBackdrop(Pic& p, double alpha);

const char* patientName(int patient);

}  // namespace gen
