/*
 * Models which sounds play without making them heard: a play request becomes a record in plays_
 * and, when its clip is known, a voice with a start and end on the unscaled clock. Voices leave
 * voices_ when they are stopped, or through endFinished(), which runs at the end of a frame and
 * before a drain. Each start and end goes through emit(), which snapshots the voice while events
 * are kept. Gains are worked out on reading, from the source and its group as they then stand,
 * while pitch and pan are fixed at the start.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

constexpr float kSilentDecibels = -80.0f;
// The frame clock sums float steps in double; a clip due exactly at a frame
// boundary must end in that frame, as routines and delayed removals do.
constexpr double kDueSlack = 1e-6;
constexpr double kForever = std::numeric_limits<double>::infinity();

}  // namespace

std::string_view mixerGroupName(MixerGroup group) {
  switch (group) {
    case MixerGroup::Master:
      return "Master";
    case MixerGroup::Music:
      return "Music";
    case MixerGroup::Sfx:
      return "SFX";
  }
  return "Master";
}

float decibelsToGain(float decibels) {
  if (!(decibels > kSilentDecibels)) return 0.0f;  // NaN too
  if (decibels >= 0.0f) return 1.0f;
  // -20 dB gives 10^-1 = 0.1. Just above the cut-off the gain is about 0.0001, so the drop to 0
  // there is a tiny step.
  return std::pow(10.0f, decibels / 20.0f);
}

AudioMixer& AudioMixer::of(World& world) {
  if (AudioMixer* existing = world.module<AudioMixer>()) return *existing;
  return world.addModule(std::make_unique<AudioMixer>(world));
}

namespace {
// room enough that a level's plays and voices never grow the lists in play
constexpr std::size_t kPlaysReserved = 1024;
constexpr std::size_t kVoicesReserved = 64;
constexpr std::size_t kVoicesMadeAhead = 16;
constexpr std::size_t kNameRoom = 48;
constexpr std::size_t kFileRoom = 256;
}  // namespace

AudioMixer::AudioMixer(World& world) : world_(world) {
  plays_.reserve(kPlaysReserved);
  voices_.reserve(kVoicesReserved);
  // voices made ahead, with room for a clip's name and file: the first
  // sounds of a scene need no storage of their own
  spareVoices_.resize(kVoicesMadeAhead);
  for (Voice& spare : spareVoices_) {
    spare.clip.name.reserve(kNameRoom);
    spare.clip.file.reserve(kFileRoom);
  }
  spareVoices_.reserve(kVoicesReserved);
}

// The view points into a set node, which later insertions do not move, and nothing here erases
// names_; the views in PlayRecord rely on both. The transparent comparator lets find() look up a
// view without building a string.
std::string_view AudioMixer::keptName(std::string_view name) {
  auto kept = names_.find(name);
  if (kept == names_.end()) kept = names_.emplace(name).first;
  return *kept;
}

bool AudioMixer::loadClips(const std::filesystem::path& folder) {
  const bool loaded = clips_.loadIndex(folder, world_.log());
  // the names plays are recorded under, kept now rather than in play
  for (const std::string& name : clips_.names()) keptName(name);
  return loaded;
}

// ----- groups -----

bool AudioMixer::setFloat(std::string_view name, float decibels) {
  if (std::isnan(decibels)) return false;
  if (name == "MusicVolume") {
    musicDecibels_ = decibels;
    return true;
  }
  if (name == "SFXVolume") {
    sfxDecibels_ = decibels;
    return true;
  }
  return false;
}

bool AudioMixer::getFloat(std::string_view name, float& decibels) const {
  if (name == "MusicVolume") {
    decibels = musicDecibels_;
    return true;
  }
  if (name == "SFXVolume") {
    decibels = sfxDecibels_;
    return true;
  }
  return false;
}

void AudioMixer::setMasterGain(float gain) {
  // std::clamp would let NaN through, and it would then spread to every gain.
  if (std::isnan(gain)) return;
  masterGain_ = std::clamp(gain, 0.0f, 1.0f);
}

// With a master gain of 0.5 and music at -20 dB, Music gets 0.5 * 0.1 = 0.05.
float AudioMixer::groupGain(MixerGroup group) const {
  // Master has no exposed parameter: only the game's own headroom.
  const float master = masterGain_;
  switch (group) {
    case MixerGroup::Master:
      return master;
    case MixerGroup::Music:
      return master * decibelsToGain(musicDecibels_);
    case MixerGroup::Sfx:
      return master * decibelsToGain(sfxDecibels_);
  }
  return master;
}

// ----- records -----

std::size_t AudioMixer::playCount(std::string_view clip, std::string_view source) const {
  return static_cast<std::size_t>(std::count_if(plays_.begin(), plays_.end(), [&](const PlayRecord& play) {
    return play.clip == clip && (source.empty() || play.source == source);
  }));
}

// ----- voices -----

double AudioMixer::now() const { return world_.time().unscaledTime; }

// A voice whose source is gone counts as ended even while looping, when its end is infinite. With
// the slack, an end of 2.0 is already reached at 1.9999995.
bool AudioMixer::ended(const Voice& voice) const { return !voice.source || voice.end <= now() + kDueSlack; }

// The request is recorded whether or not it sounds. Once plays_ holds 16384 records, the oldest
// 8192 go in one erase, so the cost of shifting the rest is paid once in 8192 plays.
VoiceId AudioMixer::startVoice(AudioSource& source, std::string_view clipName, bool oneShot, float scale) {
  PlayRecord record;
  record.time = world_.time().time;
  record.frame = world_.time().frameCount;
  record.source = keptName(source.object().name());
  record.clip = keptName(clipName);
  // a long run keeps its latest plays, not all of them
  if (plays_.size() >= 2 * kPlaysKept)
    plays_.erase(plays_.begin(), plays_.begin() + static_cast<std::ptrdiff_t>(kPlaysKept));
  record.oneShot = oneShot;
  record.volume = source.volume() * scale;

  const ClipInfo* clip = clips_.findOrReport(clipName, world_.log());
  // A missing clip uses up no voice id and emits no event; 0 is free to mean "no voice" because
  // ids start at 1.
  if (!clip) {
    record.missing = true;
    plays_.push_back(std::move(record));
    return 0;
  }

  Voice voice;
  // A spare still holds the values of its former voice, so every field must be set below; a new
  // field in Voice needs its line here too.
  if (!spareVoices_.empty()) {
    voice = std::move(spareVoices_.back());
    spareVoices_.pop_back();
  }
  voice.id = nextVoice_++;
  voice.source = source.refAs<AudioSource>();
  voice.owner = &source;
  voice.clip = *clip;
  voice.scale = scale;
  voice.pitch = source.pitch();
  voice.pan = source.pan();
  voice.oneShot = oneShot;
  voice.start = now();
  // The clip's own loop hint plays no part: the source decides, and a one-shot never loops.
  const bool loops = !oneShot && source.loop();
  // A 3 second clip at pitch 1.5 ends 2 seconds after its start. AudioSource keeps the pitch at
  // 0.01 or more, so the divisor is never zero.
  voice.end = loops ? kForever : voice.start + static_cast<double>(clip->seconds / voice.pitch);

  record.voice = voice.id;
  plays_.push_back(std::move(record));
  voices_.push_back(std::move(voice));
  emit(AudioEvent::Kind::Started, voices_.back());
  return voices_.back().id;
}

// An id that is no longer in the list is ignored, so a source may pass one whose voice has long
// run out.
void AudioMixer::stopVoice(VoiceId id) {
  auto found = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& voice) { return voice.id == id; });
  if (found == voices_.end()) return;
  emit(AudioEvent::Kind::Stopped, *found);
  voices_.erase(found);
}

void AudioMixer::stopVoicesOf(const AudioSource& source) {
  // The predicate runs exactly once per voice, so emitting inside it gives one Stopped event each.
  // Matching on the address does not need the Ref to resolve.
  std::erase_if(voices_, [&](const Voice& voice) {
    if (voice.owner != &source) return false;
    emit(AudioEvent::Kind::Stopped, voice);
    return true;
  });
}

bool AudioMixer::voicePlaying(VoiceId id) const {
  auto found = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& voice) { return voice.id == id; });
  // A voice may have run out since the last sweep and still be in the list.
  return found != voices_.end() && !ended(*found);
}

void AudioMixer::setVoiceLoop(VoiceId id, bool loop) {
  auto found = std::find_if(voices_.begin(), voices_.end(), [id](const Voice& voice) { return voice.id == id; });
  if (found == voices_.end() || ended(*found)) return;
  if (loop) {
    found->end = kForever;
    return;
  }
  // A finite end means the last pass is already settled; working it out again could move it.
  if (found->end != kForever) return;
  const double pass = static_cast<double>(found->clip.seconds / found->pitch);
  if (pass <= 0.0) {
    found->end = now();
    return;
  }
  // With start 10, pass 2 and now 15, 2.5 passes round up to 3 and the end is 16. At exactly 14
  // the slack keeps the count at 2, so the voice ends now instead of playing another pass; the
  // minimum of 1 covers a switch right at the start.
  const double passes = std::max(1.0, std::ceil((now() - found->start - kDueSlack) / pass));
  found->end = found->start + passes * pass;
}

VoiceInfo AudioMixer::describe(const Voice& voice) const {
  VoiceInfo info;
  info.id = voice.id;
  info.clip = voice.clip.name;
  info.file = voice.clip.file;
  info.pitch = voice.pitch;
  info.pan = voice.pan;
  info.oneShot = voice.oneShot;
  // Read from the end time, not from the source, so a loop that was switched off shows as false
  // during its last pass.
  info.loop = voice.end == kForever;
  // When the source is gone, the gain stays 0 and the group stays at its default, Sfx.
  if (const AudioSource* source = voice.source.get()) {
    info.group = source->group();
    info.gain = source->mute() ? 0.0f : source->volume() * voice.scale * groupGain(source->group());
  }
  return info;
}

std::vector<VoiceInfo> AudioMixer::activeVoices() const {
  std::vector<VoiceInfo> out;
  out.reserve(voices_.size());
  for (const Voice& voice : voices_)
    if (!ended(voice)) out.push_back(describe(voice));
  return out;
}

void AudioMixer::emit(AudioEvent::Kind kind, const Voice& voice) {
  if (keepEvents_) events_.push_back({kind, describe(voice)});
}

void AudioMixer::keepEvents(bool keep) {
  keepEvents_ = keep;
  if (!keep) events_.clear();
}

void AudioMixer::endFinished() {
  // in start order, as they were: the ended ones move to the spares
  std::size_t kept = 0;
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    if (ended(voices_[i])) {
      emit(AudioEvent::Kind::Stopped, voices_[i]);
      continue;
    }
    // Whenever kept lags behind i, the slot at kept holds an ended voice. From A, B, C with B
    // ended, the swap gives A, C, B: live voices keep their order and ended ones gather at the
    // tail.
    if (kept != i) std::swap(voices_[kept], voices_[i]);
    ++kept;
  }
  for (std::size_t i = kept; i < voices_.size() && spareVoices_.size() < kVoicesReserved; ++i) {
    spareVoices_.push_back(std::move(voices_[i]));
    spareVoices_.back().source = nullptr;
  }
  voices_.resize(kept);
}

std::vector<AudioEvent> AudioMixer::drainEvents() {
  // Sweeping first puts voices that ran out since the last frame end into this drain.
  endFinished();
  return std::exchange(events_, {});
}

void AudioMixer::onEndOfFrame(World& /*world*/) { endFinished(); }

}  // namespace engine
