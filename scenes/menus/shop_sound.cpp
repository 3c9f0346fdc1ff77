/*
 * Sets up a shop scene's sound as one ShopAudioManager object with two child audio sources, one
 * for music and one for clicks. It only wires refs and clip names and starts no playback itself.
 */
#include "scenes/menus/shop_sound.h"

#include "engine/audio/audio_source.h"
#include "game/audio/shop_audio_manager.h"
#include "scenes/common/screen_sound.h"

namespace scenes {

void buildShopSound(engine::World& world) {
  engine::Object& object = world.createObject("ShopSound");
  auto& sound = object.addComponent<game::ShopAudioManager>();
  // Looping and the Music mixer group are set on this source alone, which keeps the click source
  // below out of both settings.
  sound.aSource_BG_Music = world.createObject("ShopMusic", &object)
                               .addComponent<engine::AudioSource>(engine::AudioSourceDef{
                                   .volume = kScreenMusicVolume, .loop = true, .group = engine::MixerGroup::Music})
                               .refAs<engine::AudioSource>();
  sound.aClip_BG_Music = "aClip_BG_Music";
  sound.aSource_ClickEvents =
      world.createObject("ShopClicks", &object).addComponent<engine::AudioSource>().refAs<engine::AudioSource>();
  // These five clip names share the single click source wired above.
  sound.aClip_ClickSound_other = "aClip_ClickSound_other";
  sound.aClip_buy_upgrade_click = "aClip_buy_upgrade_click";
  sound.aClip_deny_buy_upgrade_click = "aClip_deny_buy_upgrade_click";
  sound.aClip_Swish = "aClip_Swish";
  sound.aClip_Select = "aClip_Select";
}

}  // namespace scenes
