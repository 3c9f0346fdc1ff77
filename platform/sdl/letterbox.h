#pragma once

#include <glm/glm.hpp>
#include <optional>

namespace engine {

/// Where the game's upright 9:16 picture sits in a window of any shape:
/// as large as fits, centred, black bars on the rest. The game sees only
/// the picture: its size is the screen size, and its positions are screen
/// pixels, x from the picture's left edge, y from its bottom edge.
class Letterbox {
 public:
  static constexpr int kAspectWidth = 9;
  static constexpr int kAspectHeight = 16;

  Letterbox() = default;
  /// For a window (or drawing surface) of this many pixels.
  explicit Letterbox(glm::ivec2 windowSize);

  glm::ivec2 windowSize() const { return windowSize_; }
  /// Upper-left corner of the picture in window pixels (y down, like SDL).
  glm::ivec2 pictureOrigin() const { return origin_; }
  /// The game's screen size in pixels; each side at least 1.
  glm::ivec2 pictureSize() const { return size_; }

  /// A window pixel (y down) as a game screen position; nothing when it
  /// lies in a bar.
  std::optional<glm::vec2> toScreen(glm::vec2 windowPoint) const;
  /// Like toScreen, but a point in a bar lands on the nearest picture edge.
  glm::vec2 toScreenClamped(glm::vec2 windowPoint) const;
  /// A game screen position as a window pixel (y down).
  glm::vec2 toWindow(glm::vec2 screenPoint) const;

 private:
  glm::ivec2 windowSize_{kAspectWidth * 60, kAspectHeight * 60};
  glm::ivec2 origin_{0};
  glm::ivec2 size_{kAspectWidth * 60, kAspectHeight * 60};
};

}  // namespace engine
