// Parametric pieces of the house style: palette, buttons, panels and icons.
#pragma once

#include "gfx.h"

#include <string>

namespace gen {

namespace pal {
inline const Rgba sky = hex("#7fd3f7");
inline const Rgba deepSky = hex("#3fa9e8");
inline const Rgba mint = hex("#7fe3c0");
inline const Rgba sun = hex("#ffd43b");
inline const Rgba orange = hex("#ffa23a");
inline const Rgba coral = hex("#ff7b6b");
inline const Rgba pink = hex("#ff8fc7");
inline const Rgba lavender = hex("#b59cff");
inline const Rgba purple = hex("#9b5de5");
inline const Rgba grass = hex("#74d14c");
inline const Rgba green = hex("#3cc45a");
inline const Rgba red = hex("#f0504a");
inline const Rgba blue = hex("#4d8df6");
inline const Rgba cream = hex("#fff6df");
inline const Rgba white = hex("#ffffff");
inline const Rgba ink = hex("#4a2c5a");      // label outlines
inline const Rgba brown = hex("#8a5a3b");
inline const Rgba wood = hex("#d39a5f");
inline const Rgba grey = hex("#9aa3ad");
inline const Rgba black = hex("#2b2b33");
}  // namespace pal

enum class Icon {
    None, Home, Play, Close, Next, Star, Plus, Camera, Brush, Trash, Sticker, Video,
    SoundOn, SoundOff, Rate, GamePad, MoreApps, Tick, Back, Replay, Gift
};

// A label in the house style: white letters with a soft dark outline.
void label(Pic& p, const std::string& s, double cx, double cy, double size, double maxWidth = 0,
           Rgba fill = pal::white, Rgba outline = pal::ink);

// A rounded, glossy button filling the picture (minus a margin for its shadow).
// `left`: a clear margin on the left, for a button whose place hangs over the edge of what carries it.
void pillButton(Pic& p, Rgba base, const std::string& text, double textSize, Icon icon = Icon::None,
                double left = 0);
// A round glossy button with an icon.
void roundButton(Pic& p, Rgba base, Icon icon);
// Draws an icon of the given size centred at (cx, cy).
void icon(Pic& p, Icon i, double cx, double cy, double size, Rgba colour = pal::white);

// A friendly card: cream face with a coloured border.
void card(Pic& p, double x, double y, double w, double h, Rgba border, double radius = 24,
          Rgba face = pal::cream);
// A dialog panel filling the picture, with a ribbon title.
void dialogPanel(Pic& p, Rgba border, const std::string& title, double titleY);

void starShape(Pic& p, double cx, double cy, double r, Rgba c = pal::sun, double outline = 3);
void tickMark(Pic& p, double cx, double cy, double r);
// A hand pointing its index finger up, turned counter-clockwise by rotDeg and fitted into the picture
// (the fingertip ends up near the picture's edge in the pointing direction).
void handPointer(Pic& p, double rotDeg = 0);
void hintArrow(Pic& p, double cx, double cy, double s, Rgba c = pal::coral);
void sparkles(Pic& p, Rng& rng, int count, double x, double y, double w, double h, Rgba c = pal::white);

}  // namespace gen
