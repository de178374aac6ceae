// Transforms, bounding boxes, space conversion, z order and ownership of the scene graph.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/resources/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

class SceneGraph : public ::testing::Test {
 protected:
  void SetUp() override { Director::getInstance()->reset(); }
  void TearDown() override {
    Director::getInstance()->reset();
    AutoreleasePool::instance().drain();
  }
  static Sprite* sprite(int w, int h) {
    return Sprite::createWithTexture(Texture2D::create(w, h, {}, "test/box"));
  }
};

void expectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

void expectRect(const Rect& r, float x, float y, float w, float h, float eps = 1e-3f) {
  EXPECT_NEAR(r.getMinX(), x, eps);
  EXPECT_NEAR(r.getMinY(), y, eps);
  EXPECT_NEAR(r.size.width, w, eps);
  EXPECT_NEAR(r.size.height, h, eps);
}

TEST_F(SceneGraph, BoundingBoxFollowsAnchorScaleAndRotation) {
  struct Case {
    Vec2 anchor;
    float sx, sy, rotation;
    Rect expected;
  };
  // A 100 x 50 sprite at (200, 300).
  const Case cases[] = {
      {{0.5f, 0.5f}, 1, 1, 0, {150, 275, 100, 50}},
      {{0, 0}, 1, 1, 0, {200, 300, 100, 50}},
      {{1, 1}, 2, 1, 0, {0, 250, 200, 50}},
      {{0.5f, 0.5f}, 1, 1, 90, {175, 250, 50, 100}},
      {{0.5f, 0.5f}, 2, 0.5f, 90, {187.5f, 200, 25, 200}},
      {{0.5f, 0.5f}, -1, 1, 0, {150, 275, 100, 50}},  // a negative scale mirrors but keeps the box
  };
  for (const Case& c : cases) {
    Sprite* s = sprite(100, 50);
    s->setAnchorPoint(c.anchor);
    s->setPosition(200, 300);
    s->setScale(c.sx, c.sy);
    s->setRotation(c.rotation);
    const Rect& e = c.expected;
    SCOPED_TRACE(testing::Message() << "rotation " << c.rotation << " scale " << c.sx << "," << c.sy);
    expectRect(s->getBoundingBox(), e.getMinX(), e.getMinY(), e.size.width, e.size.height);
  }
}

TEST_F(SceneGraph, PositiveRotationTurnsClockwiseOnScreen) {
  Node* n = Node::create();
  n->setContentSize({10, 10});
  n->setRotation(90);
  // With y up, a point to the right of the pivot ends up below it.
  expectNear(n->convertToWorldSpace({1, 0}), {0, -1});
}

TEST_F(SceneGraph, NestedTransformsComposeAsOneAffineMap) {
  Node* parent = Node::create();
  parent->setPosition(100, 100);
  parent->setScale(2, 0.5f);
  Node* child = Node::create();
  child->setPosition(10, 20);
  child->setRotation(-90);  // counter-clockwise quarter turn
  parent->addChild(child);
  // Local (1, 0) turns to (0, 1) in the parent, then the parent's axes scale it: (0, 0.5) from the child.
  const Vec2 world = child->convertToWorldSpace({1, 0});
  expectNear(world, {100 + 2 * 10, 100 + 0.5f * 20 + 0.5f});
  // Round trip through the inverse.
  expectNear(child->convertToNodeSpace(world), {1, 0});
  // The map is a true affine one: a shear appears where a rotated child meets unequal scales.
  const Affine m = child->getNodeToWorldTransform();
  EXPECT_NEAR(m.a * m.c + m.b * m.d, 0.0f, 1e-4f);  // quarter turn keeps axes orthogonal here
  child->setRotation(-45);
  const Affine s = child->getNodeToWorldTransform();
  EXPECT_GT(std::fabs(s.a * s.c + s.b * s.d), 0.1f);  // at 45 degrees the axes are no longer orthogonal
}

TEST_F(SceneGraph, AnchorRelativeConversionAndWorldBox) {
  Scene* scene = Scene::create();
  Sprite* s = sprite(40, 20);
  s->setPosition(320, 480);
  scene->addChild(s);
  expectNear(s->convertToNodeSpaceAR({320, 480}), {0, 0});
  expectNear(s->convertToWorldSpaceAR({0, 0}), {320, 480});
  expectRect(s->getWorldBoundingBox(), 300, 470, 40, 20);
}

TEST_F(SceneGraph, ChildrenSortByZThenOrderOfAdding) {
  Node* root = Node::create();
  Node* a = Node::create();
  Node* b = Node::create();
  Node* c = Node::create();
  Node* d = Node::create();
  root->addChild(a, 1);
  root->addChild(b, -1);
  root->addChild(c, 1);
  root->addChild(d, 0);
  std::vector<Node*> want{b, d, a, c};
  EXPECT_EQ(root->sortedChildren(), want);
  // Reordering to the same z moves the node behind its equals' later arrivals.
  root->reorderChild(a, 1);
  want = {b, d, c, a};
  EXPECT_EQ(root->sortedChildren(), want);
}

TEST_F(SceneGraph, ParentRetainsChildrenAndPoolReleasesOrphans) {
  Node* parent = Node::create();
  parent->retain();
  Node* child = Node::create();
  parent->addChild(child);
  AutoreleasePool::instance().drain();
  EXPECT_EQ(child->getReferenceCount(), 1u);  // only the parent holds it now
  RefVector<Node> list;
  list.pushBack(child);
  EXPECT_EQ(child->getReferenceCount(), 2u);
  parent->removeChild(child);
  EXPECT_EQ(child->getReferenceCount(), 1u);  // the retained list keeps it alive
  EXPECT_EQ(child->getParent(), nullptr);
  list.clear();
  parent->release();
}

TEST_F(SceneGraph, FindByNameSkipsHiddenBranchesWhenAsked) {
  Node* root = Node::create();
  Node* hidden = Node::create();
  hidden->setVisible(false);
  Node* inner = Node::create();
  inner->setName("tool");
  hidden->addChild(inner);
  Node* shown = Node::create();
  shown->setName("tool");
  root->addChild(hidden, 0);
  root->addChild(shown, 1);
  EXPECT_EQ(root->findByName("tool"), inner);
  EXPECT_EQ(root->findByName("tool", true), shown);
}

TEST_F(SceneGraph, OpacityCascadesOnlyWhenEnabled) {
  Node* parent = Node::create();
  Node* child = Node::create();
  parent->addChild(child);
  parent->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 255);
  parent->setCascadeOpacityEnabled(true);
  EXPECT_EQ(child->getDisplayedOpacity(), 128);
  child->setOpacity(128);
  EXPECT_EQ(child->getDisplayedOpacity(), 64);
}

TEST_F(SceneGraph, SpriteTextureSwapKeepsNodeAndTakesNewSize) {
  Sprite* s = sprite(10, 10);
  s->setTag(7);
  s->setTexture(Texture2D::create(30, 20, {}, "other"));
  EXPECT_EQ(s->getContentSize(), Size(30, 20));
  EXPECT_EQ(s->getTag(), 7);
  EXPECT_EQ(s->getTextureName(), "other");
}

}  // namespace
