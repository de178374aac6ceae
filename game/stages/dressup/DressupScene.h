#pragma once
// The dress-up stage, shared by every patient: the patient stands before the wardrobe, four category
// buttons open grids of six shirts, hats, glasses and neck bands. The first item of each category lands
// its tick; the fourth tick reveals the next button, which pays a star and swaps the bottom row for the
// camera, the paint button and the way on to the next patient.
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "engine/input/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/shell/StarCounter.h"
#include "game/stages/dressup/PaintingBoard.h"
#include "game/stages/kit/StageScene.h"

class DressupScene : public kit::StageScene {
 public:
  DressupScene();
  static engine::Scene* scene();
  static DressupScene* create();
  bool init() override;
  // Keeps the sparkle on the point that circles the next-patient button.
  void update(float dt) override;

  void onTouchesBegan(const engine::TouchSet& touches) override;
  void onTouchesMoved(const engine::TouchSet& touches) override;
  void onTouchesEnded(const engine::TouchSet& touches) override;

  // Put item `number` (1 to 6) of a category on the patient, replacing the one worn before.
  void createshirt(int number);
  void createhat(int number);
  void createglass(int number);
  void createband(int number);
  // One tilt of the head to a random side and back.
  void rotatehead();
  // The head tilts, then the happy mouth and the voice.
  void BabyGetshappy() override;
  // Saves what is on screen to the photo gallery.
  void takeScreenshot();
  void StartStarMovBackAnimation();
  void StarsMoveBackAnimCompleted();

  // Draws the running scene into a window-sized picture and saves it as a PNG at `path`.
  static void writePicture(const std::string& path);

  float getHeadTilt() const { return headTilt; }
  // The wardrobe has been finished with the next button.
  bool isFinished() const { return finished; }
  dressup::PaintingBoard& paintingBoard() { return board; }

 private:
  // One category of the wardrobe: its button with the tick, its grid of six items and the worn sprite.
  struct Category {
    engine::Sprite* button = nullptr;
    engine::Sprite* tick = nullptr;
    engine::Sprite* grid = nullptr;
    engine::Sprite* close = nullptr;
    std::vector<engine::Sprite*> items;
  };

  void buildFigure();
  void buildWorn(engine::Sprite*& worn, engine::Node* parent, const std::string& name, const std::string& file, int z);
  void buildGrid(Category& c, const std::string& gridName, const std::string& itemsName, const std::string& closeName,
                 const char* itemPattern);
  void buildButton(Category& c, const std::string& name, const std::string& tickName, const char* file,
                   engine::Vec2 fractionOfWindow);
  void buildFinishControls();
  void buildStarCounter();
  void buildGreatJobDialog();

  // Puts a new worn sprite in place of the old one and lets it pop on.
  engine::Sprite* wear(engine::Sprite* old, engine::Node* parent, const std::string& name, const std::string& file,
                       engine::Vec2 at, int z, float scale);
  engine::Vec2 hatAt(int number) const;

  void openGrid(Category& c);
  void closeGrid(Category& c);
  // The items and the close button of one grid; `putOn` wears the item with that number.
  void touchGrid(Category& c, engine::Vec2 p, void (DressupScene::*putOn)(int));
  bool onAnyClose(engine::Vec2 p) const;
  bool gridPopping() const;
  bool anyGridOpen() const;
  // Nothing that must stay out of a photo is up: no grid, no dark overlay, no dialog.
  bool photoClear() const;
  // Home or the next patient has been pressed: another screen is on its way in.
  bool leaving() const;

  void finishWardrobe();
  void closeGreatJob();
  void cameraShot();
  void nextPatient();

  game::StarFlyBackLook flyLook() const;

  engine::Sprite* head = nullptr;
  float headTilt = 10;

  engine::Sprite* shirt = nullptr;
  engine::Sprite* hat = nullptr;
  engine::Sprite* glasses = nullptr;
  engine::Sprite* neckBand = nullptr;
  engine::Sprite* darkOverlay = nullptr;
  Category shirts, glassesSet, hats, bands;
  engine::ParticleSystem* dressBurst = nullptr;

  engine::Sprite* cameraButton = nullptr;
  engine::Sprite* paintButton = nullptr;
  engine::Sprite* nextPatientButton = nullptr;
  engine::Sprite* orbitRing = nullptr;
  engine::Sprite* orbitPoint = nullptr;
  engine::ParticleSystem* orbitSparkle = nullptr;
  engine::Sprite* watermark = nullptr;
  engine::Sprite* flash = nullptr;
  game::StarCounter starCounter;
  engine::Sprite* greatJobDialog = nullptr;
  engine::Sprite* thanksButton = nullptr;
  engine::Sprite* dialogClose = nullptr;

  dressup::PaintingBoard board;

  bool finished = false;
};
