#pragma once
// Each patient's own voice.
#include <string>

namespace kit {

class PatientVoice {
 public:
  // The effect for patient 1..7; empty for any other number.
  static std::string soundFor(int character);
  // Plays it (nothing for an unknown patient).
  static void play(int character);
};

}  // namespace kit
