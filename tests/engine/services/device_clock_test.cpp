/*
 * Checks the conversion between calendar dates and ticks, and the two clocks built on it. Ticks
 * count from midnight on 1 January of year 1, ten million to the second. Fixed reference dates pin
 * the conversion down, and a walk over the whole range then shows that no day is skipped or
 * repeated. The system clock is compared with the standard clock under several time zones, and the
 * fake clock is driven by hand through a FrameTime that the test keeps changing.
 */
#include "engine/services/device_clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/time.h"

namespace {

using engine::civilFromTicks;
using engine::CivilTime;
using engine::FakeClock;
using engine::kTicksPerSecond;
using engine::ticksFromCivil;

// One date with its tick count. For example, 31 December of year 1 is 364 days after the start:
// 364 * 86,400 * 10,000,000 = 314,496,000,000,000.
struct KnownDate {
  int year, month, day, hour, minute, second;
  std::uint64_t ticks;
};

// Reference values computed independently (Python's datetime).
constexpr KnownDate kKnownDates[] = {
    {1, 1, 1, 0, 0, 0, 0},
    {1, 12, 31, 0, 0, 0, 314496000000000ULL},
    {1600, 2, 29, 23, 59, 59, 504646847990000000ULL},  // leap: divisible by 400
    {1900, 3, 1, 0, 0, 0, 599317056000000000ULL},      // 1900 had no 29 February
    {1970, 1, 1, 0, 0, 0, 621355968000000000ULL},
    {2000, 1, 1, 0, 0, 0, 630822816000000000ULL},
    {2023, 3, 1, 0, 0, 0, 638132256000000000ULL},
    {2024, 2, 29, 12, 34, 56, 638448068960000000ULL},
    {9999, 12, 31, 23, 59, 59, 3155378975990000000ULL},
};

TEST(DeviceClockTest, KnownDatesGiveKnownTicksAndConvertBack) {
  for (const KnownDate& d : kKnownDates) {
    SCOPED_TRACE(testing::Message() << d.year << "-" << d.month << "-" << d.day);
    EXPECT_EQ(ticksFromCivil(d.year, d.month, d.day, d.hour, d.minute, d.second), d.ticks);
    const CivilTime back = civilFromTicks(d.ticks);
    EXPECT_EQ(back.year, d.year);
    EXPECT_EQ(back.month, d.month);
    EXPECT_EQ(back.day, d.day);
    EXPECT_EQ(back.hour, d.hour);
    EXPECT_EQ(back.minute, d.minute);
    EXPECT_EQ(back.second, d.second);
    EXPECT_EQ(back.subsecondTicks, 0u);
  }
}

TEST(DeviceClockTest, EveryDayFromYearOneToYear9999RoundTripsOneDayApart) {
  constexpr std::uint64_t kDay = 86'400ULL * kTicksPerSecond;
  // Midnight at the start of the last valid day, so the loop's last round is that day itself. The
  // result is an optional, and the date is in range, so it can be dereferenced.
  const std::uint64_t last = *ticksFromCivil(9999, 12, 31);
  std::uint64_t expected = 0;
  CivilTime previous = civilFromTicks(0);
  for (std::uint64_t ticks = kDay; ticks <= last; ticks += kDay) {
    const CivilTime date = civilFromTicks(ticks);
    // the next calendar day: same month and day + 1, or the first of the next month or year
    const bool nextDay = date.year == previous.year && date.month == previous.month && date.day == previous.day + 1;
    const bool nextMonth = date.year == previous.year && date.month == previous.month + 1 && date.day == 1;
    const bool nextYear = date.year == previous.year + 1 && date.month == 1 && date.day == 1 && previous.month == 12 &&
                          previous.day == 31;
    // The loop makes about 3.65 million rounds, so the checks in it stop the test at the first
    // wrong day instead of reporting each one after it.
    ASSERT_TRUE(nextDay || nextMonth || nextYear) << date.year << "-" << date.month << "-" << date.day;
    // The expected count is built up by addition alone, so the way back from date to ticks is
    // checked against something other than the conversion.
    expected += kDay;
    ASSERT_EQ(ticksFromCivil(date.year, date.month, date.day), expected);
    previous = date;
  }
  EXPECT_EQ(previous.year, 9999);
}

TEST(DeviceClockTest, TicksInsideASecondAreKeptApart) {
  // This is the last tick of 29 February: one more must carry through second, minute, hour and day
  // into March.
  const std::uint64_t ticks = *ticksFromCivil(2024, 2, 29, 23, 59, 59) + 9'999'999;
  const CivilTime t = civilFromTicks(ticks);
  EXPECT_EQ(t.day, 29);
  EXPECT_EQ(t.second, 59);
  EXPECT_EQ(t.subsecondTicks, 9'999'999u);
  EXPECT_EQ(civilFromTicks(ticks + 1).month, 3);
}

TEST(DeviceClockTest, FieldsOutOfRangeGiveNoTicks) {
  struct Bad {
    int year, month, day, hour, minute, second;
  };
  // The fields just outside their ranges are refused, not carried over: 29 February 2023 does not
  // become 1 March, and second 60 does not become the next minute.
  const Bad cases[] = {
      {0, 1, 1, 0, 0, 0},     {10000, 1, 1, 0, 0, 0}, {2023, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0},
      {2024, 4, 31, 0, 0, 0}, {2024, 0, 1, 0, 0, 0},  {2024, 13, 1, 0, 0, 0}, {2024, 1, 0, 0, 0, 0},
      {2024, 1, 1, 24, 0, 0}, {2024, 1, 1, 0, 60, 0}, {2024, 1, 1, 0, 0, 60}, {2024, 1, 1, -1, 0, 0},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(testing::Message() << b.year << "-" << b.month << "-" << b.day << " " << b.hour << ":" << b.minute
                                    << ":" << b.second);
    EXPECT_EQ(ticksFromCivil(b.year, b.month, b.day, b.hour, b.minute, b.second), std::nullopt);
  }
}

// Sets TZ for the life of the object and restores it after.
class TimeZone {
 public:
  // The C library keeps the zone it has parsed, so tzset must follow a change of TZ, here and in
  // the destructor, before local time is computed from it.
  explicit TimeZone(const char* zone) {
    if (const char* old = ::getenv("TZ")) saved_ = old;
    ::setenv("TZ", zone, 1);
    ::tzset();
  }
  ~TimeZone() {
    if (saved_)
      ::setenv("TZ", saved_->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

 private:
  std::optional<std::string> saved_;
};

TEST(DeviceClockTest, TheSystemClockCountsLocalTime) {
  // Subtracting this turns ticks since year 1 into seconds since the Unix epoch.
  const std::uint64_t epoch = *ticksFromCivil(1970, 1, 1);
  struct Zone {
    const char* tz;
    std::int64_t offsetSeconds;  // local minus UTC
  };
  // POSIX TZ strings give the offset the other way round: "X-5:30" is 5.5 h east.
  const Zone zones[] = {{"UTC0", 0}, {"IST-5:30", 19'800}, {"EST5", -18'000}};
  for (const Zone& zone : zones) {
    SCOPED_TRACE(zone.tz);
    TimeZone local(zone.tz);
    // time() reads the kernel's coarse clock, which can lag the precise one by a tick, so across a second
    // boundary it could put the clock's reading outside its own bounds; take them from the same clock.
    const auto unixSeconds = [] {
      return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
    };
    const std::int64_t before = unixSeconds();
    const std::uint64_t ticks = engine::SystemClock().ticks();
    const std::int64_t after = unixSeconds();
    // The clock counts local time, so the zone's offset is taken off to get back to UTC: in
    // "IST-5:30" the clock is 19,800 seconds ahead of the bounds read around it.
    const auto seconds = static_cast<std::int64_t>((ticks - epoch) / kTicksPerSecond) - zone.offsetSeconds;
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);
  }
}

TEST(DeviceClockTest, TheFakeClockRunsWithUnscaledGameTime) {
  engine::FrameTime time;
  // The clock keeps watching this FrameTime, so the changes made to it below show in later
  // readings and it must outlive the clock.
  FakeClock clock(time, 1'000);
  EXPECT_EQ(clock.ticks(), 1'000u);

  // as World::step advances it; a frozen game does not stop the device's clock
  time.timeScale = 0.0f;
  time.unscaledTime += 0.25;
  // A quarter of a second is 2,500,000 ticks, so the reading is 2,501,000.
  EXPECT_EQ(clock.ticks(), 1'000u + kTicksPerSecond / 4);

  clock.advanceSeconds(4.9);
  EXPECT_EQ(clock.ticks(), 1'000u + kTicksPerSecond / 4 + 49'000'000u);
  time.unscaledTime += 1.0;
  EXPECT_EQ(clock.ticks(), 1'000u + kTicksPerSecond / 4 + 49'000'000u + kTicksPerSecond);

  // Setting the clock replaces all that has been added so far; game time that passes afterwards
  // counts from the new value.
  clock.set(500);  // the device clock set back
  EXPECT_EQ(clock.ticks(), 500u);
  time.unscaledTime += 1.0;
  EXPECT_EQ(clock.ticks(), 500u + kTicksPerSecond);
  // Ten seconds back from 10,000,500 ticks would be below zero, and an unsigned count would wrap
  // to a huge date, so the clock stops at 0.
  clock.advanceSeconds(-10.0);
  EXPECT_EQ(clock.ticks(), 0u);
}

TEST(DeviceClockTest, TheFakeClockStartsAtNoonOnTheFirstOfJanuary2024ByDefault) {
  engine::FrameTime time;
  EXPECT_EQ(FakeClock(time).ticks(), ticksFromCivil(2024, 1, 1, 12));
}

}  // namespace
