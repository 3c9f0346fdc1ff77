/*
 * Keeps the menu's mute switches and volume levels in step between saved state, mixer and widgets.
 * A click flips the stored mute value, and the matching update method reads it back to choose the
 * icon and the mixer level. onStart applies both mute states before filling the sliders, and
 * onDisable copies the mixer's levels into saved state.
 */
#include "game/audio/menu_sound_settings.h"

#include "engine/audio/audio_mixer.h"
#include "engine/services/saved_state.h"

namespace game {

namespace {

// A key that was never stored counts as 0, so the first flip writes 1. Any non-zero value flips
// back to 0.
void flipStored(const char* key) { engine::SavedState::SetInt(key, engine::SavedState::GetInt(key, 0) == 0 ? 1 : 0); }

}  // namespace

void MenuSoundSettings::onStart() {
  UpdateIconAndSound_SFX();
  UpdateIconAndSound_BG();
  if (engine::Slider* slider = musicSlider.get()) slider->setValue(engine::SavedState::GetFloat("MusicVolume", 0.0f));
  if (engine::Slider* slider = sfxSlider.get()) slider->setValue(engine::SavedState::GetFloat("SFXVolume", 0.0f));
}

// Leaving the menu (or closing the game on it) switches this off.
void MenuSoundSettings::onDisable() {
  const auto& mixer = engine::AudioMixer::of(world());
  // Zero, full level in decibels, is what gets saved if the mixer leaves a variable unwritten.
  float music = 0.0f, sfx = 0.0f;
  mixer.getFloat("MusicVolume", music);
  mixer.getFloat("SFXVolume", sfx);
  engine::SavedState::SetFloat("MusicVolume", music);
  engine::SavedState::SetFloat("SFXVolume", sfx);
  engine::SavedState::Save();
}

// The flip has to come first, because the update reads the stored value; the other way round, icon
// and volume would lag one click behind.
void MenuSoundSettings::toggleBGmusic_clickEvent() {
  toggleBGmusic();
  UpdateIconAndSound_BG();
}

void MenuSoundSettings::toggleSFX_clickEvent() {
  toggleSoundFX();
  UpdateIconAndSound_SFX();
}

void MenuSoundSettings::toggleBGmusic() { flipStored("MutedBG"); }
void MenuSoundSettings::toggleSoundFX() { flipStored("MutedSFX"); }

// Unmuting gives full volume back, not the slider's level.
void MenuSoundSettings::UpdateIconAndSound_BG() {
  const bool muted = engine::SavedState::GetInt("MutedBG", 0) != 0;
  if (engine::Image* icon = music_btn.get()) icon->setPicture(muted ? musicOFF : musicON);
  SetBGMusicVolume(muted ? VolumeToZero() : VolumeToNormal(0));
}

void MenuSoundSettings::UpdateIconAndSound_SFX() {
  const bool muted = engine::SavedState::GetInt("MutedSFX", 0) != 0;
  if (engine::Image* icon = sound_btn.get()) icon->setPicture(muted ? soundOFF : soundON);
  SetSFXvolume(muted ? VolumeToZero() : VolumeToNormal(0));
}

void MenuSoundSettings::SetBGMusicVolume(float volume) {
  engine::AudioMixer::of(world()).setFloat("MusicVolume", volume);
}
void MenuSoundSettings::SetSFXvolume(float volume) { engine::AudioMixer::of(world()).setFloat("SFXVolume", volume); }

// In decibels, -80 is an amplitude factor of 10^(-80/20) = 0.0001, practically silent, while the 0
// of VolumeToNormal is a factor of 1.
float MenuSoundSettings::VolumeToZero() { return -80.0f; }
float MenuSoundSettings::VolumeToNormal(int /*option*/) { return 0.0f; }

bool MenuSoundSettings::onMessage(std::string_view operation) {
  if (operation == "toggleBGmusic_clickEvent")
    toggleBGmusic_clickEvent();
  else if (operation == "toggleSFX_clickEvent")
    toggleSFX_clickEvent();
  else
    return false;
  return true;
}

}  // namespace game
