#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/items/item.h"

namespace game {

/// Everything the item folders hold, in load order.
struct ItemData {
  std::vector<ItemRef> Items;
  std::vector<std::shared_ptr<const LootTable>> LootTables;
  std::vector<std::shared_ptr<const Attribute>> Attributes;
};

/// Lookups that later assets refer to earlier ones by.
using AttributesByName = std::map<std::string, std::shared_ptr<const Attribute>, std::less<>>;
using ItemsByName = std::map<std::string, ItemRef, std::less<>>;

/// Largest asset file read; anything longer is refused unread.
inline constexpr std::size_t kMaxAssetFileBytes = 64 * 1024;
/// The largest whole number of an asset, either way (a price, a stat, a drop chance).
inline constexpr std::int32_t kMaxAssetNumber = 1'000'000;
/// The deepest nesting any asset needs: an item's list of attribute records.
inline constexpr int kMaxAssetNesting = 3;

/// Each parser reads one asset from the text of its file. On refusal it
/// returns the reason, which names the field ("field 'BuyPrice': must be a
/// whole number"), and leaves `out` unspecified.
std::optional<std::string> parseAttribute(std::string_view text, Attribute& out);
std::optional<std::string> parseItem(std::string_view text, const AttributesByName& attributes, Item& out);
std::optional<std::string> parseLootTable(std::string_view text, const ItemsByName& items, LootTable& out);

/// Loads "Attributes", then "ItemsBases", then "LootTables" under `root`,
/// each folder's *.json files in byte order of their file names (items name
/// attributes and loot tables name items, so that order lets each refer to
/// the one before). A file that is refused adds one line to `refusals`
/// naming the file and the field; the rest still loads.
ItemData loadItemData(const std::filesystem::path& root, std::vector<std::string>& refusals);

}  // namespace game
