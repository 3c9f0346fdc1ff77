/*
 * Keeps the counts of two kinds of rounds in static members and shows them through UI references
 * that may be empty. Creation looks up the texts, the audio source and the Gun, then fills the
 * counts. Each update writes the totals, copies the toggle and runs the branch for the chosen
 * kind, which shows its panel, handles a reload and limits the counts. The reload routines only
 * switch the Gun off and on and play the clip; the rounds themselves move in the branch.
 */
#include "game/weapons/ammo_manager_script.h"

#include <algorithm>

#include "engine/core/input.h"

namespace game {

namespace {

// An empty holder or one without a Text gives an empty reference, which write() later skips.
engine::Ref<engine::Text> textOf(const engine::Ref<engine::Object>& holder) {
  if (const engine::Object* object = holder.get())
    if (auto* text = object->getComponent<engine::Text>()) return text->refAs<engine::Text>();
  return nullptr;
}

void show(const engine::Ref<engine::Object>& panel, bool shown) {
  if (engine::Object* object = panel.get()) object->setActive(shown);
}

void write(const engine::Ref<engine::Text>& text, int value) {
  if (engine::Text* shown = text.get()) shown->setText(std::to_string(value));
}

// One reload: a full magazine's step, but never more than the reserve holds,
// so the reserve never goes below zero.
void reload(int& magazine, int& reserve, int step) {
  // With an empty magazine, a step of 30 and a reserve of 20, the magazine gets 20 and the reserve
  // ends at 0.
  const int taken = std::min(step, reserve);
  magazine += taken;
  reserve -= taken;
}

}  // namespace

void AmmoManagerScript::onCreate() {
  copyToggle();
  show(WeaponAmmoUI, true);
  show(WeaponExplosiveAmmoUI, false);
  bulletsInMagazinText = textOf(bulletsInMagazin);
  allAmmoText = textOf(allAmmo);
  ExplosivebulletsInMagazinText = textOf(ExplosivebulletsInMagazin);
  allExplosiveAmmoText = textOf(allExplosiveAmmo);
  if (auto* source = object().getComponent<engine::AudioSource>()) audioSource = source->refAs<engine::AudioSource>();
  if (const engine::Object* owner = player.get())
    if (Gun* found = owner->getComponentInChildren<Gun>(true)) gun = found->refAs<Gun>();
  // The counts are static, so creating a component refills them for all users of the class.
  CurrentBulletsInMag = maxBulletsInMagazin;
  CurrentAmmoCount = startAmmo;
  CurrentExplosiveBulletsInMag = maxExplosiveBulletsInMagazin;
  CurrentExplosiveAmmoCount = startExplosiveAmmo;
}

void AmmoManagerScript::onUpdate() {
  // Uses the counts as they stand before this frame's reload. A reload only moves rounds from
  // reserve to magazine, so it leaves the sum alone: 30 + 120 and 0 + 150 both show 150.
  SetValuesForBackPack(NumberOfBulletsTotal(CurrentBulletsInMag, CurrentAmmoCount),
                       NumberOfExplosiveBulletsTotal(CurrentExplosiveBulletsInMag, CurrentExplosiveAmmoCount));
  copyToggle();
  if (bulletToggelBool)
    normalRounds();
  else
    explosiveRounds();
}

void AmmoManagerScript::copyToggle() {
  // Without a toggle the flag keeps its last value.
  if (const engine::Toggle* toggle = bulletToggel.get()) bulletToggelBool = toggle->isOn();
}

void AmmoManagerScript::normalRounds() {
  show(WeaponExplosiveAmmoUI, false);
  show(WeaponAmmoUI, true);
  // Written before the reload below, so reloaded counts appear on the next update.
  write(bulletsInMagazinText, CurrentBulletsInMag);
  write(allAmmoText, CurrentAmmoCount);
  if (CurrentBulletsInMag <= 0) HasBulletsInMagazin = false;
  // Reloading needs an empty magazine, a reserve and R. Setting the flag back to true afterwards
  // stops R from reloading again until the magazine runs out.
  if (!HasBulletsInMagazin && CurrentAmmoCount > 0 && input().key(engine::Key::R)) {
    startRoutine(ReloadWeapon());
    reload(CurrentBulletsInMag, CurrentAmmoCount, maxBulletsInMagazin);
    HasBulletsInMagazin = true;
  }
  // Brings down counts raised from elsewhere; a reserve of 1005 becomes 999.
  if (CurrentBulletsInMag > maxBulletsInMagazin) CurrentBulletsInMag = maxBulletsInMagazin;
  if (CurrentAmmoCount > kReserveCap) CurrentAmmoCount = kReserveCap;
}

// Follows the same steps as normalRounds() with its own counts and flag, so switching kinds leaves
// the other magazine untouched.
void AmmoManagerScript::explosiveRounds() {
  show(WeaponAmmoUI, false);
  show(WeaponExplosiveAmmoUI, true);
  write(ExplosivebulletsInMagazinText, CurrentExplosiveBulletsInMag);
  write(allExplosiveAmmoText, CurrentExplosiveAmmoCount);
  if (CurrentExplosiveBulletsInMag <= 0) HasExplosiveBulletsInMagazin = false;
  if (!HasExplosiveBulletsInMagazin && CurrentExplosiveAmmoCount > 0 && input().key(engine::Key::R)) {
    startRoutine(ReloadExplosiveWeapon());
    reload(CurrentExplosiveBulletsInMag, CurrentExplosiveAmmoCount, maxExplosiveBulletsInMagazin);
    HasExplosiveBulletsInMagazin = true;
  }
  if (CurrentExplosiveBulletsInMag > maxExplosiveBulletsInMagazin)
    CurrentExplosiveBulletsInMag = maxExplosiveBulletsInMagazin;
  if (CurrentExplosiveAmmoCount > kReserveCap) CurrentExplosiveAmmoCount = kReserveCap;
}

// The parameters hide the methods of the same names, so here they are plain totals.
void AmmoManagerScript::SetValuesForBackPack(int normalRounds, int explosiveRounds) {
  write(AmountOfAmmoTxT, normalRounds);
  write(AmountOfExplosiveAmmoText, explosiveRounds);
}

int AmmoManagerScript::NumberOfBulletsTotal(int currentRoundsInMag, int currentAmmoCount) {
  return currentRoundsInMag + currentAmmoCount;
}

int AmmoManagerScript::NumberOfExplosiveBulletsTotal(int currentExRoundsInMag, int currentExAmmoCount) {
  return currentExRoundsInMag + currentExAmmoCount;
}

// The Gun comes back after 2 s, though the caller has already moved the rounds.
engine::Routine AmmoManagerScript::ReloadWeapon() {
  setGunOn(false);
  playReloadClip();
  co_await engine::WaitSeconds{2.0f};
  setGunOn(true);
}

// The clip plays at 0, 0.5 and 1 s, and the Gun comes back with the third.
engine::Routine AmmoManagerScript::ReloadExplosiveWeapon() {
  setGunOn(false);
  playReloadClip();
  co_await engine::WaitSeconds{0.5f};
  playReloadClip();
  co_await engine::WaitSeconds{0.5f};
  playReloadClip();
  setGunOn(true);
}

// Switches the Gun component, not its object; does nothing if creation found no Gun.
void AmmoManagerScript::setGunOn(bool on) {
  if (Gun* marker = gun.get()) marker->setEnabled(on);
}

void AmmoManagerScript::playReloadClip() {
  if (engine::AudioSource* source = audioSource.get()) source->playOneShot(reloadAmmoClip);
}

}  // namespace game
