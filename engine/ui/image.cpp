/*
 * Copies an ImageDef into a new image, with colour and fill amount going through their setters.
 */
#include "engine/ui/image.h"

namespace engine {

Image::Image(const ImageDef& def)
    : UiGraphic(def.raycastTarget),
      picture_(def.picture),
      fillMethod_(def.fillMethod),
      fillOrigin_(def.fillOrigin),
      fillClockwise_(def.fillClockwise) {
  setColor(def.color);
  setFillAmount(def.fillAmount);
}

}  // namespace engine
