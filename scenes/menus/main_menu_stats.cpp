/*
 * Builds the statistics panel, its dimming overlay and the two animators that open and close them,
 * and returns the gameStats component that drives it all. That component holds both animators, the
 * panel and the text of each row. Close calls its ExitStats and raises the menu's static back
 * flag. The window animator sits on a parent that stays active, so it can switch the panel itself
 * on and off.
 */
#include "scenes/menus/main_menu_stats.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/audio/main_menu_sound_manager.h"
#include "scenes/common/palette.h"
#include "scenes/menus/menu_widgets.h"

namespace scenes {

namespace {

// The vertical sizes depend on each other. The title ends 160 below the top and the first row
// starts at 180; the ninth row ends at 1070, which is 230 above the bottom, while the close button
// reaches up to 165. A tenth row would end at 130 and run into the button.
constexpr glm::vec2 kPanelSize{900, 1300};
constexpr float kDimAlpha = 0.7f;
constexpr float kDimSeconds = 0.3f;
/// The panel pops in after the overlay has darkened, and shrinks away.
constexpr float kPopStart = 0.7f;
constexpr float kPopSeconds = 0.25f;
constexpr float kGoSeconds = 0.2f;
constexpr float kTitleDrop = 40;
constexpr float kTitleMargin = 60;
constexpr float kTitleHeight = 120;
constexpr int kTitleFont = 72;
constexpr glm::vec2 kCloseButton{420, 130};
constexpr float kCloseLift = 100;
constexpr float kFirstRowDrop = 180;
constexpr float kRowStep = 100;
constexpr glm::vec2 kRowSize{760, 90};
constexpr int kRowFont = 50;
/// Values in gold, so the numbers stand out from their captions.
constexpr glm::vec4 kValueColour = palette::kAccent;

// Nothing leads back to Light: after the first closing the overlay rests at the end of Lighten, at
// alpha 0. That is why Lighten needs its own "darken" transition, without which the statistics
// would dim the menu only once.
engine::AnimatorDef darkenOverlay() {
  engine::AnimatorDef def;
  def.state("Light").clip(engine::ClipDef{}.alpha({{0, 0.0f}}));
  def.state("Dark").clip(engine::ClipDef{}.alpha({{0, 0.0f}, {kDimSeconds, kDimAlpha}}));
  def.state("Lighten").clip(engine::ClipDef{}.alpha({{0, kDimAlpha}, {kDimSeconds, 0.0f}}));
  def.transition("Light", "Dark").onTrigger("darken");
  def.transition("Dark", "Lighten").onTrigger("lighten");
  def.transition("Lighten", "Dark").onTrigger("darken");
  return def;
}

// The clips find their target by the name "StatsPanel", so it must match the object created in
// buildStatisticsPanel. Opening again always passes through Hidden, as Go has no direct way to
// Show.
engine::AnimatorDef statsWindow() {
  engine::AnimatorDef def;
  def.state("Hidden").clip(engine::ClipDef{}.shown("StatsPanel", {{0, false}}));
  def.state("Show").clip(engine::ClipDef{}
                             .shown("StatsPanel", {{0, true}})
                             .scale("StatsPanel", {{0, {kPopStart, kPopStart, 1}}, {kPopSeconds, {1, 1, 1}}}));
  // The panel shrinks from full size to 0.7 over 0.2 seconds and is switched off at that same
  // moment. The event is timed there too, so gameStats hears of the closing only when the
  // shrinking is over.
  def.state("Go").clip(engine::ClipDef{}
                           .shown("StatsPanel", {{0, true}, {kGoSeconds, false}})
                           .scale("StatsPanel", {{0, {1, 1, 1}}, {kGoSeconds, {kPopStart, kPopStart, 1}}})
                           .event(kGoSeconds, "disableStatsPanel"));
  def.transition("Hidden", "Show").onTrigger("windowShow");
  def.transition("Show", "Go").onTrigger("windowGo");
  def.transition("Go", "Hidden").onClipEnd();
  return def;
}

// Places a row by its index, counted from 0: index 2 sits 180 + 2 * 100 = 380 below the panel's
// top. Rows are 90 high, which leaves 10 between them. The returned text is the value, for
// gameStats to fill in.
engine::Ref<engine::Text> row(engine::World& world, engine::Object& panel, int index, const std::string& name,
                              const char* caption) {
  const float drop = kFirstRowDrop + static_cast<float>(index) * kRowStep;
  engine::Object& line =
      engine::createUiObject(world, name + "Row", &panel, engine::UiRectDef::pinned({0.5f, 1}, kRowSize, {0, -drop}));
  // Caption and value both fill the whole row and are kept apart only by their alignment. Each
  // shrinks to the full 760 width without regard to the other, so a long caption can meet a long
  // value.
  engine::Object& left = engine::createUiObject(world, name + "Caption", &line, engine::UiRectDef::fill());
  auto& captionText = left.addComponent<engine::Text>(
      engine::TextDef{.text = caption, .fontSize = kRowFont, .color = palette::kText, .shrinkToFit = true});
  captionText.setAlignment(engine::HorizontalAlign::Left, engine::VerticalAlign::Middle);
  engine::Object& right = engine::createUiObject(world, name + "Text", &line, engine::UiRectDef::fill());
  auto& value = right.addComponent<engine::Text>(
      engine::TextDef{.text = "0", .fontSize = kRowFont, .color = kValueColour, .bold = true, .shrinkToFit = true});
  value.setAlignment(engine::HorizontalAlign::Right, engine::VerticalAlign::Middle);
  return value.refAs<engine::Text>();
}

}  // namespace

engine::Ref<game::gameStats> buildStatisticsPanel(engine::World& world, engine::Object& canvas) {
  engine::Object& overlay = engine::createUiObject(world, "StatsDarken", &canvas, engine::UiRectDef::fill());
  // catches the clicks meant for the menu while the statistics are up
  overlay.addComponent<engine::Image>(engine::ImageDef{.color = {0.0f, 0.0f, 0.0f, 0.0f}});
  // The overlay has its own animator because it fades independently of the window, with different
  // triggers and timing.
  auto& darken = overlay.addComponent<engine::Animator>(darkenOverlay());

  engine::Object& window = engine::createUiObject(world, "StatsWindow", &canvas, engine::UiRectDef::fill());
  engine::Object& panel = engine::createUiObject(world, "StatsPanel", &window, engine::UiRectDef::centered(kPanelSize));
  panel.addComponent<engine::Image>(engine::ImageDef{.picture = "panel", .color = palette::kDialog});
  engine::Object& title = engine::createUiObject(
      world, "StatsTitle", &panel,
      engine::UiRectDef::pinned({0.5f, 1}, {kPanelSize.x - kTitleMargin, kTitleHeight}, {0, -kTitleDrop}));
  title.addComponent<engine::Text>(engine::TextDef{
      .text = "Statistics", .fontSize = kTitleFont, .color = palette::kText, .bold = true, .shrinkToFit = true});
  // Matches the animator's Hidden state, so the panel is already off before any clip has played.
  // The rows and the button are still added to it below.
  panel.setActive(false);

  // the animator's events reach the components of its own object
  auto& stats = window.addComponent<game::gameStats>();
  auto& windowAnime = window.addComponent<engine::Animator>(statsWindow());
  stats.darkenAnime = darken.refAs<engine::Animator>();
  stats.StatsPanelAnime = windowAnime.refAs<engine::Animator>();
  stats.StatsPanelGUI = panel.ref();
  // The order of these statements is the order on screen, since each one takes the next index.
  // Insert a row by adding a statement; the later ones move down by themselves.
  int index = 0;
  stats.totalKillsTxt = row(world, panel, index++, "TotalKills", "Kills");
  stats.totalDeathsTxt = row(world, panel, index++, "TotalDeaths", "Deaths");
  stats.killDeathRatioTxt = row(world, panel, index++, "KillDeathRatio", "Kills per death");
  stats.totalHitsTxt = row(world, panel, index++, "TotalHits", "Hits");
  stats.totalMissesTxt = row(world, panel, index++, "TotalMisses", "Misses");
  stats.accuracyTxt = row(world, panel, index++, "Accuracy", "Hits per miss");
  stats.currentLevelTxt = row(world, panel, index++, "CurrentLevel", "Levels unlocked");
  stats.bestKillStreakTxt = row(world, panel, index++, "BestKillStreak", "Best streak");
  stats.highScoreTxt = row(world, panel, index++, "HighScore", "High score");

  engine::Ref<game::gameStats> statsRef = stats.refAs<game::gameStats>();
  // The back flag is raised even if the statistics component is gone, as only ExitStats depends on
  // the reference.
  addMenuButton(world, panel, "StatsCloseButton", "Close", {kPanelSize.x / 2, kCloseLift}, kCloseButton, [statsRef] {
    if (statsRef) statsRef->ExitStats();
    game::mainMenuSoundManager::back_Click = true;
  });
  return statsRef;
}

}  // namespace scenes
