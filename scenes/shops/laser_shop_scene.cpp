#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/shop_audio_manager.h"
#include "game/shop/manager_for_shop.h"
#include "game/shop/weapon_shop.h"
#include "game/weapons/lasers.h"
#include "scenes/common/palette.h"
#include "scenes/menus/menu_widgets.h"
#include "scenes/shops/shop_layout.h"
#include "scenes/shops/shop_scenes.h"

namespace scenes {

namespace {

using game::ManagerForShop;
using TextField = engine::Ref<engine::Text> ManagerForShop::*;
using ObjectField = engine::Ref<engine::Object> ManagerForShop::*;
using ButtonField = engine::Ref<engine::Button> ManagerForShop::*;

// ----- the purses along the top -----
constexpr float kPurseBottom = 1410;      // just under the title
constexpr glm::vec2 kPurseSize{196, 96};  // a gem and up to four digits
constexpr float kPurseLeft = 22;          // five purses spread over the whole width
constexpr float kPursePitch = 212;

// ----- one card per colour, top to bottom in laser-index order -----
constexpr glm::vec2 kCardSize{1000, 220};  // five cards and the test range fit under the purses
/// The first card's top edge below the top of the screen, under the purses.
constexpr float kFirstCardTop = 530;
constexpr float kCardPitch = 234;           // a narrow gap between cards
constexpr glm::vec2 kToggleCorner{24, 60};  // the choice at the card's left edge, where a thumb finds it
constexpr glm::vec2 kToggleSize{100, 100};
constexpr glm::vec2 kGemCorner{144, 40};  // the colour's gem, under its padlock while not owned
constexpr glm::vec2 kGemSize{140, 140};
constexpr glm::vec2 kPadlockSize{116, 116};  // covers most of the gem: locked reads at a glance
constexpr float kInfoLeft = 304;             // name, level and boost in a column beside the gem
constexpr glm::vec2 kNameCorner{kInfoLeft, 156};
constexpr glm::vec2 kNameSize{400, 54};
constexpr glm::vec2 kLevelCorner{kInfoLeft, 96};
constexpr glm::vec2 kLevelSize{220, 50};
constexpr glm::vec2 kBoostLabelCorner{kInfoLeft, 34};
constexpr glm::vec2 kBoostLabelSize{110, 50};
constexpr glm::vec2 kBoostCorner{kInfoLeft + 116, 34};
constexpr glm::vec2 kBoostSize{110, 50};
constexpr glm::vec2 kPreviewButtonCentre{628, 66};  // beside the boost, away from the buy button
constexpr glm::vec2 kPreviewButtonSize{160, 72};
/// Buy and upgrade share one spot: the shop shows one of them at a time.
constexpr glm::vec2 kDealButtonCentre{853, 160};
constexpr glm::vec2 kDealButtonSize{246, 96};
constexpr glm::vec2 kPriceIconCorner{744, 30};  // the price sits under the button it pays for
constexpr glm::vec2 kPriceIconSize{60, 60};
constexpr glm::vec2 kPriceCorner{812, 28};
constexpr glm::vec2 kPriceSize{166, 64};
constexpr int kNameFont = 48;  // the texts shrink to fit their boxes below these sizes
constexpr int kLevelFont = 40;
constexpr int kBoostLabelFont = 32;
constexpr int kPriceFont = 42;
constexpr glm::vec4 kDimText = rgb(180, 184, 210);  // labels, quieter than the values

// ----- the test range under the cards, where the previews fire -----
constexpr glm::vec2 kRangeSize{1000, 170};  // as wide as the cards: the beam crosses all of it
constexpr float kRangeTop = kFirstCardTop + 5 * kCardPitch;
constexpr glm::vec2 kRangeLabelCorner{30, 110};  // above the muzzle, clear of the beam
constexpr glm::vec2 kRangeLabelSize{300, 48};
constexpr glm::vec2 kMuzzleCorner{24, 30};  // a small launcher at the left end that the beam leaves
constexpr glm::vec2 kMuzzleSize{90, 90};
/// The beam leaves the muzzle here and runs to the right; a longer reach
/// (higher levels) runs it off the edge of the screen.
constexpr glm::vec2 kBeamStart{120, 75};
/// A beam's size at scale 1: the levels scale it down to a few hundred
/// pixels (level 1: 900 × 40, the glow included) and up as the colour is upgraded.
constexpr glm::vec2 kBeamUnitSize{150000, 10000};
/// The scale a beam is designed at, which it keeps while its colour is not
/// bought: level 1's.
constexpr glm::vec3 kBeamDesignScale{0.006f, 0.004f, game::Lasers::kBeamDepth};
// The preview clip: the beam flickers on, then stays lit until the shop
// puts it out (8.2 s after the press).
constexpr float kFlickerStep = 0.12f;  // seconds per flicker; five steps to full light
constexpr float kFlickerLow = 0.35f;   // the beam's alpha at the dips

struct ColourCard {
  const char* key;    // object names: "<key>Toggle", "Buy<key>Button", "Upgrade<key>Button"
  const char* label;  // the card's name
  const char* gem;    // the colour's emerald picture
  glm::vec4 tint;     // the gem picture's tint
  TextField purseTxt;
  TextField levelTxt;
  TextField boostTxt;
  TextField priceTxt;
  int ManagerForShop::*price;        // what the price text shows before the shop's first frame
  void (ManagerForShop::*buy)(int);  // none for red, owned from the start
  ButtonField buyButton;
  void (ManagerForShop::*upgrade)();
  ButtonField upgradeButton;  // none for red, whose upgrade always shows
  // the previews: red, green and blue only
  void (ManagerForShop::*preview)();
  ObjectField previewObject;
  engine::Ref<engine::Animator> ManagerForShop::*previewAnimator;
  const char* previewName;
};

const ColourCard kCards[] = {
    {"Red", "RED", "emeraldRed", glm::vec4(1.0f), &ManagerForShop::redTxt, &ManagerForShop::redLaserTxt,
     &ManagerForShop::redXpBoostTxt, &ManagerForShop::redPriceTxt, &ManagerForShop::redUpgradePrice, nullptr, nullptr,
     &ManagerForShop::upgrade_RedLaser, nullptr, &ManagerForShop::PlayRedLaser, &ManagerForShop::red1,
     &ManagerForShop::animeRed1, "red1"},
    {"Green", "GREEN", "emeraldGreen", glm::vec4(1.0f), &ManagerForShop::greenTxt, &ManagerForShop::greenLaserTxt,
     &ManagerForShop::greenXpBoostTxt, &ManagerForShop::greenPriceTxt, &ManagerForShop::greenPrice,
     &ManagerForShop::Buy_greenLaser, &ManagerForShop::buyGreen, &ManagerForShop::upgrade_GreenLaser,
     &ManagerForShop::upgradeGreen, &ManagerForShop::PlayGreenLaser, &ManagerForShop::green1,
     &ManagerForShop::animeGreen1, "green1"},
    {"Blue", "BLUE", "emeraldBlue", glm::vec4(1.0f), &ManagerForShop::blueTxt, &ManagerForShop::blueLaserTxt,
     &ManagerForShop::blueXpBoostTxt, &ManagerForShop::bluePriceTxt, &ManagerForShop::bluePrice,
     &ManagerForShop::Buy_blueLaser, &ManagerForShop::buyBlue, &ManagerForShop::upgrade_BlueLaser,
     &ManagerForShop::upgradeBlue, &ManagerForShop::PlayBlueLaser, &ManagerForShop::blue1, &ManagerForShop::animeBlue1,
     "blue1"},
    {"Purple", "PURPLE", "emeraldPurple", glm::vec4(1.0f), &ManagerForShop::purpleTxt, &ManagerForShop::purpleLaserTxt,
     &ManagerForShop::purpleXpBoostTxt, &ManagerForShop::purplePriceTxt, &ManagerForShop::purplePrice,
     &ManagerForShop::Buy_purpleLaser, &ManagerForShop::buyPurple, &ManagerForShop::upgrade_PurpleLaser,
     &ManagerForShop::upgradePurple, nullptr, nullptr, nullptr, nullptr},
    {"Golden", "GOLDEN", "emeraldGold", glm::vec4(1.0f), &ManagerForShop::goldTxt, &ManagerForShop::goldenLaserTxt,
     &ManagerForShop::goldenXpBoostTxt, &ManagerForShop::goldenPriceTxt, &ManagerForShop::goldenPrice,
     &ManagerForShop::Buy_goldenLaser, &ManagerForShop::buyGolden, &ManagerForShop::upgrade_GoldenLaser,
     &ManagerForShop::upgradeGolden, nullptr, nullptr, nullptr, nullptr},
};

/// The colour of a beam picture: a gem's tint says nothing for the coloured gems.
const glm::vec4 kBeamColours[] = {rgb(255, 70, 70), rgb(70, 235, 120), rgb(80, 160, 255)};

engine::AnimatorDef previewClips(const std::string& preview, const std::string& beam) {
  const std::string beamPath = preview + "/" + beam;
  engine::AnimatorDef def;
  def.state("Idle").clip(engine::ClipDef{});
  def.state("Fire").clip(engine::ClipDef{}
                             .shown(preview, {{0, true}})
                             .alpha(beamPath, {{0, 0.0f},
                                               {kFlickerStep, 1.0f},
                                               {2 * kFlickerStep, kFlickerLow},
                                               {3 * kFlickerStep, 1.0f},
                                               {4 * kFlickerStep, kFlickerLow},
                                               {5 * kFlickerStep, 1.0f}}));
  // Once the clip has played, the preview stays as it is: the shop's own
  // timer hides it. A second press fires it again from the start.
  def.transition("Fire", "Idle").onClipEnd();
  def.transitionFromAny("Fire").onTrigger("red1");
  def.triggerParam("red1");
  return def;
}

/// A preview under the range: its controller object (always on) holds the
/// preview `name`, hidden until fired, which holds the beam `beamName`.
engine::Object& addPreview(engine::World& world, engine::Object& range, ManagerForShop& shop, game::Lasers& lasers,
                           const ColourCard& card, int index) {
  engine::Object& holder =
      engine::createUiObject(world, std::string(card.key) + "Preview", &range, engine::UiRectDef::fill());
  engine::Object& preview = engine::createUiObject(world, card.previewName, &holder, engine::UiRectDef::fill());
  // the beam's name carries its colour's digit, as Lasers reads it; no
  // other object under the Lasers component needs one
  const std::string beamName = "LaserBeam" + std::to_string(index + 1);
  engine::Object& beam =
      engine::createUiObject(world, beamName, &preview, engine::UiRectDef::pinned({0, 0}, kBeamUnitSize, kBeamStart));
  beam.getComponent<engine::UiRect>()->setPivot({0.0f, 0.5f});
  beam.transform().setLocalScale(kBeamDesignScale);
  beam.addComponent<engine::Image>(
      engine::ImageDef{.picture = "beam", .color = kBeamColours[index], .raycastTarget = false});
  preview.setActive(false);
  lasers.lasers.push_back(beam.ref());
  auto& animator = holder.addComponent<engine::Animator>(previewClips(card.previewName, beamName));
  shop.*card.previewAnimator = animator.refAs<engine::Animator>();
  shop.*card.previewObject = preview.ref();
  return holder;
}

}  // namespace

void buildLaserShop(engine::World& world) {
  shop::ShopScreen screen = shop::buildShopScreen(world, "LaserShopTitle", "Laser Shop");
  engine::Object& canvas = *screen.canvas;

  engine::Object& managerObject = world.createObject("ManagerForShop");
  auto& manager = managerObject.addComponent<ManagerForShop>();
  manager.fader = screen.fader;
  const engine::Ref<ManagerForShop> managerRef = manager.refAs<ManagerForShop>();
  // Every shop scene holds a fresh keeper of each purse, loaded from the
  // store, so whichever shop is visited, its purchases spend what is saved.
  world.createObject("WeaponShop").addComponent<game::WeaponShop>();
  auto& lasers = world.createObject("LaserPreviews").addComponent<game::Lasers>();

  shop::addBackButton(world, canvas, [managerRef] {
    if (managerRef) managerRef->BackToMenu();
  });

  std::vector<engine::Ref<engine::Toggle>> toggles;
  std::vector<engine::Ref<engine::Image>> padlocks;
  engine::ToggleGroup& toggleGroup = shop::addToggleGroup(world, canvas, "LaserToggles");
  for (int index = 0; index < 5; ++index) {
    const ColourCard& card = kCards[index];
    const std::string key = card.key;
    const float purseLeft = kPurseLeft + kPursePitch * static_cast<float>(index);
    manager.*card.purseTxt = shop::addCounter(world, canvas, "Emerald" + key + "Count", card.gem, card.tint,
                                              {purseLeft, kPurseBottom}, kPurseSize)
                                 .refAs<engine::Text>();

    engine::Object& panel = shop::addCard(world, canvas, key + "LaserCard",
                                          kFirstCardTop + kCardPitch * static_cast<float>(index), kCardSize);
    shop::SelectToggle toggle = shop::addSelectToggle(world, panel, key + "Toggle", kToggleCorner, kToggleSize,
                                                      toggleGroup, [managerRef, index] {
                                                        // the shop turns the toggle of the colour in use on each frame;
                                                        // only a click on another colour is a choice
                                                        if (managerRef && managerRef->currentLaserIndex != index)
                                                          managerRef->ChangeLaserSkin(index);
                                                      });
    toggles.push_back(toggle.toggle->refAs<engine::Toggle>());
    shop::addPicture(world, panel, key + "Gem", card.gem, kGemCorner, kGemSize, card.tint);
    if (card.buy)
      padlocks.push_back(shop::addPadlock(world, panel, key + "Padlock", kGemCorner + kGemSize * 0.5f, kPadlockSize)
                             .getComponent<engine::Image>()
                             ->refAs<engine::Image>());

    shop::addText(
        world, panel, key + "Name", card.label,
        {.lowerLeft = kNameCorner, .size = kNameSize, .fontSize = kNameFont, .color = palette::kText, .bold = true});
    manager.*card.levelTxt =
        shop::addText(world, panel, key + "Level", "LEVEL 1",
                      {.lowerLeft = kLevelCorner, .size = kLevelSize, .fontSize = kLevelFont, .color = palette::kText})
            .refAs<engine::Text>();
    shop::addText(
        world, panel, key + "BoostLabel", "Boost",
        {.lowerLeft = kBoostLabelCorner, .size = kBoostLabelSize, .fontSize = kBoostLabelFont, .color = kDimText});
    manager.*card.boostTxt = shop::addText(world, panel, key + "Boost", "x1",
                                           {.lowerLeft = kBoostCorner,
                                            .size = kBoostSize,
                                            .fontSize = kLevelFont,
                                            .color = palette::kAccent,
                                            .bold = true})
                                 .refAs<engine::Text>();
    shop::addPicture(world, panel, key + "PriceGem", card.gem, kPriceIconCorner, kPriceIconSize, card.tint);
    manager.*card.priceTxt = shop::addText(world, panel, key + "Price", "x " + std::to_string(manager.*card.price),
                                           {.lowerLeft = kPriceCorner,
                                            .size = kPriceSize,
                                            .fontSize = kPriceFont,
                                            .color = palette::kAccent,
                                            .bold = true})
                                 .refAs<engine::Text>();

    if (card.buy) {
      const auto buy = card.buy;
      engine::Button& buyButton = addMenuButton(world, panel, "Buy" + key + "Button", "BUY", kDealButtonCentre,
                                                kDealButtonSize, [managerRef, buy, index] {
                                                  if (managerRef) (managerRef.get()->*buy)(index);
                                                });
      manager.*card.buyButton = buyButton.refAs<engine::Button>();
    }
    const auto upgrade = card.upgrade;
    engine::Button& upgradeButton = addMenuButton(world, panel, "Upgrade" + key + "Button", "UPGRADE",
                                                  kDealButtonCentre, kDealButtonSize, [managerRef, upgrade] {
                                                    if (managerRef) (managerRef.get()->*upgrade)();
                                                  });
    if (card.upgradeButton) manager.*card.upgradeButton = upgradeButton.refAs<engine::Button>();
    // a colour still for sale shows its buy button; the shop swaps them once it is bought
    if (card.buy) upgradeButton.object().setActive(false);

    if (card.preview) {
      const auto preview = card.preview;
      addMenuButton(world, panel, "Preview" + key + "Button", "Preview", kPreviewButtonCentre, kPreviewButtonSize,
                    [managerRef, preview] {
                      if (managerRef) (managerRef.get()->*preview)();
                    })
          .onClick.add([] { game::ShopAudioManager::playClickSound_other = true; });
    }
  }
  manager.toggles = toggles;
  manager.lockImages = padlocks;

  engine::Object& range = shop::addCard(world, canvas, "TestRange", kRangeTop, kRangeSize);
  shop::addText(
      world, range, "TestRangeLabel", "Test range",
      {.lowerLeft = kRangeLabelCorner, .size = kRangeLabelSize, .fontSize = kBoostLabelFont, .color = kDimText});
  shop::addPicture(world, range, "TestRangeMuzzle", "launcher", kMuzzleCorner, kMuzzleSize, palette::kLauncher);
  for (int index = 0; index < 3; ++index) addPreview(world, range, manager, lasers, kCards[index], index);
}

}  // namespace scenes
