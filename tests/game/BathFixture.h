#pragma once
// The bath opened for a patient with its tools popped in: what the bath's tests share.
#include <string>

#include "game/frontend/SelectionScene.h"
#include "game/stages/bath/BathScene.h"
#include "game/stages/kit/HitTest.h"
#include "tests/game/GameFixture.h"

class BathFixture : public GameFixture {
 protected:
  // `settle`: how long to let the scene run first (the tools pop in one after the other).
  BathScene* openBath(int character = 1, double settle = 3) {
    SelectionScene::characterseleted = character;
    open("BathScene");
    wait(settle);
    return stage();
  }
  BathScene* stage() const { return screenAs<BathScene>(); }
  engine::Vec2 at(const std::string& name) const { return kit::HitTest::worldPosition(node(name)); }
};
