#include "engine/ui/grid_layout.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui_fixture.h"

namespace {

using engine::GridLayout;
using engine::GridLayoutDef;
using engine::Object;
using engine::RectF;
using engine::UiRect;

// Reads where its object sits when the end-of-frame routines run: the
// inventory takes its slot positions there.
class EndOfFrameReader : public engine::Component {
 public:
  explicit EndOfFrameReader(std::vector<glm::vec2>& seen) : seen_(seen) {}
  void onStart() override { startRoutine(read()); }

 private:
  engine::Routine read() {
    co_await engine::EndOfFrame{};
    seen_.push_back(glm::vec2(object().transform().position()));
  }
  std::vector<glm::vec2>& seen_;
};

class GridLayoutTest : public ui_test::UiFixture {
 protected:
  // A 400 × 400 grid with its lower-left corner at the screen's.
  GridLayout& grid(const GridLayoutDef& def) {
    Object& object = engine::createUiObject(world, "Slots", &canvas(), engine::UiRectDef::pinned({0, 0}, {400, 400}));
    return object.addComponent<GridLayout>(def);
  }
  Object& slot(GridLayout& g, int k) {
    return engine::createUiObject(world, "Slot" + std::to_string(k), &g.object(), engine::UiRectDef::centered({7, 7}));
  }
};

TEST_F(GridLayoutTest, PlacesActiveChildrenRowByRowAtTheEndOfTheFrame) {
  GridLayoutDef def;
  def.cellSize = {100, 100};
  def.spacing = {30, 30};
  def.padding.left = 10;
  def.padding.top = 20;
  def.columns = 3;
  GridLayout& g = grid(def);
  std::vector<Object*> slots;
  for (int k = 0; k < 6; ++k) slots.push_back(&slot(g, k));
  slots[1]->setActive(false);
  slots[4]->getComponent<UiRect>()->setPivot({0, 0});  // pivots stay; the cell is filled all the same
  std::vector<glm::vec2> seenAtEndOfFrame;
  slots[0]->addComponent<EndOfFrameReader>(seenAtEndOfFrame);

  EXPECT_EQ(slots[0]->getComponent<UiRect>()->referenceRect(), (RectF{{196.5f, 196.5f}, {7, 7}}));
  frame();

  // cell k of the active ones: x = 10 + 130 column, top = 400 - 20 - 130 row
  const std::vector<std::pair<int, RectF>> expected = {
      {0, {{10, 280}, {100, 100}}}, {2, {{140, 280}, {100, 100}}}, {3, {{270, 280}, {100, 100}}},
      {4, {{10, 150}, {100, 100}}}, {5, {{140, 150}, {100, 100}}},
  };
  for (const auto& [k, rect] : expected) {
    SCOPED_TRACE(k);
    const RectF placed = slots[static_cast<std::size_t>(k)]->getComponent<UiRect>()->referenceRect();
    EXPECT_FLOAT_EQ(placed.position.x, rect.position.x);
    EXPECT_FLOAT_EQ(placed.position.y, rect.position.y);
    EXPECT_EQ(placed.size, rect.size);
  }
  EXPECT_EQ(slots[1]->getComponent<UiRect>()->referenceRect().size, glm::vec2(7, 7)) << "inactive: left alone";
  ASSERT_EQ(seenAtEndOfFrame.size(), 1u);
  EXPECT_EQ(seenAtEndOfFrame[0], glm::vec2(60, 330));  // slot 0's centre, already placed

  // a slot switched on takes its place at the next end of frame
  slots[1]->setActive(true);
  frame();
  EXPECT_EQ(slots[1]->getComponent<UiRect>()->referenceRect().position, glm::vec2(140, 280));
  EXPECT_EQ(slots[5]->getComponent<UiRect>()->referenceRect().position, glm::vec2(270, 150));
}

TEST_F(GridLayoutTest, WithoutAColumnCountAsManyCellsAsFitMakeARow) {
  struct Case {
    float width;
    int columns;
  };
  // three cells take 10 + 3 × 100 + 2 × 30 + 10 = 380
  for (const Case c : {Case{400, 3}, Case{380, 3}, Case{379, 2}, Case{100, 1}, Case{50, 1}}) {
    SCOPED_TRACE(c.width);
    GridLayoutDef def;
    def.cellSize = {100, 100};
    def.spacing = {30, 30};
    def.padding.left = 10;
    def.padding.right = 10;
    GridLayout& g = grid(def);
    g.object().getComponent<UiRect>()->setSizeDelta({c.width, 400});
    EXPECT_EQ(g.columnCount(), c.columns);
  }
}

}  // namespace
