#pragma once

#include <string>

namespace engine {

/// SDL's video drivers that show a window to someone, comma-separated in
/// SDL's own order: its offscreen and dummy drivers show nothing, and
/// Wayland is left out where no Wayland display can be reached (its library
/// would only print why). Empty when SDL_VIDEODRIVER names the driver: then
/// the user's choice stands, whatever it is.
std::string windowVideoDrivers();

}  // namespace engine
