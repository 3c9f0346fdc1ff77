/*
 * Plays a level's music and its event sounds. On creation the component picks a clip from the
 * scene's name and starts a routine that plays the jingle and then the music. Other components ask
 * for sounds through class-wide flags, which onUpdate polls: it plays the clip at once or through
 * a delayed routine, then lowers the flag, except giveExtraLife, which playSoundOnce guards.
 * Sources are looked up at the moment of use, so an empty one stays silent.
 */
#include "game/audio/audio_manager.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/run/move_upwards.h"

namespace game {

namespace {

constexpr float kMusicVolume = 0.1f;
constexpr float kMultipliedMusicVolume = 0.2f;
constexpr float kJingleVolume = 0.1f;
constexpr float kJingleDelay = 0.3f;
// Counted from the jingle, so the music starts about 0.3 + 2.0 = 2.3 seconds after the routine
// does.
constexpr float kMusicAfterJingle = 2.0f;
constexpr float kArrivalDelay = 1.5f;
constexpr float kMusicRiseDelay = 1.5f;
constexpr float kChestDelay = 0.5f;
constexpr float kScoreDelay = 0.45f;
// The won screen's music comes in under the fanfare's last chord (the
// fanfare lasts 2.6 s), so that no silence falls between the two.
constexpr float kWonMusicDelay = 2.0f;

void playOneShotOn(const engine::Ref<engine::AudioSource>& source, const std::string& clip) {
  if (engine::AudioSource* playing = source.get()) playing->playOneShot(clip);
}

}  // namespace

// Returns a reference, so the empty fallback has to be static; a plain local would be gone on
// return. Level 14 gives _creepingBob, 15 gives _defendingPrincess, and 0 or 22 the fallback.
const std::string& audioManager::MusicOfLevel(int level) const {
  static const std::string none;
  if (level >= 1 && level <= 4) return _arcadeFantasy;
  if (level >= 5 && level <= 9) return _puzzleDreams;
  if (level >= 10 && level <= 14) return _creepingBob;
  if (level >= 15 && level <= 19) return _defendingPrincess;
  if (level == 20) return _steamTechMayhem;
  if (level == 21) return _urbanJungle;
  return none;
}

void audioManager::onCreate() {
  for (int level = 1; level <= amountOfLevels; ++level) {
    // At most one number can match, such as 7 for "Level7"; in a scene with another name no level
    // music is set up or started.
    if (world().sceneName() != "Level" + std::to_string(level)) continue;
    if (engine::AudioSource* music = backGroundMusic.get()) {
      music->setClip(MusicOfLevel(level));
      music->setVolume(kMusicVolume);
    }
    startRoutine(StartLevel());
  }
}

engine::Routine audioManager::StartLevel() {
  co_await engine::WaitSeconds{kJingleDelay};
  if (engine::AudioSource* jingle = startLevelSource.get()) {
    jingle->setVolume(kJingleVolume);
    jingle->playOneShot(startLevelClip);
  }
  log().write("Game Started!");
  co_await engine::WaitSeconds{kMusicAfterJingle};
  if (engine::AudioSource* music = backGroundMusic.get()) music->play();
}

// These flags are static and keep their values across scenes, so without this reset a request left
// from the last scene would sound in this one.
void audioManager::onStart() {
  playOnce = {};
  multiply = false;
  chestSoundPlay = false;
  clickOnCardPlay = false;
  scoreEffect = false;
  giveExtraLife = false;
  getMoreLives_click = false;
}

void audioManager::onUpdate() {
  setPlatformArrived_audio();
  setMultiply_audio();
  if (chestSoundPlay) {
    startRoutine(PlayLater(chestASource, chestAClip, kChestDelay));
    chestSoundPlay = false;
  }
  if (clickOnCardPlay) {
    playOneShotOn(chestASource, clickOnCard);
    clickOnCardPlay = false;
  }
  if (scoreEffect) {
    startRoutine(PlayLater(scoreASource, scoreEffectClip, kScoreDelay));
    scoreEffect = false;
  }
  // the request stays raised for the rest of the scene: the sound plays once
  if (giveExtraLife && playSoundOnce == 0.0f) {
    startRoutine(PlayLater(extraLifeASource, extraLife_audio, delayTime));
    playSoundOnce += 1.0f;
  }
  if (getMoreLives_click) {
    playOneShotOn(canvasASource, clickEffect_clip);
    getMoreLives_click = false;
  }
  if (MoveUpwards::levelCompleted && !wonMusicStarted) {
    wonMusicStarted = true;
    startRoutine(StartWonMusic());
  }
}

engine::Routine audioManager::StartWonMusic() {
  co_await engine::WaitSeconds{kWonMusicDelay};
  engine::AudioSource* music = wonMusicSource.get();
  if (!music) co_return;
  music->setClip(wonMusicClip);
  music->setLoop(true);
  music->play();
}

// With flags 3 and 7 raised, this call serves 3 and the next frame's call serves 7. A raised flag
// whose playOnce entry is already set is passed over, so it cannot hold up the ones after it.
void audioManager::setPlatformArrived_audio() {
  for (std::size_t k = 0; k < PlatformHasArrived.size(); ++k) {
    if (!PlatformHasArrived[k] || playOnce[k] != 0) continue;
    startRoutine(PlayLater(PlatformArrivedASource, platformArrivedClip, kArrivalDelay));
    PlatformHasArrived[k] = false;
    playOnce[k] += 1;
    return;  // one arrival a frame
  }
}

void audioManager::setMultiply_audio() {
  if (!multiply) return;
  log().write("multiplied!!!");
  playOneShotOn(multiplyASource, queBodUp);
  multiply = false;
  startRoutine(RaiseMusicVolume());
}

// Sets a fixed volume rather than adding to the current one, so repeated multiplies stay at 0.2.
engine::Routine audioManager::RaiseMusicVolume() {
  co_await engine::WaitSeconds{kMusicRiseDelay};
  if (engine::AudioSource* music = backGroundMusic.get()) music->setVolume(kMultipliedMusicVolume);
}

// The source is copied into the coroutine, but the clip is held by reference: a temporary string
// passed here would be gone when the wait ends.
engine::Routine audioManager::PlayLater(engine::Ref<engine::AudioSource> source, const std::string& clip,
                                        float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (engine::AudioSource* playing = source.get()) playing->playOneShot(clip);
}

void audioManager::PlayAudio_click() { playOneShotOn(clickAudioSource, clickSound); }

bool audioManager::onMessage(std::string_view operation) {
  if (operation != "PlayAudio_click") return false;
  PlayAudio_click();
  return true;
}

}  // namespace game
