// Ray queries in a level-sized tower: 48 floors 2 units apart, each with two
// floor slabs either side of the lift shaft and two enemies standing on them,
// plus the outer walls, ground, roof, platform and the trigger volumes of a
// level (200 bodies). Rays leave a muzzle on the platform at angles across
// the upper half and a little below, reaching at most 100 units, as the
// launcher's do.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"

namespace {

constexpr int kFloors = 48;
constexpr float kFloorHeight = 2.0f;
constexpr int kRaysPerIteration = 1000;
constexpr float kRange = 100.0f;
constexpr glm::vec3 kMuzzle{0.0f, 1.2f, 0.0f};

engine::Object& solid(engine::World& world, const char* name, glm::vec2 at, glm::vec2 size) {
  engine::Object& object = world.createObject(name);
  object.transform().setPosition({at.x, at.y, 0.0f});
  object.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = size});
  return object;
}

engine::Object& volume(engine::World& world, const char* name, glm::vec2 at, glm::vec2 size) {
  engine::Object& object = world.createObject(name);
  object.transform().setPosition({at.x, at.y, 0.0f});
  object.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = size, .isTrigger = true});
  return object;
}

struct Tower {
  std::vector<engine::Object*> enemies;
};

Tower buildTower(engine::World& world) {
  engine::World::BuildScope scope(world);
  Tower tower;
  for (int floor = 0; floor < kFloors; ++floor) {
    const float y = static_cast<float>(floor + 1) * kFloorHeight;
    solid(world, "slab", {-3.75f, y}, {4.5f, 0.3f});
    solid(world, "slab", {3.75f, y}, {4.5f, 0.3f});
    for (float side : {-1.0f, 1.0f}) {
      engine::Object& enemy = solid(world, "Cactus", {side * 4.0f, y + 0.65f}, {0.8f, 1.0f});
      enemy.setTag("Enemy");
      enemy.addComponent<engine::Rigidbody>(engine::RigidbodyDef{.freezeRotation = true});
      tower.enemies.push_back(&enemy);
    }
  }
  const float top = static_cast<float>(kFloors + 1) * kFloorHeight;
  solid(world, "ground", {0.0f, -0.5f}, {16.0f, 1.0f});
  solid(world, "roof", {0.0f, top}, {16.0f, 0.5f});
  solid(world, "wall", {-7.0f, top * 0.5f}, {0.5f, top});
  solid(world, "wall", {7.0f, top * 0.5f}, {0.5f, top});
  solid(world, "platform", {0.0f, 0.3f}, {3.0f, 0.6f});
  volume(world, "launcherTrigger", {0.0f, 1.2f}, {2.0f, 1.0f});
  volume(world, "baseLeft", {-1.8f, 1.0f}, {0.5f, 2.0f});
  volume(world, "baseRight", {1.8f, 1.0f}, {0.5f, 2.0f});
  return tower;
}

std::vector<glm::vec3> fanOfDirections() {
  std::vector<glm::vec3> directions;
  directions.reserve(kRaysPerIteration);
  const float from = glm::radians(-20.0f);
  const float to = glm::radians(200.0f);
  for (int i = 0; i < kRaysPerIteration; ++i) {
    const float angle = from + (to - from) * static_cast<float>(i) / static_cast<float>(kRaysPerIteration - 1);
    directions.push_back({std::cos(angle), std::sin(angle), 0.0f});
  }
  return directions;
}

// Time per ray: a rate counter of rays per iteration, inverted, printed in
// seconds with a prefix ("1.1us").
benchmark::Counter timePerRay() {
  return benchmark::Counter(kRaysPerIteration,
                            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void settle(engine::World& world) {
  for (int i = 0; i < 120; ++i) world.step(1.0f / 60.0f);
}

void BM_RaysInAStillTower(benchmark::State& state) {
  engine::World world(nullptr, engine::World::Options{.echoLog = false});
  buildTower(world);
  settle(world);
  engine::PhysicsWorld& physics = engine::PhysicsWorld::of(world);
  const std::vector<glm::vec3> directions = fanOfDirections();
  std::size_t hits = 0;
  for (auto _ : state) {
    for (const glm::vec3& direction : directions) hits += physics.raycast(kMuzzle, direction, kRange).has_value();
    benchmark::DoNotOptimize(hits);
  }
  state.counters["time_per_ray"] = timePerRay();
  state.counters["hit_share"] =
      static_cast<double>(hits) / (static_cast<double>(state.iterations()) * kRaysPerIteration);
}
BENCHMARK(BM_RaysInAStillTower);

// As scripts and routines do between shots: before every ray one enemy
// steps, so each query first has to bring that body to its new place.
void BM_RaysWhileEnemiesStep(benchmark::State& state) {
  engine::World world(nullptr, engine::World::Options{.echoLog = false});
  Tower tower = buildTower(world);
  settle(world);
  engine::PhysicsWorld& physics = engine::PhysicsWorld::of(world);
  const std::vector<glm::vec3> directions = fanOfDirections();
  std::size_t hits = 0;
  std::size_t next = 0;
  float step = 0.01f;
  for (auto _ : state) {
    for (const glm::vec3& direction : directions) {
      engine::Object& enemy = *tower.enemies[next];
      next = (next + 1) % tower.enemies.size();
      if (next == 0) step = -step;
      enemy.transform().translate({step, 0.0f, 0.0f});
      hits += physics.raycast(kMuzzle, direction, kRange).has_value();
    }
    benchmark::DoNotOptimize(hits);
  }
  state.counters["time_per_ray"] = timePerRay();
}
BENCHMARK(BM_RaysWhileEnemiesStep);

}  // namespace
