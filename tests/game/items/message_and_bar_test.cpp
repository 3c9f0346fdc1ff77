/*
 * Tests the fading error message and the bar that shows a value against a maximum. The message
 * tests count frames through the shared screen fixture, because the fade advances once per step.
 * The bar cases build a small object tree in a world of their own and check fill and text after a
 * single ChangeBarSize call. The last test joins bar and inventory by reading the bag's bar in the
 * full scene.
 */
#include "game/items/bar_manager.h"
#include "item_screens_fixture.h"
#include "tests/case_name.h"

namespace {

using items_test::ItemScreens;

TEST_F(ItemScreens, AMessageFadesOutAfter129FramesAndANewOneStartsAfresh) {
  game::ErrorMessageText::instance->ShowMessage("No Enough Gold!");
  EXPECT_FLOAT_EQ(message->alpha(), 1.0f);
  // the fade waits for the next frame, then lowers the opacity in each
  steps(128);
  // The opacity doesn't glide down to zero: after 128 frames it is still above 0.1, and the next
  // frame sets it to exactly 0.
  EXPECT_GT(message->alpha(), 0.1f);
  steps(1);
  EXPECT_EQ(message->alpha(), 0.0f);
  // Fading changes the opacity alone; the text stays in place until another message replaces it.
  EXPECT_EQ(message->text(), "No Enough Gold!");

  game::ErrorMessageText::instance->ShowMessage("first");
  // Forty frames leave the first fade half done. The second message must then get its full 129
  // frames; a fade still running from the first would end it early.
  steps(40);
  game::ErrorMessageText::instance->ShowMessage("second");
  EXPECT_FLOAT_EQ(message->alpha(), 1.0f);
  steps(128);
  EXPECT_GT(message->alpha(), 0.1f) << "the first fade must not run on";
  steps(1);
  EXPECT_EQ(message->alpha(), 0.0f);
}

// Values are clamped to the range from 0 to max before use: 150 of 100 reads "100 / 100" with a
// full bar, and -5 reads "0 / 100" with an empty one. Rounding touches the text alone, so 12.6 of
// 40 reads "13 / 40" while the fill stays at 0.315.
struct BarCase {
  float value;
  float max;
  bool percent;
  int decimals;
  bool showText;
  float fill;
  std::string text;
};

class BarValue : public testing::TestWithParam<BarCase> {};

TEST_P(BarValue, FillsAndReadsAsSet) {
  engine::World world{nullptr, engine::World::Options{.echoLog = false}};
  engine::Object& root = world.createObject("Bar");
  world.createObject("TheBar", &root).addComponent<engine::Image>();
  world.createObject("BarText", &root).addComponent<engine::Text>();
  auto& bar = root.addComponent<game::BarManager>();
  // No frame is stepped in this test, so the bar is told by hand to look up its children, after
  // both exist and before ChangeBarSize writes to them.
  bar.GetChildren();
  bar.IsShowText = GetParam().showText;
  bar.PercentageRoundingToNearest = GetParam().decimals;
  bar.ChangeBarSize(GetParam().value, GetParam().max, GetParam().percent);
  EXPECT_FLOAT_EQ(bar.BarImage->fillAmount(), GetParam().fill);
  EXPECT_EQ(bar.BarText->text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Values, BarValue,
                         testing::Values(BarCase{150, 100, false, 0, true, 1.0f, "100 / 100"},
                                         BarCase{1, 3, true, 1, true, 1.0f / 3.0f, "33.3%"},
                                         BarCase{-5, 100, false, 0, true, 0.0f, "0 / 100"},
                                         BarCase{2, 3, true, 0, true, 2.0f / 3.0f, "67%"},
                                         BarCase{12.6f, 40, false, 0, true, 12.6f / 40.0f, "13 / 40"},
                                         BarCase{50, 100, false, 0, false, 0.5f, ""}),
                         [](const testing::TestParamInfo<BarValue::ParamType>& info) {
                           std::string name = test_names::numbersName(info.param.value, info.param.max);
                           if (info.param.percent) name += "_Percent";
                           if (!info.param.showText) name += "_NoText";
                           return name;
                         });

TEST_F(ItemScreens, TheBagBarCountsTakenSlots) {
  inventory->AddItemToInventory(items_test::makeItem("Rock", game::ItemType::Misc));
  inventory->AddItemToInventory(items_test::makeItem("Stone", game::ItemType::Misc));
  // The bar text is read after a frame has run. Two different items take two of the nine slots.
  steps(1);
  EXPECT_EQ(component<engine::Text>("BarText")->text(), "2 / 9");
}

}  // namespace
