// Redrawing only what changed: the compositor's draws give the same pixels when clipped to rows (what
// the damage renderer relies on), and a scene drawn through the damage renderer after each kind of
// change equals a full redraw bit for bit, recomposites only around the change and reports a still
// frame as unchanged.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Compositor.h"
#include "engine/render/DamageRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpanRaster.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Transition.h"

using namespace engine;

namespace {

uint32_t argb(unsigned a, unsigned r, unsigned g, unsigned b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Every texel different, alpha varying, premultiplied.
RefPtr<Texture2D> pattern(int w, int h, unsigned seed) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const unsigned a = (x * 7 + y * 13 + seed * 31) % 256;
      px[static_cast<size_t>(y) * w + x] = argb(a, (x * 5 + seed) % 256 * a / 255, (y * 3) % 256 * a / 255, (x ^ y) % 256 * a / 255);
    }
  return Texture2D::create(w, h, std::move(px), "pattern");
}

RefPtr<Texture2D> opaque(int w, int h) {
  std::vector<uint32_t> px(static_cast<size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<size_t>(y) * w + x] = argb(255, x % 256, y % 256, (x + y) % 256);
  return Texture2D::create(w, h, std::move(px), "background");
}

std::string firstDifference(const Compositor& a, const Compositor& b) {
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const uint32_t p = a.pixels()[static_cast<size_t>(y) * a.stride() + x];
      const uint32_t q = b.pixels()[static_cast<size_t>(y) * b.stride() + x];
      if (p != q) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "(%d, %d): %08x against %08x", x, y, p, q);
        return buf;
      }
    }
  return "";
}

std::vector<span::Kernel> kernels() {
  std::vector<span::Kernel> out;
  for (span::Kernel k : {span::Kernel::Portable, span::Kernel::Sse2, span::Kernel::Avx2})
    if (span::kernelAvailable(k)) out.push_back(k);
  return out;
}

class DamageTest : public ::testing::Test {
 protected:
  void SetUp() override { Director::getInstance()->reset(); }
  void TearDown() override {
    span::setKernel(span::Kernel::Avx2);  // back to the fastest available
    Director::getInstance()->reset();
  }
};

// Damaged rows are recomposited with the clip narrowed to them, so every draw must give each row the
// pixels it gives it unclipped: on both paths, every kernel, rotated, scaled, tinted and faded quads and
// every kind of blend.
TEST_F(DamageTest, DrawsClippedToRowsGiveTheRowsTheirUnclippedPixels) {
  const RefPtr<Texture2D> bg = opaque(200, 160);
  const RefPtr<Texture2D> tex = pattern(37, 29, 3);
  const BlendFunc blends[] = {BlendFunc::normal(), BlendFunc::additive(), {kBlendSrcAlpha, kBlendOneMinusSrcAlpha},
                              {kBlendZero, kBlendZero}, {kBlendZero, kBlendOneMinusSrcAlpha}, {kBlendOne, kBlendZero},
                              {kBlendDstColor, kBlendOneMinusSrcAlpha}};
  std::mt19937 rng(17);
  std::uniform_real_distribution<float> unit(0, 1);
  struct Draw {
    Rect src;
    Affine quad;
    Color4B color;
    BlendFunc blend;
    bool flip;
  };
  std::vector<Draw> draws;
  for (int i = 0; i < 60; ++i) {
    const bool upright = i % 3 == 0;
    const float deg = upright ? 0 : unit(rng) * 360, s = 0.4f + unit(rng) * 2.5f;
    Draw d;
    d.src = Rect(unit(rng) * 6, unit(rng) * 5, 20 + unit(rng) * 10, 15 + unit(rng) * 10);
    d.quad = Affine::translation(unit(rng) * 200, unit(rng) * 160) * Affine::rotation(degToRad(deg)) *
             Affine::scaling(s, s * (0.6f + unit(rng))) * Affine::translation(-10, -8);
    const bool tinted = i % 4 == 1;
    d.color = {static_cast<uint8_t>(tinted ? 90 : 255), 255, static_cast<uint8_t>(tinted ? 160 : 255),
               static_cast<uint8_t>(i % 5 == 2 ? 130 : 255)};
    d.blend = blends[i % std::size(blends)];
    d.flip = i % 7 == 3;
    draws.push_back(d);
  }
  const auto paint = [&](Compositor& c) {
    c.drawTexture(bg.get(), Rect(0, 0, 200, 160), Affine::identity(), {255, 255, 255, 255}, BlendFunc::normal(), false, false);
    for (const Draw& d : draws) c.drawTexture(tex.get(), d.src, d.quad, d.color, d.blend, d.flip, false);
    c.fillRect(Rect(10, 10, 50, 30), Affine::rotation(0.3f), {200, 40, 90, 120}, BlendFunc{kBlendSrcAlpha, kBlendOneMinusSrcAlpha});
  };
  for (auto policy : {Compositor::PathPolicy::Auto, Compositor::PathPolicy::PreferPixman, Compositor::PathPolicy::SpanOnly})
    for (span::Kernel k : kernels()) {
      span::setKernel(k);
      Compositor whole(200, 160), rows(200, 160);
      whole.setPathPolicy(policy);
      rows.setPathPolicy(policy);
      whole.beginFrame();
      paint(whole);
      rows.beginFrame();
      // Uneven bands, down to a single row.
      for (int y0 = 0, h = 1; y0 < 160; y0 += h, h = h * 3 % 17 + 1) {
        rows.setClipBox({0, y0, 200, std::min(160, y0 + h)});
        paint(rows);
      }
      EXPECT_EQ(firstDifference(whole, rows), "") << "policy " << static_cast<int>(policy) << ", kernel " << static_cast<int>(k);
    }
}

// A scene with a background, sprites of both paths, a colour layer and a clipped group.
struct Stage {
  Scene* scene = nullptr;
  Sprite* background = nullptr;
  Sprite* mover = nullptr;    // rotated, span path
  Sprite* upright = nullptr;  // pixman blit
  Sprite* overlap = nullptr;  // over `upright`, for z-order
  LayerColor* veil = nullptr;
  Node* clipped = nullptr;
  Sprite* inClip = nullptr;
};

Stage buildStage() {
  Stage s;
  s.scene = Scene::create();
  s.background = Sprite::createWithTexture(opaque(320, 240).get());
  s.background->setPosition(160, 120);
  s.scene->addChild(s.background, -1);
  s.mover = Sprite::createWithTexture(pattern(30, 24, 1).get());
  s.mover->setPosition(60, 180);
  s.mover->setRotation(25);
  s.scene->addChild(s.mover, 2);
  s.upright = Sprite::createWithTexture(pattern(40, 30, 2).get());
  s.upright->setPosition(200, 60);
  s.scene->addChild(s.upright, 1);
  s.overlap = Sprite::createWithTexture(pattern(40, 30, 5).get());
  s.overlap->setPosition(215, 70);
  s.scene->addChild(s.overlap, 2);
  s.veil = LayerColor::create({10, 20, 200, 90}, 60, 40);
  s.veil->setPosition(240, 150);
  s.scene->addChild(s.veil, 3);
  s.clipped = Node::create();
  s.clipped->setPosition(100, 40);
  s.clipped->setClipRect(Rect(0, 0, 50, 50));
  s.scene->addChild(s.clipped, 4);
  s.inClip = Sprite::createWithTexture(pattern(30, 30, 7).get());
  s.inClip->setPosition(40, 20);
  s.inClip->setRotation(-40);
  s.clipped->addChild(s.inClip);
  return s;
}

struct Change {
  const char* what;
  std::function<void(Stage&)> apply;
  bool wholeScreen = false;  // changes that may damage every row
};

// Each kind of change a frame can bring, drawn through the damage renderer and compared with a full
// redraw of the same frame; the damage must stay off the rows nothing touched.
TEST_F(DamageTest, EveryKindOfChangeMatchesAFullRedrawAndDamagesOnlyItsRows) {
  const RefPtr<Texture2D> other = pattern(30, 24, 9);
  const std::vector<Change> changes = {
      {"move", [](Stage& s) { s.mover->setPosition(70.5f, 176.25f); }},
      {"rotate", [](Stage& s) { s.mover->setRotation(61); }},
      {"scale", [](Stage& s) { s.upright->setScale(1.3f, 0.7f); }},
      {"opacity", [](Stage& s) { s.upright->setOpacity(100); }},
      {"colour", [](Stage& s) { s.mover->setColor({255, 80, 80}); }},
      {"flip", [](Stage& s) { s.upright->setFlipX(true); }},
      {"blend", [](Stage& s) { s.overlap->setBlendFunc(BlendFunc::additive()); }},
      {"texture", [&other](Stage& s) { s.mover->setTexture(other.get()); }},
      {"frame", [](Stage& s) { s.upright->setTextureRect(Rect(5, 5, 20, 20)); }},
      {"hide", [](Stage& s) { s.overlap->setVisible(false); }},
      {"z order", [](Stage& s) { s.scene->reorderChild(s.overlap, 0); }},
      {"add child", [&other](Stage& s) {
         Sprite* extra = Sprite::createWithTexture(other.get());
         extra->setPosition(150, 100);
         extra->setRotation(10);
         s.scene->addChild(extra, 1);
       }},
      {"remove child", [](Stage& s) { s.upright->removeFromParent(); }},
      {"colour layer", [](Stage& s) { s.veil->setColor({250, 200, 0}); }},
      {"clip rect", [](Stage& s) { s.clipped->setClipRect(Rect(5, 0, 30, 50)); }},
      {"inside a clip", [](Stage& s) { s.inClip->setRotation(5); }},
      {"parent moves", [](Stage& s) { s.clipped->setPosition(104, 47); }},
      {"background", [](Stage& s) { s.background->setOpacity(200); }, true},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    Director* d = Director::getInstance();
    d->reset();
    d->setDesignResolutionSize(320, 240);
    Stage stage = buildStage();
    d->runWithScene(stage.scene);
    Compositor full(320, 240), target(320, 240);
    DamageRenderer damage(target);
    d->drawScene(damage);
    EXPECT_TRUE(damage.frameChanged()) << "the first frame draws everything";
    d->drawScene(damage);
    EXPECT_FALSE(damage.frameChanged()) << "nothing changed";

    change.apply(stage);
    d->drawScene(damage);
    d->drawScene(full);
    EXPECT_EQ(firstDifference(full, target), "");
    EXPECT_TRUE(damage.frameChanged());
    const span::Box box = damage.damageBounds();
    if (!change.wholeScreen) {
      EXPECT_LT(box.y1 - box.y0, 200) << "rows " << box.y0 << " to " << box.y1;
    }
    // And back to still.
    d->drawScene(damage);
    EXPECT_FALSE(damage.frameChanged());
    EXPECT_EQ(firstDifference(full, target), "");
  }
}

// Paint drawn into a render texture shows through its sprite on the next frame; particles move every
// frame; a frame of both stays equal to a full redraw over many frames.
TEST_F(DamageTest, RenderTexturesAndParticlesMatchAFullRedrawFrameByFrame) {
  Director* d = Director::getInstance();
  d->setDesignResolutionSize(320, 240);
  Stage stage = buildStage();
  RenderTexture* canvas = RenderTexture::create(120, 90);
  canvas->setPosition(250, 60);
  stage.scene->addChild(canvas, 5);
  Sprite* brush = Sprite::createWithTexture(pattern(12, 12, 4).get());
  brush->retain();
  ParticleSystem* sparks = ParticleExplosion::createWithTotalParticles(40);
  sparks->setPosition(90, 150);
  stage.scene->addChild(sparks, 6);
  d->runWithScene(stage.scene);
  Compositor full(320, 240), target(320, 240);
  DamageRenderer damage(target);
  for (int frame = 0; frame < 90; ++frame) {
    if (frame % 10 == 3) {
      brush->setPosition(static_cast<float>(10 + frame), 40);
      canvas->begin();
      canvas->visitNode(brush);
      canvas->end();
    }
    d->tick(1.0f / 60);
    d->drawScene(damage);
    d->drawScene(full);
    ASSERT_EQ(firstDifference(full, target), "") << "frame " << frame;
  }
  brush->release();
}

// Painting a dab into a canvas over the screen redraws only the rows around the dab; clearing it
// redraws all of it, and so does a texture whose pixels changed without saying where.
TEST_F(DamageTest, PaintIntoACanvasDamagesOnlyAroundThePaint) {
  Director* d = Director::getInstance();
  d->setDesignResolutionSize(320, 240);
  Stage stage = buildStage();
  RenderTexture* canvas = RenderTexture::create(320, 240);
  // Off the pixel grid, a little larger and turned: every pixel samples four texels.
  canvas->setPosition(160.4f, 120.3f);
  canvas->setScale(1.1f);
  canvas->setRotation(2);
  stage.scene->addChild(canvas, 5);
  const RefPtr<Texture2D> dab = pattern(10, 10, 6);
  Sprite* brush = Sprite::createWithTexture(dab.get());
  brush->retain();
  d->runWithScene(stage.scene);
  Compositor full(320, 240), target(320, 240);
  DamageRenderer damage(target);
  d->drawScene(damage);
  const auto frame = [&](const char* what, int maxRows) {
    SCOPED_TRACE(what);
    d->drawScene(damage);
    d->drawScene(full);
    EXPECT_EQ(firstDifference(full, target), "");
    const span::Box box = damage.damageBounds();
    EXPECT_TRUE(damage.frameChanged());
    EXPECT_LE(box.y1 - box.y0, maxRows) << "rows " << box.y0 << " to " << box.y1;
  };
  for (int i = 0; i < 3; ++i) {
    brush->setPosition(40.0f + 30 * i, 30.0f + 7 * i);
    canvas->begin();
    canvas->visitNode(brush);
    canvas->end();
    frame("a dab", 22);
  }
  // Two dabs far apart in one frame: both places, nothing between need be right, both must be.
  brush->setPosition(200, 200);
  canvas->visitNode(brush);
  brush->setPosition(60, 20);
  canvas->visitNode(brush);
  frame("two dabs", 240);
  canvas->clear(0, 0, 0, 0);
  frame("clear", 240);
  std::fill(dab->mutablePixels().begin(), dab->mutablePixels().end(), argb(255, 9, 9, 9));
  canvas->visitNode(brush);
  frame("a changed brush", 22);
  stage.mover->setTexture(dab.get());
  frame("a changed texture", 240);
  dab->mutablePixels()[0] = argb(255, 1, 2, 3);
  frame("pixels changed without a box", 240);
  brush->release();
}

// A scene switch and every frame of a transition redraw the whole target.
TEST_F(DamageTest, SceneSwitchesAndTransitionsDamageTheWholeScreen) {
  Director* d = Director::getInstance();
  d->setDesignResolutionSize(320, 240);
  d->runWithScene(buildStage().scene);
  Compositor full(320, 240), target(320, 240);
  DamageRenderer damage(target);
  d->tick(1.0f / 60);
  d->drawScene(damage);
  d->drawScene(damage);
  ASSERT_FALSE(damage.frameChanged());
  const uint64_t before = damage.stats().fullFrames;
  d->replaceScene(TransitionSlideInR::create(0.1f, buildStage().scene));
  int frames = 0;
  for (; frames < 20; ++frames) {
    d->tick(1.0f / 60);
    if (!d->isInTransition() && frames > 0) break;
    d->drawScene(damage);
    d->drawScene(full);
    ASSERT_EQ(firstDifference(full, target), "") << "frame " << frames;
  }
  EXPECT_EQ(damage.stats().fullFrames - before, static_cast<uint64_t>(frames));
  d->drawScene(damage);  // the scene the transition left running: another scene, drawn whole
  EXPECT_EQ(damage.damageBounds().y1 - damage.damageBounds().y0, 240);
  d->drawScene(damage);
  EXPECT_FALSE(damage.frameChanged());
}

}  // namespace
