/*
 * Turns each child's running number into a column and row, then writes matching anchors, size and
 * position to its UiRect. While enabled, the grid is registered with the world's UiSystem.
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"

namespace engine {

int GridLayout::columnCount() const {
  if (columns_ > 0) return columns_;
  const UiRect* own = object().getComponent<UiRect>();
  const float width = own ? own->size().x : 0.0f;
  const float step = cellSize_.x + spacing_.x;
  if (step <= 0.0f) return 1;
  // A row of n cells has only n - 1 gaps, so one spacing is added back: width 320, cell 100,
  // spacing 10 gives 330 / 110 = 3 columns, not 2.
  const float room = width - padding_.left - padding_.right + spacing_.x;
  return std::max(1, static_cast<int>(std::floor(room / step)));
}

void GridLayout::layOut() {
  const int columns = columnCount();
  int index = 0;
  // by index: a child's rect change must not disturb the walk
  const auto& children = object().children();
  for (std::size_t i = 0; i < children.size(); ++i) {
    Object& child = *children[i];
    if (!child.activeSelf() || !child.alive()) continue;
    UiRect* rect = child.getComponent<UiRect>();
    if (!rect) continue;
    const int column = index % columns;
    const int row = index / columns;
    // Skipped children never reach this, so they leave no empty cell.
    ++index;
    const glm::vec2 cellLowLeft{padding_.left + static_cast<float>(column) * (cellSize_.x + spacing_.x),
                                -(padding_.top + static_cast<float>(row) * (cellSize_.y + spacing_.y) + cellSize_.y)};
    rect->setAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect->setSizeDelta(cellSize_);
    // The anchored position places the pivot, so the pivot's share of the cell is added to its
    // lower-left corner.
    rect->setAnchoredPosition(cellLowLeft + cellSize_ * rect->pivot());
  }
}

void GridLayout::onEnable() { UiSystem::of(world()).add(*this); }

void GridLayout::onDisable() {
  if (UiSystem* ui = world().module<UiSystem>()) ui->remove(*this);
}

}  // namespace engine
