/*
 * Checks how item and loot-table JSON is parsed, first on strings in memory and then through whole
 * asset folders. One valid item text is the baseline: the item refusal cases swap a single piece
 * of it or supply a short broken text, then look for a fragment of the returned reason. Parsers
 * return an empty optional on success and a reason otherwise, whereas the folder loader collects
 * one line per refusal and keeps what it could read. References are resolved by name, so
 * attributes must be known before items, and items before loot tables.
 */
#include "game/items/item_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/case_name.h"

namespace {

namespace fs = std::filesystem;

// The refusal cases search this text for exact snippets, spacing included, so reformatting it
// breaks them. Its numbers and names are also asserted below.
const std::string kGoodItem = R"({"itemIcon": "missile", "itemName": "Sword", "SellPrice": 10, "BuyPrice": 40,
  "itemType": "Gear", "itemRarity": "Rare", "Description": "", "IsStackable": false, "LevelReq": 2,
  "mainStat": {"TheStat": "Attack", "TheValue": 7}, "gearMainType": "Weapon",
  "Attributes": [{"MyAttribute": "Strength", "Value": 3}]})";

// Strength is the sole known attribute, which is what makes "Charm" an unresolvable reference in
// the refusal cases.
game::AttributesByName strength() {
  auto attribute = std::make_shared<game::Attribute>(game::Attribute{"Strength", "+#VALUE# Strength"});
  return {{"Strength", attribute}};
}

// Swaps the first occurrence only. A snippet that isn't found records a failure and leaves the
// text as it was, so an edit to the baseline can't quietly turn a broken case into a good one.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

TEST(ItemData, AGoodItemReadsEveryField) {
  game::Item item;
  ASSERT_EQ(game::parseItem(kGoodItem, strength(), item), std::nullopt);
  EXPECT_EQ(item.itemName, "Sword");
  EXPECT_EQ(item.BuyPrice, 40);
  EXPECT_EQ(item.itemRarity, game::Rarity::Rare);
  EXPECT_EQ(item.gearMainType, game::GearMainType::Weapon);
  EXPECT_EQ(item.mainStat.TheValue, 7);
  ASSERT_EQ(item.Attributes.size(), 1u);
  EXPECT_EQ(item.Attributes[0].MyAttribute->AttributeName, "Strength");
}

// Besides labelling failures, what becomes the test's name, so it must differ between cases. The
// reason is matched as a substring and may be just the field's name.
struct BrokenItem {
  const char* what;
  std::string text;
  const char* reasonHolds;
};

class BrokenItemFile : public testing::TestWithParam<BrokenItem> {};

// The reason must fit on one line, because the folder loader puts it into a single refusal line
// behind the file name.
TEST_P(BrokenItemFile, IsRefusedNamingTheField) {
  game::Item item;
  const auto why = game::parseItem(GetParam().text, strength(), item);
  ASSERT_TRUE(why.has_value()) << GetParam().what;
  EXPECT_NE(why->find(GetParam().reasonHolds), std::string::npos) << *why;
  EXPECT_EQ(why->find('\n'), std::string::npos) << *why;
}

// The number cases probe different limits: 3000000000 doesn't fit a 32-bit int, 2147483647 fits
// but exceeds the cap of 1000000, -1000001 lies one past the same distance below zero, and 1e999
// is beyond a double, so it is refused as JSON before any field is named. In the nesting case the
// inner list sits five levels down (item, Attributes, entry, list, list), against three in the
// valid text. The last case holds a JSON newline escape, which the message must show as a question
// mark.
INSTANTIATE_TEST_SUITE_P(
    Refusals, BrokenItemFile,
    testing::Values(
        BrokenItem{"unreadable JSON", R"({"itemName": "Sword",)", "not valid JSON"},
        BrokenItem{"not an object", "[1, 2]", "one JSON object"},
        BrokenItem{"missing field", replaced(kGoodItem, R"("BuyPrice": 40,)", ""), "field 'BuyPrice': missing"},
        BrokenItem{"wrong type", replaced(kGoodItem, R"("BuyPrice": 40)", R"("BuyPrice": "40")"),
                   "field 'BuyPrice': must be a whole number"},
        BrokenItem{"fraction", replaced(kGoodItem, R"("LevelReq": 2)", R"("LevelReq": 2.5)"), "field 'LevelReq'"},
        BrokenItem{"too large", replaced(kGoodItem, R"("SellPrice": 10)", R"("SellPrice": 3000000000)"),
                   "field 'SellPrice': out of range"},
        // a price the shop's gold could not add up
        BrokenItem{"the largest whole number", replaced(kGoodItem, R"("SellPrice": 10)", R"("SellPrice": 2147483647)"),
                   "field 'SellPrice': out of range: at most 1000000"},
        BrokenItem{"a stat past the sums", replaced(kGoodItem, R"("TheValue": 7)", R"("TheValue": -1000001)"),
                   "field 'mainStat.TheValue': out of range"},
        BrokenItem{"a number no double holds", replaced(kGoodItem, R"("SellPrice": 10)", R"("SellPrice": 1e999)"),
                   "not valid JSON (a number out of range)"},
        BrokenItem{"negative price", replaced(kGoodItem, R"("SellPrice": 10)", R"("SellPrice": -1)"),
                   "field 'SellPrice': must not be negative"},
        BrokenItem{"unknown rarity", replaced(kGoodItem, R"("Rare")", R"("Shiny")"),
                   "field 'itemRarity': 'Shiny' is not one of"},
        BrokenItem{"unknown gear slot", replaced(kGoodItem, R"("Weapon")", R"("Boots")"), "field 'gearMainType'"},
        BrokenItem{"unknown stat", replaced(kGoodItem, R"("Attack")", R"("Luck")"), "field 'mainStat.TheStat'"},
        BrokenItem{"unknown attribute", replaced(kGoodItem, R"("Strength")", R"("Charm")"),
                   "field 'Attributes[0].MyAttribute': no attribute is named 'Charm'"},
        BrokenItem{"unknown field", replaced(kGoodItem, R"("LevelReq")", R"("LevelRequired")"),
                   "field 'LevelRequired': not a field of an item"},
        BrokenItem{"gear without a slot", replaced(kGoodItem, R"("gearMainType": "Weapon",)", ""),
                   "field 'gearMainType': missing"},
        BrokenItem{"nested too deep", replaced(kGoodItem, R"("Value": 3)", R"("Value": [[3]])"), "nested deeper"},
        BrokenItem{"control characters in a name stay out of the line", replaced(kGoodItem, R"("Rare")", "\"Ra\\nre\""),
                   "'Ra?re'"}),
    [](const testing::TestParamInfo<BrokenItemFile::ParamType>& info) {
      // gtest accepts only letters, digits and underscores in a parameter name, while these labels
      // contain spaces.
      return test_names::caseName(info.param.what);
    });

struct BrokenTable {
  const char* what;
  std::string text;
  const char* reasonHolds;
};

class BrokenLootTable : public testing::TestWithParam<BrokenTable> {};

// Only Sword is known here, so an entry naming anything else can't be resolved.
TEST_P(BrokenLootTable, IsRefusedNamingTheField) {
  auto sword = std::make_shared<game::Item>();
  sword->itemName = "Sword";
  game::LootTable table;
  const auto why = game::parseLootTable(GetParam().text, {{"Sword", sword}}, table);
  ASSERT_TRUE(why.has_value()) << GetParam().what;
  EXPECT_NE(why->find(GetParam().reasonHolds), std::string::npos) << *why;
}

// The unknown Axe follows a valid entry, so the expected index [1] shows that the message points
// at the failing entry and not just at the list.
INSTANTIATE_TEST_SUITE_P(
    Refusals, BrokenLootTable,
    testing::Values(
        BrokenTable{"negative weight",
                    R"({"LootTableName": "T", "Items_DropChance": [{"TheItem": "Sword", "DropChance": -2}]})",
                    "field 'Items_DropChance[0].DropChance': must not be negative"},
        BrokenTable{"an item that does not exist",
                    R"({"LootTableName": "T", "Items_DropChance": [{"TheItem": "Sword", "DropChance": 1},
                        {"TheItem": "Axe", "DropChance": 1}]})",
                    "field 'Items_DropChance[1].TheItem': no item is named 'Axe'"},
        BrokenTable{"entries not a list", R"({"LootTableName": "T", "Items_DropChance": {}})",
                    "field 'Items_DropChance': must be a list"},
        BrokenTable{"deep nesting", R"({"LootTableName": "T", "Items_DropChance": [{"TheItem": [[]]}]})",
                    "nested deeper"}),
    [](const testing::TestParamInfo<BrokenLootTable::ParamType>& info) {
      return test_names::caseName(info.param.what);
    });

// A null item is kept as an entry with its weight and a null pointer, so code that walks a table
// must expect one. It parses even with no items known.
TEST(ItemData, AnEmptyLootTableEntryIsAllowed) {
  game::LootTable table;
  ASSERT_EQ(game::parseLootTable(R"({"LootTableName": "T", "Items_DropChance": [{"TheItem": null, "DropChance": 4}]})",
                                 {}, table),
            std::nullopt);
  ASSERT_EQ(table.Items_DropChance.size(), 1u);
  EXPECT_EQ(table.Items_DropChance[0].TheItem, nullptr);
}

TEST(ItemData, TheGameDataLoadsWholeAndCoversEveryKind) {
  std::vector<std::string> refusals;
  const game::ItemData data = game::loadItemData(fs::path(LIFTSIEGE_SOURCE_DIR) / "assets", refusals);
  // The streamed front() is evaluated only when the check fails, that is, when the list has at
  // least one element.
  EXPECT_TRUE(refusals.empty()) << refusals.front();
  EXPECT_GE(data.Items.size(), 30u);
  EXPECT_GE(data.Attributes.size(), 12u);
  EXPECT_GE(data.LootTables.size(), 3u);
  std::set<game::ItemType> types;
  std::set<game::Rarity> rarities;
  std::set<game::GearMainType> slots;
  for (const game::ItemRef& item : data.Items) {
    types.insert(item->itemType);
    rarities.insert(item->itemRarity);
    // The slot is counted for gear alone, so a value held by another kind of item can't make up
    // for a slot that no gear covers.
    if (item->itemType == game::ItemType::Gear) slots.insert(item->gearMainType);
  }
  // These counts are exact, unlike the minimums above: a new type, rarity or slot used in the
  // assets needs its number raised here.
  EXPECT_EQ(types.size(), 3u);
  EXPECT_EQ(rarities.size(), 5u);
  EXPECT_EQ(slots.size(), 5u);
}

// Gives each test its own asset root in the temp directory, with the three folders the loader
// expects and the Strength attribute that the baseline item refers to.
class ItemFolder : public testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("liftsiege-items-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what a run that stopped before TearDown may have left, since stray files would change
    // the counts.
    fs::remove_all(root);
    for (const char* folder : {"Attributes", "ItemsBases", "LootTables"}) fs::create_directories(root / folder);
    write("Attributes/strength.json", R"({"AttributeName": "Strength", "AttributeDisplay": "+#VALUE# Str"})");
  }
  void TearDown() override { fs::remove_all(root); }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // loader reads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(root / name) << text; }
  fs::path root;
};

TEST_F(ItemFolder, ABrokenFileIsRefusedInOneLineAndTheRestLoadsInFileNameOrder) {
  write("ItemsBases/b_sword.json", kGoodItem);
  // Written after b_sword.json but expected first, which shows that the order comes from file
  // names and not from creation.
  write("ItemsBases/a_axe.json", replaced(kGoodItem, R"("Sword")", R"("Axe")"));
  write("ItemsBases/c_broken.json", replaced(kGoodItem, R"("Gear")", R"("Gadget")"));
  write("ItemsBases/notes.txt", "not data");
  write("LootTables/t.json", R"({"LootTableName": "T", "Items_DropChance": [{"TheItem": "Axe", "DropChance": 1}]})");
  write("LootTables/u.json", R"({"LootTableName": "U", "Items_DropChance": [{"TheItem": "Gadget", "DropChance": 1}]})");
  std::vector<std::string> refusals;
  const game::ItemData data = game::loadItemData(root, refusals);
  ASSERT_EQ(data.Items.size(), 2u);
  EXPECT_EQ(data.Items[0]->itemName, "Axe");
  EXPECT_EQ(data.Items[1]->itemName, "Sword");
  ASSERT_EQ(data.LootTables.size(), 1u);
  EXPECT_EQ(data.LootTables[0]->LootTableName, "T");
  // Two refusals for three unusable files: notes.txt is passed over without a word. The item's
  // refusal comes before the loot table's.
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_EQ(refusals[0],
            "item data: refused ItemsBases/c_broken.json: field 'itemType': 'Gadget' is not one of Gear, Misc, "
            "Consumable");
  EXPECT_NE(refusals[1].find("LootTables/u.json: field 'Items_DropChance[0].TheItem'"), std::string::npos);
}

// Both files are valid alone. The first in file-name order keeps the name, and the later one is
// refused.
TEST_F(ItemFolder, ASecondItemOfTheSameNameIsRefused) {
  write("ItemsBases/a.json", kGoodItem);
  write("ItemsBases/b.json", kGoodItem);
  std::vector<std::string> refusals;
  EXPECT_EQ(game::loadItemData(root, refusals).Items.size(), 1u);
  ASSERT_EQ(refusals.size(), 1u);
  EXPECT_NE(refusals[0].find("ItemsBases/b.json: field 'itemName'"), std::string::npos);
}

TEST_F(ItemFolder, AHugeFileAndAMissingFolderAreSaidOnce) {
  // One byte over the limit. The content is blank, yet the reason must be the length and not
  // invalid JSON.
  write("ItemsBases/huge.json", std::string(game::kMaxAssetFileBytes + 1, ' '));
  fs::remove_all(root / "LootTables");
  std::vector<std::string> refusals;
  EXPECT_TRUE(game::loadItemData(root, refusals).Items.empty());
  ASSERT_EQ(refusals.size(), 2u);
  EXPECT_NE(refusals[0].find("ItemsBases/huge.json: longer than"), std::string::npos);
  EXPECT_NE(refusals[1].find("no readable folder 'LootTables'"), std::string::npos);
}

}  // namespace
