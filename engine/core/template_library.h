#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace engine {

class World;
class Object;

/// A scene-independent blueprint. Spawning creates a root object with the
/// template's name and lets build fill it (components, children, designer
/// values); creation steps run once build is over.
struct Template {
  std::string name;
  std::function<void(World&, Object& root)> build;
};

/// Templates by resource path ("Prefabs/Explosion"), kept across scenes.
class TemplateLibrary {
 public:
  void add(std::string path, Template blueprint) { templates_[std::move(path)] = std::move(blueprint); }
  /// nullptr when no template has that path.
  const Template* load(std::string_view path) const {
    auto found = templates_.find(path);
    return found == templates_.end() ? nullptr : &found->second;
  }

 private:
  std::map<std::string, Template, std::less<>> templates_;
};

}  // namespace engine
