#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

/// Gaps between the grid's rect edges and its cells, in reference units.
struct GridPadding {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
};

struct GridLayoutDef {
  glm::vec2 cellSize{100.0f};
  glm::vec2 spacing{0.0f};
  GridPadding padding{};
  /// Cells per row; 0: as many as fit the grid's width (at least one).
  int columns = 0;
};

/// Places its object's active children that have a UiRect in cells, row by
/// row from the upper-left corner, in child order. Each child gets the cell
/// size and is anchored to the grid's upper-left corner; its pivot stays.
/// The UI system lays every grid out at the end of each frame (before the
/// end-of-frame routines), so a routine waiting for the end of the frame
/// finds the children placed.
class GridLayout : public Component {
 public:
  explicit GridLayout(const GridLayoutDef& def = {})
      : cellSize_(def.cellSize), spacing_(def.spacing), padding_(def.padding), columns_(def.columns) {}

  glm::vec2 cellSize() const { return cellSize_; }
  void setCellSize(glm::vec2 size) { cellSize_ = size; }
  glm::vec2 spacing() const { return spacing_; }
  void setSpacing(glm::vec2 spacing) { spacing_ = spacing; }
  const GridPadding& padding() const { return padding_; }
  void setPadding(const GridPadding& padding) { padding_ = padding; }
  /// 0: as many as fit.
  int columns() const { return columns_; }
  void setColumns(int columns) { columns_ = columns < 0 ? 0 : columns; }
  /// The columns the next layout uses.
  int columnCount() const;

  /// Places the children now.
  void layOut();

  void onEnable() override;
  void onDisable() override;

 private:
  glm::vec2 cellSize_;
  glm::vec2 spacing_;
  GridPadding padding_;
  int columns_;
};

}  // namespace engine
