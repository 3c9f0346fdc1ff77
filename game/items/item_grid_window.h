#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/template_library.h"
#include "game/items/item_records.h"

namespace game {

/// What the inventory and the item shop share: a window of Rows × Columns
/// slots laid out by a grid layout, whose slot positions are read once at
/// the end of the window's first frame.
class ItemGridWindow : public engine::Component {
 public:
  std::vector<CustomBoolIntVector2> PositionsAndOccupation;

  std::int32_t Rows = 3;
  std::int32_t Columns = 3;
  std::int32_t SlotSize = 100;
  std::int32_t SpacingBetweenSlots = 30;
  std::int32_t TopBottomSpace = 100;
  std::int32_t RightLeftSpace = 100;
  std::int32_t TopBottomMargin = 0;
  std::int32_t RightLeftMargin = 0;
  std::int32_t MaxNumberOfItemsALLinventory = 0;

  engine::Ref<engine::Object> ItemsParent;
  /// Carries the grid layout.
  engine::Ref<engine::Object> SlotsParent;
  engine::Ref<engine::Object> BackgroundRT;
  const engine::Template* ItemGoPrefab = nullptr;
  /// Picture names; empty: no picture.
  std::string SlotSprite;
  std::string BackgroundSprite;

  engine::Ref<engine::Object> X1Y1;
  engine::Ref<engine::Object> X2Y1;
  engine::Ref<engine::Object> X1Y2;

  /// Marks the lowest free slot taken and returns it; kNoFreeSlot when none is free.
  int TakeIndexOfPos();
  /// A free slot per item place, in row-major order, from the reference slots.
  void ResetPosAndOccList();

  // Layout operations, run while building the window.
  void TransformsLoader();
  void PrefabLoader();
  void ChangeSizes();
  void CreateSlots();
  void ChangeSprites();

 protected:
  /// The background's child name ("InventoryBG", "ShopBG").
  virtual std::string_view backgroundName() const = 0;
  /// The slot template's resource path, and the field that holds it.
  virtual std::string_view slotPrefabPath() const = 0;
  virtual const engine::Template*& slotPrefab() = 0;

  /// Steps 1 to 4 of the grid set-up; `ready` runs once the positions are
  /// known (or the grid turned out to have none).
  void startGridSetUp();
  virtual void onGridReady() {}
  /// The slot's entry when `slot` is a slot of this grid.
  CustomBoolIntVector2* slotAt(int slot);
  /// A new item object at the slot's position under ItemsParent.
  engine::Object* createItemObject(const ItemRef& item, int slot, ItemHome home);

 private:
  engine::Routine SetUpGridAtEndOfFrame();
  bool PickReferenceSlots();
};

}  // namespace game
