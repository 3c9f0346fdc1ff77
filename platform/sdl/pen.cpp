/*
 * Shapes given in unit coordinates become mesh points here, at() placing positions and len()
 * scaling radii, and the mesh turns them into triangles. Each star or heart outline serves both
 * the filled shape and its rim, with (u, v) as their shared centre.
 */
#include "platform/sdl/pen.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace engine {

void Pen::poly(std::initializer_list<glm::vec2> uv, const glm::vec4& c) {
  std::vector<glm::vec2> points;
  points.reserve(uv.size());
  for (glm::vec2 p : uv) points.push_back(at(p.x, p.y));
  mesh_.fan(points, c);
}

std::vector<glm::vec2> Pen::starOutline(float u, float v, float outer, float inner, int points) const {
  std::vector<glm::vec2> outline;
  const float pi = std::numbers::pi_v<float>;
  for (int i = 0; i < 2 * points; ++i) {
    // Half a tip's spacing per step from straight up: 5 points give 90°, 126°, 162°, with odd
    // steps at the inner radius.
    const float angle = 0.5f * pi + pi * static_cast<float>(i) / static_cast<float>(points);
    const float r = len(i % 2 == 0 ? outer : inner);
    outline.push_back(at(u, v) + r * glm::vec2(std::cos(angle), std::sin(angle)));
  }
  return outline;
}

std::vector<glm::vec2> Pen::heartOutline(float u, float v, float scale) const {
  // x = 16 sin³t, y = 13 cos t − 5 cos 2t − 2 cos 3t − cos 4t spans about
  // 32 × 29 around (0, −2.5); every point of it is seen from there, so a fan works
  constexpr int kSteps = 48;
  std::vector<glm::vec2> outline;
  outline.reserve(kSteps);
  // x runs from −16 to 16, so this makes the heart exactly len(scale) wide.
  const float unit = len(scale) / 32.0f;
  for (int i = 0; i < kSteps; ++i) {
    const float t = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSteps;
    const float s = std::sin(t);
    const float x = 16.0f * s * s * s;
    // The 2.5 centres the height: at t = π the lower tip lands at −14.5, about as far down as the
    // lobes rise.
    const float y = 13.0f * std::cos(t) - 5.0f * std::cos(2 * t) - 2.0f * std::cos(3 * t) - std::cos(4 * t) + 2.5f;
    outline.push_back(at(u, v) + glm::vec2(x, y) * unit);
  }
  return outline;
}

void Pen::star(float u, float v, float outer, float inner, int points, const glm::vec4& c) {
  mesh_.starShape(at(u, v), starOutline(u, v, outer, inner, points), c);
}

void Pen::heart(float u, float v, float scale, const glm::vec4& c) {
  mesh_.starShape(at(u, v), heartOutline(u, v, scale), c);
}

void Pen::starRim(float u, float v, float outer, float inner, int points, float rim, const glm::vec4& c) {
  // The rim is measured inwards from the outline, the mesh's share outwards from the centre: 0.2
  // becomes 0.8.
  mesh_.starRim(at(u, v), starOutline(u, v, outer, inner, points), 1.0f - rim, c);
}

void Pen::heartRim(float u, float v, float scale, float rim, const glm::vec4& c) {
  mesh_.starRim(at(u, v), heartOutline(u, v, scale), 1.0f - rim, c);
}

}  // namespace engine
