#pragma once
// One-shot (or endless) frame animations from sprite-sheet frames named by a pattern such as
// "scissor big_%d.png": frame i of n gets i in its first "%d" and n in a second one, if any.
#include <string>

#include "engine/actions/Actions.h"

namespace kit {

class FrameAnimation {
 public:
  // Frames 1..count, `delay` seconds each; `restore` brings the sprite's own frame back at the end.
  // The sheet must already be in the frame cache; frames it lacks are left out.
  static engine::Animate* make(int count, const std::string& format, float delay, bool restore);
  // The same frames played for ever; with `restore` each round ends on the sprite's own frame.
  static engine::RepeatForever* forever(int count, const std::string& format, float delay, bool restore = false);
  // The frame name for (i, count). Only "%d" is a field ("%%" is a percent sign); everything else is
  // copied as it stands, so a pattern can never read arguments that are not there.
  static std::string frameName(const std::string& format, int i, int count);
};

}  // namespace kit
