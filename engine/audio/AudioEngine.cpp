#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Director.h"

namespace engine {
namespace {
// A local static is built on first use, so the slot is ready however early it is asked for.
std::unique_ptr<AudioEngine>& slot() {
  static std::unique_ptr<AudioEngine> engine;
  return engine;
}
std::string num(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%g", static_cast<double>(v));
  return b;
}
}  // namespace

AudioEngine& AudioEngine::getInstance() {
  if (!slot()) slot() = std::make_unique<RecordingAudioEngine>();
  return *slot();
}

// Destroys the engine installed before, so references from getInstance() must not be kept across
// this call. After a null, the next getInstance() makes a new recording engine.
void AudioEngine::setInstance(std::unique_ptr<AudioEngine> engine) { slot() = std::move(engine); }

void RecordingAudioEngine::record(const std::string& method, const std::string& path, const std::string& arg) {
  calls_.push_back({Director::getInstance()->getTotalFrames(), method, path, arg});
}

void RecordingAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  record("playBackgroundMusic", path, loop ? "loop" : "once");
  musicPath_ = path;
  musicPlaying_ = true;
  musicPaused_ = false;
}
void RecordingAudioEngine::stopBackgroundMusic() {
  record("stopBackgroundMusic");
  musicPlaying_ = musicPaused_ = false;
}
void RecordingAudioEngine::pauseBackgroundMusic() {
  record("pauseBackgroundMusic");
  // Pausing with no music started leaves the flag alone.
  if (musicPlaying_) musicPaused_ = true;
}
void RecordingAudioEngine::resumeBackgroundMusic() {
  record("resumeBackgroundMusic");
  musicPaused_ = false;
}
void RecordingAudioEngine::setBackgroundMusicVolume(float v) {
  // Clamped before recording, so 1.5 is logged as "1".
  musicVolume_ = std::clamp(v, 0.0f, 1.0f);
  record("setBackgroundMusicVolume", "", num(musicVolume_));
}
unsigned RecordingAudioEngine::playEffect(const std::string& path, bool loop) {
  unsigned id = nextId_++;
  record("playEffect", path, loop ? "loop" : "once");
  // Only looping effects are tracked, as nothing here tells when a one-shot ends.
  if (loop) looping_.push_back(id);
  return id;
}
void RecordingAudioEngine::stopEffect(unsigned id) {
  record("stopEffect", "", std::to_string(id));
  std::erase(looping_, id);
}
void RecordingAudioEngine::setEffectsVolume(float v) {
  effectsVolume_ = std::clamp(v, 0.0f, 1.0f);
  record("setEffectsVolume", "", num(effectsVolume_));
}
void RecordingAudioEngine::stopAllEffects() {
  record("stopAllEffects");
  looping_.clear();
}
void RecordingAudioEngine::pauseAllEffects() {
  record("pauseAllEffects");
  effectsPaused_ = true;
}
void RecordingAudioEngine::resumeAllEffects() {
  record("resumeAllEffects");
  effectsPaused_ = false;
}

}  // namespace engine
