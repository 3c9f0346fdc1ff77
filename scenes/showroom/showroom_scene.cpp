#include "scenes/showroom/showroom_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/fx/camera.h"
#include "engine/fx/camera_shaker.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_effect.h"
#include "engine/physics/collider.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_rect.h"
#include "game/enemies/player_health.h"
#include "game/menus/go_play.h"
#include "game/weapons/ammo_manager_script.h"
#include "game/weapons/attach_weapon.h"
#include "game/weapons/camera_mode.h"
#include "game/weapons/color_changer.h"
#include "game/weapons/control.h"
#include "game/weapons/explosion_script.h"
#include "game/weapons/gun.h"
#include "game/weapons/lasers.h"
#include "game/weapons/look_camera.h"
#include "game/weapons/mashine_gun_lase.h"
#include "game/weapons/position_noise.h"
#include "game/weapons/rotate_gun.h"
#include "game/weapons/triple_laser_turrent.h"
#include "game/weapons/turn_along.h"
#include "scenes/common/fade_panel.h"
#include "scenes/common/palette.h"
#include "scenes/common/screen_sound.h"
#include "scenes/common/text_sizes.h"
#include "scenes/common/world_objects.h"
#include "scenes/effects/effect_templates.h"
#include "scenes/menus/menu_widgets.h"
#include "scenes/showroom/showroom_props.h"

namespace scenes {

using game::CameraMode;
using namespace scenes::showroom;

namespace {

// ----- the room: four stands stacked from top to bottom -----

// Half the height of the main view, and where it looks: the whole room fits
// between the title and help lines at the top and the panels at the foot.
constexpr float kRoomViewSize = 18.0f;
constexpr float kRoomViewHeight = 0.25f;
// The room's shell: shelves under the stands and a wall on each side, drawn
// only (shots and plates pass them by).
constexpr float kShelfHeights[] = {6.3f, 1.0f, -4.4f};
constexpr glm::vec2 kShelfSize{19.4f, 0.35f};
constexpr float kSideWallX = 9.7f;
constexpr glm::vec2 kSideWallSize{0.6f, 21.6f};
constexpr float kSideWallHeight = 1.7f;
// Every panel on the screen is opaque: nothing of the room shows through.
constexpr glm::vec4 kPanelColour = rgb(20, 22, 40);
// Every muzzle on the left wall aims into the room.
const glm::quat kAimRight = game::turnForwardAlong({1, 0, 0});

// Turret stand.
constexpr glm::vec3 kTurretAt{-7.8f, 11.0f, 0};
constexpr glm::vec3 kTripleAt{-7.8f, 8.0f, 0};
// Muzzles of the triple turret, above and below its middle one.
constexpr float kTripleMuzzleGap = 0.6f;
// The plate the single turret waits for crosses its line now and then.
constexpr glm::vec3 kPlateTop{0.0f, 12.0f, 0}, kPlateBottom{0.0f, 6.8f, 0};
// A round trip takes 2 * 5.2 / 2.5 = 4.16 s. The plate is 1.4 high, so it covers the single
// turret's line at y 11 while its centre is between 10.3 and 11.7, which is 0.56 s on the way down
// and again on the way up.
constexpr float kPlateSpeed = 2.5f;
// A second plate crosses only the triple turret's lines: beams show while it is in front.
constexpr glm::vec3 kSecondPlateTop{5.0f, 9.5f, 0}, kSecondPlateBottom{5.0f, 5.5f, 0};
// A round trip takes 2 * 4 / 1.6 = 5 s. At its highest the plate's upper edge is at 9.5 + 0.7 =
// 10.2, which keeps it below the single turret's line at y 11.
constexpr float kSecondPlateSpeed = 1.6f;
constexpr glm::vec2 kPlateSize{1.4f, 1.4f};
// Beams are drawn as long as the room is wide from the left wall.
constexpr float kTripleBeamLength = 13.5f;
// The single turret's beam is scaled down to 0.08 by the turret, so it is
// drawn 1 / 0.08 times as long in its own units to reach the first plate.
constexpr float kScaledBeamLength = 7.8f / game::mashineGunLase::kBeamScale;

// Beam swatches: one per laser colour, as thick as its saved upgrade makes it.
constexpr glm::vec3 kSwatchTop{8.2f, 6.0f, 0};
constexpr float kSwatchGap = 1.0f;
// drawn in the tiny units the upgrade scales work in (a scale of 0.005 shows 0.3 units)
constexpr glm::vec2 kSwatchSize{60.0f, 60.0f};
constexpr glm::vec3 kSwatchDesignedScale{0.005f, 0.005f, 0.01f};

// Smoke stand.
constexpr glm::vec3 kBlueSmokeAt{-5.0f, 2.2f, 0}, kGoldSmokeAt{5.0f, 2.2f, 0};
constexpr glm::vec3 kRotatingGunAt{0.0f, 3.5f, 0};

// Firing range.
constexpr glm::vec3 kPlayerAt{-6.5f, -2.5f, 0};
constexpr glm::vec3 kHandOffset{0.8f, 0.3f, 0};
constexpr glm::vec3 kHolsterOffset{-0.2f, -0.2f, 0};
constexpr float kHolsterTurn = 80.0f;
constexpr glm::vec3 kWallAt{8.2f, -2.5f, 0};
// The wall covers y -5 to 0. A straight shot from the hand at (-5.7, -2.2), tilted by GunRange's
// default 4 degrees, drifts about 0.95 over the 13.6 units to the wall's face, so it lands between
// roughly -3.15 and -1.25. A larger spread or a shorter wall needs this sum again.
constexpr glm::vec2 kWallSize{0.6f, 5.0f};
// The dummy walks across the line of fire, so some shots bleed it and the rest mark the wall.
constexpr glm::vec3 kDummyTop{3.5f, 0.0f, 0}, kDummyBottom{3.5f, -5.0f, 0};
// The hand is at y -2.5 + 0.3 = -2.2, and the dummy is 1.8 high, so a level shot from there meets
// it while its centre is between -3.1 and -1.3. That is 1.2 s of each pass, and a pass takes 5 /
// 1.5 = 3.3 s.
constexpr float kDummySpeed = 1.5f;
constexpr glm::vec2 kDummySize{1.0f, 1.8f};
// Seconds between two shots: a magazine of 30 empties in 4.5 s.
constexpr float kShotInterval = 0.15f;

// Blast stand.
constexpr glm::vec3 kVolumeAt{-3.0f, -7.2f, 0};
constexpr glm::vec2 kVolumeSize{2.6f, 2.6f};
// Enemies appear centred on this point and are 1.6 high, so their feet are at -7.2 - 0.8 = -8.0,
// exactly the top of BlastFloor. Change the height here, the floor or the enemy size together.
constexpr glm::vec3 kGateAt{8.5f, -7.2f, 0};
// A new enemy leaves the gate every 3 s and reaches the volume 4 s later.
constexpr float kWalkerInterval = 3.0f;
constexpr float kWalkerSpeed = -2.5f;

// Wobble of the main view: a gentle sway, not a shake.
constexpr glm::vec3 kWobblePower{0.8f, 0.8f, 0.0f};
constexpr float kWobbleSpeed = 0.6f;

// ----- templates -----

constexpr const char* kTurretBeam = "Showroom/TurretBeam";
constexpr const char* kTripleBeam = "Showroom/TripleBeam";
constexpr const char* kDecal = "Showroom/BulletHole";
constexpr const char* kBlood = "Showroom/Blood";

// The builder runs after this function has returned, so it captures length, width and colour by
// copy. The line lies along the object's own z axis and is not in world space, so it follows the
// position, rotation and scale of whatever the template is placed on. It narrows to 40% of its
// width and fades to an alpha of 0.3 at the far end.
engine::Template beam(std::string name, float length, float width, glm::vec4 color) {
  return {std::move(name), [=](engine::World&, engine::Object& root) {
            engine::LineRendererDef def;
            def.points = {{0, 0, 0}, {0, 0, length}};
            def.useWorldSpace = false;
            def.startWidth = width;
            def.endWidth = width * 0.4f;
            def.startColor = color;
            def.endColor = {color.r, color.g, color.b, 0.3f};
            def.drawOrder.order = 19;
            root.addComponent<engine::LineRenderer>(def);
          }};
}

// The turret beam stands for the whole set: if it is already registered, nothing is added again.
// This holds as long as the templates are all added here together, after the check.
void registerShowroomTemplates(engine::TemplateLibrary& library) {
  if (library.load(kTurretBeam)) return;
  // The length is 7.8 / 0.08 = 97.5 in the beam's own units. Scaled down, it runs from the muzzle
  // at x -7.0 to 0.8, past the near face of the first plate at -0.7.
  library.add(kTurretBeam, beam("TurretBeam", kScaledBeamLength, 0.14f, rgb(255, 70, 70)));
  // No scaling is allowed for here: 13.5 units from the muzzles at x -7.0 end at 6.5, beyond the
  // second plate, whose far side is at 5.7.
  library.add(kTripleBeam, beam("TripleBeam", kTripleBeamLength, 0.12f, rgb(90, 200, 255)));
  // a bullet hole: one dark dot that never moves nor fades
  library.add(kDecal, {"BulletHole", [](engine::World&, engine::Object& root) {
                         engine::ParticleEffectDef def;
                         def.burstCount = 1;
                         def.maxParticles = 1;
                         def.startSpeed = 0.0f;
                         def.startSize = 0.22f;
                         // Lifetime and duration are both raised this far, since either of them
                         // running out could end the mark early.
                         def.lifetime = 1.0e6f;
                         def.duration = 1.0e6f;
                         def.fadeOut = false;
                         def.startColor = rgb(30, 26, 24);
                         def.drawOrder.order = 9;
                         root.addComponent<engine::ParticleEffect>(def);
                       }});
  library.add(kBlood, {"Blood", [](engine::World&, engine::Object& root) {
                         engine::ParticleEffectDef def;
                         // The cap below equals the burst, so raise both together or the extra
                         // drops will not fit.
                         def.burstCount = 14;
                         def.maxParticles = 14;
                         def.startSpeed = 2.5f;
                         def.startSize = 0.18f;
                         def.lifetime = 0.7f;
                         def.duration = 0.7f;
                         def.spreadAngle = 70.0f;
                         def.gravity = 6.0f;
                         def.startColor = rgb(200, 20, 30);
                         def.drawOrder.order = 21;
                         root.addComponent<engine::ParticleEffect>(def);
                       }});
}

// ----- cameras -----

engine::Object& viewpoint(engine::World& world, const std::string& name, CameraMode::Mode mode, glm::vec3 at,
                          float size, bool shown) {
  engine::Object& camera = world.createObject(name);
  // the one shown is the main camera
  camera.setTag("MainCamera");
  camera.transform().setPosition(at);
  camera.addComponent<engine::Camera>(engine::CameraDef{.size = size, .background = palette::kSky});
  camera.addComponent<engine::CameraShaker>();
  camera.addComponent<CameraMode>().mode = mode;
  // Hidden views are built in full and then switched off, because buildCameras still needs their
  // CameraMode to connect it to the mode switch.
  camera.setActive(shown);
  return camera;
}

// One row per camera. The size is half the height seen: 16 around y 0 shows -16 to 16, which takes
// in the room from the blast floor at -8.4 to the top of the first plate at 12.7. The z of -10
// keeps the cameras off the plane z 0 where the props are.
struct ViewpointDef {
  const char* name;
  CameraMode::Mode mode;
  glm::vec3 at;
  float size;
};

// Escape shows the whole room, space the room from further off, the digits
// one stand each; the fifth is the free-look camera.
// A portrait view is narrow: each close-up is as wide as its stand needs.
const ViewpointDef kViewpoints[] = {
    {"MainView", CameraMode::Mode::main, {0, kRoomViewHeight, -10}, kRoomViewSize},
    {"OrbitView", CameraMode::Mode::orbit, {0, kRoomViewHeight, -10}, kRoomViewSize * 1.5f},
    {"TurretView", CameraMode::Mode::cam1, {-4.5f, 9.0f, -10}, 8.0f},
    {"SmokeView", CameraMode::Mode::cam2, {0, 4.0f, -10}, 10.0f},
    {"RangeView", CameraMode::Mode::cam3, {1.0f, -2.5f, -10}, 14.0f},
    {"BlastView", CameraMode::Mode::cam4, {1.5f, -7.0f, -10}, 12.0f},
    {"FreeLookView", CameraMode::Mode::cam5, {0, kRoomViewHeight, -10}, kRoomViewSize},
    // the digits past the stands close in on their details
    {"SwatchView", CameraMode::Mode::cam6, {7.0f, 4.0f, -10}, 5.0f},
    {"MarksmanView", CameraMode::Mode::cam7, {-5.0f, -2.5f, -10}, 5.0f},
    {"TargetView", CameraMode::Mode::cam8, {5.5f, -2.5f, -10}, 5.0f},
    {"GateView", CameraMode::Mode::cam9, {6.0f, -7.0f, -10}, 5.0f},
};

// Hands the main view's wobble from buildCameras to buildScreen, where the Wobble button needs it.
struct Views {
  engine::Ref<game::PositionNoise> wobble;
};

// Creates the mode switch first, then connects each camera from the table to it. A mode change is
// sent to all of the cameras, and each one's CameraMode gets the new mode to compare with its own.
// A new view therefore needs just a row in kViewpoints, unless it wants an extra component like
// the main and free-look views.
Views buildCameras(engine::World& world) {
  Views views;
  engine::Object& control = world.createObject("CameraControl");
  auto& modes = control.addComponent<game::Control>();
  for (const ViewpointDef& def : kViewpoints) {
    // the switch starts in the main mode without announcing it, so only that view starts shown
    engine::Object& camera = viewpoint(world, def.name, def.mode, def.at, def.size, def.mode == CameraMode::Mode::main);
    if (def.mode == CameraMode::Mode::main) {
      auto& noise = camera.addComponent<game::PositionNoise>();
      noise.power = kWobblePower;
      noise.speed = kWobbleSpeed;
      views.wobble = noise.refAs<game::PositionNoise>();
    }
    if (def.mode == CameraMode::Mode::cam5) camera.addComponent<game::LookCamera>();
    // The listener outlives this loop, so it holds a Ref by value instead of the local camera
    // reference. A camera that is gone by then gives null and is skipped.
    modes.onModeChangeEvent.add([ref = camera.getComponent<CameraMode>()->refAs<CameraMode>()](CameraMode::Mode m) {
      if (CameraMode* shown = ref.get()) shown->ChangeMode(m);
    });
  }
  return views;
}

// ----- stands -----

engine::Object& muzzleAt(engine::World& world, engine::Object& body, glm::vec3 local) {
  engine::Object& muzzle = makeMarker(world, "GunEndPoint", &body, local);
  // This is the world rotation, so the muzzle aims right whatever way its body is turned at this
  // moment. The range's gun needs the local one instead.
  muzzle.transform().setRotation(kAimRight);
  return muzzle;
}

/// A launcher's picture on a turret: the files face up, the turrets aim right.
void turretLook(engine::World& world, engine::Object& turret, const char* picture, float side) {
  engine::Object& look = makeBlock(world, {.name = "Look",
                                           .size = glm::vec2(side),
                                           .color = glm::vec4(1.0f),
                                           .picture = picture,
                                           .drawOrder = 2,
                                           .parent = &turret});
  look.transform().setLocalEulerAngles({0, 0, -90});
}

void buildRoom(engine::World& world) {
  for (float y : kShelfHeights)
    makeBlock(world, {.name = "Shelf",
                      .position = {0, y, 0},
                      .size = kShelfSize,
                      .color = palette::kFloorSlab,
                      .picture = "floor",
                      .drawOrder = -1});
  for (float side : {-1.0f, 1.0f})
    makeBlock(world, {.name = "SideWall",
                      .position = {side * kSideWallX, kSideWallHeight, 0},
                      .size = kSideWallSize,
                      .color = palette::kTowerWall,
                      .picture = "tower",
                      .drawOrder = -1});
}

void buildTurrets(engine::World& world) {
  // the turrets' own boxes are the bodies the components work on; their pictures hang under them
  constexpr glm::vec4 kUnseen{0.0f};
  engine::Object& single =
      makeBlock(world, {.name = "mashineGunLase", .position = kTurretAt, .size = {1.4f, 0.9f}, .color = kUnseen});
  turretLook(world, single, "launcherAtomic", 1.6f);
  auto& turret = single.addComponent<game::mashineGunLase>();
  turret.gunEndPoint = muzzleAt(world, single, {0.8f, 0, 0}).ref();
  turret.laserBeaaam = world.templates().load(kTurretBeam);
  turret.impactEffectOther = effectTemplate(world.templates(), "Effects/ImpactOther");

  engine::Object& triple =
      makeBlock(world, {.name = "TripleLaserTurrent", .position = kTripleAt, .size = {1.4f, 2.0f}, .color = kUnseen});
  turretLook(world, triple, "launcherTriple", 2.0f);
  auto& volley = triple.addComponent<game::TripleLaserTurrent>();
  volley.firePoint = muzzleAt(world, triple, {0.8f, kTripleMuzzleGap, 0}).ref();
  volley.firePoint1 = muzzleAt(world, triple, {0.8f, 0, 0}).ref();
  volley.firePoint2 = muzzleAt(world, triple, {0.8f, -kTripleMuzzleGap, 0}).ref();
  volley.missile = world.templates().load(kTripleBeam);
  volley.impactEffectOther = effectTemplate(world.templates(), "Effects/ImpactOther");

  struct Plate {
    const char* name;
    glm::vec3 top, bottom;
    float speed;
  };
  for (const Plate& p : {Plate{"TargetPlate", kPlateTop, kPlateBottom, kPlateSpeed},
                         Plate{"SecondPlate", kSecondPlateTop, kSecondPlateBottom, kSecondPlateSpeed}}) {
    engine::Object& plate = makeBlock(world, {.name = p.name,
                                              .position = p.top,
                                              .size = kPlateSize,
                                              .color = glm::vec4(1.0f),
                                              .picture = "target",
                                              .solid = true});
    auto& shuttle = plate.addComponent<Shuttle>();
    shuttle.from = p.top;
    shuttle.to = p.bottom;
    shuttle.speed = p.speed;
  }
}

// The swatches go into lasers.lasers in table order, so a row's place is its index there: red 0,
// golden 4. Reordering the table changes which beam belongs to which index. They hang one below
// the other at y 6, 5, 4, 3 and 2.
void buildBeamSwatches(engine::World& world) {
  struct Swatch {
    const char* name;
    glm::vec4 color;
  };
  const Swatch swatches[] = {{"Laser1Red", rgb(230, 40, 40)},
                             {"Laser2Green", rgb(60, 220, 80)},
                             {"Laser3Blue", rgb(60, 140, 255)},
                             {"Laser4Purple", rgb(170, 60, 230)},
                             {"Laser5Golden", rgb(250, 210, 40)}};
  engine::Object& holder = world.createObject("Lasers");
  auto& lasers = holder.addComponent<game::Lasers>();
  float y = kSwatchTop.y;
  for (const Swatch& swatch : swatches) {
    engine::Object& beam = makeBlock(world, {.name = swatch.name,
                                             .position = {kSwatchTop.x, y, 0},
                                             .size = kSwatchSize,
                                             .color = swatch.color,
                                             .drawOrder = 4});
    beam.transform().setLocalScale(kSwatchDesignedScale);
    lasers.lasers.push_back(beam.ref());
    y -= kSwatchGap;
  }
}

// Builds an endless column of smoke instead of a puff: there is no burst, just a steady flow. The
// object is turned so that its forward direction points up, which is the way the particles leave.
engine::Object& smoke(engine::World& world, const char* name, glm::vec3 at) {
  engine::Object& object = world.createObject(name);
  object.transform().setPosition(at);
  object.transform().setRotation(game::turnForwardAlong({0, 1, 0}));  // rising
  engine::ParticleEffectDef def;
  def.looping = true;
  def.burstCount = 0;
  def.emissionRate = 30.0f;
  // At 30 particles a second living 2.5 s, about 75 are alive at once. The cap has to stay above
  // that product, or the flow would stall whenever it is reached.
  def.maxParticles = 90;
  def.startSpeed = 1.4f;
  def.startSize = 0.7f;
  // A particle grows from 0.7 to 0.7 * 2.2 = 1.54 over its life, so the column widens as it rises.
  def.endSizeScale = 2.2f;
  def.lifetime = 2.5f;
  def.duration = 1.0f;
  def.spreadAngle = 40.0f;
  def.drawOrder.order = 8;
  object.addComponent<engine::ParticleEffect>(def);
  return object;
}

void buildSmokeStand(engine::World& world) {
  engine::Object& tinter = world.createObject("SmokeTint");
  auto& changer = tinter.addComponent<game::ColorChanger>();
  changer.smokeBlueish = smoke(world, "smokeBlueish", kBlueSmokeAt).ref();
  changer.smokeGoldish = smoke(world, "smokeGoldish", kGoldSmokeAt).ref();

  makeBlock(world, {.name = "Pedestal",
                    .position = kRotatingGunAt - glm::vec3(0, 0.9f, 0),
                    .size = {1.6f, 0.4f},
                    .color = palette::kPlatform,
                    .picture = "platform"});
  engine::Object& pivot = makeMarker(world, "RotatingGun", nullptr, kRotatingGunAt);
  makeBlock(world, {.name = "RotatingGunBarrel",
                    .position = {0.9f, 0, 0},
                    .size = {1.8f, 0.35f},
                    .color = palette::kLauncher,
                    .drawOrder = 4,
                    .parent = &pivot});
  pivot.addComponent<game::RotateGun>();
}

// Plain pointers to objects the world holds, meant for use while the room is being built. Anything
// that keeps one for longer takes a Ref, as buildScreen does for the player.
struct RangeObjects {
  engine::Object* player = nullptr;
  engine::Object* gun = nullptr;
};

RangeObjects buildRange(engine::World& world) {
  RangeObjects range;
  engine::Object& player = makeBlock(world, {.name = "Player",
                                             .tag = "Player",
                                             .position = kPlayerAt,
                                             .size = {2.0f, 2.0f},
                                             .color = glm::vec4(1.0f),
                                             .picture = "soldierBoy",
                                             .drawOrder = 3});
  range.player = &player;
  engine::Object& hand = makeMarker(world, "AttachPoint", &player, kHandOffset);

  // The gun hangs on the player's back until the mount puts it in the hand
  // (it is the player's child from the start, where the ammunition finds it).
  engine::Object& gun = makeBlock(world, {.name = "Gun",
                                          .position = kHolsterOffset,
                                          .size = {1.2f, 0.3f},
                                          .color = palette::kTurret,
                                          .drawOrder = 4,
                                          .parent = &player});
  gun.transform().setLocalEulerAngles({0, 0, kHolsterTurn});
  gun.addComponent<game::Gun>();
  range.gun = &gun;
  engine::Object& muzzle = makeMarker(world, "Muzzle", &gun, {0.7f, 0, 0});
  muzzle.transform().setLocalRotation(kAimRight);
  engine::Object& mount = world.createObject("WeaponMount");
  auto& attach = mount.addComponent<game::AttachWeapon>();
  attach.attachPoint = hand.ref();
  attach.Weapon = gun.ref();

  makeBlock(world, {.name = "RangeWall",
                    .tag = "LevelPart",
                    .position = kWallAt,
                    .size = kWallSize,
                    .color = palette::kTowerWall,
                    .picture = "tower",
                    .solid = true});
  engine::Object& dummy = makeBlock(world, {.name = "Dummy",
                                            .tag = "Dummie",
                                            .position = kDummyTop,
                                            .size = kDummySize,
                                            .color = glm::vec4(0.0f),  // its look below
                                            .drawOrder = 2,
                                            .solid = true});
  // the square picture as tall as the body: the straw figure fills its height
  makeBlock(world, {.name = "Look",
                    .size = glm::vec2(kDummySize.y),
                    .color = glm::vec4(1.0f),
                    .picture = "dummy",
                    .drawOrder = 2,
                    .parent = &dummy});
  auto& walk = dummy.addComponent<Shuttle>();
  walk.from = kDummyTop;
  walk.to = kDummyBottom;
  walk.speed = kDummySpeed;

  engine::Object& shooterObject = world.createObject("GunRange");
  auto& shooter = shooterObject.addComponent<GunRange>();
  shooter.muzzle = muzzle.ref();
  shooter.gun = gun.ref();
  shooter.interval = kShotInterval;
  shooter.decal = world.templates().load(kDecal);
  shooter.blood = world.templates().load(kBlood);
  return range;
}

void buildBlastStand(engine::World& world) {
  makeBlock(world, {.name = "BlastFloor",
                    .position = {2.5f, -8.2f, 0},
                    .size = {15.0f, 0.4f},
                    .color = palette::kFloorSlab,
                    .picture = "floor",
                    .solid = true});
  engine::Object& volume = makeBlock(world, {.name = "ExplosionVolume",
                                             .position = kVolumeAt,
                                             .size = kVolumeSize,
                                             .color = rgb(255, 140, 40, 90),
                                             .drawOrder = 2});
  volume.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = kVolumeSize, .isTrigger = true});
  volume.addComponent<game::ExplosionScript>().explosion = effectTemplate(world.templates(), "Effects/Explosion");
  engine::Object& gate = world.createObject("WalkerGate");
  gate.transform().setPosition(kGateAt);
  auto& walkers = gate.addComponent<WalkerGate>();
  walkers.interval = kWalkerInterval;
  walkers.velocity = kWalkerSpeed;
}

// ----- the screen -----

engine::Text& label(engine::World& world, engine::Object& parent, const std::string& name, const std::string& text,
                    glm::vec2 anchor, glm::vec2 size, glm::vec2 offset, int fontSize,
                    glm::vec4 color = palette::kText) {
  // Anchor and offset work together: {0.5, 1} with {0, -30} is the middle of the parent's top
  // edge, moved 30 down. The Text is returned so that callers can take a Ref to it or go on to its
  // object.
  engine::Object& object =
      engine::createUiObject(world, name, &parent, engine::UiRectDef::pinned(anchor, size, offset));
  return object.addComponent<engine::Text>(engine::TextDef{.text = text, .fontSize = fontSize, .color = color});
}

engine::Object& panel(engine::World& world, engine::Object& parent, const std::string& name, glm::vec2 anchor,
                      glm::vec2 size, glm::vec2 offset) {
  engine::Object& object =
      engine::createUiObject(world, name, &parent, engine::UiRectDef::pinned(anchor, size, offset));
  object.addComponent<engine::Image>(
      engine::ImageDef{.picture = "panel", .color = kPanelColour, .raycastTarget = false});
  return object;
}

// An ammunition panel: magazine over reserve.
void ammoPanel(engine::World& world, engine::Object& canvas, const std::string& name, const std::string& title,
               game::AmmoManagerScript& ammo, bool explosive) {
  // Both ammunition panels are pinned to the same spot in the bottom right corner, so they are
  // readable only while one of them is shown. The explosive flag decides which set of the
  // manager's fields receives the box and its two numbers.
  engine::Object& box = panel(world, canvas, name, {1, 0}, {380, 220}, {-30, 200});
  label(world, box, name + "Title", title, {0.5f, 1}, {360, 60}, {0, -10}, 36, palette::kAccent);
  engine::Object& magazine = label(world, box, name + "Magazine", "0", {0, 0}, {180, 120}, {10, 20}, 72).object();
  engine::Object& reserve = label(world, box, name + "Reserve", "0", {1, 0}, {180, 120}, {-10, 20}, 48).object();
  (explosive ? ammo.WeaponExplosiveAmmoUI : ammo.WeaponAmmoUI) = box.ref();
  (explosive ? ammo.ExplosivebulletsInMagazin : ammo.bulletsInMagazin) = magazine.ref();
  (explosive ? ammo.allExplosiveAmmo : ammo.allAmmo) = reserve.ref();
}

void buildScreen(engine::World& world, const RangeObjects& range, const Views& views) {
  engine::Object& canvas = world.createObject("ShowroomCanvas");
  canvas.addComponent<engine::Canvas>();
  label(world, canvas, "ShowroomTitle", "Showroom", {0.5f, 1}, {420, 90}, {0, -30}, 64, palette::kAccent).setBold(true);
  label(world, canvas, "ShowroomKeys",
        "Keys: Esc the room, Space from afar, 1-9 close views\n"
        "R reloads, U lifts the free view (5)\n"
        "Mouse: hold the right button and move to look round (5)\n"
        "Click or tap Back, Wobble and the rounds switch",
        {0.5f, 1}, {1000, 150}, {0, -118}, 30)
      .setShrinkToFit(true, kSmallestBodyText);

  engine::Ref<game::GoPlay> goPlay = buildFadePanel(world).refAs<game::GoPlay>();
  // the showroom has no sound component: its music and clicks are the scene's own
  addScreenMusic(world, "ShowroomMusic", "aClip_ShowroomMusic");
  addMenuButton(world, canvas, "BackButton", "Back", {150, 1840}, {240, 100}, [goPlay] {
    if (goPlay) goPlay->ReturnToMenu();
  }).onClick.add(addScreenClick(world, "aClip_BackButtonPress"));
  addMenuButton(world, canvas, "WobbleButton", "Wobble", {930, 1840}, {240, 100}, [wobble = views.wobble] {
    if (game::PositionNoise* noise = wobble.get()) noise->master(noise->master() == 0.0f ? 1.0f : 0.0f);
  }).onClick.add(addScreenClick(world, "aClip_OtherStuffButtonPress"));

  // ammunition
  engine::Object& manager = world.createObject("AmmoManager");
  manager.addComponent<engine::AudioSource>();
  auto& ammo = manager.addComponent<game::AmmoManagerScript>();
  ammo.player = range.player->ref();
  ammo.reloadAmmoClip = "reloadAmmoClip";
  ammoPanel(world, canvas, "WeaponAmmoUI", "Rounds", ammo, false);
  ammoPanel(world, canvas, "WeaponExplosiveAmmoUI", "Explosive", ammo, true);
  engine::Object& pack = panel(world, canvas, "BackPack", {1, 0}, {380, 150}, {-30, 30});
  ammo.AmountOfAmmoTxT =
      label(world, pack, "AmountOfAmmoTxT", "0", {0, 0.5f}, {180, 100}, {10, 0}, 44).refAs<engine::Text>();
  ammo.AmountOfExplosiveAmmoText =
      label(world, pack, "AmountOfExplosiveAmmoText", "0", {1, 0.5f}, {180, 100}, {-10, 0}, 44, palette::kAccent)
          .refAs<engine::Text>();

  engine::Object& toggleObject =
      engine::createUiObject(world, "BulletToggle", &canvas, engine::UiRectDef::pinned({0, 0}, {380, 100}, {30, 30}));
  toggleObject.addComponent<engine::Image>(engine::ImageDef{.picture = "button", .color = kPanelColour});
  auto& toggle = toggleObject.addComponent<engine::Toggle>(engine::ToggleDef{.isOn = true});
  engine::Object& check = engine::createUiObject(world, "BulletToggleCheck", &toggleObject,
                                                 engine::UiRectDef::pinned({0, 0.5f}, {60, 60}, {20, 0}));
  toggle.setCheckmark(
      &check.addComponent<engine::Image>(engine::ImageDef{.color = palette::kAccent, .raycastTarget = false}));
  label(world, toggleObject, "BulletToggleLabel", "Normal rounds", {1, 0.5f}, {280, 80}, {-10, 0}, 36);
  ammo.bulletToggel = toggle.refAs<engine::Toggle>();

  // the stand-in player's lives
  engine::Object& lives = panel(world, canvas, "LivesPanel", {0, 0}, {380, 110}, {30, 150});
  label(world, lives, "LivesLabel", "Lives", {0, 0.5f}, {200, 90}, {10, 0}, 40);
  auto& hearts = range.player->addComponent<game::PlayerHealth>();
  hearts.liveCountText = label(world, lives, "LivesCount", "4", {1, 0.5f}, {150, 90}, {-10, 0}, 56, palette::kAccent)
                             .refAs<engine::Text>();
}

}  // namespace

void buildShowroom(engine::World& world) {
  registerShowroomTemplates(world.templates());
  registerEffectTemplates(world.templates());
  world.createObject("KeepStoredHearts").addComponent<KeepStoredHearts>();
  const Views views = buildCameras(world);
  buildRoom(world);
  buildTurrets(world);
  buildBeamSwatches(world);
  buildSmokeStand(world);
  const RangeObjects range = buildRange(world);
  buildBlastStand(world);
  buildScreen(world, range, views);
}

}  // namespace scenes
