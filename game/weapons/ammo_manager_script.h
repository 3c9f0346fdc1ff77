#pragma once

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/weapons/gun.h"

namespace game {

/// The hand-held gun's ammunition: two kinds of rounds, each with a magazine
/// and a reserve, shown on two panels; R reloads an empty magazine.
class AmmoManagerScript : public engine::Component {
 public:
  // ----- shared run flags (used by this component only) -----
  /// true: normal rounds shown; false: explosive rounds shown.
  static inline bool bulletToggelBool = false;
  static inline int CurrentBulletsInMag = 0;
  static inline int CurrentAmmoCount = 0;
  static inline bool HasBulletsInMagazin = true;
  static inline int CurrentExplosiveBulletsInMag = 0;
  static inline int CurrentExplosiveAmmoCount = 0;
  static inline bool HasExplosiveBulletsInMagazin = true;

  // ----- fixed values -----
  static constexpr int maxBulletsInMagazin = 30;
  static constexpr int startAmmo = 120;
  static constexpr int maxExplosiveBulletsInMagazin = 5;
  static constexpr int startExplosiveAmmo = 10;
  /// Largest reserve shown and kept.
  static constexpr int kReserveCap = 999;

  // ----- designer references (any may be empty) -----
  /// The object whose children hold the Gun.
  engine::Ref<engine::Object> player;
  /// On: normal rounds.
  engine::Ref<engine::Toggle> bulletToggel;
  engine::Ref<engine::Object> WeaponAmmoUI;
  engine::Ref<engine::Object> WeaponExplosiveAmmoUI;
  engine::Ref<engine::Object> bulletsInMagazin;
  engine::Ref<engine::Object> allAmmo;
  engine::Ref<engine::Object> ExplosivebulletsInMagazin;
  engine::Ref<engine::Object> allExplosiveAmmo;
  engine::Ref<engine::Text> AmountOfAmmoTxT;
  engine::Ref<engine::Text> AmountOfExplosiveAmmoText;
  std::string reloadAmmoClip;

  // ----- found at creation -----
  engine::Ref<engine::Text> bulletsInMagazinText;
  engine::Ref<engine::Text> allAmmoText;
  engine::Ref<engine::Text> ExplosivebulletsInMagazinText;
  engine::Ref<engine::Text> allExplosiveAmmoText;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<Gun> gun;

  /// Writes the two totals into the two total texts.
  void SetValuesForBackPack(int normalRounds, int explosiveRounds);
  static int NumberOfBulletsTotal(int currentRoundsInMag, int currentAmmoCount);
  static int NumberOfExplosiveBulletsTotal(int currentExRoundsInMag, int currentExAmmoCount);
  engine::Routine ReloadWeapon();
  engine::Routine ReloadExplosiveWeapon();

  void onCreate() override;
  void onUpdate() override;

 private:
  void copyToggle();
  void normalRounds();
  void explosiveRounds();
  void setGunOn(bool on);
  void playReloadClip();
};

}  // namespace game
