/*
 * Fits the largest 9:16 picture into a window and converts points between window pixels, with y
 * down, and picture pixels, with y up. The constructor fixes size and origin; the conversions only
 * read them.
 */
#include "platform/sdl/letterbox.h"

#include <algorithm>

namespace engine {

Letterbox::Letterbox(glm::ivec2 windowSize) : windowSize_(glm::max(windowSize, glm::ivec2(1))) {
  // whole pixels, rounded down, so the picture never spills over the window
  const long long w = windowSize_.x, h = windowSize_.y;
  // Cross-multiplying compares the shapes without fractions, in long long so large sizes don't
  // overflow. At 1920 by 1080 the height decides: the picture is 607 wide and starts at x = 656.
  if (w * kAspectHeight >= h * kAspectWidth)
    size_ = {static_cast<int>(h * kAspectWidth / kAspectHeight), static_cast<int>(h)};
  else
    size_ = {static_cast<int>(w), static_cast<int>(w * kAspectHeight / kAspectWidth)};
  size_ = glm::max(size_, glm::ivec2(1));
  origin_ = (windowSize_ - size_) / 2;
}

std::optional<glm::vec2> Letterbox::toScreen(glm::vec2 windowPoint) const {
  const glm::vec2 local = windowPoint - glm::vec2(origin_);
  const glm::vec2 size(size_);
  // The left and top edges belong to the picture, the right and bottom ones don't, so neighbouring
  // pixels are never counted twice.
  if (local.x < 0.0f || local.y < 0.0f || local.x >= size.x || local.y >= size.y) return std::nullopt;
  return glm::vec2(local.x, size.y - local.y);
}

glm::vec2 Letterbox::toScreenClamped(glm::vec2 windowPoint) const {
  const glm::vec2 local = glm::clamp(windowPoint - glm::vec2(origin_), glm::vec2(0.0f), glm::vec2(size_));
  return {local.x, static_cast<float>(size_.y) - local.y};
}

glm::vec2 Letterbox::toWindow(glm::vec2 screenPoint) const {
  return {static_cast<float>(origin_.x) + screenPoint.x,
          static_cast<float>(origin_.y) + static_cast<float>(size_.y) - screenPoint.y};
}

}  // namespace engine
