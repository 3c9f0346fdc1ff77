#include "scenes/menus/main_menu_scene.h"

#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/main_menu_sound_manager.h"
#include "game/menus/disabler.h"
#include "game/menus/facebook_manager.h"
#include "game/menus/go_play.h"
#include "game/menus/handle_main_menu.h"
#include "game/menus/menu_keys.h"
#include "game/menus/misc.h"
#include "game/menus/pop_up_controller.h"
#include "scenes/build_index.h"
#include "scenes/common/fade_panel.h"
#include "scenes/common/palette.h"
#include "scenes/common/text_sizes.h"
#include "scenes/menus/covered_panel.h"
#include "scenes/menus/main_menu_gifts.h"
#include "scenes/menus/main_menu_sound.h"
#include "scenes/menus/main_menu_stats.h"
#include "scenes/menus/menu_widgets.h"

namespace scenes {

namespace {

// ----- layout, in reference pixels from the lower-left corner -----

constexpr glm::vec2 kWideButton{640, 140};
constexpr glm::vec2 kBackButton{260, 120};
constexpr glm::vec2 kBackCentre{170, 1800};
/// Coins and lives sit side by side under the title; the free gift has the
/// top-right corner and the paid chest the bottom-right one.
constexpr glm::vec2 kCounterSize{230, 110};
constexpr glm::vec2 kCoinsCentre{400, 1370};
constexpr glm::vec2 kLivesCentre{680, 1370};
constexpr glm::vec2 kCounterIcon{80, 80};
/// Room between the counter's edges, its icon and its number.
constexpr float kCounterInset = 12;
constexpr float kScreenCentreX = 540;
constexpr int kCounterFont = 60;

/// The main column, top to bottom.
constexpr float kColumnTop = 1200;
constexpr float kColumnStep = 160;
/// Settings and Exit share the bottom-left corner, clear of the chest.
constexpr glm::vec2 kCornerButton{220, 110};
constexpr glm::vec2 kSettingsCentre{150, 130};
constexpr glm::vec2 kExitCentre{400, 130};

constexpr glm::vec2 kPanelSize{860, 1100};
constexpr glm::vec2 kDialogSize{860, 560};
constexpr glm::vec2 kPanelButton{620, 130};
constexpr float kPanelTitleDrop = 40;
constexpr float kPanelTitleMargin = 60;
constexpr float kPanelTitleHeight = 120;
constexpr int kPanelTitleFont = 72;
/// The buttons along a dialog's foot, Yes and No apart.
constexpr float kFootButtonLift = 120;
constexpr glm::vec2 kDialogButton{300, 130};
constexpr float kDialogButtonInset = 240;
constexpr float kPanelFirstRow = 820;
constexpr float kPanelRowStep = 160;
/// Panels open with a small pop so they read as in front of the menu.
constexpr float kPopStart = 0.7f;
constexpr float kPopOvershoot = 1.05f;
constexpr float kPopSeconds = 0.25f;
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.7f};

/// Where the information link of the settings panel leads.
constexpr const char* kWebsiteLink = "https://example.org/lift-siege";
/// The showroom scene comes with another branch; its button appears only when it is in the table.
constexpr int kShowroomBuildIndex = kShowroom;

glm::vec2 columnSlot(int row) { return {kScreenCentreX, kColumnTop - static_cast<float>(row) * kColumnStep}; }
glm::vec2 panelRow(int row) { return {kPanelSize.x / 2, kPanelFirstRow - static_cast<float>(row) * kPanelRowStep}; }

engine::AnimatorDef popPanel(const std::string& panel, const std::string& open, const std::string& close) {
  engine::AnimatorDef def;
  def.state("Closed").clip(engine::ClipDef{}.shown(panel, {{0, false}}));
  def.state("Open").clip(engine::ClipDef{}
                             .shown(panel, {{0, true}})
                             .scale(panel, {{0, {kPopStart, kPopStart, 1}},
                                            {kPopSeconds * 0.6f, {kPopOvershoot, kPopOvershoot, 1}},
                                            {kPopSeconds, {1, 1, 1}}}));
  def.transition("Closed", "Open").onTrigger(open);
  def.transition("Open", "Closed").onTrigger(close);
  return def;
}

engine::AnimatorDef exitDialog() {
  engine::AnimatorDef def = popPanel("ExitPanel", "darkenExit", "closeDarkenExit");
  def.states[0].clipDef.shown("ExitDim", {{0, false}});
  def.states[1].clipDef.shown("ExitDim", {{0, true}});
  return def;
}

engine::Object& label(engine::World& world, const std::string& name, engine::Object& parent,
                      const engine::UiRectDef& rect, std::string text, int fontSize) {
  engine::Object& object = engine::createUiObject(world, name, &parent, rect);
  object.addComponent<engine::Text>(engine::TextDef{
      .text = std::move(text), .fontSize = fontSize, .color = palette::kText, .bold = true, .shrinkToFit = true});
  return object;
}

/// An icon with a number beside it; the number's text is the object's only text.
engine::Object& counter(engine::World& world, engine::Object& canvas, const std::string& name, const char* picture,
                        glm::vec2 centre) {
  engine::Object& box = engine::createUiObject(
      world, name, &canvas, engine::UiRectDef::pinned({0, 0}, kCounterSize, centre - kCounterSize * 0.5f));
  box.addComponent<engine::Image>(
      engine::ImageDef{.picture = "button", .color = palette::kPanel, .raycastTarget = false});
  engine::Object& icon = engine::createUiObject(world, name + "Icon", &box,
                                                engine::UiRectDef::pinned({0, 0.5f}, kCounterIcon, {kCounterInset, 0}));
  icon.addComponent<engine::Image>(engine::ImageDef{.picture = picture, .raycastTarget = false});
  engine::Text* number =
      label(world, name + "Text", box,
            engine::UiRectDef::pinned({1, 0.5f}, {kCounterSize.x - kCounterIcon.x - 3 * kCounterInset, kCounterSize.y},
                                      {-kCounterInset, 0}),
            "0", kCounterFont)
          .getComponent<engine::Text>();
  // a rich player's coins read 1.2M rather than shrinking out of sight
  number->setShrinkToFit(true, kSmallestBodyText);
  number->setShortenNumbers(true);
  return box;
}

/// A full-screen holder with a dim layer and a centred panel, both hidden
/// until the holder's animator shows them.
engine::Object& panelHolder(engine::World& world, engine::Object& canvas, const std::string& holderName,
                            const std::string& dimName, const std::string& panelName, glm::vec2 size,
                            const std::string& title) {
  engine::Object& holder = engine::createUiObject(world, holderName, &canvas, engine::UiRectDef::fill());
  engine::Object& dim = engine::createUiObject(world, dimName, &holder, engine::UiRectDef::fill());
  // catches the clicks meant for the menu behind
  dim.addComponent<engine::Image>(engine::ImageDef{.color = kDim});
  dim.setActive(false);
  engine::Object& panel = engine::createUiObject(world, panelName, &holder, engine::UiRectDef::centered(size));
  panel.addComponent<engine::Image>(engine::ImageDef{.picture = "panel", .color = palette::kDialog});
  label(world, panelName + "Title", panel,
        engine::UiRectDef::pinned({0.5f, 1}, {size.x - kPanelTitleMargin, kPanelTitleHeight}, {0, -kPanelTitleDrop}),
        title, kPanelTitleFont);
  panel.setActive(false);
  return holder;
}

/// A panel that code shows and hides directly (no animator), over a dim
/// layer of its own; returns the frame its buttons go on.
engine::Object& plainPanel(engine::World& world, engine::Object& canvas, const std::string& name,
                           const std::string& title) {
  engine::Object& panel = engine::createUiObject(world, name, &canvas, engine::UiRectDef::fill());
  panel.addComponent<engine::Image>(engine::ImageDef{.color = kDim});
  engine::Object& inner =
      engine::createUiObject(world, name + "Frame", &panel, engine::UiRectDef::centered(kPanelSize));
  inner.addComponent<engine::Image>(engine::ImageDef{.picture = "panel", .color = palette::kDialog});
  label(world, name + "Title", inner,
        engine::UiRectDef::pinned({0.5f, 1}, {kPanelSize.x - kPanelTitleMargin, kPanelTitleHeight},
                                  {0, -kPanelTitleDrop}),
        title, kPanelTitleFont);
  return inner;
}

void buildMenu(engine::World& world) {
  engine::Object& canvas = buildMenuCanvas(world, "MainMenuTitle", "LIFT SIEGE");
  game::GoPlay& goPlay = buildFadePanel(world);
  engine::Ref<game::GoPlay> fader = goPlay.refAs<game::GoPlay>();

  engine::Object& managerObject = world.createObject("MainMenuManager");
  auto& menu = managerObject.addComponent<game::HandleMainMenu>();
  engine::Ref<game::HandleMainMenu> menuRef = menu.refAs<game::HandleMainMenu>();
  menu.Fader = goPlay.object().ref();
  menu.audioMixer = &engine::AudioMixer::of(world);
  managerObject.addComponent<game::ExitDialogKey>().menu = menuRef;
  auto call = [menuRef](void (game::HandleMainMenu::*operation)()) {
    return [menuRef, operation] {
      if (menuRef) (menuRef.get()->*operation)();
    };
  };

  // Buttons whose operation asks for no sound of its own raise the menu's
  // request for the common click.
  auto otherClick = [] { game::mainMenuSoundManager::other_Click = true; };

  addMenuButton(world, canvas, "BackButton", "Back", kBackCentre, kBackButton, call(&game::HandleMainMenu::GoBack));
  menu.coinNum = counter(world, canvas, "CoinNum", "coin", kCoinsCentre).ref();
  menu.numOfLives = counter(world, canvas, "NumOfLives", "heart", kLivesCentre).ref();

  // ----- the main column -----
  addMenuButton(world, canvas, "PlayButton", "Play", columnSlot(0), kWideButton,
                call(&game::HandleMainMenu::PlayLastLevel));
  addMenuButton(world, canvas, "LevelsButton", "Levels", columnSlot(1), kWideButton,
                call(&game::HandleMainMenu::GoToLevels));
  addMenuButton(world, canvas, "ShopButton", "Shop", columnSlot(2), kWideButton,
                call(&game::HandleMainMenu::ShopCategories));
  engine::Button& statsButton =
      addMenuButton(world, canvas, "StatsButton", "Statistics", columnSlot(3), kWideButton, otherClick);
  addMenuButton(world, canvas, "ExtraLifeButton", "+1 Life (video)", columnSlot(4), kWideButton,
                call(&game::HandleMainMenu::RewardVideo));
  engine::Button& settingsButton =
      addMenuButton(world, canvas, "SettingsButton", "Settings", kSettingsCentre, kCornerButton, otherClick);
  addMenuButton(world, canvas, "ExitButton", "Exit", kExitCentre, kCornerButton,
                call(&game::HandleMainMenu::show_Exit_UI));

  // The free gift (top right) and the paid chest (bottom right) with their
  // cards, which lie over every button while they show; the menu runs the
  // gift's countdown and sells the chest.
  buildMainMenuGifts(world, canvas, menu);

  // ----- the shop categories add-on -----
  engine::Object& shopHolder = engine::createUiObject(world, "ShopAddOn", &canvas, engine::UiRectDef::fill());
  engine::Object& shop = plainPanel(world, shopHolder, "SecondBaseShop", "Shop");
  menu.SecondBaseShop = shop.parent()->ref();
  struct ShopEntry {
    const char* name;
    const char* label;
    void (*go)(game::GoPlay&);
  };
  static constexpr ShopEntry kShops[] = {
      {"WeaponShopButton", "Weapons", [](game::GoPlay& g) { g.OpenWeaponShop(); }},
      {"CharacterShopButton", "Characters", [](game::GoPlay& g) { g.OpenCharacterShop(); }},
      {"ItemsButton", "Items", [](game::GoPlay& g) { g.FadeToLevel(kItemScreens); }},
  };
  addMenuButton(world, shop, "LaserShopButton", "Lasers", panelRow(0), kPanelButton,
                call(&game::HandleMainMenu::OpenLaserShop));
  int row = 1;
  for (const ShopEntry& entry : kShops)
    addMenuButton(world, shop, entry.name, entry.label, panelRow(row++), kPanelButton, [fader, go = entry.go] {
      if (fader) go(*fader.get());
    }).onClick.add(otherClick);
  addMenuButton(world, shop, "CloseShopButton", "Back", panelRow(row), kPanelButton,
                call(&game::HandleMainMenu::GoBack));
  engine::AnimatorDef shopAnime;
  shopAnime.state("Closed").clip(engine::ClipDef{}.shown("SecondBaseShop", {{0, false}}));
  shopAnime.state("Open").clip(engine::ClipDef{}.shown("SecondBaseShop", {{0, true}}));
  shopAnime.transition("Closed", "Open").onTrigger("openShopAddOn");
  shopAnime.transition("Open", "Closed").onTrigger("closeShopAddOn");
  menu.anime = shopHolder.addComponent<engine::Animator>(std::move(shopAnime)).refAs<engine::Animator>();

  // ----- settings -----
  engine::Object& settings = plainPanel(world, canvas, "Settings", "Settings");
  engine::Object& settingsPanel = *settings.parent();
  menu.Settings = settingsPanel.ref();
  settingsButton.onClick.add([panel = settingsPanel.ref()] {
    if (panel) panel->setActive(true);
  });
  // The mixer panel "SoundPanel" comes with the menu's sound, built below; without it the button does nothing.
  // The mixer takes the settings' place on the screen, over the same dim
  // layer, and the settings come back when it closes.
  auto& comeBack = settingsPanel.addComponent<ShowAfterCover>();
  comeBack.panel = settings.ref();
  addMenuButton(world, settings, "SoundButton", "Sound", panelRow(0), kPanelButton,
                [&world, menuRef, settingsFrame = settings.ref(), comeBackRef = comeBack.refAs<ShowAfterCover>()] {
                  engine::Object* panel = world.findIncludingInactive("SoundPanel");
                  if (!panel) return;
                  // Back closes the mixer panel once the menu knows it
                  if (menuRef && !menuRef->SoundMixer) menuRef->SoundMixer = panel->ref();
                  game::mainMenuSoundManager::other_Click = true;
                  panel->setActive(true);
                  if (comeBackRef) comeBackRef->cover = panel->ref();
                  if (settingsFrame) settingsFrame->setActive(false);
                });
  int settingsRow = 1;
  if (world.scenes() && world.scenes()->byIndex(kShowroomBuildIndex))
    addMenuButton(world, settings, "ShowroomButton", "Showroom", panelRow(settingsRow++), kPanelButton, [fader] {
      if (fader) fader->FadeToLevel(kShowroomBuildIndex);
    }).onClick.add(otherClick);
  auto& misc = settingsPanel.addComponent<game::Misc>();
  engine::Ref<game::Misc> miscRef = misc.refAs<game::Misc>();
  addMenuButton(world, settings, "WebsiteButton", "Website", panelRow(settingsRow++), kPanelButton, [miscRef] {
    if (miscRef) miscRef->OpenURL(kWebsiteLink);
  }).onClick.add(otherClick);
  auto& facebook = settingsPanel.addComponent<game::FacebookManager>();
  engine::Ref<game::FacebookManager> facebookRef = facebook.refAs<game::FacebookManager>();
  engine::Button& login =
      addMenuButton(world, settings, "FacebookButton", "Log in", panelRow(settingsRow++), kPanelButton, [facebookRef] {
        if (facebookRef) facebookRef->LogIn();
      });
  login.onClick.add(otherClick);
  facebook.userIDText = login.object().getComponentInChildren<engine::Text>()->refAs<engine::Text>();
  addMenuButton(world, settings, "CloseSettingsButton", "Back", panelRow(settingsRow), kPanelButton,
                call(&game::HandleMainMenu::GoBack));
  // built showing, so its buttons are laid out, and hidden as the scene starts
  settingsPanel.addComponent<game::Disabler>();

  // ----- statistics -----
  engine::Ref<game::gameStats> stats = buildStatisticsPanel(world, canvas);
  statsButton.onClick.add([stats] {
    if (stats) stats->ShowGameStatistics();
  });

  // ----- the exit dialog -----
  engine::Object& exitHolder =
      panelHolder(world, canvas, "ExitDialog", "ExitDim", "ExitPanel", kDialogSize, "Leave the tower?");
  engine::Object& exitPanel = *exitHolder.findChild("ExitPanel");
  exitPanel.addComponent<game::PopUpController>();
  addMenuButton(world, exitPanel, "ExitYesButton", "Yes", {kDialogButtonInset, kFootButtonLift}, kDialogButton,
                call(&game::HandleMainMenu::option_Yes));
  // the keys come up on No: Escape then Enter must not quit by accident
  addMenuButton(world, exitPanel, "ExitNoButton", "No", {kDialogSize.x - kDialogButtonInset, kFootButtonLift},
                kDialogButton, call(&game::HandleMainMenu::option_No))
      .setPreferredFocus(true);
  menu.anime_Exit = exitHolder.addComponent<engine::Animator>(exitDialog()).refAs<engine::Animator>();

  // The music, the button sounds and the mixer panel with its mute buttons
  // and sliders; the panel lies over the settings it is opened from.
  buildMainMenuSound(world, canvas, menu);
  if (engine::Object* mixerPanel = world.findIncludingInactive("SoundPanel")) menu.SoundMixer = mixerPanel->ref();
}

}  // namespace

void buildMainMenu(engine::World& world) { buildMenu(world); }

void buildMainShop(engine::World& world) { buildMenu(world); }

}  // namespace scenes
