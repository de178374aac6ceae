#pragma once
// The runner's JSON picture of the game: scene, node tree, settings, sound calls and host calls.
#include <functional>
#include <string>

namespace app {

std::string dumpJson(const std::function<std::string()>& hostCallsJson);
// Writes through a temporary file and a rename, so a reader never sees half a file.
bool writeTextFile(const std::string& path, const std::string& text);

}  // namespace app
