#pragma once

#include <SDL.h>

#include <glm/glm.hpp>
#include <vector>

namespace engine {

/// A straight band that narrows or widens and changes colour from one end
/// to the other (a laser beam), in window pixels.
struct Band {
  glm::vec2 from{0.0f};
  glm::vec2 to{0.0f};
  float widthFrom = 0.0f;
  float widthTo = 0.0f;
  glm::vec4 colorFrom{1.0f};
  glm::vec4 colorTo{1.0f};
};

/// One run of whole pixels of a band, in the colour at its middle.
struct BandRun {
  SDL_FRect pixels{};
  /// Which of kBandColourSteps colours along the band it takes: 0 at `from`.
  int step = 0;
};

/// Colours a band is drawn in, from one end to the other.
inline constexpr int kBandColourSteps = 64;

/// The colour of a step along the band.
glm::vec4 bandColour(const Band& band, int step);

/// The pixels the band covers inside the clip (those whose centres lie in
/// it), as runs one pixel thick across the band's length: rows when the
/// band stands steeper than it lies, columns otherwise, in order from the
/// band's `from` end. Added to `out`.
void bandRuns(const Band& band, const SDL_Rect& clip, std::vector<BandRun>& out);

}  // namespace engine
