#pragma once
// The rectangle tests every stage scene uses: no pixel tests, only bounding boxes and points moved into
// the right space first.
#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace kit {

class HitTest {
 public:
  // A button, panel or tool on the full-screen layer: its box against the design-space point as it is.
  static bool touched(const engine::Node* node, engine::Vec2 p);
  // A node deeper in the tree (a child of the patient's body): the point goes into its parent's space.
  static bool touchedInParent(const engine::Node* node, engine::Vec2 p);
  // A world-space point (a tool's working point) against a target, tested in the target's parent space.
  static bool worldPointOn(engine::Vec2 world, const engine::Node* target);
  // A tool's working-point marker (a child of the tool) against a target.
  static bool markerOn(const engine::Node* marker, const engine::Node* target);
  // The wipe test: the target's world position inside the tool's box (the tool's parent space).
  static bool positionUnder(const engine::Node* target, const engine::Node* tool);
  // Where a node's position lies in world space.
  static engine::Vec2 worldPosition(const engine::Node* node);
};

}  // namespace kit
