// Screens put together from the generated pictures, for looking at the art in place.
#pragma once

#include <string>
#include <vector>

namespace gen {

struct Node {
    std::string pic;  // picture path, or "sheet.plist#frame"
    double x = 0, y = 0;
    int z = 0;
    double ax = 0.5, ay = 0.5;
    double sx = 1, sy = 1;
    double rot = 0;  // degrees, clockwise like the engine
    bool flipX = false, flipY = false;
    double opacity = 1;
    bool visible = true;
    std::vector<Node> kids;
};

struct PreviewScene {
    std::string name;
    std::vector<Node> nodes;
};

std::vector<PreviewScene> previewScenes();

}  // namespace gen
