// The level camera frames the play: on every floor of every level the
// platform, the floor's enemies, its slabs and the storey over it (with the
// boss on top) show between the HUD band and the firing deck, and nothing of
// that space is bare: the tower (open between its walls) or the sky over
// its roof fills it. Measured from the camera and the objects, after the
// climb's own camera moves.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/fx/camera.h"
#include "engine/fx/shape_renderer.h"
#include "engine/services/saved_state.h"
#include "engine/ui/ui_rect.h"
#include "game/run/level_catalogue.h"
#include "game/run/move_upwards.h"
#include "game/state/shared_run_flags.h"
#include "game/weapons/shoot.h"
#include "scenes/level/level_layout.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
/// The camera's glide takes 1.8 s; this is a little more, in long steps (the
/// glides end on their target whatever the step, and nothing else moves
/// while no shot is fired), so the test runs fast under the sanitizers too.
constexpr float kSettleStep = 0.2f;
constexpr int kSettleFrames = 10;
/// The floor the platform stands on shows in the lowest part of the space
/// between the bands, with the tower above it filling the rest: its slab
/// lies no higher than this share of that space over the deck.
constexpr float kFloorLowestShare = 0.15f;
/// Pixels between the points at which the play area is sampled for bare background.
constexpr float kSampleStep = 6.0f;
/// The share of the play area that may show bare background: the sampling's
/// rounding at the edges of the boxes.
constexpr float kMostBare = 0.01f;

struct Span {
  float low = 1e9f, high = -1e9f;    // screen y
  float left = 1e9f, right = -1e9f;  // screen x
  void add(glm::vec2 point) {
    low = std::min(low, point.y);
    high = std::max(high, point.y);
    left = std::min(left, point.x);
    right = std::max(right, point.x);
  }
};

/// Every drawn block of the object and its children, as the camera shows it.
void addDrawn(const engine::Camera& camera, const engine::Object& object, Span& span) {
  if (!object.activeSelf()) return;
  if (const auto* shape = object.getComponent<engine::ShapeRenderer>()) {
    const glm::vec3 at = object.transform().position();
    const glm::vec2 half = shape->worldSize() * 0.5f;
    span.add(camera.worldToScreen(at - glm::vec3(half, 0.0f)));
    span.add(camera.worldToScreen(at + glm::vec3(half, 0.0f)));
  }
  for (const engine::Object* child : object.children()) addDrawn(camera, *child, span);
}

/// A drawn box of the scene as the camera shows it: the hull of its corners.
struct ScreenBox {
  glm::vec2 low, high;
  bool covers(glm::vec2 point) const {
    return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y;
  }
};

/// Every box drawn in the scene, as the camera shows it.
std::vector<ScreenBox> drawnBoxes(engine::World& world, const engine::Camera& camera) {
  std::vector<ScreenBox> boxes;
  for (const engine::ShapeRenderer* shape : world.findComponents<engine::ShapeRenderer>()) {
    if (!shape->isDrawn() || shape->color().a <= 0.0f) continue;
    const glm::vec2 half = shape->worldSize() * 0.5f;
    const engine::Transform& t = shape->transform();
    ScreenBox box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(-1, 1), glm::vec2(1, 1)}) {
      const glm::vec2 at = camera.worldToScreen(t.position() + t.rotation() * glm::vec3(corner * half, 0.0f));
      box.low = glm::min(box.low, at);
      box.high = glm::max(box.high, at);
    }
    boxes.push_back(box);
  }
  return boxes;
}

/// The share of the space between the bands where the camera's bare
/// background shows: neither the tower's inside (between its outer walls,
/// from the ground to the roof) nor any drawn box lies there.
float bareShare(engine::World& world, const engine::Camera& camera, const game::LevelRow& row, float deckTop,
                float hudBottom, float width) {
  using namespace scenes::level;
  const std::vector<ScreenBox> boxes = drawnBoxes(world, camera);
  const float roof = floorTop(row.topFloor) + kTopFloorHeadroom + kSlabThickness;
  int bare = 0, all = 0;
  for (float y = deckTop + kSampleStep / 2; y < hudBottom; y += kSampleStep)
    for (float x = kSampleStep / 2; x < width; x += kSampleStep) {
      ++all;
      const glm::vec3 at = camera.screenToWorld({x, y});
      if (std::abs(at.x) <= kTowerHalfWidth && at.y >= -kSlabThickness && at.y <= roof) continue;
      if (std::none_of(boxes.begin(), boxes.end(), [&](const ScreenBox& box) { return box.covers({x, y}); })) ++bare;
    }
  return all > 0 ? static_cast<float>(bare) / static_cast<float>(all) : 0.0f;
}

class LevelFraming : public testing::TestWithParam<glm::ivec2> {
 protected:
  void SetUp() override {
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    world.input().setScreenSize(GetParam());
  }
  void TearDown() override {
    engine::SavedState::Close();
    game::resetSharedRunFlags();
  }
  void frames(int count) {
    for (int i = 0; i < count; ++i) world.step(kDt);
  }
  void kill() {
    game::MoveUpwards::killConfirmed = true;
    frames(1);
  }

  /// The objects in play on `floor`: what a shot from the platform can meet
  /// and what the player aims at.
  std::vector<const engine::Object*> inPlay(const game::LevelRow& row, int floor) {
    std::vector<const engine::Object*> found;
    auto add = [&](const std::string& name) {
      const engine::Object* object = world.find(name);
      EXPECT_NE(object, nullptr) << name;
      if (object) found.push_back(object);
    };
    for (const engine::Object* enemy : world.findAllWithTag("Enemy"))
      if (enemy->name().starts_with("Cactus" + std::to_string(floor) + "l") ||
          enemy->name().starts_with("Cactus" + std::to_string(floor) + "r"))
        found.push_back(enemy);
    EXPECT_FALSE(found.empty()) << "no enemies named for floor " << floor;
    for (const char* side : {"Left", "Right"}) {
      add(floor == 1 ? std::string("Ground") + side : "Floor" + std::to_string(floor - 1) + side);
      if (floor < row.topFloor) add("Floor" + std::to_string(floor) + side);
    }
    if (floor == row.topFloor) {
      add("Roof");
      if (scenes::level::isBossLevel(row.level)) {
        add("boss_left");
        add("boss_right");
      }
    }
    add("Platform");
    add("Turret");
    return found;
  }

  engine::SceneTable table = scenes::makeSceneTable();
  engine::World world{&table, engine::World::Options{.echoLog = false}};
};

TEST_P(LevelFraming, EveryFloorOfEveryLevelShowsBetweenTheHudBandAndTheFiringDeck) {
  for (const game::LevelRow& row : game::kLevelCatalogue) {
    SCOPED_TRACE(std::string(row.sceneName));
    game::resetSharedRunFlags();
    ASSERT_TRUE(world.loadSceneNow(std::string(row.sceneName)));
    frames(2);
    // the kills come from the flag alone: the cannon's own shots stay out of it
    world.find("Canon")->getComponent<game::Shoot>()->setEnabled(false);
    const engine::Camera* camera = engine::Camera::main(world);
    ASSERT_NE(camera, nullptr);
    const float hudBottom = world.find("HudBand")->getComponent<engine::UiRect>()->screenRect().min().y;
    const float deckTop = world.find("FiringDeck")->getComponent<engine::UiRect>()->screenRect().max().y;
    const float width = static_cast<float>(GetParam().x);

    for (int floor = 1; floor <= row.topFloor; ++floor) {
      SCOPED_TRACE("floor " + std::to_string(floor));
      // An even count rides up a floor; while it stays even the climb starts
      // its glides again every frame, so the odd count after it lets them end
      // at their target.
      if (floor > 1) kill();
      kill();
      if (floor > 1)
        for (int i = 0; i < kSettleFrames; ++i) world.step(kSettleStep);
      ASSERT_EQ(game::MoveUpwards::FloorNum, floor);
      for (const engine::Object* object : inPlay(row, floor)) {
        Span span;
        addDrawn(*camera, *object, span);
        EXPECT_GE(span.low, deckTop) << object->name() << " dips into the firing deck";
        EXPECT_LE(span.high, hudBottom) << object->name() << " reaches under the HUD band";
        EXPECT_GE(span.left, 0.0f) << object->name() << " leaves the screen";
        EXPECT_LE(span.right, width) << object->name() << " leaves the screen";
      }
      Span slab;
      addDrawn(*camera,
               *world.find(floor == 1 ? std::string("GroundLeft") : "Floor" + std::to_string(floor - 1) + "Left"),
               slab);
      EXPECT_LE(slab.high - deckTop, kFloorLowestShare * (hudBottom - deckTop))
          << "the floor in play rides high, over bare tower";
      EXPECT_LE(bareShare(world, *camera, row, deckTop, hudBottom, width), kMostBare)
          << "bare background shows between the bands";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(PhoneScreens, LevelFraming, testing::Values(glm::ivec2(540, 960), glm::ivec2(1080, 1920)),
                         [](const testing::TestParamInfo<glm::ivec2>& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
