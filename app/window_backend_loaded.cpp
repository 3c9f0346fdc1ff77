// The backend of the desktop game: its module, found where the build tree
// and an installed game both keep it, LIFTSIEGE_MODULE_FROM_BIN from the
// executable's own folder.

#include <dlfcn.h>

#include <filesystem>

#include "app/executable_folder.h"
#include "app/window_backend.h"

namespace app {

namespace {

constexpr const char* kModuleFile = "liftsiege-sdl.so";

}  // namespace

std::unique_ptr<WindowBackend> openWindowBackend(const engine::WindowOptions& options, std::string& whyNot) {
  const std::filesystem::path module =
      (executableFolder() / LIFTSIEGE_MODULE_FROM_BIN / kModuleFile).lexically_normal();
  // Resolved whole at once: a module that does not fit this executable is
  // refused here, not in the middle of a frame. It stays loaded to the end
  // of the process, since SDL may leave threads and handlers behind.
  void* handle = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  // dlerror names the file and what is wrong with it
  if (!handle) {
    whyNot = std::string("the window library did not load: ") + ::dlerror() +
             " (every run but a plain --headless one needs it)";
    return nullptr;
  }
  auto* open = reinterpret_cast<decltype(&liftsiege_open_window_backend)>(::dlsym(handle, kOpenWindowBackendSymbol));
  if (!open) {
    whyNot = module.string() + " is not this game's window library: it has no " + kOpenWindowBackendSymbol;
    return nullptr;
  }
  return std::unique_ptr<WindowBackend>(open(&options));
}

}  // namespace app
