#pragma once

// Reading the store as the game means it. A stored value may be anything a
// damaged or edited file holds (INT_MIN coins, a3 = 2147483647, a NaN
// volume); every read of the game goes through these, which hold each key
// to its meaningful range, and every sum the game stores saturates, so that
// no loop counts to a hostile value and no addition overflows.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The meaningful range of a stored whole number, and what a value outside
/// it reads as.
struct StoredRange {
  enum class Outside {
    Clamp,     ///< the nearest end (counts, levels, flags)
    Fallback,  ///< the reader's default (a damaged star count reads as none)
    Mask,      ///< only the bits from `low` to `high` count (bit masks of what is owned)
  };
  int low = 0;
  int high = 0;
  Outside outside = Outside::Clamp;
};

/// The range of a whole-number key of the game; nothing for a key the game
/// does not keep (read as it is).
std::optional<StoredRange> storedRangeOf(std::string_view key);

/// Every whole-number key that has a range, sorted.
std::vector<std::string> keysWithRange();

/// A whole-number key with its range looked up once, for a reader that asks
/// every frame. `name` must outlive it (a literal, as the readers' keys are).
struct StoredKey {
  explicit StoredKey(std::string_view key) : name(key), range(storedRangeOf(key)) {}
  std::string_view name;
  std::optional<StoredRange> range;
};

/// The stored whole number under `key` (or `fallback` when missing), held to
/// the key's meaningful range.
int storedInt(std::string_view key, int fallback = 0);
int storedInt(const StoredKey& key, int fallback = 0);
/// The stored float under `key`: NaN reads as `fallback`, and a float key
/// of the game is held to its range (the volumes to -80 to 0 dB).
float storedFloat(std::string_view key, float fallback = 0.0f);

/// a + b, or the end of int's range it would pass.
int saturatingAdd(int a, int b);
/// a × b, or the end of int's range it would pass.
int saturatingMul(int a, int b);
/// a / b in whole numbers; 0 for b = 0, and INT_MIN / -1 saturates.
int saturatingDiv(int a, int b);

/// The stored whole number under `key` plus `amount`, saturated, written
/// back; returns the new value.
int addToStored(std::string_view key, int amount, int fallback = 0);

}  // namespace game
