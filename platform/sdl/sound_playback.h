#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/audio/audio_mixer.h"

namespace engine {

class SoundDevice;

/// Makes the world's mixer heard: after each frame it drains the mixer's
/// start and stop events onto device channels and keeps each channel's
/// volume on its voice's gain. Pitch is not played (the mixer library has
/// none); a voice keeps its channel until the model ends it.
///
/// A sound asked for again and again in quick succession (one a frame, as a
/// queue of requests is worked off) is heard at most kMaxSoundingPerFile
/// times over: the others stay silent rather than pile up into a roar that
/// no gain keeps below full scale. A looping voice that found every channel
/// busy gets the next one that frees.
class SoundPlayback {
 public:
  static constexpr int kMaxSoundingPerFile = 3;

  explicit SoundPlayback(SoundDevice& device) : device_(device) {}

  void afterFrame(AudioMixer& mixer);
  /// Voices now on a device channel.
  std::size_t voicesPlaying() const { return channels_.size(); }
  /// The device channel of a voice; -1 when it has none.
  int channelOf(VoiceId voice) const;

 private:
  struct Playing {
    std::string file;
    int channel = -1;
    float gain = 0.0f;
    bool loop = false;
  };
  void start(const VoiceInfo& voice);
  void stop(VoiceId voice);
  int soundingOf(const std::string& file) const;

  SoundDevice& device_;
  std::map<VoiceId, Playing> channels_;
};

}  // namespace engine
