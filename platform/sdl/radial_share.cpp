#include "platform/sdl/radial_share.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float kQuarter = 0.5f * std::numbers::pi_v<float>;

}  // namespace

void radialShare(const FillSpec& fill, const SDL_Rect& area, std::vector<CopyPiece>& out) {
  const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
  if (fill.method != FillMethod::Radial || amount <= 0.0f || amount >= 1.0f || area.w <= 0 || area.h <= 0) return;
  // in the box's own -1-to-1 space, y up, as the fill turns (see fillPieces)
  auto u = [&](int column) { return (static_cast<float>(column) + 0.5f) / static_cast<float>(area.w) * 2.0f - 1.0f; };
  auto v = [&](int row) { return 1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(area.h) * 2.0f; };
  // the first column right of the middle and the first row below it, by pixel centres
  int middleColumn = 0, middleRow = 0;
  while (middleColumn < area.w && u(middleColumn) < 0.0f) ++middleColumn;
  while (middleRow < area.h && v(middleRow) >= 0.0f) ++middleRow;

  const float turn = fill.clockwise ? -1.0f : 1.0f;
  const float start = radialStartAngle(fill.origin);
  const float quarters = amount * 4.0f;
  const int whole = static_cast<int>(quarters);
  struct Quarter {
    int columns[2];  // first and one past the last, in the box
    int rows[2];
  };
  auto quarter = [&](int index) {
    const float middle = start + turn * kQuarter * (static_cast<float>(index) + 0.5f);
    Quarter q{};
    q.columns[0] = std::cos(middle) > 0.0f ? middleColumn : 0;
    q.columns[1] = std::cos(middle) > 0.0f ? area.w : middleColumn;
    q.rows[0] = std::sin(middle) > 0.0f ? 0 : middleRow;
    q.rows[1] = std::sin(middle) > 0.0f ? middleRow : area.h;
    return q;
  };
  auto piece = [&](int column, int row, int columns, int rows) {
    if (columns > 0 && rows > 0)
      out.push_back({{column, row, columns, rows}, {area.x + column, area.y + row, columns, rows}});
  };
  for (int i = 0; i < whole; ++i) {
    const Quarter q = quarter(i);
    piece(q.columns[0], q.rows[0], q.columns[1] - q.columns[0], q.rows[1] - q.rows[0]);
  }
  if (static_cast<float>(whole) >= quarters) return;
  // the quarter the sweep is in: a point shows while the sweep's edge has not passed it
  const Quarter q = quarter(whole);
  const float end = start + turn * amount * 4.0f * kQuarter;
  const glm::vec2 edge(std::cos(end), std::sin(end));
  for (int row = q.rows[0]; row < q.rows[1]; ++row) {
    int first = -1, last = -2;
    for (int column = q.columns[0]; column < q.columns[1]; ++column) {
      const float side = turn * (edge.x * v(row) - edge.y * u(column));
      if (side > 0.0f) continue;
      if (first < 0) first = column;
      last = column;
    }
    piece(first, row, last - first + 1, 1);
  }
}

}  // namespace engine
