// The pictures drawn for the game fit the places the scenes put them at: what a picture shows (its
// opaque pixels, on screen) meets or keeps clear of what it must, at the very points the scenes use.
#include "tests/game/GameFixture.h"

#include "engine/resources/Texture2D.h"
#include "game/frontend/SelectionScene.h"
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

}  // namespace
