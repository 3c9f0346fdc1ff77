#pragma once

// The device's date and time as the game stores it: 100-ns ticks of LOCAL
// time since 0001-01-01 00:00, proleptic Gregorian calendar.

#include <cstdint>
#include <optional>

namespace engine {

struct FrameTime;

inline constexpr std::uint64_t kTicksPerSecond = 10'000'000;

struct CivilTime {
  int year = 1;
  int month = 1;  ///< 1 to 12
  int day = 1;    ///< 1 to 31
  int hour = 0;
  int minute = 0;
  int second = 0;
  /// Ticks past the whole second, 0 to 9'999'999.
  std::uint32_t subsecondTicks = 0;
};

/// Empty when a field is out of range: year 1 to 9999, a day the month has
/// (29 February in leap years only), hour 0-23, minute and second 0-59.
std::optional<std::uint64_t> ticksFromCivil(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
/// Any tick count, including years past 9999.
CivilTime civilFromTicks(std::uint64_t ticks);

class DeviceClock {
 public:
  virtual ~DeviceClock() = default;
  /// Now, as local-time ticks.
  virtual std::uint64_t ticks() const = 0;
};

/// The system clock in the local time zone (daylight saving included).
class SystemClock final : public DeviceClock {
 public:
  std::uint64_t ticks() const override;
};

/// A clock for headless runs and tests: starts at a given tick count and
/// runs with the world's unscaled time (the device's clock does not stop
/// when the game is paused), so a run gives the same ticks every time.
class FakeClock final : public DeviceClock {
 public:
  /// 2024-01-01 12:00:00.
  static constexpr std::uint64_t kDefaultStart = 638397072000000000ULL;

  explicit FakeClock(const FrameTime& time, std::uint64_t startTicks = kDefaultStart);
  std::uint64_t ticks() const override;
  /// From now on the clock reads `ticks` and runs on from there (also backwards: a device clock can be set back).
  void set(std::uint64_t ticks);
  /// Moves the clock on (negative: back, never below 0).
  void advanceSeconds(double seconds);

 private:
  const FrameTime& time_;
  std::uint64_t base_;
  double baseTime_;  // unscaled world seconds at which the clock read base_
};

}  // namespace engine
