#pragma once
// The spiders of the cleaning stages: three hang on threads from above the top edge and drop and climb
// for ever, two crawl in rounds on the patient's back picture. All five join a PestSwarm.
#include <array>
#include <string>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "game/stages/kit/PestSwarm.h"

namespace kit {

struct SpiderLayout {
  bool hanging = true;             // false: only the two crawlers
  std::string listName = "spiders";
  int hangingZ = 1;                // the hanging ones, on the scene's layer
  int crawlerZ = 3;                // the crawling ones, on the back picture
  bool firstDropNextFrame = false;  // the first drop starts on the next frame rather than at once
  // The crawlers' rounds, in the back picture's space: a triangle, and back and forth.
  std::array<engine::Vec2, 3> crawler1{{{61.43f, 63.46f}, {200.39f, 170.36f}, {224.41f, 52.59f}}};
  std::array<engine::Vec2, 2> crawler2{{{71.26f, 449.79f}, {217.00f, 454.86f}}};
};

class HangingSpiders {
 public:
  // Adds "spiders.1".."spiders.3" (hanging) and "spiders.4", "spiders.5" (crawling) to `swarm`,
  // numbered on from what the swarm already holds.
  static void build(engine::Node* layer, engine::Node* back, engine::Size win, const SpiderLayout& layout,
                    PestSwarm& swarm);
  // Where a drop starts: x in the middle 70% of the width, 100 above the top edge; one draw.
  static engine::Vec2 startPoint(engine::Size win);
  // How low it goes (only y is used): the width, not the height, sets it; one draw.
  static engine::Vec2 endPoint(engine::Size win);
  // A fresh start and end, then down in 1 to 2.5 s and up in 2 to 5 s, and again: four draws.
  static void drop(engine::Node* spider, engine::Size win);
};

}  // namespace kit
