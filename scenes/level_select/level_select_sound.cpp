/*
 * Builds one object tagged for lookup that carries both a looping music source and the sound
 * manager, with two child objects holding the click and challenge-board sources. The manager
 * refers to its clips by name and to the child sources through Refs, and the caller gets a Ref to
 * the manager rather than to the object.
 */
#include "scenes/level_select/level_select_sound.h"

#include "engine/audio/audio_source.h"
#include "scenes/common/screen_sound.h"

namespace scenes {

engine::Ref<game::LevelAudioManager> buildLevelSelectSound(engine::World& world) {
  engine::Object& object = world.createObject("LevelSelectSound");
  // the challenge board finds its sounds by this tag
  object.setTag("BGMusic");
  object.addComponent<engine::AudioSource>(
      engine::AudioSourceDef{.volume = kScreenMusicVolume, .loop = true, .group = engine::MixerGroup::Music});
  auto& sound = object.addComponent<game::LevelAudioManager>();
  sound.aClip_bg = "aClip_bg";
  // A separate source, so clicks need not share the looping one that plays the music.
  sound.aSource_clicks =
      world.createObject("LevelSelectClicks", &object).addComponent<engine::AudioSource>().refAs<engine::AudioSource>();
  sound.aClip_SelectLevel = "aClip_SelectLevel";
  sound.aClip_other = "aClip_other";
  sound.aClip_BackExit = "aClip_BackExit";
  sound.aSource_Challanges =
      world.createObject("ChallangeSounds", &object).addComponent<engine::AudioSource>().refAs<engine::AudioSource>();
  sound.aClip_GET_REWARD_SOUND = "aClip_GET_REWARD_SOUND";
  sound.aClip_CloseOpenUI_SOUND = "aClip_CloseOpenUI_SOUND";
  sound.aClip_CollectAll_SOUND = "aClip_CollectAll_SOUND";
  sound.aClip_GetCoins_SOUND = "aClip_GetCoins_SOUND";
  return sound.refAs<game::LevelAudioManager>();
}

}  // namespace scenes
