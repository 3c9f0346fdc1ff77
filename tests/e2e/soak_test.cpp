// The soak: the random player on its own small maze of scenes, and a short
// soak of the real game run as the program runs it.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/soak_player.h"
#include "engine/core/scene_table.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/state/shared_run_flags.h"
#include "run_binary.h"
#include "scenes/menus/menu_widgets.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

engine::Object& canvasIn(engine::World& w) {
  engine::Object& canvas = w.createObject("Canvas");
  canvas.addComponent<engine::Canvas>();
  return canvas;
}

engine::Button& button(engine::World& w, engine::Object& parent, const std::string& name, glm::vec2 centre,
                       std::function<void()> onClick) {
  return scenes::addMenuButton(w, parent, name, name, centre, {300, 120}, std::move(onClick));
}

// A hall leads to a corridor; the corridor to two rooms; the second room's
// door to the attic opens only from a panel. The hall's quit button would
// end the run, and a button that is never interactable leads nowhere.
class SoakMaze : public testing::Test {
 protected:
  void SetUp() override {
    game::resetSharedRunFlags();
    scenes.add(0, "Hall", [this](engine::World& w) {
      engine::Object& canvas = canvasIn(w);
      button(w, canvas, "CorridorButton", {540, 400}, [&w] { w.loadScene("Corridor"); });
      button(w, canvas, "ExitYesButton", {540, 1500}, [this, &w] {
        ++quitPresses;
        w.requestQuit();
      });
      button(w, canvas, "BrokenButton", {540, 900}, [&w] { w.loadScene("Attic"); }).setInteractable(false);
    });
    scenes.add(1, "Corridor", [](engine::World& w) {
      engine::Object& canvas = canvasIn(w);
      button(w, canvas, "RoomAButton", {200, 400}, [&w] { w.loadScene("RoomA"); });
      button(w, canvas, "RoomBButton", {880, 400}, [&w] { w.loadScene("RoomB"); });
      button(w, canvas, "HallButton", {540, 1500}, [&w] { w.loadScene("Hall"); });
    });
    scenes.add(2, "RoomA", [](engine::World& w) {
      button(w, canvasIn(w), "BackButton", {540, 1500}, [&w] { w.loadScene("Corridor"); });
    });
    scenes.add(3, "RoomB", [](engine::World& w) {
      engine::Object& canvas = canvasIn(w);
      engine::Object& panel = engine::createUiObject(w, "DoorPanel", &canvas, engine::UiRectDef::fill());
      panel.setActive(false);
      button(w, panel, "AtticButton", {540, 960}, [&w] { w.loadScene("Attic"); });
      button(w, canvas, "OpenDoorButton", {540, 300}, [&w] { w.findIncludingInactive("DoorPanel")->setActive(true); });
      button(w, canvas, "BackButton", {540, 1500}, [&w] { w.loadScene("Corridor"); });
    });
    scenes.add(4, "Attic", [](engine::World& w) {
      button(w, canvasIn(w), "BackButton", {540, 1500}, [&w] { w.loadScene("RoomB"); });
    });
  }

  void play(std::uint64_t seed, double seconds) {
    world.loadSceneNow("Hall");
    app::SoakPlayer player(seed);
    for (int frame = 0; frame < seconds / kDt && !world.quitRequested(); ++frame) {
      player.beforeFrame(world);
      world.step(kDt);
      if (sceneOrder.empty() || sceneOrder.back() != world.sceneName()) sceneOrder.push_back(world.sceneName());
    }
    visits = player.visits();
  }

  engine::SceneTable scenes;
  engine::World world{&scenes, engine::World::Options{.echoLog = false}};
  int quitPresses = 0;
  std::vector<std::string> sceneOrder;
  std::map<std::string, int> visits;
};

TEST_F(SoakMaze, ReachesEveryScenePressingOnlyWhatIsShownAndNeverQuits) {
  play(11, 240);
  for (const char* scene : {"Hall", "Corridor", "RoomA", "RoomB", "Attic"}) EXPECT_GT(visits[scene], 0) << scene;
  EXPECT_EQ(quitPresses, 0);
  EXPECT_FALSE(world.quitRequested());
}

TEST_F(SoakMaze, TheSameSeedPlaysTheSameWayAndAnotherSeedAnother) {
  play(5, 60);
  const std::vector<std::string> first = sceneOrder;
  sceneOrder.clear();
  play(5, 60);
  EXPECT_EQ(sceneOrder, first);
  sceneOrder.clear();
  play(6, 60);
  EXPECT_NE(sceneOrder, first);
}

// A dialog whose answers are the only controls: the keys bring the focus
// onto Yes now and then, and Enter there would end the run (in some hundred
// seconds of this seed without the player's care).
TEST(SoakKeys, NeverConfirmTheGameEndingButtonInFocus) {
  game::resetSharedRunFlags();
  engine::SceneTable scenes;
  int quitPresses = 0;
  scenes.add(0, "Dialog", [&](engine::World& w) {
    engine::Object& canvas = canvasIn(w);
    button(w, canvas, "ExitYesButton", {300, 900}, [&] {
      ++quitPresses;
      w.requestQuit();
    });
    button(w, canvas, "ExitNoButton", {780, 900}, [] {});
  });
  engine::World world{&scenes, engine::World::Options{.echoLog = false}};
  world.loadSceneNow("Dialog");
  app::SoakPlayer player(3);
  bool yesFocused = false;
  for (int frame = 0; frame < 3000 / kDt && !world.quitRequested(); ++frame) {
    player.beforeFrame(world);
    world.step(kDt);
    const engine::Object* focused = engine::UiSystem::of(world).focus().focused();
    yesFocused = yesFocused || (focused && focused->name() == "ExitYesButton");
  }
  EXPECT_TRUE(yesFocused) << "the keys never brought the focus to Yes: the case shows nothing";
  EXPECT_GT(player.keys(), 0u);
  EXPECT_EQ(quitPresses, 0);
  EXPECT_FALSE(world.quitRequested());
}

TEST(SoakShownButtons, OnlyThoseATapAtTheirCentreWouldPress) {
  game::resetSharedRunFlags();
  engine::World world(nullptr, engine::World::Options{.echoLog = false});
  engine::Object& canvas = canvasIn(world);
  button(world, canvas, "Shown", {200, 200}, [] {});
  button(world, canvas, "NotInteractable", {200, 500}, [] {}).setInteractable(false);
  button(world, canvas, "Hidden", {200, 800}, [] {}).object().setActive(false);
  button(world, canvas, "Covered", {200, 1100}, [] {});
  // a later canvas draws on top: its panel catches the pointer over "Covered"
  engine::Object& top = canvasIn(world);
  engine::Object& cover =
      engine::createUiObject(world, "Cover", &top, engine::UiRectDef::centered({400, 200}, {200 - 540, 1100 - 960}));
  cover.addComponent<engine::Image>(engine::ImageDef{});
  world.step(kDt);

  std::vector<std::string> names;
  for (const app::ShownButton& shown : app::shownButtons(world)) names.push_back(shown.name);
  EXPECT_EQ(names, std::vector<std::string>{"Shown"});
}

// The program: a short soak of the real game from the intro passes, and the
// same seed writes the same report apart from the times and memory taken.
TEST(Soak, AShortRunFromTheIntroPassesAndRepeatsFromItsSeed) {
  e2e::TempDir dir;
  std::string reports[2];
  for (int run = 0; run < 2; ++run) {
    e2e::TempDir data;
    const std::string report = (dir / ("report" + std::to_string(run))).string();
    auto result = e2e::runGame(
        {"--soak", "--seconds", "20", "--seed", "42", "--data-dir", data.path().string(), "--soak-report", report});
    ASSERT_EQ(result.exitCode, 0) << result.stderrText;
    const std::string text = e2e::readFile(report);
    // it starts on the intro and leaves it through the Play button
    EXPECT_EQ(text.find("\n  0 BeforeIntro: 0\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("\n  1 MainMenu: 0\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\npassed\n"), std::string::npos) << text;
    // what repeats: the scenes, the input and the last presses
    const std::size_t memory = text.find("\nmemory (frame");
    const std::size_t events = text.find("last scene changes");
    ASSERT_NE(memory, std::string::npos);
    ASSERT_NE(events, std::string::npos);
    reports[run] = text.substr(text.find('\n'), memory - text.find('\n')) + text.substr(events);
  }
  EXPECT_EQ(reports[0], reports[1]);
}

// Twenty seeds of a few minutes each: long enough for the random player to
// find the exit dialog and every key around it (seed 5 once quit through it
// at 267 s), short enough for CI. A run passes when nothing broke and the
// game never quit before the run's end.
constexpr double kSweepSeconds = 300.0;
class SoakSweep : public testing::TestWithParam<int> {};

TEST_P(SoakSweep, PassesToItsEnd) {
  e2e::TempDir dir;
  const std::string report = (dir / "report").string();
  auto result =
      e2e::runGame({"--soak", "--seconds", std::to_string(kSweepSeconds), "--seed", std::to_string(GetParam()),
                    "--data-dir", (dir / "data").string(), "--soak-report", report});
  const std::string text = e2e::readFile(report);
  EXPECT_EQ(result.exitCode, 0) << result.stderrText << text;
  EXPECT_NE(text.find("\npassed\n"), std::string::npos) << text;
}

INSTANTIATE_TEST_SUITE_P(Seeds, SoakSweep, testing::Range(1, 21),
                         [](const testing::TestParamInfo<int>& info) { return "Seed" + std::to_string(info.param); });

TEST(Soak, IsRefusedWithOptionsThatWouldDriveItAsWell) {
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{"--bot"}, std::vector<std::string>{"--screenshot", "/tmp/liftsiege-never.png"}}) {
    std::vector<std::string> arguments{"--soak", "--frames", "10"};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    auto result = e2e::runGame(arguments);
    EXPECT_EQ(result.exitCode, 2) << extra.front();
    EXPECT_NE(result.stderrText.find("--soak"), std::string::npos) << result.stderrText;
  }
}

}  // namespace
