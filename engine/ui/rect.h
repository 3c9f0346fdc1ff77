#pragma once

#include <glm/glm.hpp>

namespace engine {

/// An axis-aligned rectangle: its lower-left corner and its size. Used in
/// screen pixels and in a canvas's reference units alike, x from the left
/// edge, y from the bottom edge.
struct RectF {
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};

  glm::vec2 min() const { return position; }
  glm::vec2 max() const { return position + size; }
  glm::vec2 center() const { return position + size * 0.5f; }
  /// The lower and left edges belong to the rectangle, the upper and right
  /// ones do not, so two rects that share an edge never both contain a point.
  bool contains(glm::vec2 point) const {
    return point.x >= position.x && point.y >= position.y && point.x < position.x + size.x &&
           point.y < position.y + size.y;
  }
  bool operator==(const RectF&) const = default;
};

}  // namespace engine
