/*
 * Puts a modal sum between a screen and an action meant for grown-ups. guard either runs the
 * action at once or adds a gate to the screen; init builds the dialog and ask fills in the sum. A
 * right answer picks passed_, while a wrong one, the close button or the back key picks declined_.
 * Both ways end in close, whose closing flag stops further input from choosing again.
 */
#include "game/shell/ParentalGate.h"

#include <utility>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Random.h"
#include "engine/settings/Settings.h"
#include "game/shell/Nodes.h"

using namespace engine;

namespace {

constexpr const char* kName = "parentalGate";
constexpr const char* kFont = "hammerminigame/scorefont.fnt";
constexpr const char* kClick = "sounds/birthday_candle pick up.mp3";
constexpr const char* kComesIn = "sounds/tool_comes in-1.mp3";
// Places in the gateDialog picture (520 x 560), drawn around them.
constexpr Vec2 kQuestionAt{260, 330};
constexpr float kAnswerY = 160;
constexpr float kAnswerX[3] = {110, 260, 410};
constexpr Vec2 kCloseAt{478, 518};

// A whole number from 0 to count - 1; count must be above 0, as it is the divisor.
int pick(int count) { return static_cast<int>(randomDraw31() % static_cast<uint32_t>(count)); }

// A bounding box is given in the parent's coordinates, so the touch is converted to them first;
// the test then follows the dialog as it moves or scales.
bool hitIn(Node* parent, Node* button, Vec2 p) {
  return button->getBoundingBox().containsPoint(parent->convertToNodeSpace(p));
}

}  // namespace

bool ParentalGate::enabled() { return Settings::getInstance().getBoolForKey(kSetting, true); }

void ParentalGate::guard(Node* screen, Then passed, Then declined) {
  if (!enabled()) {
    if (passed) passed();
    return;
  }
  // init gives the gate this name, which is how a second call finds the one already open. In
  // either case here neither call-back runs.
  if (!screen || screen->getChildByName(kName)) return;
  screen->addChild(create(std::move(passed), std::move(declined)), 1000);
}

ParentalGate* ParentalGate::create(Then passed, Then declined) {
  ParentalGate* gate = createObject<ParentalGate>();
  if (gate) {
    // Stored only after createObject has returned, so init must not rely on the call-backs.
    gate->passed_ = std::move(passed);
    gate->declined_ = std::move(declined);
  }
  return gate;
}

bool ParentalGate::init() {
  if (!Layer::init()) return false;
  setName(kName);
  const Size win = Director::getInstance()->getWinSize();
  gateBackdrop = game::addSprite(this, "gateBackdrop", "selectionscene/characterunlock/black_bg.png", {win.width / 2, win.height / 2}, 0);
  gateDialog = game::addSprite(this, "gateDialog", "common/parentalgate/bg.png", {win.width / 2, win.height / 2}, 1);
  question = Label::create("", kFont);
  question->setName("question");
  question->setAnchorPoint({0.5f, 0.5f});
  question->setPosition(kQuestionAt);
  question->setScale(1.3f);
  // The question and buttons are children of the dialog, not of the layer, so they grow and shrink
  // with it.
  gateDialog->addChild(question, 1);
  for (int i = 0; i < 3; ++i) {
    Sprite* button = game::addSprite(gateDialog, "answers." + std::to_string(i + 1), "common/parentalgate/answer_btn.png",
                                     {kAnswerX[i], kAnswerY}, 1);
    Label* number = Label::create("", kFont);
    number->setName("answers." + std::to_string(i + 1) + ".number");
    number->setAnchorPoint({0.5f, 0.5f});
    const Size s = button->getContentSize();
    number->setPosition(s.width / 2, s.height / 2);
    button->addChild(number, 1);
    answers.pushBack(button);
  }
  gateCloseButton = game::addSprite(gateDialog, "gateCloseButton", "selectionscene/characterunlock/close_btn.png", kCloseAt, 1);
  // Needs the question label and all three buttons in place, as it writes into them.
  ask();

  // Pops in like the game's other dialogs.
  gateDialog->setScale(0);
  gateDialog->runAction(Sequence::create({ScaleTo::create(0.2f, 1), ScaleTo::create(0.2f, 0.8f), ScaleTo::create(0.2f, 1)}));
  AudioEngine::getInstance().playEffect(kComesIn);
  setModal(true);
  setTouchEnabled(true);
  setKeypadEnabled(true);
  return true;
}

void ParentalGate::ask() {
  // Easy for a grown-up, out of reach for a small child: a two-digit number plus a one-digit one.
  // The game's own seeded source, so a seeded run asks the same sums.
  first = 11 + pick(9);
  // first is 11 to 19 and second 2 to 9, so the sum lies between 13 and 28 and even the lowest
  // wrong answer, 10, stays positive.
  second = 2 + pick(8);
  question->setString(std::to_string(first) + " + " + std::to_string(second));
  // Two wrong answers near the right one, never equal to it or to each other.
  static const int kOffsets[6] = {-3, -2, -1, 1, 2, 3};
  const int a = pick(6);
  int b = pick(5);
  // b is drawn from one place fewer and stepped past a, so the two differ without a redraw: a = 2
  // with b drawn as 2 becomes 3, giving offsets -1 and 1.
  if (b >= a) ++b;
  const int right = pick(3);
  int wrong = 0;
  for (int i = 0; i < 3; ++i) {
    // The first wrong button takes offset a, the second b. With a sum of 20, right = 1, a = 2 and
    // b = 3, the buttons read 19, 20, 21.
    const int value = i == right ? answer() : answer() + kOffsets[wrong++ == 0 ? a : b];
    Sprite* button = answers.at(static_cast<size_t>(i));
    // onTouchesBegan judges by this tag, not by the text, so the two must be set together.
    button->setTag(value);
    static_cast<Label*>(button->getChildByName(button->getName() + ".number"))->setString(std::to_string(value));
  }
}

void ParentalGate::onTouchesBegan(const TouchSet& touches) {
  // Only the first touch of a set counts, and none while the dialog is still at scale 0 or already
  // closing.
  if (touches.empty() || closing || gateDialog->getScale() <= 0) return;
  const Vec2 p = touches.front()->getLocation();
  if (hitIn(gateDialog, gateCloseButton, p)) {
    AudioEngine::getInstance().playEffect(kClick);
    close(declined_);
    return;
  }
  for (Sprite* button : answers) {
    if (!hitIn(gateDialog, button, p)) continue;
    AudioEngine::getInstance().playEffect(kClick);
    close(button->getTag() == answer() ? passed_ : declined_);
    return;
  }
}

void ParentalGate::onKeyBackClicked() {
  // Without this check a back key during the shrink would run a second call-back.
  if (!closing) close(declined_);
}

void ParentalGate::close(const Then& then) {
  closing = true;
  // Still modal while it shrinks: a quick second tap must not reach the screen below.
  gateBackdrop->setVisible(false);
  // Ends the pop-in first, or its remaining scale steps would work against the shrink.
  gateDialog->stopAllActions();
  // The shrink and removal play out over the next 0.2 s, whereas the call-back below runs within
  // this call.
  gateDialog->runAction(Sequence::create({ScaleTo::create(0.2f, 0), CallFunc::create([this] { removeFromParent(); })}));
  if (then) {
    const Then run = then;  // the gate may be gone once it has run
    run();
  }
}
