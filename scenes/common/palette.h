#pragma once

#include <glm/glm.hpp>

namespace scenes {

/// A colour from 8-bit channels, as designers write them.
constexpr glm::vec4 rgb(int r, int g, int b, int a = 255) {
  return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
          static_cast<float>(a) / 255.0f};
}

namespace palette {
inline constexpr glm::vec4 kSky = rgb(28, 32, 58);
inline constexpr glm::vec4 kTowerWall = rgb(74, 62, 88);
inline constexpr glm::vec4 kFloorSlab = rgb(120, 98, 84);
inline constexpr glm::vec4 kPlatform = rgb(150, 160, 176);
inline constexpr glm::vec4 kTurret = rgb(96, 108, 128);
inline constexpr glm::vec4 kLauncher = rgb(210, 214, 224);
inline constexpr glm::vec4 kEnemy = rgb(92, 178, 84);
inline constexpr glm::vec4 kHealthBack = rgb(40, 20, 20);
inline constexpr glm::vec4 kHealthFront = rgb(230, 64, 64);
inline constexpr glm::vec4 kText = rgb(250, 246, 230);
inline constexpr glm::vec4 kAccent = rgb(255, 200, 64);
inline constexpr glm::vec4 kPanel = rgb(20, 22, 40, 200);
/// Opaque, so a dialog hides the buttons and padlocks under it.
inline constexpr glm::vec4 kDialog = rgb(40, 44, 80);
}  // namespace palette

}  // namespace scenes
