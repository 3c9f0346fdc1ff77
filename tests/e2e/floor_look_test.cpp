// A floor section that rattles after two misses to its side, as a player
// sees it: drawn, and compared with the frame before.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <glm/glm.hpp>
#include <string>

#include "engine/core/world.h"
#include "engine/fx/camera.h"
#include "engine/services/saved_state.h"
#include "game/run/move_upwards.h"
#include "game/state/shared_run_flags.h"
#include "game/weapons/shoot.h"
#include "platform/sdl/sdl_window.h"
#include "run_binary.h"
#include "scenes/level/level_layout.h"
#include "scenes/scene_table.h"

namespace {

constexpr double kDt = 1.0 / 60.0;

/// Pixels that differ between two pictures of one size inside a rectangle
/// (x from the left, y from the top).
int differing(SDL_Surface* a, SDL_Surface* b, glm::ivec2 lo, glm::ivec2 hi) {
  int count = 0;
  for (int y = std::max(lo.y, 0); y < std::min(hi.y, a->h); ++y)
    for (int x = std::max(lo.x, 0); x < std::min(hi.x, a->w); ++x) {
      const auto* pa = static_cast<const Uint8*>(a->pixels) + y * a->pitch + 4 * x;
      const auto* pb = static_cast<const Uint8*>(b->pixels) + y * b->pitch + 4 * x;
      count += pa[0] != pb[0] || pa[1] != pb[1] || pa[2] != pb[2];
    }
  return count;
}

SDL_Surface* load(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

TEST(FloorLook, TwoMissesToTheLeftRattleTheLeftSectionOfThePlayersFloor) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  const char* kept = std::getenv("LIFTSIEGE_KEEP_PICTURES");  // a folder to keep the pictures in, for a look
  e2e::TempDir dir;
  const std::filesystem::path folder = kept ? std::filesystem::path(kept) : dir.path();
  engine::SavedState::OpenInMemory();
  game::resetSharedRunFlags();
  engine::SceneTable scenes = scenes::makeSceneTable();
  engine::World world(&scenes, engine::World::Options{.echoLog = false});
  ASSERT_TRUE(world.loadSceneNow("Level1"));
  engine::WindowOptions options;
  options.offscreen = true;
  engine::SdlPlatform platform(options);
  ASSERT_TRUE(platform.ready()) << platform.error();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) platform.frame(world, kDt);
  };

  // two kills ride the platform to floor 2; the cannon's own shots stay out of it
  frames(5);
  world.find("Canon")->getComponent<game::Shoot>()->setEnabled(false);
  for (int kill = 0; kill < 2; ++kill) {
    game::MoveUpwards::killConfirmed = true;
    frames(1);
  }
  frames(150);
  ASSERT_EQ(game::MoveUpwards::FloorNum, 2);
  platform.screenshotNextFrame((folder / "floor2_still.png").string());
  frames(1);
  game::Shoot::missedLeftShots = 2;
  frames(10);  // into the rattle
  platform.screenshotNextFrame((folder / "floor2_left_rattles.png").string());
  frames(1);

  // below each slab of floor 2, where only a rattling slab reaches
  engine::Camera* camera = engine::Camera::main(world);
  ASSERT_NE(camera, nullptr);
  const glm::ivec2 screen = camera->screenSize();
  const float slabBottom = scenes::level::floorTop(2) - scenes::level::kSlabThickness;
  auto band = [&](float side, glm::ivec2& lo, glm::ivec2& hi) {
    const glm::vec2 inner = camera->worldToScreen({side * (scenes::level::kShaftHalfWidth + 0.3f), slabBottom, 0});
    const glm::vec2 outer =
        camera->worldToScreen({side * (scenes::level::kTowerHalfWidth - 0.3f), slabBottom - 0.3f, 0});
    lo = {static_cast<int>(std::min(inner.x, outer.x)), screen.y - static_cast<int>(inner.y)};
    hi = {static_cast<int>(std::max(inner.x, outer.x)), screen.y - static_cast<int>(outer.y)};
  };
  SDL_Surface* still = load(folder / "floor2_still.png");
  SDL_Surface* rattles = load(folder / "floor2_left_rattles.png");
  ASSERT_TRUE(still && rattles);
  ASSERT_EQ(still->w, screen.x);
  glm::ivec2 lo, hi;
  band(-1.0f, lo, hi);
  EXPECT_GT(differing(still, rattles, lo, hi), 200) << "the left slab sags into the storey below";
  band(1.0f, lo, hi);
  EXPECT_EQ(differing(still, rattles, lo, hi), 0) << "the right one stays";
  SDL_FreeSurface(still);
  SDL_FreeSurface(rattles);
  engine::SavedState::Close();
  game::resetSharedRunFlags();
}

}  // namespace
