#pragma once

#include <array>
#include <string_view>

namespace game {

/// What differs from level to level in the climb.
struct LevelRow {
  int level;
  std::string_view sceneName;
  int killLimit;
  /// The highest floor the elevator reaches (floor 1 is the start).
  int topFloor;
  /// The highest floor number the climb controller reports.
  int floorNumberCap;
};

inline constexpr std::array<LevelRow, 21> kLevelCatalogue{{
    {1, "Level1", 12, 5, 5},     {2, "Level2", 16, 7, 7},     {3, "Level3", 20, 9, 10},    {4, "Level4", 26, 12, 13},
    {5, "Level5", 32, 15, 16},   {6, "Level6", 36, 17, 18},   {7, "Level7", 42, 20, 21},   {8, "Level8", 46, 21, 22},
    {9, "Level9", 48, 23, 24},   {10, "Level10", 54, 26, 27}, {11, "Level11", 60, 29, 30}, {12, "Level12", 66, 32, 33},
    {13, "Level13", 72, 35, 36}, {14, "Level14", 78, 38, 39}, {15, "Level15", 80, 39, 40}, {16, "Level16", 82, 40, 41},
    {17, "Level17", 84, 41, 42}, {18, "Level18", 88, 43, 44}, {19, "Level19", 90, 45, 46}, {20, "Level20", 92, 46, 47},
    {21, "Level21", 94, 47, 48},
}};

/// The row of the scene with exactly this name ("Level1" … "Level21", letter
/// case included), or nullptr for any other scene.
inline const LevelRow* findLevelRow(std::string_view sceneName) {
  for (const LevelRow& row : kLevelCatalogue)
    if (row.sceneName == sceneName) return &row;
  return nullptr;
}

}  // namespace game
