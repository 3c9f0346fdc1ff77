#pragma once

#include <SDL.h>

#include <string>

namespace engine {

/// Writes what the renderer has drawn so far (read before it is presented)
/// as a PNG. Returns false with the reason.
bool saveScreenshot(SDL_Renderer* renderer, const std::string& path, std::string& whyNot);

}  // namespace engine
