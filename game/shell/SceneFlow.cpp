/*
 * Turns a stage and patient into a class name, and a class name into the running scene. The small
 * maker functions in between only describe a transition; nothing is built until switchTo has a new
 * scene to wrap in it.
 */
#include "game/shell/SceneFlow.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneRegistry.h"
#include "engine/scene/Transition.h"

namespace game {

using namespace engine;

std::string stageSceneClass(int stageTag, int patient) {
  // Rows: stage tag 1 to 4; columns: patient 1 to 7.
  static const char* const table[4][7] = {
      {"CleaningScene", "LunaCleaningScene", "SmallDogCleaningScene", "PugDogCleaningScene", "TurtleCleaningScene",
       "PoneyCleaningScene", "PandaCleaningScene"},
      {"BathScene", "BathScene", "BathScene", "BathScene", "BathScene", "BathScene", "BathScene"},
      {"CareScene", "LunaCareScene", "SmallDogCareScene", "PugDogCareScene", "TurtleCareScene", "PoneyCareScene",
       "PandaCareScene"},
      {"DressupScene", "DressupScene", "DressupScene", "DressupScene", "DressupScene", "DressupScene", "DressupScene"},
  };
  // Checked before indexing, since tags and patients count from 1 and the array from 0: stage 3
  // with patient 2 reads table[2][1], LunaCareScene.
  if (stageTag < 1 || stageTag > 4 || patient < 1 || patient > 7) return "";
  return table[stageTag - 1][patient - 1];
}

TransitionMaker fade(float s) {
  // The duration is captured by value, because the maker is called after fade has returned.
  return [s](Scene* next) -> Scene* { return TransitionFade::create(s, next); };
}
TransitionMaker fadeWhite(float s) {
  return [s](Scene* next) -> Scene* { return TransitionFade::create(s, next, Color3B::white()); };
}
TransitionMaker slideInFromLeft(float s) {
  return [s](Scene* next) -> Scene* { return TransitionSlideInL::create(s, next); };
}
TransitionMaker slideInFromRight(float s) {
  return [s](Scene* next) -> Scene* { return TransitionSlideInR::create(s, next); };
}
TransitionMaker moveInFromLeft(float s) {
  return [s](Scene* next) -> Scene* { return TransitionMoveInL::create(s, next); };
}

bool switchTo(const std::string& className, const TransitionMaker& transition) {
  Scene* next = SceneRegistry::getInstance().create(className);
  // Leaves before the director is touched, so a failed lookup keeps the running scene intact.
  if (!next) {
    logWarn("scene %s is not part of this build yet; staying here", className.c_str());
    return false;
  }
  // An empty maker must not be called, so the bare scene is passed on instead, which makes a cut.
  Director::getInstance()->replaceScene(transition ? transition(next) : next);
  return true;
}

}  // namespace game
