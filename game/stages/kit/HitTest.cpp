/*
 * Compares points with bounding boxes, which are given in the parent's space, so world points are
 * converted there first. The box tests return false for a null node, but worldPosition needs a
 * real one.
 */
#include "game/stages/kit/HitTest.h"

namespace kit {

using engine::Node;
using engine::Vec2;

bool HitTest::touched(const Node* node, Vec2 p) { return node && node->getBoundingBox().containsPoint(p); }

bool HitTest::touchedInParent(const Node* node, Vec2 p) {
  if (!node) return false;
  const Node* parent = node->getParent();
  return node->getBoundingBox().containsPoint(parent ? parent->convertToNodeSpace(p) : p);
}

bool HitTest::worldPointOn(Vec2 world, const Node* target) { return touchedInParent(target, world); }

bool HitTest::markerOn(const Node* marker, const Node* target) {
  return marker && worldPointOn(worldPosition(marker), target);
}

// The target counts as a single point here, so its size plays no part; only the tool's box does.
bool HitTest::positionUnder(const Node* target, const Node* tool) {
  return target && tool && tool->getBoundingBox().containsPoint(worldPosition(target));
}

Vec2 HitTest::worldPosition(const Node* node) {
  const Node* parent = node->getParent();
  return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace kit
