// Every level ends, however the player taps: the bot plays it while stray
// taps land at random points of the play area, and each run must come to a
// win or to the hearts running out. A missed stray shot steps an enemy; an
// enemy stepped the wrong way walks out through the tower wall, where no
// shot reaches it, and the level never ends.

#include <gtest/gtest.h>

#include <cstdint>
#include <glm/glm.hpp>
#include <sstream>
#include <string>

#include "app/level_bot.h"
#include "app/soak_player.h"
#include "engine/core/input.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/services/saved_state.h"
#include "game/enemies/enemy_health_script.h"
#include "game/enemies/player_health.h"
#include "game/run/level_catalogue.h"
#include "game/run/move_upwards.h"
#include "game/state/shared_run_flags.h"
#include "game/weapons/shoot.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
// The longest level is won by the bot alone in under three minutes; a run
// still going after this long never ends.
constexpr double kLongestRunSeconds = 600.0;
// The fire area: below the top sixth of the 1080 x 1920 screen (y from the bottom).
constexpr glm::vec2 kFireArea{1080.0f, 1600.0f};
// a finger apart from the bot's
constexpr int kStrayFinger = 3;

/// Taps at random points of the fire area, one every `shortest` to `longest` seconds.
struct TapRate {
  double shortest, longest;
};

// From a hurried player's taps to the odd one now and then.
constexpr TapRate kTapRates[] = {{0.3, 1.0}, {1.0, 3.0}, {3.0, 8.0}};
constexpr std::uint64_t kSeeds[] = {1, 2, 3};

struct StrayTaps {
  std::uint64_t seed;
  TapRate rate;
};

struct RunEnd {
  bool won = false;
  bool lost = false;
  double seconds = 0.0;
  std::string stateAtEnd;
};

// What a stuck run leaves: the count, and where the living enemies stand.
std::string describe(engine::World& world) {
  std::ostringstream out;
  out << "floor " << game::MoveUpwards::FloorNum << ", kills " << game::MoveUpwards::currentKills << "; alive:";
  for (engine::Object* enemy : world.findAllWithTag("Enemy")) {
    const auto* health = enemy->getComponent<game::EnemyHealthScript>();
    if (health && health->health > 0) out << " " << enemy->name() << " at x " << enemy->transform().position().x;
  }
  return out.str();
}

RunEnd play(int level, const StrayTaps& taps) {
  engine::SavedState::OpenInMemory();
  game::resetSharedRunFlags();
  engine::SceneTable table = scenes::makeSceneTable();
  engine::World world(&table, engine::World::Options{.seed = taps.seed, .echoLog = false});
  EXPECT_TRUE(world.loadSceneNow("Level" + std::to_string(level)));
  app::LevelBot bot(app::BotOrder::Any);
  app::SoakRandom random(taps.seed);
  auto gap = [&] { return taps.rate.shortest + (taps.rate.longest - taps.rate.shortest) * random.unit(); };
  double nextTap = gap();
  bool fingerDown = false;
  RunEnd end;
  for (int frame = 0; frame < kLongestRunSeconds / kDt; ++frame) {
    engine::Input& input = world.input();
    if (fingerDown) input.touchUp(kStrayFinger);
    fingerDown = false;
    const double now = world.time().unscaledTime;
    if (now >= nextTap) {
      input.touchDown(kStrayFinger, glm::vec2(random.unit(), random.unit()) * kFireArea);
      fingerDown = true;
      nextTap = now + gap();
    }
    bot.beforeFrame(world);
    world.step(kDt);
    end.seconds = world.time().unscaledTime;
    const game::PlayerHealth* hearts = game::PlayerHealth::Instance().get();
    end.won = game::MoveUpwards::levelCompleted;
    end.lost = hearts && hearts->playerHealth <= 0;
    if (end.won || end.lost) break;
  }
  end.stateAtEnd = describe(world);
  return end;
}

class StrayTapsEveryLevel : public testing::TestWithParam<int> {};

TEST_P(StrayTapsEveryLevel, EndsInAWinOrAGameOver) {
  const int level = GetParam();
  for (const TapRate& rate : kTapRates)
    for (std::uint64_t seed : kSeeds) {
      const RunEnd end = play(level, {seed, rate});
      EXPECT_TRUE(end.won || end.lost) << "Level" << level << ", seed " << seed << ", a tap every " << rate.shortest
                                       << " to " << rate.longest << " s: still going after " << end.seconds << " s; "
                                       << end.stateAtEnd;
    }
}

// Past the top floor's number no enemy is the target, so none moves or
// attacks any more; one that stepped up beside the platform before must
// still be one a shot can reach, at some point of the launcher's swing.
TEST(StrayTaps, AnEnemyBesideThePlatformCanBeShot) {
  engine::SavedState::OpenInMemory();
  game::resetSharedRunFlags();
  engine::SceneTable table = scenes::makeSceneTable();
  engine::World world(&table, engine::World::Options{.echoLog = false});
  ASSERT_TRUE(world.loadSceneNow("Level1"));
  world.step(kDt);
  engine::Object& canon = *world.findWithTag("canon");
  const game::Shoot& shoot = *canon.getComponent<game::Shoot>();
  engine::Object& enemy = *world.find("Cactus1right");
  const float y = enemy.transform().position().y;
  for (float x : {0.35f, 0.5f, 0.64f, 0.8f, 1.0f, -0.35f, -0.64f, -1.0f}) {
    SCOPED_TRACE("enemy at x " + std::to_string(x));
    enemy.transform().setPosition({x, y, 0});
    engine::PhysicsWorld::of(world).syncTransforms();
    bool hit = false;
    for (float degrees = -105.0f; degrees <= 105.0f && !hit; degrees += 1.0f) {
      canon.transform().setLocalEulerAngles({0, 0, degrees});
      const game::Shoot::ShotRay shot = shoot.shotRay(*shoot.gunEndPoint.get());
      auto met = engine::PhysicsWorld::of(world).raycast(shot.origin, shot.direction, shot.length);
      hit = met && met->object == &enemy;
    }
    EXPECT_TRUE(hit);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, StrayTapsEveryLevel,
                         testing::Range(1, static_cast<int>(game::kLevelCatalogue.size()) + 1),
                         [](const testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
