#pragma once
// JSON text for the runner's dumps and the host's call records.
#include <string>

namespace engine {

// A quoted JSON string. The text is read as UTF-8; malformed bytes become U+FFFD, so the output is
// always valid JSON.
std::string jsonString(const std::string& s);

}  // namespace engine
