#pragma once

namespace scenes {

/// The smallest text any screen draws, in reference pixels: 14 pixels at
/// 540 x 960. Texts that shrink to fit stop here; a counter's number that
/// does not fit even so is shortened (1.2M) instead.
inline constexpr int kSmallestBodyText = 28;

/// The share of a button's width and height its label keeps clear on each side.
inline constexpr float kLabelMargin = 0.09f;

}  // namespace scenes
