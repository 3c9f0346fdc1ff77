#include "platform/sdl/video_drivers.h"

#include <SDL.h>

#include <string_view>

namespace engine {

namespace {

bool showsNothing(std::string_view driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

/// A Wayland client finds its display in XDG_RUNTIME_DIR, unless
/// WAYLAND_DISPLAY is a path of its own.
bool waylandReachable() {
  const char* display = SDL_getenv("WAYLAND_DISPLAY");
  const char* runtime = SDL_getenv("XDG_RUNTIME_DIR");
  return (display && display[0] == '/') || (runtime && *runtime);
}

}  // namespace

std::string windowVideoDrivers() {
  if (const char* asked = SDL_getenv("SDL_VIDEODRIVER"); asked && *asked) return {};
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view driver = SDL_GetVideoDriver(i);
    if (showsNothing(driver) || (driver == "wayland" && !waylandReachable())) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += driver;
  }
  return drivers;
}

}  // namespace engine
