#pragma once

#include <string>
#include <string_view>

#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace engine {

struct AudioSourceDef {
  /// Name in the clip library; empty: no clip.
  std::string clip = {};
  /// 0 to 1.
  float volume = 1.0f;
  bool loop = false;
  /// Play the clip each time the source is switched on.
  bool playOnAwake = false;
  MixerGroup group = MixerGroup::Sfx;
  /// Playback speed; a clip at pitch 2 lasts half as long. At least 0.01.
  float pitch = 1.0f;
  bool mute = false;
  /// Stereo position: -1 fully left, 0 centred, 1 fully right.
  float pan = 0.0f;
};

/// Plays clips through the world's mixer: one main voice (play, stop,
/// isPlaying) and any number of one-shots beside it. A source that is
/// switched off, or whose object is hidden, plays nothing: switching it off
/// stops its voices, and so does its removal. A clip missing from the
/// library is reported once per name and stays silent.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioSourceDef def);

  /// A different clip stops the main voice; the next play() starts the new one.
  void setClip(std::string name);
  /// Empty when the source has no clip.
  const std::string& clip() const { return def_.clip; }

  /// Starts the clip on the main voice from its beginning, stopping the main
  /// voice if it plays. No clip: nothing happens.
  void play();
  /// Plays a clip once beside whatever plays; one-shots never cut each other
  /// or the main voice. volumeScale is kept within 0 to 1.
  void playOneShot(std::string_view clipName, float volumeScale = 1.0f);
  /// Stops the main voice and every one-shot of this source.
  void stop();
  /// Whether the main voice plays (one-shots do not count).
  bool isPlaying() const;

  float volume() const { return def_.volume; }
  /// Kept within 0 to 1; applies at once to the voices playing.
  void setVolume(float volume);
  bool loop() const { return def_.loop; }
  /// Applies to the main voice at once: switched off, its current pass is the last.
  void setLoop(bool loop);
  bool mute() const { return def_.mute; }
  /// A muted source plays on at gain 0.
  void setMute(bool mute) { def_.mute = mute; }
  float pitch() const { return def_.pitch; }
  /// Takes effect at the next play.
  void setPitch(float pitch);
  MixerGroup group() const { return def_.group; }
  void setGroup(MixerGroup group) { def_.group = group; }
  float pan() const { return def_.pan; }
  /// Kept within -1 to 1 (NaN: centred); a voice keeps the position it started with.
  void setPan(float pan);
  bool playOnAwake() const { return def_.playOnAwake; }
  void setPlayOnAwake(bool on) { def_.playOnAwake = on; }

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  bool canPlay() const;
  void stopAll();

  AudioSourceDef def_;
  VoiceId main_ = 0;  // 0: no main voice started
  bool hasVoices_ = false;
};

}  // namespace engine
