/*
 * Handles each sound request in two steps: the recording base class takes the call first, then the
 * matching page function acts on it. The base comes first because it supplies the effect ids and
 * the stored volumes that are passed on to the page. New music and effects also go through
 * resolve, which turns a name into a full path or an empty string, and an empty path is never sent
 * to the page.
 */
#include "engine/backends/web/WebAudioEngine.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/resources/FileUtils.h"

// The page's half, in snugglo-lib.js.
extern "C" {
// The path pointers come from strings local to the caller, so they are good only during the call.
void snugglo_audio_music(const char* path, int loop);
void snugglo_audio_music_stop();
void snugglo_audio_music_pause(int paused);
void snugglo_audio_music_volume(double volume);
void snugglo_audio_effect(unsigned id, const char* path, int loop);
void snugglo_audio_effect_stop(unsigned id);
void snugglo_audio_effects_volume(double volume);
void snugglo_audio_effects_stop_all();
void snugglo_audio_effects_pause(int paused);
}

namespace engine {

WebAudioEngine* WebAudioEngine::install() {
  auto engine = std::make_unique<WebAudioEngine>();
  // Taken before the move, which leaves the unique_ptr empty.
  WebAudioEngine* raw = engine.get();
  AudioEngine::setInstance(std::move(engine));
  return raw;
}

std::string WebAudioEngine::resolve(const std::string& path) {
  // The lookup runs on every call, even for a name already reported, so a file that appears later
  // is still found. Only the warning is limited to once.
  std::string full = FileUtils::getInstance().fullPathForFilename(path);
  // Logged once per file, so a missing sound played every frame is not a flood.
  if (full.empty() && reported_.insert(path).second) logWarn("audio: sound file not found: %s", path.c_str());
  return full;
}

void WebAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
  RecordingAudioEngine::playBackgroundMusic(path, loop);
  const std::string full = resolve(path);
  // A missing track silences the page, so the previous music does not play on in its place.
  if (full.empty()) snugglo_audio_music_stop();
  else snugglo_audio_music(full.c_str(), loop ? 1 : 0);
}

void WebAudioEngine::stopBackgroundMusic() {
  RecordingAudioEngine::stopBackgroundMusic();
  snugglo_audio_music_stop();
}

void WebAudioEngine::pauseBackgroundMusic() {
  RecordingAudioEngine::pauseBackgroundMusic();
  snugglo_audio_music_pause(1);
}

void WebAudioEngine::resumeBackgroundMusic() {
  RecordingAudioEngine::resumeBackgroundMusic();
  snugglo_audio_music_pause(0);
}

void WebAudioEngine::setBackgroundMusicVolume(float volume) {
  RecordingAudioEngine::setBackgroundMusicVolume(volume);
  // The volume is read back from the base, so the page gets the value the recorder kept rather
  // than the raw argument.
  snugglo_audio_music_volume(getBackgroundMusicVolume());
}

unsigned WebAudioEngine::playEffect(const std::string& path, bool loop) {
  // The id comes from the recorder, so the caller gets one even when the file is missing and the
  // page was never told of it.
  const unsigned id = RecordingAudioEngine::playEffect(path, loop);
  const std::string full = resolve(path);
  if (!full.empty()) snugglo_audio_effect(id, full.c_str(), loop ? 1 : 0);
  return id;
}

void WebAudioEngine::stopEffect(unsigned id) {
  RecordingAudioEngine::stopEffect(id);
  snugglo_audio_effect_stop(id);
}

void WebAudioEngine::setEffectsVolume(float volume) {
  RecordingAudioEngine::setEffectsVolume(volume);
  snugglo_audio_effects_volume(getEffectsVolume());
}

void WebAudioEngine::stopAllEffects() {
  RecordingAudioEngine::stopAllEffects();
  snugglo_audio_effects_stop_all();
}

void WebAudioEngine::pauseAllEffects() {
  RecordingAudioEngine::pauseAllEffects();
  snugglo_audio_effects_pause(1);
}

void WebAudioEngine::resumeAllEffects() {
  RecordingAudioEngine::resumeAllEffects();
  snugglo_audio_effects_pause(0);
}

}  // namespace engine
