#pragma once
// The patient's animated face: body, eye white behind the eye holes, pupils that follow the finger,
// blinking lids, and two mouths (normal and happy). File patterns take the patient's number in "%d".
#include <cstdint>
#include <string>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace kit {

struct FigureLayout {
  std::string bodyFile = "character/%d.png";
  engine::Vec2 bodyAt;
  int bodyZ = 0;
  float bodyScale = 1;
  engine::Vec2 bodyAnchor{0.5f, 0.5f};

  // Face parts, in the space of the node that holds the face (the body, or a layer inside it).
  engine::Vec2 eyesAt;  // the pupil anchor: the centre of the eyes
  engine::Vec2 eyeWhiteAt;
  engine::Vec2 closedEyesAt;
  engine::Vec2 lipsNormalAt;
  engine::Vec2 lipsHappyAt;
  float closedEyesScale = 1;
  engine::Vec2 eyeWhiteScale{1, 1};
  int lipsNormalZ = 0;
  std::uint8_t lipsNormalOpacity = 255;  // 0: the normal mouth is never seen (its chatter shows nothing)
  int lipsHappyZ = 0;

  std::string eyeWhiteFile;  // empty: the patient's own (see eyeWhiteFor)
  std::string eyesFile = "character/eyeballs/dot.png";
  std::string pupilsFile = "character/eyeballs/%d/eyeballs.png";
  std::string closedEyesFile = "character/eyes/%d.png";
  std::string lipsNormalFile = "character/lips/%d/1.png";
  std::string lipsHappyFile = "character/lips/%d/2.png";
};

struct BlinkTiming {
  float open = 3, close = 0.1f, shut = 0.5f, reopen = 0.1f;
};

class PatientFigure {
 public:
  engine::Sprite* body = nullptr;
  engine::Sprite* eyeWhite = nullptr;
  engine::Sprite* pupilAnchor = nullptr;
  engine::Sprite* pupils = nullptr;
  engine::Sprite* closedEyes = nullptr;
  engine::Sprite* lipsNormal = nullptr;
  engine::Sprite* lipsHappy = nullptr;

  // Body and face in one go (the face inside the body).
  void build(engine::Node* parent, const FigureLayout& layout, int character);
  // The two halves, for figures whose face sits on a layer inside the body.
  engine::Sprite* buildBody(engine::Node* parent, const FigureLayout& layout, int character);
  void buildFace(engine::Node* holder, const FigureLayout& layout, int character);

  // Eye blink: the closed lids fade in and out for ever.
  void startBlink(BlinkTiming timing = {});
  // Gaze follow: the pupils lean towards the touch, (px / W x fx, py / H x fy) from the eye centre,
  // with no clamp.
  void gazeFollow(engine::Vec2 touch, engine::Size win, engine::Vec2 factors = {30, 20});
  // The pupils drift back to the centre in 0.25 s.
  void gazeReset();
  // Lips chatter: the normal mouth wobbles until the touch ends.
  void chatter();
  // End of the chatter at a touch end; the scale stays where the wobble stopped.
  void chatterStop();
  // The happy mouth replaces the normal one for `seconds`.
  void smile(float seconds);

  static std::string fileFor(const std::string& pattern, int character);
  static std::string eyeWhiteFor(int character);
};

}  // namespace kit
