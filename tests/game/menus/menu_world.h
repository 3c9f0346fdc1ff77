#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/services/services.h"
#include "game/state/shared_run_flags.h"
#include "scenes/scene_table.h"

namespace menus_test {

constexpr float kDt = 1.0f / 60.0f;

/// The game's own scenes in a headless world with an in-memory store;
/// scenes are driven by clicks on object names, as a player would.
class MenuWorld : public testing::Test {
 protected:
  void SetUp() override {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
  }

  void TearDown() override { world.time().timeScale = 1.0f; }

  /// Loads the scene and lets its fade-in end.
  void start(int buildIndex) {
    ASSERT_TRUE(world.loadSceneNow(buildIndex));
    seconds(1.0f);
  }

  void frames(int count) {
    for (int i = 0; i < count; ++i) world.step(kDt);
  }
  void seconds(float s) { frames(static_cast<int>(s / kDt + 0.5f)); }

  /// A click by name, then one frame for it to land.
  void click(const std::string& name) {
    world.input().click(name);
    frames(1);
  }

  engine::FakeClock& clock() { return *engine::Services::of(world).fakeClock(); }

  template <typename T>
  T& the() {
    T* found = world.findComponent<T>();
    EXPECT_NE(found, nullptr);
    return *found;
  }

  engine::Object& object(const std::string& name) {
    engine::Object* found = world.findIncludingInactive(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }

  engine::SceneTable table = scenes::makeSceneTable();
  engine::World world{&table, engine::World::Options{.echoLog = false}};
};

}  // namespace menus_test
