/*
 * Works out how long the free gift still has to wait and formats that time for display.
 */
#include "game/menus/gift_clock.h"

#include <cmath>
#include <cstdio>

namespace game {

namespace {
constexpr std::uint64_t kTicksPerMs = 10'000;
}

std::uint64_t giftElapsedMs(std::uint64_t nowTicks, std::uint64_t lastOpenTicks) {
  // Checked before subtracting, because the unsigned difference would wrap to a huge elapsed time.
  if (nowTicks < lastOpenTicks) return 0;
  return (nowTicks - lastOpenTicks) / kTicksPerMs;
}

float giftSecondsLeft(std::uint64_t nowTicks, std::uint64_t lastOpenTicks, int msToWait) {
  // Computed in double so that large millisecond counts keep their precision until the final
  // result.
  const double elapsed = static_cast<double>(giftElapsedMs(nowTicks, lastOpenTicks));
  return static_cast<float>((static_cast<double>(msToWait) - elapsed) / 1000.0);
}

// 245 seconds gives 0 hours, 4 minutes and 5 seconds: "0h 04m 05s".
std::string giftCountdownText(float secondsLeft) {
  const int hours = static_cast<int>(secondsLeft) / 3600;
  const float rest = secondsLeft - static_cast<float>(hours) * 3600.0f;
  const int minutes = static_cast<int>(rest) / 60;
  // halves go to the even neighbour, as the platform's rounding does
  const int seconds = static_cast<int>(std::nearbyint(std::fmod(rest, 60.0f)));
  char text[48];
  std::snprintf(text, sizeof text, "%dh %02dm %02ds", hours, minutes, seconds);
  return text;
}

}  // namespace game
