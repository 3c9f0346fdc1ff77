#pragma once

// The window, its drawing and its sound, as the app sees them. The desktop
// game keeps them in a module of their own (liftsiege-sdl.so), loaded only by
// the runs that open a window or draw, so a headless run never maps SDL or
// the picture, font and sound libraries behind it. Tests, benchmarks and the
// browser build link the same backend into their program instead.

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/module.h"
#include "platform/sdl/sdl_window.h"

namespace app {

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  /// False when SDL, the window or its renderer did not open; error() says why.
  virtual bool ready() const = 0;
  virtual const std::string& error() const = 0;
  /// runWindowed's loop over the world; returns its exit code.
  virtual int run(engine::World& world, const std::atomic<bool>* stop) = 0;
  /// Draws the frames of a world that the caller steps itself (the soak).
  virtual engine::FrameDrawer& drawer() = 0;
};

/// The backend with these options, from the module or linked in, whichever
/// this program was built with. Empty, with the reason, when the module
/// cannot be loaded; a backend that could not open its window is returned
/// all the same, and says so through ready() and error().
std::unique_ptr<WindowBackend> openWindowBackend(const engine::WindowOptions& options, std::string& whyNot);

/// The one symbol the module exports for the executable to look up.
inline constexpr const char* kOpenWindowBackendSymbol = "liftsiege_open_window_backend";

}  // namespace app

/// Defined in the module (and in the linked backend): a new backend, owned
/// by the caller.
extern "C" app::WindowBackend* liftsiege_open_window_backend(const engine::WindowOptions* options);
