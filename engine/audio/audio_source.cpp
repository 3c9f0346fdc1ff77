/*
 * Turns calls on a component into voices of the world's mixer. def_ holds the settings, brought
 * into range by the constructor and setters; main_ is the id of the voice play() started last, and
 * may outlive that voice. One-shot ids are not kept, so those voices are stopped together, by
 * owner, in stopAll().
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

float unitRange(float value) { return value > 0.0f ? std::min(value, 1.0f) : 0.0f; }  // NaN: 0

constexpr float kMinPitch = 0.01f;
// NaN fails the comparison and becomes the minimum. The mixer divides clip lengths by this value,
// so it must stay above zero.
float validPitch(float pitch) { return pitch > kMinPitch ? pitch : kMinPitch; }

float validPan(float pan) { return std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f); }

}  // namespace

AudioSource::AudioSource(AudioSourceDef def) : def_(std::move(def)) {
  def_.volume = unitRange(def_.volume);
  def_.pitch = validPitch(def_.pitch);
  def_.pan = validPan(def_.pan);
}

bool AudioSource::canPlay() const { return alive() && enabled() && object().activeInHierarchy(); }

void AudioSource::setClip(std::string name) {
  if (name == def_.clip) return;
  def_.clip = std::move(name);
  if (main_ != 0) {
    if (AudioMixer* mixer = world().module<AudioMixer>()) mixer->stopVoice(main_);
    main_ = 0;
  }
}

void AudioSource::play() {
  if (def_.clip.empty() || !canPlay()) return;
  AudioMixer& mixer = AudioMixer::of(world());
  if (main_ != 0) mixer.stopVoice(main_);
  main_ = mixer.startVoice(*this, def_.clip, /*oneShot=*/false, 1.0f);
  // Or-ed rather than assigned: a failed start must not hide one-shots that may still sound.
  hasVoices_ = hasVoices_ || main_ != 0;
}

void AudioSource::playOneShot(std::string_view clipName, float volumeScale) {
  if (clipName.empty() || !canPlay()) return;
  const VoiceId id = AudioMixer::of(world()).startVoice(*this, clipName, /*oneShot=*/true, unitRange(volumeScale));
  hasVoices_ = hasVoices_ || id != 0;
}

void AudioSource::stop() { stopAll(); }

bool AudioSource::isPlaying() const {
  if (main_ == 0) return false;
  const AudioMixer* mixer = world().module<AudioMixer>();
  // main_ stays set after the clip runs out, so only the mixer can tell whether the voice still
  // plays.
  return mixer && mixer->voicePlaying(main_);
}

void AudioSource::setVolume(float volume) { def_.volume = unitRange(volume); }

void AudioSource::setLoop(bool loop) {
  def_.loop = loop;
  if (main_ == 0) return;
  if (AudioMixer* mixer = world().module<AudioMixer>()) mixer->setVoiceLoop(main_, loop);
}

void AudioSource::setPitch(float pitch) { def_.pitch = validPitch(pitch); }

void AudioSource::setPan(float pan) { def_.pan = validPan(pan); }

void AudioSource::stopAll() {
  main_ = 0;
  // Nothing has started since the last stopAll(), so the second call, when a disabled source is
  // then destroyed, ends here. The flag is not cleared when voices run out by themselves.
  if (!hasVoices_) return;
  hasVoices_ = false;
  // module(), not of(): a source switched off while the world closes must not add a mixer
  if (AudioMixer* mixer = world().module<AudioMixer>()) mixer->stopVoicesOf(*this);
}

// plays are recorded under the source's name: kept now, so a play in the
// middle of a level makes no copy of it
void AudioSource::onCreate() {
  // Without a mixer yet, the name is simply kept at the first play.
  if (AudioMixer* mixer = world().module<AudioMixer>()) mixer->keptName(object().name());
}

void AudioSource::onEnable() {
  if (def_.playOnAwake) play();
}

void AudioSource::onDisable() { stopAll(); }

void AudioSource::onDestroy() { stopAll(); }

}  // namespace engine
