/*
 * Turns pointer positions and setter calls into one stored value. Changes go through set, which
 * corrects the value with kept, refreshes the fill graphic and then calls the handlers, so a
 * handler finds the new value in place. The constructor stores its corrected value directly,
 * without notifying.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/object.h"
#include "engine/ui/ui_rect.h"

namespace engine {

Slider::Slider(const SliderDef& def)
    : Selectable(def.interactable, def.colors),
      minValue_(def.minValue),
      maxValue_(def.maxValue),
      wholeNumbers_(def.wholeNumbers) {
  value_ = kept(def.value);
}

float Slider::kept(float value) const {
  const float low = std::min(minValue_, maxValue_);
  const float high = std::max(minValue_, maxValue_);
  if (!(value >= low)) value = low;  // also catches NaN
  if (value > high) value = high;
  if (!wholeNumbers_) return value;
  value = std::round(value);
  // Rounding can leave the range: in 0 to 2.6, the value 2.6 rounds to 3 and becomes 2. In 0.2 to
  // 0.8, 0.5 rounds to 1, drops to 0, rises to 1 and ends as the low 0.2.
  if (value > high) value = std::floor(high);
  if (value < low) value = std::ceil(low);
  return value <= high ? value : low;
}

void Slider::set(float value, bool notify) {
  const float next = kept(value);
  if (next == value_) return;
  value_ = next;
  showFill();
  if (notify) onValueChanged.invoke(value_);
}

void Slider::setMinValue(float minValue) {
  minValue_ = minValue;
  set(value_, true);
  showFill();
}

void Slider::setMaxValue(float maxValue) {
  maxValue_ = maxValue;
  set(value_, true);
  // Needed even when set returns early: at value 5 with minimum 0, moving the maximum from 10 to
  // 20 halves the fraction.
  showFill();
}

void Slider::setWholeNumbers(bool whole) {
  wholeNumbers_ = whole;
  set(value_, true);
}

float Slider::normalizedValue() const {
  if (maxValue_ == minValue_) return 0.0f;
  return (value_ - minValue_) / (maxValue_ - minValue_);
}

void Slider::setNormalizedValue(float fraction) { setValue(minValue_ + (maxValue_ - minValue_) * fraction); }

void Slider::setFill(Graphic* fill) {
  fill_ = fill ? fill->refAs<Graphic>() : Ref<Graphic>();
  showFill();
}

void Slider::showFill() {
  if (Graphic* bar = fill_.get()) bar->setFillAmount(normalizedValue());
}

void Slider::setFromPointer(glm::vec2 screenPosition) {
  if (!acceptsInput()) return;
  const UiRect* rect = object().getComponent<UiRect>();
  if (!rect) return;
  const RectF area = rect->screenRect();
  if (area.size.x <= 0.0f) return;
  // A press at x 150 on a rect from 100 to 300 gives 0.25; a drag past an edge stops at that end.
  setNormalizedValue(std::clamp((screenPosition.x - area.position.x) / area.size.x, 0.0f, 1.0f));
}

void Slider::onPointerDown(glm::vec2 screenPosition) {
  Selectable::onPointerDown(screenPosition);
  setFromPointer(screenPosition);
}

void Slider::onPointerDrag(glm::vec2 screenPosition) { setFromPointer(screenPosition); }

}  // namespace engine
