// The seven patients, drawn from one parameter table.
//
// A face is placed by its eye centre A (the point where the game puts the eye
// white and the pupil anchor) and a scale; at scale 1 every patient's mouth sits
// a fixed distance below A (cats 92, Buddy 146, Max 171, Sandy 101, Lola 98,
// Sammy 103 points), which is where the game puts the lips sprites.
#pragma once

#include "gfx.h"

namespace gen {

enum class Species { Cat, Dog, Pug, Turtle, Pony, Panda };

struct Look {
    const char* name;
    Species species;
    Rgba fur, light, dark, inner, iris, accent;
    double eyeX;       // eye centre offset from A
    double eyeRx, eyeRy;
    double mouthDy;    // mouth below A (positive)
};

const Look& look(int patient);

enum class Eyes { Holes, Open, Shut, None };

struct FaceOpts {
    Eyes eyes = Eyes::Holes;
    bool mouth = false;      // paint the mouth (pictures that have no lips sprite)
    bool happy = false;      // painted mouth smiles wide
    bool blush = true;
    double lookX = 0, lookY = 0;  // painted pupils' gaze offset
};

// Head (with ears, mane, face) with eye centre at A.
void drawHead(Pic& p, int patient, Vec A, double s, const FaceOpts& o = {});
// Body below a neck point N (the bottom centre of the head picture), facing the viewer.
void drawBody(Pic& p, int patient, Vec N, double s, bool sitting = true);
// Whole figure: body with its neck at N and the head on top (A is derived).
Vec headAnchorFromNeck(int patient, Vec N, double s);

// Face parts drawn as separate sprites (positioned at A or at the mouth).
void drawEyeWhite(Pic& p, Vec c, double w, double h, Rgba tint);
void drawPupils(Pic& p, int patient, Vec c, double s, double gapScale = 1.0);
void drawClosedEyes(Pic& p, int patient, Vec c, double s, Rgba furOverride = Rgba{0, 0, 0, 0});
enum class Mouth { Normal, Happy, Teeth, Sad, Hurt };
void drawMouth(Pic& p, int patient, Vec c, double s, Mouth m, double xStretch = 1.0);

// Size of a closed-eyes picture at scale s (lids plus a margin for the
// slightly different places the scenes put them).
int closedEyesW(int patient, double s);
int closedEyesH(int patient, double s);

// Small helpers shared by other pictures.
void furSpot(Pic& p, Vec c, double r, Rgba col);

}  // namespace gen
