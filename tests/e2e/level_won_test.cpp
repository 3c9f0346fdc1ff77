#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <regex>
#include <string>
#include <thread>

#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/ui/ui_rect.h"
#include "game/state/shared_run_flags.h"
#include "run_binary.h"
#include "scenes/level_select/level_select_scene.h"
#include "store_on_disk.h"

namespace {

using namespace std::chrono_literals;
using e2e::storedIntOnDisk;
using e2e::storedTextOnDisk;

struct Rgb {
  int r = 0, g = 0, b = 0;
};

Rgb pixelAt(SDL_Surface* picture, glm::vec2 at) {
  Uint32 pixel = 0;
  const auto* bytes = static_cast<const Uint8*>(picture->pixels);
  std::memcpy(&pixel, bytes + static_cast<int>(at.y) * picture->pitch + static_cast<int>(at.x) * 4, sizeof pixel);
  Uint8 r, g, b;
  SDL_GetRGB(pixel, picture->format, &r, &g, &b);
  return {r, g, b};
}

bool yellow(Rgb c) { return c.r > 200 && c.g > 150 && c.b < 80; }

/// Centres of named objects of the level select in picture pixels (y from the top), taken
/// from the scene itself so that the check follows the layout.
class LevelSelectLayout {
 public:
  LevelSelectLayout() {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    {
      engine::World::BuildScope build(world_);
      scenes::buildLevelSelect(world_);
    }
    world_.step(1.0f / 60.0f);
  }
  glm::vec2 centre(const std::string& name, const char* child = nullptr) {
    engine::Object* object = world_.findIncludingInactive(name);
    if (object && child) object = object->findChild(child);
    if (!object) throw std::runtime_error("no " + name);
    const glm::vec2 at = object->getComponent<engine::UiRect>()->screenRect().center();
    return {at.x, 1920.0f - at.y};
  }

 private:
  engine::World world_{nullptr, engine::World::Options{.echoLog = false}};
};

TEST(LevelWonSaved, TheBotWinsLevel1AndTheStoreOnDiskHoldsItThenTheLevelSelectShowsIt) {
  e2e::TempDir dir;
  const auto data = dir / "data";
  const auto store = data / "store.sqlite";
  const auto log = dir / "log.txt";

  // a paced window (dummy video driver): the test reads the file while the
  // game is still on the won screen; no video is ever ready, so it stays there
  {
    e2e::BackgroundProgram game({LIFTSIEGE_BINARY, "--quiet", "--scene", "Level1", "--bot", "--ads", "not-ready",
                                 "--data-dir", data.string(), "--log", log.string()},
                                {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_TRUE(game.started());
    // "a3" reaches the disk with the first stars write, as the won screen shows
    // (the bot wins Level1 in about 20 s of play)
    const auto deadline = std::chrono::steady_clock::now() + 120s;
    while (storedIntOnDisk(store, "a3").value_or(1) < 2) {
      ASSERT_TRUE(game.running()) << game.stop().stderrText;
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "no won level reached the disk";
      std::this_thread::sleep_for(50ms);
    }
    std::this_thread::sleep_for(4s);  // past the first award, 2 s into the won state
    // a loaded machine runs the game behind the wall clock (its frame step
    // is capped), so allow it to catch up; the exact times are checked in
    // the unit tests (the sanitizer build on two cores lags by tens of seconds)
    for (int wait = 0; wait < 900 && storedIntOnDisk(store, "stars_lvl1") != 3; ++wait)
      std::this_thread::sleep_for(100ms);
    ASSERT_TRUE(game.running()) << "read while the game is still on the won screen";
    EXPECT_EQ(storedIntOnDisk(store, "a3"), 2);
    EXPECT_EQ(storedIntOnDisk(store, "stars_lvl1"), 3);
    const std::optional<int> coins = storedIntOnDisk(store, "coins");
    // the level started last is kept for the main menu's Play
    EXPECT_EQ(storedTextOnDisk(store, "lastScene", "string"), "Level1");

    const e2e::RunResult ended = game.stop();
    EXPECT_EQ(ended.exitCode, 0) << ended.stderrText;
    std::smatch logged;
    const std::string logText = e2e::readFile(log);
    ASSERT_TRUE(std::regex_search(logText, logged, std::regex("before bonus: (\\d+)")));
    ASSERT_TRUE(coins.has_value());
    EXPECT_EQ(*coins, std::stoi(logged[1]));
    EXPECT_GT(*coins, 0);
  }

  // the level select, from the same store
  const auto shot = dir / "levels.png";
  auto result = e2e::runGame({"--headless", "--quiet", "--scene", "LevelSelect", "--window", "1080x1920", "--frames",
                              "40", "--screenshot", shot.string(), "--data-dir", data.string()});
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_EQ(picture->w, 1080);
  ASSERT_EQ(picture->h, 1920);

  LevelSelectLayout layout;
  for (const char* star : {"Star1", "Star2", "Star3"}) {
    SCOPED_TRACE(star);
    EXPECT_TRUE(yellow(pixelAt(picture, layout.centre("lvl1Stars", star)))) << "Level1's stars are earned";
    EXPECT_FALSE(yellow(pixelAt(picture, layout.centre("lvl2Stars", star)))) << "Level2 is not played yet";
  }
  // Level2 is open: its padlock is gone, Level3's is shown
  const Rgb lock2 = pixelAt(picture, layout.centre("LockImglvl2"));
  const Rgb lock3 = pixelAt(picture, layout.centre("LockImglvl3"));
  EXPECT_TRUE(yellow(lock3)) << lock3.r << " " << lock3.g << " " << lock3.b;
  EXPECT_FALSE(yellow(lock2)) << lock2.r << " " << lock2.g << " " << lock2.b;
  SDL_FreeSurface(picture);
}

}  // namespace
