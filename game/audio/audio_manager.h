#pragma once

#include <array>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"

namespace game {

/// The in-level audio director, one per level scene: the level's music,
/// the start jingle and the event sounds other components ask for by
/// raising its class-wide request flags.
class audioManager : public engine::Component {
 public:
  // ----- sound requests (class-wide; they outlive scenes) -----
  /// Index 0 is `PlatformHasArrived`, index k (1 … 45) is `PlatformHasArrived`k.
  static inline std::array<bool, 46> PlatformHasArrived{};
  static inline bool multiply = false;
  static inline bool scoreEffect = false;
  static inline bool chestSoundPlay = false;
  static inline bool giveExtraLife = false;
  static inline bool clickOnCardPlay = false;
  static inline bool getMoreLives_click = false;
  /// Index k: the arrival sound of the flag with the same suffix has played
  /// in this scene (0 is `playOnce`, k is `playOnce`k, up to 48). Flags
  /// exist only up to 45; the guards above them are never raised.
  static inline std::array<int, 49> playOnce{};

  // ----- designer-set clips and sources (sources may be empty) -----
  std::string startLevelClip;
  engine::Ref<engine::AudioSource> startLevelSource;
  std::string _arcadeFantasy;
  std::string _puzzleDreams;
  std::string _creepingBob;
  std::string _defendingPrincess;
  std::string _steamTechMayhem;
  std::string _urbanJungle;
  engine::Ref<engine::AudioSource> backGroundMusic;
  engine::Ref<engine::AudioSource> PlatformArrivedASource;
  std::string platformArrivedClip;
  engine::Ref<engine::AudioSource> multiplyASource;
  std::string queBodUp;
  engine::Ref<engine::AudioSource> chestASource;
  std::string chestAClip;
  std::string clickOnCard;
  engine::Ref<engine::AudioSource> extraLifeASource;
  std::string extraLife_audio;
  engine::Ref<engine::AudioSource> scoreASource;
  std::string scoreEffectClip;
  engine::Ref<engine::AudioSource> canvasASource;
  std::string clickEffect_clip;
  engine::Ref<engine::AudioSource> clickAudioSource;
  std::string clickSound;
  /// The won screen's own music, looping on its source from the end of the
  /// fanfare on, while the level's music plays on quietly beneath.
  engine::Ref<engine::AudioSource> wonMusicSource;
  std::string wonMusicClip;

  // ----- state -----
  int amountOfLevels = 21;
  /// Seconds from the extra-heart request to its sound.
  float delayTime = 0.35f;
  /// Greater than 0 once the extra-heart sound has been started in this scene.
  float playSoundOnce = 0.0f;
  /// The won screen's music has been started in this scene.
  bool wonMusicStarted = false;

  // ----- operations -----
  /// Bound to buttons of the level scene.
  void PlayAudio_click();
  void setPlatformArrived_audio();
  void setMultiply_audio();
  /// The music clip of level N (1 … amountOfLevels); empty for any other number.
  const std::string& MusicOfLevel(int level) const;

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;
  bool onMessage(std::string_view operation) override;

 private:
  engine::Routine StartLevel();
  /// Plays a clip once on a source after seconds; a source gone by then plays nothing.
  /// The clip is one of this component's own names, which outlive its routines.
  engine::Routine PlayLater(engine::Ref<engine::AudioSource> source, const std::string& clip, float seconds);
  engine::Routine RaiseMusicVolume();
  engine::Routine StartWonMusic();
};

}  // namespace game
