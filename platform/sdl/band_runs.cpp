/*
 * Slices a tapering band into strips one pixel thick, each carrying a colour step rather than a
 * finished colour. bandRuns builds the four corners, works in a frame where the band stands
 * steeper than it lies, and crosses each row's centre line with the outline. bandColour turns a
 * run's step back into a colour, so it has to be given the same band the runs came from.
 */
#include "platform/sdl/band_runs.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

// Dividing by one less than the number of steps makes both ends exact: step 0 gives colorFrom and
// step 63 gives colorTo.
glm::vec4 bandColour(const Band& band, int step) {
  const float t = static_cast<float>(std::clamp(step, 0, kBandColourSteps - 1)) / (kBandColourSteps - 1);
  return band.colorFrom + (band.colorTo - band.colorFrom) * t;
}

void bandRuns(const Band& band, const SDL_Rect& clip, std::vector<BandRun>& out) {
  const glm::vec2 along = band.to - band.from;
  const float length = glm::length(along);
  // A band of no length has no direction, and the division below would be by zero.
  if (length <= 0.0f || clip.w <= 0 || clip.h <= 0) return;
  const glm::vec2 direction = along / length;
  const glm::vec2 side(-direction.y, direction.x);
  // Worked out in rows: a band that lies flatter is worked out with x and y swapped.
  const bool inColumns = std::abs(direction.x) > std::abs(direction.y);
  // Swapping x and y twice changes nothing, so the same lambda takes the corners into the working
  // frame and brings a run's middle back out of it.
  auto turn = [inColumns](glm::vec2 p) { return inColumns ? glm::vec2(p.y, p.x) : p; };
  const glm::vec2 corners[4] = {
      turn(band.from + side * (0.5f * band.widthFrom)), turn(band.to + side * (0.5f * band.widthTo)),
      turn(band.to - side * (0.5f * band.widthTo)), turn(band.from - side * (0.5f * band.widthFrom))};
  const int lowRow = inColumns ? clip.x : clip.y, highRow = lowRow + (inColumns ? clip.w : clip.h) - 1;
  const int lowColumn = inColumns ? clip.y : clip.x, highColumn = lowColumn + (inColumns ? clip.h : clip.w) - 1;
  float top = corners[0].y, bottom = corners[0].y;
  for (const glm::vec2 c : corners) {
    top = std::min(top, c.y);
    bottom = std::max(bottom, c.y);
  }
  // A row counts when its centre, at row + 0.5, lies between top and bottom: from 2.3 to 5.6 that
  // is ceil(1.8) = 2 to floor(5.1) = 5.
  const int firstRow = std::max(lowRow, static_cast<int>(std::ceil(top - 0.5f)));
  const int lastRow = std::min(highRow, static_cast<int>(std::floor(bottom - 0.5f)));
  // from the band's `from` end
  const bool downwards = turn(along).y >= 0.0f;
  for (int i = 0; i <= lastRow - firstRow; ++i) {
    const int row = downwards ? firstRow + i : lastRow - i;
    const float y = static_cast<float>(row) + 0.5f;
    float left = 0.0f, right = 0.0f;
    bool crossed = false;
    for (int e = 0; e < 4; ++e) {
      const glm::vec2 p = corners[e], q = corners[(e + 1) % 4];
      // Skips edges with both ends on one side of the centre line, and flat edges, which would
      // divide by zero; the neighbouring edges share a flat edge's ends, so no crossing is lost.
      if ((p.y - y) * (q.y - y) > 0.0f || p.y == q.y) continue;
      const float x = p.x + (y - p.y) * (q.x - p.x) / (q.y - p.y);
      left = crossed ? std::min(left, x) : x;
      right = crossed ? std::max(right, x) : x;
      crossed = true;
    }
    if (!crossed) continue;
    const int first = std::max(lowColumn, static_cast<int>(std::ceil(left - 0.5f)));
    const int last = std::min(highColumn, static_cast<int>(std::floor(right - 0.5f)));
    if (last < first) continue;
    // The + 1 finds the middle of whole pixels: 4 to 6 gives 5.5, the centre of pixel 5.
    const glm::vec2 middle = turn({0.5f * static_cast<float>(first + last + 1), y});
    const float t = std::clamp(glm::dot(middle - band.from, direction) / length, 0.0f, 1.0f);
    const int step = static_cast<int>(std::lround(t * (kBandColourSteps - 1)));
    const float start = static_cast<float>(first), count = static_cast<float>(last - first + 1);
    const float at = static_cast<float>(row);
    out.push_back({inColumns ? SDL_FRect{at, start, 1.0f, count} : SDL_FRect{start, at, count, 1.0f}, step});
  }
}

}  // namespace engine
