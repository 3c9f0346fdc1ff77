/*
 * Builds a Text from its definition, counts its lines, and shortens long whole numbers by cutting
 * the digit string itself, so no numeric type limits their length.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <iterator>

namespace engine {

Text::Text(const TextDef& def)
    : UiGraphic(def.raycastTarget),
      text_(def.text),
      horizontalAlign_(def.horizontalAlign),
      verticalAlign_(def.verticalAlign),
      bold_(def.bold),
      lineSpacing_(def.lineSpacing) {
  // These go through the setters so their lower limits (0 for the font size, 1 for the minimum)
  // hold from construction on.
  setColor(def.color);
  setFontSize(def.fontSize);
  setShrinkToFit(def.shrinkToFit, def.minFontSize);
  setShortenNumbers(def.shortenNumbers);
}

int Text::lineCount() const {
  if (text_.empty()) return 0;
  // A trailing break counts too: "a\n" has two lines.
  return 1 + static_cast<int>(std::count(text_.begin(), text_.end(), '\n'));
}

std::string shortNumber(std::string_view text) {
  std::string_view sign;
  if (!text.empty() && text.front() == '-') {
    sign = text.substr(0, 1);
    text.remove_prefix(1);
  }
  constexpr std::size_t kShortestShortened = 4;
  if (text.size() < kShortestShortened || text.front() == '0' ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return {};
  // thousands, millions, billions, then trillions for anything longer
  static constexpr const char* kUnits[] = {"K", "M", "B", "T"};
  constexpr std::size_t kGroup = 3;
  // Subtracting one keeps a digit before the unit: six digits give 5 / 3 = 1 group, "481K". Beyond
  // fifteen digits the cap leaves a longer whole part, as in "1234T".
  const std::size_t groups = std::min<std::size_t>((text.size() - 1) / kGroup, std::size(kUnits));
  const std::size_t whole = text.size() - groups * kGroup;
  std::string shown(sign);
  shown += text.substr(0, whole);
  // one decimal while the whole part is a single digit: 1.2M, not 1M
  if (whole == 1 && text[1] != '0') {
    shown += '.';
    shown += text[1];
  }
  // At least four digits means groups is 1 or more, so the index is valid.
  return shown + kUnits[groups - 1];
}

}  // namespace engine
