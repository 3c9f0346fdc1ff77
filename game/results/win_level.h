#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/routine.h"
#include "engine/fx/particle_effect.h"
#include "engine/ui/button.h"

namespace game {

class ErrorMessageText;
class GoPlay;
class PlayerHealth;
class Shoot;

/// The level-won sequence: stops the cannon, lowers the music, brings in
/// the won screen, unlocks the next level, starts the coin credit, the
/// fireworks and the stars; then offers the chest or an extra heart and the
/// way out through a rewarded video (or without one, saying why, when no
/// video can play).
class WinLevel : public engine::Component {
 public:
  // ----- shared run flags -----
  /// Award the stars now: raised 2 s after the won state begins (and again
  /// every frame from then on), lowered by Stars and when a WinLevel is created.
  static inline bool display = false;

  // Designer values; each may be empty.
  engine::Ref<GoPlay> fader;
  /// Trigger "levelCompleted": the screen fade of the won state.
  engine::Ref<engine::Animator> fadeLevelCompleted;
  /// Trigger "MoveUI": the won screen slides in.
  engine::Ref<engine::Animator> LevelCompleteUI;
  engine::Ref<Shoot> Shooting;
  engine::Ref<engine::ParticleEffect> fireWorks1;
  engine::Ref<engine::ParticleEffect> fireWorks2;
  std::string winLevelSound;
  /// Trigger "open": the chest card.
  engine::Ref<engine::Animator> openChestAnime;
  /// Trigger "extraLife": the extra-heart card.
  engine::Ref<engine::Animator> extraLifeAnime;
  engine::Ref<engine::Button> chest;
  engine::Ref<engine::Button> extraLife;
  engine::Ref<PlayerHealth> health;
  /// Says why the level select opens without a video.
  engine::Ref<ErrorMessageText> messageLine;
  /// How long that message is shown before the level select opens.
  float messageSeconds = 1.5f;

  /// Own source, taken at scene start.
  engine::Ref<engine::AudioSource> aSource;
  /// The source of the object tagged "BGMusic", taken at scene start.
  engine::Ref<engine::AudioSource> bgMusicAS;
  /// 1 once the one-time steps of the won state have run.
  int playSoundAttempts = 0;
  /// The leave button was pressed: a video, or the way on without one, is under way.
  bool leaving = false;

  /// Bound to the chest card.
  void PlayAnimationOpenChest();
  /// Bound to the extra-heart card.
  void ExtraLifeYeeaBoy();
  /// Bound to the button that leaves the won screen.
  void NextLevelPlease();
  /// The rewarded video; the level select opens once it is skipped or
  /// finished, and after a message when it is not ready or fails.
  void PlayAds_levelComplited();

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  engine::Routine FireWorks();
  engine::Routine StarShowcase();
  engine::Routine GoOnWithoutVideo(std::string message);
};

}  // namespace game
