#pragma once

#include <glm/glm.hpp>

#include "scenes/common/palette.h"

// The large card the weapon and character shops give each thing they sell:
// a toggle at the left edge, a big picture, then its name, level and rating
// in a column, and the buy or upgrade button in the lower right. Positions
// are reference pixels from the card's lower-left corner.
namespace scenes::shop::card {

inline constexpr glm::vec2 kCardSize{1000, 384};    // three cards fill the screen under the purses
inline constexpr float kFirstCardTop = 540;         // the first card's top edge below the top of the screen
inline constexpr float kCardPitch = 404;            // a narrow gap between cards
inline constexpr glm::vec2 kToggleCorner{24, 142};  // the choice at the card's left edge, where a thumb finds it
inline constexpr glm::vec2 kToggleSize{100, 100};
inline constexpr glm::vec2 kPictureCorner{144, 62};  // a large picture: the item is what the card sells
inline constexpr glm::vec2 kPictureSize{260, 260};
inline constexpr glm::vec2 kPadlockSize{170, 170};  // over the middle of the picture while not owned
inline constexpr float kInfoLeft = 430;             // name, level and rating in a column beside the picture
inline constexpr glm::vec2 kNameCorner{kInfoLeft, 298};
inline constexpr glm::vec2 kNameSize{546, 64};
inline constexpr glm::vec2 kLevelCorner{kInfoLeft, 228};
inline constexpr glm::vec2 kLevelSize{300, 54};
inline constexpr float kRatingBottom = 166;  // the rating's label and value share this line
/// Buy and upgrade share one spot: the shop shows one of them at a time.
inline constexpr glm::vec2 kDealCorner{650, 26};  // lower right, under the rating
inline constexpr glm::vec2 kDealSize{326, 128};
inline constexpr int kNameFont = 52;  // the texts shrink to fit their boxes below these sizes
inline constexpr int kLevelFont = 44;
inline constexpr int kLabelFont = 34;
inline constexpr glm::vec4 kDimText = rgb(180, 184, 210);  // labels, quieter than the values

}  // namespace scenes::shop::card
