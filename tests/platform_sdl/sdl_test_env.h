#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <glm/glm.hpp>
#include <set>
#include <string>

namespace sdl_test {

/// The drivers the tests draw and play with: whatever the environment names,
/// else a real window when there is a display (xvfb-run), else the dummy
/// driver; software drawing, so pictures match pixel for pixel; a silent
/// sound device.
inline void chooseDrivers() {
  if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "dummy", 1);
  setenv("SDL_RENDER_DRIVER", "software", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

/// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

/// A fresh folder under the system's temporary folder.
inline std::filesystem::path tempFolder(const std::string& name) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("liftsiege_sdl_" + name + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

/// A PNG read back for checking, as RGBA pixels; empty when it does not load.
class Picture {
 public:
  explicit Picture(const std::string& path) {
    if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool loaded() const { return surface_ != nullptr; }
  glm::ivec2 size() const { return surface_ ? glm::ivec2(surface_->w, surface_->h) : glm::ivec2(0); }
  /// x from the left, y from the top, like the window.
  glm::ivec4 at(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint8* p = row + 4 * x;
    return {p[0], p[1], p[2], p[3]};
  }
  std::size_t distinctColors() const {
    std::set<std::uint32_t> seen;
    for (int y = 0; y < surface_->h; ++y)
      for (int x = 0; x < surface_->w; ++x) {
        const glm::ivec4 c = at(x, y);
        seen.insert(static_cast<std::uint32_t>(c.r << 16 | c.g << 8 | c.b));
      }
    return seen.size();
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

}  // namespace sdl_test
