#pragma once

#include <array>
#include <glm/glm.hpp>
#include <vector>

#include "engine/ui/image.h"
#include "platform/sdl/mesh.h"

namespace engine {

/// How much of a box a fill amount shows (the UI's image fills; world
/// shapes use a horizontal fill from the left).
struct FillSpec {
  FillMethod method = FillMethod::None;
  FillOrigin origin = FillOrigin::Left;
  bool clockwise = true;
  /// 0 to 1.
  float amount = 1.0f;
};

/// The convex pieces of fillRegions, kept in place: at most four, of at most four corners.
struct FillPieces {
  struct Piece {
    std::array<glm::vec2, 4> corners;
    int count = 0;
  };
  std::array<Piece, 4> pieces;
  int count = 0;
};
FillPieces fillPieces(const FillSpec& fill, glm::vec2 size);

/// Where a radial fill's sweep starts, in radians from the box's right (y up).
float radialStartAngle(FillOrigin origin);

/// The part of the box (0, 0)–size the fill shows, as convex pieces that do
/// not overlap. Empty when nothing shows; one piece covering the box when all does.
std::vector<std::vector<glm::vec2>> fillRegions(const FillSpec& fill, glm::vec2 size);

/// The mesh (built in the box's space) cut down to what the fill shows.
Mesh applyFill(const Mesh& mesh, const FillSpec& fill, glm::vec2 size);
/// The same into `out` (cleared first), which keeps its room from frame to frame.
void applyFillInto(const Mesh& mesh, const FillSpec& fill, glm::vec2 size, Mesh& out);

}  // namespace engine
