/*
 * Assigns start values directly to the static members of many game classes, grouped by class. No
 * assignment reads another of these values, and SavedState is not touched, so saved coins and
 * purchases survive the reset. A static member added to one of these classes keeps its old value
 * between tests until it gets a line here.
 */
#include "game/state/shared_run_flags.h"

#include "game/audio/audio_manager.h"
#include "game/audio/main_menu_sound_manager.h"
#include "game/audio/shop_audio_manager.h"
#include "game/enemies/boss_ai.h"
#include "game/enemies/enemy_attck.h"
#include "game/enemies/game_over_manager.h"
#include "game/enemies/left_attack.h"
#include "game/enemies/player_health.h"
#include "game/enemies/right_attack.h"
#include "game/items/database_manager.h"
#include "game/items/error_message_text.h"
#include "game/items/inventory_manager.h"
#include "game/items/shop_manager.h"
#include "game/menus/handle_main_menu.h"
#include "game/menus/pause_menu.h"
#include "game/results/game_stats.h"
#include "game/results/manager.h"
#include "game/results/score_manager.h"
#include "game/results/win_level.h"
#include "game/rewards/challanges.h"
#include "game/run/move_upwards.h"
#include "game/run/testing.h"
#include "game/shop/character_shop.h"
#include "game/shop/manager_for_shop.h"
#include "game/shop/weapon_shop.h"
#include "game/weapons/ammo_manager_script.h"
#include "game/weapons/shoot.h"

namespace game {

void resetSharedRunFlags() {
  MoveUpwards::killConfirmed = false;
  MoveUpwards::bossKillConfirmed = false;
  MoveUpwards::levelCompleted = false;
  MoveUpwards::currentKills = 0;
  MoveUpwards::FloorNum = 0;

  Shoot::LeftSide = false;
  Shoot::RightSide = false;
  Shoot::killStreak = 0;
  Shoot::valueForStars = 0;
  Shoot::missedLeftShots = 0;
  Shoot::missedRightShots = 0;
  Shoot::LeftShotHit = false;
  Shoot::RightShotHit = false;
  Shoot::LeftEnemyCount = 0;
  Shoot::RightEnemyCount = 0;
  Shoot::playerMissedShot = false;
  Shoot::playerMissedLastShots = false;
  Shoot::scorePoints = 0;
  Shoot::enemiesDied = 0;
  Shoot::currentWeapon.clear();
  Shoot::IncreaseSpeedOfLauncher = false;
  Shoot::diffSoundEffect = false;

  Manager::scoreValue = 0;
  Manager::activateScorePoints = false;
  ScoreManager::Score = 0;
  ScoreManager::coins = 0;
  ScoreManager::trigger = false;
  WinLevel::display = false;

  // Assigning {} gives the member the value of an empty initializer, whatever its type.
  Testing::playSoundAttempt = {};
  audioManager::PlatformHasArrived = {};
  audioManager::multiply = false;
  audioManager::scoreEffect = false;
  audioManager::chestSoundPlay = false;
  audioManager::giveExtraLife = false;
  audioManager::clickOnCardPlay = false;
  audioManager::getMoreLives_click = false;
  audioManager::playOnce = {};

  mainMenuSoundManager::play_Click = false;
  mainMenuSoundManager::levels_Click = false;
  mainMenuSoundManager::back_Click = false;
  mainMenuSoundManager::exit_Click = false;
  mainMenuSoundManager::other_Click = false;
  mainMenuSoundManager::chestOpen_Click = false;
  mainMenuSoundManager::chestDenied_Click = false;
  // WeaponShop raises these four: BackToMenu() the first, buy() and upgrade() the next two,
  // ChangeWeaponSkin() the last. One left raised would carry over into the next test.
  ShopAudioManager::playClickSound_other = false;
  ShopAudioManager::playBuyUpgradeClickSound = false;
  ShopAudioManager::playDenyBuyUpgradeClickSound = false;
  ShopAudioManager::playSelectSound = false;

  HandleMainMenu::lastChestOpen = 0;

  EnemyAttck::_enemyAboutToHitBase = false;
  EnemyAttck::attckFromWhere.clear();

  BossAI::canAttckLeft = false;
  BossAI::canAttckRight = false;

  PlayerHealth::instance = nullptr;

  // false stands for explosive rounds; a component with a toggle copies the toggle's state over it
  // at creation and in each update.
  AmmoManagerScript::bulletToggelBool = false;
  // The counts go to 0, not to a full magazine: AmmoManagerScript::onCreate() fills in 30 and 120,
  // and 5 and 10 for explosive rounds.
  AmmoManagerScript::CurrentBulletsInMag = 0;
  AmmoManagerScript::CurrentAmmoCount = 0;
  // This flag and its explosive twin start as true, unlike the other flags here. Left at false, it
  // would let R reload a magazine that still has rounds.
  AmmoManagerScript::HasBulletsInMagazin = true;
  AmmoManagerScript::CurrentExplosiveBulletsInMag = 0;
  AmmoManagerScript::CurrentExplosiveAmmoCount = 0;
  AmmoManagerScript::HasExplosiveBulletsInMagazin = true;

  GameOverManager::gameOver = false;

  LeftAttack::IamDeadCanYouHelp = false;
  RightAttack::IamDeadCanYouHelp = false;

  DatabaseManager::Items.clear();
  DatabaseManager::LootTables.clear();
  DatabaseManager::Attributes.clear();
  InventoryManager::Inventory.clear();
  ShopManager::PlayerBuyInventory.clear();
  ShopManager::IsSellMode = false;
  ErrorMessageText::instance = {};
  PauseMenu::GameIsPaused = false;
  gameStats::instance = nullptr;
  ManagerForShop::instance = nullptr;
  // Only the reference is emptied; the shop object is not destroyed here. Until another shop is
  // created, purchases and upgrades are denied and selections ignored. The next shop's
  // registerNewest() then finds no older shop to remove.
  WeaponShop::instance = nullptr;
  CharacterShop::instance = nullptr;
  Challanges::instance = nullptr;
}

}  // namespace game
