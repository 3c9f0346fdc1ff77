// The backend linked into the program itself (tests, benchmarks, the browser).

#include "app/window_backend.h"

namespace app {

std::unique_ptr<WindowBackend> openWindowBackend(const engine::WindowOptions& options, std::string&) {
  return std::unique_ptr<WindowBackend>(liftsiege_open_window_backend(&options));
}

}  // namespace app
