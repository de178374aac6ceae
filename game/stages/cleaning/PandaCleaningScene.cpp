#include "game/stages/cleaning/PandaCleaningScene.h"

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Random.h"
#include "engine/resources/SpriteFrameCache.h"
#include "game/shell/Nodes.h"
#include "game/stages/kit/FrameAnimation.h"
#include "game/stages/kit/HitTest.h"
#include "game/stages/kit/StageParticles.h"

using namespace engine;
using kit::HitTest;

namespace {

constexpr const char* kPickUp = "sounds/tool_pick_up.mp3";
constexpr const char* kThornSound = "sounds/birthday_candle pick up.mp3";

// --- the figure: the back layer on the scene, the head on it (face parts in the head's space)
constexpr Vec2 kBodyBackAt{316.42f, 361.39f};
constexpr Vec2 kBodyAt{145.14f, 213.60f};
constexpr Vec2 kEyesAt{209.28f, 142.34f};
constexpr Vec2 kEyeWhiteAt{211.51f, 144.47f};
constexpr Vec2 kLipsAt{206.56f, 39.04f};
constexpr Vec2 kClosedEyesAt{205.02f, 142.34f};

// --- the two spiders crawling on the back layer (its space)
constexpr Vec2 kCrawler1[3] = {{61.43f, 63.46f}, {200.39f, 170.36f}, {224.41f, 52.59f}};
constexpr Vec2 kCrawler2[2] = {{71.26f, 449.79f}, {217.00f, 454.86f}};
constexpr const char* kSpiderSheet = "cleaningscene/panda/spiders/spideranimation.plist";

// --- plucker and thorns (thorns in the head's space)
struct Thorn {
  Vec2 at;
  float rotation;
  bool flipX;
};
constexpr Thorn kThorns[3] = {{{311.62f, -123.00f}, 7, false}, {{109.04f, 268.74f}, 0, false}, {{133.31f, -12.60f}, -15, true}};
constexpr Vec2 kPluckerAt{105.02f, 64.67f};
constexpr Vec2 kGripOffset{-35, 40};  // where the plucker's jaws are, from its centre

// --- shaver and tufts
constexpr Vec2 kShaverAt{319.67f, 67.81f};
constexpr Vec2 kShaveOffset{-25, 75};  // the blade, from the finger
constexpr int kShaveStep = 3;          // 85 passes shave a tuft off
constexpr float kTremble = 3.5f;

// --- cream and stings
constexpr Vec2 kCreamAt{517.90f, 65.46f};
constexpr Vec2 kDabOffset{-43, 75};  // the nozzle, from the finger
constexpr float kCreamPerSting = 0.2f;
constexpr Vec2 kStingsOnHead[3] = {{206.51f, 267.56f}, {97.72f, 59.58f}, {291.95f, 48.84f}};
constexpr Vec2 kStingsOnBack[2] = {{167.51f, 179.88f}, {141.52f, 116.01f}};
constexpr Vec2 kStingArrowOffset{7, 0};

Sequence* pulse() { return Sequence::create({ScaleTo::create(0.5f, 0.8f), ScaleTo::create(0.5f, 1)}); }

}  // namespace

PandaCleaningScene::PandaCleaningScene()
    : kit::StageScene({.analyticsName = "Sammy_Cleaning_Sen", .tickGoal = 3, .tickMakesHappy = false}) {}

Scene* PandaCleaningScene::scene() { return game::sceneWith<PandaCleaningScene>(); }

PandaCleaningScene* PandaCleaningScene::create() { return createObject<PandaCleaningScene>(); }

bool PandaCleaningScene::init() {
  if (!beginStage("cleaningscene/smalldog/bg.jpg")) return false;
  buildFigure();
  figure.startBlink();
  buildSpiders();
  buildPlucker();
  buildShaver();
  buildCream();
  topBar.build(this, winSize,
               {.nextStageTag = 2, .nextClearsOpacity = true,
                .homeSound = kit::TopBarRules::kStopEffects | kit::TopBarRules::kClick, .homeNeedsVisible = true,
                .homeZ = 0, .nextZ = 0, .moreAppsZ = 0});
  // Built so the cream can fill it, but never shown here: the more-apps button keeps its place.
  bar.build(this);
  // The flies buzz until the last spider is gone.
  AudioEngine::getInstance().playEffect("sounds/fly_loop.mp3", true);
  finishStage();
  return true;
}

void PandaCleaningScene::buildFigure() {
  bodyBack = game::addSprite(this, "bodyBack", kit::PatientFigure::fileFor("dressupscene/character/%d/2.png", character),
                             kBodyBackAt, 0);
  bodyBack->setOpacity(255);

  kit::FigureLayout layout;
  layout.bodyFile = "dressupscene/character/%d/1.png";
  layout.bodyAt = kBodyAt;
  layout.bodyZ = 1;
  layout.bodyAnchor = {0.5f, 0};
  layout.eyesAt = kEyesAt;
  layout.eyeWhiteAt = kEyeWhiteAt;
  layout.eyeWhiteFile = "character/eyeballs/sammy_eyes white area.jpg";
  layout.closedEyesAt = kClosedEyesAt;
  layout.lipsNormalAt = layout.lipsHappyAt = kLipsAt;
  layout.lipsNormalZ = 0;
  layout.lipsHappyZ = 1;
  figure.build(bodyBack, layout, character);
}

// ------------------------------------------------------------------ spiders

void PandaCleaningScene::buildSpiders() {
  for (int i = 1; i <= 3; ++i) {
    Sprite* spider = game::addSprite(this, "spiders." + std::to_string(i), "cleaningscene/panda/spiders/spider.png",
                                     getrandomStartpoint(), 1);
    const Size ss = spider->getContentSize();
    Sprite* thread = game::addSprite(spider, "thread", "cleaningscene/panda/spiders/spider_white line.png",
                                     {ss.width / 2, ss.height / 2}, -1);
    thread->setAnchorPoint({0.5f, 0});  // the thread rises above the spider
    spiders.pushBack(spider);
    spider->runAction(CallFuncN::create([this](Node* n) { moveSpidertorandomPoint(n); }));
  }

  SpriteFrameCache::getInstance().addSpriteFramesWithFile(kSpiderSheet);
  auto crawler = [this](int number, float rotation) {
    Sprite* s = Sprite::createWithSpriteFrameName("Insects_spider_animation0001.png");
    s->setName("spiders." + std::to_string(number));
    s->setScale(0.8f);
    s->setRotation(rotation);
    bodyBack->addChild(s, 3);
    s->runAction(kit::FrameAnimation::forever(4, "Insects_spider_animation000%d.png", 0.25f));
    spiders.pushBack(s);
    return s;
  };
  crawler(4, -45)->runAction(RepeatForever::create(Sequence::create(
      {Place::create(kCrawler1[0]), MoveTo::create(4.5f, kCrawler1[1]), RotateBy::create(0.5f, 135),
       MoveTo::create(4.3f, kCrawler1[2]), RotateBy::create(0.5f, 90), MoveTo::create(4.5f, kCrawler1[0]),
       RotateTo::create(0.5f, -45)})));
  crawler(5, 0)->runAction(RepeatForever::create(Sequence::create(
      {Place::create(kCrawler2[0]), MoveTo::create(5.3f, kCrawler2[1]), RotateBy::create(0.5f, 180),
       MoveTo::create(4.5f, kCrawler2[0]), RotateBy::create(0.5f, -180)})));

  squashPuff = kit::StageParticles::puff(this, "cleaningscene/texture.png", {winSize.width / 2, winSize.height / 2}, 2);
  squashPuff->setName("squashPuff");
}

Vec2 PandaCleaningScene::getrandomStartpoint() {
  const float W = winSize.width;
  return {static_cast<float>(randomUnit()) * 0.7f * W + 0.175f * W, winSize.height + 100};
}

Vec2 PandaCleaningScene::getrandomEndpoint() {
  // The width, not the height, sets how low a spider comes: 448 to 544 points.
  const float W = winSize.width;
  return {0, static_cast<float>(randomUnit()) * 0.15f * W + 0.7f * W};
}

void PandaCleaningScene::moveSpidertorandomPoint(Node* spider) {
  const Vec2 s = getrandomStartpoint();
  const Vec2 e = getrandomEndpoint();
  spider->setPosition(s);
  spider->stopAllActions();
  const float down = 1 + 1.5f * static_cast<float>(randomUnit());
  const float up = 2 + 3 * static_cast<float>(randomUnit());
  spider->runAction(Sequence::create({MoveTo::create(down, {s.x, e.y}), MoveTo::create(up, s),
                                      CallFuncN::create([this](Node* n) { moveSpidertorandomPoint(n); })}));
}

void PandaCleaningScene::killSpiders(Vec2 p) {
  for (size_t i = 0; i < spiders.size(); ++i) {
    Sprite* spider = spiders[i];
    if (!HitTest::touchedInParent(spider, p)) continue;
    kit::StageParticles::fireAt(squashPuff, p);
    spider->removeFromParent();
    spiders.eraseAt(i);
    AudioEngine::getInstance().playEffect("sounds/level 2_bee killing sound.mp3");
    if (spiders.empty()) toolsArrive();
    return;  // one spider per tap
  }
}

void PandaCleaningScene::toolsArrive() {
  BabyGetshappy();
  AudioEngine::getInstance().stopAllEffects();  // ends the fly loop
  PlayToolComingSound();
  toolTray->runAction(MoveTo::create(0.5f, {toolTray->getPositionX(), toolTray->getContentSize().height / 2}));
  auto coming = [this] { PlayToolComingSound(); };
  pluckerTool.arrive(1, coming);
  shaverTool.arrive(1.5f, coming);
  creamTool.arrive(2, coming);
}

// ------------------------------------------------------------------ plucker and thorns

void PandaCleaningScene::buildPlucker() {
  const float W = winSize.width, H = winSize.height;
  toolTray = game::addSprite(this, "toolTray", "cleaningscene/turtle/tray.png", {W / 2, 0}, 0);
  toolTray->setPositionY(-toolTray->getContentSize().height / 2);

  Sprite* body = figure.body;
  for (int i = 0; i < 3; ++i) {
    const Thorn& t = kThorns[i];
    Sprite* piece = game::addSprite(body, "woodPieces." + std::to_string(i + 1), "cleaningscene/turtle/wood piece_turtle.png", t.at, 3);
    piece->setRotation(t.rotation);
    piece->setFlipX(t.flipX);
    woodPieces.pushBack(piece);
    woodArrows.add(body, t.at, 3, "woodArrows");
  }

  pluckerTool.build(this, {.name = "pluckerPanel", .file = "cleaningscene/smalldog/plucker_golden_panel.png",
                           .start = {W + kPluckerAt.x, kPluckerAt.y}, .home = kPluckerAt, .z = 1,
                           .tickName = "pluckerTick", .tickAt = {.x = 126.46f, .y = 10.95f}});
  pluckerHome = kPluckerAt;
  plucker = game::addSprite(this, "plucker", "cleaningscene/kantaplucker.png", pluckerHome, 1);
  plucker->setOpacity(0);
  const Size ps = plucker->getContentSize();
  pluckerHolding = game::addSprite(plucker, "pluckerHolding", "cleaningscene/turtle/wood_plucker2.png",
                                   {ps.width / 2, ps.height / 2}, 0);
  pluckerHolding->setOpacity(0);

  woodPlate = game::addSprite(this, "woodPlate", "cleaningscene/tray.png", {0, 0.374394f * H}, 0);
  const Size ws = woodPlate->getContentSize();
  woodPlate->setPositionX(-ws.width / 2);
  plateWood = game::addSprite(woodPlate, "plateWood", "cleaningscene/turtle/wood piece_turtle.png",
                              {0.75f * ws.width, 0.5f * ws.height}, 0);
  plateWood->setVisible(false);
}

Vec2 PandaCleaningScene::gripPoint() const { return plucker->getPosition() + kGripOffset; }

void PandaCleaningScene::pluckerPickUp() {
  plucker->setOpacity(255);
  pluckerTool.panel->setVisible(false);
  plucker->setTag(1);
  AudioEngine::getInstance().playEffect(kPickUp);
  woodArrows.flash();
}

void PandaCleaningScene::pluckerMove(Vec2 p) {
  plucker->setPosition(p);
  removkanta();
  dropkanta();
}

void PandaCleaningScene::removkanta() {
  const Vec2 grip = gripPoint();
  for (Sprite* piece : woodPieces) {
    if (!piece->isVisible() || !HitTest::worldPointOn(grip, piece)) continue;
    if (pluckerHolding->getOpacity() != 0 || plateWood->isVisible()) continue;
    piece->setVisible(false);
    plucker->setOpacity(0);
    pluckerHolding->setOpacity(255);
    woodPlate->stopAllActions();
    woodPlate->runAction(MoveTo::create(1, {0.1f * winSize.width, woodPlate->getPositionY()}));
    AudioEngine::getInstance().playEffect(kThornSound);
  }
}

void PandaCleaningScene::dropkanta() {
  // Only a held thorn can be dropped: an empty plucker at the left edge would otherwise reach the plate
  // waiting just off screen and count a thorn that is still in his fur.
  if (pluckerHolding->getOpacity() != 255) return;
  if (!HitTest::touched(woodPlate, gripPoint()) || plateWood->isVisible()) return;
  plateWood->setVisible(true);
  woodPlate->stopAllActions();
  woodPlate->runAction(Sequence::create({MoveTo::create(1, {-woodPlate->getContentSize().width / 2, woodPlate->getPositionY()}),
                                         CallFunc::create([this] { hidetraykanta(); })}));
  plucker->setOpacity(255);
  pluckerHolding->setOpacity(0);
  ++piecesRemoved;
}

void PandaCleaningScene::hidetraykanta() { plateWood->setVisible(false); }

void PandaCleaningScene::pluckerRelease() {
  pluckerTool.panel->setVisible(true);
  plucker->setOpacity(0);  // a thorn still held stays in view in the plucker at its home
  plucker->setTag(0);
  plucker->stopAllActions();
  plucker->setPosition(pluckerHome);
  hidebar();
  if (piecesRemoved == 3) {
    piecesRemoved = 0;
    showtooltick(pluckerTool.tick);
    BabyGetshappy();
  }
}

// ------------------------------------------------------------------ shaver and tufts

void PandaCleaningScene::buildShaver() {
  const float W = winSize.width;
  shaverTool.build(this, {.name = "shaverPanel", .file = "cleaningscene/panda/shaver_panel.png",
                          .start = {W + kShaverAt.x, kShaverAt.y}, .home = kShaverAt, .z = 1,
                          .tickName = "shaverTick", .tickAt = {.x = 106.43f, .y = 17.84f}});
  shaver = game::addSprite(this, "shaver", "cleaningscene/pugdog/shaver.png", kShaverAt, 1);
  shaver->setVisible(false);

  shaveParticle = ParticleSystem::create("carescene/hairparticle.plist");
  shaveParticle->setName("shaveParticle");
  shaveParticle->setPosition({50, 0});
  shaveParticle->setEmitterMode(ParticleSystem::Mode::Gravity);
  shaveParticle->setStartColor({0, 0, 0, 1});
  shaveParticle->setEndColor({0, 0, 0, 1});
  shaveParticle->setVisible(false);
  shaveParticle->stopSystem();
  shaver->addChild(shaveParticle, -1);

  struct Tuft {
    bool onHead;
    const char* file;
    Vec2 at;
    bool flipX;
  };
  const Tuft tufts[3] = {{true, "cleaningscene/panda/Hair Panda_1.png", {403.98f, 288.85f}, false},
                         {true, "cleaningscene/panda/Hair Panda_2.png", {351.60f, 60.91f}, false},
                         {false, "cleaningscene/panda/Hair Panda_1.png", {45.40f, 174.11f}, true}};
  for (int i = 0; i < 3; ++i) {
    Node* parent = tufts[i].onHead ? static_cast<Node*>(figure.body) : bodyBack;
    Sprite* tuft = game::addSprite(parent, "pandaTufts." + std::to_string(i + 1), tufts[i].file, tufts[i].at, 1);
    tuft->setFlipX(tufts[i].flipX);
    tuftHomes[i] = tufts[i].at;
    pandaTufts.pushBack(tuft);
    const Size ts = tuft->getContentSize();
    Sprite* arrow = game::addSprite(tuft, "tuftArrows." + std::to_string(i + 1), "cleaningscene/arrow_icon.png",
                                    {ts.width / 2, ts.height / 2}, 3);
    arrow->setTag(1);
    arrow->runAction(RepeatForever::create(pulse()));
    arrow->setVisible(false);
    arrow->setOpacity(255);
    tuftArrows.pushBack(arrow);
  }
}

void PandaCleaningScene::shaverPickUp() {
  shaver->setVisible(true);
  shaverTool.panel->setVisible(false);
  shaver->setTag(1);
  for (Sprite* arrow : tuftArrows) arrow->setVisible(true);  // they stay up while the shaver is held
  AudioEngine::getInstance().playEffect("sounds/level 1_shaver.mp3", true);
}

void PandaCleaningScene::shaverMove(Vec2 p) {
  shaver->setPosition(p);
  const Vec2 blade = p + kShaveOffset;
  for (size_t i = 0; i < pandaTufts.size(); ++i) {
    Sprite* tuft = pandaTufts[i];
    Sprite* arrow = tuftArrows[i];
    if (arrow->getOpacity() == 0) continue;  // shaved off: gone for good
    if (!HitTest::worldPointOn(blade, tuft)) {
      tuft->stopAllActions();  // trembles only under the blade
      continue;
    }
    const Vec2 home = tuftHomes[i];
    tuft->stopAllActions();
    tuft->runAction(RepeatForever::create(
        Sequence::create({MoveTo::create(0.1f, {home.x, home.y + kTremble}), MoveTo::create(0.1f, home)})));
    if (!shaveTarget) {
      // Sammy's white tuft sheds white hair, the black ones black.
      const Color4F hair = i == 1 ? Color4F{1, 1, 1, 1} : Color4F{0, 0, 0, 1};
      shaveParticle->resetSystem();
      shaveParticle->setStartColor(hair);
      shaveParticle->setEndColor(hair);
      shaveParticle->setVisible(true);
      shaveTarget = tuft;
    }
    arrow->setOpacity(static_cast<uint8_t>(arrow->getOpacity() - kShaveStep));
    if (arrow->getOpacity() == 0) {
      tuft->stopAllActions();
      tuft->runAction(MoveBy::create(0.5f, {0, -winSize.height}));
      ++tuftsShaved;
      break;
    }
  }
}

void PandaCleaningScene::shaveTargetCheck() {
  if (!shaveTarget || HitTest::worldPointOn(shaver->getPosition() + kShaveOffset, shaveTarget)) return;
  shaveParticle->setVisible(false);
  shaveTarget = nullptr;
}

void PandaCleaningScene::shaverRelease() {
  shaver->setTag(0);
  shaver->setVisible(false);
  shaverTool.panel->setVisible(true);
  for (Sprite* arrow : tuftArrows) arrow->setVisible(false);
  // A tuft that is falling off keeps falling.
  for (size_t i = 0; i < pandaTufts.size(); ++i)
    if (tuftArrows[i]->getOpacity() > 0) pandaTufts[i]->stopAllActions();
  shaver->setPosition(kShaverAt);
  AudioEngine::getInstance().stopAllEffects();  // ends the shaver's buzz
  if (tuftsShaved == 3 && !shaverTool.done()) {
    tuftsShaved = 0;
    showtooltick(shaverTool.tick);
    BabyGetshappy();
  }
}

// ------------------------------------------------------------------ cream and stings

void PandaCleaningScene::buildCream() {
  const float W = winSize.width;
  creamTool.build(this, {.name = "creamPanel", .file = "carescene/trixie/skin tube_panel.png",
                         .start = {W + kCreamAt.x, kCreamAt.y}, .home = kCreamAt, .z = 2,
                         .tickName = "creamTick", .tickAt = {.x = 120.62f, .y = 19.93f}});
  creamTubeHome = kCreamAt;
  creamTube = game::addSprite(this, "creamTube", "carescene/rash_cream open.png", creamTubeHome, 2);
  creamTube->setVisible(false);

  auto addSting = [this](Node* parent, Vec2 at) {
    Sprite* sting = game::addSprite(parent, "stings." + std::to_string(stings.size() + 1), "cleaningscene/smalldog/bees_wound.png", at, 1);
    stings.pushBack(sting);
    stingArrows.add(parent, at + kStingArrowOffset, 3, "stingArrows", "carescene/arrow_icon.png");
  };
  for (Vec2 at : kStingsOnHead) addSting(figure.body, at);
  for (Vec2 at : kStingsOnBack) addSting(bodyBack, at);
}

void PandaCleaningScene::creamPickUp(Vec2 p) {
  AudioEngine::getInstance().playEffect(kPickUp);
  creamTool.panel->setVisible(false);
  creamTube->setPosition(p);
  creamTube->setVisible(true);
  creamTube->setTag(1);
  stingArrows.flash(2);
}

void PandaCleaningScene::creamMove(Vec2 p) {
  creamTube->setPosition(p);
  const Vec2 dab = p + kDabOffset;
  for (size_t i = stings.size(); i-- > 0;) {
    Sprite* sting = stings[i];
    if (sting->getOpacity() != 255 || !HitTest::worldPointOn(dab, sting)) continue;
    sting->setOpacity(250);  // creamed: it only fades from here
    applycream(HitTest::worldPosition(sting), static_cast<int>(i) + 1);
    sting->runAction(FadeTo::create(1, 0));
  }
}

void PandaCleaningScene::applycream(Vec2 world, int number) {
  Sprite* splash = game::addSprite(this, "creamSplashes." + std::to_string(creamSplashes.size() + 1),
                                   "carescene/rash cream_ splash.png", convertToNodeSpace(world), 0);
  splash->setTag(number);
  creamSplashes.pushBack(splash);
  splash->setScale(0);
  splash->runAction(ScaleTo::create(0.1f, 1));
  splash->runAction(FadeOut::create(1));
  AudioEngine::getInstance().playEffect("sounds/level 2_cream sound.mp3");
  creamProgress += kCreamPerSting;
  bar.barFill->runAction(ScaleTo::create(0.2f, 1, creamProgress));
}

void PandaCleaningScene::creamRelease() {
  creamTube->setTag(0);
  creamTube->stopAllActions();
  creamTube->setPosition(creamTubeHome);
  creamTool.panel->setVisible(true);
  creamTube->setVisible(false);
  hidebar();
  stingArrows.hideAll();
  if (creamProgress >= 1 && !creamTool.done()) {  // five dabs of 0.2
    for (size_t i = 0; i < stingArrows.size(); ++i) stingArrows.retire(i);
    creamTool.panel->setVisible(true);
    creamTube->setVisible(false);
    hidebar();
    BabyGetshappy();
    showtooltick(creamTool.tick);
  }
}

// ------------------------------------------------------------------ touches

void PandaCleaningScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  topBar.touchNext(p);
  topBar.touchHome(p);
  topBar.touchMoreApps(p);
  killSpiders(p);
  if (pluckerTool.touched(p)) pluckerPickUp();
  if (shaverTool.touched(p)) shaverPickUp();
  if (HitTest::touched(creamTool.panel, p)) creamPickUp(p);
}

void PandaCleaningScene::onTouchesMoved(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  figure.gazeFollow(p, winSize);
  if (plucker->getTag() == 1) pluckerMove(p);
  if (shaver->getTag() == 1) {
    shaverMove(p);
    shaveTargetCheck();
  }
  if (creamTube->getTag() == 1) creamMove(p);
}

void PandaCleaningScene::onTouchesEnded(const TouchSet& /*touches*/) {
  figure.gazeReset();
  if (plucker->getTag() == 1) pluckerRelease();
  if (shaver->getTag() == 1) shaverRelease();
  if (creamTube->getTag() == 1) creamRelease();
}
