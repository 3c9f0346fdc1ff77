/*
 * Builds flat shapes as a plain list of triangles, three vertices each with no sharing, and
 * recolours, moves or cuts them. The shape methods all end in triangle, which appends, so several
 * shapes can gather in one mesh and later ones lie after earlier ones. Cutting leaves the source
 * alone and adds the surviving triangles to another mesh, blending colour and texture position
 * where an edge is cut. Rectangles keep a fixed vertex layout that clipToBoxInto recognises, so
 * the order of their corners matters beyond this drawing code.
 */
#include "platform/sdl/mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// Positive when b lies counterclockwise of a with y up; clipping uses the sign to tell the inner
// side of an edge.
float cross(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

MeshVertex lerp(const MeshVertex& a, const MeshVertex& b, float t) {
  return {a.position + (b.position - a.position) * t, a.color + (b.color - a.color) * t, a.uv + (b.uv - a.uv) * t};
}

}  // namespace

void Mesh::append(const Mesh& other) {
  vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
}

void Mesh::triangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
}

void Mesh::triangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const glm::vec4& color) {
  triangle({a, color}, {b, color}, {c, color});
}

// Fits convex outlines: every triangle starts at the first point. Five points give three
// triangles, fewer than three give none.
void Mesh::fan(std::span<const glm::vec2> points, const glm::vec4& color) {
  for (std::size_t i = 1; i + 1 < points.size(); ++i) triangle(points[0], points[i], points[i + 1], color);
}

// The centre must see the whole outline in straight lines, or triangles would spill outside it.
// The modulo joins the last point to the first.
void Mesh::starShape(glm::vec2 centre, std::span<const glm::vec2> outline, const glm::vec4& color) {
  for (std::size_t i = 0; i < outline.size(); ++i)
    triangle(centre, outline[i], outline[(i + 1) % outline.size()], color);
}

// The inner edge is the outline shrunk towards the centre, so the rim is thicker where the outline
// is farther out: at innerScale 0.8, a point 50 away gets a rim 10 deep.
void Mesh::starRim(glm::vec2 centre, std::span<const glm::vec2> outline, float innerScale, const glm::vec4& color) {
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
    const glm::vec2 ai = centre + (a - centre) * innerScale, bi = centre + (b - centre) * innerScale;
    triangle(a, b, bi, color);
    triangle(a, bi, ai, color);
  }
}

void Mesh::rect(glm::vec2 min, glm::vec2 max, const glm::vec4& color) { verticalGradient(min, max, color, color); }

void Mesh::verticalGradient(glm::vec2 min, glm::vec2 max, const glm::vec4& bottom, const glm::vec4& top) {
  const MeshVertex a{min, bottom}, b{{max.x, min.y}, bottom}, c{max, top}, d{{min.x, max.y}, top};
  // This order, with both triangles starting at the minimum corner and sharing the diagonal to the
  // maximum, is what clipToBoxInto looks for.
  triangle(a, b, c);
  triangle(a, c, d);
}

void Mesh::roundedRect(glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& color) {
  const glm::vec2 size = glm::abs(max - min);
  // Half the shorter side is the most that fits: a 100 by 40 box asked for radius 30 gets 20, and
  // its short ends become half circles.
  radius = std::clamp(radius, 0.0f, 0.5f * std::min(size.x, size.y));
  if (radius <= 0.0f) {
    rect(min, max, color);
    return;
  }
  constexpr int kCornerSteps = 8;
  std::array<glm::vec2, 4 * (kCornerSteps + 1)> outline;
  std::size_t count = 0;
  const glm::vec2 centres[4] = {{max.x - radius, min.y + radius},
                                {max.x - radius, max.y - radius},
                                {min.x + radius, max.y - radius},
                                {min.x + radius, min.y + radius}};
  // Corners run counterclockwise from the lower right, each starting at the angle where the last
  // one stopped, so the 4 × 9 points form one outline and the straight sides appear between
  // corners.
  for (int corner = 0; corner < 4; ++corner) {
    const float start = -0.25f * kTau + 0.25f * kTau * static_cast<float>(corner);
    for (int step = 0; step <= kCornerSteps; ++step) {
      const float angle = start + 0.25f * kTau * static_cast<float>(step) / kCornerSteps;
      outline[count++] = centres[corner] + radius * glm::vec2(std::cos(angle), std::sin(angle));
    }
  }
  starShape((min + max) * 0.5f, outline, color);
}

void Mesh::ellipse(glm::vec2 centre, glm::vec2 radii, const glm::vec4& color, int segments) {
  // Fewer than three segments would enclose no area.
  segments = std::max(segments, 3);
  glm::vec2 previous = centre + glm::vec2(radii.x, 0.0f);
  for (int i = 1; i <= segments; ++i) {
    const float angle = kTau * static_cast<float>(i) / static_cast<float>(segments);
    const glm::vec2 next = centre + radii * glm::vec2(std::cos(angle), std::sin(angle));
    triangle(centre, previous, next, color);
    previous = next;
  }
}

void Mesh::arc(glm::vec2 centre, float outerRadius, float innerRadius, float from, float to, const glm::vec4& color,
               int segments) {
  segments = std::max(segments, 1);
  // Neighbouring pieces work out their shared points from the same index, so they meet without
  // gaps. Angles are in radians, and a `to` below `from` sweeps the other way.
  auto at = [&](float radius, int i) {
    const float angle = from + (to - from) * static_cast<float>(i) / static_cast<float>(segments);
    return centre + radius * glm::vec2(std::cos(angle), std::sin(angle));
  };
  for (int i = 0; i < segments; ++i) {
    const glm::vec2 o0 = at(outerRadius, i), o1 = at(outerRadius, i + 1);
    const glm::vec2 i0 = at(innerRadius, i), i1 = at(innerRadius, i + 1);
    triangle(o0, o1, i1, color);
    triangle(o0, i1, i0, color);
  }
}

void Mesh::ring(glm::vec2 centre, float outerRadius, float innerRadius, const glm::vec4& color, int segments) {
  arc(centre, outerRadius, innerRadius, 0.0f, kTau, color, segments);
}

void Mesh::line(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& colorA, const glm::vec4& colorB) {
  const glm::vec2 along = b - a;
  const float length = glm::length(along);
  if (length <= 0.0f || width <= 0.0f) return;
  // A vector at right angles to the line and half its width long: for a line along x with width 4
  // it is (0, 2), putting the edges 2 either side.
  const glm::vec2 side = glm::vec2(-along.y, along.x) / length * (0.5f * width);
  const MeshVertex a0{a + side, colorA}, a1{a - side, colorA}, b0{b + side, colorB}, b1{b - side, colorB};
  triangle(a0, a1, b1);
  triangle(a0, b1, b0);
}

// Passing the vertex count from before an append as `first` tints only what was added since.
void Mesh::tint(const glm::vec4& tint, std::size_t first) {
  for (std::size_t i = first; i < vertices_.size(); ++i) vertices_[i].color *= tint;
}

// Takes the given colour but multiplies the alphas, so soft edges stay soft: 0.5 over a vertex at
// 0.5 gives 0.25.
void Mesh::silhouette(const glm::vec4& color) {
  for (MeshVertex& v : vertices_) v.color = {color.r, color.g, color.b, color.a * v.color.a};
}

void Mesh::transform(const Affine& affine) {
  for (MeshVertex& v : vertices_) v.position = affine.apply(v.position);
}

void Mesh::translate(glm::vec2 offset) {
  for (MeshVertex& v : vertices_) v.position += offset;
}

void Mesh::texturedRect(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color) {
  // y goes up in the box and down in the texture
  const MeshVertex a{min, color, {uvMin.x, uvMax.y}}, b{{max.x, min.y}, color, uvMax},
      c{max, color, {uvMax.x, uvMin.y}}, d{{min.x, max.y}, color, uvMin};
  triangle(a, b, c);
  triangle(a, c, d);
}

Mesh Mesh::clippedTo(std::span<const glm::vec2> convex) const {
  Mesh out;
  clipInto(convex, out);
  return out;
}

// Adds to the output without clearing it. The output must be another mesh, since this loop runs up
// to the size of the list it reads.
void Mesh::clipInto(std::span<const glm::vec2> convex, Mesh& out) const {
  for (std::size_t t = 0; t + 2 < vertices_.size(); t += 3) clipTriangleInto(&vertices_[t], convex, out);
}

void Mesh::clipTriangleInto(const MeshVertex* corners, std::span<const glm::vec2> convex, Mesh& out) const {
  // a triangle cut by n edges has at most 3 + n corners
  constexpr std::size_t kMostEdges = 8;
  // The fixed arrays below have room for eight edges at most; a clip polygon outside three to
  // eight corners yields nothing.
  if (convex.size() < 3 || convex.size() > kMostEdges) return;
  float area = 0.0f;
  for (std::size_t i = 0; i < convex.size(); ++i) area += cross(convex[i], convex[(i + 1) % convex.size()]);
  // The sign of the area gives the polygon's winding, so it may be listed either way round; the
  // wedges of a clockwise radial fill come out negative.
  const float turn = area < 0.0f ? -1.0f : 1.0f;

  std::array<MeshVertex, 3 + kMostEdges> polygon, next;
  std::size_t count = 3;
  std::copy_n(corners, 3, polygon.begin());
  // Sutherland-Hodgman: cut the triangle by each edge of the clip polygon
  for (std::size_t e = 0; e < convex.size() && count > 0; ++e) {
    const glm::vec2 edgeStart = convex[e];
    const glm::vec2 edge = convex[(e + 1) % convex.size()] - edgeStart;
    auto side = [&](const MeshVertex& v) { return turn * cross(edge, v.position - edgeStart); };
    std::size_t kept = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const MeshVertex& current = polygon[i];
      const MeshVertex& following = polygon[(i + 1) % count];
      const float sc = side(current), sf = side(following);
      if (sc >= 0.0f) next[kept++] = current;
      // The distances on either side give the crossing point: 3 inside and 1 outside cuts at 3 /
      // (3 + 1) = 0.75 of the way. The signs differ here, so the divisor is never zero.
      if ((sc >= 0.0f) != (sf >= 0.0f)) next[kept++] = lerp(current, following, sc / (sc - sf));
    }
    polygon.swap(next);
    count = kept;
  }
  // Cutting a triangle by straight edges leaves it convex, so a fan covers the rest; fewer than
  // three corners add nothing.
  for (std::size_t i = 1; i + 1 < count; ++i) out.triangle(polygon[0], polygon[i], polygon[i + 1]);
}

// Keeps an upright rectangle as two triangles after the cut, where cutting its halves separately
// could leave more pieces along the diagonal. Anything else goes through the general clipping one
// triangle at a time.
void Mesh::clipToBoxInto(glm::vec2 lo, glm::vec2 hi, Mesh& out) const {
  const glm::vec2 box[4] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
  for (std::size_t t = 0; t + 2 < vertices_.size();) {
    const MeshVertex* q = &vertices_[t];
    // (min, lower right, max) and (min, max, upper left): rect's and texturedRect's layout
    const bool isBox = t + 5 < vertices_.size() && q[3].position == q[0].position && q[4].position == q[2].position &&
                       q[1].position == glm::vec2(q[2].position.x, q[0].position.y) &&
                       q[5].position == glm::vec2(q[0].position.x, q[2].position.y) &&
                       q[0].position.x < q[2].position.x && q[0].position.y < q[2].position.y && q[3].uv == q[0].uv &&
                       q[4].uv == q[2].uv && q[3].color == q[0].color && q[4].color == q[2].color;
    if (!isBox) {
      clipTriangleInto(q, box, out);
      t += 3;
      continue;
    }
    const glm::vec2 from = q[0].position, to = q[2].position;
    // The overlap of two boxes is the larger minimum and the smaller maximum: a box from 0 to 10
    // cut to 4 to 20 keeps 4 to 10.
    const glm::vec2 cutLo = glm::max(lo, from), cutHi = glm::min(hi, to);
    t += 6;
    // Boxes that merely touch have no area in common and add nothing.
    if (cutLo.x >= cutHi.x || cutLo.y >= cutHi.y) continue;
    // colours and uv spread over the box bilinearly, as the two triangles show them on a box
    auto at = [&](glm::vec2 p) {
      // Position within the uncut box as fractions from 0 to 1; the division is sound because the
      // box test demanded a positive width and height.
      const glm::vec2 f = (p - from) / (to - from);
      auto mix = [&](auto MeshVertex::*field) {
        // one colour stays exactly itself, so the box still reads as one colour
        if (q[0].*field == q[1].*field && q[0].*field == q[2].*field && q[0].*field == q[5].*field) return q[0].*field;
        return (q[0].*field * (1.0f - f.x) + q[1].*field * f.x) * (1.0f - f.y) +
               (q[5].*field * (1.0f - f.x) + q[2].*field * f.x) * f.y;
      };
      return MeshVertex{p, mix(&MeshVertex::color), mix(&MeshVertex::uv)};
    };
    // Written in the same corner order as it was read, so the result can be recognised and cut as
    // a box again.
    const MeshVertex a = at(cutLo), b = at({cutHi.x, cutLo.y}), c = at(cutHi), d = at({cutLo.x, cutHi.y});
    out.triangle(a, b, c);
    out.triangle(a, c, d);
  }
}

}  // namespace engine
