#pragma once

#include <cstdint>
#include <string>

namespace game {

/// Milliseconds since the last free-gift opening, from device-clock ticks.
/// A clock set back before the opening counts as the opening moment (0), so
/// the player cannot make the gift ready by turning the device's date back.
std::uint64_t giftElapsedMs(std::uint64_t nowTicks, std::uint64_t lastOpenTicks);

/// Seconds still to wait for the free gift; the gift is ready below 0
/// (exactly 0 is not ready).
float giftSecondsLeft(std::uint64_t nowTicks, std::uint64_t lastOpenTicks, int msToWait);

/// The countdown as the gift button shows it: "0h 04m 05s".
std::string giftCountdownText(float secondsLeft);

}  // namespace game
