#pragma once
// A bar that shows part of a sprite. The shown part grows from the midpoint (fractions of the sprite's
// size, (0, 0) bottom-left) in the directions of the bar change rate: a rate component of 1 makes that
// axis follow the percentage, 0 keeps it whole. Midpoint (0, 0.5) with rate (1, 0) fills left to right;
// midpoint (0, 0) with rate (0, 1) fills bottom to top; midpoint 0.5 grows from the middle both ways.
// Drawing shows just that sub-rectangle of the sprite's texture, so no clipping is involved. Progress
// actions (ProgressTo, ProgressFromTo) drive the percentage.
#include "engine/actions/ProgressTarget.h"
#include "engine/core/Ref.h"
#include "engine/scene/Sprite.h"

namespace engine {

class ProgressTimer : public Node, public ProgressTarget {
 public:
  enum class Type { Bar };

  ProgressTimer();
  static ProgressTimer* create(Sprite* sprite);
  bool init(Sprite* sprite);
  const char* typeName() const override { return "ProgressTimer"; }

  void setType(Type t) { type_ = t; }
  Type getType() const { return type_; }
  // Kept within 0..100 (NaN counts as 0).
  void setPercentage(float percentage) override;
  float getPercentage() const override { return percentage_; }
  // Both kept within 0..1 on each axis.
  void setMidpoint(Vec2 midpoint);
  Vec2 getMidpoint() const { return midpoint_; }
  void setBarChangeRate(Vec2 rate);
  Vec2 getBarChangeRate() const { return rate_; }

  // Replacing the sprite takes its size as the timer's content size.
  void setSprite(Sprite* sprite);
  Sprite* getSprite() const { return sprite_.get(); }

  // The shown part in the timer's space (points, origin bottom-left); empty at 0 %.
  Rect shownRect() const;

  void draw(Renderer& renderer, const Affine& nodeToWorld) override;

 private:
  RefPtr<Sprite> sprite_;
  Type type_ = Type::Bar;
  float percentage_ = 0;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
};

}  // namespace engine
