#pragma once
// The mini-game kit: everything the four arcade games (pop balloons, catch fruits, whack pets, car
// racing) share, written once. A game derives from game::MiniGame, describes itself with a MiniGameLook
// and adds only its own play.
//
// Using it
//   class FruitsMiniGame : public game::MiniGame {
//     bool init() override {
//       if (!initGame(game::MiniGameLook::fruitsKit(25, 1.5f))) return false;  // Layer::init + window size
//       ... background ...
//       buildBar(); buildWinBackdrop(); buildBanner(); buildCloseButton();  // in the game's own order:
//       buildStarCounter(); buildGreatJobDialog();                          // equal z orders draw in it
//       setItemList(&fruits);  // paused in place at the win
//       running = true; ... setTouchEnabled(true); setKeypadEnabled(true);
//     }
//     void onTouchesBegan(const engine::TouchSet& t) override {
//       const Vec2 p = t.front()->getLocation();
//       if (running && <good hit>) stepBar(+1);  // or stepBar(-1) for a bad one
//       touchLeaveButtons(p);                    // close and thanks buttons
//     }
//   };
//
// Pieces (protected members; each node carries the member's name): `gameBar` (bar frame) with its child
// `gameProgress` (a bar-type progress timer growing from the bottom, 0 to 100), "bannerBackdrop",
// `closeButton`, `winBackdrop` (hidden), `starCounter` (plus button hidden, scale 0 until the win),
// `greatJobDialog` (scale 0) with its child `thanksButton`; `running` (true while the game is played).
//
// Rules
//   stepBar(+1 / -1)          one bar step of 100 / stepCount: a 0.2 s progress animation from the
//                             percentage shown now (mid-way through a running step, so quick hits can
//                             fall short), then BarfillActionCompleted().
//   fillBar(seconds, pct)     the same animation to any percentage (the car race's clock).
//   BarfillActionCompleted()  the win test: at 99 % or more, the win, once (see MiniGame.cpp).
//   StartStarMovBackAnimation(), StarsMoveBackAnimCompleted()  the star fly-back into the counter.
//   touchLeaveButtons(p)      close button (while visible) and thanks button (only once the dialog has
//                             grown from 0); true when one was hit and the game is being left.
//   onKeyBackClicked()        back to the hub, or the end of the application (car racing).
#include <string>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Layer.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "game/shell/StarCounter.h"

namespace game {

// What one game's kit looks like and how it behaves. Start from a preset and change what differs.
struct MiniGameLook {
  // Folder of the bar, its fill, the banner backdrop, the great-job dialog and the thanks button.
  std::string prefix = "fruitsminigame";
  std::string closeButton = "selectionscene/characterunlock/close_btn.png";
  std::string winBackdrop = "selectionscene/characterunlock/black_bg.png";
  StarCounterLook counter;  // at (321.69348, 798); its plus button is hidden in every game
  int counterLabelZ = 0;
  std::string flyingStar = "selectionscene/characterunlock/star_for particle.png";
  std::string arrivalSound = "sounds/tool_comes in-1.mp3";
  std::string cheerSound = "sounds/cheer.mp3";
  std::string completeSound = "sounds/task complete task.mp3";
  std::string buttonSound = "fruitsminigame/btnsound.mp3";

  int stepCount = 0;          // bar steps to a win; 0: the bar is driven some other way
  float flyBackWait = 1.5f;   // seconds from the win to the star's fly-back
  // The dark backdrop already shows when the star starts to fly (it is shown at the win anyway).
  bool backdropDuringFlight = false;
  // At the win the bar and the close button drop to z 1, under the backdrop.
  bool lowerBarAndCloseOnWin = false;

  // The bar lies across the top at (320, barY), turned by 90 degrees; otherwise it stands upright on
  // the right edge, in the middle of the screen's height.
  bool barAcrossTop = true;
  float barY = 800;
  int barZ = 1;
  int bannerZ = 3;
  int closeZ = 1;

  bool backKeyEndsApplication = false;

  // Pop balloons: its own pictures, font and sounds, everything at z 5.
  static MiniGameLook popBalloons();
  // The other three games share the catch-fruits pictures.
  static MiniGameLook fruitsKit(int stepCount, float flyBackWait);
};

class MiniGame : public engine::Layer {
 public:
  // The win test, run at the end of every bar animation. Does nothing below 99 % or after the win.
  virtual void BarfillActionCompleted();
  void StartStarMovBackAnimation();
  void StarsMoveBackAnimCompleted();
  void onKeyBackClicked() override;

  const MiniGameLook& look() const { return look_; }
  bool isRunning() const { return running; }
  float barPercentage() const { return gameProgress ? gameProgress->getPercentage() : 0; }

 protected:
  // Layer::init, the window size and the look; false when the layer cannot be initialised.
  bool initGame(const MiniGameLook& look);

  void buildBar();
  void buildBanner();
  void buildCloseButton();
  void buildWinBackdrop();
  void buildStarCounter();
  void buildGreatJobDialog();
  // Items whose actions and schedules stop where they are at the win. Not owned.
  void setItemList(engine::RefVector<engine::Sprite>* items) { items_ = items; }

  void stepBar(int direction);
  engine::FiniteTimeAction* fillBar(float seconds, float percentage);
  bool touchLeaveButtons(engine::Vec2 touch);
  void leaveToHub();

  engine::Size winSize;
  engine::Sprite* gameBar = nullptr;
  engine::ProgressTimer* gameProgress = nullptr;
  engine::Sprite* bannerBackdrop = nullptr;
  engine::Sprite* closeButton = nullptr;
  engine::Sprite* winBackdrop = nullptr;
  StarCounter starCounter;
  engine::Sprite* greatJobDialog = nullptr;
  engine::Sprite* thanksButton = nullptr;
  bool running = true;

 private:
  StarFlyBackLook flyBackLook() const;

  MiniGameLook look_;
  engine::RefVector<engine::Sprite>* items_ = nullptr;
};

}  // namespace game
