#pragma once
// Where the game goes next: the stage table and switching to screens by class name. Screens are found
// through the scene registry, so a switch to a screen that is not built yet logs one line and stays.
#include <functional>
#include <string>

namespace engine {
class Scene;
}

namespace game {

// The stage scene class the story hub opens for (stage tag, patient); empty for any other pair.
std::string stageSceneClass(int stageTag, int patient);

// Wraps the new scene in a transition; empty: a cut.
using TransitionMaker = std::function<engine::Scene*(engine::Scene*)>;
TransitionMaker fade(float seconds);             // through black
TransitionMaker fadeWhite(float seconds);
TransitionMaker slideInFromLeft(float seconds);
TransitionMaker slideInFromRight(float seconds);
TransitionMaker moveInFromLeft(float seconds);

// Replaces the running scene with a new `className` screen; false (and a log line) when that screen
// does not exist in this build.
bool switchTo(const std::string& className, const TransitionMaker& transition = {});

// Registers every screen class of the game with the engine's scene registry.
void registerGameScenes();

}  // namespace game
