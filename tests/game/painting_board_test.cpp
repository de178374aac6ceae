// The painting board over the dressed patient: the paint button slides the tool panel up, the finger
// paints on a transparent canvas (checked pixel by pixel), pencils, shades, the rainbow and the eraser
// pick what a stroke leaves, stickers are placed, dragged and thrown away, the trash clears it all, and
// the back button gives the wardrobe's finished row back with the picture still on screen.
#include "tests/game/GameFixture.h"

#include <array>

#include "engine/render/RenderTexture.h"
#include "game/frontend/SelectionScene.h"
#include "game/shell/AdManager.h"
#include "game/stages/dressup/DressupScene.h"
#include "game/stages/dressup/PaintingBoard.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using kit::HitTest;

namespace {

constexpr Vec2 kPanelLow{320, 76.50f};
constexpr Vec2 kPanelHigh{320, 184.50f};
constexpr const char* kDabSound = "sounds/task complete task.mp3";
constexpr const char* kPickUp = "sounds/birthday_candle pick up.mp3";

class PaintingBoardTest : public GameFixture {
 protected:
  void TearDown() override {
    AdManager::setPictureWriter(nullptr);
    GameFixture::TearDown();
  }

  DressupScene* stage() const { return screenAs<DressupScene>(); }
  dressup::PaintingBoard& board() const { return stage()->paintingBoard(); }
  RenderTexture* canvas() const { return board().getCanvas(); }
  std::array<uint8_t, 4> pixel(int x, int y) const { return canvas()->readPixel(x, y); }
  bool painted(int x, int y) const { return pixel(x, y)[3] > 0; }
  // A child of the panel tapped where it shows on screen.
  void tapOnScreen(const std::string& name) { tap(HitTest::worldPosition(node(name))); }

  // Trixie dressed in all four categories, the next button pressed, the star landed and the dialog shut.
  void finishWardrobe() {
    SelectionScene::characterseleted = 1;
    open("DressupScene");
    for (const auto& [button, item] : {std::pair{"shirtsButton", "shirtItems.2"}, {"hatsButton", "hatItems.2"},
                                        {"glassesButton", "glassesItems.2"}, {"bandsButton", "bandItems.2"}}) {
      tap(button);
      wait(0.7);
      tapOnScreen(item);
      wait(0.3);
    }
    wait(1.1);
    tap("nextButton");
    wait(3.8);
    tapOnScreen("thanksButton");
    wait(0.3);
  }
  // The board open, its panel at the low place.
  void openBoard() {
    finishWardrobe();
    tap("paintButton");
    wait(0.4);
    audio().clearCalls();
  }
  // Every tenth point of the canvas is transparent.
  bool canvasEmpty() const {
    for (int y = 0; y < 960; y += 10)
      for (int x = 0; x < 640; x += 10)
        if (painted(x, y)) return false;
    return true;
  }
  void pickPencil(int n) {
    tapOnScreen("pencils." + std::to_string(n));
    wait(0.4);
  }
  void expectAt(const std::string& name, Vec2 at) const {
    Node* n = node(name);
    ASSERT_NE(n, nullptr) << name;
    EXPECT_NEAR(n->getPositionX(), at.x, 0.01) << name;
    EXPECT_NEAR(n->getPositionY(), at.y, 0.01) << name;
  }
  void raisePanel() {
    tapOnScreen("panelArrow");
    wait(0.3);
  }
};

TEST_F(PaintingBoardTest, WaitsBelowTheScreenUntilThePaintButton) {
  SelectionScene::characterseleted = 1;
  open("DressupScene");
  ASSERT_NO_FATAL_FAILURE(expectLayout({
      {"canvas", nullptr, {320, 480}, 3, 1, true},
      {"toolPanel", "PaintingScene/hud/Tool panel_upper_bg.png", {320, -182.50f}, 4, 1, true},
      {"panelBottom", "PaintingScene/hud/Tool panel_bottom_bg.png", {320, -47.01f}, 1, 1, true},
      {"pencils.1", "PaintingScene/hud/pencil_1.png", {127.52f, 61.99f}, 1, 1, true, 1},
      {"pencils.2", "PaintingScene/hud/pencil_2.png", {191.58f, 32.00f}, 1, 1, true, 2},
      {"pencils.8", "PaintingScene/hud/pencil_8.png", {574.81f, 32.00f}, 1, 1, true, 8},
      {"eraser", "PaintingScene/hud/eraser.png", {60.88f, 18.03f}, 1, 1, true},
      {"panelArrow", "PaintingScene/hud/Tool panel_arrow button.png", {61.80f, 132.71f}, 1, 1, true, 1},
      {"shadesBar", "PaintingScene/hud/colorsshades/sub_color bg.png", {320, -247.01f}, -1, 1, true},
      {"shadeSets.2.1", "PaintingScene/hud/colorsshades/2/1.png", {55, 61.01f}, 0, 1, true, 1},
      {"shadeSets.2.5", "PaintingScene/hud/colorsshades/2/5.png", {495, 61.01f}, 0, 1, true, 5},
      {"shadeSets.3.1", "PaintingScene/hud/colorsshades/3/1.png", {55, 61.01f}, 0, 1, false, 1},
      {"panelIcons.1", "PaintingScene/hud/panel_painting icon.png", {73.58f, -50.82f}, 1, 1, true, 1},
      {"panelIcons.2", "PaintingScene/hud/panel_sticker icon.png", {229.54f, -50.82f}, 1, 1, true, 2},
      {"panelIcons.3", "PaintingScene/hud/panel_camera icon.png", {407.99f, -50.82f}, 1, 1, true, 4},
      {"panelIcons.4", "PaintingScene/hud/panel_trash icon.png", {563.86f, -50.82f}, 1, 1, true, 5},
      {"stickerList", nullptr, {0, 1}, 3, 1, false},
      {"stickerList.1", "PaintingScene/stickers/grid/sticker_1_small.png", {50, 10}, 0, 1, true, 1},
      {"stickerList.20", "PaintingScene/stickers/grid/sticker_20_small.png", {2140, 10}, 0, 1, true, 20},
      {"panelArea", nullptr, {320, 54.78f}, 3, 1, true},
      {"pencilArea", nullptr, {320, 55.00f}, 3, 1, false},
      {"paintBanner", "PaintingScene/hud/IngameInterface_AdmobBanner.png", {320, -50}, 4, 1, true},
      {"currentSticker", "PaintingScene/stickers/sticker_1.png", {320, 480}, 3, 1, false},
      {"trashCan", "PaintingScene/hud/trash_big.png", {770, 810}, 10, 1, true},
      {"backButton", "PaintingScene/hud/back_button.png", {59.08f, 808.33f}, 4, 1, false},
  }));
  EXPECT_EQ(canvas()->getPixelWidth(), 640);
  EXPECT_EQ(canvas()->getPixelHeight(), 960);
  EXPECT_TRUE(canvasEmpty());
  EXPECT_EQ(board().getBrush()->getOpacity(), 135);
  EXPECT_EQ(board().getBrush()->getColor(), (Color3B{255, 0, 0}));
  EXPECT_EQ(board().getBrush()->getParent(), nullptr);
  EXPECT_TRUE(board().isRainbowMode());
  EXPECT_EQ(board().getCurrentPencil(), 2);

  // Before the wardrobe is finished the paint button is not there, and a touch where the board will be
  // paints nothing.
  tap(Vec2{238.01f, 84.93f});
  drag({100, 300}, {400, 300}, 0.2);
  const std::string event = "Paint_Btn";
  EXPECT_FALSE(hostCalled("SendFlurryinfo", &event));
  EXPECT_EQ(node("toolPanel")->getPosition(), (Vec2{320, -182.50f}));
  EXPECT_TRUE(canvasEmpty());
}

TEST_F(PaintingBoardTest, PaintButtonSlidesThePanelUpAndMakesWay) {
  finishWardrobe();
  audio().clearCalls();
  tap("paintButton");
  const std::string event = "Paint_Btn";
  EXPECT_TRUE(hostCalled("SendFlurryinfo", &event));
  EXPECT_TRUE(played("sounds/btnsound.mp3"));
  for (const char* name : {"orbitSparkle", "nextPatientButton", "homeButton"}) EXPECT_FALSE(node(name)->isVisible()) << name;
  EXPECT_TRUE(node("backButton")->isVisible());
  wait(0.35);
  expectAt("toolPanel", kPanelLow);
  for (const char* name : {"paintButton", "cameraButton"}) {
    Node* b = node(name);
    EXPECT_NEAR(b->getPositionY(), -b->getContentSize().height / 2 - 30, 0.01) << name;
  }
  EXPECT_NEAR(node("paintButton")->getPositionX(), 238.01f, 0.01);
  EXPECT_NEAR(node("cameraButton")->getPositionX(), 400.81f, 0.01);
  // Home is hidden, so its place does nothing.
  tap(HitTest::worldPosition(node("homeButton")));
  frames(2);
  EXPECT_EQ(screen(), "DressupScene");
}

TEST_F(PaintingBoardTest, ATapDabsOnceAndAStrokeLeavesPaintWhereTheFingerWent) {
  openBoard();
  pickPencil(3);  // red, shade 3 (255, 63, 63); the shades bar rises
  tapOnScreen("shadeSets.3.3");
  wait(0.4);
  EXPECT_EQ(board().getPaintColour(), (Color3B{255, 63, 63}));

  audio().clearCalls();
  tap(Vec2{200, 600});
  EXPECT_TRUE(played(kDabSound));
  const auto dot = pixel(200, 600);
  EXPECT_GT(dot[3], 100);
  EXPECT_LE(dot[3], 140);  // one dab at the brush's opacity of 135
  EXPECT_GT(dot[0], dot[1]);
  EXPECT_FALSE(painted(200, 620));
  EXPECT_FALSE(painted(220, 600));

  drag({100, 400}, {500, 400}, 0.5);
  for (int x : {110, 200, 300, 400, 490}) EXPECT_TRUE(painted(x, 400)) << x;
  const auto line = pixel(300, 400);
  EXPECT_GT(line[0], 2 * line[1]);
  EXPECT_FALSE(painted(300, 420));
  EXPECT_FALSE(painted(300, 380));
  EXPECT_FALSE(painted(60, 400));
  EXPECT_FALSE(painted(540, 400));
}

TEST_F(PaintingBoardTest, EraserClearsExactlyTheBrushSquareUnderIt) {
  openBoard();
  canvas()->clear(1, 0, 0, 1);
  tapOnScreen("eraser");
  wait(0.6);
  EXPECT_TRUE(board().isEraserMode());
  EXPECT_TRUE(played(kPickUp));
  EXPECT_NEAR(node("eraser")->getPositionY(), 37.03f, 0.01);
  EXPECT_TRUE(painted(320, 480)) << "choosing the eraser erases nothing";

  tap(Vec2{300, 400});  // the 16 x 16 brush covers 292..308 on both axes
  for (int v = 0; v < 16; ++v) {
    EXPECT_FALSE(painted(292 + v, 400)) << v;
    EXPECT_FALSE(painted(300, 392 + v)) << v;
  }
  for (Vec2 outside : {Vec2{291, 400}, Vec2{308, 400}, Vec2{300, 391}, Vec2{300, 408}})
    EXPECT_EQ(pixel(static_cast<int>(outside.x), static_cast<int>(outside.y)), (std::array<uint8_t, 4>{255, 0, 0, 255}));
}

// One stroke segment: a dab per point of length from the current point towards the previous one, the
// previous point itself left out. The eraser clears the exact square of each dab, which shows them all.
TEST_F(PaintingBoardTest, AStrokeSegmentDabsOncePerPointOfLength) {
  openBoard();
  tapOnScreen("eraser");
  wait(0.6);
  struct Case {
    Vec2 previous, current;
    int firstCleared, lastCleared;  // columns on row 300; firstCleared > lastCleared: nothing
  };
  const Case cases[] = {
      {{140, 300}, {100, 300}, 92, 146},   // 40 dabs at x = 100 .. 139
      {{100, 300}, {100, 300.4f}, 92, 107},  // less than a point: one dab at the current point
      {{100, 300}, {100, 300}, 1, 0},        // no length: nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current.x);
    canvas()->clear(1, 0, 0, 1);
    Touch t;
    t.begin(0, c.previous);
    t.moveTo(c.current);
    board().PaintCanvas(&t);
    for (int x = 80; x < 160; ++x) EXPECT_EQ(painted(x, 300), x < c.firstCleared || x > c.lastCleared) << x;
  }
}

TEST_F(PaintingBoardTest, ATouchThatBeginsOnAControlPaintsNothing) {
  for (const char* control : {"pencils.5", "shadeSets.5.2", "panelArrow", "eraser"}) {
    SCOPED_TRACE(control);
    if (running()) Director::getInstance()->reset();
    openBoard();
    if (std::string(control).starts_with("shadeSets")) pickPencil(5);
    const Vec2 start = HitTest::worldPosition(node(control));
    if (std::string(control) == "eraser") canvas()->clear(1, 0, 0, 1);
    drag(start, {400, 600}, 0.4);
    if (std::string(control) == "eraser") {
      const Vec2 mid = (start + Vec2{400, 600}) * 0.5f;
      EXPECT_TRUE(painted(400, 600));
      EXPECT_TRUE(painted(static_cast<int>(mid.x), static_cast<int>(mid.y)));
    } else {
      EXPECT_TRUE(canvasEmpty());
    }
  }
}

// The finger that opened the board, or one that went down on the panel between its controls, keeps
// off the canvas however long it drags on.
TEST_F(PaintingBoardTest, ADragFromThePaintButtonOrThePanelPaintsNothing) {
  finishWardrobe();
  // A stroke before the board was ever opened leaves the next touch armed.
  tap(Vec2{300, 500});
  drag(HitTest::worldPosition(node("paintButton")), {400, 600}, 0.8);
  expectAt("toolPanel", kPanelLow);
  EXPECT_TRUE(canvasEmpty());
  drag(node("toolPanel")->convertToWorldSpace({630, 10}), {400, 600}, 0.4);  // on the panel, beside the pencils
  EXPECT_TRUE(canvasEmpty());
  // A touch that begins on the canvas paints.
  drag(Vec2{300, 500}, {400, 600}, 0.4);
  EXPECT_TRUE(painted(400, 600));
}

TEST_F(PaintingBoardTest, TheRaisedShadesBarStopsPaintingUntilAShadeIsChosen) {
  openBoard();
  pickPencil(6);
  EXPECT_EQ(board().getPaintColour(), (Color3B{0, 201, 255}));
  EXPECT_FALSE(node("shadeSets.2.1")->isVisible());
  EXPECT_TRUE(node("shadeSets.6.1")->isVisible());
  EXPECT_NEAR(node("shadesBar")->getPositionY(), 247.01f, 0.01);
  drag({100, 600}, {500, 600}, 0.3);
  EXPECT_TRUE(canvasEmpty());

  audio().clearCalls();
  tapOnScreen("shadeSets.6.1");
  EXPECT_TRUE(played("sounds/tool_comes in-1.mp3"));
  wait(0.4);
  EXPECT_EQ(board().getPaintColour(), (Color3B{34, 84, 238}));
  EXPECT_NEAR(node("shadesBar")->getPositionY(), -247.01f, 0.01);
  drag({100, 600}, {500, 600}, 0.3);
  EXPECT_TRUE(painted(300, 600));
  const auto p = pixel(300, 600);
  EXPECT_GT(p[2], p[0]);
  // A tap with a freshly chosen pencil dabs in that pencil's colour, not the last stroke's.
  pickPencil(3);
  tapOnScreen("shadeSets.3.1");
  wait(0.4);
  tap(Vec2{300, 800});
  const auto dot = pixel(300, 800);
  EXPECT_GT(dot[0], 2 * dot[2]);

  // The rainbow pencil lowers a raised bar too, and paints in the rainbow's colour.
  pickPencil(7);
  pickPencil(1);
  EXPECT_TRUE(board().isRainbowMode());
  EXPECT_NEAR(node("shadesBar")->getPositionY(), -247.01f, 0.01);
  EXPECT_NEAR(node("pencils.1")->getPositionY(), 61.99f, 0.01);
  EXPECT_NEAR(node("pencils.7")->getPositionY(), 32.00f, 0.01);
  drag({100, 300}, {500, 300}, 0.3);
  EXPECT_TRUE(painted(300, 300));
}

TEST_F(PaintingBoardTest, ShadeColoursComeFromTheTable) {
  openBoard();
  dressup::PaintingBoard& b = board();
  struct Case {
    int pencil, shade;
    Color3B colour;
  };
  const Case cases[] = {{2, 1, {160, 73, 43}}, {3, 5, {255, 189, 175}}, {4, 3, {254, 212, 0}}, {5, 2, {0, 165, 2}},
                        {6, 4, {0, 240, 255}}, {7, 3, {255, 78, 242}}, {8, 1, {0, 0, 0}},     {8, 5, {255, 255, 255}}};
  for (const Case& c : cases) {
    b.setbrushcolor(c.pencil, c.shade);
    EXPECT_EQ(b.getPaintColour(), c.colour) << c.pencil << "/" << c.shade;
  }
  for (auto [pencil, shade] : {std::pair{1, 3}, {9, 1}, {2, 0}, {2, 6}}) {
    b.setbrushcolor(pencil, shade);
    EXPECT_EQ(b.getPaintColour(), (Color3B{255, 255, 255})) << pencil << "/" << shade;
  }
}

TEST_F(PaintingBoardTest, TheRainbowRunsRoundAndBackToRedIn1531Segments) {
  openBoard();
  dressup::PaintingBoard& b = board();
  Touch t;
  struct Checkpoint {
    int segments;
    Color3B colour;
  };
  const Checkpoint checkpoints[] = {{1, {255, 0, 1}},      {254, {255, 0, 254}},  {255, {255, 0, 254}},
                                    {509, {1, 0, 254}},    {764, {1, 254, 254}},  {1019, {1, 254, 0}},
                                    {1274, {255, 254, 0}}, {1529, {255, 0, 0}},   {1531, {255, 0, 0}}};
  int done = 0;
  for (const Checkpoint& c : checkpoints) {
    Color3B last;
    for (; done < c.segments; ++done) last = b.generateRandomColor(&t);
    EXPECT_EQ(last, c.colour) << c.segments;
  }
  EXPECT_EQ(b.getRainbowStep(), 0);
  EXPECT_EQ(b.generateRandomColor(&t), (Color3B{255, 0, 1}));
}

TEST_F(PaintingBoardTest, StickersArePlacedDraggedMirroredAndThrownAway) {
  openBoard();
  raisePanel();
  expectAt("toolPanel", kPanelHigh);
  EXPECT_EQ(node("panelArrow")->getTag(), 2);
  tapOnScreen("panelIcons.2");
  EXPECT_TRUE(node("stickerList")->isVisible());
  EXPECT_FALSE(node("pencils.1")->isVisible());
  EXPECT_FALSE(node("eraser")->isVisible());

  audio().clearCalls();
  tap("stickerList.3");
  EXPECT_TRUE(played(kPickUp));
  Sprite* sticker = sprite("placedStickers.1");
  ASSERT_NE(sticker, nullptr);
  EXPECT_EQ(sticker->getTextureName(), "PaintingScene/stickers/sticker_3.png");
  EXPECT_EQ(sticker->getLocalZOrder(), 3);
  wait(0.3);
  expectAt("placedStickers.1", {320, 480});
  EXPECT_FLOAT_EQ(sticker->getScale(), 1);
  expectAt("toolPanel", kPanelLow);
  EXPECT_EQ(node("panelArrow")->getTag(), 1);
  EXPECT_TRUE(canvasEmpty()) << "placing a sticker paints nothing";

  // Grabbed: see-through and mirrored, the trash can slides in; dropped: whole again, the can leaves.
  press({330, 470});
  frames(1);
  EXPECT_EQ(sticker->getTag(), 1);
  EXPECT_EQ(sticker->getOpacity(), 135);
  EXPECT_TRUE(sticker->isFlipX());
  move({200, 300});
  frames(15);
  EXPECT_EQ(sticker->getPosition(), (Vec2{200, 300}));
  expectAt("trashCan", {640 - 65, 960 - 225});
  release({200, 300});
  wait(0.3);
  EXPECT_EQ(sticker->getTag(), 0);
  EXPECT_EQ(sticker->getOpacity(), 255);
  expectAt("trashCan", {640 + 65, 960 - 225});
  EXPECT_TRUE(canvasEmpty()) << "dragging a sticker paints nothing";

  tap(Vec2{200, 300});
  EXPECT_FALSE(sticker->isFlipX()) << "a second grab mirrors it back";

  // Over the trash can it vanishes at once, the finger still down.
  press({200, 300});
  wait(0.3);
  audio().clearCalls();
  move({575, 735});
  EXPECT_FALSE(sticker->isVisible());
  EXPECT_TRUE(played("sounds/trash.mp3"));
  release({575, 735});
  wait(0.3);
  EXPECT_EQ(sticker->getTag(), 0);
  EXPECT_FALSE(sticker->isVisible());
}

TEST_F(PaintingBoardTest, DraggingTheStickerListSidewaysPlacesNothing) {
  openBoard();
  tapOnScreen("panelArrow");
  wait(0.3);
  tapOnScreen("panelIcons.2");
  wait(0.1);
  const Vec2 at = centreOf("stickerList.2");
  const float half = sprite("stickerList.2")->getContentSize().width / 2;
  drag(at, at + Vec2{half + 10, 0}, 0.3);
  wait(0.3);
  EXPECT_EQ(node("placedStickers.1"), nullptr);
  EXPECT_TRUE(board().getPlacedStickers().empty());
  // A small slip of the finger still places.
  const Vec2 third = centreOf("stickerList.3");
  drag(third, third + Vec2{half - 10, 0}, 0.1);
  EXPECT_NE(node("placedStickers.1"), nullptr);
}

TEST_F(PaintingBoardTest, TrashClearsThePaintAndTheStickersButNotTheClothes) {
  openBoard();
  drag({100, 500}, {500, 500}, 0.3);
  ASSERT_TRUE(painted(300, 500));
  raisePanel();
  tapOnScreen("panelIcons.2");
  tap("stickerList.4");
  wait(0.3);
  Sprite* sticker = sprite("placedStickers.1");
  ASSERT_NE(sticker, nullptr);
  raisePanel();
  audio().clearCalls();
  tapOnScreen("panelIcons.4");
  EXPECT_TRUE(played(kPickUp));
  EXPECT_TRUE(canvasEmpty());
  EXPECT_FALSE(sticker->isVisible());
  EXPECT_EQ(board().getPlacedStickers().size(), 1u);
  for (const char* worn : {"shirt", "hat", "glasses", "neckBand", "body", "head"}) EXPECT_TRUE(node(worn)->isVisible()) << worn;
  // A hidden sticker can no longer be grabbed.
  press({320, 480});
  frames(1);
  EXPECT_EQ(sticker->getTag(), 0);
  release({320, 480});
}

TEST_F(PaintingBoardTest, BackGivesTheFinishedRowBackAndThePictureStays) {
  openBoard();
  drag({100, 500}, {500, 500}, 0.3);
  ASSERT_TRUE(painted(300, 500));
  audio().clearCalls();
  tap("backButton");
  ASSERT_EQ(screen(), "DressupScene");
  EXPECT_TRUE(played("sounds/btnsound.mp3"));
  EXPECT_FALSE(node("backButton")->isVisible());
  for (const char* name : {"orbitSparkle", "nextPatientButton", "homeButton"}) EXPECT_TRUE(node(name)->isVisible()) << name;
  wait(0.35);
  expectAt("toolPanel", {320, -282.50f});
  expectAt("paintButton", {238.01f, 84.93f});
  expectAt("cameraButton", {400.81f, 84.12f});
  for (const char* name : {"shirtsButton", "hatsButton", "glassesButton", "bandsButton"})
    EXPECT_EQ(node(name)->getScale(), 0) << name;
  EXPECT_TRUE(painted(300, 500));

  // The closed board paints no more; the wardrobe's camera works and its photo carries the painting.
  drag({200, 700}, {500, 700}, 0.3);
  EXPECT_FALSE(painted(300, 700));
  ASSERT_EQ(screen(), "DressupScene");
  tap("cameraButton");
  ASSERT_EQ(screen(), "DressupScene");
  const std::string event = "Camera_Btn";
  EXPECT_TRUE(hostCalled("SendFlurryinfo", &event));
  wait(1.1);
  EXPECT_TRUE(hostCalled("addImageToGallery"));

  // And the board opens again where it was left.
  tap("paintButton");
  wait(0.4);
  expectAt("toolPanel", kPanelLow);
  drag({200, 700}, {500, 700}, 0.3);
  EXPECT_TRUE(painted(300, 700));
}

TEST_F(PaintingBoardTest, TheBoardsCameraTakesThePictureWithoutThePanel) {
  openBoard();
  raisePanel();
  tapOnScreen("panelIcons.3");
  EXPECT_TRUE(played("sounds/camera.wav"));
  frames(1);
  EXPECT_FALSE(node("toolPanel")->isVisible());
  EXPECT_FALSE(node("paintBanner")->isVisible());
  EXPECT_EQ(node("backButton")->getOpacity(), 0);
  EXPECT_EQ(node("watermark")->getOpacity(), 255);
  wait(0.8);
  EXPECT_TRUE(hostCalled("addImageToGallery"));
  wait(0.4);
  EXPECT_TRUE(node("toolPanel")->isVisible());
  EXPECT_EQ(node("backButton")->getOpacity(), 255);
  EXPECT_EQ(node("watermark")->getOpacity(), 0);
}

}  // namespace
