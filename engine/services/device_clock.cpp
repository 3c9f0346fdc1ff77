/*
 * Converts between calendar dates and ticks counted from 0001-01-01, and supplies two clocks that
 * speak in those ticks. Both conversions go through a whole number of days, worked out on years
 * that begin on 1 March. SystemClock shifts the system time by the local offset, so its ticks
 * already mean local wall time and civilFromTicks needs no time zone. FakeClock instead adds the
 * unscaled frame time passed since its last setting to a chosen start.
 */
#include "engine/services/device_clock.h"

#include <time.h>

#include <chrono>
#include <cmath>

#include "engine/core/time.h"

namespace engine {

namespace {

constexpr std::uint64_t kTicksPerDay = 86'400ULL * kTicksPerSecond;
// Equals daysFromCivil(1970, 1, 1); it must stay in step with that function's day zero.
constexpr std::int64_t kDaysFrom0001To1970 = 719'162;

bool isLeap(std::int64_t year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` must be 1 to 12, since it indexes the table.
int daysInMonth(std::int64_t year, int month) {
  constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

// Days since 0001-01-01 of a proleptic Gregorian date. Counts in 400-year
// eras from 1 March of year 0, so the leap day falls at the end of an era's year.
std::int64_t daysFromCivil(std::int64_t year, int month, int day) {
  // January and February count as the last months of the year before.
  const std::int64_t y = month <= 2 ? year - 1 : year;
  const std::int64_t era = y / 400;  // y >= 0 here
  const std::int64_t yearOfEra = y - era * 400;
  // (153 * m + 2) / 5 is the number of days before month m counted from March: 0 for March, 31 for
  // April, 61 for May.
  const std::int64_t dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  constexpr std::int64_t kDaysFromYear0March1To0001 = 306;
  // For 2024-03-01 the era is 5 and the year of era 24, so dayOfEra is 8760 + 6 = 8766 and the
  // result 730485 + 8766 - 306 = 738945.
  return era * 146'097 + dayOfEra - kDaysFromYear0March1To0001;
}

struct Date {
  std::int64_t year;
  int month;
  int day;
};

// The inverse of daysFromCivil, for days from 0 up; integer division would round the wrong way for
// dates before the first era.
Date civilFromDays(std::int64_t days) {
  const std::int64_t z = days + 306;  // days since 0000-03-01
  const std::int64_t era = z / 146'097;
  const std::int64_t dayOfEra = z - era * 146'097;
  // Takes the leap days out before dividing by 365. The last term matters on an era's final day:
  // 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
  const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
  const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Undoes the month formula: day 30 gives 0 (March), day 31 gives 1 (April).
  const std::int64_t monthFromMarch = (5 * dayOfYear + 2) / 153;
  const int day = static_cast<int>(dayOfYear - (153 * monthFromMarch + 2) / 5 + 1);
  const int month = static_cast<int>(monthFromMarch < 10 ? monthFromMarch + 3 : monthFromMarch - 9);
  const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  return {year, month, day};
}

}  // namespace

std::optional<std::uint64_t> ticksFromCivil(int year, int month, int day, int hour, int minute, int second) {
  if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
  // The month has passed its check by now, so the table lookup stays in range. Impossible dates
  // such as 30 February are refused, not carried into the next month.
  if (day < 1 || day > daysInMonth(year, month)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  const auto days = static_cast<std::uint64_t>(daysFromCivil(year, month, day));
  const auto seconds = static_cast<std::uint64_t>(hour * 3600 + minute * 60 + second);
  return days * kTicksPerDay + seconds * kTicksPerSecond;
}

CivilTime civilFromTicks(std::uint64_t ticks) {
  const std::uint64_t days = ticks / kTicksPerDay;
  const std::uint64_t inDay = ticks % kTicksPerDay;
  const Date date = civilFromDays(static_cast<std::int64_t>(days));
  const std::uint64_t seconds = inDay / kTicksPerSecond;
  CivilTime out;
  out.year = static_cast<int>(date.year);
  out.month = date.month;
  out.day = date.day;
  out.hour = static_cast<int>(seconds / 3600);
  out.minute = static_cast<int>(seconds / 60 % 60);
  out.second = static_cast<int>(seconds % 60);
  // ticksFromCivil has no argument for this part, so a round trip through it drops the fraction of
  // a second.
  out.subsecondTicks = static_cast<std::uint32_t>(inDay % kTicksPerSecond);
  return out;
}

// ----- SystemClock -----

std::uint64_t SystemClock::ticks() const {
  using namespace std::chrono;
  const auto sinceEpoch =
      duration_cast<duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(system_clock::now().time_since_epoch());
  const std::int64_t unixTicks = sinceEpoch.count();
  const time_t wholeSeconds = static_cast<time_t>(unixTicks / static_cast<std::int64_t>(kTicksPerSecond));
  tm local{};
  // Stays 0, which means UTC, if the local time cannot be worked out.
  long offsetSeconds = 0;
  if (localtime_r(&wholeSeconds, &local)) offsetSeconds = local.tm_gmtoff;  // includes daylight saving
  const std::int64_t epochTicks = kDaysFrom0001To1970 * static_cast<std::int64_t>(kTicksPerDay);
  const std::int64_t localTicks =
      epochTicks + unixTicks + static_cast<std::int64_t>(offsetSeconds) * static_cast<std::int64_t>(kTicksPerSecond);
  // Ticks are unsigned, so a time before year 1 becomes 0 instead of wrapping to a huge value.
  return localTicks > 0 ? static_cast<std::uint64_t>(localTicks) : 0;
}

// ----- FakeClock -----

FakeClock::FakeClock(const FrameTime& time, std::uint64_t startTicks)
    : time_(time), base_(startTicks), baseTime_(time.unscaledTime) {}

std::uint64_t FakeClock::ticks() const {
  // unscaled time only grows, so the clock never runs back by itself
  const double elapsed = time_.unscaledTime - baseTime_;
  return base_ + static_cast<std::uint64_t>(std::llround(elapsed * static_cast<double>(kTicksPerSecond)));
}

void FakeClock::set(std::uint64_t ticks) {
  // Both fields change together; with the old baseTime_ the time already elapsed would be added on
  // top of the new value.
  base_ = ticks;
  baseTime_ = time_.unscaledTime;
}

void FakeClock::advanceSeconds(double seconds) {
  const std::int64_t delta = std::llround(seconds * static_cast<double>(kTicksPerSecond));
  // Reading the clock first folds the elapsed time into the new base. Going back stops at zero:
  // from 50 ticks, a delta of -80 gives 0.
  const std::uint64_t now = ticks();
  if (delta >= 0)
    set(now + static_cast<std::uint64_t>(delta));
  else
    set(static_cast<std::uint64_t>(-delta) > now ? 0 : now - static_cast<std::uint64_t>(-delta));
}

}  // namespace engine
