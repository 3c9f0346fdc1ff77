/*
 * Builds the level select from back to front: the title canvas with the level grid, the buttons
 * around it, the dialog that asks before a reset, and the challenge board on top. A single loop
 * makes each level's button, star row and padlock, and files them in level order with the `Levels`
 * and `LevelManager` components. Clicks reach those components, the fader and the sound through
 * Refs that are checked at each click. Both animators are tied to their targets by object name, so
 * "Dim" and "DialogPanel" have to read the same in the clips and in the build.
 */
#include "scenes/level_select/level_select_scene.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/outline.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/menus/choose_level.h"
#include "game/menus/level_manager.h"
#include "game/menus/levels.h"
#include "game/results/levels_star_system.h"
#include "scenes/build_index.h"
#include "scenes/common/fade_panel.h"
#include "scenes/common/palette.h"
#include "scenes/level_select/level_select_board.h"
#include "scenes/level_select/level_select_sound.h"
#include "scenes/menus/menu_widgets.h"

namespace scenes {

namespace {

// Three cells of 240 with two gaps of 40 make the grid 800 wide.
constexpr int kColumns = 3;
constexpr glm::vec2 kCellSize{240, 150};
constexpr glm::vec2 kCellSpacing{40, 30};
constexpr float kGridDrop = 480;
constexpr glm::vec2 kPadlockSize{64, 64};

// Each level's three stars sit along the bottom of its button, under the
// number, which moves up to make room.
constexpr glm::vec2 kLevelStarSize{60, 60};
// Used for the crown row too, so a change here alters the width of both kinds of row.
constexpr float kLevelStarGap = 8;
constexpr float kLevelStarsLift = 10;
constexpr float kNumberRoomAtBottom = 68;
/// A star not (yet) earned: a dim star, repainted yellow from the store.
constexpr glm::vec4 kUnearnedStar = rgb(80, 80, 96);
/// The crown row under the title: it stays blank until every level is
/// unlocked, and then shows in gold.
constexpr glm::vec2 kCrownStarSize{72, 72};
constexpr float kCrownDrop = 70;
constexpr glm::vec4 kCrownStar = rgb(255, 214, 64);
constexpr const char* kEmptyStar = "star_empty";

/// A row of three star images tagged "stars", the images its first in hierarchy order.
engine::Object& starRow(engine::World& world, engine::Object& parent, const std::string& name,
                        const engine::UiRectDef& rect, glm::vec2 starSize, float gap, glm::vec4 colour) {
  engine::Object& row = engine::createUiObject(world, name, &parent, rect);
  row.setTag("stars");
  for (int i = 0; i < 3; ++i) {
    // Each star starts one star and one gap after the last: 0, 68 and 136 for a level's stars. The
    // row itself does not adapt, so the caller passes a rect of three stars and two gaps.
    engine::Object& star = engine::createUiObject(
        world, "Star" + std::to_string(i + 1), &row,
        engine::UiRectDef::pinned({0, 0}, starSize, {static_cast<float>(i) * (starSize.x + gap), 0}));
    star.addComponent<engine::Image>(engine::ImageDef{.picture = "star", .color = colour, .raycastTarget = false});
  }
  return row;
}

/// "lvl" + the level number; levels 10 to 21 lead with "<", since a name
/// holding "lvl12" also holds "lvl1".
std::string starRowName(int level) { return (level >= 10 ? "<lvl" : "lvl") + std::to_string(level) + "Stars"; }

// For the reset question only; the challenge board has an overlay and an animator of its own.
// "lighten" hides the dim at once, without a fade.
engine::AnimatorDef darkenLighten() {
  engine::AnimatorDef def;
  def.state("Light").clip(engine::ClipDef{}.shown("Dim", {{0, false}}));
  def.state("Dark").clip(engine::ClipDef{}.shown("Dim", {{0, true}}).alpha("Dim", {{0, 0.0f}, {0.25f, 0.7f}}));
  def.transition("Light", "Dark").onTrigger("darken");
  def.transition("Dark", "Light").onTrigger("lighten");
  return def;
}

// The panel pops in from 0.7, overshoots to 1.05 at 0.15 s and settles at 1 by 0.25 s. Closing has
// no motion: Closed hides the panel at its first key.
engine::AnimatorDef resetDialog() {
  engine::AnimatorDef def;
  def.state("Closed").clip(engine::ClipDef{}.shown("DialogPanel", {{0, false}}));
  def.state("Open").clip(
      engine::ClipDef{}
          .shown("DialogPanel", {{0, true}})
          .scale("DialogPanel", {{0, {0.7f, 0.7f, 1}}, {0.15f, {1.05f, 1.05f, 1}}, {0.25f, {1, 1, 1}}}));
  def.transition("Closed", "Open").onTrigger("resetGame");
  // The only way back to Closed in this definition.
  def.transition("Open", "Closed").onTrigger("noOption");
  return def;
}

}  // namespace

// The order of the calls is the drawing order on the canvas: what is made later lies over what
// came before. New buttons of the screen belong before the dim overlay, or it will neither darken
// nor block them.
void buildLevelSelect(engine::World& world) {
  engine::Object& canvas = buildMenuCanvas(world, "LevelSelectTitle", "Select Level");
  game::GoPlay& goPlay = buildFadePanel(world);
  engine::Ref<game::GoPlay> fader = goPlay.refAs<game::GoPlay>();

  engine::Object& managerObject = world.createObject("LevelSelectManager");
  auto& levels = managerObject.addComponent<game::Levels>();
  auto& levelManager = managerObject.addComponent<game::LevelManager>();
  levels.fader = fader;
  engine::Ref<game::Levels> levelsRef = levels.refAs<game::Levels>();
  engine::Ref<game::LevelManager> managerRef = levelManager.refAs<game::LevelManager>();
  engine::Ref<game::LevelAudioManager> sound = buildLevelSelectSound(world);
  // Wraps a sound into a click callback. The Ref is tested at the click, so a missing audio
  // manager only means silence.
  auto playSound = [sound](void (game::LevelAudioManager::*operation)()) {
    return [sound, operation] {
      if (sound) (sound.get()->*operation)();
    };
  };

  // Division rounded up, so a last row that is only partly filled still counts: 21 levels give 23
  // / 3 = 7 rows, 22 would give 8.
  const int rows = (kLevelCount + kColumns - 1) / kColumns;
  const glm::vec2 gridSize{kColumns * kCellSize.x + (kColumns - 1) * kCellSpacing.x,
                           rows * kCellSize.y + (rows - 1) * kCellSpacing.y};
  engine::Object& grid = engine::createUiObject(world, "LevelGrid", &canvas,
                                                engine::UiRectDef::pinned({0.5f, 1}, gridSize, {0, -kGridDrop}));
  grid.addComponent<engine::GridLayout>(
      engine::GridLayoutDef{.cellSize = kCellSize, .spacing = kCellSpacing, .columns = kColumns});
  grid.addComponent<game::ChooseLevel>();

  // Levels count from 1 and are made in ascending order, which the lists filled below depend on.
  // The scene name is captured by value, because the string ends with its turn of the loop.
  for (int level = 1; level <= kLevelCount; ++level) {
    const std::string sceneName = "Level" + std::to_string(level);
    // The grid places the cells; the centre given here is only their first spot.
    engine::Button& button = addMenuButton(world, grid, sceneName + "Button", std::to_string(level), {0, 0}, kCellSize,
                                           [levelsRef, sceneName] {
                                             if (levelsRef) levelsRef->Select(sceneName);
                                           });
    button.onClick.add(playSound(&game::LevelAudioManager::PLAY_SOUND_SelectLevel));
    button.object().addComponent<engine::Outline>();
    // Finds the label by the button's name plus "Label" and lifts its lower edge by 68 for the
    // stars. If that name changes, the number silently stays centred behind them.
    if (engine::Object* number = button.object().findChild(sceneName + "ButtonLabel"))
      number->getComponent<engine::UiRect>()->stretchToParent(0, kNumberRoomAtBottom, 0, 0);
    // 3 * 60 + 2 * 8 = 196, which fits the cell's width of 240.
    const glm::vec2 rowSize{3 * kLevelStarSize.x + 2 * kLevelStarGap, kLevelStarSize.y};
    starRow(world, button.object(), starRowName(level),
            engine::UiRectDef::pinned({0.5f, 0}, rowSize, {0, kLevelStarsLift}), kLevelStarSize, kLevelStarGap,
            kUnearnedStar);
    // Both lists get one entry for each level, so level n is at index n - 1 in either.
    levels.levelButtons.push_back(button.refAs<engine::Button>());
    levelManager.slides_levels.push_back(button.object().ref());
    // The first level gets no padlock, as it stays open even after a reset.
    if (level >= 2) {
      engine::Object& padlock = engine::createUiObject(world, "LockImglvl" + std::to_string(level), &button.object(),
                                                       engine::UiRectDef::pinned({1, 1}, kPadlockSize, {-8, -8}));
      padlock.addComponent<engine::Image>(
          engine::ImageDef{.picture = "padlock", .color = palette::kText, .raycastTarget = false});
      // Hidden unless a locked level shows it.
      padlock.setActive(false);
      *levels.lockImageOfLevel(level) = padlock.ref();
    }
  }

  // the walk that blanks the locked levels' stars reaches one row past the last level
  const glm::vec2 crownSize{3 * kCrownStarSize.x + 2 * kLevelStarGap, kCrownStarSize.y};
  // Numbered one past the last level, so the name follows the count when levels are added. At 3 *
  // 72 + 2 * 8 = 232 it is wider than a level's row.
  starRow(world, canvas, "<lvl" + std::to_string(kLevelCount + 1) + "Stars",
          engine::UiRectDef::pinned({0.5f, 1}, crownSize, {0, -kCrownDrop}), kCrownStarSize, kLevelStarGap, kCrownStar);
  // Added once the star rows, the crown's included, are in place.
  auto& levelStars = managerObject.addComponent<game::LevelsStarSystem>();
  levelStars.emptyStar_sprite = kEmptyStar;

  addMenuButton(world, canvas, "BackButton", "Back", {170, 1800}, {260, 120}, [fader] {
    if (fader) fader->ReturnToMenu();
  }).onClick.add(playSound(&game::LevelAudioManager::PLAY_SOUND_BackExit));
  addMenuButton(world, canvas, "ResetButton", "Reset progress", {540, 120}, {520, 120}, [managerRef] {
    if (managerRef) managerRef->executeBeforeReset();
  }).onClick.add(playSound(&game::LevelAudioManager::PLAY_SOUND_Other));
  // Goes with the screen's own buttons, so the overlays made below cover it when they are up.
  addChallangesButton(world, canvas, sound);

  engine::Object& overlay = engine::createUiObject(world, "DarkenOverlay", &canvas, engine::UiRectDef::fill());
  engine::Object& dim = engine::createUiObject(world, "Dim", &overlay, engine::UiRectDef::fill());
  // Catches the clicks meant for the screen behind while the question is up.
  dim.addComponent<engine::Image>(engine::ImageDef{.color = {0.0f, 0.0f, 0.0f, 0.7f}});
  dim.setActive(false);
  // On the overlay and not on the dim, which is switched off most of the time and could not bring
  // itself back.
  auto& dimAnimator = overlay.addComponent<engine::Animator>(darkenLighten());
  levelManager.anime_DarkenLighten = dimAnimator.refAs<engine::Animator>();

  engine::Object& dialog = engine::createUiObject(world, "ResetDialog", &canvas, engine::UiRectDef::fill());
  engine::Object& panel =
      engine::createUiObject(world, "DialogPanel", &dialog, engine::UiRectDef::centered({860, 560}));
  panel.addComponent<engine::Image>(engine::ImageDef{.picture = "panel", .color = palette::kDialog});
  engine::Object& question = engine::createUiObject(world, "ResetQuestion", &panel,
                                                    engine::UiRectDef::pinned({0.5f, 1}, {800, 200}, {0, -60}));
  question.addComponent<engine::Text>(engine::TextDef{
      .text = "Lock all levels\nbut the first?", .fontSize = 56, .color = palette::kText, .shrinkToFit = true});
  // Placed from the panel's lower-left corner.
  addMenuButton(world, panel, "YesButton", "Yes", {260, 140}, {280, 130}, [managerRef] {
    if (managerRef) managerRef->YES_option();
  }).onClick.add(playSound(&game::LevelAudioManager::PLAY_SOUND_Other));
  addMenuButton(world, panel, "NoButton", "No", {600, 140}, {280, 130}, [managerRef] {
    if (managerRef) managerRef->NO_option();
  }).onClick.add(playSound(&game::LevelAudioManager::PLAY_SOUND_BackExit));
  // Hidden once its contents are built; the dialog around it stays on for the animator.
  panel.setActive(false);
  auto& dialogAnimator = dialog.addComponent<engine::Animator>(resetDialog());
  levelManager.anime_ResetGame = dialogAnimator.refAs<engine::Animator>();

  // Last, so that the board and its overlay draw over the whole screen, the reset dialog included.
  buildChallangesBoard(world, canvas, sound);
}

}  // namespace scenes
