// Cartoon props: the care tools, the pests, the dirt, the clothes and the toys.
// Each drawer paints the item centred at c, roughly `size` points tall.
#pragma once

#include "gfx.h"

namespace gen {

enum class Tool {
    Gloves, GlovesHolding, ScissorsOpen, ScissorsShut, Tissue, TissueBox, TissueBoxEmpty,
    Plucker, PluckerHolding, GoldenPlucker, GlassPlucker, GlassPluckerShut, Hammer, Shaver,
    CreamOpen, CreamClosed, NailCutterOpen, NailCutterShut, Torch, TorchOn, BrushBig, BrushSmall,
    HairBrush, Comb, Dryer, Perfume, Soap, Shower, Towel, TowelInUse, Shampoo, ShampooOpen,
    Toothbrush, ToothbrushInUse, Glass, GlassTilted, Magnifier, Cotton, Towelette, Phone
};

void drawTool(Pic& p, Tool t, Vec c, double size, double rotDeg = 0);
// A tool panel: a rounded card with the tool on it, filling the picture.
void toolPanel(Pic& p, Tool t, Rgba border, double toolScale = 0.78, double rotDeg = -20);

enum class Bug { Bee, BlackBee, PurpleBee, Spider, Fly };
// frame selects the wing / leg pose.
void drawBug(Pic& p, Bug b, Vec c, double size, int frame);
void drawThread(Pic& p, double x, double yBottom, double yTop);

enum class Dirt { Mud, Paint1, Paint2, Paint3, Honey, Wound, Sting, Thorn, Shard, Splinter, Nail, Tuft, TuftDark, TuftWhite, Dust, Leaf, CreamSplash, Drop, Splash };
inline const Rgba kNoTint{0, 0, 0, 0};
void drawDirt(Pic& p, Dirt d, Vec c, double size, Rgba tint = kNoTint, uint32_t seed = 1);

void drawCandy(Pic& p, int kind, Vec c, double size);
void drawLeaf(Pic& p, int kind, Vec c, double size);
void drawGerm(Pic& p, int kind, Vec c, double size, bool dead = false);
void drawBubble(Pic& p, Vec c, double r);
void drawBasket(Pic& p, double x, double y, double w, double h, bool front);

enum class Cloth { Shirt, Hat, Glasses, Band };
void drawCloth(Pic& p, Cloth k, int n, Vec c, double size);

void drawToy(Pic& p, int n, Vec c, double size);
void drawFruit(Pic& p, int kind, Vec c, double size);
void drawCar(Pic& p, Rgba body, Vec c, double w, double h);
void drawBalloon(Pic& p, int type, Vec c, double w, double h);
void drawPet(Pic& p, int kind, Vec c, double size);  // 0 rabbit, 1 pig, 2 hamster, 3 bomb

}  // namespace gen
