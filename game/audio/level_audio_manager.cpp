/*
 * Plays looked-after music from the object's own audio source and one-shot sounds from two
 * assigned sources, one for clicks and one for the challenge board. onCreate must run before
 * onStart, because it finds the source that onStart plays on. The sound methods can be called
 * directly or by name through onMessage, and they do nothing when their source is empty.
 */
#include "game/audio/level_audio_manager.h"

#include <utility>

#include "engine/core/named_operations.h"
#include "engine/core/object.h"

namespace game {

namespace {

void playOnce(const engine::Ref<engine::AudioSource>& source, const std::string& clip) {
  if (engine::AudioSource* target = source.get()) target->playOneShot(clip);
}

}  // namespace

// Any source assigned to aSource_bg beforehand is replaced. Without an AudioSource on this object
// the reference ends up empty, and onStart then returns without playing.
void LevelAudioManager::onCreate() {
  auto* own = object().getComponent<engine::AudioSource>();
  aSource_bg = own ? own->refAs<engine::AudioSource>() : nullptr;
}

void LevelAudioManager::onStart() {
  engine::AudioSource* music = aSource_bg.get();
  if (!music) return;
  music->setClip(aClip_bg);
  music->play();
}

void LevelAudioManager::PLAY_SOUND_SelectLevel() { playOnce(aSource_clicks, aClip_SelectLevel); }
void LevelAudioManager::PLAY_SOUND_Other() { playOnce(aSource_clicks, aClip_other); }
void LevelAudioManager::PLAY_SOUND_BackExit() { playOnce(aSource_clicks, aClip_BackExit); }
void LevelAudioManager::CHALLANGES_SOUNDS_GetReward() { playOnce(aSource_Challanges, aClip_GET_REWARD_SOUND); }
void LevelAudioManager::CHALLANGES_SOUNDS_CloseOpenUI() { playOnce(aSource_Challanges, aClip_CloseOpenUI_SOUND); }
void LevelAudioManager::CHALLANGES_SOUNDS_CollectAll() { playOnce(aSource_Challanges, aClip_CollectAll_SOUND); }
void LevelAudioManager::CHALLANGES_SOUNDS_GetCoins() { playOnce(aSource_Challanges, aClip_GetCoins_SOUND); }

bool LevelAudioManager::onMessage(std::string_view operation) {
  using Operation = void (LevelAudioManager::*)();
  // Pairs each operation name with its method, so a new sound that buttons call by name needs a
  // row here too. The table is constexpr and static, so it is not rebuilt on each message.
  static constexpr std::pair<std::string_view, Operation> kOperations[] = {
      {"PLAY_SOUND_SelectLevel", &LevelAudioManager::PLAY_SOUND_SelectLevel},
      {"PLAY_SOUND_Other", &LevelAudioManager::PLAY_SOUND_Other},
      {"PLAY_SOUND_BackExit", &LevelAudioManager::PLAY_SOUND_BackExit},
      {"CHALLANGES_SOUNDS_GetReward", &LevelAudioManager::CHALLANGES_SOUNDS_GetReward},
      {"CHALLANGES_SOUNDS_CloseOpenUI", &LevelAudioManager::CHALLANGES_SOUNDS_CloseOpenUI},
      {"CHALLANGES_SOUNDS_CollectAll", &LevelAudioManager::CHALLANGES_SOUNDS_CollectAll},
      {"CHALLANGES_SOUNDS_GetCoins", &LevelAudioManager::CHALLANGES_SOUNDS_GetCoins},
  };
  return engine::callNamed(*this, kOperations, operation);
}

}  // namespace game
