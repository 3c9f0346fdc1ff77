#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

/// Builds the objects of one scene into the world.
using SceneBuilder = std::function<void(World&)>;

struct SceneEntry {
  int buildIndex = 0;
  std::string name;
  SceneBuilder build;
};

/// The scenes of the game, by build index and by name.
class SceneTable {
 public:
  void add(int buildIndex, std::string name, SceneBuilder build) {
    entries_.push_back({buildIndex, std::move(name), std::move(build)});
  }
  const SceneEntry* byIndex(int buildIndex) const {
    for (const SceneEntry& entry : entries_)
      if (entry.buildIndex == buildIndex) return &entry;
    return nullptr;
  }
  const SceneEntry* byName(std::string_view name) const {
    for (const SceneEntry& entry : entries_)
      if (entry.name == name) return &entry;
    return nullptr;
  }
  const std::vector<SceneEntry>& entries() const { return entries_; }

 private:
  std::vector<SceneEntry> entries_;
};

}  // namespace engine
