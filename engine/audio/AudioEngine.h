#pragma once
// The game's sound interface: one looped background track and short effects. The backend installs the
// real implementation; without one, a recording engine that plays nothing stands in.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;
  static AudioEngine& getInstance();
  static void setInstance(std::unique_ptr<AudioEngine> engine);

  virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
  virtual void stopBackgroundMusic() = 0;
  virtual void pauseBackgroundMusic() = 0;
  virtual void resumeBackgroundMusic() = 0;
  virtual bool isBackgroundMusicPlaying() const = 0;
  virtual void setBackgroundMusicVolume(float volume) = 0;  // 0..1
  virtual float getBackgroundMusicVolume() const = 0;

  // Returns an id for stopEffect; 0 is never a valid id.
  virtual unsigned playEffect(const std::string& path, bool loop = false) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void setEffectsVolume(float volume) = 0;  // 0..1
  virtual float getEffectsVolume() const = 0;
  virtual void stopAllEffects() = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
};

// Keeps the state a real engine would have and records every call with the frame it happened in.
class RecordingAudioEngine : public AudioEngine {
 public:
  struct Call {
    unsigned long long frame;
    std::string method;
    std::string path;  // the sound file, where the call has one
    std::string arg;   // other argument (volume, loop flag, id)
  };

  void playBackgroundMusic(const std::string& path, bool loop) override;
  void stopBackgroundMusic() override;
  void pauseBackgroundMusic() override;
  void resumeBackgroundMusic() override;
  bool isBackgroundMusicPlaying() const override { return musicPlaying_ && !musicPaused_; }
  void setBackgroundMusicVolume(float v) override;
  float getBackgroundMusicVolume() const override { return musicVolume_; }
  unsigned playEffect(const std::string& path, bool loop = false) override;
  void stopEffect(unsigned id) override;
  void setEffectsVolume(float v) override;
  float getEffectsVolume() const override { return effectsVolume_; }
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;

  const std::vector<Call>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  const std::string& musicPath() const { return musicPath_; }
  bool isMusicPaused() const { return musicPaused_; }
  bool effectsPaused() const { return effectsPaused_; }
  size_t loopingEffects() const { return looping_.size(); }

 protected:
  void record(const std::string& method, const std::string& path = "", const std::string& arg = "");

 private:
  std::vector<Call> calls_;
  std::string musicPath_;
  bool musicPlaying_ = false, musicPaused_ = false, effectsPaused_ = false;
  float musicVolume_ = 1, effectsVolume_ = 1;
  unsigned nextId_ = 1;
  std::vector<unsigned> looping_;
};

}  // namespace engine
