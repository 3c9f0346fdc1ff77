#include "game/results/win_level.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/services/services.h"
#include "game/audio/audio_manager.h"
#include "game/enemies/player_health.h"
#include "game/items/error_message_text.h"
#include "game/menus/go_play.h"
#include "game/results/score_manager.h"
#include "game/run/move_upwards.h"
#include "game/state/stored_values.h"
#include "game/weapons/shoot.h"

namespace game {

namespace {

// The music keeps playing under the won screen, just quietly.
constexpr float kMusicVolumeWhenWon = 0.05f;

constexpr const char* kNoVideoReady = "No video is ready: on to the level select";
constexpr const char* kVideoFailed = "The video could not play: on to the level select";

}  // namespace

void WinLevel::onCreate() {
  // A showcase routine raises the flag after the stars' step of the last
  // frame before the scene is left; still raised in the next level, it would
  // award that level's stars (and store them) before it is even played.
  display = false;
}

void WinLevel::onStart() {
  auto* own = object().getComponent<engine::AudioSource>();
  aSource = own ? own->refAs<engine::AudioSource>() : nullptr;
  engine::Object* music = world().findWithTag("BGMusic");
  auto* musicSource = music ? music->getComponent<engine::AudioSource>() : nullptr;
  bgMusicAS = musicSource ? musicSource->refAs<engine::AudioSource>() : nullptr;
  playSoundAttempts = 0;
  leaving = false;
}

void WinLevel::onUpdate() {
  if (!MoveUpwards::levelCompleted) return;
  // Steps 1 to 5 repeat in every frame of the won state; their consumers
  // (and the triggers' one-way transitions) keep the effects to one.
  ScoreManager::trigger = true;
  if (engine::Animator* fade = fadeLevelCompleted.get()) fade->setTrigger("levelCompleted");
  if (engine::Animator* screen = LevelCompleteUI.get()) screen->setTrigger("MoveUI");
  if (Shoot* cannon = Shooting.get()) cannon->setEnabled(false);
  if (engine::AudioSource* music = bgMusicAS.get()) music->setVolume(kMusicVolumeWhenWon);
  log().write("player shooting is off");
  startRoutine(FireWorks());
  startRoutine(StarShowcase());
  if (playSoundAttempts == 0) {
    const int nextLevel = storedInt("a3", 1) + 1;
    engine::SavedState::SetInt("a3", nextLevel);
    log().write("Level won! nextLevel:" + std::to_string(nextLevel));
    if (engine::AudioSource* source = aSource.get()) source->playOneShot(winLevelSound);
    playSoundAttempts = 1;
  }
}

engine::Routine WinLevel::FireWorks() {
  co_await engine::WaitSeconds{1.0f};
  if (engine::ParticleEffect* first = fireWorks1.get()) first->play();
  if (engine::ParticleEffect* second = fireWorks2.get()) second->play();
  co_await engine::WaitSeconds{1.0f};
  if (engine::ParticleEffect* first = fireWorks1.get()) first->stop();
  if (engine::ParticleEffect* second = fireWorks2.get()) second->stop();
}

engine::Routine WinLevel::StarShowcase() {
  co_await engine::WaitSeconds{2.0f};
  display = true;
}

void WinLevel::PlayAnimationOpenChest() {
  // One chest per won level: the card switches itself off along with the
  // extra heart; its opening rolls the reward.
  if (engine::Button* self = chest.get()) {
    if (!self->enabled()) return;
    self->setEnabled(false);
  }
  if (engine::Animator* card = openChestAnime.get()) card->setTrigger("open");
  if (engine::Button* other = extraLife.get()) other->setEnabled(false);
  audioManager::chestSoundPlay = true;
}

void WinLevel::ExtraLifeYeeaBoy() {
  // One heart per won level: the card switches itself off along with the
  // chest, or every further click would add another heart.
  if (engine::Button* self = extraLife.get()) {
    if (!self->enabled()) return;
    self->setEnabled(false);
  }
  if (PlayerHealth* hearts = health.get()) {
    hearts->playerHealth = saturatingAdd(hearts->playerHealth, 1);
    hearts->SavePlayerHealth();
  }
  audioManager::giveExtraLife = true;
  if (engine::Animator* card = extraLifeAnime.get()) card->setTrigger("extraLife");
  if (engine::Button* other = chest.get()) other->setEnabled(false);
}

void WinLevel::NextLevelPlease() {
  audioManager::clickOnCardPlay = true;
  PlayAds_levelComplited();
}

// A player who cannot watch the video is not held on the won screen: the
// message line says why, and the level select opens a moment later.
void WinLevel::PlayAds_levelComplited() {
  // the first press decides; one more while a video shows would fail it
  if (leaving) return;
  leaving = true;
  engine::RewardedVideo& video = engine::Services::of(world()).rewardedVideo();
  if (!video.isReady(engine::kRewardedPlacement)) {
    startRoutine(GoOnWithoutVideo(kNoVideoReady));
    return;
  }
  // The result comes in a later frame; this component may be gone by then.
  video.show(engine::kRewardedPlacement, [self = refAs<WinLevel>()](engine::AdResult result) {
    WinLevel* win = self.get();
    if (!win) return;
    switch (result) {
      case engine::AdResult::Failed:
        win->log().write("Ad failed to load! Check internet connection!");
        win->startRoutine(win->GoOnWithoutVideo(kVideoFailed));
        break;
      case engine::AdResult::Skipped:
      case engine::AdResult::Finished:
        if (GoPlay* fade = win->fader.get()) fade->OpenLevels();
        break;
    }
  });
}

engine::Routine WinLevel::GoOnWithoutVideo(std::string message) {
  log().write(message);
  if (ErrorMessageText* line = messageLine.get()) line->ShowMessage(message);
  co_await engine::WaitSeconds{messageSeconds};
  if (GoPlay* fade = fader.get()) fade->OpenLevels();
}

}  // namespace game
