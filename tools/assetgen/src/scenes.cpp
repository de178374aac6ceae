// Screens assembled from the layout points the game uses, to check the art in place.
#include "scenes.h"

#include "common.h"

#include <cstdio>
#include <string>

namespace gen {

namespace {

// Returns a plain node whose other fields keep their defaults; callers adjust anchor, rotation or
// flips on the result. The scale s goes into both sx and sy, and kids inherit it when drawn.
Node at(const std::string& pic, double x, double y, int z = 0, double s = 1) {
    Node n;
    n.pic = pic;
    n.x = x;
    n.y = y;
    n.z = z;
    n.sx = n.sy = s;
    return n;
}
// The reference points into the parent's kids, so the next add to the same parent may invalidate
// it; use it at once. The kid is stored by value: changes made later to the caller's own node do
// not reach the stored one, so a subtree has to be complete before it is added.
Node& add(Node& parent, Node kid) {
    parent.kids.push_back(std::move(kid));
    return parent.kids.back();
}
// The format must hold exactly one conversion, for an int. The result is cut at 199 characters.
std::string f1(const char* f, int a) {
    char b[200];
    std::snprintf(b, sizeof b, f, a);
    return b;
}

// The kit's figure children: eye white, pupils, closed eyes (shown when asked) and lips.
void face(Node& body, int patient, Vec anchor, Vec white, Vec closed, Vec lips, const std::string& whitePic,
          const std::string& lipsPic, bool shut = false, double closedScale = 1, double whiteSx = 1) {
    // The white at z -2 and the pupils' anchor at z -1 are painted before the body picture, so
    // they show just where that picture is transparent.
    Node w = at(whitePic, white.x, white.y, -2);
    w.sx = whiteSx;
    // A factor above 1 enlarges the white both ways, while a smaller one narrows it: 1.1 gives 1.1
    // by 1.1, 0.9 gives 0.9 by 1.
    w.sy = whiteSx > 1 ? whiteSx : 1;
    add(body, w);
    // The pupils hang from the dot at (0, 0), the dot picture's lower left corner, so moving the
    // anchor moves both. The reference is used before the next add to body.
    Node& a = add(body, at("character/eyeballs/dot.png", anchor.x, anchor.y, -1));
    add(a, at(f1("character/eyeballs/%d/eyeballs.png", patient), 0, 0, 0));
    Node c = at(f1("character/eyes/%d.png", patient), closed.x, closed.y, 0, closedScale);
    c.visible = shut;
    add(body, c);
    add(body, at(lipsPic, lips.x, lips.y, 0));
}

// Adds the buttons and the banner shared by several screens. With bar the progress bar takes the
// place of the more-apps button. Calling this last matters for the nodes at z 0 and 1, which then
// lie over earlier ones of the same z.
void topBar(PreviewScene& s, bool bar) {
    s.nodes.push_back(at("common/homebtn.png", 58.07, 798, 1));
    if (!bar) s.nodes.push_back(at("mainscene/moreapps.png", 175.72, 798, 0));
    s.nodes.push_back(at("cleaningscene/nextbtn.png", 640 - 58.07, 798, 1));
    if (bar) {
        Node b = at("cleaningscene/bar/1.png", 320, 798, 10);
        // A quarter turn clockwise lays the upright bar on its side, so its lower end points left.
        // The fill is a kid and turns along, which is why its position is given in the unturned
        // bar.
        b.rot = 90;
        Node f = at("cleaningscene/bar/2.png", 22.996, 18.64, 0);
        // Anchored at its lower end, the fill shrinks towards that end: 0.6 shows a bar that is
        // filled for 60 percent from the left.
        f.ay = 0;
        f.sy = 0.6;
        add(b, f);
        s.nodes.push_back(b);
    }
    Node banner = at("common/admob-banner_bg.jpg", 320, 960, 11);
    // Hung by its top edge from the top of the screen, so the 0.9 squeeze lifts the lower edge and
    // leaves no gap above.
    banner.ay = 1;
    banner.sy = 0.9;
    s.nodes.push_back(banner);
}

// x and y place the panel on the screen, while tx and ty place the tick within the panel's
// picture. An unticked panel still holds its tick, just hidden.
Node panel(const std::string& pic, double x, double y, double tx, double ty, bool ticked = true) {
    Node n = at(pic, x, y, 0);
    Node t = at("cleaningscene/luna/tick icon.png", tx, ty, 1);
    t.visible = ticked;
    add(n, t);
    return n;
}

// The dirt, sweets, tufts and stains are kids of the body, so their points count from the body
// picture's lower left corner and they follow it when it moves. Their z decides the overlap, not
// the order of the calls: stains at 0, tufts at 1, the arrow at 2, the shirt dirt and sweets at 3.
PreviewScene trixieCleaning() {
    PreviewScene s{"trixie_cleaning", {}};
    s.nodes.push_back(at("cleaningscene/bg.jpg", 320, 480));
    Node body = at("character/1.png", 322.81952, 477.88818, 0);
    add(body, at("BathScene/bath dirt_trixie.png", 240.86224, 343, 0));
    face(body, 1, {241.5416, 391.74982}, {241.5416, 391.74982}, {234.91263, 395.80365}, {238.90714, 298.43323},
         "character/eyeballs/eyeback.jpg", "character/lips/1/1.png", false, 0.95);
    add(body, at("cleaningscene/trixie/dirst shirt_trixie.png", 241.47513, 211.47208, 3));
    Vec sweets[4] = {{77.09622, 456.60144}, {290.10175, 522.04834}, {413.6512, 402.67706}, {265.94766, 176.35785}};
    // The files are numbered from 1 and the points from 0, hence i + 1; the same pairing is used
    // for the numbered pictures in the other scenes.
    for (int i = 0; i < 4; ++i) add(body, at(f1("cleaningscene/luna/candy_%d.png", i + 1), sweets[i].x, sweets[i].y, 3));
    Vec tufts[5] = {{212.79854, 490.65372}, {224.04793, 384.64575}, {294.67102, 335.3833}, {178.70837, 292.76575}, {249.21265, 439.94168}};
    for (int i = 0; i < 5; ++i) {
        Node t = at("cleaningscene/trixie/hair piece.png", tufts[i].x, tufts[i].y, 1);
        // One tuft picture serves all five places; the first and third are mirrored sideways and
        // the fourth is turned upside down.
        t.flipX = i == 0 || i == 2;
        t.flipY = i == 3;
        add(body, t);
    }
    Vec stains[3] = {{335.60837, 301.13885}, {185.12961, 104.04904}, {169.0156, 481.46155}};
    for (int i = 0; i < 3; ++i) add(body, at(f1("cleaningscene/trixie/trixie_paint_%d.png", i + 1), stains[i].x, stains[i].y, 0));
    // Uses the first tuft's point, one layer above the tufts, so the arrow marks that tuft.
    add(body, at("cleaningscene/arrow_icon.png", 212.8, 490.65 + 0, 2));
    s.nodes.push_back(body);
    Node tray = at("cleaningscene/trixie/tray_cleaning.png", 320, 90, 0);
    s.nodes.push_back(tray);
    // Some points are kept as fractions of the 640 by 960 screen: 0.175 * 640 is 112. The tick's
    // 0.875 * 180 is 157.5 within the panel.
    s.nodes.push_back(panel("cleaningscene/luna/gloves_panel.png", 0.175 * 640, 101, 0.875 * 180, 7));
    s.nodes.push_back(panel("cleaningscene/luna/scissor_panel.png", 310, 93, 0.9 * 180, 0, false));
    s.nodes.push_back(panel("cleaningscene/tissue box_filled.png", 0.861617 * 640, 0.091726 * 960, 0.8 * 160, 44, false));
    s.nodes.push_back(at("cleaningscene/tray.png", 50, 0.374394 * 960, 0));
    Node sc = at("cleaningscene/luna/scissoranimation.plist#scissor big_1.png", 420, 560, 1);
    // The hidden flag is set through the returned reference while the kid already sits in sc. This
    // has to happen before sc is copied into the scene on the next line.
    add(sc, at("cleaningscene/luna/hair piece_luna.png", 24.921204, 91.78314, 1)).visible = false;
    s.nodes.push_back(sc);
    // Both basket parts share one point, at z 1 and z 3, so a top-level node at z 2 would be drawn
    // between them.
    s.nodes.push_back(at("cleaningscene/luna/basket_02.png", 92.97458, 155.58612 + 300, 1));
    s.nodes.push_back(at("cleaningscene/luna/basket_01.png", 92.97458, 155.58612 + 300, 3));
    topBar(s, false);
    return s;
}

// The figure comes in two pictures, with the upper one a kid of the body. The body's 0.9 therefore
// scales the upper picture and all that hangs on it, and points inside either picture are given
// unscaled.
PreviewScene lunaCleaning() {
    PreviewScene s{"luna_cleaning", {}};
    s.nodes.push_back(at("cleaningscene/smalldog/bg.jpg", 320, 480));
    Node body = at("cleaningscene/luna/body_cleaning.png", 316.4162, 361.38718, 0, 0.9);
    Node fig = at("dressupscene/character/2/1.png", 170.86661, 201.53705, 1);
    // Places the upper picture by its bottom edge, so that edge sits at height 201.5 of the body
    // picture.
    fig.ay = 0;
    face(fig, 2, {240.48575, 183.37863}, {235.41843, 174.4602}, {235.91852, 191.16794}, {235.7308, 93.035706},
         "character/eyeballs/eyeback.jpg", "character/lips/2/1.png");
    Vec sw[3] = {{71.218155, 237.89679}, {277.99924, 336.0935}, {400.67896, 216.80847}};
    // Sweets, mud and tufts all have z 1, so the order of these loops decides: tufts lie over mud
    // and mud over sweets.
    for (int i = 0; i < 3; ++i) add(fig, at(f1("cleaningscene/luna/candy_%d.png", i + 1), sw[i].x, sw[i].y, 1));
    Vec mud[3] = {{133.77673, 98.71103}, {215.7823, 290.74612}, {357.54868, 107.83215}};
    for (int i = 0; i < 3; ++i) add(fig, at(f1("cleaningscene/luna/mud/mud_%d.png", i + 1), mud[i].x, mud[i].y, 1));
    Vec tf[4] = {{324.66943, 287.3453}, {261.9952, 220.13931}, {135.40106, 292.17923}, {165.2098, 248.11081}};
    for (auto v : tf) add(fig, at("cleaningscene/luna/hair piece_luna.png", v.x, v.y, 1));
    add(body, fig);
    // At z 0 the shirt is painted before the upper picture at z 1, though it is added after it.
    // The sweet on the next line shares z 1 with that picture and, being added later, lies over
    // it.
    add(body, at("cleaningscene/luna/dirty shirt_luna.png", 175.7023, 144.79274, 0));
    add(body, at("cleaningscene/luna/candy_4.png", 160.24384, 117.37448, 1));
    Node t1 = at("cleaningscene/luna/hair piece_luna.png", 326.81277, 136.14539, 1);
    // A negative angle turns counter-clockwise, so the tuft is almost upside down.
    t1.rot = -170;
    add(body, t1);
    add(body, at("cleaningscene/luna/hair piece_luna.png", 15.275162, 171.00842, 1));
    s.nodes.push_back(body);
    Node tray = at("cleaningscene/turtle/tray.png", 320, 85, 0);
    s.nodes.push_back(tray);
    s.nodes.push_back(panel("cleaningscene/luna/gloves_panel.png", 117.308, 76.39, 162, 22));
    s.nodes.push_back(panel("cleaningscene/luna/scissor_panel.png", 310, 67.48, 162, 22));
    s.nodes.push_back(panel("cleaningscene/turtle/panel_tissuebox.png", 541.4, 81.17, 83.4, 15.5));
    // Two frames of one sheet stand side by side, so both can be judged in a single image. The
    // part after # is the frame name the Library looks up.
    s.nodes.push_back(at("cleaningscene/luna/blackbeeanimation.plist#black bee_f1.png", 150, 600, 2));
    s.nodes.push_back(at("cleaningscene/luna/blackbeeanimation.plist#black bee_f2.png", 480, 420, 2));
    topBar(s, true);
    return s;
}

// The eyes are put together by hand, because face builds the pupils' path from the patient number
// and this figure uses a picture from another folder. There is no closed-eyes node here.
PreviewScene buddyCleaning() {
    PreviewScene s{"buddy_cleaning", {}};
    s.nodes.push_back(at("cleaningscene/smalldog/bg.jpg", 320, 480));
    Node body = at("character/3.png", 347.0701, 471.0758, 0, 0.9);
    add(body, at("cleaningscene/smalldog/dirt_cleaning_buddy.png", 221.0133, 292.88608, 0));
    Node w = at("character/eyeballs/eyeback.jpg", 228.56927, 401.61444, -2);
    add(body, w);
    // As in face, the reference is used up before the next add to body, which may move the kids.
    Node& a = add(body, at("character/eyeballs/dot.png", 215.59698, 401.81708, -1));
    add(a, at("cleaningscene/smalldog/level2_dog_pupils.png", 0, 0));
    add(body, at("cleaningscene/smalldog/level2_dog_face sad.png", 229.38025, 251.86139, 0));
    Vec st[5] = {{208.54247, 440.1161}, {297.53293, 279.3801}, {152.19272, 269.64777}, {256.32526, 20.062408}, {369.1427, 166.884}};
    for (auto v : st) add(body, at("cleaningscene/smalldog/bees_wound.png", v.x, v.y, 1));
    s.nodes.push_back(body);
    // The honey and the kanta pictures are top-level nodes, so their points are screen positions.
    // They do not inherit the body's 0.9 and repeat it to match in size.
    s.nodes.push_back(at("cleaningscene/smalldog/honey.png", 312.85095, 484.08484, 0, 0.9));
    Vec th[5] = {{447.6183, 317.48376}, {420.51547, 489.96396}, {265.90262, 559.0923}, {272.8956, 683.9508}, {125.05223, 444.89554}};
    for (auto v : th) s.nodes.push_back(at("cleaningscene/kanta.png", v.x, v.y, 0, 0.9));
    // Added after the kanta pictures with the same z of 0, so the tray covers them where they
    // meet.
    s.nodes.push_back(at("cleaningscene/turtle/tray.png", 320, 85, 0));
    s.nodes.push_back(panel("cleaningscene/smalldog/towel_dirt_panel.png", 99.09, 67.61, 121.49, 34.73));
    s.nodes.push_back(panel("cleaningscene/smalldog/plucker_golden_panel.png", 315.95, 64.67, 100.74, 16.16));
    s.nodes.push_back(panel("carescene/trixie/skin tube_panel.png", 520.96, 62.42, 95.55, 28.65));
    s.nodes.push_back(at("cleaningscene/beesheet.plist#beef1.png", 520, 650, 2));
    topBar(s, false);
    return s;
}

// Another figure with hand-built eyes, again without closed eyes; here the lips are left out too.
// The glass and tufts at z 1 cover the wounds at z 0, although the wounds are added last.
PreviewScene maxCleaning() {
    PreviewScene s{"max_cleaning", {}};
    s.nodes.push_back(at("cleaningscene/bg.jpg", 320, 480));
    Node body = at("character/4.png", 320, 0.505067 * 960, 0, 0.9);
    Node w = at("character/eyeballs/eyeback.jpg", 217.52261, 496.54156, -2);
    // Narrows the white without changing its height.
    w.sx = 0.9;
    add(body, w);
    Node& a = add(body, at("character/eyeballs/dot.png", 217.52261, 496.54156, -1));
    add(a, at("character/eyeballs/4/eyeballs.png", 0, 0));
    Vec gl[3] = {{290.07504, 106.6253}, {181.52444, 220.13458}, {336.60086, 391.52295}};
    for (auto v : gl) add(body, at("cleaningscene/pugdog/tools medkit_glass.png", v.x, v.y, 1));
    Vec tf[3] = {{125.27948, 224.1932}, {356.65244, 353.7134}, {83.403885, 594.8139}};
    for (int i = 0; i < 3; ++i) {
        Node t = at("cleaningscene/pugdog/hair.png", tf[i].x, tf[i].y, 1);
        // The first tuft is mirrored, and the third leans 45 degrees counter-clockwise.
        t.flipX = i == 0;
        if (i == 2) t.rot = -45;
        add(body, t);
    }
    Vec wd[3] = {{204.76566, 526.3723}, {94.221924, 394.91223}, {245.77719, 215.43317}};
    for (int i = 0; i < 3; ++i) {
        // The scale multiplies with the body's: 0.9 * 0.9 shows the wound at 0.81 of its drawn
        // size.
        Node t = at("cleaningscene/wound.png", wd[i].x, wd[i].y, 0, 0.9);
        t.flipX = i == 2;
        add(body, t);
    }
    s.nodes.push_back(body);
    s.nodes.push_back(at("cleaningscene/trixie/tray_cleaning.png", 320, 90, 0));
    s.nodes.push_back(panel("cleaningscene/pugdog/Insect plucker_panel.png", 111.15, 93.85, 93.44, 28.06));
    s.nodes.push_back(panel("cleaningscene/pugdog/hair shaver_panel.png", 299.88, 93.85, 121.43, 33.5));
    s.nodes.push_back(panel("cleaningscene/tissue box_filled.png", 533.39, 87.04, 86.12, 24.64));
    s.nodes.push_back(at("cleaningscene/pugdog/tools medkit_device.png", 324.61, 692.43, 1, 0.75));
    s.nodes.push_back(at("cleaningscene/pugdog/tools medkit_shake your device.png", 339.3, 835.05, 1, 0.8));
    topBar(s, true);
    return s;
}

// Many points of this scene are screen positions, but the things they place are kids of the back
// or the head. The two lambdas convert them, so those things stay attached to the figure. The
// conversions do not account for scale or rotation, so both pictures must keep scale 1 and no
// turn.
PreviewScene sandyCleaning() {
    PreviewScene s{"sandy_cleaning", {}};
    s.nodes.push_back(at("cleaningscene/smalldog/bg.jpg", 320, 480));
    const BodyPic& B = bodyPic(5);
    // Gives about (319.63, 391.04): 0.252635 * 960 * 1.2 is 291.04, and the figure is raised by
    // 100. The head's point uses the same factor and the same lift, so the two move together.
    double bx = 0.499425 * 640, by = 0.252635 * 960 * 1.2 + 100;
    Node back = at("dressupscene/character/5/2.png", bx, by, 0);
    double hx = 0.4961 * 640, hy = 0.307742 * 960 * 1.2 + 100;
    // Converts the head's screen point into the back's space. The back is taken as centred on (bx,
    // by), so its lower left corner lies half a picture away. With B.w at 300 the x is 317.50 -
    // 319.63 + 150 = 147.87.
    Vec hl{hx - bx + B.w / 2.0, hy - by + B.h / 2.0};
    Node head = at("dressupscene/character/5/1.png", hl.x, hl.y, 1);
    head.ay = 0;
    const HeadPic& H = headPic(5);
    // The head is anchored at its bottom edge, so half a picture is added in x but nothing in y.
    // The point (322.82, 552.03) with H.w at 400 becomes (205.32, 97.51).
    auto toHead = [&](double x, double y) { return Vec{x - hx + H.w / 2.0, y - hy}; };
    Vec mud = toHead(322.82178, 552.0321);
    add(head, at("BathScene/bath_mudd.png", mud.x, mud.y, 0));
    face(head, 5, {240.3844, 194.32404}, {235, 194.32404}, {0.501512 * H.w, 0.479478 * H.h}, {235.7308, 93.035706},
         "character/eyeballs/sandy_eyes white area.png", "character/lips/5/1.png");
    Vec bucket = toHead(292.5873, 615.9651);
    add(head, at("cleaningscene/turtle/bucket/1.png", bucket.x, bucket.y, 2));
    Vec drop = toHead(306.6705, 603.5614);
    add(head, at("BathScene/tools/drop.png", drop.x, drop.y, 1));
    Vec sp3 = toHead(348.89426, 727.70654);
    add(head, at("cleaningscene/turtle/wood piece_turtle.png", sp3.x, sp3.y, 0));
    // The head is copied here, so what belongs on it has to be added above this line.
    add(back, head);
    // The back is centred both ways, so half its picture is added in x and in y, unlike in toHead.
    auto toBack = [&](double x, double y) { return Vec{x - bx + B.w / 2.0, y - by + B.h / 2.0}; };
    Vec s1 = toBack(236.81613, 461.67075), s2 = toBack(417.49384, 301.65634);
    add(back, at("cleaningscene/turtle/wood piece_turtle.png", s1.x, s1.y, 0));
    Node sp2 = at("cleaningscene/turtle/wood piece_turtle.png", s2.x, s2.y, 0);
    sp2.rot = 15;
    add(back, sp2);
    // At z 5 the spiders lie over the head, which is at z 1 on the same parent.
    add(back, at("cleaningscene/panda/spiders/spideranimation.plist#Insects_spider_animation0001.png", 71.26, 449.79, 5, 0.8));
    add(back, at("cleaningscene/panda/spiders/spideranimation.plist#Insects_spider_animation0002.png", 200.39, 170.36, 5, 0.8));
    s.nodes.push_back(back);
    Node hang = at("cleaningscene/panda/spiders/spider.png", 480, 500, 2);
    // The thread starts inside the spider's picture and, anchored at its lower end, runs upwards
    // from there; z -1 puts it behind the spider.
    Node th = at("cleaningscene/panda/spiders/spider_white line.png", 45, 45, -1);
    th.ay = 0;
    add(hang, th);
    s.nodes.push_back(hang);
    s.nodes.push_back(at("cleaningscene/turtle/tray.png", 320, 85, 0));
    s.nodes.push_back(panel("cleaningscene/turtle/hammer_panel.png", 120.4, 66.69, 114.44, 14.12));
    s.nodes.push_back(panel("cleaningscene/smalldog/plucker_golden_panel.png", 324.96, 66.69, 110.55, 11.9));
    s.nodes.push_back(panel("cleaningscene/turtle/panel_tissuebox.png", 541.4, 81.17, 83.4, 15.5));
    s.nodes.push_back(at("cleaningscene/arrow_icon.png", 267, 674.76, 2));
    Node sw = at("cleaningscene/turtle/hammer.png", 246.64, 492.89, 2);
    // Placed by its lower edge, so 492.89 is the height of the hammer's bottom.
    sw.ay = 0;
    s.nodes.push_back(sw);
    topBar(s, false);
    return s;
}

// Hangs the head and its extras on the caller's back node. care picks between the patch and horn
// on the one hand and the nails, leaves, tufts, shirt and spiders on the other. The caller has to
// add back to its scene after this call, since the scene stores a copy.
void lolaFigure(Node& back, bool care) {
    Node head = at("dressupscene/character/6/1.png", 207.03516, 181.58551, 1);
    head.ay = 0;
    Node w = at("character/eyeballs/pony_eyes white area.png", 168.35, 191.17, -2, 1.1);
    add(head, w);
    Node& a = add(head, at("character/eyeballs/dot.png", 172.41, 191.17, -1));
    add(a, at("character/eyeballs/6/eyeballs.png", 0, 0));
    add(head, at("character/lips/6/1.png", 165.81, 93.06, 0));
    if (care) {
        add(head, at("carescene/lola/pony_hair patch.png", 229.95215, 302.14816, 1));
        add(head, at("carescene/lola/horn_pony.png", 166.00284, 333.9708, 1));
    } else {
        Node n1 = at("cleaningscene/lola/nail_pony.png", 181.13, 306.13, 1);
        // The nail and tuft pictures are reused, and mirroring one of them makes the copies look
        // less alike.
        n1.flipX = true;
        add(head, n1);
        add(head, at("cleaningscene/lola/leaf_1.png", 110.24, 42.30, 3));
        add(head, at("cleaningscene/lola/leaf_2.png", 248.09, 354.95, 3));
        add(head, at("cleaningscene/lola/leaf_3.png", 45.24, 331.01, 3));
        Node t = at("cleaningscene/lola/hair piece_pony.png", 231.08, 102.58, 1);
        t.flipX = true;
        add(head, t);
        add(head, at("cleaningscene/lola/hair piece_pony.png", 146.26, 174.13, 1));
    }
    // Everything for the head must be in place by now, because back receives a copy. The z 1 nodes
    // added to back further down then lie over the head, being later at the same z.
    add(back, head);
    if (!care) {
        add(back, at("cleaningscene/lola/dirty shirt_pony.png", 177.63, 160.80, 3));
        add(back, at("cleaningscene/lola/nail_pony.png", 20.04, 90, 1));
        add(back, at("cleaningscene/lola/nail_pony.png", 306.60, 92.03, 1));
        add(back, at("cleaningscene/lola/leaf_4.png", 170.18, 97.51, 1));
        add(back, at("cleaningscene/lola/hair piece_pony.png", 161.11, 179.12, 1));
        // Spider frames at z 5 end up in front of the head at z 1 and the shirt at z 3.
        add(back, at("cleaningscene/panda/spiders/spideranimation.plist#Insects_spider_animation0003.png", 71.26, 449.79, 5, 0.8));
        add(back, at("cleaningscene/panda/spiders/spideranimation.plist#Insects_spider_animation0001.png", 61.43, 63.46, 5, 0.8));
    }
}

// lolaFigure fills back before it goes into the scene. The sign near y 177 has z 1, so it lies
// over the tray and panels at z 0.
PreviewScene lolaCleaning() {
    PreviewScene s{"lola_cleaning", {}};
    s.nodes.push_back(at("cleaningscene/smalldog/bg.jpg", 320, 480));
    Node back = at("dressupscene/character/6/2.png", 316.42, 361.39, 0);
    lolaFigure(back, false);
    s.nodes.push_back(back);
    s.nodes.push_back(at("cleaningscene/turtle/tray.png", 320, 85, 0));
    s.nodes.push_back(panel("cleaningscene/lola/nail plucker_panel.png", 100.96, 68.18, 128.85, 29.07));
    s.nodes.push_back(panel("cleaningscene/luna/scissor_panel.png", 298.12, 66.46, 162.46, 19.53));
    s.nodes.push_back(panel("cleaningscene/luna/gloves_panel.png", 520.09, 69.50, 136.01, 30.47));
    s.nodes.push_back(at("cleaningscene/lola/purplebeeflyanimtion.plist#fly_frame_1.png", 520, 640, 2));
    s.nodes.push_back(at("cleaningscene/pugdog/tools medkit_shake your device.png", 339.3, 177, 1, 0.8));
    topBar(s, false);
    return s;
}

// Works like lolaFigure: the head is completed, copied into back, and more pieces are then added
// to back itself. The caller adds back to the scene afterwards.
void sammyFigure(Node& back, bool care) {
    // The care version is slightly smaller. With the anchor on the bottom edge, the head shrinks
    // towards its lower edge and stays joined to the back.
    Node head = at("dressupscene/character/7/1.png", 145.13724, 213.59814, 1, care ? 0.95 : 1);
    head.ay = 0;
    face(head, 7, {209.28, 142.34}, {211.51, 144.47}, {205.02, 142.34}, {206.56, 39.04}, "character/eyeballs/sammy_eyes white area.jpg",
         "character/lips/7/1.png");
    if (care) {
        add(head, at("carescene/panda/earminigame/germs in ear.png", 354.87103, 250.46942, 1));
    } else {
        add(head, at("cleaningscene/panda/Hair Panda_1.png", 403.98, 288.85, 1));
        add(head, at("cleaningscene/panda/Hair Panda_2.png", 351.60, 60.91, 1));
        // A negative y is allowed: this piece lies 123 below the head picture's lower edge, yet it
        // still belongs to the head and is drawn over it.
        Node t1 = at("cleaningscene/turtle/wood piece_turtle.png", 311.62, -123.00, 3);
        t1.rot = 7;
        add(head, t1);
        add(head, at("cleaningscene/turtle/wood piece_turtle.png", 109.04, 268.74, 3));
        Vec st[3] = {{206.51, 267.56}, {97.72, 59.58}, {291.95, 48.84}};
        for (auto v : st) add(head, at("cleaningscene/smalldog/bees_wound.png", v.x, v.y, 1));
    }
    add(back, head);
    if (!care) {
        Node t = at("cleaningscene/panda/Hair Panda_1.png", 45.40, 174.11, 1);
        t.flipX = true;
        add(back, t);
        add(back, at("cleaningscene/smalldog/bees_wound.png", 167.51, 179.88, 1));
        add(back, at("cleaningscene/smalldog/bees_wound.png", 141.52, 116.01, 1));
        // z 3 keeps the spider in front of the head, which is at z 1 on back.
        add(back, at("cleaningscene/panda/spiders/spideranimation.plist#Insects_spider_animation0002.png", 71.26, 449.79, 3, 0.8));
    }
}

// The back stands at the same point as in lolaCleaning, with this figure's own panels and tray
// items around it.
PreviewScene sammyCleaning() {
    PreviewScene s{"sammy_cleaning", {}};
    s.nodes.push_back(at("cleaningscene/smalldog/bg.jpg", 320, 480));
    Node back = at("dressupscene/character/7/2.png", 316.42, 361.39, 0);
    sammyFigure(back, false);
    s.nodes.push_back(back);
    s.nodes.push_back(at("cleaningscene/turtle/tray.png", 320, 85, 0));
    s.nodes.push_back(panel("cleaningscene/smalldog/plucker_golden_panel.png", 105.02, 64.67, 126.46, 10.95));
    s.nodes.push_back(panel("cleaningscene/panda/shaver_panel.png", 319.67, 67.81, 106.43, 17.84));
    s.nodes.push_back(panel("carescene/trixie/skin tube_panel.png", 517.90, 65.46, 120.62, 19.93));
    topBar(s, false);
    return s;
}

// Draws the care screen, and with closeUp lays the nail view over it. The two versions get
// different names, since the name becomes the output file's name.
PreviewScene trixieCare(bool closeUp) {
    PreviewScene s{closeUp ? "trixie_care_nails" : "trixie_care", {}};
    s.nodes.push_back(at("carescene/bg.jpg", 320, 480));
    Node torso = at("carescene/trixie/body_cleaning.png", 316.4162, 361.38718, 0, 0.9);
    Node head = at("dressupscene/character/1/1.png", 170.86661, 201.53705, 1);
    head.ay = 0;
    face(head, 1, {240.48575, 183.37863}, {235.41843, 174.4602}, {235.91852, 191.16794}, {232.79178, 104.18378},
         "character/eyeballs/eyeback.jpg", "character/lips/1/2.png");
    add(head, at("carescene/rash cream_ splash.png", 245, 197, 1));
    add(torso, head);
    // Added after the head at the same z of 1, so these splashes lie over it. The one on the head
    // itself was added to head before the copy.
    add(torso, at("carescene/rash cream_ splash.png", 245, 127, 1));
    add(torso, at("carescene/rash cream_ splash.png", 115, 127, 1));
    s.nodes.push_back(torso);
    s.nodes.push_back(at("cleaningscene/turtle/tray.png", 320, 85, 0));
    s.nodes.push_back(panel("carescene/trixie/skin tube_panel.png", 0.175 * 640, 70, 162, 66));
    s.nodes.push_back(panel("carescene/trixie/nail cutter_panel.png", 330, 62.73, 174.6, 66));
    s.nodes.push_back(panel("carescene/trixie/perfume_panel.png", 560, 123.38, 108, 22));
    s.nodes.push_back(at("carescene/Perfume.png", 450, 560, 1, 0.85));
    if (closeUp) {
        // At z 2 this covers everything so far, and the home and next buttons at z 1 as well. The
        // nail view at 3, the cutter at 4 and the banner at 11 stay in front.
        s.nodes.push_back(at("dressupscene/blackbg.png", 320, 480, 2));
        Node view = at("carescene/turtle/nail cutting_bg.png", 320, 480, 3);
        add(view, at("carescene/trixie/body_trixie.png", 233.6784, 425.51837, 0));
        // The frame at z 3 overlaps the legs at z 1, which in turn lie over the body at z 0.
        add(view, at("carescene/turtle/frame_nail cutting.png", 242.7786, 225.66725, 3));
        Node rl = at("carescene/trixie/leg_trixie.png", 355.53207, 326.3654, 1);
        // The flip mirrors the leg's own picture but not its kids. That is why the nails of this
        // leg need their own points and angles in rn and rr instead of reusing those of the other
        // leg.
        rl.flipX = true;
        Node ll = at("carescene/trixie/leg_trixie.png", 114.01883, 333.4568, 1);
        Vec rn[4] = {{151.81625, 21.079956}, {103.87967, 0}, {46.923187, 8.918457}, {4.965942, 36.889954}};
        double rr[4] = {15, 30, 45, 60};
        Vec ln[4] = {{159.8226, 30.20108}, {121.919266, 4.053833}, {59.895477, 0}, {7.904975, 21.890747}};
        double lr[4] = {-10, 5, 15, 40};
        for (int i = 0; i < 4; ++i) {
            // z -1 puts the nails behind the leg, so just the parts that stick out are seen. Index
            // i pairs each point with its angle.
            Node n = at("carescene/turtle/nail_turtle.png", rn[i].x, rn[i].y, -1);
            n.rot = rr[i];
            add(rl, n);
            Node m = at("carescene/turtle/nail_turtle.png", ln[i].x, ln[i].y, -1);
            m.rot = lr[i];
            add(ll, m);
        }
        // The legs go in after the loop, because the view stores copies and would miss nails added
        // later.
        add(view, rl);
        add(view, ll);
        s.nodes.push_back(view);
        s.nodes.push_back(at("carescene/turtle/nail cutter_A.png", 320, 240, 4));
    }
    topBar(s, false);
    return s;
}

// Dresses one patient, numbered 1 to 7. Default positions are set first and then replaced for the
// patients that differ. The clothes are top-level nodes on the screen, while glasses and hat hang
// on the head and move with it.
PreviewScene dressup(int patient) {
    PreviewScene s{f1("dressup_%d", patient), {}};
    s.nodes.push_back(at("dressupscene/bg.jpg", 320, 480));
    const BodyPic& B = bodyPic(patient);
    const HeadPic& H = headPic(patient);
    // Gives y 291.04 + 85 = 376.04. The 85 also appears in the default positions of the head,
    // shirt and band, so the whole figure is raised by the same amount.
    double bx = 0.499425 * 640, by = 0.252635 * 1.2 * 960 + 85;
    if (patient == 6) { bx = 319.63; by = 414.95; }
    Node body = at(f1("dressupscene/character/%d/2.png", patient), bx, by, 0);
    s.nodes.push_back(body);
    double hx = 0.4961 * 640, hy = 0.307742 * 1.2 * 960 + 85;
    if (patient == 7) { hx = 0.495786 * 640; hy = 0.393562 * 960 + 85; }
    // Here the head's point is counted from the body's lower left corner, which lies half a body
    // picture from (bx, by). It relies on the patient 6 values assigned to bx and by above.
    if (patient == 6) { hx = bx - B.w / 2.0 + B.N.x; hy = by - B.h / 2.0 + B.N.y; }
    Node head = at(f1("dressupscene/character/%d/1.png", patient), hx, hy, 2);
    // The head stands on its lower edge at hy. Its z of 2 puts it over the shirt at 0 and the band
    // at 1.
    head.ay = 0;
    // The first four patients share one eye white; the later ones have their own.
    std::string white = patient <= 4 ? "character/eyeballs/eyeback.jpg"
                        : patient == 5 ? "character/eyeballs/sandy_eyes white area.png"
                        : patient == 6 ? "character/eyeballs/pony_eyes white area.png"
                                       : "character/eyeballs/sammy_eyes white area.jpg";
    // White and pupils share one point here. The last argument widens and heightens the white for
    // patient 6 and narrows it for patient 4.
    face(head, patient, H.A, H.A, H.closed, H.lips, white, f1("BathScene/character/lipsnormal%d.png", patient), false, 1,
         patient == 6 ? 1.1 : patient == 4 ? 0.9 : 1);
    // There are six items for seven patients, so the number wraps: patient 1 wears 2, patient 6
    // wears 1 and patient 7 wears 2 again.
    add(head, at(f1("dressupscene/glasses/%d.png", patient % 6 + 1), H.A.x, H.A.y, 1, patient == 1 || patient == 2 || patient == 5 ? 1.1 : 1));
    add(head, at(f1("dressupscene/hatsboss/%d.png", patient % 6 + 1), H.A.x + (patient == 3 && patient % 6 + 1 == 3 ? 25 : 0), H.A.y + H.hatDy, 1));
    double shx = 0.501061 * 640, shy = 0.421654 * 960 + 85, bdx = 0.518844 * 640, bdy = 0.404051 * 960 + 85;
    if (patient == 6) { shx = 325.65; shy = 527.69; bdx = 334.29; bdy = 520; }
    // Shares z 0 with the body and is added later, so it covers the body.
    s.nodes.push_back(at(f1("dressupscene/shirts/%d.png", patient % 6 + 1), shx, shy, 0));
    // Shifted against the shirts so that numbers differ: patient 1 gets band 4 and patient 4 gets
    // band 1.
    s.nodes.push_back(at(f1("dressupscene/bands/%d.png", (patient + 2) % 6 + 1), bdx, bdy, 1));
    s.nodes.push_back(head);
    Node b1 = at("dressupscene/btns/1.png", 0.125695 * 640, 0.101147 * 960, 0);
    add(b1, at("cleaningscene/luna/tick icon.png", 0.9 * 130, 22, 1));
    s.nodes.push_back(b1);
    s.nodes.push_back(at("dressupscene/btns/2.png", 0.368987 * 640, 0.100936 * 960, 0));
    s.nodes.push_back(at("dressupscene/btns/4.png", 0.63188 * 640, 0.100092 * 960, 0));
    s.nodes.push_back(at("dressupscene/btns/3.png", 0.877416 * 640, 0.100936 * 960, 0));
    topBar(s, false);
    return s;
}

// Starts from the finished scene of patient 1 and must rename it, or it would be written over that
// scene's file.
PreviewScene dressupGrid() {
    PreviewScene s = dressup(1);
    s.name = "dressup_grid";
    // The dark layer and the grid share z 5, so the dark one has to be added first. Both cover the
    // figure, whose highest z is 2, and the banner at 11 stays on top.
    s.nodes.push_back(at("dressupscene/blackbg.png", 320, 480, 5));
    Node g = at("dressupscene/gridbg.png", 320, 480, 5);
    Vec cells[6] = {{0.238883, 0.66936}, {0.507253, 0.671055}, {0.761885, 0.669577}, {0.235913, 0.407568}, {0.49209, 0.398259}, {0.7572, 0.393693}};
    // The cells are fractions of 640 by 960, counted from the grid picture's lower left corner:
    // the first is at about (152.9, 642.6).
    for (int i = 0; i < 6; ++i) add(g, at(f1("dressupscene/hatsboss/grid/%d.png", i + 1), cells[i].x * 640, cells[i].y * 960, 0));
    add(g, at("dressupscene/btnclose.png", 0.900843 * 640, 0.793404 * 960, 0));
    s.nodes.push_back(g);
    return s;
}

// Puts one patient, 1 to 7, in the bath with tools around it. The number also indexes the dirt
// positions, so a value outside that range would read past the table.
PreviewScene bath(int patient) {
    PreviewScene s{f1("bath_%d", patient), {}};
    s.nodes.push_back(at("BathScene/bg.jpg", 320, 480));
    double by = patient == 4 ? 480 : 500.37;
    const BathPic& b = bathPic(patient);
    Node body = at(f1("BathScene/character/%d.png", patient), 318.77, by, 0);
    std::string white = patient <= 4 ? "character/eyeballs/eyeback.jpg"
                        : patient == 5 ? "character/eyeballs/sandy_eyes white area.png"
                        : patient == 6 ? "character/eyeballs/pony_eyes white area.png"
                                       : "character/eyeballs/sammy_eyes white area.jpg";
    // Unlike in face, this factor scales the white in both directions.
    double ws = patient == 4 ? 0.8 : patient == 6 ? 1.0 : 0.9;
    add(body, at(white, b.A.x, b.A.y, -2, ws));
    // The dot's 0.9 carries over to the pupils, which are its kids.
    Node& a = add(body, at("BathScene/character/dot.png", b.A.x, b.A.y, -1, 0.9));
    add(a, at(f1("character/eyeballs/%d/eyeballs.png", patient), 0, 0));
    // The scale differs by patient: 0.95 for 1 to 4, 0.9 for 5 and full size for the rest. The
    // next line then narrows patient 6 in x alone.
    Node l = at(f1("BathScene/character/lipsnormal%d.png", patient), b.mouth.x, b.mouth.y, 1, patient == 5 ? 0.9 : patient <= 4 ? 0.95 : 1);
    if (patient == 6) l.sx = 0.7;
    add(body, l);
    add(body, at("BathScene/tools/shampoo on hair.png", 253.04, 530.43, 3));
    s.nodes.push_back(body);
    const char* dirt = patient <= 3 ? "BathScene/bath dirt_trixie.png" : patient == 6 ? "BathScene/dirt_pony_bath.png" : "BathScene/bath_mudd.png";
    Vec dp[7] = {{316.85, 573.10}, {316.85, 573.10}, {316.85, 573.10}, {319.89, 530.34}, {314.92, 575.13}, {316.95, 554.05}, {312.89, 569.05}};
    // The dirt is a top-level node at z 0 like the body. It is added later, so it covers the body
    // and needs a screen position per patient.
    s.nodes.push_back(at(dirt, dp[patient - 1].x, dp[patient - 1].y, 0));
    Node t = at("BathScene/tray.png", 320, 115, 3);
    s.nodes.push_back(t);
    Node sh = at("BathScene/tools/1.png", 521.12, 705.61, 2);
    // The anchor lies near the picture's upper left corner, so most of the picture extends right
    // of and below the given point.
    sh.ax = 0.1;
    sh.ay = 0.95;
    s.nodes.push_back(sh);
    s.nodes.push_back(at("BathScene/tools/2.png", 89.93, 94.06, 4));
    s.nodes.push_back(at("BathScene/tools/3.png", 383.12, 77.44, 4));
    // Shares z 3 with the tray and is added later, so it stands in front of it; the tools at z 4
    // come in front of both.
    s.nodes.push_back(at("BathScene/tools/shampoo bottle.png", 241.36, 119.0, 3));
    s.nodes.push_back(at("BathScene/tools/5.png", 550.67, 70, 4));
    s.nodes.push_back(at("BathScene/mini game_glass.png", 583.0, 162.98, 4, 0.8));
    s.nodes.push_back(at("BathScene/toys/3.png", 63.74, 697.94, 1));
    Node tg = at("BathScene/mini game_glass2.png", 320, patient <= 2 ? 536.41 : 497, 1, 0.8);
    // With ax 0 the left edge is at x 320, and the picture extends to the right from there.
    tg.ax = 0;
    tg.ay = 0.4;
    tg.opacity = 0.6;
    s.nodes.push_back(tg);
    s.nodes.push_back(at("BathScene/scroll bar_bg.png", 569.31, 520.98, 4));
    topBar(s, false);
    return s;
}

// Adds the banner itself instead of calling topBar, because this screen has none of those buttons.
PreviewScene menu() {
    PreviewScene s{"menu", {}};
    s.nodes.push_back(at("mainscene/bg.jpg", 320, 480));
    Node banner = at("common/admob-banner_bg.jpg", 320, 960, 11);
    banner.ay = 1;
    banner.sy = 0.9;
    s.nodes.push_back(banner);
    Node e1 = at("character/eyes/2.png", 186.97598, 498.5685, 0, 0.75);
    Node e2 = at("character/eyes/3.png", 447.63934, 505.4624, 0, 0.75);
    // Half opacity on one of the two lids, next to the other at the default.
    e2.opacity = 0.5;
    s.nodes.push_back(e1);
    s.nodes.push_back(e2);
    Node title = at("mainscene/txt.png", 0.503232 * 640, 0.787 * 960, 3, 0.9);
    title.rot = 7;
    s.nodes.push_back(title);
    s.nodes.push_back(at("mainscene/playbtn.png", 320, 346, 0, 0.8));
    s.nodes.push_back(at("mainscene/volumebtn.png", 69.16, 291.17, 3));
    s.nodes.push_back(at("mainscene/ratebtn.png", 69.16, 502.47, 3));
    s.nodes.push_back(at("mainscene/minigamesbtn.png", 69.16, 398.11, 1));
    Node cp = at("mainscene/crosspromotion/CrossPromBg.png", 320, 87.5, 1);
    const char* nums[5] = {"one", "two", "three", "four", "five"};
    double xs[5] = {71.83, 196.63, 321.34, 446.15, 569.95};
    // These files are numbered in words, so the names come from a table that runs parallel to the
    // x positions. The icons are kids of the strip, and 86 is a height within it.
    for (int i = 0; i < 5; ++i) add(cp, at(std::string("mainscene/crosspromotion/icon_app ") + nums[i] + ".png", xs[i], 86, 1));
    s.nodes.push_back(cp);
    s.nodes.push_back(at("BathScene/bubble.png", 560, 300, 2, 0.8));
    return s;
}

// Draws the choice of seven figures; dialog lays the unlock window over it and changes the scene's
// name.
PreviewScene selection(bool dialog) {
    PreviewScene s{dialog ? "selection_unlock" : "selection", {}};
    s.nodes.push_back(at("selectionscene/bg.jpg", 320, 480));
    // pos is a point on the screen, while badge, hand and eyes are points inside the figure's
    // picture. They shrink with sc, so they need no correction.
    struct G { Vec pos; double sc; Vec badge, hand, eyes; };
    G g[7] = {{{263.91928, 665.2505}, 0.95, {88.77911, 71.91528}, {150.10062, 81.8927}, {87.92557, 168.50932}},
              {{530.6239, 466.0825}, 0.9, {106, 91}, {156.0293, 91.55621}, {97.479004, 187.86938}},
              {{521.7123, 741.5635}, 1.0, {85.90738, 78.00553}, {154.08676, 81.62317}, {89.51346, 173.42772}},
              {{332.8279, 395.67197}, 1.0, {100.839294, 92.83295}, {167.09659, 94.947754}, {104.52692, 206.40001}},
              {{109.20314, 463.68628}, 0.95, {92.9718, 85.836655}, {140.03642, 107.015045}, {84.97073, 215.57388}},
              {{506.18912, 169.2832}, 0.95, {88.80609, 79.829056}, {166.06253, 108.46121}, {94.098114, 206.22018}},
              {{156.99806, 168.99727}, 0.95, {100, 80}, {157.0463, 116.56569}, {101.01306, 191.93509}}};
    for (int i = 0; i < 7; ++i) {
        Node p = at(f1("selectionscene/%d.png", i + 1), g[i].pos.x, g[i].pos.y, 1, g[i].sc);
        // The sixth figure is drawn without a cost badge.
        if (i != 5) {
            Node b = at("selectionscene/animal_cost_bg.png", g[i].badge.x, g[i].badge.y, 1);
            add(p, b);
        }
        Node h = at("selectionscene/hand.png", g[i].hand.x, g[i].hand.y, 2);
        // The hand shows on the first figure and the closed eyes on the second, so each appears
        // once in the image; the others hold them hidden.
        h.visible = i == 0;
        add(p, h);
        Node e = at(f1("selectionscene/eyes/%d.png", i + 1), g[i].eyes.x, g[i].eyes.y, 1);
        e.visible = i == 1;
        add(p, e);
        s.nodes.push_back(p);
    }
    Node banner = at("common/admob-banner_bg.jpg", 320, 960, 11);
    banner.ay = 1;
    banner.sy = 0.9;
    s.nodes.push_back(banner);
    s.nodes.push_back(at("common/homebtn.png", 58.07, 798, 0));
    s.nodes.push_back(at("mainscene/moreapps.png", 58.07, 798 - 50 - 60, 0));
    Node sc = at("selectionscene/total stars_hud_bg.png", 321.69, 798, 5);
    add(sc, at("selectionscene/plus_btn.png", 153.74, 33.85, 1));
    s.nodes.push_back(sc);
    s.nodes.push_back(at("selectionscene/freegift.png", 420.34, 141.58, 1));
    if (dialog) {
        // z 3 covers the figures and buttons, and the window at 4 lies over that. The star counter
        // at 5 and the banner at 11 remain in front.
        s.nodes.push_back(at("selectionscene/characterunlock/black_bg.png", 320, 480, 3));
        Node d = at("selectionscene/characterunlock/bg.png", 320, 417.19, 4);
        Node pic = at("selectionscene/4.png", 258.5851, 473.79367, 1);
        Node e = at("selectionscene/eyes/4.png", 99.459625, 196.4681, 1);
        // Built from the inside out: eyes into the figure, figure into the window, window into the
        // scene. Each step copies, so the order cannot be turned round.
        add(pic, e);
        add(d, pic);
        add(d, at("selectionscene/characterunlock/unlock_btn.png", 260.3434, 275.61722, 1));
        add(d, at("selectionscene/characterunlock/watch video win stars_btn.png", 260.14276, 131.58414, 1));
        add(d, at("selectionscene/characterunlock/close_btn.png", 491.73697, 634.68335, 1));
        s.nodes.push_back(d);
    }
    return s;
}

PreviewScene story(int patient, int stage) {
    // Joins both numbers into one: patient 5 at stage 3 gives "story_53". Names stay distinct as
    // long as the stage has one digit.
    PreviewScene s{f1("story_%d", patient * 10 + stage), {}};
    s.nodes.push_back(at("storydialogue/bg.jpg", 320, 480));
    char card[64];
    // Formatted here because f1 takes a single number.
    std::snprintf(card, sizeof card, "storydialogue/%d/%d.png", patient, stage);
    s.nodes.push_back(at(card, 316.137, 372.24518));
    s.nodes.push_back(at("storydialogue/play.png", 590.62714, 802.98944));
    s.nodes.push_back(at("storydialogue/close.png", 54.58548, 802.01135));
    s.nodes.push_back(at(f1("storydialogue/text%d.png", stage), 318.78613, 801.4189));
    Node banner = at("common/admob-banner_bg.jpg", 320, 960, 11);
    banner.ay = 1;
    banner.sy = 0.9;
    s.nodes.push_back(banner);
    return s;
}

// Reuses the selection screen without its unlock window, and needs a new name so that it gets a
// file of its own.
PreviewScene rateDialog() {
    PreviewScene s = selection(false);
    s.name = "selection_rate";
    // At z 2 this covers the figures at z 1, and the window at 3 lies above it. The star counter
    // keeps its z of 5 and stays in front.
    s.nodes.push_back(at("dressupscene/blackbg.png", 320, 480, 2));
    Node d = at("selectionscene/Unlock_pug dog/unlock pug dog_bg.png", 320, 480, 3);
    add(d, at("selectionscene/Unlock_pug dog/now_button.png", 357.79575, 111.22092, 1));
    add(d, at("selectionscene/Unlock_pug dog/later.png", 151.23624, 106.16272, 1));
    Node lids = at("selectionscene/Unlock_pug dog/unlock pug dog_eyelids.png", 265.085, 386.73224, 1);
    lids.opacity = 0.6;
    add(d, lids);
    s.nodes.push_back(d);
    return s;
}

// The picture numbers and the points run in parallel. The first four make a two by two grid and
// the fifth sits near the upper right corner.
PreviewScene hub() {
    PreviewScene s{"minigames_hub", {}};
    s.nodes.push_back(at("minigamesdialogue/bg.jpg", 320, 480));
    Vec pos[5] = {{169.26, 566.19}, {470.74, 566.19}, {169.26, 285}, {470.74, 285}, {591.74, 818}};
    for (int i = 0; i < 5; ++i) s.nodes.push_back(at(f1("minigamesdialogue/%d.png", i + 1), pos[i].x, pos[i].y, 1));
    s.nodes.push_back(at("selectionscene/total stars_hud_bg.png", 321.69, 813, 5));
    s.nodes.push_back(at("selectionscene/characterunlock/watch video win stars_btn.png", 320, 65, 1));
    return s;
}

// Adds the parts the small games share: bar, banner, close button and, when won, the closing
// window. pre is the folder the pictures come from and has to end with a slash, since file names
// are appended directly.
void gameKit(PreviewScene& s, const std::string& pre, Vec barPos, bool rotate, bool won) {
    Node bar = at(pre + "minigames_bar.png", barPos.x, barPos.y, 5, 0.9);
    if (rotate) bar.rot = 90;
    // z -1 puts the fill behind the bar picture, so it shows through the transparent part. As a
    // kid it turns and scales with the bar.
    Node fill = at(pre + "minigames_bar_fill.png", 32, 205, -1);
    fill.ay = 0.5;
    add(bar, fill);
    s.nodes.push_back(bar);
    Node banner = at(pre + "admob-banner_bg.jpg", 320, 960, 5);
    banner.ay = 1;
    banner.sy = 0.9;
    s.nodes.push_back(banner);
    // The balloon game has its own close button and dark layer; for other folders both come from
    // the selection screen.
    s.nodes.push_back(at(pre == "popbaloonminigame/" ? "popbaloonminigame/close_btn.png" : "selectionscene/characterunlock/close_btn.png", 588.55, 803.34, 5));
    if (won) {
        // The dark layer at 3 and the window at 4 cover the game, while bar, banner and close
        // button at 5 stay in front. The star counter is added last at 5 too, so it covers the bar
        // where they overlap.
        s.nodes.push_back(at(pre == "popbaloonminigame/" ? "popbaloonminigame/blackbg.png" : "selectionscene/characterunlock/black_bg.png", 320, 480, 3));
        Node d = at(pre + "great_job_diag.png", 320, 410, 4);
        add(d, at(pre + "thanks_btn.png", 240, 105, 1));
        s.nodes.push_back(d);
        s.nodes.push_back(at("selectionscene/total stars_hud_bg.png", 321.69, 798, 5));
    }
}

PreviewScene popGame(bool won) {
    PreviewScene s{won ? "pop_won" : "pop", {}};
    s.nodes.push_back(at("popbaloonminigame/bg.jpg", 320, 480));
    // Spreads the six balloons over three heights: the first is at (160, 370), the second at (240,
    // 540) and the third at (320, 200).
    for (int i = 1; i <= 6; ++i) s.nodes.push_back(at(f1("popbaloonminigame/baloons/%d.png", i), 80 + i * 80.0, 200 + (i % 3) * 170.0, 2));
    s.nodes.push_back(at("popbaloonminigame/animations/birdanimation.plist#bird flappying_animation0002.png", 160, 640, 3));
    s.nodes.push_back(at("popbaloonminigame/animations/copteranimation.plist#copter_animation0001.png", 470, 700, 3));
    s.nodes.push_back(at("popbaloonminigame/boom_text.png", 380, 520, 3, 0.8));
    gameKit(s, "popbaloonminigame/", {320, 800}, true, won);
    return s;
}

PreviewScene fruitGame() {
    PreviewScene s{"fruits", {}};
    s.nodes.push_back(at("fruitsminigame/bg.png", 320, 480));
    // The basket is split in two, with the back at z 0 and the front at z 3. The apple at z 1
    // between them looks as if it lies inside.
    s.nodes.push_back(at("fruitsminigame/basket_back.png", 319.54, 199.93, 0));
    const char* names[5] = {"apple", "cherries", "gem", "poop", "time"};
    // Alternates two heights: (110, 450), then (210, 650), and so on.
    for (int k = 0; k < 5; ++k) s.nodes.push_back(at(std::string("fruitsminigame/fruits/") + names[k] + ".png", 110 + k * 100.0, 450 + (k % 2) * 200.0, 1));
    s.nodes.push_back(at("fruitsminigame/fruits/apple.png", 320, 290, 1));
    s.nodes.push_back(at("fruitsminigame/basket_front.png", 320, 200.7, 3));
    // The bar stays upright at the right side; x works out as 640 - 10 - 28.8 = 601.2.
    gameKit(s, "fruitsminigame/", {640 - 10 - 32 * 0.9, 480}, false, false);
    return s;
}

PreviewScene whackGame() {
    PreviewScene s{"whack", {}};
    s.nodes.push_back(at("hammerminigame/WhackPet_Bg.jpg", 320, 480));
    // The points run from the top row down. All towers have z 3, so this order lets a lower tower
    // cover the one above it. The last row starts slightly below the screen.
    Vec holes[9] = {{532.0586, 430.59595}, {320.43054, 430.59595}, {107.78948, 430.59595}, {532.15356, 209.61272}, {320.43054, 209.61272},
                    {107.78948, 209.61272}, {532.0586, -12.967155}, {320.43054, -12.967155}, {107.78948, -12.967155}};
    const char* pets[4] = {"hammerminigame/WhackPet_rabbit.png", "hammerminigame/WhackPet_pig.png", "hammerminigame/WhackPet_hamster.png", "hammerminigame/bomb.png"};
    for (int i = 0; i < 9; ++i) {
        Node t = at("hammerminigame/tower_front.png", holes[i].x, holes[i].y, 3);
        // The back at z -3 and the pet at z -1 are painted before the front picture, so the pet
        // appears to stand inside the tower.
        add(t, at("hammerminigame/tower_back.png", 100.9483, 323.19208, -3));
        // Every second tower holds something. Indices 0, 2, 4, 6 and 8 pick entries 0, 1, 2, 3 and
        // 0, so all four pictures appear.
        if (i % 2 == 0) add(t, at(pets[(i / 2) % 4], 100.9483, 366.58533, -1));
        s.nodes.push_back(t);
    }
    // Borrows the shared pictures from the fruit game's folder, as carGame does.
    gameKit(s, "fruitsminigame/", {320, 800}, true, false);
    return s;
}

PreviewScene carGame() {
    PreviewScene s{"cars", {}};
    Node road = at("carracingminigame/bg.png", 320, 0, 0);
    // Anchored at the bottom of the screen, so the 1.1 stretch reaches upwards only.
    road.ay = 0;
    road.sy = 1.1;
    s.nodes.push_back(road);
    s.nodes.push_back(at("carracingminigame/car_red.png", 323.13, 109.94, 1));
    s.nodes.push_back(at("carracingminigame/car_green.png", 161.38, 600, 0));
    s.nodes.push_back(at("carracingminigame/car_yellow.png", 484.88, 420, 0));
    gameKit(s, "fruitsminigame/", {320, 798}, true, false);
    return s;
}

// Shows the figure with a close-up view over it. The eye white is added after the pupils but has
// the lower z, so it still lies behind them.
PreviewScene germGame() {
    PreviewScene s{"buddy_care_germs", {}};
    s.nodes.push_back(at("carescene/bg.jpg", 320, 480));
    Node body = at("character/3.png", 322.0701, 521.0758, 0, 0.9);
    Node& a = add(body, at("character/eyeballs/dot.png", 215.59698, 401.81708, -1));
    add(a, at("cleaningscene/smalldog/level2_dog_pupils.png", 0, 0));
    add(body, at("character/eyeballs/eyeback.jpg", 228.56927, 401.61444, -2));
    add(body, at("BathScene/character/lipsnormal3.png", 223.40085, 259.7664, 0));
    // The scales multiply to 0.3 * 0.9 = 0.27, so the germs look tiny on the body. The close-up
    // below shows the same pictures at full size.
    for (int i = 0; i < 4; ++i) add(body, at(f1("germsminigame/germs/level 5_mini game_germ%d.png", i + 1), 345 + i * 12.0, 200 + i * 15.0, 1, 0.3));
    s.nodes.push_back(body);
    // This layer, the close-up and the home and next buttons all have z 1, so the order of adding
    // matters: the layer dims the body, the view covers the layer, and topBar comes last to keep
    // its buttons in front.
    s.nodes.push_back(at("dressupscene/blackbg.png", 320, 480, 1));
    Node v = at("germsminigame/JumpingInsect_minigame_bg.png", 320, 480, 1);
    add(v, at("germsminigame/JumpingInsect_hair.png", 255.73904, 168.89249, 3));
    for (int i = 0; i < 4; ++i) add(v, at(f1("germsminigame/germs/level 5_mini game_germ%d.png", i + 1), 140 + i * 70.0, 160 + (i % 2) * 240.0, 1));
    s.nodes.push_back(v);
    topBar(s, true);
    return s;
}

}  // namespace

// Builds the full list anew on each call. A new scene has to be listed here to be drawn, and it
// needs a unique name, because the caller derives the file name from it. Baths are shown for four
// patients, and the loop adds dressing for all seven.
std::vector<PreviewScene> previewScenes() {
    std::vector<PreviewScene> v = {menu(), selection(false), selection(true), rateDialog(), story(1, 1), story(5, 3),
                                   trixieCleaning(), lunaCleaning(), buddyCleaning(), maxCleaning(), sandyCleaning(),
                                   lolaCleaning(), sammyCleaning(), trixieCare(false), trixieCare(true), germGame(),
                                   dressupGrid(), bath(1), bath(4), bath(6), bath(7), hub(), popGame(false), popGame(true),
                                   fruitGame(), whackGame(), carGame()};
    for (int p = 1; p <= 7; ++p) v.push_back(dressup(p));
    return v;
}

}  // namespace gen
