#include "scenes/level/level_pause.h"

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/menus/go_play.h"
#include "game/menus/menu_keys.h"
#include "game/menus/pause_menu.h"
#include "game/weapons/shoot.h"
#include "scenes/common/palette.h"
#include "scenes/menus/menu_widgets.h"

namespace scenes::level {

namespace {

/// The pause button sits in the top strip where taps do not fire, between
/// the floor badge (left) and the hearts (right).
constexpr glm::vec2 kPauseButtonSize{110, 110};
constexpr glm::vec2 kPauseButtonOffset{-94, -45};
constexpr glm::vec2 kPanelSize{760, 760};
constexpr glm::vec2 kPanelButton{560, 130};
constexpr float kFirstRow = 520;
constexpr float kRowStep = 170;
constexpr float kTitleMargin = 60;
constexpr float kTitleHeight = 120;
constexpr float kTitleDrop = 40;
constexpr int kTitleFont = 80;
constexpr glm::vec4 kDim{0.0f, 0.0f, 0.0f, 0.6f};
/// The panel pops open; time freezes once it stands, so the player sees the
/// level stop behind it rather than before it appears.
constexpr float kPopStart = 0.6f;
constexpr float kPopSeconds = 0.25f;

engine::AnimatorDef pausePanel() {
  engine::AnimatorDef def;
  def.state("Closed").clip(engine::ClipDef{}.shown("PausePanel", {{0, false}}).shown("PauseDim", {{0, false}}));
  def.state("Open").clip(engine::ClipDef{}
                             .shown("PausePanel", {{0, true}})
                             .shown("PauseDim", {{0, true}})
                             .scale("PausePanel", {{0, {kPopStart, kPopStart, 1}}, {kPopSeconds, {1, 1, 1}}})
                             .event(kPopSeconds, "SetTimeScaleFreez"));
  def.transition("Closed", "Open").onTrigger("Open");
  def.transition("Open", "Closed").onTrigger("Close");
  return def;
}

glm::vec2 panelRow(int row) { return {kPanelSize.x / 2, kFirstRow - static_cast<float>(row) * kRowStep}; }

}  // namespace

void buildLevelPause(engine::World& world, engine::Object& canvas, engine::Ref<game::GoPlay> fader,
                     engine::Ref<game::Shoot> shoot) {
  engine::Object& holder = engine::createUiObject(world, "PauseMenu", &canvas, engine::UiRectDef::fill());
  auto& pause = holder.addComponent<game::PauseMenu>();
  holder.addComponent<game::PauseMenuaddOn>();
  pause.fader = fader;
  pause.shoot = shoot;
  engine::Ref<game::PauseMenu> pauseRef = pause.refAs<game::PauseMenu>();
  auto call = [pauseRef](void (game::PauseMenu::*operation)()) {
    return [pauseRef, operation] {
      if (pauseRef) (pauseRef.get()->*operation)();
    };
  };

  engine::Object& dim = engine::createUiObject(world, "PauseDim", &holder, engine::UiRectDef::fill());
  // catches the taps meant for the level while the game stands still
  dim.addComponent<engine::Image>(engine::ImageDef{.color = kDim});
  dim.setActive(false);
  engine::Object& panel = engine::createUiObject(world, "PausePanel", &holder, engine::UiRectDef::centered(kPanelSize));
  panel.addComponent<engine::Image>(engine::ImageDef{.picture = "panel", .color = palette::kDialog});
  engine::Object& title = engine::createUiObject(
      world, "PauseTitle", &panel,
      engine::UiRectDef::pinned({0.5f, 1}, {kPanelSize.x - kTitleMargin, kTitleHeight}, {0, -kTitleDrop}));
  title.addComponent<engine::Text>(engine::TextDef{
      .text = "Paused", .fontSize = kTitleFont, .color = palette::kText, .bold = true, .shrinkToFit = true});
  addMenuButton(world, panel, "ResumeButton", "Resume", panelRow(0), kPanelButton, call(&game::PauseMenu::Resume));
  addMenuButton(world, panel, "PauseMainMenuButton", "Main Menu", panelRow(1), kPanelButton,
                call(&game::PauseMenu::OpenMainMenu));
  addMenuButton(world, panel, "PauseShopButton", "Shop", panelRow(2), kPanelButton, call(&game::PauseMenu::OpenShop));
  panel.setActive(false);
  pause.anime = holder.addComponent<engine::Animator>(pausePanel()).refAs<engine::Animator>();

  // created after the panel, so it stays on top and a second press resumes
  engine::Object& buttonObject = engine::createUiObject(
      world, "PauseButton", &canvas, engine::UiRectDef::pinned({0.5f, 1}, kPauseButtonSize, kPauseButtonOffset));
  buttonObject.addComponent<engine::Image>(engine::ImageDef{.picture = "pause", .color = palette::kText});
  auto& button = buttonObject.addComponent<engine::Button>();
  button.onClick.add(call(&game::PauseMenu::OpenResumeMenu));
  // a pad's Start presses it; kept out of the focus, so the pad's fire
  // button never pauses the level instead of firing
  button.setFocusable(false);
  holder.addComponent<game::PauseKeys>().pauseButton = button.refAs<engine::Button>();
}

}  // namespace scenes::level
