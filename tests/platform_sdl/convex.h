#pragma once

#include <cmath>
#include <glm/glm.hpp>
#include <span>

namespace sdl_test {

/// Whether the point lies inside the convex polygon (corners in either
/// turn); a point on an edge, within a rounding error, counts as inside.
inline bool insideConvex(std::span<const glm::vec2> corners, glm::vec2 point) {
  float sign = 0.0f;
  for (std::size_t i = 0; i < corners.size(); ++i) {
    const glm::vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
    const float cross = (b.x - a.x) * (point.y - a.y) - (b.y - a.y) * (point.x - a.x);
    if (std::abs(cross) < 1e-3f) continue;
    if (sign == 0.0f) sign = cross;
    if ((cross > 0.0f) != (sign > 0.0f)) return false;
  }
  return true;
}

}  // namespace sdl_test
