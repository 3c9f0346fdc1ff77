#pragma once

#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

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
  /// Drawn smaller, down to minFontSize, when the text is wider or taller
  /// than its rect at fontSize; never larger than fontSize.
  bool shrinkToFit = false;
  /// In reference pixels; the floor of shrinkToFit.
  int minFontSize = 12;
  /// A whole number too long for its rect even at minFontSize is drawn
  /// shortened instead ("1.2M", "481K"; see shortNumber), so it never
  /// shrinks below that size. Only with shrinkToFit.
  bool shortenNumbers = false;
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
  bool shrinkToFit() const { return shrinkToFit_; }
  int minFontSize() const { return minFontSize_; }
  void setShrinkToFit(bool shrink, int minFontSize) {
    shrinkToFit_ = shrink;
    minFontSize_ = minFontSize < 1 ? 1 : minFontSize;
  }
  bool shortenNumbers() const { return shortenNumbers_; }
  void setShortenNumbers(bool shorten) { shortenNumbers_ = shorten; }

 private:
  std::string text_;
  int fontSize_ = 0;
  HorizontalAlign horizontalAlign_;
  VerticalAlign verticalAlign_;
  bool bold_;
  float lineSpacing_;
  bool shrinkToFit_ = false;
  int minFontSize_ = 1;
  bool shortenNumbers_ = false;
};

/// A whole number as phone games shorten it: 1234567 as "1.2M", 481234 as
/// "481K", 12345 as "12K", 2500000000 as "2.5B" (cut, never rounded up, so
/// it never shows more than there is; a minus sign stays). Empty when
/// `text` is not a whole number of at least four digits.
std::string shortNumber(std::string_view text);

/// The pixel size a shrink-to-fit text is drawn at. `blockSizeAt(size)` is
/// the size of the whole text block drawn at that pixel size. The result is
/// `pixelSize` when that block fits `box`, else the largest smaller size
/// whose block fits, and `minPixelSize` when not even that one fits.
/// Starts from a proportional guess, so it measures only a few sizes.
template <typename Measure>
int fittedPixelSize(int pixelSize, int minPixelSize, glm::vec2 box, Measure&& blockSizeAt) {
  auto fits = [&](int size) {
    const glm::vec2 block = blockSizeAt(size);
    return block.x <= box.x && block.y <= box.y;
  };
  if (minPixelSize >= pixelSize || fits(pixelSize)) return pixelSize;
  const glm::vec2 full = blockSizeAt(pixelSize);
  float ratio = 1.0f;
  if (full.x > 0.0f) ratio = std::min(ratio, box.x / full.x);
  if (full.y > 0.0f) ratio = std::min(ratio, box.y / full.y);
  int size = static_cast<int>(static_cast<float>(pixelSize) * ratio);
  size = std::clamp(size, minPixelSize, pixelSize - 1);
  // Glyph widths are rounded per size, so the guess may be a little off either way.
  while (size + 1 < pixelSize && fits(size + 1)) ++size;
  while (size > minPixelSize && !fits(size)) --size;
  return size;
}

}  // namespace engine
