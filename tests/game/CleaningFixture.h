#pragma once
// What the cleaning stage tests share: a stage opened with its own patient, world positions of its
// parts, pests tapped where they are, and fingers placed so that a tool's working point lands on a
// target.
#include <string>

#include "game/frontend/SelectionScene.h"
#include "game/frontend/StoryDialogueScene.h"
#include "game/stages/kit/HitTest.h"
#include "tests/game/GameFixture.h"

class CleaningFixture : public GameFixture {
 protected:
  // Opens `className` with `patient` chosen and returns its layer.
  template <class Stage>
  Stage* openAs(const std::string& className, int patient) {
    SelectionScene::characterseleted = patient;
    open(className);
    return screenAs<Stage>();
  }
  engine::Vec2 at(const std::string& name) const { return kit::HitTest::worldPosition(node(name)); }
  // Moves a pest (anywhere in the tree) so that it sits at a world point, and stills it there.
  void pinAt(const std::string& name, engine::Vec2 world) const {
    engine::Node* n = node(name);
    n->stopAllActions();
    n->setPosition(n->getParent()->convertToNodeSpace(world));
  }
  // Taps the pest `name` where it is at that moment; a hanging spider first gets down into view.
  void tapPest(const std::string& name) {
    for (int i = 0; i < 300 && at(name).y > 700; ++i) frames(1);
    tap(at(name));
    frames(1);
  }
  // Taps "<list>.first" to "<list>.last", each where it is.
  void tapPests(const std::string& list, int first, int last) {
    for (int i = first; i <= last; ++i) tapPest(list + "." + std::to_string(i));
  }

  // The finger's place for a tool whose working point sits `offset` from the finger.
  static engine::Vec2 fingerFor(engine::Vec2 target, engine::Vec2 offset) { return target - offset; }
  // `passes` moves with the finger kept down at `p`, one per frame (a slight wobble keeps them moves).
  void holdMoves(engine::Vec2 p, int passes) {
    for (int k = 0; k < passes; ++k) {
      frames(1);
      move(p + engine::Vec2{static_cast<float>(k % 2), 0});
    }
  }
  // The plucker from its panel: its jaws (`grip` from the finger) onto splinter or thorn i, a wait
  // while the plate slides in, then onto the plate; the plate slides out and empties.
  void pluckOntoPlate(int i, engine::Vec2 grip) {
    press(at("pluckerPanel"));
    move(fingerFor(at("woodPieces." + std::to_string(i)), grip));
    wait(1.05);
    const engine::Vec2 p = fingerFor(at("woodPlate"), grip);
    move(p);
    release(p);
    wait(1.05);
  }
  // The third tick has just come: the next button ignores taps while it fades in, then leads to the
  // patient's bath card through a slide from the right (with or without clearing itself at the tap).
  void expectNextLeadsToBathCard(engine::Vec2 next, const std::string& stage, int patient, bool clearsAtTap) {
    wait(0.5);
    ASSERT_LT(node("nextButton")->getOpacity(), 255);
    expectNextIgnoredWhileFading(next, stage);
    wait(0.6);
    if (clearsAtTap) {
      engine::Node* button = node("nextButton");
      ASSERT_EQ(button->getOpacity(), 255);
      press(next);
      EXPECT_TRUE(played("sounds/btnsound.mp3"));
      EXPECT_EQ(StoryDialogueScene::SCENETAG, 2);
      EXPECT_EQ(button->getOpacity(), 0);  // cleared at the tap
      frames(1);
      release(next);
    } else {
      ASSERT_NO_FATAL_FAILURE(tapShownNext(next, 2));
    }
    ASSERT_NO_FATAL_FAILURE(expectSlideInToStoryCard());
    wait(0.8);
    ASSERT_EQ(screen(), "StoryDialogueScene");
    EXPECT_EQ(sprite("storyCard")->getTextureName(), "storydialogue/" + std::to_string(patient) + "/2.png");
  }
  // The three hanging spiders: on the layer at z `z`, each on a thread that rises above it.
  void expectHangingSpiders(int z) const {
    for (int i = 1; i <= 3; ++i) {
      const std::string n = "spiders." + std::to_string(i);
      SCOPED_TRACE(n);
      EXPECT_EQ(node(n)->getParent(), node("bodyBack")->getParent());
      EXPECT_EQ(node(n)->getLocalZOrder(), z);
      auto* thread = static_cast<engine::Sprite*>(node(n)->getChildren().front());
      EXPECT_EQ(thread->getTextureName(), "cleaningscene/panda/spiders/spider_white line.png");
      EXPECT_EQ(thread->getAnchorPoint(), engine::Vec2(0.5f, 0));
      EXPECT_EQ(thread->getLocalZOrder(), -1);
    }
  }
  // Whether `method` was called on the sound engine since the last clearCalls().
  bool soundCalled(const std::string& method) const {
    for (const auto& c : audio().calls())
      if (c.method == method) return true;
    return false;
  }
};
