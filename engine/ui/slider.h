#pragma once

#include "engine/core/graphic.h"
#include "engine/core/life.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_event.h"

namespace engine {

struct SliderDef {
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  bool wholeNumbers = false;
  bool interactable = true;
  SelectableColors colors{};
};

/// A value between minValue and maxValue that the player sets by pressing or
/// dragging along the slider: the pointer's x across the slider's own rect,
/// left edge = minValue, right edge = maxValue. Every value, however set, is
/// kept within the range; with wholeNumbers it is the nearest whole number
/// within the range (the low end when the range holds none).
class Slider : public Selectable {
 public:
  explicit Slider(const SliderDef& def = {});

  /// Called with the new value whenever it changes, never when it stays.
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void setValue(float value) { set(value, true); }
  void setValueWithoutNotify(float value) { set(value, false); }
  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  /// The value is kept within the new range, notifying when that changes it.
  void setMinValue(float minValue);
  void setMaxValue(float maxValue);
  bool wholeNumbers() const { return wholeNumbers_; }
  void setWholeNumbers(bool whole);
  /// 0 at minValue, 1 at maxValue; 0 when the range is empty.
  float normalizedValue() const;
  void setNormalizedValue(float fraction);

  /// A graphic whose fill amount follows normalizedValue (the slider's bar).
  void setFill(Graphic* fill);
  Graphic* fill() const { return fill_.get(); }

  void onPointerDown(glm::vec2 screenPosition) override;
  void onPointerDrag(glm::vec2 screenPosition) override;

 private:
  void set(float value, bool notify);
  float kept(float value) const;
  void setFromPointer(glm::vec2 screenPosition);
  void showFill();

  float minValue_;
  float maxValue_;
  bool wholeNumbers_;
  float value_ = 0.0f;
  Ref<Graphic> fill_;
};

}  // namespace engine
