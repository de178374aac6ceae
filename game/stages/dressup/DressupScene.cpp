/*
 * Lets the player dress a patient and then finish the stage with a photo, a painting board or the
 * next patient. Four categories share one flow: a button opens a grid of six pictures, a tapped
 * picture replaces the worn item through wear, and the category gets its tick. init builds the
 * nodes up front, and scale, opacity and visibility then serve as state: touch handlers read a
 * grid or dialog at scale 0 as closed. darkOverlay is shared by the grids and the great-job
 * dialog. The finishing controls stay hidden until finishWardrobe brings them out.
 */
#include "game/stages/dressup/DressupScene.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderTexture.h"
#include "engine/settings/Settings.h"
#include "game/frontend/SelectionScene.h"
#include "game/shell/AdManager.h"
#include "game/shell/AnalyticsManager.h"
#include "game/shell/Nodes.h"
#include "game/shell/SceneFlow.h"
#include "game/shell/Stars.h"
#include "game/stages/kit/FrameAnimation.h"
#include "game/stages/kit/HitTest.h"
#include "game/stages/kit/StageParticles.h"

using namespace engine;
using kit::HitTest;

namespace {

constexpr const char* kClick = "sounds/btnsound.mp3";
constexpr const char* kCheer = "sounds/cheer.mp3";
constexpr const char* kTick = "cleaningscene/luna/tick icon.png";
// Lies above the head (2) and the round buttons (4). Nodes with the same z draw in the order they
// were added, so darkOverlay has to be created before the grids and the dialog or it would cover
// them.
constexpr int kOverlayZ = 5;
// The opening pop of a grid, so the camera can wait for it.
constexpr int kPopTag = 71;

// Where each patient's face and the things worn on the head sit, in the head picture's space. The
// glasses sit on the eye centre; a hat sits on the crown (Max's and Lola's a little low, so
// that they stay below the banner strip).
struct PatientLook {
  const char* analyticsName;
  // The eyes point is used three times: for the open eyes, for the eye whites and for any glasses
  // put on.
  Vec2 eyes, lips, closedEyes, hat;
  float eyeWhiteScaleX;
  uint8_t lipsOpacity;  // Max's own mouth is drawn into his head
  float lipsScaleX;
  // The size glasses reach at the end of their pop in wear; the other worn things end at 1.
  float glassesScale;
};
// The rows follow the character numbers, which start at 1: Trixie is character 1 in row 0, Sammy
// character 7 in row 6. A row moved here gives its look to another patient, and the constants for
// Lola, Sammy and Buddy must then move too.
constexpr PatientLook kLooks[7] = {
    {"Trixie_Dressup_Sen", {240.5f, 183.4f}, {235.7f, 93.0f}, {235.9f, 191.2f}, {240.5f, 361.4f}, 1, 255, 1, 1.1f},
    {"Luna_Dressup_Sen", {240.5f, 183.4f}, {235.7f, 93.0f}, {235.9f, 191.2f}, {240.5f, 361.4f}, 1, 255, 1, 1.1f},
    {"Buddy_Dressup_Sen", {220.0f, 215.0f}, {220.0f, 69.0f}, {216.0f, 221.0f}, {220.0f, 365.0f}, 1, 255, 1, 1},
    {"Max_Dressup_Sen", {246.4f, 265.3f}, {235.7f, 93.0f}, {246.5f, 265.1f}, {246.4f, 373.3f}, 0.9f, 0, 1, 1},
    {"Sandy_Dressup_Sen", {240.4f, 194.3f}, {235.7f, 93.0f}, {240.7f, 194.2f}, {240.4f, 314.3f}, 1, 255, 1, 1.1f},
    {"Lola_Dressup_Sen", {172.4f, 191.2f}, {165.8f, 93.1f}, {168.2f, 200.4f}, {172.4f, 311.2f}, 1.1f, 255, 0.7f, 1},
    {"Sammy_Dressup_Sen", {209.3f, 142.3f}, {206.6f, 39.0f}, {205.0f, 142.3f}, {209.3f, 292.3f}, 1, 255, 1, 1},
};
constexpr int kLola = 6, kSammy = 7, kBuddy = 3;
// Buddy's third hat is drawn lower on its picture.
constexpr Vec2 kBuddyHat3Shift{25, 35};

// A number outside 1 to 7 falls back to the first row, so 0 and 8 both give Trixie's look instead
// of reading past the table.
const PatientLook& lookFor(int character) { return kLooks[(character >= 1 && character <= 7 ? character : 1) - 1]; }

// The six cells of a grid, two rows of three, as fractions of the window.
constexpr Vec2 kGridCells[6] = {{0.238883f, 0.66936f}, {0.507253f, 0.671055f}, {0.761885f, 0.669577f},
                                {0.235913f, 0.407568f}, {0.49209f, 0.398259f},  {0.7572f, 0.393693f}};
// A fraction of the window like the cells above, but the product is used as a position inside the
// grid picture, because the close button is the grid's child.
constexpr Vec2 kGridCloseAt{0.900843f, 0.793404f};

constexpr Vec2 kCameraAt{400.81f, 84.12f};
constexpr Vec2 kPaintAt{238.01f, 84.93f};
constexpr Vec2 kNextPatientAt{59.38f, 685.27f};

std::string numbered(const char* pattern, int n) { return kit::FrameAnimation::frameName(pattern, n, n); }

// A child of a grid or of the dialog: nothing inside a closed (scale 0) parent can be hit.
bool hitInside(const Node* node, Vec2 p) {
  const Node* parent = node->getParent();
  // Looking at the direct parent is enough here, since the grids and the dialog are added straight
  // to the scene. One axis at 0 already counts as closed.
  if (!parent || parent->getScaleX() == 0 || parent->getScaleY() == 0) return false;
  return HitTest::touchedInParent(node, p);
}

// Rays turning behind a round button.
void addRays(Sprite* button) {
  const Size s = button->getContentSize();
  // As a child at z -1 the rays are drawn behind the button's picture and grow with it when the
  // button pops up from scale 0.
  Sprite* rays = game::addSprite(button, "rays", "dressupscene/rays_button back.png", {s.width / 2, s.height / 2}, -1);
  rays->runAction(RepeatForever::create(RotateBy::create(3, 359)));
}

// Out of the picture for a second, by visibility or by opacity.
void hideForASecond(Node* n) {
  // Ends with Show whatever the node's state was before, so pass nodes that should be visible
  // afterwards. A null node is skipped.
  if (n) n->runAction(Sequence::create({Hide::create(), DelayTime::create(1), Show::create()}));
}
// The opacity version leaves the visible flag alone, so checks that read isVisible give the same
// answer while the node is faded out.
void fadeForASecond(Node* n) {
  if (n) n->runAction(Sequence::create({FadeOut::create(0), DelayTime::create(1), FadeIn::create(0)}));
}

}  // namespace

// The patient is read from the selection screen's static choice, because the analytics name is
// needed before init runs. The goal of four ticks matches the four categories.
DressupScene::DressupScene()
    : kit::StageScene({.analyticsName = lookFor(SelectionScene::characterseleted).analyticsName, .tickGoal = 4}) {}

Scene* DressupScene::scene() { return game::sceneWith<DressupScene>(); }

DressupScene* DressupScene::create() { return createObject<DressupScene>(); }

// The order of the building steps matters: the figure comes first because glasses and hat hang on
// its head, and the top bar comes before the finishing controls because the painting board is
// handed its home button.
bool DressupScene::init() {
  if (!beginStage("dressupscene/bg.jpg")) return false;
  const float W = winSize.width, H = winSize.height;
  // The writer uses no member of this scene; it draws whatever scene is running when it is called.
  AdManager::setPictureWriter(&DressupScene::writePicture);

  buildFigure();
  figure.startBlink();

  // The z values stack the clothes: shirt 0, neck band 1, head 2. Glasses and hat are children of
  // the head instead, so they tilt along with it.
  buildWorn(shirt, this, "shirt", "dressupscene/shirts/1.png", 0);
  darkOverlay = game::addSprite(this, "darkOverlay", "dressupscene/blackbg.png", {W / 2, H / 2}, kOverlayZ);
  darkOverlay->setVisible(false);
  buildGrid(shirts, "shirtGrid", "shirtItems", "shirtClose", "dressupscene/shirts/btn/%d.png");
  buildButton(shirts, "shirtsButton", "shirtsTick", "dressupscene/btns/1.png", {0.125695f, 0.101147f});
  buildWorn(glasses, head, "glasses", "dressupscene/glasses/1.png", 1);
  buildGrid(glassesSet, "glassesGrid", "glassesItems", "glassesClose", "dressupscene/glasses/grid/%d.png");
  buildButton(glassesSet, "glassesButton", "glassesTick", "dressupscene/btns/4.png", {0.63188f, 0.100092f});
  buildButton(hats, "hatsButton", "hatsTick", "dressupscene/btns/2.png", {0.368987f, 0.100936f});
  buildWorn(hat, head, "hat", "dressupscene/hatsboss/1.png", 1);
  buildGrid(hats, "hatGrid", "hatItems", "hatClose", "dressupscene/hatsboss/grid/%d.png");
  buildButton(bands, "bandsButton", "bandsTick", "dressupscene/btns/3.png", {0.877416f, 0.100936f});
  buildWorn(neckBand, this, "neckBand", "dressupscene/bands/1.png", 1);
  buildGrid(bands, "bandGrid", "bandItems", "bandClose", "dressupscene/bands/grid/%d.png");

  dressBurst = kit::StageParticles::sparkle(this, {1.0f, 0.078f, 0.576f, 1.0f}, {1.0f, 0.412f, 0.706f, 1.0f});
  dressBurst->setName("dressBurst");

  topBar.build(this, winSize, {.homeNeedsVisible = true, .homeZ = 4, .nextZ = 4, .moreAppsZ = 4, .homeInterstitial = true});
  buildFinishControls();
  buildStarCounter();
  buildGreatJobDialog();

  // update reads orbitRing, orbitPoint and orbitSparkle without checks, so they must exist before
  // the updates start.
  scheduleUpdate();
  // No progress bar in this stage, so nothing for the kit's last step to hide: touches on.
  setTouchEnabled(true);
  return true;
}

// ------------------------------------------------------------------ building

void DressupScene::buildFigure() {
  const float W = winSize.width, H = winSize.height;
  const PatientLook& look = lookFor(character);

  kit::FigureLayout layout;
  layout.bodyFile = "dressupscene/character/%d/2.png";
  // Lola has a fixed place; the others scale with the window. In a window 1000 high, y is 0.252635
  // * 1.2 * 1000 + 85, about 388, and the usual head height below comes to about 454.
  layout.bodyAt = character == kLola ? Vec2{319.63f, 414.95f} : Vec2{0.499425f * W, 0.252635f * 1.2f * H + 85};
  figure.buildBody(this, layout, character);

  Vec2 headAt{0.4961f * W, 0.307742f * 1.2f * H + 85};
  if (character == kSammy) headAt = {0.495786f * W, 0.393562f * H + 85};
  // The point is given in the body picture's space, so the body has to be built and placed first.
  // The head is a child of the scene, not of the body, hence the conversion.
  if (character == kLola) headAt = figure.body->convertToWorldSpace({207.04f, 181.59f});
  head = game::addSprite(this, "head", kit::PatientFigure::fileFor("dressupscene/character/%d/1.png", character), headAt, 2);
  // With the anchor at the bottom centre, the head's position is its neck, and rotatehead tilts it
  // about that point rather than about the middle of the face.
  head->setAnchorPoint({0.5f, 0});

  // The layout that placed the body is filled in further for the face, whose coordinates are in
  // the head picture's space.
  layout.eyesAt = layout.eyeWhiteAt = look.eyes;
  layout.closedEyesAt = look.closedEyes;
  layout.lipsNormalAt = layout.lipsHappyAt = look.lips;
  layout.eyeWhiteScale = {look.eyeWhiteScaleX, 1};
  layout.lipsNormalFile = "BathScene/character/lipsnormal%d.png";
  layout.lipsNormalZ = 0;
  layout.lipsHappyZ = 1;
  figure.buildFace(head, layout, character);
  // These two changes need the sprite that buildFace has just made. For Max the opacity is 0,
  // which leaves the mouth drawn into his head showing.
  figure.lipsNormal->setOpacity(look.lipsOpacity);
  figure.lipsNormal->setScaleX(look.lipsScaleX);
}

// Makes a hidden placeholder, whose place does not matter: wear removes it and puts a new sprite
// at the proper spot.
void DressupScene::buildWorn(Sprite*& worn, Node* parent, const std::string& name, const std::string& file, int z) {
  worn = game::addSprite(parent, name, file, {0, 0}, z);
  worn->setVisible(false);
}

void DressupScene::buildGrid(Category& c, const std::string& gridName, const std::string& itemsName,
                             const std::string& closeName, const char* itemPattern) {
  const float W = winSize.width, H = winSize.height;
  c.grid = game::addSprite(this, gridName, "dressupscene/gridbg.png", {W / 2, H / 2}, kOverlayZ);
  // Scale 0 is the closed state that hitInside and anyGridOpen look for.
  c.grid->setScale(0);
  for (int i = 1; i <= 6; ++i) {
    const Vec2 cell = kGridCells[i - 1];
    Sprite* item = game::addSprite(c.grid, itemsName + "." + std::to_string(i), numbered(itemPattern, i),
                                   {cell.x * W, cell.y * H}, 0);
    // The tag is the item's number from 1 to 6; touchGrid passes it on to pick the matching
    // picture to wear.
    item->setTag(i);
    c.items.push_back(item);
  }
  c.close = game::addSprite(c.grid, closeName, "dressupscene/btnclose.png", {kGridCloseAt.x * W, kGridCloseAt.y * H}, 1);
}

void DressupScene::buildButton(Category& c, const std::string& name, const std::string& tickName, const char* file,
                               Vec2 fractionOfWindow) {
  c.button = game::addSprite(this, name, file, {fractionOfWindow.x * winSize.width, fractionOfWindow.y * winSize.height}, 0);
  c.tick = game::addSprite(c.button, tickName, kTick, {}, 1);
  // Set after creation because it needs the tick's own height. On a button 200 wide, a tick 40
  // high is centred at (180, 20), so its lower edge meets the button's bottom.
  c.tick->setPosition(0.9f * c.button->getContentSize().width, 0.5f * c.tick->getContentSize().height);
  c.tick->setVisible(false);
}

void DressupScene::buildFinishControls() {
  const float W = winSize.width, H = winSize.height;

  cameraButton = game::addSprite(this, "cameraButton", "dressupscene/cambtn.png", kCameraAt, 4);
  cameraButton->setScale(0);
  addRays(cameraButton);

  watermark = game::addSprite(this, "watermark", "mainscene/txt.png", {0.75f * W, 0.079195f * H}, 1);
  watermark->setScale(0.4f);
  watermark->setOpacity(0);

  nextPatientButton = game::addSprite(this, "nextPatientButton", "dressupscene/replay button.png", kNextPatientAt, 4);
  // Hidden by the visible flag and not by scale 0 as the camera is, because the endless pulse
  // below keeps setting the scale.
  nextPatientButton->setVisible(false);
  nextPatientButton->runAction(RepeatForever::create(
      Sequence::create({DelayTime::create(2), ScaleTo::create(0.5f, 0.9f), ScaleTo::create(0.5f, 1)})));

  flash = game::addSprite(this, "flash", "dressupscene/fad_out_img.png", {W / 2, H / 2}, kOverlayZ);
  const Size fs = flash->getContentSize();
  // Stretches the flash over the whole window, each axis by itself: a 400 by 240 picture in an 800
  // by 480 window gets 2 and 2. The size check avoids dividing by zero.
  if (fs.width > 0 && fs.height > 0) flash->setScale(W / fs.width, H / fs.height);
  flash->setOpacity(0);

  paintButton = game::addSprite(this, "paintButton", "dressupscene/button_paint.png", kPaintAt, 4);
  paintButton->setScale(0);
  addRays(paintButton);

  // A hidden twin of the next-patient button turns, carrying the point the sparkle follows round it.
  orbitRing = game::addSprite(this, "orbitRing", "dressupscene/replay button.png", kNextPatientAt, 0);
  orbitRing->setVisible(false);
  // Actions run on a hidden node too, so the ring turns unseen from the start.
  orbitRing->runAction(RepeatForever::create(RotateBy::create(2, 359)));
  const Size rs = orbitRing->getContentSize();
  // Sits at the middle of the ring's top edge. Being a child, it is carried round as the ring
  // turns, and update reads its place from there.
  orbitPoint = game::addSprite(orbitRing, "orbitPoint", "partical/tex.png", {rs.width / 2, rs.height}, 0);
  orbitPoint->setColor(Color3B::black());
  orbitPoint->setOpacity(0);
  orbitSparkle = ParticleFlower::createWithTotalParticles(2000);
  orbitSparkle->setName("orbitSparkle");
  orbitSparkle->setLife(0.5f);
  orbitSparkle->setTexture("partical/star.png");
  orbitSparkle->setVisible(false);
  addChild(orbitSparkle, 4);

  // The painting board, below the screen until the paint button calls it.
  board.build({.layer = this,
               .win = winSize,
               .homeButton = topBar.homeButton,
               .nextPatientButton = nextPatientButton,
               .orbitSparkle = orbitSparkle,
               .paintButton = paintButton,
               .cameraButton = cameraButton,
               .watermark = watermark,
               .flash = flash,
               .bannerBackdrop = backdrop.bannerBackdrop,
               .takeScreenshot = [this] { takeScreenshot(); }});
}

void DressupScene::buildStarCounter() {
  // Shown with its plus button; here the plus does nothing.
  starCounter = game::StarCounter::build(this, game::StarCounterLook{});
  // Kept closed until finishWardrobe opens it; closeGreatJob shrinks it again.
  starCounter.background->setScale(0);
}

void DressupScene::buildGreatJobDialog() {
  greatJobDialog = game::addSprite(this, "greatJobDialog", "fruitsminigame/great_job_diag.png", {winSize.width / 2, 410}, 5);
  greatJobDialog->setScale(0);
  const Size ds = greatJobDialog->getContentSize();
  thanksButton = game::addSprite(greatJobDialog, "thanksButton", "fruitsminigame/thanks_btn.png", {ds.width / 2, 0.25f * ds.height}, 0);
  dialogClose = game::addSprite(greatJobDialog, "dialogClose", "selectionscene/characterunlock/close_btn.png",
                                {ds.width - 20, ds.height - 15}, 0);
}

// ------------------------------------------------------------------ wearing

Sprite* DressupScene::wear(Sprite* old, Node* parent, const std::string& name, const std::string& file, Vec2 at, int z,
                           float scale) {
  // The old sprite is gone after this, so each caller must store the returned one in the same
  // member. The first time round it is the placeholder from buildWorn that goes.
  if (old) old->removeFromParent();
  Sprite* item = game::addSprite(parent, name, file, at, z);
  kit::StageParticles::fireAt(dressBurst, HitTest::worldPosition(item));
  item->setScale(0);
  // Pops from nothing to the wanted size in a quarter of a second.
  item->runAction(ScaleTo::create(0.25f, scale));
  // Runs this class's own version, so each item put on also tilts the head.
  BabyGetshappy();
  return item;
}

// Buddy's third hat comes to (220 + 25, 365 + 35) = (245, 400); his other hats stay at (220, 365).
Vec2 DressupScene::hatAt(int number) const {
  Vec2 at = lookFor(character).hat;
  if (character == kBuddy && number == 3) at = at + kBuddyHat3Shift;
  return at;
}

void DressupScene::createshirt(int number) {
  const Vec2 at = character == kLola ? Vec2{325.65f, 527.69f}
                                     : Vec2{0.501061f * winSize.width, 0.421654f * winSize.height + 85};
  shirt = wear(shirt, this, "shirt", numbered("dressupscene/shirts/%d.png", number), at, 0, 1);
}

void DressupScene::createband(int number) {
  const Vec2 at = character == kLola ? Vec2{334.29f, 520} : Vec2{0.518844f * winSize.width, 0.404051f * winSize.height + 85};
  neckBand = wear(neckBand, this, "neckBand", numbered("dressupscene/bands/%d.png", number), at, 1, 1);
}

void DressupScene::createhat(int number) {
  hat = wear(hat, head, "hat", numbered("dressupscene/hatsboss/%d.png", number), hatAt(number), 1, 1);
}

void DressupScene::createglass(int number) {
  glasses = wear(glasses, head, "glasses", numbered("dressupscene/glasses/%d.png", number), lookFor(character).eyes, 1,
                 lookFor(character).glassesScale);
}

void DressupScene::rotatehead() {
  const int r = static_cast<int>(std::floor(randomUnit() * 100));
  // The draw becomes a whole number from 0 to 99, and odd or even picks the side: 0.375 gives 37,
  // which is odd, so +10 degrees. The second turn undoes the first, and the pair takes one second.
  headTilt = r % 2 == 1 ? 10.0f : -10.0f;
  head->runAction(Sequence::create({RotateBy::create(0.5f, headTilt), RotateBy::create(0.5f, -headTilt)}));
}

void DressupScene::BabyGetshappy() {
  rotatehead();
  kit::StageScene::BabyGetshappy();
}

// ------------------------------------------------------------------ grids

void DressupScene::openGrid(Category& c) {
  // A closing shrink may still be running and would pull the reopened grid back to 0, so it is
  // stopped and the pop starts from a known scale.
  c.grid->stopAllActions();
  c.grid->setScale(0);
  Action* pop = c.grid->runAction(
      Sequence::create({ScaleTo::create(0.25f, 1), ScaleTo::create(0.2f, 0.7f), ScaleTo::create(0.2f, 1)}));
  // The pop lasts 0.65 seconds and dips to 0.7 on the way. The tag lets gridPopping recognise it
  // while the scale is below 1.
  pop->setTag(kPopTag);
  darkOverlay->setVisible(true);
  AudioEngine::getInstance().playEffect(kClick);
}

void DressupScene::closeGrid(Category& c) {
  // A grid closed while it still pops open must not finish its pop and stay open.
  c.grid->stopAllActions();
  // For these 0.2 seconds the scale is still above 0, so anyGridOpen keeps taps from reaching what
  // lies behind, although the overlay is already gone.
  c.grid->runAction(ScaleTo::create(0.2f, 0));
  darkOverlay->setVisible(false);
}

// Callers may offer a tap to all four grids in turn: hitInside refuses the children of a closed
// one, so nothing happens there. putOn is the create method that fits the category.
void DressupScene::touchGrid(Category& c, Vec2 p, void (DressupScene::*putOn)(int)) {
  for (Sprite* item : c.items) {
    if (!hitInside(item, p)) continue;
    (this->*putOn)(item->getTag());
    closeGrid(c);
    showtooltick(c.tick);
    AudioEngine::getInstance().playEffect(kClick);
  }
  if (hitInside(c.close, p)) {
    closeGrid(c);
    AudioEngine::getInstance().playEffect(kClick);
  }
}

bool DressupScene::onAnyClose(Vec2 p) const {
  for (const Category* c : {&shirts, &glassesSet, &hats, &bands})
    if (hitInside(c->close, p)) return true;
  return false;
}

// Counts a grid that is partly open as well, whether it is growing or shrinking.
bool DressupScene::anyGridOpen() const {
  for (const Category* c : {&shirts, &glassesSet, &hats, &bands})
    if (c->grid->getScaleX() > 0 || c->grid->getScaleY() > 0) return true;
  return false;
}

// A photo needs a clear view: no grid popping or fully open, no dark overlay, and the great-job
// dialog shrunk right down to 0.
bool DressupScene::photoClear() const {
  return !gridPopping() && !darkOverlay->isVisible() && greatJobDialog->getScale() <= 0;
}

bool DressupScene::leaving() const {
  const Director* director = Director::getInstance();
  // Leaving means that another scene is queued, or that the running scene is no longer the one
  // holding this layer, as while a transition between scenes plays.
  return director->getNextScene() || director->getRunningScene() != getParent();
}

bool DressupScene::gridPopping() const {
  // The scale finds a grid that has finished opening, and the tag finds one on its way, even at
  // scale 0 just after openGrid. closeGrid stops the pop, which removes the tag as well.
  for (const Category* c : {&shirts, &glassesSet, &hats, &bands})
    if (c->grid->getScale() >= 1 || c->grid->getActionByTag(kPopTag)) return true;
  return false;
}

// ------------------------------------------------------------------ finishing and the star

void DressupScene::finishWardrobe() {
  AudioEngine& audio = AudioEngine::getInstance();
  // Opens the way for the camera check in onTouchesBegan.
  finished = true;
  audio.playEffect(kClick);
  topBar.nextButton->setOpacity(0);

  cameraButton->runAction(ScaleTo::create(0.25f, 1));
  paintButton->runAction(ScaleTo::create(0.25f, 1));
  // Once a button drops below scale 1 it no longer opens its grid, so the wardrobe is closed as
  // soon as this shrink begins.
  for (Category* c : {&shirts, &glassesSet, &hats, &bands}) c->button->runAction(ScaleTo::create(0.25f, 0));

  orbitSparkle->setVisible(true);
  nextPatientButton->setVisible(true);
  audio.playEffect(kCheer);
  topBar.moreAppsButton->setVisible(false);
  PlayToolComingSound();

  starCounter.background->runAction(ScaleTo::create(0.2f, 1));
  setTouchEnabled(false);
  // The wait of 1.5 seconds outlasts both the dialog's pop (0.6) and the counter's (0.2), so the
  // stars set off when both are in place.
  runAction(Sequence::create({DelayTime::create(1.5f), CallFunc::create([this] { StartStarMovBackAnimation(); })}));

  audio.playEffect(kCheer);
  darkOverlay->setVisible(true);
  greatJobDialog->runAction(
      Sequence::create({ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 0.9f), ScaleTo::create(0.2f, 1)}));

  game::awardStars(1);
}

// Both star steps below ask here for their settings, so the flight and the catch-up treat the
// overlay alike.
game::StarFlyBackLook DressupScene::flyLook() const {
  game::StarFlyBackLook look;
  look.overlay = darkOverlay;
  look.overlayDuringFlight = true;
  // The overlay stays up behind the great-job dialog until the player closes it.
  look.hideOverlayAfterCatchUp = false;
  look.catchUpDefault = 0;
  return look;
}

void DressupScene::StartStarMovBackAnimation() { game::startStarFlyBack(this, starCounter, flyLook()); }

void DressupScene::StarsMoveBackAnimCompleted() { game::catchUpStarCounter(this, starCounter, flyLook()); }

void DressupScene::closeGreatJob() {
  AudioEngine::getInstance().playEffect("fruitsminigame/btnsound.mp3");
  // The overlay goes at once while the dialog takes 0.2 seconds to shrink; until it reaches 0,
  // onTouchesBegan still treats it as modal.
  darkOverlay->setVisible(false);
  greatJobDialog->runAction(ScaleTo::create(0.2f, 0));
  starCounter.background->runAction(ScaleTo::create(0.2f, 0));
}

// ------------------------------------------------------------------ camera and leaving

void DressupScene::cameraShot() {
  AnalyticsManager::getinstance()->SendAnalyticsInfo("Camera_Btn");
  for (Node* n : std::initializer_list<Node*>{hats.button, glassesSet.button, topBar.homeButton}) fadeForASecond(n);
  // The camera and next-patient buttons are tested for visibility on a tap, so neither answers
  // during this second and a second shot cannot start over the first.
  for (Node* n : std::initializer_list<Node*>{shirts.button, bands.button, cameraButton, nextPatientButton, paintButton,
                                              orbitSparkle, backdrop.bannerBackdrop})
    hideForASecond(n);
  // The picture is taken at 0.7 seconds: the flash has faded by 0.5, and the buttons stay away
  // until 1.0, when the watermark goes too. Change one of these times and the others must still
  // fit round it.
  watermark->runAction(Sequence::create({FadeIn::create(0), DelayTime::create(0.7f),
                                         CallFunc::create([this] { takeScreenshot(); }), DelayTime::create(0.3f),
                                         FadeOut::create(0)}));
  AudioEngine::getInstance().playEffect("sounds/camera.wav");
  flash->runAction(Sequence::create({FadeIn::create(0.25f), FadeOut::create(0.25f)}));
}

void DressupScene::takeScreenshot() {
  // Once home or the next patient was pressed the screen on show is the way out, not the patient.
  if (leaving()) {
    logInfo("dress-up: the screen is being left; no photo");
    return;
  }
  // init registered writePicture with this same manager as the means of drawing the picture.
  AdManager::getinstance()->savetoGallery();
}

void DressupScene::writePicture(const std::string& path) {
  Director* director = Director::getInstance();
  Scene* running = director->getRunningScene();
  // With no running scene, or no render texture below, it returns without writing a file and
  // without a message.
  if (!running) return;
  const Size win = director->getWinSize();
  RenderTexture* picture = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
  if (!picture) return;
  picture->setPosition(win.width / 2, win.height / 2);
  // Cleared to opaque black, so places the scene leaves unpainted do not come out transparent. The
  // visit has to stand between begin and end to land in the texture.
  picture->beginWithClear(0, 0, 0, 1);
  picture->visitNode(running);
  picture->end();
  // A failed write is logged and goes no further; the caller gets no result back.
  if (!picture->saveToFile(path)) logWarn("dress-up: could not write the photo %s", path.c_str());
}

void DressupScene::nextPatient() {
  AdManager::getinstance()->showadmobinterstitial();
  AudioEngine::getInstance().playEffect(kClick);
  // Set before the switch, so the selection screen can already find it when it starts.
  SelectionScene::flagnextpatient = true;
  game::switchTo("SelectionScene", game::moveInFromLeft(0.2f));
}

// ------------------------------------------------------------------ touches

void DressupScene::update(float /*dt*/) {
  // The point is in the ring's space, while the sparkle is a child of this layer, so its place is
  // converted anew on each frame.
  orbitSparkle->setPosition(orbitRing->convertToWorldSpace(orbitPoint->getPosition()));
}

void DressupScene::onTouchesBegan(const TouchSet& touches) {
  const Vec2 p = touchPoint(touches);
  // The great-job dialog and an open grid are modal: nothing behind them answers, so one tap can
  // neither put on two things nor open a photo or the board under the dialog.
  if (greatJobDialog->getScale() > 0) {
    // The thanks button and the close cross do the same thing; a tap anywhere else on the screen
    // is swallowed while the dialog shows.
    if (hitInside(thanksButton, p)) closeGreatJob();
    else if (dialogClose->isVisible() && hitInside(dialogClose, p)) closeGreatJob();
    return;
  }
  if (anyGridOpen()) {
    touchGrid(shirts, p, &DressupScene::createshirt);
    touchGrid(glassesSet, p, &DressupScene::createglass);
    touchGrid(hats, p, &DressupScene::createhat);
    touchGrid(bands, p, &DressupScene::createband);
    return;
  }
  if (topBar.nextActive() && HitTest::touched(topBar.nextButton, p) && !onAnyClose(p)) finishWardrobe();
  // The button keeps scale 0 until the wardrobe is finished, and photoClear holds the shot back
  // while something covers the patient.
  if (finished && cameraButton->isVisible() && HitTest::touched(cameraButton, p) && photoClear()) cameraShot();
  if (nextPatientButton->isVisible() && HitTest::touched(nextPatientButton, p)) nextPatient();
  topBar.touchHome(p);
  board.touchPaintButton(p);
  board.touchBackButton(p);
  topBar.touchMoreApps(p);
  touchGrid(shirts, p, &DressupScene::createshirt);
  touchGrid(glassesSet, p, &DressupScene::createglass);
  touchGrid(hats, p, &DressupScene::createhat);
  touchGrid(bands, p, &DressupScene::createband);
  // Comes after the grids have had the tap, so the one that opens a grid is not also offered to
  // its items. Scale 1 is required, which rules out buttons shrinking away after the finish.
  for (Category* c : {&bands, &shirts, &hats, &glassesSet})
    if (c->button->getScale() >= 1 && HitTest::touched(c->button, p)) openGrid(*c);
  board.touchBegan(touches.front());
}

void DressupScene::onTouchesMoved(const TouchSet& touches) {
  // The eyes follow the finger during a drag and are set back when it lifts; the board gets the
  // same touch for its own use.
  figure.gazeFollow(touchPoint(touches), winSize);
  board.touchMoved(touches.front());
}

void DressupScene::onTouchesEnded(const TouchSet& touches) {
  figure.gazeReset();
  board.touchEnded(touches.front());
}
