/*
 * Builds a text from its def, passing the font sizes through the setters so their lower limits
 * apply, and counts its lines.
 */
#include "engine/ui/text.h"

#include <algorithm>

namespace engine {

Text::Text(const TextDef& def)
    : UiGraphic(def.raycastTarget),
      text_(def.text),
      horizontalAlign_(def.horizontalAlign),
      verticalAlign_(def.verticalAlign),
      bold_(def.bold),
      lineSpacing_(def.lineSpacing) {
  setColor(def.color);
  setFontSize(def.fontSize);
  setShrinkToFit(def.shrinkToFit, def.minFontSize);
}

// A break at the end counts too: a letter and a break give 2 lines.
int Text::lineCount() const {
  if (text_.empty()) return 0;
  return 1 + static_cast<int>(std::count(text_.begin(), text_.end(), '\n'));
}

}  // namespace engine
