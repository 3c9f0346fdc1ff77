/*
 * Plays one effect on the object's own audio source, or raises a static flag that
 * mainMenuSoundManager turns into a sound in its update.
 */
#include "game/audio/main_menu_sfx.h"

#include "engine/core/object.h"
#include "game/audio/main_menu_sound_manager.h"

namespace game {

void mainMenuSFX::onStart() {
  auto* own = object().getComponent<engine::AudioSource>();
  aSource_Canvas = own ? own->refAs<engine::AudioSource>() : nullptr;
}

void mainMenuSFX::PlaySFX() {
  if (engine::AudioSource* source = aSource_Canvas.get()) source->playOneShot(aClip_SFX);
}

// Borrows the play button's request, so the shop button sounds like it; AdSFX does the same with
// the back button's.
void mainMenuSFX::ShopSFX() { mainMenuSoundManager::play_Click = true; }

void mainMenuSFX::AdSFX() { mainMenuSoundManager::back_Click = true; }

bool mainMenuSFX::onMessage(std::string_view operation) {
  if (operation == "PlaySFX")
    PlaySFX();
  else if (operation == "ShopSFX")
    ShopSFX();
  else if (operation == "AdSFX")
    AdSFX();
  else
    return false;
  return true;
}

}  // namespace game
