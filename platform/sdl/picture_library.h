#pragma once

#include <glm/glm.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdl/mesh.h"

namespace engine {

class Log;
class Pen;

/// The game's pictures, drawn as flat vector shapes: the game ships no
/// picture files. Icons keep their shape (drawn in the largest centred
/// square of the box); "button", "panel", "platform", "floor", "tower",
/// "beam", "circle" and "square" stretch over the whole box.
///
/// Every picture is multiplied by the element's colour. Most have colours
/// of their own and look as meant under white; "emerald", "button",
/// "panel", "beam", "circle", "square" and the interface icons (arrows,
/// sound, music, pause, home, shop, video) are drawn in greys so that the
/// colour decides their hue.
class PictureLibrary {
 public:
  PictureLibrary();

  /// Adds the picture's triangles in the box (0, 0)–size, y up, tinted.
  /// An unknown name draws a rounded rect in the tint instead, writes one
  /// log line the first time (when a log is given) and returns false.
  /// pixelsPerUnit (box units to pixels of a 960-pixel-high picture; 0 when
  /// not known) lets patterns such as bricks keep one size on screen
  /// whatever the box.
  bool draw(std::string_view name, glm::vec2 size, const glm::vec4& tint, Mesh& out, Log* log = nullptr,
            float pixelsPerUnit = 0.0f);
  bool has(std::string_view name) const { return find(name) != nullptr; }
  /// Every picture name, sorted.
  std::vector<std::string> names() const;

 private:
  using Drawing = void (*)(Pen&);
  struct Entry {
    std::string name;
    Drawing drawing;
    bool keepsShape;
  };
  const Entry* find(std::string_view name) const;

  std::vector<Entry> entries_;  // sorted by name
  std::set<std::string, std::less<>> reportedUnknown_;
};

}  // namespace engine
