// Whack pets, played through taps and time: the holes, the pop-ups' rise and fall, hits, the bomb and
// empty holes. The win, the random source and the ways back are in the table of fruits_minigame_test.
#include <algorithm>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/ProgressTimer.h"
#include "game/minigames/HammerMiniGame.h"
#include "game/minigames/MiniGame.h"

using engine::Node;
using engine::Sprite;
using engine::Vec2;

namespace {

// The bomb's tag is also the highest a pop-up carries: the animals use lower ones, so isPopup can
// test a plain range.
constexpr int kBomb = HammerMiniGame::kBombTag;
constexpr const char* kHitSound = "hammerminigame/fruits-collect2.mp3";
constexpr const char* kBombSound = "hammerminigame/bird-crash.mp3";

// The helpers look the game and its nodes up anew at each call, so they still work after restart()
// has replaced the scene.
class Hammer : public GameFixture {
 protected:
  void start() {
    open("HammerMiniGame");
    ASSERT_NE(game(), nullptr);
  }
  // Gives a fresh game inside one test. The recorded audio calls are emptied too, so plays()
  // counts from zero again.
  void restart() {
    engine::Director::getInstance()->reset();
    audio().clearCalls();
    host::hostScriptBegin();
    start();
  }
  // The game is the scene's first child. With no scene, an empty one or a child of another class
  // the result is null, which start() turns into a failed test.
  game::MiniGame* game() const {
    engine::Scene* s = running();
    return s && !s->getChildren().empty() ? dynamic_cast<game::MiniGame*>(s->getChildren().front()) : nullptr;
  }
  // Without a game this gives -1, which none of the tests expects, so a comparison fails instead
  // of reading through null.
  float bar() const { return game() ? game()->barPercentage() : -1; }
  Node* hole(int n) const { return node("holes." + std::to_string(n)); }
  // A hole also holds its back and, after a bomb, the boom picture; the tag range 1 to kBomb picks
  // out the pop-ups.
  static bool isPopup(const Node* n) { return n->getTag() >= 1 && n->getTag() <= kBomb; }
  // The pop-ups up now, in every hole.
  std::vector<Sprite*> popups() const {
    // The pointers own nothing, so ask again after time has passed: a pop-up that has gone down
    // may be freed.
    std::vector<Sprite*> out;
    for (int n = 1; n <= HammerMiniGame::kHoles; ++n)
      for (Node* c : hole(n)->getChildren())
        if (isPopup(c)) out.push_back(static_cast<Sprite*>(c));
    return out;
  }
  // Waits for a pop-up with that tag to look out fully; null when none came.
  Sprite* waitForUp(int tag) {
    // At most 30 s at 60 frames a second. It looks before it steps, so a pop-up already out is
    // returned with no time spent.
    for (int i = 0; i < 60 * 30; ++i) {
      // The list is built again each frame because pop-ups come and go. The height test skips one
      // still rising or already sinking, so the caller's tap lands on one fully out.
      for (Sprite* p : popups())
        if (p->getTag() == tag && p->getPositionY() >= HammerMiniGame::kMouth.y) return p;
      frames(1);
    }
    return nullptr;
  }
  int plays(const std::string& path) const {
    int n = 0;
    // The comparison is true or false and adds 1 or 0. The path is part of it, so the hit and bomb
    // sounds are counted apart.
    for (const auto& c : audio().calls()) n += c.method == "playEffect" && c.path == path;
    return n;
  }
};

}  // namespace

TEST_F(Hammer, BuildsTheGameKitAndNineHoles) {
  start();
  // An ASSERT inside a helper only returns from that helper; this wrapper makes its failure stop
  // the test as well.
  ASSERT_NO_FATAL_FAILURE(expectLayout(fruitsKitLayout()));
  std::vector<Placed> layout = {
      {"background", "hammerminigame/WhackPet_Bg.jpg", {320, 480}, 0, 1, true},
      {"gameBar", "fruitsminigame/minigames_bar.png", {320, 800}, 1, 0.9f, true},
  };
  // The holes, right to left and top down; the middle row's right one sits a little further out.
  const Vec2 holeAt[HammerMiniGame::kHoles] = {
      {532.0586f, 430.59595f},  {320.43054f, 430.59595f},  {107.78948f, 430.59595f},
      {532.15356f, 209.61272f}, {320.43054f, 209.61272f},  {107.78948f, 209.61272f},
      {532.0586f, -12.967155f}, {320.43054f, -12.967155f}, {107.78948f, -12.967155f},
  };
  // Hole names count from 1 and the table from 0, hence n - 1: "holes.4" takes entry 3, the right
  // hole of the middle row.
  for (int n = 1; n <= HammerMiniGame::kHoles; ++n)
    layout.push_back({"holes." + std::to_string(n), "hammerminigame/tower_front.png", holeAt[n - 1], 3, 1, true});
  ASSERT_NO_FATAL_FAILURE(expectLayout(layout));
  EXPECT_FLOAT_EQ(node("gameBar")->getRotation(), 90);  // across the top
  auto* progress = dynamic_cast<engine::ProgressTimer*>(node("gameProgress"));
  ASSERT_NE(progress, nullptr);
  EXPECT_EQ(progress->getSprite()->getTextureName(), "fruitsminigame/minigames_bar_fill.png");

  // Each hole's back sits behind it, where the pop-ups come out.
  for (int n = 1; n <= HammerMiniGame::kHoles; ++n) {
    SCOPED_TRACE(n);
    auto* back = dynamic_cast<Sprite*>(node("holes." + std::to_string(n) + ".back"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getParent(), hole(n));
    EXPECT_EQ(back->getTextureName(), "hammerminigame/tower_back.png");
    EXPECT_EQ(back->getPosition(), Vec2(100.9483f, 323.19208f));
    // The pop-ups use order -1, so the back must stay below that or it would cover them.
    EXPECT_EQ(back->getLocalZOrder(), -3);
  }

  engine::ParticleSystem* burst = idleStarBurst(5, 25);
  ASSERT_NE(burst, nullptr);
  // This pair of factors suits pictures whose colour is already multiplied by their alpha.
  EXPECT_EQ(burst->getBlendFunc(), (engine::BlendFunc{engine::kBlendOne, engine::kBlendOneMinusSrcAlpha}));
  EXPECT_TRUE(game()->isRunning());
  EXPECT_TRUE(game()->isTouchEnabled());
  EXPECT_TRUE(game()->isKeypadEnabled());
}

TEST_F(Hammer, APopUpRisesFromAHoleLooksOutForTwoSecondsAndGoesBack) {
  start();
  int first = 0;
  // Steps one frame at a time to learn the exact frame of arrival. The limit is 90 frames, 1.5 s,
  // and first stays 0 when nothing came.
  for (int f = 1; f <= 90 && !first; ++f) {
    frames(1);
    if (node("popups.1")) first = f;
  }
  ASSERT_GT(first, 0);
  EXPECT_NEAR(first, 60, 1);  // one a second
  // The counted pointer keeps the pop-up alive after its hole lets it go, so its parent and place
  // can still be read at the end.
  engine::RefPtr<Sprite> p = dynamic_cast<Sprite*>(node("popups.1"));
  ASSERT_NE(p.get(), nullptr);
  engine::RefPtr<Node> h = p->getParent();
  // A match at position 0 means the name starts with "holes.": any of the nine will do, since the
  // hole is random.
  EXPECT_EQ(h->getName().rfind("holes.", 0), 0u);
  EXPECT_EQ(p->getLocalZOrder(), -1);  // between the hole's back and front
  EXPECT_NEAR(p->getPositionX(), HammerMiniGame::kHidden.x, 0.01);
  EXPECT_NEAR(p->getPositionY(), HammerMiniGame::kHidden.y, 10);  // at most a frame up
  // The kind is random too, so the expected picture is found through the pop-up's tag.
  for (int k = 0; k < HammerMiniGame::kKinds; ++k) {
    if (HammerMiniGame::kindTag(k) == p->getTag()) {
      EXPECT_EQ(p->getTextureName(), HammerMiniGame::kindPicture(k));
    }
  }

  wait(0.1);
  EXPECT_FLOAT_EQ(h->getScaleX(), 0.95f);  // the hole squeezes while it holds one
  EXPECT_FLOAT_EQ(h->getScaleY(), 1);
  // Now 0.25 s after it came: the rise is over and it stands at the mouth.
  wait(0.15);
  EXPECT_EQ(p->getPosition(), HammerMiniGame::kMouth);
  // Now 2.15 s after it came, still up. The second pop-up arrived about 1 s after the first, so
  // both are out together.
  wait(1.9);
  EXPECT_EQ(p->getPosition(), HammerMiniGame::kMouth);
  ASSERT_NE(node("popups.2"), nullptr);
  // The waits add up to 0.1 + 0.15 + 1.9 + 0.3 = 2.45 s, just past the 2.4 s of its life.
  wait(0.3);  // back down and gone 2.4 s after it came
  EXPECT_EQ(p->getParent(), nullptr);
  EXPECT_EQ(node("popups.1"), nullptr);
  EXPECT_EQ(p->getPosition(), HammerMiniGame::kHidden);
  wait(0.1);
  EXPECT_FLOAT_EQ(h->getScaleX(), 1);  // relaxed
  // A pop-up that leaves unhit makes no sound and does not move the bar.
  EXPECT_EQ(plays(kHitSound) + plays(kBombSound), 0);
  EXPECT_FLOAT_EQ(bar(), 0);
}

TEST_F(Hammer, AnAnimalHitGoesAtOnceFillsOneStepAndBurstsInItsColour) {
  struct Case {
    const char* animal;
    int tag;
    engine::Color4F colour;
  };
  const Case cases[] = {
      {"rabbit", 1, {226 / 255.0f, 140 / 255.0f, 54 / 255.0f, 1}},
      {"pig", 2, {201 / 255.0f, 21 / 255.0f, 202 / 255.0f, 1}},
      {"hamster", 3, {220 / 255.0f, 188 / 255.0f, 12 / 255.0f, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animal);
    // A new game for each animal keeps the sound counts at exactly one hit.
    restart();
    engine::RefPtr<Sprite> p = waitForUp(c.tag);
    ASSERT_NE(p.get(), nullptr);
    // The hole is taken before the tap, because a hit pop-up has no parent afterwards.
    engine::RefPtr<Node> h = p->getParent();
    const float before = bar();
    tap(p->getWorldBoundingBox().center());
    EXPECT_EQ(p->getParent(), nullptr);  // gone on the touch
    EXPECT_EQ(plays(kHitSound), 1);
    EXPECT_EQ(plays(kBombSound), 0);
    auto* burst = dynamic_cast<engine::ParticleSystem*>(node("starBurst"));
    EXPECT_TRUE(burst->isActive());
    EXPECT_EQ(burst->getStartColor(), c.colour);
    EXPECT_EQ(burst->getEndColor(), c.colour);
    // kMouth is in the hole's own coordinates and the burst's position is compared in world ones,
    // so the point is converted first.
    const Vec2 mouth = h->convertToWorldSpace(HammerMiniGame::kMouth);
    EXPECT_NEAR(burst->getPositionX(), mouth.x, 0.01);
    EXPECT_NEAR(burst->getPositionY(), mouth.y, 0.01);
    EXPECT_EQ(node("boomText"), nullptr);
    wait(0.12);
    EXPECT_FLOAT_EQ(h->getScaleX(), 1);  // the hole relaxes in 0.1 s
    // The bar is read a little later than the hit, when its step has run: from 0 one hit gives 5.
    wait(0.1);
    EXPECT_NEAR(bar(), before + 5, 0.01);
  }
}

TEST_F(Hammer, ABombAtAnEmptyBarStillShowsTheBoomAndShakes) {
  start();
  engine::RefPtr<Sprite> bomb = waitForUp(kBomb);
  ASSERT_NE(bomb.get(), nullptr);
  EXPECT_EQ(bomb->getTextureName(), "hammerminigame/bomb.png");
  // Kept before the tap takes the bomb out of its hole; the boom must then appear in this same
  // hole.
  engine::RefPtr<Node> h = bomb->getParent();
  ASSERT_FLOAT_EQ(bar(), 0);
  tap(bomb->getWorldBoundingBox().center());
  EXPECT_EQ(bomb->getParent(), nullptr);
  EXPECT_EQ(plays(kBombSound), 1);
  EXPECT_EQ(plays(kHitSound), 0);
  EXPECT_FALSE(dynamic_cast<engine::ParticleSystem*>(node("starBurst"))->isActive());

  auto* boom = dynamic_cast<Sprite*>(node("boomText"));
  ASSERT_NE(boom, nullptr);
  EXPECT_EQ(boom->getTextureName(), "hammerminigame/boom_text.png");
  EXPECT_EQ(boom->getParent(), h.get());
  EXPECT_EQ(boom->getPosition(), HammerMiniGame::kMouth);
  EXPECT_EQ(boom->getLocalZOrder(), 1);
  // The growth may have begun by now, so a range is checked: from 0.5, the start, to below full
  // size.
  EXPECT_LT(boom->getScale(), 1);
  EXPECT_GE(boom->getScale(), 0.5f);

  // The screen jumps up twice within 0.2 s; the boom grows, holds, and goes.
  float highest = 0;
  float biggest = 0;
  // 15 frames are 0.25 s, longer than the shake, so the screen must be back at (0, 0) afterwards.
  // The peaks are collected frame by frame because a single look could miss them.
  for (int f = 0; f < 15; ++f) {
    frames(1);
    highest = std::max(highest, game()->getPositionY());
    biggest = std::max(biggest, boom->getScale());
  }
  EXPECT_NEAR(highest, 10, 0.01);
  EXPECT_FLOAT_EQ(biggest, 1);
  EXPECT_EQ(game()->getPosition(), Vec2(0, 0));
  EXPECT_FLOAT_EQ(boom->getScale(), 1);
  wait(0.25);
  EXPECT_FLOAT_EQ(boom->getScale(), 0);
  // A bomb takes nothing from an empty bar: it stays at 0 and does not go below.
  EXPECT_FLOAT_EQ(bar(), 0);
  // The bar's picture must be back at its own size too, 1 by 0.9 as in the layout.
  EXPECT_FLOAT_EQ(node("gameBar")->getScaleX(), 1);
  EXPECT_FLOAT_EQ(node("gameBar")->getScaleY(), 0.9f);
}

TEST_F(Hammer, TappingAnEmptyHoleDoesNothing) {
  start();
  // Pop-ups come at about 1 s and 2 s, and the first leaves near 3.4 s. The tap and the 0.3 s
  // after it end before the third at 3 s, so the number up must not change.
  wait(2.3);  // two up
  const std::vector<Sprite*> up = popups();
  ASSERT_FALSE(up.empty());
  // A point on a free hole's front that no pop-up's box covers.
  auto covered = [&](Vec2 world) {
    // The box is in the coordinates of the pop-up's parent, so the world point is converted into
    // that hole first. All pop-ups are tried, since one may reach over a neighbouring hole.
    for (Sprite* p : up)
      if (p->getBoundingBox().containsPoint(p->getParent()->convertToNodeSpace(world))) return true;
    return false;
  };
  // A negative x means no spot found yet; both loops stop as soon as it is set.
  Vec2 spot{-1, -1};
  for (int n = 1; n <= HammerMiniGame::kHoles && spot.x < 0; ++n) {
    Node* h = hole(n);
    bool taken = false;
    for (Node* c : h->getChildren()) taken = taken || isPopup(c);
    if (taken) continue;
    const engine::Rect box = h->getWorldBoundingBox();
    // Walks up the hole's middle in steps of 20. The bottom row hangs partly below the screen, so
    // y must be above 20, and below 760 it stays clear of the bar at 800.
    for (float y = box.getMinY() + 20; y < box.getMaxY() && spot.x < 0; y += 20)
      if (y > 20 && y < 760 && !covered({box.getMidX(), y})) spot = {box.getMidX(), y};
  }
  ASSERT_GE(spot.x, 0);
  audio().clearCalls();
  tap(spot);
  wait(0.3);
  EXPECT_EQ(popups().size(), up.size());
  EXPECT_EQ(plays(kHitSound) + plays(kBombSound), 0);
  EXPECT_EQ(node("boomText"), nullptr);
  EXPECT_FLOAT_EQ(bar(), 0);
}

TEST_F(Hammer, NeverTwoInOneHoleAndAtMostThreeUpAtOnce) {
  start();
  size_t most = 0;
  // 40 s of play, checked at each frame, so even a short overlap in one hole is caught.
  for (int f = 0; f < 60 * 40; ++f) {
    frames(1);
    for (int n = 1; n <= HammerMiniGame::kHoles; ++n) {
      int inHole = 0;
      for (Node* c : hole(n)->getChildren()) inHole += isPopup(c);
      ASSERT_LE(inHole, 1) << "hole " << n << " at frame " << f;
    }
    most = std::max(most, popups().size());
  }
  // One comes each second and stays 2.4 s: those from seconds 1, 2 and 3 overlap until 3.4, and
  // the fourth comes at 4. Three must be reached, not just kept to.
  EXPECT_EQ(most, 3u);
  EXPECT_NE(node("popups.40"), nullptr);  // one every second, all along
}
