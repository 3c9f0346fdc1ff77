#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine {

/// How a canvas's reference units land on the screen: screen = offset +
/// reference × scale.
struct CanvasMapping {
  /// Screen pixels per reference unit.
  float scale = 1.0f;
  /// Screen pixels from the screen's lower-left corner to the reference origin.
  glm::vec2 offset{0.0f};

  glm::vec2 toScreen(glm::vec2 reference) const { return offset + reference * scale; }
  glm::vec2 toReference(glm::vec2 screen) const { return scale > 0.0f ? (screen - offset) / scale : screen - offset; }
  RectF toScreen(const RectF& reference) const { return {toScreen(reference.position), reference.size * scale}; }
  RectF toReference(const RectF& screen) const {
    return {toReference(screen.position), scale > 0.0f ? screen.size / scale : screen.size};
  }
};

/// The whole reference area scaled to fit the screen and centred on it. On
/// a screen of 9:16 or wider this is the screen height over the reference
/// height; a narrower screen scales by width instead, so nothing is cut off.
CanvasMapping fitMapping(glm::vec2 referenceResolution, glm::ivec2 screenSize);

inline constexpr glm::vec2 kReferenceResolution{1080.0f, 1920.0f};

struct CanvasDef {
  /// Canvases with a higher order are drawn over lower ones and take the
  /// pointer first; equal orders stack by creation, the newest on top.
  int sortOrder = 0;
  glm::vec2 referenceResolution = kReferenceResolution;
};

/// The root of a user-interface tree. Its rect is the whole reference area
/// wherever its object sits; the UiRects of its children and their children
/// lay out inside it. The canvas owns its object's transform: from its
/// creation step on it sits at the centre of the reference area with scale 1,
/// so a UI object's world position is its pivot in reference units (x from
/// the left, y from the bottom) and game code can place UI objects by
/// transform as well as by UiRect.
class Canvas final : public Component {
 public:
  explicit Canvas(const CanvasDef& def = {});

  int sortOrder() const { return sortOrder_; }
  void setSortOrder(int order) { sortOrder_ = order; }
  glm::vec2 referenceResolution() const { return referenceResolution_; }
  /// The reference area: (0, 0) to the reference resolution.
  RectF referenceRect() const { return {glm::vec2(0.0f), referenceResolution_}; }

  /// From the world's current screen size.
  CanvasMapping mapping() const;
  glm::vec2 referenceToScreen(glm::vec2 reference) const { return mapping().toScreen(reference); }
  glm::vec2 screenToReference(glm::vec2 screen) const { return mapping().toReference(screen); }
  RectF referenceToScreen(const RectF& reference) const { return mapping().toScreen(reference); }
  RectF screenToReference(const RectF& screen) const { return mapping().toReference(screen); }

  void onCreate() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void centreTransform();

  int sortOrder_;
  glm::vec2 referenceResolution_;
};

}  // namespace engine
