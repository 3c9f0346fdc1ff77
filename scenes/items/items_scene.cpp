#include "scenes/items/items_scene.h"

#include <array>
#include <string>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/shop_audio_manager.h"
#include "game/items/bar_manager.h"
#include "game/items/database_manager.h"
#include "game/items/eq_slot_props.h"
#include "game/items/equipment_manager.h"
#include "game/items/error_message_text.h"
#include "game/items/hover_manager.h"
#include "game/items/hover_size_changer.h"
#include "game/items/inventory_manager.h"
#include "game/items/item_props.h"
#include "game/items/rarity_manager.h"
#include "game/items/shop_manager.h"
#include "game/menus/go_play.h"
#include "scenes/common/fade_panel.h"
#include "scenes/common/palette.h"
#include "scenes/items/bag_fill_bar.h"
#include "scenes/menus/menu_widgets.h"
#include "scenes/menus/shop_sound.h"

namespace scenes {

namespace {

using engine::UiRectDef;

// Positions below are given on the 1080 × 1920 screen; rects centre on their parent.
constexpr glm::vec2 kScreenCentre{540, 960};

// Grid windows: three by three cells of 120 with 20 between them and a
// margin of 40, so the shop and the bag sit side by side on an upright screen.
constexpr int kGridColumns = 3;
constexpr int kGridSlotSize = 120;
constexpr int kGridSpacing = 20;
constexpr int kGridEdge = 40;
constexpr float kWindowSide = 3 * kGridSlotSize + 2 * kGridSpacing + 2 * kGridEdge;
// Window centres: the shop on the left, the bag on the right, both below the title.
constexpr glm::vec2 kShopCentre{275, 1110};
constexpr glm::vec2 kInventoryCentre{805, 1110};
constexpr float kWindowLabelRise = kWindowSide / 2 + 30;
// Item objects are a little smaller than their cell, so the slot shows round them.
constexpr float kItemSide = 108;
constexpr float kItemIconSide = 84;
// The equipment row: five slots across the screen under the windows.
constexpr float kEquipmentY = 620;
constexpr float kEquipmentSlotSide = 150;
constexpr float kEquipmentStep = 200;
// The gold counter and the sell-mode switch above the shop.
constexpr glm::vec2 kGoldCentre{275, 1450};
constexpr glm::vec2 kSellModeCentre{805, 1450};
constexpr glm::vec2 kSellModeSize{360, 100};
// The back button in the upper-left corner, as on every menu screen.
constexpr glm::vec2 kBackCentre{170, 1800};
constexpr glm::vec2 kBackSize{260, 120};
// The message line between the equipment row's names and the bag bar, clear of both headings.
constexpr glm::vec2 kMessageCentre{540, 457};
// The bag bar near the bottom: how full the inventory is.
constexpr glm::vec2 kBarCentre{540, 330};
constexpr glm::vec2 kBarSize{700, 60};
// The tooltip panel: its width and the height of a panel without attribute
// lines. Its whole layout is drawn this much larger than the item tool's
// reference, so its smallest text (level and price) is 14 pixels at 540 x 960;
// the hover manager scales the heights it works out by the same factor.
constexpr float kTooltipScale = 1.4f;
constexpr float kTooltipWidth = 340 * kTooltipScale;
constexpr float kTooltipBaseHeight = 230 * kTooltipScale;
constexpr int kTooltipTextFont = 31;
// Above the screens (the pointer passes through it), below the fade panel.
constexpr int kTooltipSortOrder = 10;

// Text sizes: window and row headings, the stack counter on an item, the
// gear type under an equipment slot, the gold, the sell-mode label, the
// message line, the bar's heading and its value.
constexpr int kHeadingFont = 40;
constexpr int kCounterFont = 30;
constexpr int kSlotLabelFont = 28;
constexpr int kGoldFont = 48;
constexpr int kButtonFont = 44;
constexpr int kMessageFont = 44;
constexpr int kBarLabelFont = 32;
constexpr int kBarTextFont = 36;
// Heights of one-line texts: headings, labels, the message line (as wide as the screen allows).
constexpr float kHeadingHeight = 50;
constexpr float kSlotLabelHeight = 40;
constexpr glm::vec2 kMessageSize{1000, 70};
constexpr glm::vec2 kGoldSize{440, 80};
// The equipment heading sits this far above the slot row; slot names this far below a slot's centre.
constexpr float kEquipmentHeadingRise = 130;
constexpr float kSlotLabelDrop = 100;
// The stack counter sits in the item's lower-right corner.
constexpr engine::UiRectDef kCounterRect =
    engine::UiRectDef{.anchorMin = {0, 0}, .anchorMax = {1, 1}, .anchoredPosition = {-1, -29}, .sizeDelta = {-10, -62}};
// The bag bar's outline, in reference units.
constexpr float kBarOutline = 3;

// The tooltip panel from its top centre (where ItemHoverer sits) downwards:
// the name, a border, the icon with type and rarity beside it, a border, the
// main stat, a border, then the attribute lines; the lower block (border,
// price, level) follows the last line.
struct TooltipText {
  const char* name;
  glm::vec2 at;
  glm::vec2 size;
  int font;
  bool bold;
};
constexpr float kTooltipInner = kTooltipWidth - 28;  // the parts keep 14 off each side
constexpr glm::vec2 scaled(glm::vec2 v) { return v * kTooltipScale; }
constexpr TooltipText kTooltipName{"Name", scaled({0, -25}), {kTooltipInner, 56}, 42, true};
constexpr TooltipText kTooltipType{"Type", scaled({50, -72}), scaled({200, 30}), 34, false};
constexpr TooltipText kTooltipRarity{"Rarity", scaled({50, -104}), scaled({200, 30}), 34, true};
constexpr TooltipText kTooltipMainStat{"MainStatText1", scaled({0, -158}), {kTooltipInner, 42}, 34, true};
constexpr TooltipText kTooltipLevel{"ReqLevel", scaled({80, -22}), scaled({150, 28}), 28, false};
constexpr TooltipText kTooltipPrice{"SellPrice", scaled({-80, -22}), scaled({150, 28}), 28, true};
constexpr glm::vec2 kTooltipIconAt = scaled({-110, -90});
constexpr float kTooltipIconSide = 70 * kTooltipScale;
constexpr float kTooltipBorderThickness = 4;
constexpr float kTooltipBorderY[] = {-48 * kTooltipScale, -132 * kTooltipScale,
                                     -182 * kTooltipScale};  // Boarder0 to Boarder2
// The attribute lines start under the last border; their area holds a dozen lines.
constexpr glm::vec2 kTooltipModsAt = scaled({0, -190});
constexpr float kTooltipModsHeight = 300 * kTooltipScale;
/// The lower block's border and texts hang this far under the place the
/// hover manager gives the block: a drawn line of text is a little taller
/// than the hover manager's 1.12 font sizes, and the last line would touch the border.
constexpr float kLowerBlockDrop = 14;
// The panel's frame.
constexpr glm::vec2 kTooltipOutline{2, 2};

// Rarity colours, Normal to Legendary: grey, blue, purple, red, gold.
constexpr std::array<glm::vec4, game::kRarityCount> kRarityColours{
    rgb(200, 200, 200), rgb(80, 150, 255), rgb(180, 90, 240), rgb(240, 70, 70), rgb(255, 190, 40)};
constexpr glm::vec4 kSlotColour = rgb(60, 66, 100);
constexpr glm::vec4 kWindowColour = rgb(34, 38, 70, 230);
constexpr glm::vec4 kItemBack = rgb(90, 96, 140);
constexpr glm::vec4 kTooltipBack = rgb(16, 18, 34, 240);
constexpr glm::vec4 kAttributeColour = rgb(170, 220, 255);
constexpr glm::vec4 kSellModeLabel = rgb(20, 22, 40);
// Refusals read as warnings.
constexpr glm::vec4 kMessageColour = rgb(255, 110, 90);
constexpr glm::vec4 kBarFill = rgb(90, 200, 120);
constexpr glm::vec4 kBarBack = rgb(40, 44, 70);

engine::Text& addText(engine::World& world, engine::Object* parent, const std::string& name, const UiRectDef& rect,
                      const engine::TextDef& def) {
  engine::Object& object = engine::createUiObject(world, name, parent, rect);
  return object.addComponent<engine::Text>(def);
}

// A UI root placed at the spawn position: the rect's own anchored position
// would otherwise move it at its creation step.
engine::UiRect& placedRect(engine::Object& root, const UiRectDef& def) {
  const glm::vec3 at = root.transform().position();
  auto& rect = root.addComponent<engine::UiRect>(def);
  (void)rect.anchoredPosition();
  root.transform().setPosition(at);
  return rect;
}

void registerTemplates(engine::World& world) {
  world.templates().add("Prefabs/ItemInventoryGO",
                        {"ItemInventoryGO", [](engine::World& w, engine::Object& root) {
                           placedRect(root, UiRectDef::centered(glm::vec2(kItemSide)));
                           root.addComponent<engine::Image>(engine::ImageDef{.color = kItemBack});
                           root.addComponent<game::ItemProps>();
                           engine::Object& icon = engine::createUiObject(w, "ItemSpriteIcon", &root,
                                                                         UiRectDef::centered(glm::vec2(kItemIconSide)));
                           icon.addComponent<engine::Image>(engine::ImageDef{.raycastTarget = false});
                           addText(w, &root, "ItemCounter", kCounterRect,
                                   {.fontSize = kCounterFont,
                                    .color = palette::kText,
                                    .horizontalAlign = engine::HorizontalAlign::Right,
                                    .verticalAlign = engine::VerticalAlign::Bottom,
                                    .bold = true});
                         }});
  auto slot = [](engine::World&, engine::Object& root) {
    placedRect(root, UiRectDef::centered(glm::vec2(kGridSlotSize)));
    root.addComponent<engine::Image>(engine::ImageDef{.color = kSlotColour, .raycastTarget = false});
  };
  world.templates().add("Prefabs/InventorySlot", {"InventorySlot", slot});
  world.templates().add("Prefabs/ShopSlot", {"ShopSlot", slot});
}

// A grid window as a designer builds one: the parts, then the layout tools.
template <typename Window>
Window& buildGridWindow(engine::World& world, engine::Object& canvas, const std::string& name,
                        const std::string& background, const std::string& label, glm::vec2 centre) {
  engine::Object& root =
      engine::createUiObject(world, name, &canvas, UiRectDef::centered(glm::vec2(kWindowSide), centre - kScreenCentre));
  engine::Object& bg = engine::createUiObject(world, background, &root, UiRectDef::centered(glm::vec2(kWindowSide)));
  bg.addComponent<engine::Image>(engine::ImageDef{.color = kWindowColour, .raycastTarget = false});
  engine::Object& slots =
      engine::createUiObject(world, "SlotsParent", &root, UiRectDef::centered(glm::vec2(kGridSlotSize)));
  slots.addComponent<engine::GridLayout>(engine::GridLayoutDef{.columns = kGridColumns});
  engine::createUiObject(world, "ItemsParent", &root, UiRectDef::fill());
  addText(world, &root, name + "Label", UiRectDef::centered({kWindowSide, kHeadingHeight}, {0, kWindowLabelRise}),
          {.text = label, .fontSize = kHeadingFont, .color = palette::kAccent, .bold = true});

  auto& window = root.addComponent<Window>();
  window.Rows = kGridColumns;
  window.Columns = kGridColumns;
  window.SlotSize = kGridSlotSize;
  window.SpacingBetweenSlots = kGridSpacing;
  window.TopBottomSpace = kGridEdge;
  window.RightLeftSpace = kGridEdge;
  window.TransformsLoader();
  window.PrefabLoader();
  window.ChangeSizes();
  window.CreateSlots();
  window.ChangeSprites();
  return window;
}

void buildEquipment(engine::World& world, engine::Object& canvas) {
  engine::Object& root = engine::createUiObject(world, "EquipmentWindow", &canvas, UiRectDef::fill());
  addText(world, &root, "EquipmentLabel",
          UiRectDef::pinned({0.5f, 0}, {kWindowSide, kHeadingHeight}, {0, kEquipmentY + kEquipmentHeadingRise}),
          {.text = "Equipment", .fontSize = kHeadingFont, .color = palette::kAccent, .bold = true});
  engine::Object& slots = engine::createUiObject(world, "EquipmentSlots", &root, UiRectDef::fill());
  for (int type = 0; type < game::kGearMainTypeCount; ++type) {
    const auto gear = static_cast<game::GearMainType>(type);
    const std::string name(game::nameOf(gear));
    // centred on the screen's middle column
    const glm::vec2 centre{kScreenCentre.x + static_cast<float>(type - game::kGearMainTypeCount / 2) * kEquipmentStep,
                           kEquipmentY};
    engine::Object& slot = engine::createUiObject(
        world, name + "Slot", &slots, UiRectDef::centered(glm::vec2(kEquipmentSlotSide), centre - kScreenCentre));
    slot.addComponent<engine::Image>(engine::ImageDef{.color = kSlotColour, .raycastTarget = false});
    slot.addComponent<game::EqSlotProps>().GearType = gear;
    // the caption under the slot hangs from the row, not from the slot it would stick out of
    addText(
        world, &slots, name + "SlotLabel",
        UiRectDef::centered({kEquipmentStep, kSlotLabelHeight}, centre - kScreenCentre - glm::vec2(0, kSlotLabelDrop)),
        {.text = name, .fontSize = kSlotLabelFont, .color = palette::kText});
  }
  root.addComponent<game::EquipmentManager>();
}

void buildShopControls(engine::World& world, engine::Object& canvas, game::ShopManager& shop) {
  addText(world, &canvas, "TestSceneGoldText", UiRectDef::centered(kGoldSize, kGoldCentre - kScreenCentre),
          {.text = "Gold: 0", .fontSize = kGoldFont, .color = palette::kAccent, .bold = true});
  engine::Ref<game::ShopManager> shopRef = shop.refAs<game::ShopManager>();
  engine::Object& button = engine::createUiObject(world, "SellModeButton", &canvas,
                                                  UiRectDef::centered(kSellModeSize, kSellModeCentre - kScreenCentre));
  button.addComponent<engine::Image>(engine::ImageDef{.picture = "button"});
  button.addComponent<engine::Button>().onClick.add([shopRef] {
    if (shopRef) shopRef->SellModeActivator();
    game::ShopAudioManager::playClickSound_other = true;
  });
  addText(world, &button, "SellModeButtonLabel", UiRectDef::fill(),
          {.text = "Sell mode", .fontSize = kButtonFont, .color = kSellModeLabel, .bold = true});
}

void buildMessageLine(engine::World& world, engine::Object& canvas) {
  engine::Text& text =
      addText(world, &canvas, "MessageLine", UiRectDef::centered(kMessageSize, kMessageCentre - kScreenCentre),
              {.fontSize = kMessageFont, .color = kMessageColour, .bold = true, .shrinkToFit = true});
  text.object().addComponent<game::ErrorMessageText>();
}

void buildBar(engine::World& world, engine::Object& canvas, game::InventoryManager& inventory) {
  engine::Object& root =
      engine::createUiObject(world, "BagBar", &canvas, UiRectDef::centered(kBarSize, kBarCentre - kScreenCentre));
  engine::Object& bg = engine::createUiObject(world, "BarBG", &root, UiRectDef::centered(kBarSize));
  bg.addComponent<engine::Image>(engine::ImageDef{.raycastTarget = false});
  bg.addComponent<engine::Outline>();
  engine::Object& fill = engine::createUiObject(world, "TheBar", &root, UiRectDef::centered(kBarSize));
  fill.addComponent<engine::Image>(
      engine::ImageDef{.fillMethod = engine::FillMethod::Horizontal, .raycastTarget = false});
  addText(world, &root, "BarText", UiRectDef::fill(), {.bold = true});
  addText(world, &root, "BagBarLabel", UiRectDef::centered({kBarSize.x, kSlotLabelHeight}, {0, kBarSize.y}),
          {.text = "Bag", .fontSize = kBarLabelFont, .color = palette::kText});
  auto& bar = root.addComponent<game::BarManager>();
  bar.BarColor = kBarFill;
  bar.BackgroundColor = kBarBack;
  bar.OutlineColor = palette::kText;
  bar.TextColor = palette::kText;
  bar.BarSize = kBarSize;
  bar.OutlineSize = kBarOutline;
  bar.TextFontSize = kBarTextFont;
  bar.IsShowText = true;
  bar.ChangeLookOfTheBar();
  auto& glue = root.addComponent<BagFillBar>();
  glue.bar = bar.refAs<game::BarManager>();
  glue.inventory = inventory.refAs<game::InventoryManager>();
}

engine::Object& tooltipPart(engine::World& world, engine::Object* parent, const std::string& name, glm::vec2 at,
                            glm::vec2 size) {
  return engine::createUiObject(world, name, parent, UiRectDef::centered(size, at));
}

void buildTooltip(engine::World& world) {
  // its own canvas on top of everything; none of it catches the pointer,
  // so the item under it keeps the hover
  engine::Object& canvas = world.createObject("TooltipCanvas");
  canvas.addComponent<engine::Canvas>(engine::CanvasDef{.sortOrder = kTooltipSortOrder});
  engine::Object& hoverer = engine::createUiObject(world, "ItemHoverer", &canvas, UiRectDef::centered({0, 0}));
  // Local positions below are from the panel's top centre, where ItemHoverer sits.
  engine::Object& background =
      engine::createUiObject(world, "Background", &hoverer,
                             UiRectDef{.pivot = {0.5f, 1.0f}, .sizeDelta = {kTooltipWidth, kTooltipBaseHeight}});
  background.addComponent<engine::Image>(engine::ImageDef{.color = kTooltipBack, .raycastTarget = false});
  background.addComponent<engine::Outline>(
      engine::OutlineDef{.effectColor = palette::kAccent, .effectDistance = kTooltipOutline});
  auto text = [&](engine::Object* parent, const TooltipText& def) {
    addText(world, parent, def.name, UiRectDef::centered(def.size, def.at),
            {.fontSize = def.font, .color = palette::kText, .bold = def.bold, .shrinkToFit = true});
  };
  auto border = [&](engine::Object* parent, const std::string& name, float y) {
    tooltipPart(world, parent, name, {0, y}, {kTooltipInner, kTooltipBorderThickness})
        .addComponent<engine::Image>(engine::ImageDef{.color = palette::kAccent, .raycastTarget = false});
  };
  text(&hoverer, kTooltipName);
  border(&hoverer, "Boarder0", kTooltipBorderY[0]);
  tooltipPart(world, &hoverer, "Icon", kTooltipIconAt, glm::vec2(kTooltipIconSide))
      .addComponent<engine::Image>(engine::ImageDef{.raycastTarget = false});
  text(&hoverer, kTooltipType);
  text(&hoverer, kTooltipRarity);
  border(&hoverer, "Boarder1", kTooltipBorderY[1]);
  // the main stat and the attribute lines hang from parts at the panel's top, so their local y reads alike
  engine::Object& gearSpecific = engine::createUiObject(world, "GearSpecific", &hoverer, UiRectDef::centered({0, 0}));
  text(&gearSpecific, kTooltipMainStat);
  border(&hoverer, "Boarder2", kTooltipBorderY[2]);
  engine::Object& modStart = engine::createUiObject(world, "ModStartPoint", &hoverer, UiRectDef::centered({0, 0}));
  engine::Object& mods = engine::createUiObject(
      world, "Mods", &modStart,
      UiRectDef{
          .pivot = {0.5f, 1.0f}, .anchoredPosition = kTooltipModsAt, .sizeDelta = {kTooltipInner, kTooltipModsHeight}});
  mods.addComponent<engine::Text>(engine::TextDef{
      .fontSize = kTooltipTextFont, .color = kAttributeColour, .verticalAlign = engine::VerticalAlign::Top});
  engine::Object& lower =
      engine::createUiObject(world, "LowerPart", &hoverer, UiRectDef::centered({0, 0}, {0, kTooltipBorderY[2]}));
  border(&lower, "Boarder3", -kLowerBlockDrop);
  for (TooltipText part : {kTooltipLevel, kTooltipPrice}) {
    part.at.y -= kLowerBlockDrop;
    text(&lower, part);
  }

  auto& hover = hoverer.addComponent<game::HoverManager>();
  hover.Father = hoverer.ref();
  hover.ChangableText = mods.ref();
  hover.Background = background.ref();
  hover.LowerPart = lower.ref();
}

}  // namespace

void buildItemScreens(engine::World& world) {
  registerTemplates(world);
  world.createObject("ItemDatabase").addComponent<game::DatabaseManager>();
  engine::Object& keeper = world.createObject("_RarityManager");
  keeper.addComponent<game::RarityManager>().ColorOfRarity = kRarityColours;
  keeper.addComponent<game::HoverSizeChanger>().TooltipYSize = kTooltipScale;

  engine::Object& canvas = buildMenuCanvas(world, "ItemsTitle", "Items");
  auto& shop = buildGridWindow<game::ShopManager>(world, canvas, "ShopWindow", "ShopBG", "Shop", kShopCentre);
  auto& inventory =
      buildGridWindow<game::InventoryManager>(world, canvas, "InventoryWindow", "InventoryBG", "Bag", kInventoryCentre);
  buildEquipment(world, canvas);
  buildShopControls(world, canvas, shop);
  buildMessageLine(world, canvas);
  buildBar(world, canvas, inventory);
  buildTooltip(world);
  if (engine::Object* hoverer = world.findIncludingInactive("ItemHoverer"))
    hoverer->getComponent<game::HoverManager>()->GrandFatherCanvas = canvas.ref();

  game::GoPlay& goPlay = buildFadePanel(world);
  engine::Ref<game::GoPlay> fader = goPlay.refAs<game::GoPlay>();
  // the item screens sound like the other shops
  buildShopSound(world);
  addMenuButton(world, canvas, "BackButton", "Back", kBackCentre, kBackSize, [fader] {
    game::ShopAudioManager::playClickSound_other = true;
    if (fader) fader->ReturnToMenu();
  });
}

}  // namespace scenes
