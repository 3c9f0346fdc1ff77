#pragma once

#include <filesystem>
#include <memory>
#include <utility>

#include "engine/core/module.h"
#include "engine/core/world.h"

namespace engine {

/// The folder the game's data assets are read from (the asset folder the
/// program found at start). Components that load resource folders by name
/// look for them under it; empty until the program or a test sets it.
class ResourceFolder : public Module {
 public:
  static ResourceFolder& of(World& world) {
    if (ResourceFolder* existing = world.module<ResourceFolder>()) return *existing;
    return world.addModule(std::make_unique<ResourceFolder>());
  }

  const std::filesystem::path& path() const { return path_; }
  void setPath(std::filesystem::path path) { path_ = std::move(path); }

 private:
  std::filesystem::path path_;
};

}  // namespace engine
