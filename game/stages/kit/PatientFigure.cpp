#include "game/stages/kit/PatientFigure.h"

#include "engine/actions/Actions.h"
#include "game/stages/kit/FrameAnimation.h"

namespace kit {

using namespace engine;

namespace {
Sprite* part(Node* parent, const std::string& name, const std::string& file, Vec2 at, int z) {
  Sprite* s = Sprite::create(file);
  s->setName(name);
  s->setPosition(at);
  parent->addChild(s, z);
  return s;
}
}  // namespace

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
  body = part(parent, "body", fileFor(layout.bodyFile, character), layout.bodyAt, layout.bodyZ);
  body->setAnchorPoint(layout.bodyAnchor);
  body->setScale(layout.bodyScale);
  body->setOpacity(255);
  return body;
}

void PatientFigure::buildFace(Node* holder, const FigureLayout& layout, int character) {
  const std::string white = layout.eyeWhiteFile.empty() ? eyeWhiteFor(character) : layout.eyeWhiteFile;
  eyeWhite = part(holder, "eyeWhite", fileFor(white, character), layout.eyeWhiteAt, -2);
  eyeWhite->setScale(layout.eyeWhiteScale.x, layout.eyeWhiteScale.y);
  pupilAnchor = part(holder, "pupilAnchor", fileFor(layout.eyesFile, character), layout.eyesAt, -1);
  pupils = part(pupilAnchor, "pupils", fileFor(layout.pupilsFile, character), {0, 0}, 0);
  closedEyes = part(holder, "closedEyes", fileFor(layout.closedEyesFile, character), layout.closedEyesAt, 0);
  closedEyes->setOpacity(0);
  closedEyes->setScale(layout.closedEyesScale);
  lipsNormal = part(holder, "lipsNormal", fileFor(layout.lipsNormalFile, character), layout.lipsNormalAt,
                    layout.lipsNormalZ);
  lipsHappy = part(holder, "lipsHappy", fileFor(layout.lipsHappyFile, character), layout.lipsHappyAt,
                   layout.lipsHappyZ);
  lipsHappy->setVisible(false);
}

void PatientFigure::startBlink(BlinkTiming t) {
  closedEyes->runAction(RepeatForever::create(Sequence::create(
      {DelayTime::create(t.open), FadeIn::create(t.close), DelayTime::create(t.shut), FadeOut::create(t.reopen)})));
}

void PatientFigure::gazeFollow(Vec2 touch, Size win, Vec2 factors) {
  const Vec2 p = pupilAnchor->convertToNodeSpace(touch);
  pupils->setPosition({p.x / win.width * factors.x, p.y / win.height * factors.y});
}

void PatientFigure::gazeReset() {
  pupils->stopAllActions();
  pupils->runAction(MoveTo::create(0.25f, {0, 0}));
}

void PatientFigure::chatter() {
  lipsNormal->setVisible(true);
  lipsNormal->stopAllActions();
  lipsNormal->runAction(
      RepeatForever::create(Sequence::create({ScaleTo::create(0.05f, 1, 0.9f), ScaleTo::create(0.05f, 1, 1)})));
}

void PatientFigure::chatterStop() {
  if (!lipsNormal->isVisible()) return;
  lipsNormal->stopAllActions();
  lipsNormal->setVisible(true);
}

void PatientFigure::smile(float seconds) {
  lipsNormal->stopAllActions();
  lipsNormal->runAction(Sequence::create({Hide::create(), DelayTime::create(seconds), Show::create()}));
  lipsHappy->runAction(Sequence::create({Show::create(), DelayTime::create(seconds), Hide::create()}));
}

}  // namespace kit
