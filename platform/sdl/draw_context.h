#pragma once

#include <SDL.h>

#include <glm/glm.hpp>
#include <optional>

#include "platform/sdl/letterbox.h"
#include "platform/sdl/mesh.h"

namespace engine {

class Log;
class Painter;
class PictureLibrary;
class TextCache;

/// What the drawing passes of one frame share.
struct DrawContext {
  Painter& painter;
  PictureLibrary& pictures;
  TextCache& texts;
  Letterbox letterbox;
  /// Where unknown picture names are reported; may be nullptr.
  Log* log = nullptr;
  /// The part of the picture the interface's opaque bands leave open (empty
  /// when they cover it all), in window pixels; unset, all of the picture.
  std::optional<SDL_Rect> openArea;

  SDL_Rect pictureArea() const {
    const glm::ivec2 o = letterbox.pictureOrigin(), s = letterbox.pictureSize();
    return {o.x, o.y, s.x, s.y};
  }
  /// Where the scene is drawn: nothing of it shows elsewhere.
  SDL_Rect sceneArea() const { return openArea.value_or(pictureArea()); }
  /// Window pixels per unit of a repeating picture's file: 1 on a 960-pixel-high picture.
  float patternScale() const { return static_cast<float>(letterbox.pictureSize().y) / 960.0f; }
  /// Game screen pixels (y up) to window pixels (y down).
  Affine screenToWindow() const { return {letterbox.toWindow({0.0f, 0.0f}), {1.0f, 0.0f}, {0.0f, -1.0f}}; }
};

}  // namespace engine
