/*
 * Fills the engine's scene registry with a class name and a scene() function for each screen, so
 * that other code can open a screen from a string. switchTo looks the name up and shows the scene
 * it gets back; stageSceneClass supplies the names of the stage screens. Registration has to come
 * before the first switchTo, or that call only logs a warning and stays on the running scene.
 */
#include "engine/scene/SceneRegistry.h"
#include "game/frontend/MenuScene.h"
#include "game/frontend/SelectionScene.h"
#include "game/frontend/StoryDialogueScene.h"
#include "game/minigames/CarRacingMiniGame.h"
#include "game/minigames/FruitsMiniGame.h"
#include "game/minigames/HammerMiniGame.h"
#include "game/minigames/MinigamesDialogueScene.h"
#include "game/minigames/PopBaloonMiniGame.h"
#include "game/shell/SceneFlow.h"
#include "game/shell/SplashScene.h"
#include "game/stages/bath/BathScene.h"
#include "game/stages/care/CareScene.h"
#include "game/stages/care/LunaCareScene.h"
#include "game/stages/care/PandaCareScene.h"
#include "game/stages/care/PoneyCareScene.h"
#include "game/stages/care/PugDogCareScene.h"
#include "game/stages/care/SmallDogCareScene.h"
#include "game/stages/care/TurtleCareScene.h"
#include "game/stages/care/XraySkeleton.h"
#include "game/stages/cleaning/CleaningScene.h"
#include "game/stages/cleaning/LunaCleaningScene.h"
#include "game/stages/cleaning/PandaCleaningScene.h"
#include "game/stages/cleaning/PoneyCleaningScene.h"
#include "game/stages/cleaning/PugDogCleaningScene.h"
#include "game/stages/cleaning/SmallDogCleaningScene.h"
#include "game/stages/cleaning/TurtleCleaningScene.h"
#include "game/stages/dressup/DressupScene.h"

// One line per screen class: the runner's --scene, the story hub's stage table and every switchTo()
// find screens here.
namespace game {

void registerGameScenes() {
  auto& r = engine::SceneRegistry::getInstance();
  r.add("SplashScene", &SplashScene::scene);
  // The name SplashScene::changeScene asks for; without this line the game would stay on the
  // splash picture.
  r.add("MenuScene", &MenuScene::scene);
  r.add("SelectionScene", &SelectionScene::scene);
  r.add("StoryDialogueScene", &StoryDialogueScene::scene);
  // The seven cleaning names here and the seven care names below must match rows 1 and 3 of the
  // table in stageSceneClass letter for letter. A misspelt name still compiles and shows up only
  // when the switch is refused.
  r.add("CleaningScene", &CleaningScene::scene);
  r.add("LunaCleaningScene", &LunaCleaningScene::scene);
  r.add("SmallDogCleaningScene", &SmallDogCleaningScene::scene);
  r.add("PugDogCleaningScene", &PugDogCleaningScene::scene);
  r.add("TurtleCleaningScene", &TurtleCleaningScene::scene);
  r.add("PoneyCleaningScene", &PoneyCleaningScene::scene);
  r.add("PandaCleaningScene", &PandaCleaningScene::scene);
  r.add("CareScene", &CareScene::scene);
  r.add("LunaCareScene", &LunaCareScene::scene);
  r.add("SmallDogCareScene", &SmallDogCareScene::scene);
  r.add("PugDogCareScene", &PugDogCareScene::scene);
  r.add("TurtleCareScene", &TurtleCareScene::scene);
  r.add("PoneyCareScene", &PoneyCareScene::scene);
  r.add("PandaCareScene", &PandaCareScene::scene);
  r.add("XraySkeleton", &XraySkeleton::scene);
  // DressupScene and BathScene each serve all seven patients, so one line apiece covers a whole
  // row of the stage table.
  r.add("DressupScene", &DressupScene::scene);
  r.add("BathScene", &BathScene::scene);
  r.add("MinigamesDialogueScene", &MinigamesDialogueScene::scene);
  r.add("PopBaloonMiniGame", &PopBaloonMiniGame::scene);
  r.add("CarRacingMiniGame", &CarRacingMiniGame::scene);
  r.add("FruitsMiniGame", &FruitsMiniGame::scene);
  r.add("HammerMiniGame", &HammerMiniGame::scene);
}

}  // namespace game
