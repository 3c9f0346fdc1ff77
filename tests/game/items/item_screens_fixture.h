/*
 * Loads the item screens scene into a test world and gives tests direct handles on its windows.
 * SetUp resets shared state, loads the scene, steps past the fade-in and then looks the components
 * up by object name. Tests act through simulated clicks or direct calls and step frames in
 * between, so that the scene can react.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/resource_folder.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/ui/text.h"
#include "game/items/equipment_manager.h"
#include "game/items/error_message_text.h"
#include "game/items/hover_manager.h"
#include "game/items/inventory_manager.h"
#include "game/items/item_props.h"
#include "game/items/shop_manager.h"
#include "game/state/shared_run_flags.h"
#include "scenes/build_index.h"
#include "scenes/scene_table.h"

namespace items_test {

// One step is a sixtieth of a second, so the 90 fade-in frames below cover 1.5 seconds.
inline constexpr float kDt = 1.0f / 60.0f;
// Longer than the scene's fade-in, whose panel lies over everything.
inline constexpr int kFadeInFrames = 90;

// Builds an item without any data file. Rarity, level, stats and attributes keep their defaults,
// so a test that needs them copies the item and sets them on the copy.
inline game::ItemRef makeItem(const std::string& name, game::ItemType type, bool stackable = false, int buyPrice = 100,
                              int sellPrice = 25, game::GearMainType slot = game::GearMainType::Weapon) {
  auto item = std::make_shared<game::Item>();
  item->itemName = name;
  item->itemType = type;
  item->IsStackable = stackable;
  item->BuyPrice = buyPrice;
  item->SellPrice = sellPrice;
  item->gearMainType = slot;
  item->itemIcon = "coin";
  return item;
}

/// The real item screens scene, on the game's own data, after its fade-in.
class ItemScreens : public testing::Test {
 protected:
  void SetUp() override {
    // The flags and the saved state are set up before the scene loads, so the scene starts from
    // them and not from what an earlier test left.
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    world.log().setCapture(true);
    engine::ResourceFolder::of(world).setPath(std::filesystem::path(LIFTSIEGE_SOURCE_DIR) / "assets");
    world.loadSceneNow(scenes::kItemScreens);
    steps(kFadeInFrames);
    inventory = component<game::InventoryManager>("InventoryWindow");
    shop = component<game::ShopManager>("ShopWindow");
    equipment = component<game::EquipmentManager>("EquipmentWindow");
    hover = component<game::HoverManager>("ItemHoverer");
    message = component<engine::Text>("MessageLine");
    // A renamed object or a missing component stops the test here, before a null handle is used.
    ASSERT_TRUE(inventory && shop && equipment && hover && message);
  }

  template <typename T>
  T* component(const std::string& name) {
    engine::Object* object = world.find(name);
    return object ? object->getComponent<T>() : nullptr;
  }

  void steps(int frames) {
    for (int i = 0; i < frames; ++i) world.step(kDt);
  }

  /// A secondary click through the user interface, at the named object's centre.
  void rightClick(const std::string& name) {
    // The click is followed by one frame. Tests that check for removed objects or changed texts
    // often step once more.
    world.input().click(name, engine::PointerButton::Secondary);
    steps(1);
  }

  game::ItemProps* itemIn(int slot) { return component<game::ItemProps>("InventoryItem" + std::to_string(slot)); }

  // Tells a missing item apart from an empty counter, which is what a single remaining piece
  // shows.
  std::string counterOf(int slot) {
    game::ItemProps* props = itemIn(slot);
    return props && props->CounterText ? props->CounterText->text() : "<no item>";
  }

  void emptyTheShop() { shop->RemoveAllItemsFromShop(); }

  engine::SceneTable table = scenes::makeSceneTable();
  // Holds the address of the table, so it must be declared after it: members are destroyed in
  // reverse order, and the table outlives the world.
  engine::World world{&table, engine::World::Options{.seed = 11, .echoLog = false}};
  // These handles are filled once in SetUp. A test that loads the scene again must not rely on
  // them, as nothing refreshes them.
  game::InventoryManager* inventory = nullptr;
  game::ShopManager* shop = nullptr;
  game::EquipmentManager* equipment = nullptr;
  game::HoverManager* hover = nullptr;
  engine::Text* message = nullptr;
};

}  // namespace items_test
