#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/ui/ui_graphic.h"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextDef {
  std::string text;
  /// In reference pixels.
  int fontSize = 40;
  glm::vec4 color{1.0f};
  HorizontalAlign horizontalAlign = HorizontalAlign::Center;
  VerticalAlign verticalAlign = VerticalAlign::Middle;
  bool bold = false;
  /// Distance between lines, in lines of the font size.
  float lineSpacing = 1.0f;
  bool raycastTarget = false;
};

/// A text drawn inside its object's UiRect. Lines break at '\n' only; the
/// model does not wrap.
class Text : public UiGraphic {
 public:
  explicit Text(const TextDef& def = {});

  GraphicKind kind() const override { return GraphicKind::Text; }

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  /// In reference pixels, never below 0.
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size < 0 ? 0 : size; }
  HorizontalAlign horizontalAlign() const { return horizontalAlign_; }
  VerticalAlign verticalAlign() const { return verticalAlign_; }
  void setAlignment(HorizontalAlign horizontal, VerticalAlign vertical) {
    horizontalAlign_ = horizontal;
    verticalAlign_ = vertical;
  }
  bool bold() const { return bold_; }
  void setBold(bool bold) { bold_ = bold; }
  float lineSpacing() const { return lineSpacing_; }
  void setLineSpacing(float spacing) { lineSpacing_ = spacing; }
  /// Lines of the text: one more than its line breaks, 0 for the empty text.
  int lineCount() const;

 private:
  std::string text_;
  int fontSize_ = 0;
  HorizontalAlign horizontalAlign_;
  VerticalAlign verticalAlign_;
  bool bold_;
  float lineSpacing_;
};

}  // namespace engine
