#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>
#include <initializer_list>
#include <optional>
#include <vector>

#include "platform/sdl/mesh.h"

namespace engine {

/// A colour from 0xRRGGBB and an alpha.
inline glm::vec4 rgb(std::uint32_t hex, float alpha = 1.0f) {
  return {static_cast<float>((hex >> 16) & 0xff) / 255.0f, static_cast<float>((hex >> 8) & 0xff) / 255.0f,
          static_cast<float>(hex & 0xff) / 255.0f, alpha};
}
inline glm::vec4 grey(float level, float alpha = 1.0f) { return {level, level, level, alpha}; }

/// Draws a picture in its own unit coordinates (0 to 1 across, 0 to 1 up)
/// onto a box of the mesh. Lengths that are not positions (radii, widths)
/// are fractions of the box's shorter side, so circles stay round in a
/// stretched box.
class Pen {
 public:
  Pen(Mesh& mesh, glm::vec2 origin, glm::vec2 scale, float pixelsPerUnit = 0.0f)
      : mesh_(mesh), origin_(origin), scale_(scale), pixelsPerUnit_(pixelsPerUnit) {}

  glm::vec2 at(float u, float v) const { return origin_ + glm::vec2(u, v) * scale_; }
  float len(float r) const { return r * std::min(scale_.x, scale_.y); }
  /// The box's width over its height.
  float aspect() const { return scale_.y > 0.0f ? scale_.x / scale_.y : 1.0f; }
  /// The box's size in pixels of a 960-pixel-high picture; nothing when not known.
  std::optional<glm::vec2> pixels() const {
    if (pixelsPerUnit_ <= 0.0f) return std::nullopt;
    return scale_ * pixelsPerUnit_;
  }
  Mesh& mesh() { return mesh_; }

  void rect(float u0, float v0, float u1, float v1, const glm::vec4& c) { mesh_.rect(at(u0, v0), at(u1, v1), c); }
  void roundRect(float u0, float v0, float u1, float v1, float r, const glm::vec4& c) {
    mesh_.roundedRect(at(u0, v0), at(u1, v1), len(r), c);
  }
  void circle(float u, float v, float r, const glm::vec4& c) { mesh_.circle(at(u, v), len(r), c); }
  void ellipse(float u, float v, float ru, float rv, const glm::vec4& c) {
    mesh_.ellipse(at(u, v), {len(ru), len(rv)}, c);
  }
  void ring(float u, float v, float r, float thickness, const glm::vec4& c) {
    mesh_.ring(at(u, v), len(r), len(r - thickness), c);
  }
  /// Angles in degrees, counter-clockwise from the right.
  void arc(float u, float v, float r, float thickness, float fromDeg, float toDeg, const glm::vec4& c) {
    mesh_.arc(at(u, v), len(r), len(r - thickness), glm::radians(fromDeg), glm::radians(toDeg), c);
  }
  void poly(std::initializer_list<glm::vec2> uv, const glm::vec4& c);
  void tri(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& color) {
    mesh_.triangle(at(a.x, a.y), at(b.x, b.y), at(c.x, c.y), color);
  }
  void line(float u0, float v0, float u1, float v1, float width, const glm::vec4& c) {
    mesh_.line(at(u0, v0), at(u1, v1), len(width), c);
  }
  /// A star of `points` tips, the first pointing up.
  void star(float u, float v, float outer, float inner, int points, const glm::vec4& c);
  /// The classic heart curve, about `scale` of the unit box, centred on (u, v).
  void heart(float u, float v, float scale, const glm::vec4& c);
  /// Only the rims of those, `rim` of the way in (0 to 1); the middle stays open.
  void starRim(float u, float v, float outer, float inner, int points, float rim, const glm::vec4& c);
  void heartRim(float u, float v, float scale, float rim, const glm::vec4& c);

 private:
  std::vector<glm::vec2> starOutline(float u, float v, float outer, float inner, int points) const;
  std::vector<glm::vec2> heartOutline(float u, float v, float scale) const;

  Mesh& mesh_;
  glm::vec2 origin_;
  glm::vec2 scale_;
  float pixelsPerUnit_;
};

}  // namespace engine
