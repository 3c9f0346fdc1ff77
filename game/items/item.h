#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Random;
}

namespace game {

// The numeric values are fixed: data and saved layouts name them by number
// as well as by name.
enum class ItemType { Gear = 0, Misc = 1, Consumable = 2 };
enum class Rarity { Normal = 0, Rare = 1, Epic = 2, Mythic = 3, Legendary = 4 };
enum class GearMainType { Weapon = 0, Armor = 1, Ring = 2, Helmet = 3, Amulet = 4 };
enum class MainStat { Attack = 0, Magic = 1, Defence = 2 };
enum class ItemHome { Inventory = 0, PlayerBuyTab = 1, Dropped = 2, Equiped = 3 };

inline constexpr int kRarityCount = 5;
inline constexpr int kGearMainTypeCount = 5;

/// The names the tooltip shows ("Epic", "Helmet").
std::string_view nameOf(ItemType type);
std::string_view nameOf(Rarity rarity);
std::string_view nameOf(GearMainType type);
std::string_view nameOf(MainStat stat);

/// The value whose name is exactly `name`; empty for any other text.
std::optional<ItemType> itemTypeNamed(std::string_view name);
std::optional<Rarity> rarityNamed(std::string_view name);
std::optional<GearMainType> gearMainTypeNamed(std::string_view name);
std::optional<MainStat> mainStatNamed(std::string_view name);

struct StatValue {
  MainStat TheStat = MainStat::Attack;
  std::int32_t TheValue = 0;
};

struct Attribute {
  std::string AttributeName;
  /// "#VALUE#" stands for the value.
  std::string AttributeDisplay;
};

struct ItemAttribute {
  std::shared_ptr<const Attribute> MyAttribute;
  std::int32_t Value = 0;
};

/// One kind of item, shared by every object that shows it; never changed
/// once loaded.
struct Item {
  /// A picture name the backend draws.
  std::string itemIcon;
  /// Also the identity stacks merge by.
  std::string itemName;
  std::int32_t SellPrice = 0;
  std::int32_t BuyPrice = 0;
  ItemType itemType = ItemType::Misc;
  Rarity itemRarity = Rarity::Normal;
  std::string Description;
  bool IsStackable = false;
  /// Shown only; nothing enforces it.
  std::int32_t LevelReq = 0;
  StatValue mainStat;
  GearMainType gearMainType = GearMainType::Weapon;
  std::vector<ItemAttribute> Attributes;
};

using ItemRef = std::shared_ptr<const Item>;

struct ItemAndDropChance {
  /// May be empty.
  ItemRef TheItem;
  /// A weight, not a percentage.
  std::int32_t DropChance = 0;
};

struct LootTable {
  std::string LootTableName;
  std::vector<ItemAndDropChance> Items_DropChance;

  /// The item of every entry in entry order, empty entries included.
  std::vector<ItemRef> GetAllItems() const;
  /// Up to HowManyItems items drawn by weight with replacement.
  std::vector<ItemRef> GenerateItemsFromLootTable(int HowManyItems, engine::Random& random) const;
  /// One draw for a roll from 1 to the weights' total: the entry it lands
  /// on, or nothing when the walk passes every entry.
  std::optional<std::size_t> entryForRoll(std::int64_t roll) const;
};

}  // namespace game
