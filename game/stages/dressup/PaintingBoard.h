#pragma once
// The painting board of the dress-up scene: once the wardrobe is finished, the paint button slides a
// tool panel up from the bottom edge and the finger paints straight over the dressed patient on a
// transparent full-screen canvas. Eight pencils (a rainbow, six colours with five shades each, a grey
// from black to white), an eraser, stickers that can be dragged and thrown into a trash can, a clear
// button and a screenshot. The canvas and the stickers stay on screen when the board closes, so they are
// in the wardrobe's photos too.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/ScrollView.h"
#include "engine/scene/Sprite.h"

namespace dressup {

// What the board borrows from the scene around it: the layer it builds on and the wardrobe's controls
// that make way for it.
struct BoardHost {
  engine::Node* layer = nullptr;
  engine::Size win;
  engine::Node* homeButton = nullptr;
  engine::Node* nextPatientButton = nullptr;
  engine::Node* orbitSparkle = nullptr;
  engine::Node* paintButton = nullptr;
  engine::Node* cameraButton = nullptr;
  engine::Node* watermark = nullptr;
  engine::Node* flash = nullptr;
  engine::Node* bannerBackdrop = nullptr;
  std::function<void()> takeScreenshot;
};

class PaintingBoard {
 public:
  // Builds every node of the board; the panel waits below the screen.
  void build(const BoardHost& host);

  // The paint button opens the board, the back button closes it; true when the touch did that.
  bool touchPaintButton(engine::Vec2 p);
  bool touchBackButton(engine::Vec2 p);
  // The board's own steps of a touch, after the wardrobe's.
  void touchBegan(const engine::Touch* touch);
  void touchMoved(const engine::Touch* touch);
  void touchEnded(const engine::Touch* touch);

  // One stroke segment from the finger's current point back towards its previous one.
  void PaintCanvas(const engine::Touch* touch);
  // Steps the rainbow on by one segment and returns its colour.
  engine::Color3B generateRandomColor(const engine::Touch* touch);
  // The colour of `shade` (1 to 5) of `pencil` (2 to 8); other pairs change nothing.
  void setbrushcolor(int pencil, int shade);
  // Shows the shades of `pencil` (2 to 8) and raises the shades bar.
  void SelectPencilShades(int pencil);
  // Leaves the canvas transparent and hides every placed sticker.
  void ClearCavas();

  // What the board shows, for the scene and its tests.
  engine::RenderTexture* getCanvas() const { return canvas; }
  engine::Sprite* getBrush() const { return brush.get(); }
  engine::Color3B getPaintColour() const { return paintColour; }
  engine::Color3B getRainbowColour() const;
  int getRainbowStep() const { return rainbowStep; }
  bool isRainbowMode() const { return rainbowMode; }
  bool isEraserMode() const { return eraserMode; }
  bool isPaintArmed() const { return paintArmed; }
  int getCurrentPencil() const { return currentPencil; }
  engine::Sprite* getCurrentSticker() const { return currentSticker; }
  const std::vector<engine::Sprite*>& getPlacedStickers() const { return placedStickers; }

  // The colour of a shade from the table, for pencils 2 to 8 and shades 1 to 5.
  static bool shadeColour(int pencil, int shade, engine::Color3B& out);

 private:
  void buildPanel();
  void buildShades();
  void buildStickerList();

  void movePanel(engine::Vec2 to, float seconds);
  void lowerPanel(float seconds);
  void moveShadesBar(engine::Vec2 to);
  bool shadesBarUp() const;
  bool shadesBarDown() const;
  bool panelCoversPaintSpot() const;
  // The touch in the panel's (or a panel child's parent's) space against a panel child's box.
  bool onPanelChild(const engine::Node* child, engine::Vec2 p) const;

  bool touchPencils(engine::Vec2 p);
  bool touchShades(engine::Vec2 p);
  bool touchEraser(engine::Vec2 p);
  bool touchArrow(engine::Vec2 p);
  bool touchIcons(engine::Vec2 p);
  bool touchPlacedStickers(engine::Vec2 p);
  void pickPencil(engine::Sprite* pencil);
  void controlHit();
  void boardScreenshot();
  void placeSticker(int number, engine::Vec2 at);
  // Draws the brush once at `at` into the canvas.
  void dab(engine::Vec2 at);
  // The tint the chosen tool paints with, without stepping the rainbow.
  engine::Color3B toolColour() const;

  BoardHost host;

  engine::RenderTexture* canvas = nullptr;
  engine::RefPtr<engine::Sprite> brush;
  engine::RefPtr<engine::Sprite> clearSheet;
  engine::Color3B paintColour{213, 131, 50};
  engine::Color3B eraserColour{255, 255, 255};
  std::array<int, 3> rainbowColour{255, 0, 0};
  int rainbowStep = 0;
  bool rainbowMode = true;
  bool eraserMode = false;
  bool paintArmed = false;
  bool uiTouch = true;
  int currentPencil = 2;

  engine::Sprite* toolPanel = nullptr;
  engine::Sprite* panelBottom = nullptr;
  std::vector<engine::Sprite*> pencils;
  engine::Sprite* eraser = nullptr;
  engine::Sprite* panelArrow = nullptr;
  engine::Sprite* shadesBar = nullptr;
  std::array<std::vector<engine::Sprite*>, 9> shadeSets;  // by pencil, 2 to 8
  int currentShades = 2;
  std::vector<engine::Sprite*> panelIcons;
  engine::ScrollView* stickerList = nullptr;
  std::vector<engine::Sprite*> stickerThumbs;
  engine::Node* panelArea = nullptr;
  engine::Node* pencilArea = nullptr;

  engine::Sprite* paintBanner = nullptr;
  std::vector<engine::Sprite*> placedStickers;
  engine::Sprite* currentSticker = nullptr;
  engine::Vec2 stickerTouchStart, stickerTouchEnd;
  engine::Sprite* trashCan = nullptr;
  engine::Sprite* backButton = nullptr;
};

}  // namespace dressup
