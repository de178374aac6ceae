#pragma once
// What the care scene tests share: opening a care stage for a patient, finding the points where a
// tool's working point lands on its target, and playing each care task through like a player.
#include "tests/game/GameFixture.h"

#include <array>
#include <string>

#include "game/frontend/SelectionScene.h"
#include "game/stages/care/BlowDryerTask.h"
#include "game/stages/care/CreamTask.h"
#include "game/stages/care/NailTask.h"
#include "game/stages/care/PandaCareScene.h"
#include "game/stages/care/XraySkeleton.h"
#include "game/stages/kit/HitTest.h"

class CareFixture : public GameFixture {
 protected:
  void TearDown() override {
    // Sammy's ear and the hunt's bar are play state too: every test leaves them as a first start has them.
    PandaCareScene::flagearminigame = true;
    XraySkeleton::barlayer = nullptr;
    GameFixture::TearDown();
  }

  // Opens `className` for `patient` and returns its layer.
  template <class Screen>
  Screen* openCare(const std::string& className, int patient) {
    SelectionScene::characterseleted = patient;
    open(className);
    return screenAs<Screen>();
  }

  engine::Vec2 at(const std::string& name) const { return kit::HitTest::worldPosition(node(name)); }
  float fill() const { return node("barFill")->getScaleY(); }
  bool called(const std::string& method) const {
    for (const auto& c : audio().calls())
      if (c.method == method) return true;
    return false;
  }
  bool playedLooped(const std::string& path) const {
    for (const auto& c : audio().calls())
      if (c.method == "playEffect" && c.path == path && c.arg == "loop") return true;
    return false;
  }
  bool ticked(const std::string& tick) const { return node(tick)->getTag() == 1; }

  // --- the cream tube: where the finger goes so that its nozzle lands on cream spot `i` (1..3).
  engine::Vec2 nozzleOn(int i) const { return at("creamArrows." + std::to_string(i)) - care::CreamTask::kNozzle; }
  void putCreamOn(const std::array<int, 3>& order = {1, 2, 3}) {
    press(at("creamPanel"));
    for (int i : order) move(nozzleOn(i));
    release({320, 480});
    wait(0.2);  // the splashes grow in
  }
  void rub(engine::Vec2 p, int moves) {
    press(p);
    for (int k = 0; k < moves; ++k) move(p);
    release(p);
  }
  // Every splash rubbed away (51 moves each), the tick at the last touch end.
  void creamDone() {
    putCreamOn();
    for (int i = 1; i <= 3; ++i) rub(at("creamArrows." + std::to_string(i)), 51);
  }

  // --- the nail cutter: where the finger goes so that its blade lands on claw `i` (1..8).
  engine::Vec2 bladeOn(int i) const { return at("nails." + std::to_string(i)) - care::NailTask::kBlade; }
  // The cutter carried from its panel onto `paw` (world point) opens the close-up and flies in.
  void openNailCloseUp(engine::Vec2 paw) {
    press(at("nailPanel"));
    move(paw);
    wait(0.6);
    release(paw);
  }
  void clipAllNails() {
    press(at("nailCutter"));
    for (int i = 1; i <= 8; ++i) move(bladeOn(i));
    release({320, 240});
  }

  // --- the perfume: `steps` drying moves over the patient.
  void dry(int steps) {
    for (int k = 0; k < steps; ++k) move({320, 480});
  }
  void perfumeDone() {
    press(at("perfumePanel"));
    dry(255);
    release({320, 480});
  }

  // --- the brush: 255 strokes with the finger at `on`.
  void brushDone(engine::Vec2 on) {
    press(at("brushPanel"));
    for (int k = 0; k < 255; ++k) move(on);
    release(on);
  }

  // --- the blow-dryer: where the finger goes so that the nozzle is on the tuft.
  engine::Vec2 dryerOnTuft() const { return at("hairTuft") - care::BlowDryerTask::kNozzle; }
  // Holds the dryer on the tuft for `seconds`, then lets go.
  void blow(double seconds) {
    press(at("blowDryerPanel"));
    move(dryerOnTuft());
    wait(seconds);
    release(dryerOnTuft());
  }
};
