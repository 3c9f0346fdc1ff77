#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/fx/draw_order.h"

namespace engine {

struct LineRendererDef {
  std::vector<glm::vec3> points;
  /// true: the points are scene positions; false: they are in the object's
  /// own space and move, turn and scale with it.
  bool useWorldSpace = true;
  /// Scene units, across the line at its first and its last point.
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};
  DrawOrder drawOrder;
};

/// A polyline through its points, its width and colour blending from the
/// first point to the last. Drawn while it is switched on and its object is
/// active; fewer than two points draw nothing.
class LineRenderer : public Component {
 public:
  explicit LineRenderer(LineRendererDef def = {});

  std::size_t pointCount() const { return points_.size(); }
  /// Grows with copies of the last point (the origin if none), or cuts.
  void setPointCount(std::size_t count);
  const glm::vec3& point(std::size_t index) const { return points_[index]; }
  void setPoint(std::size_t index, const glm::vec3& point) { points_[index] = point; }
  void setPoints(std::vector<glm::vec3> points) { points_ = std::move(points); }
  const std::vector<glm::vec3>& points() const { return points_; }
  /// The point as a scene position, whichever space the points are in.
  glm::vec3 worldPoint(std::size_t index) const;

  bool useWorldSpace() const { return useWorldSpace_; }
  void setUseWorldSpace(bool world) { useWorldSpace_ = world; }
  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void setWidths(float start, float end);
  const glm::vec4& startColor() const { return startColor_; }
  const glm::vec4& endColor() const { return endColor_; }
  void setColors(const glm::vec4& start, const glm::vec4& end);
  /// Width and colour at a fraction 0 (first point) to 1 (last) of the point list.
  float widthAt(float fraction) const;
  glm::vec4 colorAt(float fraction) const;

  const DrawOrder& drawOrder() const { return drawOrder_; }
  void setDrawOrder(const DrawOrder& order) { drawOrder_ = order; }
  /// Switched on, on an active object, with at least two points.
  bool isDrawn() const { return points_.size() >= 2 && isActiveAndEnabled(); }

  void onEnable() override;
  void onDisable() override;

 private:
  std::vector<glm::vec3> points_;
  bool useWorldSpace_;
  float startWidth_;
  float endWidth_;
  glm::vec4 startColor_;
  glm::vec4 endColor_;
  DrawOrder drawOrder_;
};

}  // namespace engine
