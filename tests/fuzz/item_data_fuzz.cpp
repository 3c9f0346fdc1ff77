// libFuzzer target: the item-data parsers on any bytes. The first byte picks
// the kind of asset ('A' attribute, 'L' loot table, anything else an item);
// the rest is the file's text. Beyond not crashing (address and
// undefined-behaviour sanitizers), it checks what the loader promises: a
// refusal is one short printable line, and an accepted asset keeps the
// rules the refusals guard (names set, prices and weights not negative,
// every reference resolved).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "game/items/item_data.h"

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

void checkRefusal(const std::string& reason) {
  check(!reason.empty() && reason.size() <= 300);
  for (char c : reason) {
    const auto byte = static_cast<unsigned char>(c);
    check(byte >= 0x20 && byte != 0x7f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char kind = static_cast<char>(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

  static const auto strength =
      std::make_shared<const game::Attribute>(game::Attribute{"Strength", "+#VALUE# Strength"});
  static const game::AttributesByName attributes{{"Strength", strength}};
  static const auto sword = [] {
    auto item = std::make_shared<game::Item>();
    item->itemName = "Sword";
    return std::shared_ptr<const game::Item>(item);
  }();
  static const game::ItemsByName items{{"Sword", sword}};

  if (kind == 'A') {
    game::Attribute attribute;
    if (auto why = game::parseAttribute(text, attribute))
      checkRefusal(*why);
    else
      check(!attribute.AttributeName.empty());
  } else if (kind == 'L') {
    game::LootTable table;
    if (auto why = game::parseLootTable(text, items, table)) {
      checkRefusal(*why);
    } else {
      for (const game::ItemAndDropChance& entry : table.Items_DropChance) {
        check(entry.DropChance >= 0);
        check(!entry.TheItem || entry.TheItem == sword);
      }
    }
  } else {
    game::Item item;
    if (auto why = game::parseItem(text, attributes, item)) {
      checkRefusal(*why);
    } else {
      check(!item.itemName.empty() && item.SellPrice >= 0 && item.BuyPrice >= 0 && item.LevelReq >= 0);
      check(!game::nameOf(item.itemType).empty() && !game::nameOf(item.itemRarity).empty());
      for (const game::ItemAttribute& attribute : item.Attributes) check(attribute.MyAttribute == strength);
    }
  }
  return 0;
}
