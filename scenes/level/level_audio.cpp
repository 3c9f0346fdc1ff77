#include "scenes/level/level_audio.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "game/audio/audio_manager.h"
#include "game/run/testing.h"
#include "scenes/common/screen_sound.h"

namespace scenes::level {

namespace {

// Source volumes: the music and the jingle are set by the director itself
// (0.1, later 0.2). The cues below sit under the shots and hits, which carry
// the action; the rarer rewards (chest, extra heart) stand out a little more.
/// The director sets the music and the jingle to this itself in a level.
constexpr float kQuietStart = 0.1f;
constexpr float kArrivalVolume = 0.45f;
constexpr float kMultiplierVolume = 0.55f;
constexpr float kChestVolume = 0.7f;
constexpr float kExtraLifeVolume = 0.7f;
/// Kill points come with every kill, close behind the hit sound.
constexpr float kScoreVolume = 0.4f;
constexpr float kClickVolume = 0.6f;
/// The lift whirr plays once per climb, and after a chain of levels once a
/// frame for every floor the last level climbed: kept low so that pile-up
/// stays a rumble.
constexpr float kLiftVolume = 0.3f;

engine::Ref<engine::AudioSource> addSource(engine::World& world, engine::Object& parent, std::string name, float volume,
                                           engine::MixerGroup group = engine::MixerGroup::Sfx) {
  engine::Object& holder = world.createObject(std::move(name), &parent);
  return holder.addComponent<engine::AudioSource>(engine::AudioSourceDef{.volume = volume, .group = group})
      .refAs<engine::AudioSource>();
}

}  // namespace

engine::Ref<game::audioManager> buildLevelAudioWithMusic(engine::World& world) {
  engine::Object& director = world.createObject("audioManager");

  // the won screen finds the music by this tag to turn it down
  engine::Object& music = world.createObject("BGMusic", &director);
  music.setTag("BGMusic");
  auto& musicSource = music.addComponent<engine::AudioSource>(
      engine::AudioSourceDef{.volume = kQuietStart, .loop = true, .group = engine::MixerGroup::Music});

  auto& sounds = director.addComponent<game::audioManager>();
  sounds.backGroundMusic = musicSource.refAs<engine::AudioSource>();
  sounds._arcadeFantasy = "_arcadeFantasy";
  sounds._puzzleDreams = "_puzzleDreams";
  sounds._creepingBob = "_creepingBob";
  sounds._defendingPrincess = "_defendingPrincess";
  sounds._steamTechMayhem = "_steamTechMayhem";
  sounds._urbanJungle = "_urbanJungle";
  sounds.startLevelClip = "startLevelClip";
  // the jingle leads into the music and plays at its volume: it is music, and
  // the player's music level (not the effects') sets it
  sounds.startLevelSource = addSource(world, director, "StartLevelSource", kQuietStart, engine::MixerGroup::Music);
  sounds.platformArrivedClip = "platformArrivedClip";
  sounds.PlatformArrivedASource = addSource(world, director, "PlatformArrivedSource", kArrivalVolume);
  sounds.queBodUp = "queBodUp";
  sounds.multiplyASource = addSource(world, director, "MultiplySource", kMultiplierVolume);
  sounds.chestAClip = "chestAClip";
  sounds.clickOnCard = "clickOnCard";
  sounds.chestASource = addSource(world, director, "ChestSource", kChestVolume);
  sounds.extraLife_audio = "extraLife_audio";
  sounds.extraLifeASource = addSource(world, director, "ExtraLifeSource", kExtraLifeVolume);
  sounds.scoreEffectClip = "scoreEffectClip";
  sounds.scoreASource = addSource(world, director, "ScoreSource", kScoreVolume);
  sounds.clickEffect_clip = "clickEffect_clip";
  sounds.canvasASource = addSource(world, director, "CanvasSource", kClickVolume);
  sounds.clickSound = "clickSound";
  sounds.clickAudioSource = addSource(world, director, "ClickSource", kClickVolume);
  sounds.wonMusicClip = "aClip_WonMusic";
  sounds.wonMusicSource = addSource(world, director, "WonMusic", kScreenMusicVolume, engine::MixerGroup::Music);

  engine::Object& lift = world.createObject("LiftSound");
  lift.addComponent<engine::AudioSource>(engine::AudioSourceDef{.volume = kLiftVolume});
  lift.addComponent<game::Testing>().LiftSoundClip = "LiftSoundClip";
  return sounds.refAs<game::audioManager>();
}

void bindLevelButtonClicks(engine::World& world, engine::Ref<game::audioManager> sounds) {
  for (const char* name : {"PauseButton", "ResumeButton", "PauseMainMenuButton", "PauseShopButton", "StartOverButton",
                           "MainMenuButton", "MoreLivesCloseButton"}) {
    engine::Object* object = world.findIncludingInactive(name);
    engine::Button* button = object ? object->getComponent<engine::Button>() : nullptr;
    if (!button) continue;
    button->onClick.add([sounds] {
      if (sounds) sounds->PlayAudio_click();
    });
  }
}

}  // namespace scenes::level
