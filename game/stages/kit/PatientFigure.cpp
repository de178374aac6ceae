/*
 * Builds a patient's body and face out of sprites and animates the eyes and mouths with actions.
 * The build step must come first, because every animation method uses the sprite pointers it fills
 * in. The two mouths share the stage by visibility: a smile hides the normal one and shows the
 * happy one for a while, and the chatter methods respect that state. Blinking and gaze run on
 * their own sprites, so they can go on during either.
 */
#include "game/stages/kit/PatientFigure.h"

#include "engine/actions/Actions.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/FrameAnimation.h"

namespace kit {

using namespace engine;

std::string PatientFigure::fileFor(const std::string& pattern, int character) {
  return FrameAnimation::frameName(pattern, character, character);
}

std::string PatientFigure::eyeWhiteFor(int character) {
  switch (character) {
    case 5: return "character/eyeballs/sandy_eyes white area.png";
    case 6: return "character/eyeballs/pony_eyes white area.png";
    case 7: return "character/eyeballs/sammy_eyes white area.jpg";
    default: return "character/eyeballs/eyeback.jpg";
  }
}

void PatientFigure::build(Node* parent, const FigureLayout& layout, int character) {
  buildFace(buildBody(parent, layout, character), layout, character);
}

Sprite* PatientFigure::buildBody(Node* parent, const FigureLayout& layout, int character) {
  body = game::addSprite(parent, "body", fileFor(layout.bodyFile, character), layout.bodyAt, layout.bodyZ);
  body->setAnchorPoint(layout.bodyAnchor);
  body->setScale(layout.bodyScale);
  body->setOpacity(255);
  return body;
}

// Works in the space of `holder`, which may be the body or a layer inside it. The eye white (z -2)
// and the pupil anchor (z -1) go behind the holder's picture and show through its eye holes, while
// the lids sit at 0 in front.
void PatientFigure::buildFace(Node* holder, const FigureLayout& layout, int character) {
  const std::string white = layout.eyeWhiteFile.empty() ? eyeWhiteFor(character) : layout.eyeWhiteFile;
  eyeWhite = game::addSprite(holder, "eyeWhite", fileFor(white, character), layout.eyeWhiteAt, -2);
  eyeWhite->setScale(layout.eyeWhiteScale.x, layout.eyeWhiteScale.y);
  pupilAnchor = game::addSprite(holder, "pupilAnchor", fileFor(layout.eyesFile, character), layout.eyesAt, -1);
  // The pupils hang on the anchor at {0, 0}, so their position is itself the gaze offset and
  // gazeReset() only has to return to zero.
  pupils = game::addSprite(pupilAnchor, "pupils", fileFor(layout.pupilsFile, character), {0, 0}, 0);
  closedEyes = game::addSprite(holder, "closedEyes", fileFor(layout.closedEyesFile, character), layout.closedEyesAt, 0);
  closedEyes->setOpacity(0);
  closedEyes->setScale(layout.closedEyesScale);
  lipsNormal = game::addSprite(holder, "lipsNormal", fileFor(layout.lipsNormalFile, character), layout.lipsNormalAt,
                    layout.lipsNormalZ);
  lipsNormal->setOpacity(layout.lipsNormalOpacity);
  lipsHappy = game::addSprite(holder, "lipsHappy", fileFor(layout.lipsHappyFile, character), layout.lipsHappyAt,
                   layout.lipsHappyZ);
  lipsHappy->setVisible(false);
}

void PatientFigure::startBlink(BlinkTiming t) {
  // With the default timing one round takes 3 + 0.1 + 0.5 + 0.1 = 3.7 s. It begins with the open
  // wait, which matches the opacity of 0 set in buildFace().
  closedEyes->runAction(RepeatForever::create(Sequence::create(
      {DelayTime::create(t.open), FadeIn::create(t.close), DelayTime::create(t.shut), FadeOut::create(t.reopen)})));
}

void PatientFigure::gazeFollow(Vec2 touch, Size win, Vec2 factors) {
  // The touch becomes an offset from the eyes and is then scaled down by the screen size: 160 to
  // the right on a 640 wide screen gives 160 / 640 x 30 = 7.5 with the default factors.
  const Vec2 p = pupilAnchor->convertToNodeSpace(touch);
  pupils->setPosition({p.x / win.width * factors.x, p.y / win.height * factors.y});
}

void PatientFigure::gazeReset() {
  pupils->stopAllActions();
  pupils->runAction(MoveTo::create(0.25f, {0, 0}));
}

void PatientFigure::chatter() {
  lipsNormal->setVisible(true);
  // Clears an earlier wobble so that loops don't pile up, and also the delayed Show of a smile,
  // which is why the mouth is made visible by hand first.
  lipsNormal->stopAllActions();
  lipsNormal->runAction(
      RepeatForever::create(Sequence::create({ScaleTo::create(0.05f, 1, 0.9f), ScaleTo::create(0.05f, 1, 1)})));
}

void PatientFigure::chatterStop() {
  // A hidden normal mouth means a smile is running. Stopping its actions then would drop the
  // pending Show and the mouth would not come back.
  if (!lipsNormal->isVisible()) return;
  lipsNormal->stopAllActions();
  lipsNormal->setVisible(true);
}

void PatientFigure::smile(float seconds) {
  lipsNormal->stopAllActions();
  // Both sequences wait for the same time, so the mouths swap back together.
  lipsNormal->runAction(Sequence::create({Hide::create(), DelayTime::create(seconds), Show::create()}));
  lipsHappy->runAction(Sequence::create({Show::create(), DelayTime::create(seconds), Hide::create()}));
}

}  // namespace kit
