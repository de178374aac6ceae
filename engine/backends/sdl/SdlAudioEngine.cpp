#include "engine/backends/sdl/SdlAudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

namespace engine {
namespace {

// Enough for the busiest scene (tool sounds over looping shower and dryer) with room to spare.
constexpr int kChannels = 32;

int mixerVolume(float v) { return static_cast<int>(std::lround(v * MIX_MAX_VOLUME)); }

// Set by the mixer (from its own thread) when the music ends by itself or is halted. The mixer's own
// "is playing" answers no for a moment after an MP3 starts, so the engine keeps its own account.
std::atomic<bool> g_musicEnded{true};
void onMusicEnded() { g_musicEnded = true; }

}  // namespace

SdlAudioEngine::SdlAudioEngine() {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      logWarn("audio: no sound device (%s); sounds are not played", SDL_GetError());
      return;
    }
    ownsAudioSubsystem_ = true;
  }
  // MP3 through the mixer's decoder; WAV needs no extra decoder.
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
    logWarn("audio: no MP3 decoder (%s); MP3 sounds will not load", Mix_GetError());
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logWarn("audio: no sound device (%s); sounds are not played", Mix_GetError());
    Mix_Quit();
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudioSubsystem_ = false;
    return;
  }
  live_ = true;
  Mix_AllocateChannels(kChannels);
  channelOwner_.assign(kChannels, 0);
  Mix_Volume(-1, mixerVolume(getEffectsVolume()));
  Mix_VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
  Mix_HookMusicFinished(onMusicEnded);
}

SdlAudioEngine::~SdlAudioEngine() { shutdown(); }

SdlAudioEngine* SdlAudioEngine::install() {
  auto engine = std::make_unique<SdlAudioEngine>();
  SdlAudioEngine* raw = engine.get();
  AudioEngine::setInstance(std::move(engine));
  return raw;
}

void SdlAudioEngine::shutdown() {
  if (!live_) return;
  Mix_HookMusicFinished(nullptr);
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  g_musicEnded = true;
  freeMusic();
  for (auto& [path, chunk] : chunks_)
    if (chunk) Mix_FreeChunk(chunk);
  chunks_.clear();
  channelOwner_.clear();
  Mix_CloseAudio();
  Mix_Quit();
  if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ownsAudioSubsystem_ = false;
  live_ = false;
}

void SdlAudioEngine::reportOnce(const std::string& path, const std::string& what) {
  if (reported_.insert(path).second) logWarn("audio: %s \"%s\"", what.c_str(), path.c_str());
}

std::string SdlAudioEngine::resolve(const std::string& path) {
  std::string full = FileUtils::getInstance().fullPathForFilename(path);
  if (full.empty()) reportOnce(path, "sound file not found:");
  return full;
}

Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& path) {
  std::string full = resolve(path);
  if (full.empty()) return nullptr;
  auto it = chunks_.find(full);
  if (it != chunks_.end()) return it->second;
  Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
  if (!chunk) reportOnce(path, std::string("cannot decode (") + Mix_GetError() + "):");
  chunks_.emplace(full, chunk);  // a file that fails once is not read again
  return chunk;
}

void SdlAudioEngine::freeMusic() {
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  musicFile_.clear();
}

// ---------------------------------------------------------------- music

void SdlAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  RecordingAudioEngine::playBackgroundMusic(path, loop);
  if (!live_) return;
  Mix_HaltMusic();
  std::string full = resolve(path);
  if (full.empty()) {
    freeMusic();
    return;
  }
  if (full != musicFile_) {
    freeMusic();
    music_ = Mix_LoadMUS(full.c_str());
    if (!music_) {
      reportOnce(path, std::string("cannot decode (") + Mix_GetError() + "):");
      return;
    }
    musicFile_ = full;
  }
  Mix_VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
  g_musicEnded = false;
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
    g_musicEnded = true;
    logWarn("audio: cannot play music: %s", Mix_GetError());
  }
}

void SdlAudioEngine::stopBackgroundMusic() {
  RecordingAudioEngine::stopBackgroundMusic();
  if (live_) Mix_HaltMusic();
}

void SdlAudioEngine::pauseBackgroundMusic() {
  RecordingAudioEngine::pauseBackgroundMusic();
  if (live_) Mix_PauseMusic();
}

void SdlAudioEngine::resumeBackgroundMusic() {
  RecordingAudioEngine::resumeBackgroundMusic();
  if (live_) Mix_ResumeMusic();
}

bool SdlAudioEngine::isBackgroundMusicPlaying() const {
  // Started and not paused, unless the file would not play or a track played once has ended.
  if (!live_) return RecordingAudioEngine::isBackgroundMusicPlaying();
  return RecordingAudioEngine::isBackgroundMusicPlaying() && music_ && !g_musicEnded;
}

void SdlAudioEngine::setBackgroundMusicVolume(float volume) {
  RecordingAudioEngine::setBackgroundMusicVolume(volume);
  if (live_) Mix_VolumeMusic(mixerVolume(getBackgroundMusicVolume()));
}

// ---------------------------------------------------------------- effects

unsigned SdlAudioEngine::playEffect(const std::string& path, bool loop) {
  const unsigned id = RecordingAudioEngine::playEffect(path, loop);
  if (!live_) return id;
  Mix_Chunk* chunk = chunkFor(path);
  if (!chunk) return id;
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0) {
    logDebug("audio: no free channel for \"%s\"", path.c_str());
    return id;
  }
  if (static_cast<size_t>(channel) < channelOwner_.size()) channelOwner_[static_cast<size_t>(channel)] = id;
  return id;
}

int SdlAudioEngine::channelOf(unsigned id) const {
  if (!live_ || id == 0) return -1;
  // A channel is reused once its effect ends, so the owner check keeps a stale id from stopping a newer
  // effect that happens to sit on the same channel.
  for (size_t c = 0; c < channelOwner_.size(); ++c)
    if (channelOwner_[c] == id && Mix_Playing(static_cast<int>(c))) return static_cast<int>(c);
  return -1;
}

bool SdlAudioEngine::isEffectPaused(unsigned id) const {
  const int c = channelOf(id);
  return c >= 0 && Mix_Paused(c);
}

void SdlAudioEngine::stopEffect(unsigned id) {
  RecordingAudioEngine::stopEffect(id);
  const int c = channelOf(id);
  if (c < 0) return;
  Mix_HaltChannel(c);
  channelOwner_[static_cast<size_t>(c)] = 0;
}

void SdlAudioEngine::setEffectsVolume(float volume) {
  RecordingAudioEngine::setEffectsVolume(volume);
  if (live_) Mix_Volume(-1, mixerVolume(getEffectsVolume()));
}

void SdlAudioEngine::stopAllEffects() {
  RecordingAudioEngine::stopAllEffects();
  if (!live_) return;
  Mix_HaltChannel(-1);
  std::fill(channelOwner_.begin(), channelOwner_.end(), 0u);
}

void SdlAudioEngine::pauseAllEffects() {
  RecordingAudioEngine::pauseAllEffects();
  if (live_) Mix_Pause(-1);
}

void SdlAudioEngine::resumeAllEffects() {
  RecordingAudioEngine::resumeAllEffects();
  if (live_) Mix_Resume(-1);
}

}  // namespace engine
