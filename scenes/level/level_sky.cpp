#include "scenes/level/level_sky.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "scenes/common/world_objects.h"
#include "scenes/level/level_layout.h"

namespace scenes::level {

namespace {

/// The parapet along the roof, over the roof's slab.
constexpr float kParapetHeight = 0.9f;
/// The sky reaches this high over the roof: more than the view shows over
/// the top floor's roof (about 9 units), with the camera's shakes.
constexpr float kSkyHeight = 10.0f;
/// Wider than the view (12.8 units at 9:16), so a shake never shows its side.
constexpr float kSkyWidth = 15.0f;
/// The far skyline peeks over the parapet; its foot stays behind it.
constexpr float kSkylineHeight = 1.6f;
constexpr float kSkylineFollow = 0.6f;
/// Clouds lag less than the skyline: they are nearer.
constexpr float kCloudFollow = 0.35f;
/// How far a layer may sink under its place: the parapet hides that much.
constexpr float kSkylineDeepest = 0.6f;

struct CloudDef {
  glm::vec2 at;  // over the roof's slab, x from the middle
  float width;
};
// A few clouds, high and low, none over the middle where the boss's beams cross.
constexpr CloudDef kClouds[] = {
    {{-4.2f, 3.2f}, 2.6f}, {{3.6f, 4.6f}, 3.0f}, {{-1.4f, 6.6f}, 2.2f}, {{4.6f, 7.6f}, 1.8f}, {{-4.8f, 8.6f}, 2.0f}};
/// The file is twice as wide as high.
constexpr float kCloudAspect = 0.5f;

engine::Object& layer(engine::World& world, const char* name, glm::vec3 at, engine::Object& camera, float follow,
                      float deepest, float restCameraHeight) {
  engine::Object& holder = makeMarker(world, name, nullptr, at);
  auto& parallax = holder.addComponent<SkyParallax>();
  parallax.camera = camera.ref();
  parallax.follow = follow;
  parallax.deepest = deepest;
  parallax.restCameraHeight = restCameraHeight;
  return holder;
}

}  // namespace

void SkyParallax::onStart() { rest_ = transform().position(); }

void SkyParallax::onLateUpdate() {
  const engine::Object* view = camera.get();
  if (!view) return;
  const float lag = std::max(follow * (view->transform().position().y - restCameraHeight), -deepest);
  transform().setPosition(rest_ + glm::vec3(0.0f, lag, 0.0f));
}

void buildSky(engine::World& world, const game::LevelRow& row, const LevelLook& look, engine::Object& camera) {
  const float roof = floorTop(row.topFloor) + kTopFloorHeadroom + kSlabThickness;
  const float width = 2 * (kTowerHalfWidth + kWallThickness);
  // the camera's height once it has reached the top floor
  const float restCamera = floorTop(row.topFloor) + kCameraRiseOverFloor;

  makeBlock(world, {.name = "Parapet",
                    .tag = "tower",
                    .position = {0, roof + kParapetHeight / 2, 0},
                    .size = {width, kParapetHeight},
                    .color = look.wall,
                    .picture = "roof",
                    .drawOrder = -1});
  // the sky starts under the parapet's crenels, so none of the inside shows between them
  makeBlock(world, {.name = "Sky",
                    .position = {0, roof + kSkyHeight / 2, 0},
                    .size = {kSkyWidth, kSkyHeight},
                    .color = look.sky,
                    .picture = "skyGlow",
                    .drawOrder = -4});
  engine::Object& skyline = layer(world, "Skyline", {0, roof + kParapetHeight - kSkylineDeepest, 0}, camera,
                                  kSkylineFollow, kSkylineDeepest, restCamera);
  makeBlock(world, {.name = "SkylineTowers",
                    .position = {0, kSkylineHeight / 2, 0},
                    .size = {kSkyWidth, kSkylineHeight},
                    .color = look.skyline,
                    .picture = "skyline",
                    .drawOrder = -3,
                    .parent = &skyline});
  // the lowest cloud stays over the parapet when its layer sinks its deepest
  const float cloudsDeepest = kClouds[0].at.y - kParapetHeight - kClouds[0].width * kCloudAspect;
  engine::Object& clouds = layer(world, "Clouds", {0, roof, 0}, camera, kCloudFollow, cloudsDeepest, restCamera);
  for (const CloudDef& cloud : kClouds)
    makeBlock(world, {.name = "Cloud",
                      .position = {cloud.at.x, cloud.at.y, 0},
                      .size = {cloud.width, cloud.width * kCloudAspect},
                      .color = look.cloud,
                      .picture = "cloud",
                      .drawOrder = -2,
                      .parent = &clouds});
}

}  // namespace scenes::level
