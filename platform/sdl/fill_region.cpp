#include "platform/sdl/fill_region.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

bool showsAll(const FillSpec& fill) { return fill.method == FillMethod::None || fill.amount >= 1.0f; }

std::vector<glm::vec2> box(glm::vec2 min, glm::vec2 max) { return {min, {max.x, min.y}, max, {min.x, max.y}}; }

float startAngle(FillOrigin origin) {
  switch (origin) {
    case FillOrigin::Right:
      return 0.0f;
    case FillOrigin::Top:
      return 0.5f * kPi;
    case FillOrigin::Left:
      return kPi;
    case FillOrigin::Bottom:
      return -0.5f * kPi;
  }
  return 0.0f;
}

}  // namespace

std::vector<std::vector<glm::vec2>> fillRegions(const FillSpec& fill, glm::vec2 size) {
  const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  if (showsAll(fill)) return {box({0.0f, 0.0f}, size)};
  if (amount <= 0.0f) return {};
  switch (fill.method) {
    case FillMethod::Horizontal:
      if (fill.origin == FillOrigin::Right) return {box({size.x * (1.0f - amount), 0.0f}, size)};
      return {box({0.0f, 0.0f}, {size.x * amount, size.y})};
    case FillMethod::Vertical:
      if (fill.origin == FillOrigin::Top) return {box({0.0f, size.y * (1.0f - amount)}, size)};
      return {box({0.0f, 0.0f}, {size.x, size.y * amount})};
    case FillMethod::Radial: {
      // the sweep turns in the box's own 0-to-1 space and is stretched with
      // it, so the share shown is the amount whatever the box's shape; each
      // wedge is at most a quarter turn and reaches past the corners
      const glm::vec2 centre(0.5f);
      constexpr float kReach = 3.0f;
      const float sweep = amount * 2.0f * kPi * (fill.clockwise ? -1.0f : 1.0f);
      const int pieces = std::max(1, static_cast<int>(std::ceil(amount * 4.0f)));
      const float start = startAngle(fill.origin);
      std::vector<std::vector<glm::vec2>> wedges;
      for (int i = 0; i < pieces; ++i) {
        const float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(pieces);
        const float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(pieces);
        wedges.push_back({centre * size, (centre + kReach * glm::vec2(std::cos(a0), std::sin(a0))) * size,
                          (centre + kReach * glm::vec2(std::cos(a1), std::sin(a1))) * size});
      }
      return wedges;
    }
    case FillMethod::None:
      break;
  }
  return {box({0.0f, 0.0f}, size)};
}

Mesh applyFill(const Mesh& mesh, const FillSpec& fill, glm::vec2 size) {
  if (showsAll(fill)) return mesh;
  Mesh shown;
  for (const std::vector<glm::vec2>& piece : fillRegions(fill, size)) shown.append(mesh.clippedTo(piece));
  return shown;
}

}  // namespace engine
