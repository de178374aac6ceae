#pragma once
// The desktop sound engine: SDL2_mixer plays the background music (MP3, looped or once) and the short
// effects (MP3 or WAV, cached by file). Every call is still recorded, as by the recording engine, so the
// runner and the logs see the same calls whether a sound device exists or not.
//
// Without a sound device (CI, a server, SDL_AUDIODRIVER pointing at nothing) it logs one line and only
// records: the game runs on, silent.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"

struct _Mix_Music;
struct Mix_Chunk;

namespace engine {

class SdlAudioEngine : public RecordingAudioEngine {
 public:
  // Opens the default sound device (initialising SDL's audio part). `live()` tells whether it worked.
  SdlAudioEngine();
  ~SdlAudioEngine() override;
  SdlAudioEngine(const SdlAudioEngine&) = delete;
  SdlAudioEngine& operator=(const SdlAudioEngine&) = delete;

  // Makes a fresh engine and installs it as AudioEngine::getInstance(); returns it (owned by the slot).
  static SdlAudioEngine* install();

  bool live() const { return live_; }
  // Stops every sound, frees them and closes the device; afterwards the engine only records. Called by
  // the window backend before SDL shuts down, so a later destruction touches no SDL state.
  void shutdown();

  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override;
  void setBackgroundMusicVolume(float volume) override;

  unsigned playEffect(const std::string& path, bool loop = false) override;
  void stopEffect(unsigned id) override;
  void setEffectsVolume(float volume) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;

  // The mixer channel an effect id is still playing on, or -1 (finished, stopped, never played).
  int channelOf(unsigned id) const;
  // Whether that effect's channel is paused.
  bool isEffectPaused(unsigned id) const;

 private:
  std::string resolve(const std::string& path);
  Mix_Chunk* chunkFor(const std::string& path);
  void freeMusic();
  // Logs `what` once per file, so a missing sound played every frame is not a flood.
  void reportOnce(const std::string& path, const std::string& what);

  bool live_ = false;
  bool ownsAudioSubsystem_ = false;
  _Mix_Music* music_ = nullptr;
  std::string musicFile_;  // resolved path of `music_`
  std::map<std::string, Mix_Chunk*> chunks_;  // by resolved path; null when the file would not load
  std::vector<unsigned> channelOwner_;        // effect id last started on each channel
  std::set<std::string> reported_;
};

}  // namespace engine
