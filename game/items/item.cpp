/*
 * Converts the item enumerations to their display names and back through one table per
 * enumeration. A value is used directly as an index, so each table must list its names in the
 * order of the numbers fixed in item.h. Both directions share a table, so a name that is shown can
 * also be read back.
 */
#include "game/items/item.h"

#include <array>

namespace game {

namespace {

constexpr std::array<std::string_view, 3> kItemTypeNames{"Gear", "Misc", "Consumable"};
constexpr std::array<std::string_view, 5> kRarityNames{"Normal", "Rare", "Epic", "Mythic", "Legendary"};
constexpr std::array<std::string_view, 5> kGearMainTypeNames{"Weapon", "Armor", "Ring", "Helmet", "Amulet"};
constexpr std::array<std::string_view, 3> kMainStatNames{"Attack", "Magic", "Defence"};

template <typename Enum, std::size_t N>
std::string_view nameIn(const std::array<std::string_view, N>& names, Enum value) {
  // A value outside the table gives an empty name; a negative one turns into a huge index and
  // fails the same test.
  const auto index = static_cast<std::size_t>(value);
  return index < N ? names[index] : std::string_view();
}

// Matching is exact, so "epic" finds nothing while "Epic" gives index 2, Rarity::Epic.
template <typename Enum, std::size_t N>
std::optional<Enum> valueIn(const std::array<std::string_view, N>& names, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<Enum>(i);
  return std::nullopt;
}

}  // namespace

std::string_view nameOf(ItemType type) { return nameIn(kItemTypeNames, type); }
std::string_view nameOf(Rarity rarity) { return nameIn(kRarityNames, rarity); }
std::string_view nameOf(GearMainType type) { return nameIn(kGearMainTypeNames, type); }
std::string_view nameOf(MainStat stat) { return nameIn(kMainStatNames, stat); }

std::optional<ItemType> itemTypeNamed(std::string_view name) { return valueIn<ItemType>(kItemTypeNames, name); }
std::optional<Rarity> rarityNamed(std::string_view name) { return valueIn<Rarity>(kRarityNames, name); }
std::optional<GearMainType> gearMainTypeNamed(std::string_view name) {
  return valueIn<GearMainType>(kGearMainTypeNames, name);
}
std::optional<MainStat> mainStatNamed(std::string_view name) { return valueIn<MainStat>(kMainStatNames, name); }

}  // namespace game
