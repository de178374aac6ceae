// Writes one table entry to disk in the formats the engine's loaders read.
#pragma once

#include "assets.h"

#include <string>
#include <vector>

namespace gen {

struct ManifestEntry {
    std::string path;
    int w = 0, h = 0;
};

// Writes the entry's file(s) under root and returns what was written.
std::vector<ManifestEntry> emit(const Asset& a, const std::string& root);

}  // namespace gen
