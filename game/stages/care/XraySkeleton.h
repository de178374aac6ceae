#pragma once
// The X-ray germ hunt inside Sammy's ear: the screen shows only through a small square window under a
// lens that glides after the finger; six germs hide in the ear picture, and each tap on one seen in
// the lens kills it. A bar above the hunt fills by a sixth per germ; the last one sends the player
// back to Sammy's care with the ear clean.
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/minigames/MiniGameBarLayer.h"

class XraySkeleton : public engine::Layer {
 public:
  static constexpr int kGerms = 6;
  static constexpr float kWindow = 161;  // the drawing window's side
  static constexpr float kGermBox = 100;  // germ places keep their boxes this size apart

  // The bar layer of the running hunt (the scene owns it); null when no hunt runs.
  static MiniGameBarLayer* barlayer;

  static engine::Scene* scene();
  static XraySkeleton* create();
  bool init() override;
  ~XraySkeleton() override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;
  void update(float dt) override;

  // Fills germPoints with six places whose boxes do not meet.
  void getrandompoint();
  // One tap against the germs: kills the first one hit inside the lens, if any.
  void KillGerms(engine::Vec2 p);
  static void PlayRandomSound();

  const engine::Rect& getClipRect() const { return clipRect; }
  const std::vector<engine::Vec2>& getGermPoints() const { return germPoints; }
  float getHuntProgress() const { return huntProgress; }

 private:
  // The window follows the lens: its lower-left corner 10 points inside the lens's.
  void placeWindow();

  engine::Size winSize;
  engine::Rect clipRect{0, 0, kWindow, kWindow};
  engine::RefVector<engine::Sprite> germs;
  std::vector<engine::Vec2> germPoints;
  engine::Sprite* lens = nullptr;
  bool lensFollowing = false;
  engine::Vec2 lensTarget{};
  float huntProgress = 0;
  bool won = false;
};
