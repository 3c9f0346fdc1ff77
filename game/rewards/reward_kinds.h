#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace game {

/// What a picture of the gift or chest lists stands for. Amount ranges
/// include both ends; a range of {0, 0} is never rolled.
struct RewardKind {
  std::string_view picture;
  std::string_view shownName;
  std::string_view storeKey;
  int giftMin, giftMax;
  int chestMin, chestMax;
};

/// Empty for a picture that gives nothing.
std::optional<RewardKind> rewardKindOf(std::string_view pictureName);

/// Adds `amount` to the stored whole number under `key` (saturating) and returns the new value.
int addToStore(std::string_view key, int amount);

}  // namespace game
