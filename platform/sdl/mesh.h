#pragma once

#include <cstddef>
#include <glm/glm.hpp>
#include <span>
#include <vector>

namespace engine {

/// A corner of a drawn triangle: a point in whatever space the mesh is
/// built in, a colour with channels 0 to 1, and where it falls on the
/// picture texture it is drawn with (0 to 1 across and down; unused without one).
struct MeshVertex {
  glm::vec2 position{0.0f};
  glm::vec4 color{1.0f};
  glm::vec2 uv{0.0f};
};

/// Maps a mesh's own space onto another (a box onto window pixels, a scene
/// plane onto the screen): origin + x × xAxis + y × yAxis.
struct Affine {
  glm::vec2 origin{0.0f};
  glm::vec2 xAxis{1.0f, 0.0f};
  glm::vec2 yAxis{0.0f, 1.0f};

  glm::vec2 apply(glm::vec2 p) const { return origin + p.x * xAxis + p.y * yAxis; }
};

/// Triangles to draw, three vertices each, in painter's order. Everything
/// the backend draws that is not a text texture is built as one of these,
/// so clipping (fill amounts), tinting and outlines work on every look.
class Mesh {
 public:
  const std::vector<MeshVertex>& vertices() const { return vertices_; }
  std::size_t triangleCount() const { return vertices_.size() / 3; }
  bool empty() const { return vertices_.empty(); }
  void clear() { vertices_.clear(); }
  void append(const Mesh& other);

  void triangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c);
  void triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& color);
  /// A convex polygon (or one that every corner sees from the first), as a fan.
  void fan(std::span<const glm::vec2> points, const glm::vec4& color);
  /// A polygon that every corner sees from `centre` (stars, hearts), as a fan around it.
  void starShape(glm::vec2 centre, std::span<const glm::vec2> outline, const glm::vec4& color);
  /// The rim of such a polygon: between its outline and the outline shrunk
  /// towards `centre` by `innerScale` (0 to 1).
  void starRim(glm::vec2 centre, std::span<const glm::vec2> outline, float innerScale, const glm::vec4& color);
  void rect(glm::vec2 min, glm::vec2 max, const glm::vec4& color);
  /// Colours at the bottom and at the top edge.
  void verticalGradient(glm::vec2 min, glm::vec2 max, const glm::vec4& bottom, const glm::vec4& top);
  /// The corner radius is kept within half the shorter side.
  void roundedRect(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& color);
  void ellipse(glm::vec2 centre, glm::vec2 radii, const glm::vec4& color, int segments = 32);
  void circle(glm::vec2 centre, float radius, const glm::vec4& color, int segments = 32) {
    ellipse(centre, {radius, radius}, color, segments);
  }
  /// A band between two radii, from angle `from` to `to` (radians, counter-clockwise).
  void arc(glm::vec2 centre, float outerRadius, float innerRadius, float from, float to, const glm::vec4& color,
           int segments = 24);
  void ring(glm::vec2 centre, float outerRadius, float innerRadius, const glm::vec4& color, int segments = 32);
  /// A straight band of the given width, its colour blending from a to b.
  void line(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& colorA, const glm::vec4& colorB);
  void line(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& color) { line(a, b, width, color, color); }
  /// The box min-max showing the texture's area uvMin-uvMax (uv y down, so
  /// uvMin is the texture's upper left), in one colour.
  void texturedRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color);

  /// Multiplies the colours of the vertices from `first` on by the tint.
  void tint(const glm::vec4& tint, std::size_t first = 0);
  /// Every vertex takes the colour, its alpha times the vertex's own.
  void silhouette(const glm::vec4& color);
  void transform(const Affine& affine);
  void translate(glm::vec2 offset);

  /// Keeps only what lies inside the convex polygon (corners in either turn).
  Mesh clippedTo(std::span<const glm::vec2> convex) const;
  /// The same, added to `out` (not this mesh); allocates nothing once out has room.
  void clipInto(std::span<const glm::vec2> convex, Mesh& out) const;
  /// Keeps only what lies inside the upright box lo-hi, added to `out`. A
  /// box built as rect and texturedRect build one stays such a box (so it is
  /// still copied, not drawn triangle by triangle); other triangles are cut
  /// as clipInto cuts them.
  void clipToBoxInto(glm::vec2 lo, glm::vec2 hi, Mesh& out) const;

 private:
  void clipTriangleInto(const MeshVertex* corners, std::span<const glm::vec2> convex, Mesh& out) const;
  std::vector<MeshVertex> vertices_;
};

}  // namespace engine
