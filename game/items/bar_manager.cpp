/*
 * Drives a value bar: GetChildren finds its parts by name, ChangeLookOfTheBar applies the
 * designer's look to them, and ChangeBarSize sets the fill and text for a value. Each part is
 * optional and is skipped when its reference is empty.
 */
#include "game/items/bar_manager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/object.h"
#include "engine/ui/ui_rect.h"

namespace game {

namespace {

template <typename T>
engine::Ref<T> childPart(const engine::Object& root, std::string_view name) {
  engine::Object* child = root.findChild(name);
  T* part = child ? child->getComponent<T>() : nullptr;
  // The extra "template" is needed because the type of part depends on T; without it the "<" would
  // be read as less-than.
  return part ? part->template refAs<T>() : engine::Ref<T>();
}

void sizeTo(engine::Component* part, glm::vec2 size) {
  if (!part) return;
  if (auto* rect = part->object().getComponent<engine::UiRect>()) rect->setSizeDelta(size);
}

}  // namespace

std::string barText(float value, float maxValue, bool asPercentage, int decimals) {
  char buffer[64];
  if (asPercentage) {
    const int places = decimals < 0 ? 0 : (decimals > 10 ? 10 : decimals);
    // A value of 1 out of 3 with two decimals gives "33.33%"; a maximum of 0 gives 0 percent
    // instead of a division by zero.
    const double percent = maxValue != 0.0f ? static_cast<double>(value) / maxValue * 100.0 : 0.0;
    std::snprintf(buffer, sizeof buffer, "%.*f%%", places, percent);
  } else {
    std::snprintf(buffer, sizeof buffer, "%.0f / %.0f", static_cast<double>(value), static_cast<double>(maxValue));
  }
  return buffer;
}

void BarManager::GetChildren() {
  BarImage = childPart<engine::Image>(object(), "TheBar");
  BarBackground = childPart<engine::Image>(object(), "BarBG");
  BarOutline = childPart<engine::Outline>(object(), "BarBG");
  BarText = childPart<engine::Text>(object(), "BarText");
}

void BarManager::ChangeLookOfTheBar() {
  GetChildren();
  if (BarImage) {
    BarImage->setColor(BarColor);
    sizeTo(BarImage.get(), BarSize);
  }
  if (BarBackground) {
    BarBackground->setColor(BackgroundColor);
    sizeTo(BarBackground.get(), BarSize);
  }
  if (BarOutline) {
    BarOutline->setEffectColor(OutlineColor);
    BarOutline->setEffectDistance({OutlineSize, OutlineSize});
  }
  if (BarText) {
    BarText->setFontSize(TextFontSize);
    BarText->setColor(TextColor);
  }
}

void BarManager::ChangeBarSize(float CurrentValue, float MaxValue, bool IsPrecentage) {
  // The value is limited first so that fill and text agree: 120 of 100 fills the bar and reads
  // "100 / 100".
  if (CurrentValue > MaxValue)
    CurrentValue = MaxValue;
  else if (CurrentValue < 0.0f)
    CurrentValue = 0.0f;
  if (BarImage) BarImage->setFillAmount(MaxValue != 0.0f ? CurrentValue / MaxValue : 0.0f);
  if (!BarText) return;
  // With the text switched off it is emptied, so no old value stays on screen.
  BarText->setText(IsShowText ? barText(CurrentValue, MaxValue, IsPrecentage, PercentageRoundingToNearest) : "");
}

}  // namespace game
