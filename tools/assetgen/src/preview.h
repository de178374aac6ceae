// Overview pages for looking at the art: every picture on a labelled tile, and
// whole screens put together from the pictures at their places in the layout.
#pragma once

#include "assets.h"

#include <string>

namespace gen {

// Writes contact-sheet pages and scene previews into outDir. filter, when not
// empty, keeps only the pictures whose path contains it.
int writeContactSheets(const Registry& reg, const std::string& outDir, const std::string& filter);

}  // namespace gen
