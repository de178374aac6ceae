// The pictures drawn for the game fit the places the scenes put them at: what a picture shows (its
// opaque pixels, on screen) meets or keeps clear of what it must, at the very points the scenes use.
#include "tests/game/GameFixture.h"

#include "engine/render/RenderTexture.h"
#include "engine/resources/Texture2D.h"
#include "game/frontend/SelectionScene.h"
#include "game/stages/dressup/DressupScene.h"
#include "game/stages/kit/HitTest.h"

using namespace engine;
using kit::HitTest;

namespace {

// The screen box of a sprite's opaque pixels (alpha above `minAlpha`), for a sprite that is neither
// turned nor flipped.
Rect drawnBox(const Sprite* s, uint32_t minAlpha = 32) {
  const Texture2D* t = s->getTexture();
  int x0 = t->width(), y0 = t->height(), x1 = -1, y1 = -1;
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x)
      if ((t->pixel(x, y) >> 24) > minAlpha) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < 0) return {};
  const Rect box = s->getWorldBoundingBox();
  const float sx = box.size.width / static_cast<float>(t->width());
  const float sy = box.size.height / static_cast<float>(t->height());
  // Rows run from the top of the picture.
  return {box.getMinX() + sx * static_cast<float>(x0), box.getMaxY() - sy * static_cast<float>(y1 + 1),
          sx * static_cast<float>(x1 - x0 + 1), sy * static_cast<float>(y1 - y0 + 1)};
}

bool inside(const Rect& inner, const Rect& outer) {
  return inner.getMinX() >= outer.getMinX() && inner.getMaxX() <= outer.getMaxX() &&
         inner.getMinY() >= outer.getMinY() && inner.getMaxY() <= outer.getMaxY();
}

std::string describe(const Rect& r) {
  return "(" + std::to_string(r.getMinX()) + ", " + std::to_string(r.getMinY()) + ") to (" +
         std::to_string(r.getMaxX()) + ", " + std::to_string(r.getMaxY()) + ")";
}

// How far the opaque pixels of a picture reach from its centre, whatever way it turns.
float drawnReach(const Sprite* s, uint32_t minAlpha = 8) {
  const Texture2D* t = s->getTexture();
  const float cx = static_cast<float>(t->width()) / 2, cy = static_cast<float>(t->height()) / 2;
  float reach = 0;
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x)
      if ((t->pixel(x, y) >> 24) > minAlpha)
        reach = std::max(reach, (Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - Vec2(cx, cy)).length());
  return reach * s->getScaleX();
}

// How many points of `area` show nearly white on the running screen.
int whitePoints(const Rect& area) {
  const Size win = Director::getInstance()->getWinSize();
  RenderTexture* frame = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
  frame->setPosition(win.width / 2, win.height / 2);
  frame->beginWithClear(0, 0, 0, 1);
  frame->visitNode(Director::getInstance()->getRunningScene());
  frame->end();
  int n = 0;
  for (int y = static_cast<int>(area.getMinY()); y < static_cast<int>(area.getMaxY()); ++y)
    for (int x = static_cast<int>(area.getMinX()); x < static_cast<int>(area.getMaxX()); ++x) {
      const auto px = frame->readPixel(x, y);
      if (px[0] > 245 && px[1] > 245 && px[2] > 245) ++n;
    }
  return n;
}

class PictureFit : public GameFixture {
 protected:
  void openAs(const char* screen, int patient) {
    SelectionScene::characterseleted = patient;
    if (running()) Director::getInstance()->reset();
    open(screen);
  }
};

// The open toy tray shows its OK button and up arrow on the tray itself, below the banner strip.
TEST_F(PictureFit, TheOpenToyTraysButtonsLieOnItBelowTheBannerStrip) {
  openAs("BathScene", 1);
  wait(3.3);
  drag(HitTest::worldPosition(node("duckToy")), {300, 330}, 0.2);
  wait(0.6);
  ASSERT_FLOAT_EQ(node("toyTray")->getScaleY(), 1);
  const Rect strip = node("bannerBackdrop")->getWorldBoundingBox();
  const Rect tray = drawnBox(sprite("toyTray"));
  Rect drawn[2];
  int i = 0;
  for (const char* name : {"trayOkButton", "trayUpArrow"}) {
    SCOPED_TRACE(name);
    const Rect box = drawnBox(sprite(name));
    drawn[i++] = box;
    EXPECT_LE(box.getMaxY(), strip.getMinY()) << describe(box);
    EXPECT_TRUE(inside(box, tray)) << describe(box) << " on " << describe(tray);
  }
  EXPECT_FALSE(drawn[0].intersectsRect(drawn[1])) << "OK and the arrow overlap";
}

// The painting board: the lowered paint and camera buttons keep their turning rays out of the screen
// (and so out of the board's photo), and in the raised panel no pencil or eraser reaches the icon row.
TEST_F(PictureFit, ThePaintingBoardKeepsRaysOutOfSightAndPencilsOffTheIcons) {
  openAs("DressupScene", 1);
  for (const auto& [button, item] : {std::pair{"shirtsButton", "shirtItems.2"}, {"hatsButton", "hatItems.2"},
                                      {"glassesButton", "glassesItems.2"}, {"bandsButton", "bandItems.2"}}) {
    tap(button);
    wait(0.7);
    tap(HitTest::worldPosition(node(item)));
    wait(0.3);
  }
  wait(1.1);
  tap("nextButton");
  wait(3.8);
  tap(HitTest::worldPosition(node("thanksButton")));
  wait(0.3);
  tap("paintButton");
  wait(0.4);
  for (const char* name : {"paintButton", "cameraButton"}) {
    SCOPED_TRACE(name);
    Node* b = node(name);
    const float depth = -HitTest::worldPosition(b).y;
    EXPECT_LT(drawnReach(static_cast<Sprite*>(b->getChildByName("rays"))), depth);
  }
  tap(HitTest::worldPosition(node("panelArrow")));
  wait(0.3);
  float iconsTop = -1e9f;
  for (int i = 1; i <= 4; ++i) iconsTop = std::max(iconsTop, drawnBox(sprite("panelIcons." + std::to_string(i))).getMaxY());
  std::vector<std::string> standing{"eraser"};
  for (int i = 1; i <= 8; ++i) standing.push_back("pencils." + std::to_string(i));
  for (const std::string& name : standing) {
    EXPECT_GE(drawnBox(sprite(name)).getMinY(), iconsTop) << name;
  }
}

// One closed-eyes picture serves a patient's card in the grid and in the unlock dialog, where the scene
// puts it at two different points of the card: from either point its lids reach over both eyes.
TEST_F(PictureFit, TheBlinkCoversTheEyesInTheGridAndInTheUnlockDialog) {
  for (int patient = 1; patient <= 7; ++patient) {
    if (patient == 5 || patient == 6) continue;  // Sandy's grid eyes are hidden; Lola opens no unlock dialog
    SCOPED_TRACE(patient);
    openAs("SelectionScene", 0);
    const std::string grid = "patients." + std::to_string(patient) + ".eyes";
    const Vec2 inGrid = node(grid)->getPosition();
    tap(HitTest::worldPosition(node("patients." + std::to_string(patient))));
    wait(0.5);
    ASSERT_NE(node("unlockPatientEyes"), nullptr);
    const Vec2 inDialog = node("unlockPatientEyes")->getPosition();
    // The lids' drawn box in the card's space, centred on the picture's own centre.
    Sprite* lids = sprite("unlockPatientEyes");
    const Rect drawn = drawnBox(lids);
    const Rect box = lids->getWorldBoundingBox();
    const Vec2 offset = drawn.center() - box.center();
    // The eyes lie halfway between the two points; each lid must reach at least 8 points past them.
    const Vec2 eyes = (inGrid + inDialog) * 0.5f;
    for (Vec2 at : {inGrid, inDialog}) {
      const Vec2 c = at + offset;
      EXPECT_LE(std::abs(eyes.y - c.y) + 8, drawn.size.height / 2) << "placed at " << at.x << ", " << at.y;
      EXPECT_LE(std::abs(eyes.x - c.x) + 8, drawn.size.width / 2) << "placed at " << at.x << ", " << at.y;
    }
  }
}

// The dense, additive sparkles glitter: over the free gift and the outfit's next-patient button they
// whiten only a little of what lies beneath, so "FREE" and "NEXT" stay readable.
TEST_F(PictureFit, DenseSparklesGlitterWithoutWhitingOutWhatTheyCircle) {
  struct Case {
    const char* screen;
    const char* sparkle;
    const char* under;
  };
  for (const Case& c : {Case{"SelectionScene", "giftSparkle", "freeGift"}, Case{"DressupScene", "orbitSparkle", "nextPatientButton"}}) {
    SCOPED_TRACE(c.sparkle);
    openAs(c.screen, 1);
    if (std::string(c.screen) == "DressupScene") {
      node("nextPatientButton")->setVisible(true);
      node("orbitSparkle")->setVisible(true);
    }
    wait(1);
    const Rect area = node(c.under)->getWorldBoundingBox();
    const int with = whitePoints(area);
    node(c.sparkle)->setVisible(false);
    const int without = whitePoints(area);
    EXPECT_LT(with - without, area.size.width * area.size.height * 0.1f) << with << " white points against " << without;
  }
}

// Sandy's swinging hammer comes back upright at the end of every swing: that is the strike, and there its
// head meets the bucket, up at the rim and not lower on her face.
TEST_F(PictureFit, SandysHammerHeadStrikesTheBucket) {
  openAs("TurtleCleaningScene", 5);
  Sprite* hammer = sprite("swingHammer");
  ASSERT_FLOAT_EQ(hammer->getRotation(), 0);
  const Rect drawn = drawnBox(hammer);
  const Rect bucket = drawnBox(sprite("bucket"));
  // The head: the top 40 points of what the hammer shows.
  const Rect head{drawn.getMinX(), drawn.getMaxY() - 40, drawn.size.width, 40};
  EXPECT_TRUE(head.intersectsRect(bucket)) << describe(head) << " against " << describe(bucket);
  EXPECT_GE(head.getMinY(), bucket.getMinY()) << "the head falls below the bucket";
}

// Dressed, every patient shows the neck band on the chest below the head, the hat below the banner
// strip, and a neck that ends in its own outline inside the head's picture instead of being cut off
// in a straight line across the shirt.
TEST_F(PictureFit, DressedPatientsShowBandHatAndNeckWhole) {
  for (int patient = 1; patient <= 7; ++patient) {
    SCOPED_TRACE(patient);
    openAs("DressupScene", patient);
    auto* dressup = screenAs<DressupScene>();
    dressup->createband(1);
    dressup->createhat(1);
    wait(1.2);  // the items have popped to their size, the head is upright again
    const Rect head = drawnBox(sprite("head"), 0);
    const Rect band = drawnBox(sprite("neckBand"));
    const Rect hat = drawnBox(sprite("hat"));
    EXPECT_LE(band.getMinY(), head.getMinY() - 40) << "band " << describe(band) << ", head " << describe(head);
    // In view: at most the tip of a tall hat may reach under the strip.
    const float strip = node("bannerBackdrop")->getWorldBoundingBox().getMinY();
    EXPECT_GE(strip - hat.getMinY(), 0.8f * hat.size.height) << describe(hat);
    if (patient == 7) continue;  // Sammy's head has no neck: only its round chin touches the edge
    const Texture2D* t = sprite("head")->getTexture();
    int bottomRow = 0;
    for (int x = 0; x < t->width(); ++x) bottomRow += (t->pixel(x, t->height() - 1) >> 24) > 0;
    EXPECT_LT(bottomRow, 20) << "the head's picture is cut off at its bottom edge";
  }
}

// The bath's shampoo foam lies wholly in the head's rub area, so every bit of it can be rubbed off, and
// the rub area keeps clear of the shower's grip, so taking the shower never starts a rub.
TEST_F(PictureFit, TheShampooFoamLiesInItsRubAreaAndTheShowerGripOutsideIt) {
  for (int patient = 1; patient <= 7; ++patient) {
    SCOPED_TRACE(patient);
    openAs("BathScene", patient);
    wait(3.3);  // the tools have popped in to their size
    Sprite* foam = sprite("shampooFoam");
    foam->setScale(1);
    foam->setOpacity(255);
    Node* area = node("hairArea");
    const Rect rub = area->getWorldBoundingBox();
    const Rect drawn = drawnBox(foam);
    EXPECT_TRUE(inside(drawn, rub)) << describe(drawn) << " in " << describe(rub);
    Node* grip = node("showerGrip");
    const Rect gripBox = grip->getWorldBoundingBox();
    EXPECT_FALSE(gripBox.intersectsRect(rub)) << describe(gripBox);
  }
}

}  // namespace
