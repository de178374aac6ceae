/*
 * Looks up a sound effect by patient number and plays it through the shared audio engine, keeping
 * no state of its own.
 */
#include "game/stages/kit/PatientVoice.h"

#include "engine/audio/AudioEngine.h"

namespace kit {

std::string PatientVoice::soundFor(int character) {
  static const char* const voices[7] = {
      "sounds/cat.mp3",                      // Trixie
      "sounds/cat.mp3",                      // Luna
      "sounds/small dog_normal sound.mp3",   // Buddy
      "sounds/big dog_normal sound.mp3",     // Max
      "sounds/grinch_aa.mp3",                // Sandy
      "sounds/pony_selection sound.mp3",     // Lola
      "sounds/grinch_aa.mp3",                // Sammy
  };
  // This check has to come before the lookup: patient 7 reads index 6, the last entry, and 8 would
  // read past the end.
  if (character < 1 || character > 7) return "";
  return voices[character - 1];
}

void PatientVoice::play(int character) {
  const std::string sound = soundFor(character);
  if (!sound.empty()) engine::AudioEngine::getInstance().playEffect(sound);
}

}  // namespace kit
