#pragma once

#include <string>

#include "engine/core/world.h"
#include "engine/ui/text.h"

namespace scenes::shop::card {

struct CardInfo {
  engine::Ref<engine::Text> level;
  engine::Ref<engine::Text> rating;
};

/// The column beside a card's picture: the name, "lvl 1" and the rating
/// ("Damage", "Power") with its value; the shop component rewrites the level
/// and the value every frame. `ratingLabelWidth` fits the label's word.
CardInfo addCardInfo(engine::World& world, engine::Object& panel, const std::string& key, const std::string& name,
                     const std::string& ratingLabel, float ratingLabelWidth, int rating);

}  // namespace scenes::shop::card
