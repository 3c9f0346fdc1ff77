#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/rect.h"

namespace engine {

class Canvas;
class Object;
class World;

namespace ui_internal {
struct RectFrame;
struct RectAccess;
}  // namespace ui_internal

/// Where a UI object sits inside its parent's rect. Units are reference
/// units of the canvas (1080 × 1920 unless the canvas says otherwise).
struct UiRectDef {
  /// Corners of the anchor area, as fractions (0 to 1) of the parent rect.
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  /// The point of this rect that anchoredPosition places, as fractions of its size.
  glm::vec2 pivot{0.5f};
  /// The pivot's offset from the anchor point (the spot inside the anchor
  /// area at the pivot's fractions).
  glm::vec2 anchoredPosition{0.0f};
  /// The size beyond the anchor area: the whole size when both anchors are
  /// one point, the amount added to the parent's span when they stretch.
  glm::vec2 sizeDelta{100.0f};

  /// Centred on the parent, fixed size.
  static UiRectDef centered(glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));
  /// Fixed size, pinned to a point of the parent ({0, 1}: the upper-left
  /// corner); the pivot is that same point of this rect.
  static UiRectDef pinned(glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = glm::vec2(0.0f));
  /// Stretched over the parent, with gaps to its edges.
  static UiRectDef fill(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);
};

/// The rect of a UI object, on every object of a UI tree. The position lives
/// in the object's transform (its local position is the pivot relative to the
/// parent rect's pivot); the anchors, pivot and size live here. Changing the
/// anchors, pivot or size keeps the anchored position of this rect and of
/// every rect below it, so children pinned to a corner stay at that corner.
/// An object without a UiRect inside a UI tree is a point at its transform's
/// place. Transform rotation plays no part in the rect maths.
class UiRect final : public Component {
 public:
  /// The def's anchored position reaches the transform at the rect's first
  /// use or at its creation step, whichever comes first.
  explicit UiRect(const UiRectDef& def = {});

  glm::vec2 anchorMin() const { return anchorMin_; }
  glm::vec2 anchorMax() const { return anchorMax_; }
  glm::vec2 pivot() const { return pivot_; }
  glm::vec2 sizeDelta() const { return sizeDelta_; }
  glm::vec2 anchoredPosition() const;
  void setAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);
  void setPivot(glm::vec2 pivot);
  void setSizeDelta(glm::vec2 sizeDelta);
  void setAnchoredPosition(glm::vec2 position);

  /// Lower-left and upper-right corners relative to the anchor area's corners.
  glm::vec2 offsetMin() const;
  glm::vec2 offsetMax() const;
  void setOffsets(glm::vec2 offsetMin, glm::vec2 offsetMax);
  /// Anchors on the parent's corners and gaps to its edges.
  void stretchToParent(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

  /// The size in reference units before the transform's scale.
  glm::vec2 size() const;
  /// Changes sizeDelta so that size() becomes `size` in the current parent.
  void setSize(glm::vec2 size);

  /// In the canvas's reference units, scale included.
  RectF referenceRect() const;
  /// In screen pixels, x from the left, y from the bottom, like Input.
  RectF screenRect() const;
  /// The canvas this rect lays out in; nullptr outside any canvas (its rect
  /// is then taken inside a default 1080 × 1920 area).
  Canvas* canvas() const;

  void onCreate() override;

 private:
  friend struct ui_internal::RectAccess;

  /// Moves the def's anchored position onto the transform once.
  void settle(const ui_internal::RectFrame& parent) const;
  void settle() const;
  template <typename Change>
  void reshape(Change&& change);

  glm::vec2 anchorMin_;
  glm::vec2 anchorMax_;
  glm::vec2 pivot_;
  glm::vec2 sizeDelta_;
  mutable std::optional<glm::vec2> pendingAnchoredPosition_;  // from the def, until settled
};

/// A new object with a UiRect, under `parent` (a canvas object or another UI object).
Object& createUiObject(World& world, std::string name, Object* parent, const UiRectDef& def = {});

}  // namespace engine
