#pragma once

#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

namespace game {

/// The won screen's stars: one to three by the shots missed in the level,
/// stored for the level on disk as soon as the level is won, then filled
/// one by one as the show.
class Stars : public engine::Component {
 public:
  // Designer values; each may be empty.
  engine::Ref<engine::Image> star1;
  engine::Ref<engine::Image> star2;
  engine::Ref<engine::Image> star3;
  std::string _getStar;
  /// Own source and controller (triggers "star", "star1", "star2"), taken
  /// at scene start when not set.
  engine::Ref<engine::AudioSource> aSource;
  engine::Ref<engine::Animator> anime;

  /// Copy of the missed-shot count.
  int value = 0;
  // Star 1, 2, 3 already counted.
  bool soundPlayed = false;
  bool soundPlayed1 = false;
  bool soundPlayed2 = false;
  /// Stars awarded so far.
  int finnalNumOfStars = 0;
  /// The stars stored for this level in this scene; -1: none yet.
  int storedStars = -1;

  /// Stars earned with this many missed shots: 0 to 2 give three, 3 or 4
  /// two, 5 to 9 one; more (or a negative count) none.
  static int EarnedStars(int misses);

  /// Plays the star sound `starNum` times (1 to 3), 1 s apart, the first 1 s after the call.
  engine::Routine PlaySound(int starNum);

  void onStart() override;
  void onUpdate() override;

 private:
  engine::Routine ThreeStars();
  engine::Routine TwoStars();
  engine::Routine OneStar();
  void Star(const engine::Ref<engine::Image>& star, const char* trigger, bool& counted);
  /// Writes the earned stars for the scene's level and makes the store durable.
  void StoreEarnedStars();
};

}  // namespace game
