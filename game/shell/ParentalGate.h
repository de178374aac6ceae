#pragma once
// "Ask a grown-up": the one gate before anything that takes the child out of the game (store and
// web links, cross-promotion, the rating prompt, more apps). A sum with three answers to pick from,
// fresh each opening. It holds every touch and the back key while it is open; a wrong answer, its
// close button or the back key close it with nothing opened.
#include <functional>

#include "engine/core/Ref.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"

class ParentalGate : public engine::Layer {
 public:
  using Then = std::function<void()>;

  // Runs `passed` once a grown-up has answered the sum; with the setting "parentalGate" off, at once
  // and with no gate. `declined` (may be empty) runs when the gate closes unanswered. The gate opens
  // over `screen` (the calling screen's layer) and goes with it, so the call-backs may use the
  // screen. While a gate is open on the screen another call does nothing: a double tap opens one.
  static void guard(engine::Node* screen, Then passed, Then declined = {});
  // The setting: true (the default) puts the gate before every way out.
  static bool enabled();
  static constexpr const char* kSetting = "parentalGate";

  static ParentalGate* create(Then passed, Then declined);
  bool init() override;
  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onKeyBackClicked() override;

  // The right answer of this opening (tests).
  int answer() const { return first + second; }

 private:
  void ask();
  // Shrinks away, holding the touches until it is gone, then runs `then`.
  void close(const Then& then);

  Then passed_, declined_;
  bool closing = false;
  int first = 0, second = 0;
  engine::Sprite* gateBackdrop = nullptr;
  engine::Sprite* gateDialog = nullptr;
  engine::Label* question = nullptr;
  engine::Sprite* gateCloseButton = nullptr;
  engine::RefVector<engine::Sprite> answers;  // three buttons; tag = the number shown
};
