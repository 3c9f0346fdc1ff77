#pragma once

#include <cstdint>

namespace engine {

/// Seedable random numbers (xoshiro256**), the same sequence on every
/// machine for the same seed.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { reseed(seed); }
  void reseed(std::uint64_t seed);

  /// A whole number from minInclusive up to but not including maxExclusive;
  /// minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  /// A number from minInclusive to maxInclusive, both ends included.
  float range(float minInclusive, float maxInclusive);
  /// A number in [0, 1].
  float value();
  std::uint64_t next();

 private:
  std::uint64_t state_[4];
};

}  // namespace engine
