/*
 * Runs finger painting over a scene: a sliding tool panel picks what the finger does, and strokes
 * are made by visiting one brush sprite into a transparent render texture. build() comes first and
 * once, since the touch methods use its nodes unchecked. A touch then goes through touchBegan,
 * touchMoved and touchEnded; controls are tried first, and a hit holds painting off through
 * paintArmed and uiTouch until the finger lifts. Sprite tags carry state as well as identity: the
 * arrow's tag tells low from high, and tag 1 on the current sticker means it is being dragged.
 * Whether painting is allowed also depends on where the panel and the shades bar really are, so it
 * follows their slides.
 */
#include "game/stages/dressup/PaintingBoard.h"

#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/Renderer.h"
#include "game/shell/AnalyticsManager.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using kit::HitTest;

namespace dressup {

namespace {

constexpr const char* kClick = "sounds/btnsound.mp3";
constexpr const char* kPickUp = "sounds/birthday_candle pick up.mp3";
constexpr const char* kToolComes = "sounds/tool_comes in-1.mp3";
constexpr const char* kDabSound = "sounds/task complete task.mp3";

// Panel positions on the scene.
constexpr Vec2 kPanelStart{320, -182.50f};
constexpr Vec2 kPanelLow{320, 76.50f};
constexpr Vec2 kPanelHigh{320, 184.50f};
constexpr Vec2 kPanelAway{320, -282.50f};
// Painting works only while the panel covers this point, as it does at its low place.
constexpr Vec2 kPaintSpot = kPanelLow;

constexpr float kPencilX[8] = {127.52f, 191.58f, 255.40f, 318.20f, 382.22f, 447.06f, 512.00f, 574.81f};
constexpr float kPencilRaisedY = 61.99f;
constexpr float kPencilLoweredY = 32.00f;
constexpr Vec2 kEraserLowered{60.88f, 18.03f};
constexpr Vec2 kEraserRaised{60.88f, 37.03f};
constexpr float kShadesDownY = -247.01f;
constexpr float kShadesUpY = 247.01f;
constexpr float kShadeX[5] = {55, 165, 275, 385, 495};
constexpr float kShadeY = 61.01f;

// Closing the board sends the two buttons to these fixed places, not to remembered ones, so a
// change to their resting places has to be made here too.
constexpr Vec2 kPaintAt{238.01f, 84.93f};
constexpr Vec2 kCameraAt{400.81f, 84.12f};

// Overlapping dabs build up. Where the brush image is opaque, one dab covers 135/255, about 53%,
// two cover about 78% and three about 90%, so a stroke looks much denser than a single tap.
constexpr uint8_t kBrushOpacity = 135;
constexpr uint8_t kGrabbedOpacity = 135;
// The glide of a new sticker to the middle; a grab stops it so the finger keeps the sticker.
constexpr int kStickerGlideTag = 72;

// Shade colours by pencil (2 to 8) and shade (1 to 5).
constexpr Color3B kShades[7][5] = {
    {{160, 73, 43}, {183, 101, 27}, {213, 131, 50}, {247, 196, 114}, {255, 227, 187}},  // brown
    {{178, 19, 19}, {230, 37, 38}, {255, 63, 63}, {255, 119, 106}, {255, 189, 175}},   // red
    {{236, 114, 32}, {255, 154, 29}, {254, 212, 0}, {255, 236, 63}, {255, 245, 135}},  // yellow
    {{0, 106, 20}, {0, 165, 2}, {0, 208, 59}, {127, 255, 108}, {193, 255, 164}},       // green
    {{34, 84, 238}, {0, 153, 255}, {0, 201, 255}, {0, 240, 255}, {149, 255, 255}},     // blue
    {{127, 40, 214}, {199, 43, 238}, {255, 78, 242}, {255, 142, 237}, {255, 199, 255}},  // purple
    {{0, 0, 0}, {82, 82, 82}, {130, 130, 130}, {210, 210, 210}, {255, 255, 255}},      // grey
};

// The source is added whole and the canvas keeps one minus the source's alpha, which is the "over"
// blend for premultiplied colours.
constexpr BlendFunc kPaintBlend{kBlendOne, kBlendOneMinusSrcAlpha};
// Both factors zero: whatever lies under the quad becomes transparent.
constexpr BlendFunc kEraseBlend{kBlendZero, kBlendZero};

void play(const char* sound) { AudioEngine::getInstance().playEffect(sound); }

// An invisible box for touch tests, centred on its position.
Node* addArea(Node* parent, const std::string& name, Vec2 at, Size size, int z) {
  Node* n = Node::create();
  n->setName(name);
  n->setContentSize(size);
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(at);
  parent->addChild(n, z);
  return n;
}

// Stops whatever the node is running before the new move starts, so two moves never pull at it at
// once when the player taps quickly.
void moveTo(Node* n, Vec2 to, float seconds) {
  n->stopAllActions();
  n->runAction(MoveTo::create(seconds, to));
}

// Takes null, because a host may leave out an optional node such as the banner backdrop.
void hideForASecond(Node* n) {
  if (n) n->runAction(Sequence::create({Hide::create(), DelayTime::create(1), Show::create()}));
}
// Works on opacity and leaves visibility alone. The home and next-patient buttons are already
// hidden while the board is open, and a closing Show would bring them back; a fade-in leaves them
// hidden.
void fadeForASecond(Node* n) {
  if (n) n->runAction(Sequence::create({FadeOut::create(0), DelayTime::create(1), FadeIn::create(0)}));
}

// Clamps instead of letting the cast wrap: -1 gives 0, not 255.
uint8_t toByte(int v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

}  // namespace

// The table starts at pencil 2 and shade 1, hence the offsets: pencil 4, shade 3 reads
// kShades[2][2], which is {254, 212, 0}. Out of range, `out` keeps its old value; the rainbow
// pencil, number 1, relies on that because it has no row.
bool PaintingBoard::shadeColour(int pencil, int shade, Color3B& out) {
  if (pencil < 2 || pencil > 8 || shade < 1 || shade > 5) return false;
  out = kShades[pencil - 2][shade - 1];
  return true;
}

Color3B PaintingBoard::getRainbowColour() const {
  return {toByte(rainbowColour[0]), toByte(rainbowColour[1]), toByte(rainbowColour[2])};
}

// ------------------------------------------------------------------ building

void PaintingBoard::build(const BoardHost& h) {
  // The host is copied, but its node pointers are borrowed. Except for the paint button, the
  // banner backdrop and the screenshot callback, they are used without a null check.
  host = h;
  const float W = host.win.width, H = host.win.height;
  Node* layer = host.layer;

  canvas = RenderTexture::create(static_cast<int>(W), static_cast<int>(H));
  canvas->setName("canvas");
  canvas->setPosition(W / 2, H / 2);
  layer->addChild(canvas, 3);

  // The brush is not added to the layer; it is drawn only by visiting it into the canvas. No
  // parent keeps it alive, so the board holds its own reference.
  brush = Sprite::create("PaintingScene/brush2_16x16.png");
  brush->setName("brush");
  brush->setOpacity(kBrushOpacity);
  brush->setColor({255, 0, 0});
  brush->setBlendFunc(kPaintBlend);

  // Also kept out of the scene. Stretched over the whole window and drawn with the erase blend, it
  // wipes the canvas in one visit. The size check avoids dividing by zero.
  clearSheet = Sprite::create("dressupscene/fad_out_img.png");
  clearSheet->setName("clearSheet");
  clearSheet->setPosition(W / 2, H / 2);
  const Size cs = clearSheet->getContentSize();
  if (cs.width > 0 && cs.height > 0) clearSheet->setScale(W / cs.width, H / cs.height);
  clearSheet->setBlendFunc(kEraseBlend);

  buildPanel();

  paintBanner = Sprite::create("PaintingScene/hud/IngameInterface_AdmobBanner.png");
  paintBanner->setName("paintBanner");
  paintBanner->setPosition(W / 2, -paintBanner->getContentSize().height / 2);
  layer->addChild(paintBanner, 4);

  // A hidden stand-by sticker, so currentSticker is never null once the board is built and the
  // move and end handlers can read its tag before a real sticker has been placed.
  currentSticker = game::addSprite(layer, "currentSticker", "PaintingScene/stickers/sticker_1.png", {W / 2, H / 2}, 3);
  currentSticker->setVisible(false);
  currentSticker->setTag(0);

  trashCan = Sprite::create("PaintingScene/hud/trash_big.png");
  trashCan->setName("trashCan");
  const Size ts = trashCan->getContentSize();
  // Waits past the right edge. It slides in when a sticker is grabbed and out again when the
  // finger lifts.
  trashCan->setPosition(W + ts.width, H - ts.height);
  layer->addChild(trashCan, 10);

  backButton = game::addSprite(layer, "backButton", "PaintingScene/hud/back_button.png", {59.08f, 808.33f}, 4);
  backButton->setVisible(false);
}

void PaintingBoard::buildPanel() {
  toolPanel = game::addSprite(host.layer, "toolPanel", "PaintingScene/hud/Tool panel_upper_bg.png", kPanelStart, 4);
  const float pw = toolPanel->getContentSize().width;

  panelBottom = game::addSprite(toolPanel, "panelBottom", "PaintingScene/hud/Tool panel_bottom_bg.png", {pw / 2, -47.01f}, 1);

  // The tag is the pencil's number, which pickPencil turns into the current pencil. Only the first
  // one starts raised, matching rainbowMode, which starts true.
  for (int i = 1; i <= 8; ++i) {
    Sprite* pencil = game::addSprite(toolPanel, "pencils." + std::to_string(i),
                                     "PaintingScene/hud/pencil_" + std::to_string(i) + ".png",
                                     {kPencilX[i - 1], i == 1 ? kPencilRaisedY : kPencilLoweredY}, 1);
    pencil->setTag(i);
    pencils.push_back(pencil);
  }
  eraser = game::addSprite(toolPanel, "eraser", "PaintingScene/hud/eraser.png", kEraserLowered, 1);
  panelArrow = game::addSprite(toolPanel, "panelArrow", "PaintingScene/hud/Tool panel_arrow button.png", {61.80f, 132.71f}, 1);
  panelArrow->setTag(1);

  buildShades();

  struct Icon {
    const char* file;
    int tag;
    float x;
  };
  constexpr Icon kIcons[4] = {{"PaintingScene/hud/panel_painting icon.png", 1, 73.58f},
                              {"PaintingScene/hud/panel_sticker icon.png", 2, 229.54f},
                              {"PaintingScene/hud/panel_camera icon.png", 4, 407.99f},
                              {"PaintingScene/hud/panel_trash icon.png", 5, 563.86f}};
  for (int i = 0; i < 4; ++i) {
    Sprite* icon = game::addSprite(toolPanel, "panelIcons." + std::to_string(i + 1), kIcons[i].file, {kIcons[i].x, -50.82f}, 1);
    icon->setTag(kIcons[i].tag);
    panelIcons.push_back(icon);
  }

  buildStickerList();

  // In panel space this box spans y from 4.78 to 104.78. The icons sit below it at y -50.82, so a
  // touch on them is kept from painting by controlHit, not by this box.
  panelArea = addArea(toolPanel, "panelArea", {320, 54.78f}, {640, 100}, 3);
  // Pencils answer only inside this box, so any part of one that reaches above y 105 cannot be
  // tapped.
  pencilArea = addArea(toolPanel, "pencilArea", {320, 55.00f}, {640, 100}, 3);
  pencilArea->setVisible(false);
}

void PaintingBoard::buildShades() {
  const float pw = toolPanel->getContentSize().width;
  // A child of the panel, so it travels along with it, and at z -1 it is drawn behind it.
  shadesBar = game::addSprite(toolPanel, "shadesBar", "PaintingScene/hud/colorsshades/sub_color bg.png", {pw / 2, kShadesDownY}, -1);
  for (int pencil = 2; pencil <= 8; ++pencil) {
    for (int shade = 1; shade <= 5; ++shade) {
      const std::string p = std::to_string(pencil), s = std::to_string(shade);
      Sprite* sp = game::addSprite(shadesBar, "shadeSets." + p + "." + s,
                                   "PaintingScene/hud/colorsshades/" + p + "/" + s + ".png", {kShadeX[shade - 1], kShadeY}, 0);
      sp->setTag(shade);
      // Must agree with currentShades, because SelectPencilShades hides only the set that
      // currentShades names.
      sp->setVisible(pencil == 2);
      shadeSets[pencil].push_back(sp);
    }
  }
  currentShades = 2;
}

void PaintingBoard::buildStickerList() {
  stickerList = ScrollView::create({640, 96});
  stickerList->setName("stickerList");
  stickerList->setDirection(ScrollView::Direction::Horizontal);
  // The thumbnails start at x 50 and stand 110 apart, so the twentieth is at 50 + 19 * 110 = 2140
  // and has the last 110 of the 2250 to itself. More stickers need a longer content size.
  stickerList->setContentSize({2250, 96});
  stickerList->setPosition(0, 1);
  toolPanel->addChild(stickerList, 3);
  Node* content = stickerList->getContainer();
  for (int i = 1; i <= 20; ++i) {
    Sprite* thumb = game::addSprite(content, "stickerList." + std::to_string(i),
                                    "PaintingScene/stickers/grid/sticker_" + std::to_string(i) + "_small.png",
                                    {50.0f + 110.0f * static_cast<float>(i - 1), 10}, 0);
    // Each thumbnail stands on its place, so the row of twenty fits the strip's height and length.
    thumb->setAnchorPoint({0, 0});
    thumb->setTag(i);
    stickerThumbs.push_back(thumb);
  }
  stickerList->setTouchEnabled(true);
  stickerList->setVisible(false);
}

// ------------------------------------------------------------------ opening and closing

bool PaintingBoard::touchPaintButton(Vec2 p) {
  Node* paint = host.paintButton;
  // At scale 0 (before the wardrobe is finished) the button is not there to press.
  if (!paint || paint->getScale() <= 0 || !HitTest::touched(paint, p)) return false;
  AnalyticsManager::getinstance()->SendAnalyticsInfo("Paint_Btn");
  // The finger that opened the board is on a control: it must not paint once the panel is up.
  paintArmed = false;
  uiTouch = true;
  host.orbitSparkle->setVisible(false);
  host.nextPatientButton->setVisible(false);
  host.homeButton->setVisible(false);
  backButton->setVisible(true);
  play(kClick);
  for (Node* b : {host.paintButton, host.cameraButton})
    moveTo(b, {b->getPositionX(), -b->getContentSize().height / 2 - 30}, 0.3f);
  lowerPanel(0.3f);
  return true;
}

// The canvas and the placed stickers are left alone. Setting uiTouch keeps the closing finger from
// painting while the panel is still sliding away; after that, panelCoversPaintSpot holds painting
// off.
bool PaintingBoard::touchBackButton(Vec2 p) {
  if (!backButton->isVisible() || !HitTest::touched(backButton, p)) return false;
  play(kClick);
  uiTouch = true;
  host.orbitSparkle->setVisible(true);
  host.nextPatientButton->setVisible(true);
  host.homeButton->setVisible(true);
  backButton->setVisible(false);
  moveTo(host.paintButton, kPaintAt, 0.3f);
  moveTo(host.cameraButton, kCameraAt, 0.3f);
  movePanel(kPanelAway, 0.3f);
  // Put away, it comes back at its low place.
  panelArrow->setTag(1);
  return true;
}

void PaintingBoard::movePanel(Vec2 to, float seconds) { moveTo(toolPanel, to, seconds); }

void PaintingBoard::lowerPanel(float seconds) {
  movePanel(kPanelLow, seconds);
  // The arrow's tag says where the panel is, so the next arrow tap raises it again.
  panelArrow->setTag(1);
}

void PaintingBoard::moveShadesBar(Vec2 to) { moveTo(shadesBar, to, 0.3f); }

bool PaintingBoard::shadesBarUp() const {
  return shadesBar->getBoundingBox().containsPoint({toolPanel->getContentSize().width / 2, kShadesUpY});
}

// Looks at the bar's real box, not at a flag, so painting stays off until the sliding bar covers
// its low point again.
bool PaintingBoard::shadesBarDown() const {
  return shadesBar->getBoundingBox().containsPoint({toolPanel->getContentSize().width / 2, kShadesDownY});
}

bool PaintingBoard::panelCoversPaintSpot() const { return toolPanel->getBoundingBox().containsPoint(kPaintSpot); }

bool PaintingBoard::onPanelChild(const Node* child, Vec2 p) const { return HitTest::touchedInParent(child, p); }

// ------------------------------------------------------------------ touches

void PaintingBoard::controlHit() {
  paintArmed = false;
  uiTouch = true;
  play(kPickUp);
}

// The order matters: controls and placed stickers get the touch first, so that paintArmed and
// uiTouch are settled before the first dab is considered. That dab is what makes a plain tap leave
// a mark, since a stroke of no length draws nothing.
void PaintingBoard::touchBegan(const Touch* touch) {
  const Vec2 p = touch->getLocation();
  touchPencils(p);
  touchShades(p);
  if (touchEraser(p)) return;
  touchArrow(p);
  touchIcons(p);
  stickerTouchStart = p;
  touchPlacedStickers(p);
  // A touch that begins on the panel (its controls, the sticker list, the panel itself) never paints.
  if (onPanelChild(panelArea, p)) uiTouch = true;
  if (paintArmed && panelCoversPaintSpot()) {
    play(kDabSound);
    // Nothing paints while the shades bar is up, not even the first dab of a touch.
    if (!onPanelChild(panelArea, p) && !uiTouch && shadesBarDown()) dab(p);
  }
}

bool PaintingBoard::touchPencils(Vec2 p) {
  if (!onPanelChild(pencilArea, p)) return false;
  for (Sprite* pencil : pencils) {
    if (!pencil->isVisible() || !onPanelChild(pencil, p)) continue;
    pickPencil(pencil);
    return true;
  }
  return false;
}

// The way out of eraser mode: besides clearing the flag it must give the brush its paint blend
// back, or the pencil would go on erasing. A colour pencil starts at its middle shade, so pencil 3
// gives {255, 63, 63}, and raises the shades bar, which holds painting off until a shade is tapped
// and the bar has gone down.
void PaintingBoard::pickPencil(Sprite* pencil) {
  controlHit();
  brush->setBlendFunc(kPaintBlend);
  pencil->stopAllActions();
  pencil->runAction(MoveTo::create(0.2f, {pencil->getPositionX(), kPencilRaisedY}));
  moveTo(eraser, kEraserLowered, 0.5f);
  eraserMode = false;
  rainbowMode = false;
  currentPencil = pencil->getTag();
  for (Sprite* other : pencils)
    if (other != pencil) moveTo(other, {other->getPositionX(), kPencilLoweredY}, 0.2f);
  if (currentPencil == 1) {
    rainbowMode = true;
    // Read before the bar is sent down, so the sound plays only when there was a raised bar to put
    // away.
    const bool wasUp = shadesBarUp();
    moveShadesBar({shadesBar->getPositionX(), kShadesDownY});
    lowerPanel(0.25f);
    if (wasUp) play(kToolComes);
  } else {
    shadeColour(currentPencil, 3, paintColour);
    SelectPencilShades(currentPencil);
    lowerPanel(0.25f);
  }
}

void PaintingBoard::SelectPencilShades(int pencil) {
  if (pencil < 2 || pencil > 8) return;
  // Hide first, then show: when the same pencil is picked again both loops run over one set, and
  // the other order would leave it hidden.
  for (Sprite* s : shadeSets[currentShades]) s->setVisible(false);
  for (Sprite* s : shadeSets[pencil]) s->setVisible(true);
  currentShades = pencil;
  const bool wasUp = shadesBarUp();
  moveShadesBar({shadesBar->getPositionX(), kShadesUpY});
  if (!wasUp) play(kToolComes);
}

bool PaintingBoard::touchShades(Vec2 p) {
  if (!shadesBar->isVisible()) return false;
  for (Sprite* shade : shadeSets[currentShades]) {
    if (!shade->isVisible() || !onPanelChild(shade, p)) continue;
    controlHit();
    setbrushcolor(currentPencil, shade->getTag());
    // Sending the bar down is also what lets painting start again, as strokes need it at its low
    // place.
    moveShadesBar({shadesBar->getPositionX(), kShadesDownY});
    play(kToolComes);
    return true;
  }
  return false;
}

void PaintingBoard::setbrushcolor(int pencil, int shade) { shadeColour(pencil, shade, paintColour); }

// rainbowMode is left as it is, so code that chooses a colour has to test eraserMode first. With
// the erase blend the brush's colour and opacity do not count: its whole quad is cleared.
bool PaintingBoard::touchEraser(Vec2 p) {
  if (!eraser->isVisible() || !onPanelChild(eraser, p)) return false;
  controlHit();
  eraserMode = true;
  brush->setBlendFunc(kEraseBlend);
  moveTo(eraser, kEraserRaised, 0.5f);
  moveShadesBar({shadesBar->getPositionX(), kShadesDownY});
  for (Sprite* pencil : pencils) moveTo(pencil, {pencil->getPositionX(), kPencilLoweredY}, 0.5f);
  return true;
}

bool PaintingBoard::touchArrow(Vec2 p) {
  if (!onPanelChild(panelArrow, p)) return false;
  controlHit();
  // Tag 1 means the panel is low, 2 that it is high. Lowering goes through lowerPanel, which sets
  // the tag back to 1.
  if (panelArrow->getTag() == 1) {
    panelArrow->setTag(2);
    movePanel(kPanelHigh, 0.25f);
  } else {
    lowerPanel(0.25f);
  }
  return true;
}

bool PaintingBoard::touchIcons(Vec2 p) {
  // The banner takes precedence: a touch on it never counts as a tap on an icon.
  if (HitTest::touched(paintBanner, p)) return false;
  for (Sprite* icon : panelIcons) {
    if (!icon->isVisible() || !onPanelChild(icon, p)) continue;
    controlHit();
    switch (icon->getTag()) {
      case 1:
        // Tabs 1 and 2 share the same strip of the panel. Hiding the pencils and the eraser also
        // switches them off, since their touch tests skip invisible sprites, and touchEnded picks
        // stickers only while the list is visible.
        stickerList->setVisible(false);
        for (Sprite* pencil : pencils) pencil->setVisible(true);
        eraser->setVisible(true);
        break;
      case 2:
        for (Sprite* pencil : pencils) pencil->setVisible(false);
        eraser->setVisible(false);
        stickerList->setVisible(true);
        break;
      case 4: boardScreenshot(); break;
      case 5: ClearCavas(); break;
      default: break;
    }
    return true;
  }
  return false;
}

bool PaintingBoard::touchPlacedStickers(Vec2 p) {
  // Stickers share one z, so later ones are drawn on top; going backwards grabs the one the player
  // sees uppermost. Those thrown away or cleared stay in the list, only hidden, and are skipped.
  for (auto it = placedStickers.rbegin(); it != placedStickers.rend(); ++it) {
    Sprite* s = *it;
    if (!s->isVisible() || !HitTest::touched(s, p)) continue;
    // Stops only the glide. Stopping every action would also cut off the pop-in and leave the
    // sticker below full size.
    s->stopActionByTag(kStickerGlideTag);
    s->setTag(1);
    s->setOpacity(kGrabbedOpacity);
    // Each grab mirrors the sticker, so a tap without a drag simply turns it round.
    s->setFlipX(!s->isFlipX());
    currentSticker = s;
    const Size ts = trashCan->getContentSize();
    moveTo(trashCan, {host.win.width - ts.width / 2, host.win.height - 1.5f * ts.height}, 0.2f);
    uiTouch = true;
    return true;
  }
  return false;
}

void PaintingBoard::touchMoved(const Touch* touch) {
  const Vec2 p = touch->getLocation();
  // A dragged sticker has the finger to itself, even after it has vanished into the trash can: its
  // tag stays 1 until the finger lifts.
  if (currentSticker->getTag() == 1) {
    currentSticker->setPosition(p);
  } else if (shadesBarDown() && !onPanelChild(panelArea, p) && paintArmed && !uiTouch && panelCoversPaintSpot()) {
    PaintCanvas(touch);
  }
  // The sticker's position decides, not its outline: its anchor point must be inside the can's
  // box.
  if (currentSticker->isVisible() && trashCan->isVisible() &&
      trashCan->getBoundingBox().containsPoint(currentSticker->getPosition())) {
    currentSticker->setVisible(false);
    play("sounds/trash.mp3");
  }
}

void PaintingBoard::touchEnded(const Touch* touch) {
  const Vec2 p = touch->getLocation();
  if (currentSticker->getTag() == 1) {
    currentSticker->setTag(0);
    currentSticker->setOpacity(255);
    const Size ts = trashCan->getContentSize();
    moveTo(trashCan, {host.win.width + ts.width / 2, host.win.height - 1.5f * ts.height}, 0.2f);
  }
  uiTouch = false;
  stickerTouchEnd = p;
  // Only sideways travel is measured, to tell a tap from a scroll. With a thumbnail 90 wide, a
  // drag of 44 still picks the sticker and one of 45 does not.
  const float dx = stickerTouchEnd.x - stickerTouchStart.x;
  if (stickerList->isVisible()) {
    // The container moves as the list scrolls, so the point is taken into its space, where the
    // thumbnails' boxes stay put.
    const Vec2 inContent = stickerList->getContainer()->convertToNodeSpace(p);
    for (Sprite* thumb : stickerThumbs) {
      const float w = thumb->getContentSize().width;
      if (!thumb->getBoundingBox().containsPoint(inContent) || dx <= -w / 2 || dx >= w / 2) continue;
      placeSticker(thumb->getTag(), p);
      break;
    }
  }
  // Set last and for every touch, so painting can begin with the next one. It starts false, so a
  // touch must have ended before the first stroke.
  paintArmed = true;
}

// The sticker appears under the finger and glides to the middle while it grows. Tag 0 means it is
// not being dragged, so moving it takes a new touch. Stickers are not removed from the layer here,
// which keeps the raw pointers in placedStickers valid and the numbering by list size unique.
void PaintingBoard::placeSticker(int number, Vec2 at) {
  play(kPickUp);
  Sprite* s = game::addSprite(host.layer, "placedStickers." + std::to_string(placedStickers.size() + 1),
                              "PaintingScene/stickers/sticker_" + std::to_string(number) + ".png", at, 3);
  s->setTag(0);
  s->setScale(0.6f);
  s->runAction(ScaleTo::create(0.25f, 1));
  Action* glide = s->runAction(MoveTo::create(0.25f, {host.win.width / 2, host.win.height / 2}));
  glide->setTag(kStickerGlideTag);
  currentSticker = s;
  placedStickers.push_back(s);
  lowerPanel(0.25f);
}

// ------------------------------------------------------------------ drawing

Color3B PaintingBoard::toolColour() const {
  if (eraserMode) return eraserColour;
  if (rainbowMode) return getRainbowColour();
  return paintColour;
}

void PaintingBoard::dab(Vec2 at) {
  // The dab shows the chosen tool's colour, not whatever the last stroke left on the brush.
  brush->setColor(toolColour());
  brush->setPosition(at);
  canvas->begin();
  canvas->visitNode(brush);
  canvas->end();
}

void PaintingBoard::PaintCanvas(const Touch* touch) {
  const Vec2 p = touch->getLocation();
  const Vec2 q = touch->getPreviousLocation();
  canvas->begin();
  if (eraserMode) {
    brush->setColor(eraserColour);
  } else if (rainbowMode) {
    brush->setColor(generateRandomColor(touch));
  } else {
    brush->setColor(paintColour);
  }
  const float d = std::hypot(q.x - p.x, q.y - p.y);
  // Dabs are one unit apart, from the current point towards the previous one. From x 13 to x 10, d
  // is 3 and the dabs land at 10, 11 and 12; 13 is left out because the segment before, or the
  // first dab, has covered it. With no movement d is 0, so the loop does not run and nothing is
  // divided by zero.
  for (int n = 0; static_cast<float>(n) < d; ++n) {
    const float t = static_cast<float>(n) / d;
    brush->setPosition(p + (q - p) * t);
    canvas->visitNode(brush);
  }
  canvas->end();
}

// One turn takes 1531 calls and changes one channel at a time: red {255, 0, 0}, magenta {255, 0,
// 254}, blue {1, 0, 254}, cyan {1, 254, 254}, green {1, 254, 0}, yellow {255, 254, 0} and back to
// red. The steps that fall between the ranges, such as 254 and 509, repeat the colour. The -1 and
// +1 phases build on what the earlier ones left, so step and colour must be changed together. Both
// carry over from stroke to stroke.
Color3B PaintingBoard::generateRandomColor(const Touch* /*touch*/) {
  const int s = rainbowStep;
  rainbowStep = s + 1;
  int& red = rainbowColour[0];
  int& green = rainbowColour[1];
  int& blue = rainbowColour[2];
  if (s + 1 <= 254) {
    blue = (s + 1) % 255;
  } else if (s >= 255 && s <= 508) {
    red -= 1;
  } else if (s >= 510 && s <= 763) {
    green = (s + 1) % 255;
  } else if (s >= 765 && s <= 1018) {
    blue -= 1;
  } else if (s >= 1020 && s <= 1273) {
    red += 1;
  } else if (s >= 1275 && s <= 1528) {
    green -= 1;
  } else if (s + 1 > 1530) {
    // Puts back the exact starting colour along with the step, so each turn begins from the same
    // values.
    red = 255;
    green = 0;
    blue = 0;
    rainbowStep = 0;
  }
  return getRainbowColour();
}

void PaintingBoard::ClearCavas() {
  canvas->begin();
  canvas->visitNode(clearSheet);
  canvas->end();
  // Hidden stickers keep their place in the list, but touches pass them by.
  for (Sprite* s : placedStickers) s->setVisible(false);
}

void PaintingBoard::boardScreenshot() {
  // The timing fits together: the flash is over after 0.5 seconds, the picture is taken at 0.7,
  // and the controls return and the watermark goes at 1.0. The photo therefore shows the watermark
  // but neither flash nor controls; a change to one delay has to keep that order.
  for (Node* n : {host.homeButton, host.nextPatientButton, static_cast<Node*>(backButton)}) fadeForASecond(n);
  for (Node* n : {static_cast<Node*>(toolPanel), static_cast<Node*>(paintBanner), host.bannerBackdrop}) hideForASecond(n);
  play("sounds/camera.wav");
  host.flash->runAction(Sequence::create({FadeIn::create(0.25f), FadeOut::create(0.25f)}));
  host.watermark->runAction(Sequence::create({FadeIn::create(0), DelayTime::create(0.7f),
                                              CallFunc::create([this] {
                                                // The callback holds a bare pointer to the board, so
                                                // the board must outlive the watermark's running
                                                // sequence. An empty callback is skipped.
                                                if (host.takeScreenshot) host.takeScreenshot();
                                              }),
                                              DelayTime::create(0.3f), FadeOut::create(0)}));
}

}  // namespace dressup
