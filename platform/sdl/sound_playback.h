#pragma once

#include <cstdint>
#include <map>

#include "engine/audio/audio_mixer.h"

namespace engine {

class SoundDevice;

/// Makes the world's mixer heard: after each frame it drains the mixer's
/// start and stop events onto device channels and keeps each channel's
/// volume on its voice's gain. Pitch is not played (the mixer library has
/// none); a voice keeps its channel until the model ends it.
class SoundPlayback {
 public:
  explicit SoundPlayback(SoundDevice& device) : device_(device) {}

  void afterFrame(AudioMixer& mixer);
  /// Voices now on a device channel.
  std::size_t voicesPlaying() const { return channels_.size(); }
  /// The device channel of a voice; -1 when it has none.
  int channelOf(VoiceId voice) const;

 private:
  struct Playing {
    int channel = -1;
    float gain = 0.0f;
    bool loop = false;
  };
  void start(const VoiceInfo& voice);
  void stop(VoiceId voice);

  SoundDevice& device_;
  std::map<VoiceId, Playing> channels_;
};

}  // namespace engine
