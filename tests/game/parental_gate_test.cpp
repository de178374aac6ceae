// The grown-ups' gate before every way out of the game: its answers, its ways to close, how it holds
// the screen, and each screen's links going through it.
#include "tests/game/GameFixture.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Label.h"
#include "game/shell/AdManager.h"
#include "game/shell/ParentalGate.h"

using namespace engine;

namespace {

// SetUp switches the gate on after the base fixture is ready, so a test that wants it off must
// write the setting again. The helpers look nodes and host calls up afresh at each use, which
// keeps them usable after a Director reset.
class Gate : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    settings().setBoolForKey(ParentalGate::kSetting, true);
  }

  // Null when no gate is open, so tests assert on it before they read answer().
  ParentalGate* gate() const { return dynamic_cast<ParentalGate*>(node("parentalGate")); }
  // Walks the whole tree from the running scene, because a lookup by name yields a single node and
  // could not reveal a second gate. A scene must be running.
  int gatesOpen() const {
    int n = 0;
    std::function<void(Node*)> count = [&](Node* x) {
      n += dynamic_cast<ParentalGate*>(x) != nullptr;
      for (Node* child : x->getChildren()) count(child);
    };
    count(running());
    return n;
  }
  // The answer button showing `value`, or -1 for one that is wrong.
  std::string answerButton(bool right) const {
    // The tag carries a button's number. With tags 14, 17, 15 and the answer 17, `right` gives
    // answers.2 and its opposite gives answers.1, the first that misses. Needs an open gate; an
    // empty name means no button fitted.
    for (int i = 1; i <= 3; ++i) {
      const std::string name = "answers." + std::to_string(i);
      if ((node(name)->getTag() == gate()->answer()) == right) return name;
    }
    return "";
  }
  int calls(const std::string& method) const {
    int n = 0;
    // Counts by method name alone, whatever the arguments, over all that the host's log holds.
    for (const auto& c : const_cast<Gate*>(this)->desktopHost().calls()) n += c.method == method;
    return n;
  }
  // Opens the menu's rate gate and lets the dialog pop in.
  void openRateGate() {
    open("MenuScene");
    tap("rateButton");
    // A fatal assertion leaves only this helper, not the test that called it.
    ASSERT_NE(gate(), nullptr);
    wait(0.7);
  }
};

TEST_F(Gate, RightAnswerOpensTheLinkOnceAndADoubleTapOpensOneGate) {
  open("MenuScene");
  tap("rateButton");
  const std::string event = "MM_Rate_Btn";
  EXPECT_TRUE(hostCalled("SendFlurryinfo", &event)) << "the child's tap is counted at once";
  EXPECT_EQ(calls("openURL"), 0);
  // The second tap of a double tap lands on the gate itself.
  frames(1);
  tap(Vec2(69.15814f, 502.46622f));
  EXPECT_EQ(gatesOpen(), 1);
  wait(0.7);

  const std::string right = answerButton(true);
  // Both taps come with no wait between them, so the gate must ignore the second while it is still
  // closing.
  tap(right);
  tap(right);
  EXPECT_EQ(calls("openURL"), 1);
  wait(0.3);
  EXPECT_EQ(gatesOpen(), 0);
  // Counted again after the closing time, to catch a second call made late.
  EXPECT_EQ(calls("openURL"), 1);
}

TEST_F(Gate, WrongAnswerCloseAndBackOpenNothingAndGiveTheScreenBack) {
  // The ways are stored as functions because answerButton() can only choose once a gate is open,
  // which happens later in each pass.
  const std::vector<std::pair<const char*, std::function<void()>>> ways = {
      {"wrong answer", [this] { tap(answerButton(false)); }},
      {"close button", [this] { tap("gateCloseButton"); }},
      {"back key", [] { Director::getInstance()->handleKeyBack(); }},
  };
  for (const auto& [name, closeIt] : ways) {
    SCOPED_TRACE(name);
    // Each pass starts from a new scene and needs an empty call log, or an earlier way's calls
    // would be counted against this one.
    Director::getInstance()->reset();
    host::hostScriptBegin();
    openRateGate();
    closeIt();
    wait(0.3);
    EXPECT_EQ(gatesOpen(), 0);
    EXPECT_EQ(calls("openURL"), 0);
    tap("playButton");
    frames(2);
    EXPECT_EQ(screen(), "SelectionScene") << "the menu answers again";
  }
}

// A look is the question plus the three numbers in button order, so 15 14 16 and 14 15 16 under
// the same question count as two. Six openings must give at least five looks, which leaves room
// for one chance repeat.
TEST_F(Gate, TheAnswersChangeBetweenOpeningsAndExactlyOneIsRight) {
  std::set<std::string> seen;
  for (int opening = 0; opening < 6; ++opening) {
    openRateGate();
    const auto* question = dynamic_cast<Label*>(node("question"));
    ASSERT_NE(question, nullptr);
    std::set<int> shown;
    int right = 0;
    std::string look = question->getString() + " =";
    for (int i = 1; i <= 3; ++i) {
      const int value = node("answers." + std::to_string(i))->getTag();
      const auto* number = dynamic_cast<Label*>(node("answers." + std::to_string(i) + ".number"));
      ASSERT_NE(number, nullptr);
      // The player reads the label while answerButton() goes by the tag, so the two must agree.
      EXPECT_EQ(number->getString(), std::to_string(value));
      shown.insert(value);
      right += value == gate()->answer();
      look += " " + number->getString();
    }
    // The set drops duplicates: a size of 3 means that no number is offered twice.
    EXPECT_EQ(shown.size(), 3u) << look;
    EXPECT_EQ(right, 1) << look;
    EXPECT_GE(gate()->answer(), 13) << "a sum a small child cannot do: " << look;
    seen.insert(look);
    tap("gateCloseButton");
    wait(0.3);
    Director::getInstance()->reset();
  }
  EXPECT_GE(seen.size(), 5u) << "fresh sums and places each opening";
}

TEST_F(Gate, TheGateHoldsEveryTouchAndTheBackKey) {
  settings().setBoolForKey("characterlock1", true);
  open("SelectionScene");
  tap("moreAppsButton");
  ASSERT_NE(gate(), nullptr);
  // Under the gate: a patient starts no story, home and the plus button do nothing.
  tap("patients.1");
  tap("homeButton");
  // The same 1.2 s is enough for home to reach the menu in the last test, so still being on
  // selection shows that the taps were held.
  wait(1.2);
  EXPECT_EQ(screen(), "SelectionScene");
  EXPECT_EQ(calls("ShowRatingDialogue"), 0);
  EXPECT_FLOAT_EQ(node("earnDialog")->getScale(), 0);
  // Back closes the gate only; selection's own back (to the menu) does not run.
  Director::getInstance()->handleKeyBack();
  // Two frames are enough for a tap on play to change the screen, so a back key that leaked
  // through would show here.
  frames(2);
  EXPECT_EQ(screen(), "SelectionScene");
  wait(0.3);
  EXPECT_EQ(gatesOpen(), 0);
  EXPECT_EQ(calls("openURL"), 0);
}

TEST_F(Gate, WithTheSettingOffEveryLinkIsCalledAtOnce) {
  settings().setBoolForKey(ParentalGate::kSetting, false);
  open("MenuScene");
  tap("rateButton");
  EXPECT_EQ(gatesOpen(), 0);
  EXPECT_EQ(calls("openURL"), 1);
}

// Each way out of each screen, through the gate: nothing before the right answer, then the call.
TEST_F(Gate, EveryWayOutGoesThroughIt) {
  // One way out: setUpAndTap goes as far as the open gate, then the host must receive `method`
  // with `firstArg`. The argument is a std::string because hostCalled() takes a pointer to one.
  struct Way {
    const char* name;
    std::function<void()> setUpAndTap;
    const char* method;
    std::string firstArg;
  };
  const std::vector<Way> ways = {
      {"menu cross-promotion", [this] { open("MenuScene"); tap("crossPromIcons.3"); }, "openURL",
       "https://play.google.com/store/apps/details?id=com.brightowl.puppydentist"},
      {"selection more apps", [this] { open("SelectionScene"); tap("moreAppsButton"); }, "openURL",
       "https://play.google.com/store/apps/dev?id=7351846209925517730"},
      {"selection home's rating prompt", [this] { open("SelectionScene"); tap("homeButton"); },
       "ShowRatingDialogue", "Snugglo"},
      {"Lola's store page",
       [this] {
         open("SelectionScene");
         tap("patients.6");
         wait(0.6);
         tap("rateNowButton");
       },
       "openURL", "https://play.google.com/store/apps/details?id=com.brightowl.snugglo"},
      {"a stage's more apps", [this] { open("CleaningScene"); tap("moreAppsButton"); }, "ShowChartboost",
       "InGameMoreApps"},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    // The stage's row is left out when the cleaning scene is not registered, as there is then no
    // screen to open.
    if (!SceneRegistry::getInstance().has("CleaningScene") && std::string(w.method) == "ShowChartboost") continue;
    Director::getInstance()->reset();
    // Cleared in each pass so that the check before the answer starts from false, whatever an
    // earlier pass stored.
    settings().setBoolForKey("rated", false);
    host::hostScriptBegin();
    w.setUpAndTap();
    ASSERT_NE(gate(), nullptr);
    wait(0.7);
    EXPECT_EQ(calls(w.method), 0);
    EXPECT_FALSE(settings().getBoolForKey("rated", false)) << "Lola follows the store visit";
    tap(answerButton(true));
    EXPECT_TRUE(hostCalled(w.method, &w.firstArg));
    // hostCalled() proves the argument, the count proves that the link ran just once.
    EXPECT_EQ(calls(w.method), 1);
    // The rate-to-unlock's reward comes with its link.
    if (w.firstArg == AdManager::getinstance()->storeUrl) {
      EXPECT_TRUE(settings().getBoolForKey("rated", false));
    }
  }
}

// Closing the gate cancels only the rating prompt and not the way home: both passes end in the
// menu, with 0 prompts when closed and 1 when answered.
TEST_F(Gate, HomeLeadsHomeEitherWayAndPromptsOnlyPastTheGate) {
  for (bool answered : {false, true}) {
    SCOPED_TRACE(answered ? "answered" : "closed");
    Director::getInstance()->reset();
    host::hostScriptBegin();
    open("SelectionScene");
    tap("homeButton");
    wait(0.7);
    EXPECT_EQ(screen(), "SelectionScene");
    tap(answered ? answerButton(true) : "gateCloseButton");
    wait(1.2);
    EXPECT_EQ(screen(), "MenuScene");
    EXPECT_EQ(calls("ShowRatingDialogue"), answered ? 1 : 0);
  }
}

}  // namespace
