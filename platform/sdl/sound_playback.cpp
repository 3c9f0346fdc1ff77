#include "platform/sdl/sound_playback.h"

#include <algorithm>
#include <set>
#include <vector>

#include "platform/sdl/sound_device.h"

namespace engine {

int SoundPlayback::channelOf(VoiceId voice) const {
  auto found = channels_.find(voice);
  return found == channels_.end() ? -1 : found->second.channel;
}

int SoundPlayback::soundingOf(const std::string& file) const {
  int sounding = 0;
  for (const auto& [id, playing] : channels_) sounding += playing.file == file && device_.playing(playing.channel);
  return sounding;
}

void SoundPlayback::start(const VoiceInfo& voice) {
  if (!voice.loop && soundingOf(voice.file) >= kMaxSoundingPerFile) return;
  const int channel = device_.play(voice.file, voice.gain, voice.loop, voice.pan);
  if (channel < 0) return;
  // a channel that ran out by itself may have been handed to this voice:
  // the old voice must not stop it later
  std::erase_if(channels_, [channel](const auto& entry) { return entry.second.channel == channel; });
  channels_[voice.id] = {voice.file, channel, voice.gain, voice.loop};
}

void SoundPlayback::stop(VoiceId voice) {
  auto found = channels_.find(voice);
  if (found == channels_.end()) return;
  device_.stop(found->second.channel);
  channels_.erase(found);
}

void SoundPlayback::afterFrame(AudioMixer& mixer) {
  mixer.keepEvents(true);
  const std::vector<AudioEvent> events = mixer.drainEvents();
  std::set<VoiceId> stopped;
  for (const AudioEvent& event : events)
    if (event.kind == AudioEvent::Kind::Stopped) stopped.insert(event.voice.id);
  for (const AudioEvent& event : events) {
    const VoiceInfo& voice = event.voice;
    if (event.kind == AudioEvent::Kind::Started) {
      // started and ended within one frame: a one-shot shorter than a frame
      // still sounds (and ends by itself), anything else was cut off at once
      if (stopped.count(voice.id) && !voice.oneShot) continue;
      start(voice);
      if (stopped.count(voice.id)) channels_.erase(voice.id);
    } else {
      stop(voice.id);
    }
  }
  // gains follow the mixer and the sources; a loop switched on after its
  // channel ran out starts the sound again
  for (const VoiceInfo& voice : mixer.activeVoices()) {
    auto found = channels_.find(voice.id);
    if (found == channels_.end()) {
      if (voice.loop) start(voice);
      continue;
    }
    Playing& playing = found->second;
    if (playing.gain != voice.gain) {
      device_.setVolume(playing.channel, voice.gain);
      playing.gain = voice.gain;
    }
    if (voice.loop && !device_.playing(playing.channel)) {
      channels_.erase(found);
      start(voice);
    }
  }
}

}  // namespace engine
