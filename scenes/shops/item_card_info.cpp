/*
 * Fills the text column of a shop card with the name, level, rating label and rating value. Only
 * the level and rating texts are returned, since those are the ones the shop component changes
 * later.
 */
#include "scenes/shops/item_card_info.h"

#include "scenes/common/palette.h"
#include "scenes/shops/item_card_layout.h"
#include "scenes/shops/shop_layout.h"

namespace scenes::shop::card {

namespace {

constexpr float kRatingHeight = 50;
constexpr float kRatingGap = 6;  // between the rating's label and its value
constexpr float kRatingValueWidth = 190;

}  // namespace

CardInfo addCardInfo(engine::World& world, engine::Object& panel, const std::string& key, const std::string& name,
                     const std::string& ratingLabel, float ratingLabelWidth, int rating) {
  addText(world, panel, key + "Name", name,
          {.lowerLeft = kNameCorner, .size = kNameSize, .fontSize = kNameFont, .color = palette::kText, .bold = true});
  CardInfo info;
  info.level = addText(world, panel, key + "Level", "lvl 1",
                       {.lowerLeft = kLevelCorner, .size = kLevelSize, .fontSize = kLevelFont, .color = palette::kText})
                   .refAs<engine::Text>();
  // The object names come from the key and the label's word: "Cyborg" with "Power" gives
  // "CyborgPowerLabel" here and "CyborgPower" for the value. Changing the word therefore renames
  // both objects.
  addText(world, panel, key + ratingLabel + "Label", ratingLabel,
          {.lowerLeft = {kInfoLeft, kRatingBottom},
           .size = {ratingLabelWidth, kRatingHeight},
           .fontSize = kLabelFont,
           .color = kDimText});
  // The value starts after the label and a small gap: a label 150 wide puts it at 430 + 150 + 6 =
  // 586, and it ends at 776.
  info.rating = addText(world, panel, key + ratingLabel, std::to_string(rating),
                        {.lowerLeft = {kInfoLeft + ratingLabelWidth + kRatingGap, kRatingBottom},
                         .size = {kRatingValueWidth, kRatingHeight},
                         .fontSize = kLevelFont,
                         .color = palette::kAccent,
                         .bold = true})
                    .refAs<engine::Text>();
  return info;
}

}  // namespace scenes::shop::card
