/*
 * Works out which part of a box a partial fill leaves showing, and cuts meshes down to it.
 * fillPieces does the geometry into fixed storage; fillRegions copies its pieces into vectors,
 * while applyFillInto hands them to the mesh's own clipping. A fill that shows everything passes
 * the mesh through uncut, and an amount of zero or less gives no pieces and so an empty mesh.
 */
#include "platform/sdl/fill_region.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

bool showsAll(const FillSpec& fill) { return fill.method == FillMethod::None || fill.amount >= 1.0f; }

}  // namespace

float radialStartAngle(FillOrigin origin) {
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
  // Reached when the value matches none of the cases; the sweep then starts at the right.
  return 0.0f;
}

FillPieces fillPieces(const FillSpec& fill, glm::vec2 size) {
  FillPieces out;
  // Nothing here checks for room: the code below must stay within four pieces of four corners
  // each.
  auto add = [&out](std::initializer_list<glm::vec2> corners) {
    FillPieces::Piece& piece = out.pieces[out.count++];
    piece.count = 0;
    for (glm::vec2 corner : corners) piece.corners[piece.count++] = corner;
  };
  auto box = [&add](glm::vec2 min, glm::vec2 max) { add({min, {max.x, min.y}, max, {min.x, max.y}}); };
  const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  // Tested before the amount is compared with zero, so a fill with method None shows the whole box
  // even at amount 0.
  if (showsAll(fill)) {
    box({0.0f, 0.0f}, size);
    return out;
  }
  if (amount <= 0.0f) return out;
  switch (fill.method) {
    case FillMethod::Horizontal:
      // Origins other than Right fill from the left. At amount 0.25 and width 200, Right shows x
      // from 150 to 200, the others 0 to 50.
      if (fill.origin == FillOrigin::Right)
        box({size.x * (1.0f - amount), 0.0f}, size);
      else
        box({0.0f, 0.0f}, {size.x * amount, size.y});
      return out;
    case FillMethod::Vertical:
      if (fill.origin == FillOrigin::Top)
        box({0.0f, size.y * (1.0f - amount)}, size);
      else
        box({0.0f, 0.0f}, {size.x, size.y * amount});
      return out;
    case FillMethod::Radial: {
      // the sweep turns in the box's own 0-to-1 space and is stretched with
      // it, so the share shown is the amount whatever the box's shape; each
      // wedge is at most a quarter turn and reaches past the corners
      const glm::vec2 centre(0.5f);
      // A wedge ends in a straight chord, which at a quarter turn comes as near as 3 × cos 45°,
      // about 2.12, to the centre. The corners are only about 0.71 away, so the chord never cuts
      // into the box.
      constexpr float kReach = 3.0f;
      const float sweep = amount * 2.0f * kPi * (fill.clockwise ? -1.0f : 1.0f);
      // Amount 0.6 gives ceil(2.4) = 3 wedges of 72 degrees each; a single wedge of 216 degrees
      // would not be convex.
      const int pieces = std::clamp(static_cast<int>(std::ceil(amount * 4.0f)), 1, 4);
      const float start = radialStartAngle(fill.origin);
      for (int i = 0; i < pieces; ++i) {
        const float a0 = start + sweep * static_cast<float>(i) / static_cast<float>(pieces);
        const float a1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(pieces);
        add({centre * size, (centre + kReach * glm::vec2(std::cos(a0), std::sin(a0))) * size,
             (centre + kReach * glm::vec2(std::cos(a1), std::sin(a1))) * size});
      }
      return out;
    }
    case FillMethod::None:
      break;
  }
  box({0.0f, 0.0f}, size);
  return out;
}

std::vector<std::vector<glm::vec2>> fillRegions(const FillSpec& fill, glm::vec2 size) {
  const FillPieces pieces = fillPieces(fill, size);
  std::vector<std::vector<glm::vec2>> regions;
  for (int i = 0; i < pieces.count; ++i)
    regions.emplace_back(pieces.pieces[i].corners.begin(), pieces.pieces[i].corners.begin() + pieces.pieces[i].count);
  return regions;
}

Mesh applyFill(const Mesh& mesh, const FillSpec& fill, glm::vec2 size) {
  if (showsAll(fill)) return mesh;
  Mesh shown;
  applyFillInto(mesh, fill, size, shown);
  return shown;
}

// The output must be a different mesh from the source, because it is cleared before the source is
// read.
void applyFillInto(const Mesh& mesh, const FillSpec& fill, glm::vec2 size, Mesh& out) {
  out.clear();
  if (showsAll(fill)) {
    out.append(mesh);
    return;
  }
  const FillPieces pieces = fillPieces(fill, size);
  // a fill along x or y shows one upright box: a picture cut to it is still a box
  if (fill.method == FillMethod::Horizontal || fill.method == FillMethod::Vertical) {
    // Corners 0 and 2 are the box's minimum and maximum, in the order the box lambda lists them.
    if (pieces.count == 1) mesh.clipToBoxInto(pieces.pieces[0].corners[0], pieces.pieces[0].corners[2], out);
    return;
  }
  // Clipping adds to the output, so the wedges gather in one mesh.
  for (int i = 0; i < pieces.count; ++i)
    mesh.clipInto(std::span(pieces.pieces[i].corners.data(), static_cast<std::size_t>(pieces.pieces[i].count)), out);
}

}  // namespace engine
