#pragma once

namespace scenes {

/// The build indexes that scene changes use.
enum BuildIndex : int {
  kIntro = 0,
  kMainMenu = 1,
  kFirstLevel = 2,  // "Level1"; level N is at N + 1
  kLastLevel = 22,  // "Level21"
  kLevelSelect = 23,
  kLaserShop = 24,
  kWeaponShop = 25,
  kCharacterShop = 26,
  kItemScreens = 27,
  kMainShop = 28,
  kShowroom = 29,
};

constexpr int kLevelCount = 21;
constexpr int levelBuildIndex(int level) { return level + 1; }

}  // namespace scenes
