#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/clip_library.h"
#include "engine/core/life.h"
#include "engine/core/module.h"

namespace engine {

class AudioSource;
class World;

/// Music and SFX both feed Master.
enum class MixerGroup { Master, Music, Sfx };
/// "Master", "Music" or "SFX".
std::string_view mixerGroupName(MixerGroup group);

/// 10^(dB/20), 0 at -80 dB and below, and at most 1: 0 dB is full volume and
/// the mixer never boosts. NaN is silent.
float decibelsToGain(float decibels);

using VoiceId = std::uint64_t;

/// One play request, kept in order for tests and logs.
struct PlayRecord {
  /// Game (scaled) seconds since the world started.
  double time = 0.0;
  std::uint64_t frame = 0;
  /// Name of the source's object. Both names are the mixer's own copies,
  /// kept as long as it lives: a play makes no copy of its own.
  std::string_view source;
  std::string_view clip;
  bool oneShot = false;
  /// Source volume × one-shot scale when the play started, before mute and mixer.
  float volume = 0.0f;
  /// The clip is not in the library: nothing sounded (voice is 0).
  bool missing = false;
  VoiceId voice = 0;
};

/// A sound that is playing, as the backend should play it.
struct VoiceInfo {
  /// Unique for the life of the mixer, in start order.
  VoiceId id = 0;
  std::string clip;
  /// Path of the sound file; may name a file that is absent.
  std::string file;
  /// Source volume × one-shot scale × group gain × master gain; 0 while the
  /// source is muted.
  float gain = 0.0f;
  float pitch = 1.0f;
  /// -1 left to 1 right, as the source stood when the voice started.
  float pan = 0.0f;
  bool loop = false;
  bool oneShot = false;
  MixerGroup group = MixerGroup::Sfx;
};

struct AudioEvent {
  enum class Kind { Started, Stopped };
  Kind kind = Kind::Started;
  /// The voice as it was when the event happened.
  VoiceInfo voice;
};

/// The world's mixer: the clip library, the groups and their exposed
/// parameters "MusicVolume" (Music) and "SFXVolume" (SFX) in decibels, every
/// voice that plays and the record of every play. It only models sound; a
/// backend makes it heard by draining the start and stop events after each
/// frame and reading gains and loop flags from activeVoices(), which may
/// change while a voice plays.
///
/// Voices run on unscaled time: a sound keeps playing while the game is
/// frozen at time scale 0. A voice that does not loop ends after its clip's
/// length divided by its pitch.
class AudioMixer : public Module {
 public:
  /// The world's mixer, added on first use.
  static AudioMixer& of(World& world);
  explicit AudioMixer(World& world);

  ClipLibrary& clips() { return clips_; }
  const ClipLibrary& clips() const { return clips_; }
  /// ClipLibrary::loadIndex with the world's log.
  bool loadClips(const std::filesystem::path& folder);

  /// False, changing nothing, for a name that is not exposed or a NaN value.
  /// The value is kept as given (-80 stays -80, a boost above 0 reads back
  /// as set but plays at full volume).
  bool setFloat(std::string_view name, float decibels);
  bool getFloat(std::string_view name, float& decibels) const;
  /// The linear gain the group applies, Master's included.
  float groupGain(MixerGroup group) const;
  /// Master's linear gain, 0 to 1 (1 at start): the headroom under every
  /// sound, so that many at once stay below full scale. NaN changes nothing.
  void setMasterGain(float gain);
  float masterGain() const { return masterGain_; }

  /// The plays in order: the latest kPlaysKept at least, so a long run's history stays bounded.
  const std::vector<PlayRecord>& plays() const { return plays_; }
  static constexpr std::size_t kPlaysKept = 8192;
  /// Plays of the clip, on objects of that name when source is not empty.
  std::size_t playCount(std::string_view clip, std::string_view source = {}) const;
  void clearPlays() { plays_.clear(); }

  /// The voices playing now, in start order.
  std::vector<VoiceInfo> activeVoices() const;
  /// Events are kept only while this is on (the backend switches it on), so
  /// a headless run without a backend does not pile them up.
  void keepEvents(bool keep);
  /// Start and stop events since the last drain, in order. A voice that
  /// started and ended between two drains appears in both.
  std::vector<AudioEvent> drainEvents();

  /// Ends the voices whose clip has run out.
  void onEndOfFrame(World& world) override;

 private:
  friend class AudioSource;

  struct Voice {
    VoiceId id = 0;
    Ref<AudioSource> source;
    const AudioSource* owner = nullptr;  // identity only; may be gone
    ClipInfo clip;
    float scale = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;
    bool oneShot = false;
    double start = 0.0;  // unscaled seconds
    double end = 0.0;    // unscaled seconds; infinity while looping
  };

  /// Starts a voice of the source and records the play; 0 when the clip is missing.
  VoiceId startVoice(AudioSource& source, std::string_view clipName, bool oneShot, float scale);
  void stopVoice(VoiceId id);
  void stopVoicesOf(const AudioSource& source);
  bool voicePlaying(VoiceId id) const;
  /// Looping on: plays on until stopped. Off: the pass under way is the last.
  void setVoiceLoop(VoiceId id, bool loop);

  double now() const;
  bool ended(const Voice& voice) const;
  VoiceInfo describe(const Voice& voice) const;
  void emit(AudioEvent::Kind kind, const Voice& voice);
  void endFinished();
  /// The mixer's own copy of a name, made on its first use.
  std::string_view keptName(std::string_view name);

  World& world_;
  ClipLibrary clips_;
  float musicDecibels_ = 0.0f;
  float sfxDecibels_ = 0.0f;
  float masterGain_ = 1.0f;
  std::vector<Voice> voices_;  // in start order
  std::vector<PlayRecord> plays_;
  std::set<std::string, std::less<>> names_;
  // ended voices, whose clip names keep their storage for the next start
  std::vector<Voice> spareVoices_;
  std::vector<AudioEvent> events_;
  bool keepEvents_ = false;
  VoiceId nextVoice_ = 1;
};

}  // namespace engine
