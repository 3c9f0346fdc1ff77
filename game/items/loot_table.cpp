/*
 * Draws items by weight, with repeats possible: a DropChance is a share of the table's total, and
 * entryForRoll turns a roll from 1 to that total into an entry.
 */
#include <cstdint>

#include "engine/core/random.h"
#include "game/items/item.h"

namespace game {

std::vector<ItemRef> LootTable::GetAllItems() const {
  std::vector<ItemRef> items;
  items.reserve(Items_DropChance.size());
  for (const ItemAndDropChance& entry : Items_DropChance) items.push_back(entry.TheItem);
  return items;
}

// Takes weights off the total until the rest falls below the roll. Weights 50, 30 and 20 give the
// first entry rolls 51 to 100, the second 21 to 50 and the third 1 to 20.
std::optional<std::size_t> LootTable::entryForRoll(std::int64_t roll) const {
  std::int64_t remaining = 0;
  for (const ItemAndDropChance& entry : Items_DropChance) remaining += entry.DropChance;
  for (std::size_t i = 0; i < Items_DropChance.size(); ++i) {
    remaining -= Items_DropChance[i].DropChance;
    if (remaining < roll) return i;
  }
  return std::nullopt;
}

std::vector<ItemRef> LootTable::GenerateItemsFromLootTable(int HowManyItems, engine::Random& random) const {
  std::vector<ItemRef> drawn;
  if (Items_DropChance.empty()) return drawn;
  // 64 bits: many large weights must not wrap the total
  std::int64_t total = 0;
  for (const ItemAndDropChance& entry : Items_DropChance) total += entry.DropChance;
  for (int draw = 0; draw < HowManyItems; ++draw) {
    // A zero total would divide by zero; the fixed roll 1 then picks the first entry.
    const std::int64_t roll =
        total > 0 ? 1 + static_cast<std::int64_t>(random.next() % static_cast<std::uint64_t>(total)) : 1;
    if (auto picked = entryForRoll(roll)) drawn.push_back(Items_DropChance[*picked].TheItem);
  }
  return drawn;
}

}  // namespace game
