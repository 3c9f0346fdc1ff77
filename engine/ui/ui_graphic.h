#pragma once

#include "engine/core/graphic.h"

namespace engine {

enum class GraphicKind { Image, Text };

/// A graphic of the user interface: drawn inside its object's UiRect and,
/// when it is a raycast target, able to catch the pointer.
class UiGraphic : public Graphic {
 public:
  virtual GraphicKind kind() const = 0;
  /// Whether the pointer can hit this graphic. Its alpha and fill amount do
  /// not matter: a fully transparent image still catches the pointer.
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool target) { raycastTarget_ = target; }

 protected:
  explicit UiGraphic(bool raycastTarget) : raycastTarget_(raycastTarget) {}

 private:
  bool raycastTarget_;
};

}  // namespace engine
