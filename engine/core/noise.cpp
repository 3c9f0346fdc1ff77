/*
 * Hashes the four corners of the cell around a point through a permutation table built at compile
 * time, then blends the corners' gradient values with eased weights. The pattern repeats every 256
 * units along each axis.
 */
#include "engine/core/noise.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

// A fixed shuffle of 0..255, made at compile time from a small generator so
// the noise needs no data table.
constexpr std::array<std::uint8_t, 512> makePermutation() {
  std::array<std::uint8_t, 256> base{};
  for (int i = 0; i < 256; ++i) base[i] = static_cast<std::uint8_t>(i);
  std::uint32_t state = 0x2545F491u;
  // Swapping only within 0..i keeps each value exactly once.
  for (int i = 255; i > 0; --i) {
    state = state * 1664525u + 1013904223u;
    int j = static_cast<int>((state >> 8) % static_cast<std::uint32_t>(i + 1));
    std::uint8_t t = base[i];
    base[i] = base[j];
    base[j] = t;
  }
  // Two copies let perlinNoise() index without wrapping: its largest index is 255 + 255 + 1 = 511.
  std::array<std::uint8_t, 512> doubled{};
  for (int i = 0; i < 512; ++i) doubled[i] = base[i & 255];
  return doubled;
}

constexpr auto kPermutation = makePermutation();

// Runs from 0 to 1 with zero slope at both ends, so neighbouring cells join without a crease.
float fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float lerp(float a, float b, float t) { return a + t * (b - a); }

float gradient(int hash, float x, float y) {
  switch (hash & 7) {
    case 0:
      return x + y;
    case 1:
      return -x + y;
    case 2:
      return x - y;
    case 3:
      return -x - y;
    case 4:
      return x;
    case 5:
      return -x;
    case 6:
      return y;
    default:
      return -y;
  }
}

}  // namespace

float perlinNoise(float x, float y) {
  const float fx = std::floor(x);
  const float fy = std::floor(y);
  // Floor and mask also handle negatives: x = -0.25 gives fx = -1, xi = 255 and dx = 0.75.
  const int xi = static_cast<int>(static_cast<long long>(fx) & 255);
  const int yi = static_cast<int>(static_cast<long long>(fy) & 255);
  const float dx = x - fx;
  const float dy = y - fy;
  const float u = fade(dx);
  const float v = fade(dy);
  const auto& p = kPermutation;
  const int aa = p[p[xi] + yi];
  const int ab = p[p[xi] + yi + 1];
  const int ba = p[p[xi + 1] + yi];
  const int bb = p[p[xi + 1] + yi + 1];
  const float value = lerp(lerp(gradient(aa, dx, dy), gradient(ba, dx - 1, dy), u),
                           lerp(gradient(ab, dx, dy - 1), gradient(bb, dx - 1, dy - 1), u), v);
  // the 2-D gradient set keeps |value| within 1
  return std::clamp(0.5f + 0.5f * value, 0.0f, 1.0f);
}

}  // namespace engine
