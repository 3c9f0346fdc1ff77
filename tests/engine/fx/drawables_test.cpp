// What the backend draws: line points, shape sizes, and the drawing order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/graphic.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/fx/fx_system.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_effect.h"
#include "engine/fx/shape_renderer.h"
#include "tests/engine/fx/fx_test_world.h"

namespace fx_test {
namespace {

using engine::DrawOrder;
using engine::LineRenderer;
using engine::LineRendererDef;
using engine::ParticleEffect;
using engine::ParticleEffectDef;
using engine::Shape;
using engine::ShapeRenderer;
using engine::ShapeRendererDef;
using engine::World;

// Compares axis by axis within 1e-5, since a scaled and turned point need not come out as the
// exact floats; a failure also shows which axis is off.
void expectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(LineRenderer, PointsInSceneOrObjectSpace) {
  auto world = quietWorld();
  auto& parent = world->createObject("Turret");
  parent.transform().setPosition({10.0f, 0.0f, 0.0f});
  auto& muzzle = world->createObject("Muzzle", &parent);
  muzzle.transform().setLocalPosition({0.0f, 2.0f, 0.0f});
  muzzle.transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
  // Scale, turn and the parent's position all differ from the identity, so a step left out of the
  // local conversion shows in the expected points below.
  muzzle.transform().setLocalScale({2.0f, 2.0f, 2.0f});

  LineRendererDef def;
  def.points = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  auto& scene = muzzle.addComponent<LineRenderer>(def);
  // The same def serves twice: the renderer already added must keep scene space, and only the one
  // added next reads its points in the object's space.
  def.useWorldSpace = false;
  auto& local = muzzle.addComponent<LineRenderer>(def);

  for (std::size_t i = 0; i < def.points.size(); ++i) expectNear(scene.worldPoint(i), def.points[i]);
  // scaled by 2, turned a quarter to the left, then placed at (10, 2)
  expectNear(local.worldPoint(0), {10.0f, 2.0f, 0.0f});
  // Point (1, 0) doubles to (2, 0), turns to (0, 2) and lands at (10, 4).
  expectNear(local.worldPoint(1), {10.0f, 4.0f, 0.0f});
  // Point (1, 1) doubles to (2, 2), turns to (-2, 2) and lands at (8, 4).
  expectNear(local.worldPoint(2), {8.0f, 4.0f, 0.0f});
  // No frame is stepped after the move, so worldPoint must follow the transform at once. The
  // muzzle is now at (0, 7), which puts point 1 at (0, 9); the scene-space line stays where it
  // was.
  parent.transform().setPosition({0.0f, 5.0f, 0.0f});
  expectNear(local.worldPoint(1), {0.0f, 9.0f, 0.0f});
  expectNear(scene.worldPoint(1), {1.0f, 0.0f, 0.0f});

  // Growing from three points to five fills the new places with the last point, (1, 1, 0), rather
  // than with the origin.
  local.setPointCount(5);
  ASSERT_EQ(local.pointCount(), 5u);
  EXPECT_EQ(local.point(4), glm::vec3(1, 1, 0));
  local.setPoint(4, {3, 3, 3});
  EXPECT_EQ(local.points().back(), glm::vec3(3, 3, 3));
  // A single point has no segment to draw, so the renderer reports itself as not drawn though it
  // is still enabled.
  local.setPointCount(1);
  EXPECT_FALSE(local.isDrawn());
}

TEST(LineRenderer, BlendsWidthAndColourAlongTheLine) {
  auto world = quietWorld();
  LineRendererDef def;
  def.points = {{0, 0, 0}, {0, 10, 0}};
  def.startWidth = 0.2f;
  def.endWidth = 0.0f;
  def.startColor = {1, 0, 0, 1};
  def.endColor = {1, 1, 0, 0};
  auto& line = world->createObject("Beam").addComponent<LineRenderer>(def);
  EXPECT_FLOAT_EQ(line.widthAt(0.0f), 0.2f);
  EXPECT_FLOAT_EQ(line.widthAt(0.5f), 0.1f);
  // Positions outside 0..1 are held to the nearer end: 2.0 gives the end width here, and -1.0
  // gives the start colour below.
  EXPECT_FLOAT_EQ(line.widthAt(2.0f), 0.0f);
  // Alpha blends along with the colour channels: halfway from 1 to 0 is 0.5.
  EXPECT_EQ(line.colorAt(0.5f), glm::vec4(1, 0.5f, 0, 0.5f));
  EXPECT_EQ(line.colorAt(-1.0f), def.startColor);
}

TEST(ShapeRenderer, IsSizedByTheObjectsScaleAndColouredThroughGraphic) {
  auto world = quietWorld();
  auto& beams = world->createObject("lasers");
  beams.transform().setLocalScale({2.0f, 1.0f, 1.0f});
  auto& red = world->createObject("laser1", &beams);
  red.transform().setLocalScale({0.0085f, -0.0085f, 0.01f});  // a turret beam at level 7, mirrored
  ShapeRendererDef def;
  def.size = {100.0f, 4.0f};
  def.color = {1, 0, 0, 1};
  auto& shape = red.addComponent<ShapeRenderer>(def);
  // Size times the scales of object and parent: 100 * 0.0085 * 2 = 1.7 wide and 4 * 0.0085 * 1 =
  // 0.034 high. The negative y scale mirrors the shape but must not make its height negative.
  EXPECT_NEAR(shape.worldSize().x, 1.7f, 1e-5f);
  EXPECT_NEAR(shape.worldSize().y, 0.034f, 1e-6f);

  // clips see only a Graphic
  engine::Graphic& graphic = shape;
  EXPECT_EQ(graphic.color(), glm::vec4(1, 0, 0, 1));
  // Written through the base reference and read back through the shape, so both must reach the
  // same colour.
  graphic.setAlpha(0.25f);
  EXPECT_EQ(shape.color().a, 0.25f);
}

class DrawingOrder : public testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so every test starts with an empty world and
  // its own creation order.
  std::unique_ptr<World> world = quietWorld();

  ShapeRenderer& shape(const char* name, DrawOrder order, float z = 0.0f) {
    auto& object = world->createObject(name);
    object.transform().setPosition({0.0f, 0.0f, z});
    ShapeRendererDef def;
    def.drawOrder = order;
    return object.addComponent<ShapeRenderer>(def);
  }
  // Names the owners of the drawables in the order they are visited; an object with several
  // renderers appears once for each.
  std::vector<std::string> drawn() {
    std::vector<std::string> names;
    engine::forEachDrawable(*world, [&](const engine::Drawable& d) {
      // An entry is told apart by which pointer is set, with particles as the last resort. The
      // casts give all three branches one common type.
      const engine::Component* c = d.shape  ? static_cast<const engine::Component*>(d.shape)
                                   : d.line ? static_cast<const engine::Component*>(d.line)
                                            : static_cast<const engine::Component*>(d.particles);
      names.push_back(c->object().name());
    });
    return names;
  }
};

// Layer outranks order, so {-1, 100} comes first and {1, -5} last. Within {0, 0} the larger z is
// farther and drawn earlier: 3, then the two at 0 by age, then -1.
TEST_F(DrawingOrder, ByLayerThenOrderThenFartherFirstThenOlderFirst) {
  shape("front layer", {1, -5});
  shape("order 2", {0, 2});
  shape("near", {0, 0}, -1.0f);
  shape("far", {0, 0}, 3.0f);
  shape("old", {0, 0});
  shape("young", {0, 0});
  shape("back layer", {-1, 100});
  EXPECT_EQ(drawn(), (std::vector<std::string>{"back layer", "far", "old", "young", "near", "order 2", "front layer"}));
}

// Switched off, a renderer's entry is emptied where it stands; switched on
// again, it is listed anew at the end. Many turns between two draws must
// leave each drawn once, in the order last switched on.
TEST_F(DrawingOrder, ShapesSwitchedOffAndOnManyTimesBetweenDrawsAreDrawnOnceInTheOrderSwitchedOn) {
  auto& object = world->createObject("pair");
  ShapeRendererDef def;
  auto& first = object.addComponent<ShapeRenderer>(def);
  auto& second = object.addComponent<ShapeRenderer>(def);
  shape("other", {0, 0});
  world->step(kDt);
  // Only the first shape is turned off and on, which moves it behind its sibling on the same
  // object.
  for (int turn = 0; turn < 100; ++turn) {
    first.setEnabled(false);
    first.setEnabled(true);
  }
  const auto& list = engine::FxSystem::of(*world).drawables();
  // Three entries, not one more for each of the 100 turns: the emptied ones must be gone from the
  // list.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].shape, &second);
  EXPECT_EQ(list[1].shape, &first);
  // The other object stays last although the first shape was switched on after it: between objects
  // age decides, and the order of switching on counts only within one object.
  EXPECT_EQ(list[2].shape->object().name(), "other");
  second.setEnabled(false);
  first.setEnabled(false);
  EXPECT_EQ(drawn(), (std::vector<std::string>{"other"}));
}

TEST_F(DrawingOrder, ListsLinesAndParticlesAmongShapesAndLeavesOutWhatIsNotShown) {
  shape("ground", {0, 0});
  auto& hidden = shape("hidden", {0, 1});
  hidden.setVisible(false);
  auto& off = shape("switched off", {0, 1});
  off.setEnabled(false);
  shape("inactive", {0, 1}).object().setActive(false);
  shape("removed", {0, 1});
  world->destroyNow(*world->find("removed"));

  LineRendererDef beam;
  beam.points = {{0, 0, 0}, {0, 5, 0}};
  beam.drawOrder = {0, 2};
  world->createObject("beam").addComponent<LineRenderer>(beam);
  LineRendererDef lone;
  lone.points = {{0, 0, 0}};
  // Left out for having fewer than two points, though its object and component are both on.
  world->createObject("one point").addComponent<LineRenderer>(lone);

  ParticleEffectDef sparks;
  sparks.drawOrder = {0, 1};
  world->createObject("sparks").addComponent<ParticleEffect>(sparks);
  ParticleEffectDef idle;
  idle.playOnAwake = false;
  world->createObject("idle").addComponent<ParticleEffect>(idle);

  // one object with all three kinds: shape, then line, then particles
  auto& all = world->createObject("combo");
  ShapeRendererDef top;
  top.drawOrder = {0, 3};
  // Added in the reverse of the expected order and all set to {0, 3}, so only the kind of renderer
  // can put the shape first and the particles last.
  all.addComponent<ParticleEffect>(sparks).setDrawOrder({0, 3});
  all.addComponent<LineRenderer>(beam).setDrawOrder({0, 3});
  all.addComponent<ShapeRenderer>(top);

  world->step(kDt);
  // Five of the things made above are missing for being off, inactive, removed, too short or idle,
  // and "hidden" for being invisible.
  const std::vector<std::string> expected{"ground", "sparks", "beam", "combo", "combo", "combo"};
  EXPECT_EQ(drawn(), expected);
  const auto& list = engine::FxSystem::of(*world).drawables();
  ASSERT_EQ(list.size(), 6u);
  EXPECT_EQ(list[3].kind, engine::Drawable::Kind::Shape);
  EXPECT_EQ(list[4].kind, engine::Drawable::Kind::Line);
  EXPECT_EQ(list[5].kind, engine::Drawable::Kind::Particles);
  EXPECT_EQ(list[1].particles->particles().size(), 20u);

  // Visibility takes effect without another step: the six entries become seven.
  hidden.setVisible(true);
  EXPECT_EQ(drawn().size(), 7u);
}

}  // namespace
}  // namespace fx_test
