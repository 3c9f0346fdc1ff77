#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/fx/camera.h"
#include "engine/fx/camera_shaker.h"
#include "engine/services/saved_state.h"
#include "game/run/level_catalogue.h"
#include "game/run/move_upwards.h"
#include "game/state/shared_run_flags.h"
#include "platform/sdl/sdl_window.h"
#include "run_binary.h"
#include "scenes/scene_table.h"

namespace {

// The boss's body is a light purple: much more red and blue than green. No
// wall, ledge, sky or laser of the level has that colour.
bool bossPurple(const Uint8* p) { return p[0] > 110 && p[2] > 120 && p[1] < 100; }

TEST(BossLevel, BothHalvesAreDrawnWhileTheyFaceThePlayer) {
  game::resetSharedRunFlags();
  engine::SavedState::OpenInMemory();
  const engine::SceneTable table = scenes::makeSceneTable();
  engine::World world{&table, engine::World::Options{.echoLog = false}};
  ASSERT_TRUE(world.loadSceneNow("Level3"));
  constexpr int kTopFloor = game::kLevelCatalogue.at(2).topFloor;

  e2e::TempDir dir;
  engine::WindowOptions options;
  options.offscreen = true;
  options.frames = 40;  // past the scene's fade-in
  options.fixedStep = 1.0 / 60.0;
  options.screenshotFile = (dir / "boss.png").string();
  // The platform on the boss floor, where the halves turn to face the
  // player, and the camera level with them.
  options.beforeFrame = [](engine::World& w, std::uint64_t, double) {
    game::MoveUpwards::FloorNum = kTopFloor;
    engine::Object* boss = w.find("boss_left");
    engine::Camera* camera = engine::Camera::main(w);
    if (!boss || !camera) return true;
    auto* shaker = camera->object().getComponent<engine::CameraShaker>();
    const glm::vec3 rest = shaker->restPosition();
    shaker->setRestPosition({rest.x, boss->transform().position().y, rest.z});
    return true;
  };
  ASSERT_EQ(engine::runWindowed(world, options), 0);

  SDL_Surface* loaded = IMG_Load(options.screenshotFile.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_EQ(shot->w, 540);

  const engine::Camera* camera = engine::Camera::main(world);
  ASSERT_NE(camera, nullptr);
  for (const char* name : {"boss_left", "boss_right"}) {
    SCOPED_TRACE(name);
    const engine::Object* half = world.find(name);
    ASSERT_NE(half, nullptr);
    // turned to the player, the half's own right axis points into the screen
    const glm::vec3 right = half->transform().rotation() * glm::vec3(1, 0, 0);
    EXPECT_GT(std::abs(right.z), 0.5f) << "the half should be turned towards the player";

    // its 1.1 x 1.5 box on the 540 x 960 picture, which is the screen (rows from the top)
    const glm::vec3 at = half->transform().position();
    const glm::vec2 low = camera->worldToScreen(at - glm::vec3(0.55f, 0.75f, 0));
    const glm::vec2 high = camera->worldToScreen(at + glm::vec3(0.55f, 0.75f, 0));
    int purple = 0, all = 0;
    for (int y = static_cast<int>(960 - high.y); y < static_cast<int>(960 - low.y); ++y)
      for (int x = static_cast<int>(low.x); x < static_cast<int>(high.x); ++x, ++all)
        purple += bossPurple(static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + 4 * x);
    ASSERT_GT(all, 1000) << "the box is on the picture";
    EXPECT_GT(purple, all / 4) << purple << " of " << all << " pixels show the boss";
  }
  SDL_FreeSurface(shot);
}

}  // namespace
