#pragma once
// The browser's sound engine: Web Audio plays the looped music and the effects, decoded by the browser
// from the files in the page's memory file system. Browsers start sound only after a user gesture, so
// the page's script opens its audio context on the first touch; what was asked before then waits (the
// music starts then, effects of the silent moment are dropped). Every call is also recorded, as by the
// recording engine, so logs read the same as on the desktop.
#include <set>
#include <string>

#include "engine/audio/AudioEngine.h"

namespace engine {

class WebAudioEngine : public RecordingAudioEngine {
 public:
  // Makes a fresh engine and installs it as AudioEngine::getInstance(); returns it (owned by the slot).
  static WebAudioEngine* install();

  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  void setBackgroundMusicVolume(float volume) override;

  unsigned playEffect(const std::string& path, bool loop = false) override;
  void stopEffect(unsigned id) override;
  void setEffectsVolume(float volume) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;

 private:
  std::string resolve(const std::string& path);
  std::set<std::string> reported_;
};

}  // namespace engine
