// Reading the item assets. Every file is designer data that may be broken
// in any way, so each step checks before it trusts: size, nesting, JSON
// syntax, every field's presence, kind, range and enumeration name.

#include "game/items/item_data.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/bounded_file.h"
#include "engine/core/json_depth.h"

namespace game {

namespace {

using nlohmann::json;

// The refusal of one field, unwound to the file's loader.
struct Refusal {
  // Holds only the reason, without the file's name; loadFolder puts folder and file name in front
  // of it.
  std::string reason;
};

// Names and values from the file are quoted short and without control
// characters, so a refusal stays one readable line whatever the file holds.
std::string printable(std::string_view raw) {
  constexpr std::size_t kLongest = 60;
  std::string shown;
  for (char c : raw.substr(0, kLongest)) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters;
    // as unsigned they pass unchanged, so accented names stay readable.
    const auto byte = static_cast<unsigned char>(c);
    shown += byte < 0x20 || byte == 0x7f ? '?' : c;
  }
  // The limit counts bytes: a 60-byte name is shown whole, a 61-byte one loses its last byte and
  // gains the dots.
  if (raw.size() > kLongest) shown += "...";
  return shown;
}

std::string quotedName(std::string_view name) { return "'" + printable(name) + "'"; }

// Refusal has no base class, so a handler for std::exception would not see it: each caller must
// run inside a try that catches Refusal, as the three parse functions do. Because this never
// returns, the helpers below can use a looked-up value straight after the check that refuses its
// absence.
[[noreturn]] void refuse(std::string_view field, std::string_view why) {
  throw Refusal{"field '" + printable(field) + "': " + std::string(why)};
}

// Nesting is counted before the parser builds anything, so a file of a
// million '[' costs one pass and no memory.
std::optional<std::string> checkNesting(std::string_view text) {
  if (auto at = engine::jsonNestingPasses(text, kMaxAssetNesting))
    return "nested deeper than " + std::to_string(kMaxAssetNesting) + " levels (at byte " + std::to_string(*at) + ")";
  return std::nullopt;
}

json parseRoot(std::string_view text) {
  if (auto tooDeep = checkNesting(text)) throw Refusal{*tooDeep};
  json root;
  // The order of the handlers matters: parse_error derives from json::exception, so with the
  // general one first every syntax error would be reported as a number out of range and lose its
  // position.
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& error) {
    // the library's own message quotes raw bytes of the file; the position is enough
    throw Refusal{"not valid JSON (at byte " + std::to_string(error.byte) + ")"};
  } catch (const json::exception&) {
    // a number beyond what a double holds ("1e999") is refused here, not above
    throw Refusal{"not valid JSON (a number out of range)"};
  }
  // Text such as [] or 3 is valid JSON and gets this far; stopping it here lets the callers look
  // up fields by name without checking the kind again.
  if (!root.is_object()) throw Refusal{"the file must hold one JSON object"};
  return root;
}

// Refusing unknown keys is what exposes a misspelt optional field: a Misc item with "mainstat"
// would otherwise load with the default stat and no message. The prefix only lengthens the name
// shown, as in "mainStat.TheVal".
void allowOnly(const json& object, std::initializer_list<std::string_view> fields, std::string_view prefix,
               std::string_view what) {
  for (const auto& [key, value] : object.items())
    if (std::find(fields.begin(), fields.end(), key) == fields.end())
      refuse(std::string(prefix) + key, "not a field of " + std::string(what));
}

// Looks up `name` but reports `shownAs`, the path from the file's root, so nested fields can be
// found by a designer. The result refers into `object` and is valid only as long as that lives. A
// field holding null counts as present.
const json& field(const json& object, std::string_view name, std::string_view shownAs) {
  auto found = object.find(name);
  if (found == object.end()) refuse(shownAs, "missing");
  return *found;
}

// Empty text is accepted here; the fields that must not be empty are checked by the caller.
std::string text(const json& object, std::string_view name, std::string_view shownAs) {
  const json& value = field(object, name, shownAs);
  if (!value.is_string()) refuse(shownAs, "must be text");
  return value.get<std::string>();
}

std::string text(const json& object, std::string_view name) { return text(object, name, name); }

std::int32_t whole(const json& object, std::string_view name, std::string_view shownAs, bool mayBeNegative) {
  const json& value = field(object, name, shownAs);
  // The test is on how the number is written: 3 passes, while 3.0 is stored as a floating-point
  // value and refused.
  if (!value.is_number_integer()) refuse(shownAs, "must be a whole number");
  constexpr auto kLow = std::numeric_limits<std::int32_t>::min();
  constexpr auto kHigh = std::numeric_limits<std::int32_t>::max();
  // The two kinds are compared separately because an unsigned value above the signed 64-bit range
  // would wrap: 18446744073709551615 read as int64_t is -1 and would pass the range check. Only
  // after this test is the narrowing below free of loss.
  if (value.is_number_unsigned() ? value.get<std::uint64_t>() > static_cast<std::uint64_t>(kHigh)
                                 : (value.get<std::int64_t>() < kLow || value.get<std::int64_t>() > kHigh))
    refuse(shownAs, "out of range of a 32-bit whole number");
  const auto number = static_cast<std::int32_t>(value.get<std::int64_t>());
  if (!mayBeNegative && number < 0) refuse(shownAs, "must not be negative");
  // prices, stats and weights are added up (gold, worn stats): far beyond
  // any designer's number, a value could overflow the sums
  if (number > kMaxAssetNumber || number < -kMaxAssetNumber)
    refuse(shownAs, "out of range: at most " + std::to_string(kMaxAssetNumber) + " either way");
  return number;
}

std::int32_t whole(const json& object, std::string_view name, bool mayBeNegative) {
  return whole(object, name, name, mayBeNegative);
}

// Only JSON true and false count; 0, 1 and "true" are refused.
bool flag(const json& object, std::string_view name) {
  const json& value = field(object, name, name);
  if (!value.is_boolean()) refuse(name, "must be true or false");
  return value.get<bool>();
}

// The enumeration is deduced from the lookup function passed in. `choices` serves the message
// alone, so a name added to an enumeration must be added to the text at the call as well.
template <typename Enum>
Enum named(const json& object, std::string_view name, std::string_view shownAs,
           std::optional<Enum> (*lookUp)(std::string_view), std::string_view choices) {
  const std::string value = text(object, name, shownAs);
  auto found = lookUp(value);
  if (!found) refuse(shownAs, quotedName(value) + " is not one of " + std::string(choices));
  return *found;
}

}  // namespace

// An empty result means success, otherwise it is the reason. Fields read before a refusal stay in
// `out`, so the caller must discard it then, as loadItemData does.
std::optional<std::string> parseAttribute(std::string_view fileText, Attribute& out) {
  try {
    const json root = parseRoot(fileText);
    allowOnly(root, {"AttributeName", "AttributeDisplay"}, "", "an attribute");
    out.AttributeName = text(root, "AttributeName");
    if (out.AttributeName.empty()) refuse("AttributeName", "must not be empty");
    out.AttributeDisplay = text(root, "AttributeDisplay");
  } catch (const Refusal& refusal) {
    return refusal.reason;
  }
  return std::nullopt;
}

// `attributes` must already hold every attribute an item may name, since an unknown name refuses
// the whole item. Checking stops at the first fault, so a file with several reports one of them
// per load.
std::optional<std::string> parseItem(std::string_view fileText, const AttributesByName& attributes, Item& out) {
  try {
    const json root = parseRoot(fileText);
    allowOnly(root,
              {"itemIcon", "itemName", "SellPrice", "BuyPrice", "itemType", "itemRarity", "Description", "IsStackable",
               "LevelReq", "mainStat", "gearMainType", "Attributes"},
              "", "an item");
    // Optional fields that are left out keep these defaults: a Misc item without gearMainType and
    // mainStat ends up with Weapon and Attack 0, so those two mean something only together with
    // itemType.
    out = Item{};
    out.itemIcon = text(root, "itemIcon");
    out.itemName = text(root, "itemName");
    if (out.itemName.empty()) refuse("itemName", "must not be empty");
    out.SellPrice = whole(root, "SellPrice", false);
    out.BuyPrice = whole(root, "BuyPrice", false);
    out.itemType = named(root, "itemType", "itemType", itemTypeNamed, "Gear, Misc, Consumable");
    out.itemRarity = named(root, "itemRarity", "itemRarity", rarityNamed, "Normal, Rare, Epic, Mythic, Legendary");
    out.Description = text(root, "Description");
    out.IsStackable = flag(root, "IsStackable");
    out.LevelReq = whole(root, "LevelReq", false);
    // Gear needs its slot, stat and attributes; other kinds may leave them out.
    const bool gear = out.itemType == ItemType::Gear;
    // For gear a missing field reaches the lookup and is refused there. For other kinds it is
    // skipped, but one that is present is checked just as strictly.
    if (gear || root.contains("gearMainType"))
      out.gearMainType =
          named(root, "gearMainType", "gearMainType", gearMainTypeNamed, "Weapon, Armor, Ring, Helmet, Amulet");
    if (gear || root.contains("mainStat")) {
      const json& stat = field(root, "mainStat", "mainStat");
      if (!stat.is_object()) refuse("mainStat", "must be an object with TheStat and TheValue");
      allowOnly(stat, {"TheStat", "TheValue"}, "mainStat.", "a stat value");
      out.mainStat.TheStat = named(stat, "TheStat", "mainStat.TheStat", mainStatNamed, "Attack, Magic, Defence");
      // Negative values are allowed here and for item attributes, unlike prices, LevelReq and drop
      // weights.
      out.mainStat.TheValue = whole(stat, "TheValue", "mainStat.TheValue", true);
    }
    if (gear || root.contains("Attributes")) {
      const json& list = field(root, "Attributes", "Attributes");
      if (!list.is_array()) refuse("Attributes", "must be a list");
      for (std::size_t i = 0; i < list.size(); ++i) {
        // The index counts from 0, so a bad value in the third entry is reported as
        // 'Attributes[2].Value'.
        const std::string at = "Attributes[" + std::to_string(i) + "]";
        const json& entry = list[i];
        if (!entry.is_object()) refuse(at, "must be an object with MyAttribute and Value");
        allowOnly(entry, {"MyAttribute", "Value"}, at + ".", "an item attribute");
        const std::string name = text(entry, "MyAttribute", at + ".MyAttribute");
        auto found = attributes.find(name);
        if (found == attributes.end()) refuse(at + ".MyAttribute", "no attribute is named " + quotedName(name));
        // Items naming the same attribute share one object. A repeated attribute is kept as a
        // further entry, not merged, and an empty list is valid even for gear.
        out.Attributes.push_back({found->second, whole(entry, "Value", at + ".Value", true)});
      }
    }
  } catch (const Refusal& refusal) {
    return refusal.reason;
  }
  return std::nullopt;
}

// `items` must be complete before this runs. The table's name may be empty and the list may have
// no entries; neither is refused.
std::optional<std::string> parseLootTable(std::string_view fileText, const ItemsByName& items, LootTable& out) {
  try {
    const json root = parseRoot(fileText);
    allowOnly(root, {"LootTableName", "Items_DropChance"}, "", "a loot table");
    out = LootTable{};
    out.LootTableName = text(root, "LootTableName");
    const json& list = field(root, "Items_DropChance", "Items_DropChance");
    if (!list.is_array()) refuse("Items_DropChance", "must be a list");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string at = "Items_DropChance[" + std::to_string(i) + "]";
      const json& entry = list[i];
      if (!entry.is_object()) refuse(at, "must be an object with TheItem and DropChance");
      allowOnly(entry, {"TheItem", "DropChance"}, at + ".", "a loot-table entry");
      ItemAndDropChance drop;
      // null is an empty entry: it weighs in the draw but yields nothing
      const json& named = field(entry, "TheItem", at + ".TheItem");
      // The field itself is required, so an empty entry has to be written as null; leaving TheItem
      // out is refused above.
      if (!named.is_null()) {
        const std::string name = text(entry, "TheItem", at + ".TheItem");
        auto found = items.find(name);
        if (found == items.end()) refuse(at + ".TheItem", "no item is named " + quotedName(name));
        drop.TheItem = found->second;
      }
      // A weight of 0 is accepted.
      drop.DropChance = whole(entry, "DropChance", at + ".DropChance", false);
      out.Items_DropChance.push_back(std::move(drop));
    }
  } catch (const Refusal& refusal) {
    return refusal.reason;
  }
  return std::nullopt;
}

namespace {

// The folder's *.json files in byte order of their names; empty when the
// folder is missing (which is said once).
std::vector<std::filesystem::path> assetFiles(const std::filesystem::path& root, const std::string& folder,
                                              std::vector<std::string>& refusals) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // With the error argument a missing or unreadable folder sets `error` instead of throwing, so
  // the other folders still load.
  std::filesystem::directory_iterator it(root / folder, error);
  if (error) {
    refusals.push_back("item data: no readable folder '" + folder + "' in '" + root.string() + "'");
    return files;
  }
  // Subfolders are not searched, and the extension must match exactly: "Sword.JSON" is skipped
  // without a message. A directory named "x.json" is listed here and refused by readFile.
  for (const auto& entry : it)
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  // The system gives directory entries in no fixed order. Sorting makes the lists, and which of
  // two files with the same name field wins, the same on every run. Byte order puts "Item10.json"
  // before "Item2.json" and capitals before small letters.
  std::sort(files.begin(), files.end(),
            [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
  return files;
}

std::optional<std::string> readFile(const std::filesystem::path& path, std::string& out) {
  std::error_code error;
  // Asked before opening, so that directories, pipes and devices are never read.
  if (!std::filesystem::is_regular_file(path, error)) return "not a readable file";
  const auto size = std::filesystem::file_size(path, error);
  if (error) return "not a readable file";
  if (size > kMaxAssetFileBytes)
    return "longer than " + std::to_string(kMaxAssetFileBytes) + " bytes (" + std::to_string(size) + ")";
  // the size said is not trusted: a file that grows, or one of /proc, is
  // still read no further than the limit
  if (auto refused = engine::readBoundedFile(path, kMaxAssetFileBytes, out))
    return refused->starts_with("larger") ? "longer than " + std::to_string(kMaxAssetFileBytes) + " bytes" : *refused;
  return std::nullopt;
}

// Reads every file of one folder with `parse`, which returns the refusal.
template <typename Parse>
void loadFolder(const std::filesystem::path& root, const std::string& folder, std::vector<std::string>& refusals,
                Parse&& parse) {
  // A refused file costs one line and the loop goes on, so one broken asset does not keep the rest
  // of its folder from loading.
  for (const std::filesystem::path& path : assetFiles(root, folder, refusals)) {
    std::string content;
    std::optional<std::string> why = readFile(path, content);
    // `parse` gets a view of `content`, which ends with this pass of the loop, so it must copy
    // whatever it keeps.
    if (!why) why = parse(content);
    if (why) refusals.push_back("item data: refused " + folder + "/" + path.filename().string() + ": " + *why);
  }
}

}  // namespace

// The folders are read in the order of their references: items look up attributes, loot tables
// look up items. A refusal therefore spreads: if the file of attribute "Fire" is broken, each item
// naming it is refused, and then each loot table naming such an item. The call still returns
// whatever loaded, with the reasons added to `refusals`.
ItemData loadItemData(const std::filesystem::path& root, std::vector<std::string>& refusals) {
  ItemData data;
  AttributesByName attributesByName;
  loadFolder(root, "Attributes", refusals, [&](std::string_view content) -> std::optional<std::string> {
    auto attribute = std::make_shared<Attribute>();
    if (auto why = parseAttribute(content, *attribute)) return why;
    // The file that comes first by name keeps the attribute's name; the later one is refused
    // whole, not merged.
    if (attributesByName.count(attribute->AttributeName))
      return "field 'AttributeName': " + quotedName(attribute->AttributeName) + " is already another attribute's name";
    // The map entry has to be made before the move below, which leaves `attribute` empty.
    attributesByName.emplace(attribute->AttributeName, attribute);
    data.Attributes.push_back(std::move(attribute));
    return std::nullopt;
  });
  ItemsByName itemsByName;
  loadFolder(root, "ItemsBases", refusals, [&](std::string_view content) -> std::optional<std::string> {
    auto item = std::make_shared<Item>();
    if (auto why = parseItem(content, attributesByName, *item)) return why;
    // stacks merge by name, so two kinds under one name would mix
    if (itemsByName.count(item->itemName))
      return "field 'itemName': " + quotedName(item->itemName) + " is already another item's name";
    // Only accepted items enter the map, so a loot table cannot refer to one that is absent from
    // data.Items.
    itemsByName.emplace(item->itemName, item);
    data.Items.push_back(std::move(item));
    return std::nullopt;
  });
  loadFolder(root, "LootTables", refusals, [&](std::string_view content) -> std::optional<std::string> {
    auto table = std::make_shared<LootTable>();
    if (auto why = parseLootTable(content, itemsByName, *table)) return why;
    // Table names are not compared, so two tables with the same name are both kept, in file order.
    data.LootTables.push_back(std::move(table));
    return std::nullopt;
  });
  // The name maps end here; the items and loot tables hold shared pointers of their own, so what
  // they refer to lives on.
  return data;
}

}  // namespace game
