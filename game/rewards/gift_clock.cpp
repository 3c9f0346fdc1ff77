/*
 * Turns two tick counts and a waiting time into the seconds left and their printed form. It keeps
 * no state of its own, so the caller supplies the current time and the stored opening on each
 * call.
 */
#include "game/rewards/gift_clock.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace game {

namespace {

constexpr std::uint64_t kTicksPerMillisecond = 10000;

}  // namespace

std::uint64_t giftMillisecondsElapsed(std::uint64_t now, std::uint64_t lastOpen) {
  // Unsigned ticks would wrap to a huge difference here and open the gift at once.
  if (now < lastOpen) return 0;
  return (now - lastOpen) / kTicksPerMillisecond;
}

float giftSecondsLeft(std::uint64_t now, std::uint64_t lastOpen, int msToWait) {
  const auto elapsed = static_cast<double>(giftMillisecondsElapsed(now, lastOpen));
  // The difference is taken in double and narrowed last; with 5000 ms to wait and 6200 ms elapsed
  // the result is -1.2.
  return static_cast<float>((static_cast<double>(msToWait) - elapsed) / 1000.0);
}

std::string giftCountdownText(float secondsLeft) {
  const int hours = static_cast<int>(secondsLeft) / 3600;
  const float rest = secondsLeft - static_cast<float>(hours) * 3600.0f;
  const int minutes = static_cast<int>(rest) / 60;
  const int seconds = static_cast<int>(std::lround(std::fmod(rest, 60.0f)));
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%dh %02dm %02ds", hours, minutes, seconds);
  return buffer;
}

std::uint64_t parseLastChestOpen(std::string_view stored) {
  std::uint64_t value = 0;
  const char* end = stored.data() + stored.size();
  const auto [last, error] = std::from_chars(stored.data(), end, value);
  // from_chars stops at the first non-digit, so the end test rejects "12x"; empty or overflowing
  // text sets the error.
  if (error != std::errc{} || last != end) return 0;
  return value;
}

}  // namespace game
