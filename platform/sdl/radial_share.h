#pragma once

#include <SDL.h>

#include <glm/glm.hpp>
#include <vector>

#include "platform/sdl/fill_region.h"
#include "platform/sdl/painter.h"

namespace engine {

/// The share of a picture a radial fill shows, for a picture drawn at its
/// texture's own size at `area` (window pixels, y down): the quarters the
/// sweep has passed whole, and the quarter it is in row by row. A pixel
/// shows when its centre does. Added to `out`; nothing for a fill other
/// than a radial one that shows part of the box.
void radialShare(const FillSpec& fill, const SDL_Rect& area, std::vector<CopyPiece>& out);

}  // namespace engine
