/*
 * Sets up a window of equal slots and hands out places for item objects. startGridSetUp resolves
 * the parents and templates, then starts a routine that waits for the end of the frame, measures
 * three slot objects and fills PositionsAndOccupation from them. TakeIndexOfPos, slotAt and
 * createItemObject all work on that list, so until it is filled they find no slot. ChangeSizes,
 * CreateSlots and ChangeSprites shape the window itself and are not part of that set-up.
 */
#include "game/items/item_grid_window.h"

#include "engine/core/world.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "game/items/item_props.h"

namespace game {

namespace {

constexpr std::string_view kItemGoPrefabPath = "Prefabs/ItemInventoryGO";

// A reference that is already set wins over the lookup by name; when neither gives an object the
// result is an empty reference.
engine::Ref<engine::Object> childOrKept(const engine::Ref<engine::Object>& set, const engine::Object& root,
                                        std::string_view name) {
  if (set) return set;
  engine::Object* child = root.findChild(name);
  return child ? child->ref() : engine::Ref<engine::Object>();
}

void setPicture(engine::Object* object, const std::string& picture) {
  if (!object) return;
  if (auto* image = object->getComponent<engine::Image>()) image->setPicture(picture);
}

}  // namespace

void ItemGridWindow::TransformsLoader() {
  ItemsParent = childOrKept(ItemsParent, object(), "ItemsParent");
  SlotsParent = childOrKept(SlotsParent, object(), "SlotsParent");
  BackgroundRT = childOrKept(BackgroundRT, object(), backgroundName());
}

void ItemGridWindow::PrefabLoader() {
  if (!ItemGoPrefab) ItemGoPrefab = world().templates().load(kItemGoPrefabPath);
  // slotPrefab() hands back the derived class's own pointer by reference, so the assignment fills
  // the field there.
  if (!slotPrefab()) slotPrefab() = world().templates().load(slotPrefabPath());
}

// A row of n slots has n - 1 gaps, and the background adds its space on both sides. With the
// defaults (3 columns, slot 100, spacing 30, space 100) the background is 3 * 100 + 2 * 100 + 30 *
// 2 = 560 wide and the slots' area 360.
void ItemGridWindow::ChangeSizes() {
  const float columns = static_cast<float>(Columns);
  const float rows = static_cast<float>(Rows);
  const float slot = static_cast<float>(SlotSize);
  const float spacing = static_cast<float>(SpacingBetweenSlots);
  if (BackgroundRT)
    if (auto* rect = BackgroundRT->getComponent<engine::UiRect>())
      rect->setSize({columns * slot + 2.0f * static_cast<float>(RightLeftSpace) + spacing * (columns - 1.0f),
                     rows * slot + 2.0f * static_cast<float>(TopBottomSpace) + spacing * (rows - 1.0f)});
  if (!SlotsParent) return;
  if (auto* rect = SlotsParent->getComponent<engine::UiRect>()) {
    rect->setAnchoredPosition({static_cast<float>(RightLeftMargin), static_cast<float>(TopBottomMargin)});
    rect->setSize({columns * slot + spacing * (columns - 1.0f), rows * slot + spacing * (rows - 1.0f)});
  }
  if (auto* grid = SlotsParent->getComponent<engine::GridLayout>()) {
    grid->setSpacing({spacing, spacing});
    grid->setCellSize({slot, slot});
  }
}

void ItemGridWindow::CreateSlots() {
  if (!SlotsParent || !slotPrefab()) return;
  // Walks a copy, because destroying a child changes the parent's own list.
  const std::vector<engine::Object*> old = SlotsParent->children();
  // Old slots go at once, so they cannot stand before the new ones in the child list that
  // PickReferenceSlots reads by index.
  for (engine::Object* child : old) world().destroyNow(*child);
  for (int k = 0; k < Rows * Columns; ++k)
    world().spawn(*slotPrefab(), SlotsParent->transform().position(), {1, 0, 0, 0}, SlotsParent.get());
}

void ItemGridWindow::ChangeSprites() {
  if (SlotsParent)
    for (engine::Object* slot : SlotsParent->children()) setPicture(slot, SlotSprite);
  setPicture(BackgroundRT.get(), BackgroundSprite);
}

// The slot objects must already be under SlotsParent. The number of places is set before the
// routine starts, because ResetPosAndOccList counts up to it.
void ItemGridWindow::startGridSetUp() {
  TransformsLoader();
  PrefabLoader();
  MaxNumberOfItemsALLinventory = Rows * Columns;
  startRoutine(SetUpGridAtEndOfFrame());
}

engine::Routine ItemGridWindow::SetUpGridAtEndOfFrame() {
  // the grid layout places the slot objects at the end of the frame
  co_await engine::EndOfFrame{};
  if (PickReferenceSlots()) ResetPosAndOccList();
  onGridReady();
}

// Picks the slots whose distances give the column and row steps, taking the children to be in
// row-major order. In a single column or row one step has no second slot to measure, so slot 0
// stands in for it and that step becomes 0.
bool ItemGridWindow::PickReferenceSlots() {
  if (!SlotsParent) return false;
  const std::vector<engine::Object*>& slots = SlotsParent->children();
  const int count = static_cast<int>(slots.size());
  auto slot = [&](int k) { return slots[static_cast<std::size_t>(k)]->ref(); };
  if (Columns == 1 && count > 1) {
    X1Y1 = slot(0);
    X1Y2 = slot(1);
    X2Y1 = slot(0);
  } else if (Rows == 1 && count > 1) {
    X1Y1 = slot(0);
    X1Y2 = slot(0);
    X2Y1 = slot(1);
  } else if (count <= Columns + 1) {
    return false;
  } else {
    // Slot Columns + 1 is the second slot of the second row, and only its height is used. With 3
    // columns the references are slots 0, 1 and 4, hence the check above for at least five
    // children.
    X1Y1 = slot(0);
    X1Y2 = slot(Columns + 1);
    X2Y1 = slot(1);
  }
  return true;
}

void ItemGridWindow::ResetPosAndOccList() {
  if (!X1Y1 || !X2Y1 || !X1Y2 || Columns <= 0) return;
  const glm::vec2 origin(X1Y1->transform().position());
  const float dx = X2Y1->transform().position().x - origin.x;
  const float dy = X1Y2->transform().position().y - origin.y;
  // With 3 columns, k = 4 gives column 1 and row 1: the origin plus one dx and one dy. The steps
  // keep their sign, so rows may run downwards.
  for (int k = 0; k < MaxNumberOfItemsALLinventory; ++k) {
    CustomBoolIntVector2 slot;
    slot.aPos = {origin.x + static_cast<float>(k % Columns) * dx, origin.y + static_cast<float>(k / Columns) * dy};
    PositionsAndOccupation.push_back(slot);
  }
}

int ItemGridWindow::TakeIndexOfPos() {
  for (std::size_t k = 0; k < PositionsAndOccupation.size(); ++k)
    if (!PositionsAndOccupation[k].IsOccupied) {
      PositionsAndOccupation[k].IsOccupied = true;
      return static_cast<int>(k);
    }
  return kNoFreeSlot;
}

// The pointer goes straight into the vector, so it must not be kept across a call that adds
// entries.
CustomBoolIntVector2* ItemGridWindow::slotAt(int slot) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= PositionsAndOccupation.size()) return nullptr;
  return &PositionsAndOccupation[static_cast<std::size_t>(slot)];
}

// Leaves IsOccupied alone: the caller takes the slot first with TakeIndexOfPos.
engine::Object* ItemGridWindow::createItemObject(const ItemRef& item, int slot, ItemHome home) {
  const CustomBoolIntVector2* place = slotAt(slot);
  if (!ItemGoPrefab || !place) return nullptr;
  engine::Object& made =
      world().spawn(*ItemGoPrefab, {place->aPos.x, place->aPos.y, 0.0f}, {1, 0, 0, 0}, ItemsParent.get());
  if (auto* props = made.getComponent<ItemProps>()) props->TakeInfo(item, slot, home);
  return &made;
}

}  // namespace game
