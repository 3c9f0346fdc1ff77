#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace game {

/// Whole milliseconds from the last gift opening to `now` (both in 100-ns
/// ticks). A device clock set back before the opening counts as the moment
/// of the opening, so winding the clock back never makes the gift ready.
std::uint64_t giftMillisecondsElapsed(std::uint64_t now, std::uint64_t lastOpen);

/// Seconds still to wait; below 0 once the gift is ready (exactly 0 is not).
float giftSecondsLeft(std::uint64_t now, std::uint64_t lastOpen, int msToWait);

/// The countdown as the gift button shows it: "0h 04m 05s".
std::string giftCountdownText(float secondsLeft);

/// A stored "LastChestOpen": an unsigned decimal tick count; anything else is 0.
std::uint64_t parseLastChestOpen(std::string_view stored);

}  // namespace game
