#include "game/rewards/reward_kinds.h"

#include <array>

#include "game/state/stored_values.h"

namespace game {

namespace {

// The chest is the dearer but steadier roll: it never gives coins and its
// emerald amounts are smaller than the free gift's.
constexpr std::array<RewardKind, 6> kKinds{{
    {"emerald", "Golden Emerald", "EmeraldGold", 4, 11, 1, 3},
    {"emerald1", "Red Emerald", "EmeraldRed", 20, 47, 10, 29},
    {"emerald2", "Purple-Rose Emerald", "EmeraldPurple", 8, 15, 3, 6},
    {"emerald3", "Green Emerald", "EmeraldGreen", 10, 28, 3, 6},
    {"emerald4", "Blue Emerald", "EmeraldBlue", 10, 21, 4, 6},
    {"coins", "Coins", "coins", 50, 349, 0, 0},
}};

}  // namespace

std::optional<RewardKind> rewardKindOf(std::string_view pictureName) {
  for (const RewardKind& kind : kKinds)
    if (kind.picture == pictureName) return kind;
  return std::nullopt;
}

int addToStore(std::string_view key, int amount) { return addToStored(key, amount); }

}  // namespace game
