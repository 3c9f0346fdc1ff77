/*
 * Gives a screen its sounds through audio sources on objects of their own: the music runs by its
 * source's settings alone, while clicks sound only when the caller runs the function handed back.
 */
#include "scenes/common/screen_sound.h"

#include "engine/audio/audio_source.h"

namespace scenes {

void addScreenMusic(engine::World& world, const std::string& objectName, const std::string& clip) {
  world.createObject(objectName)
      .addComponent<engine::AudioSource>(engine::AudioSourceDef{.clip = clip,
                                                                .volume = kScreenMusicVolume,
                                                                .loop = true,
                                                                .playOnAwake = true,
                                                                .group = engine::MixerGroup::Music});
}

std::function<void()> addScreenClick(engine::World& world, const std::string& clip) {
  engine::Ref<engine::AudioSource> source =
      world.createObject("ScreenClicks").addComponent<engine::AudioSource>().refAs<engine::AudioSource>();
  // Both captures are copies, since the call may run long after the `clip` argument is gone.
  return [source, clip] {
    // Without a live source the click is silently dropped.
    if (engine::AudioSource* live = source.get()) live->playOneShot(clip);
  };
}

}  // namespace scenes
