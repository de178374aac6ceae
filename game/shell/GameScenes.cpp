#include "engine/scene/SceneRegistry.h"
#include "game/frontend/MenuScene.h"
#include "game/frontend/SelectionScene.h"
#include "game/frontend/StoryDialogueScene.h"
#include "game/shell/SceneFlow.h"
#include "game/shell/SplashScene.h"

// One line per screen class: the runner's --scene, the story hub's stage table and every switchTo()
// find screens here.
namespace game {

void registerGameScenes() {
  auto& r = engine::SceneRegistry::getInstance();
  r.add("SplashScene", &SplashScene::scene);
  r.add("MenuScene", &MenuScene::scene);
  r.add("SelectionScene", &SelectionScene::scene);
  r.add("StoryDialogueScene", &StoryDialogueScene::scene);
}

}  // namespace game
