#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/ui/ui_graphic.h"

namespace engine {

/// How much of the picture the fill amount shows. None draws it whole,
/// whatever the fill amount.
enum class FillMethod { None, Horizontal, Vertical, Radial };
/// Where the filled part starts: Left or Right for horizontal fills, Bottom
/// or Top for vertical ones, and for radial fills the direction from the
/// centre where the sweep begins.
enum class FillOrigin { Left, Right, Bottom, Top };

struct ImageDef {
  /// The name of a picture the backend draws ("heart", "padlock"); empty
  /// draws a plain rect in the colour.
  std::string picture;
  glm::vec4 color{1.0f};
  FillMethod fillMethod = FillMethod::None;
  FillOrigin fillOrigin = FillOrigin::Left;
  /// Radial fills only: the sweep turns clockwise from the origin.
  bool fillClockwise = true;
  /// 0 to 1; values outside are kept within.
  float fillAmount = 1.0f;
  bool raycastTarget = true;
};

/// A picture or a plain coloured rect filling its object's UiRect.
class Image : public UiGraphic {
 public:
  explicit Image(const ImageDef& def = {});

  GraphicKind kind() const override { return GraphicKind::Image; }

  /// Empty: a plain coloured rect.
  const std::string& picture() const { return picture_; }
  void setPicture(std::string picture) { picture_ = std::move(picture); }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod method) { fillMethod_ = method; }
  FillOrigin fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(FillOrigin origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }

 private:
  std::string picture_;
  FillMethod fillMethod_;
  FillOrigin fillOrigin_;
  bool fillClockwise_;
};

}  // namespace engine
