// The orthographic camera: screen conversions at the phone resolutions, the main camera.

#include "engine/fx/camera.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "tests/engine/fx/fx_test_world.h"

namespace fx_test {
namespace {

using engine::Camera;
using engine::CameraDef;
using engine::World;

void expectNear(glm::vec2 actual, glm::vec2 expected, float tolerance) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// The tag defaults to one that does not make this the main camera, so a test has to ask for that.
// The size is half the height of the view in scene units.
Camera& addCamera(World& world, glm::vec3 at, float size = 5.0f, const char* tag = "Untagged") {
  auto& object = world.createObject("Camera");
  object.setTag(tag);
  object.transform().setPosition(at);
  CameraDef def;
  def.size = size;
  return object.addComponent<Camera>(def);
}

TEST(Camera, MapsTheViewOntoTheScreenWithYFromTheBottom) {
  // The half height stays at 5 on every screen and the half width follows the shape: 5 * 540 / 960
  // = 2.8125 upright and 5 * 1920 / 1080 = 8.8889 lying down.
  const struct {
    glm::ivec2 screen;
    glm::vec2 halfExtent;
  } cases[] = {{{540, 960}, {2.8125f, 5.0f}}, {{1080, 1920}, {2.8125f, 5.0f}}, {{1920, 1080}, {8.8888889f, 5.0f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
    auto world = quietWorld(c.screen);
    Camera& camera = addCamera(*world, {1.0f, 3.0f, -10.0f});
    expectNear(camera.halfExtent(), c.halfExtent, 1e-5f);
    const glm::vec2 screen(c.screen);
    const glm::vec3 centre{1.0f, 3.0f, 0.0f};
    const glm::vec3 h{c.halfExtent, 0.0f};
    expectNear(camera.worldToScreen(centre), screen * 0.5f, 1e-3f);
    // The lower left corner of the view is pixel (0, 0), and the upper right one below is the full
    // screen size.
    expectNear(camera.worldToScreen(centre - h), {0.0f, 0.0f}, 1e-3f);
    expectNear(camera.worldToScreen(centre + h), screen, 1e-3f);
    expectNear(camera.worldToScreen({1.0f, 3.0f + c.halfExtent.y, 0.0f}), {screen.x * 0.5f, screen.y}, 1e-3f);
    // depth does not change where an orthographic camera shows a point
    expectNear(camera.worldToScreen({2.0f, 1.0f, 40.0f}), camera.worldToScreen({2.0f, 1.0f, 0.0f}), 1e-4f);
  }
}

TEST(Camera, ScreenToSceneAndBackComesHome) {
  for (glm::ivec2 screen : {glm::ivec2(540, 960), glm::ivec2(1080, 1920)}) {
    for (float turn : {0.0f, 12.0f, -30.0f}) {
      // Turn and offset are tried together, because the offset runs along the camera's turned axes
      // and both directions must apply the two in the same order.
      for (glm::vec2 offset : {glm::vec2(0.0f), glm::vec2(-1.5f, 4.6f)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y << " turned " << turn << " offset " << offset.x
                                        << "," << offset.y);
        auto world = quietWorld(screen);
        Camera& camera = addCamera(*world, {0.4f, 27.5f, -10.0f}, 6.0f);
        camera.object().transform().setEulerAngles({0.0f, 0.0f, turn});
        camera.setViewOffset(offset);
        // The two outer corners, the middle and two points off the diagonal, where swapped axes
        // would show.
        for (glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(screen) * 0.5f, glm::vec2(screen), glm::vec2(37, 901),
                                glm::vec2(screen.x - 3, 12)}) {
          // The second argument picks the depth of the plane on which the scene point lies.
          const glm::vec3 scene = camera.screenToWorld(pixel, 2.0f);
          EXPECT_NEAR(scene.z, 2.0f, 1e-4f);
          expectNear(camera.worldToScreen(scene), pixel, 2e-3f);
        }
      }
    }
  }
}

TEST(Camera, AViewOffsetShiftsThePictureAlongTheCamerasOwnAxes) {
  auto world = quietWorld({1080, 1920});
  Camera& camera = addCamera(*world, {1.0f, 3.0f, -10.0f});
  camera.setViewOffset({0.0f, 4.0f});
  // the middle of the screen shows the point 4 above the camera, the camera's
  // own place sits 4 / 5 of half the screen lower
  expectNear(camera.worldToScreen({1.0f, 7.0f, 0.0f}), {540.0f, 960.0f}, 1e-3f);
  // 4 / 5 of the 960 pixels in half the screen is 768, so the camera's own place appears at y =
  // 192.
  expectNear(camera.worldToScreen({1.0f, 3.0f, 0.0f}), {540.0f, 960.0f - 4.0f / 5.0f * 960.0f}, 1e-3f);
  const glm::vec3 middle = camera.screenToWorld({540.0f, 960.0f});
  EXPECT_NEAR(middle.x, 1.0f, 1e-5f);
  EXPECT_NEAR(middle.y, 7.0f, 1e-5f);

  // turned a quarter to the left, the camera's up is the scene's -x
  camera.object().transform().setEulerAngles({0.0f, 0.0f, 90.0f});
  // The offset of 4 now points along -x, so the middle of the screen shows x = 1 - 4 = -3.
  expectNear(camera.worldToScreen({-3.0f, 3.0f, 0.0f}), {540.0f, 960.0f}, 1e-3f);

  // the offset moves the picture, never the object
  EXPECT_EQ(camera.object().transform().position(), glm::vec3(1.0f, 3.0f, -10.0f));
}

TEST(Camera, FollowsItsObject) {
  auto world = quietWorld({1080, 1920});
  Camera& camera = addCamera(*world, {0.0f, 3.0f, -10.0f});
  const glm::vec3 touched = camera.screenToWorld({540.0f, 960.0f});
  EXPECT_NEAR(touched.x, 0.0f, 1e-5f);
  EXPECT_NEAR(touched.y, 3.0f, 1e-5f);
  // Without a depth argument the point lies on the plane z = 0.
  EXPECT_EQ(touched.z, 0.0f);

  camera.object().transform().setPosition({0.0f, 53.2f, -10.0f});  // the climb's last camera height
  // No step is needed: the conversion reads the object's place at the moment of the call.
  EXPECT_NEAR(camera.screenToWorld({540.0f, 960.0f}).y, 53.2f, 1e-4f);
  // The point is now 50.2 units below the camera and lands far below the screen. Pixels outside
  // the screen are returned as they are, not clamped to its edge.
  expectNear(camera.worldToScreen({0.0f, 3.0f, 0.0f}), {540.0f, 960.0f - 50.2f / 5.0f * 960.0f}, 1e-2f);

  // a wider view makes the same touch land farther out
  camera.setSize(10.0f);
  // The top edge is now 10 above the camera, 53.2 + 10 = 63.2.
  EXPECT_NEAR(camera.screenToWorld({1080.0f, 1920.0f}).y, 63.2f, 1e-4f);
}

TEST(Camera, MainIsTheTaggedOneElseTheFirstSwitchedOn) {
  auto world = quietWorld();
  EXPECT_EQ(Camera::main(*world), nullptr);

  Camera& first = addCamera(*world, {0, 0, -10});
  Camera& second = addCamera(*world, {0, 0, -10});
  // With no tagged camera, the one created first wins.
  EXPECT_EQ(Camera::main(*world), &first);

  Camera& tagged = addCamera(*world, {0, 0, -10}, 5.0f, "MainCamera");
  // The tag beats creation order, though this camera came last.
  EXPECT_EQ(Camera::main(*world), &tagged);

  tagged.object().setActive(false);
  // A tagged camera on an inactive object no longer counts, and the choice falls back to the order
  // of creation.
  EXPECT_EQ(Camera::main(*world), &first);
  first.setEnabled(false);
  EXPECT_EQ(Camera::main(*world), &second);
  // Gone at once, without a step. The two cameras left are both off, one by its component and one
  // by its object, so there is no main camera.
  world->destroyNow(second.object());
  EXPECT_EQ(Camera::main(*world), nullptr);
}

}  // namespace
}  // namespace fx_test
