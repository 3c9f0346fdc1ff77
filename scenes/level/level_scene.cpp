#include "scenes/level/level_scene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/camera.h"
#include "engine/fx/camera_shaker.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/audio/side_pan.h"
#include "game/enemies/boss_ai.h"
#include "game/enemies/enemy_attck.h"
#include "game/enemies/enemy_health_script.h"
#include "game/enemies/enemy_manager.h"
#include "game/enemies/enemy_self_destruction.h"
#include "game/enemies/health_bar.h"
#include "game/enemies/left_attack.h"
#include "game/enemies/right_attack.h"
#include "game/menus/go_play.h"
#include "game/run/move_upwards.h"
#include "game/weapons/shoot.h"
#include "scenes/common/fade_panel.h"
#include "scenes/common/palette.h"
#include "scenes/common/world_objects.h"
#include "scenes/effects/effect_templates.h"
#include "scenes/level/level_audio.h"
#include "scenes/level/level_cannon.h"
#include "scenes/level/level_floors.h"
#include "scenes/level/level_hud.h"
#include "scenes/level/level_layout.h"
#include "scenes/level/level_look.h"
#include "scenes/level/level_over_look.h"
#include "scenes/level/level_pause.h"
#include "scenes/level/level_player_ui.h"
#include "scenes/level/level_score_hud.h"
#include "scenes/level/level_sky.h"
#include "scenes/level/level_won_screen.h"

namespace scenes {

using namespace scenes::level;

namespace {

// ----- the tower -----

/// How far (units) a floor section rattles sideways after misses, and for how long.
constexpr float kSectionShake = 0.18f;
constexpr float kSectionShakeSeconds = 0.45f;

void buildFloor(engine::World& world, const game::LevelRow& row, const LevelLook& look, int floor) {
  const float top = floorTop(floor);
  const float slabWidth = kTowerHalfWidth - kShaftHalfWidth;
  const float slabCentreX = kShaftHalfWidth + slabWidth / 2.0f;
  const glm::vec2 slabSize{slabWidth, kSlabThickness};
  for (int side : {-1, 1}) {
    // The slab enemies stand on. From floor 2 on it is a floor section: its
    // name carries the floor number less one, and it shakes after misses.
    const bool section = floor >= 2;
    std::string name = section ? "Floor" + std::to_string(floor - 1) + (side < 0 ? "Left" : "Right")
                               : std::string(side < 0 ? "GroundLeft" : "GroundRight");
    engine::Object& slab = makeBlock(world, {.name = name,
                                             .tag = section ? "floors" : "tower",
                                             .position = {side * slabCentreX, top - kSlabThickness / 2, 0},
                                             .size = slabSize,
                                             .color = look.floor,
                                             .picture = "floor",
                                             .drawOrder = 1,
                                             .solid = true});
    if (section) {
      engine::AnimatorDef shake;
      shake.state("Still");
      // a rattle sideways while the slab sags, then it settles back
      const glm::vec3 rest{side * slabCentreX, top - kSlabThickness / 2, 0};
      shake.state("Moved").clip(engine::ClipDef{}.position({{0.0f, rest},
                                                            {0.06f, rest + glm::vec3(kSectionShake, -0.1f, 0)},
                                                            {0.12f, rest + glm::vec3(-kSectionShake, -0.2f, 0)},
                                                            {0.18f, rest + glm::vec3(kSectionShake, -0.25f, 0)},
                                                            {0.24f, rest + glm::vec3(-kSectionShake, -0.2f, 0)},
                                                            {0.30f, rest + glm::vec3(kSectionShake / 2, -0.1f, 0)},
                                                            {kSectionShakeSeconds, rest}}));
      shake.transition("Still", "Moved").onTrigger("moveFloor");
      shake.transition("Moved", "Still").onClipEnd();
      slab.addComponent<engine::Animator>(std::move(shake));
    }
  }
  // The outer walls of this storey: a shot that passes over the enemies ends here.
  const float storey = floor == row.topFloor ? kTopFloorHeadroom : floorTop(floor + 1) - top;
  for (int side : {-1, 1})
    makeBlock(world, {.name = "Wall",
                      .tag = "tower",
                      .position = {side * (kTowerHalfWidth + kWallThickness / 2), top + storey / 2 - kSlabThickness, 0},
                      .size = {kWallThickness, storey + kSlabThickness},
                      .color = look.wall,
                      .picture = "tower",
                      .solid = true});
}

void buildRoof(engine::World& world, const game::LevelRow& row, const LevelLook& look) {
  const float roof = floorTop(row.topFloor) + kTopFloorHeadroom;
  makeBlock(world, {.name = "Roof",
                    .tag = "tower",
                    .position = {0, roof + kSlabThickness / 2, 0},
                    .size = {2 * (kTowerHalfWidth + kWallThickness), kSlabThickness},
                    .color = look.wall,
                    .picture = "tower",
                    .solid = true});
}

// ----- enemies and boss -----

engine::AnimatorDef healthBarFade() {
  engine::AnimatorDef fade;
  fade.state("Shown");
  fade.state("Dead").clip(engine::ClipDef{}.alpha("HealthFront", {{0, 1.0f}, {0.6f, 0.0f}}));
  fade.transition("Shown", "Dead").onTrigger("deadBar");
  return fade;
}

void buildHealthBar(engine::World& world, engine::Object& owner,
                    const std::shared_ptr<const engine::AnimatorPlan>& fade) {
  // The bar's own scale is set every frame (a very small one), so its
  // pictures are drawn large in its local units.
  engine::Object& bar = makeMarker(world, "HealthBar", &owner, {0, kEnemySize.y * 0.75f, 0});
  engine::Object& back = makeBlock(
      world, {.name = "HealthBack", .size = {120, 14}, .color = palette::kHealthBack, .drawOrder = 5, .parent = &bar});
  (void)back;
  engine::Object& front = makeBlock(
      world,
      {.name = "HealthFront", .size = {116, 10}, .color = palette::kHealthFront, .drawOrder = 6, .parent = &bar});
  bar.addComponent<engine::Animator>(fade);
  auto& healthBar = bar.addComponent<game::HealthBar>();
  healthBar.foreGroundImage = front.getComponent<engine::ShapeRenderer>()->refAs<engine::ShapeRenderer>();
}

// The enemy's look is a child of its body, so its animations (a breathing
// squash, a waddle, a flash) never resize or turn the physics body.
constexpr const char* kEnemyLook = "Look";

/// A dead enemy darkens at once and is gone a moment after its blast has
/// thrown it: the body leaves the picture before it could come to rest
/// under the floor above. Held colours, so its picture is not tinted anew
/// every frame.
constexpr float kDeadDarkSeconds = 0.25f;
constexpr float kDeadGoneSeconds = 1.5f;
constexpr glm::vec4 kDeadColour{0.3f, 0.3f, 0.3f, 1.0f};

engine::AnimatorDef enemyAnimations(glm::vec4 colour) {
  engine::AnimatorDef def;
  def.floatParam("moveSpeed");
  def.state("Idle").clip(
      engine::ClipDef{}.scale(kEnemyLook, {{0, {1, 1, 1}}, {0.6f, {1.04f, 0.96f, 1}}, {1.2f, {1, 1, 1}}}).loop());
  def.state("Walk").clip(
      engine::ClipDef{}.rotationZ(kEnemyLook, {{0, 0.0f}, {0.15f, 6.0f}, {0.45f, -6.0f}, {0.6f, 0.0f}}).loop());
  def.state("Hit").clip(engine::ClipDef{}.color(kEnemyLook, {{0, {1, 0.4f, 0.4f, 1}}, {0.25f, colour}}));
  def.state("Attack").clip(engine::ClipDef{}
                               .scale(kEnemyLook, {{0, {1, 1, 1}}, {0.2f, {1.3f, 1.3f, 1}}, {0.5f, {1, 1, 1}}})
                               .event(0.1f, "Jump"));
  def.state("Dead").clip(engine::ClipDef{}.color(kEnemyLook, {{0, colour},
                                                              {kDeadDarkSeconds, kDeadColour},
                                                              {kDeadGoneSeconds, kDeadColour},
                                                              {kDeadGoneSeconds, glm::vec4(0.0f)}}));
  def.transition("Idle", "Walk").whenGreater("moveSpeed", 0.5f);
  def.transition("Walk", "Idle").whenLess("moveSpeed", 0.5f);
  // The death restarts its trigger every frame until the body is removed:
  // from the living states only, so the darkening and the fade play through.
  for (const char* living : {"Idle", "Walk", "Hit", "Attack"}) def.transition(living, "Dead").onTrigger("IsDead");
  def.transition("Idle", "Hit").onTrigger("GetHit");
  def.transition("Walk", "Hit").onTrigger("GetHit");
  def.transition("Hit", "Idle").onClipEnd();
  def.transition("Idle", "Attack").onTrigger("Attack");
  def.transition("Walk", "Attack").onTrigger("Attack");
  def.transition("Attack", "Idle").onClipEnd();
  return def;
}

/// Where an enemy starts: on its floor at x, and never within attack range,
/// neither of its own floor nor of the floor numbers after it under which it
/// can still be the target (lastFloorNumberMeasured). Where a range reaches
/// further than the tower is wide (floor 28 right, 29 left, and the next
/// floor number's range on the top floor of Level3 to Level18) the enemy
/// stands back in the depth, which the picture and the shots ignore but the
/// distance to the player counts.
glm::vec3 enemyStart(const game::LevelRow& row, int floor, int side, float x) {
  glm::vec3 start{x, floorTop(floor) + kEnemySize.y / 2, 0};
  float limit = 0.0f;
  for (int floorNum = floor; floorNum <= lastFloorNumberMeasured(row, floor); ++floorNum)
    limit = std::max(limit, game::EnemyAttck::RangeLimit(floorNum, side < 0));
  const float reach = limit + kOutOfRangeMargin;
  const float distance = glm::distance(start, kPlayerPosition);
  if (distance <= reach) start.z = std::sqrt(reach * reach - distance * distance);
  return start;
}

/// Every enemy of a level moves and every bar fades the same way: their
/// animators share one plan each.
struct EnemyAnimations {
  std::shared_ptr<const engine::AnimatorPlan> enemy;
  std::shared_ptr<const engine::AnimatorPlan> healthBar;
};

void buildEnemy(engine::World& world, const game::LevelRow& row, const LevelLook& look,
                const EnemyAnimations& animations, int floor, int side, float x) {
  const std::string name = "Cactus" + std::to_string(floor) + (side < 0 ? "left" : "right");
  engine::Object& enemy = world.createObject(name);
  enemy.setTag("Enemy");
  enemy.transform().setPosition(enemyStart(row, floor, side, x));
  enemy.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = kEnemyBodySize});
  enemy.addComponent<engine::Rigidbody>(engine::RigidbodyDef{.freezeRotation = true});
  makeBlock(world, {.name = kEnemyLook,
                    .size = kEnemySize,
                    .color = look.enemy,
                    .picture = "enemy",
                    .drawOrder = 3,
                    .parent = &enemy});
  enemy.addComponent<engine::Animator>(animations.enemy);
  enemy.addComponent<game::EnemyHealthScript>();
  enemy.addComponent<engine::AudioSource>(engine::AudioSourceDef{.pan = game::sidePan(side)});
  auto& behaviour = enemy.addComponent<game::EnemyAttck>();
  behaviour.smashSound = "smashSound";
  behaviour.jump_sound = "jump_sound";
  buildHealthBar(world, enemy, animations.healthBar);
}

void buildEnemies(engine::World& world, const game::LevelRow& row, const LevelLook& look) {
  const EnemyAnimations animations{engine::AnimatorPlan::make(enemyAnimations(look.enemy)),
                                   engine::AnimatorPlan::make(healthBarFade())};
  for (int floor = 1; floor < row.topFloor; ++floor)
    for (int side : {-1, 1}) buildEnemy(world, row, look, animations, floor, side, side * kEnemyStartX);
  const int perSide = topFloorEnemies(row) / 2;
  for (int side : {-1, 1})
    for (int i = 0; i < perSide; ++i)
      buildEnemy(world, row, look, animations, row.topFloor, side,
                 side * (kEnemyStartX + static_cast<float>(i) * kEnemyQueueSpacing));
}

void buildBoss(engine::World& world, const game::LevelRow& row, const LevelLook& look, engine::Object& canon,
               BossObjects& boss) {
  const float top = floorTop(row.topFloor);
  for (int side : {-1, 1}) {
    const float ledgeWidth = kTowerHalfWidth - kBossLedgeInnerX;
    makeBlock(world,
              {.name = "BossLedge",
               .tag = "tower",
               .position = {side * (kBossLedgeInnerX + ledgeWidth / 2), top + kBossLedgeHeight - kSlabThickness / 2, 0},
               .size = {ledgeWidth, kSlabThickness},
               .color = look.floor,
               .picture = "floor",
               .drawOrder = 1,
               .solid = true});
    engine::Object& half = makeBlock(world, {.name = side < 0 ? "boss_left" : "boss_right",
                                             .tag = "boss",
                                             .position = {side * kBossX, top + kBossLedgeHeight + kBossSize.y / 2, 0},
                                             .size = kBossSize,
                                             .color = glm::vec4(1.0f),  // the picture's own colours
                                             .picture = "boss",
                                             .drawOrder = 3,
                                             // it turns in depth to face the player
                                             .facesCamera = true,
                                             .solid = true});
    half.addComponent<engine::Rigidbody>(engine::RigidbodyDef{.freezeRotation = true});
    auto& ai = half.addComponent<game::BossAI>();
    ai.bossRB = half.getComponent<engine::Rigidbody>()->refAs<engine::Rigidbody>();
    ai.shoot = canon.getComponent<game::Shoot>()->refAs<game::Shoot>();
    (side < 0 ? boss.left : boss.right) = half.ref();

    // The half turns to face the player every frame on the boss floor, so the
    // muzzle's turn is set relative to that: its forward axis then points
    // down at the platform's side of the floor, and a ray of 20 units reaches it.
    engine::Object* player = world.findWithTag("Player");
    const glm::vec3 at = half.transform().position();
    if (player) half.transform().lookAt(player->transform().position());
    engine::Object& muzzle = world.createObject("GunEndPoint", &half);
    muzzle.transform().setPosition(at + glm::vec3(-side * kBossSize.x / 2, 0, 0));
    const glm::vec3 platformSide{-side * 0.4f, top + kPlatformSize.y / 2, 0};
    muzzle.transform().lookAt(platformSide);
    half.transform().setRotation({1, 0, 0, 0});

    half.addComponent<engine::AudioSource>(engine::AudioSourceDef{.pan = game::sidePan(side)});
    auto fillLaser = [&](game::BossHalfAttack& laser) {
      laser.gunEndPoint = muzzle.ref();
      laser.laserSound = "bosslaser";
      laser.laserBeaam = effectTemplate(world.templates(), "Effects/Beam/Red");
      laser.impactEffectBoss = effectTemplate(world.templates(), "Effects/Impact/Red");
      laser.explosionHit = effectTemplate(world.templates(), "Effects/Explosion");
      if (player) laser.Player = player->ref();
    };
    if (side < 0)
      fillLaser(half.addComponent<game::LeftAttack>());
    else
      fillLaser(half.addComponent<game::RightAttack>());
  }
}

// ----- camera, base, player -----

engine::Object& buildCamera(engine::World& world, const LevelLook& look) {
  engine::Object& camera = world.createObject("Main Camera");
  camera.setTag("MainCamera");
  camera.transform().setPosition({0, kCameraStartHeight, -10});
  camera.addComponent<engine::Camera>(
      engine::CameraDef{.size = kCameraSize, .background = look.inside, .viewOffset = kCameraViewOffset});
  camera.addComponent<engine::CameraShaker>();
  return camera;
}

void buildGround(engine::World& world, const LevelLook& look) {
  // the earth the tower stands on fills the screen below the ground floor
  constexpr float kGroundDepth = 12.0f;
  constexpr float kGroundShade = 0.45f;
  makeBlock(world, {.name = "Ground",
                    .tag = "tower",
                    .position = {0, -kSlabThickness - kGroundDepth / 2, 0},
                    .size = {2 * (kTowerHalfWidth + kWallThickness) + 6.0f, kGroundDepth},
                    // the tower's tiles, darker: earth under the walls' stone
                    .color = glm::vec4(glm::vec3(look.wall) * kGroundShade, 1.0f),
                    .picture = "tower",
                    .solid = true});
}

void buildBase(engine::World& world) {
  // The base: a thin slice at the very middle of the ground floor. An enemy
  // that gets there has walked past the launcher's reach on its way in, so a
  // base hit (which pushes it on) is rare and never the first thing to happen.
  engine::Object& base = world.createObject("Base");
  base.transform().setPosition({0, 0.5f, 0});
  base.addComponent<engine::BoxCollider>(engine::BoxColliderDef{.size = {0.1f, 1.0f}, .isTrigger = true});
  base.addComponent<game::enemySelfDestruction>();

  engine::Object& player = world.createObject("Player");
  player.setTag("Player");
  player.transform().setPosition(kPlayerPosition);
}

}  // namespace

void buildLevel(engine::World& world, int level) {
  const game::LevelRow& row = game::kLevelCatalogue.at(static_cast<std::size_t>(level - 1));

  const LevelLook& look = levelLook(level);

  engine::Object& camera = buildCamera(world, look);
  for (int floor = 1; floor <= row.topFloor; ++floor) buildFloor(world, row, look, floor);
  buildFloorPathway(world);
  buildStairs(world, level, look.floor);
  buildRoof(world, row, look);
  buildSky(world, row, look, camera);
  buildGround(world, look);
  buildBase(world);

  CannonObjects cannon = buildCannon(world);
  HudObjects hud = buildLevelHud(world, level);
  buildLevelScoreHud(world, *hud.canvas, camera);

  buildEnemies(world, row, look);
  BossObjects boss;
  if (isBossLevel(level)) buildBoss(world, row, look, *cannon.canon, boss);
  wireCannon(world, cannon, hud, boss);

  // the fade panel last among the screens: it draws over everything
  game::GoPlay& fader = buildFadePanel(world);
  const PlayerUiObjects playerUi = buildLevelPlayerUi(world, *hud.canvas);
  wireLevelPlayerUi(playerUi, *world.findWithTag("Player"), *cannon.canon, fader.refAs<game::GoPlay>());
  // the music object first: the won screen turns down the one it finds
  engine::Ref<game::audioManager> sounds = buildLevelAudioWithMusic(world);
  buildLevelResults(world, {.canvas = hud.canvas,
                            .camera = &camera,
                            .canon = cannon.canon,
                            .player = world.findWithTag("Player"),
                            .fader = fader.refAs<game::GoPlay>()});
  buildLevelPause(world, *hud.canvas, fader.refAs<game::GoPlay>(),
                  cannon.canon->getComponent<game::Shoot>()->refAs<game::Shoot>());
  bindLevelButtonClicks(world, sounds);
  // The game-over screen dims everything on the canvas, the score badge and
  // the pause button built after it included: it moves to the canvas's end.
  playerUi.gameOverScreen->setParent(nullptr);
  playerUi.gameOverScreen->setParent(hud.canvas);
  auto& over = world.createObject("LevelOverLook").addComponent<LevelOverLook>();
  over.pauseButton = world.find("PauseButton")->ref();
  over.gameOverScreen = playerUi.gameOverScreen->ref();
  over.hudBand = world.find("HudBand")->ref();

  auto& climb = cannon.platform->addComponent<game::MoveUpwards>();
  climb.turrent = cannon.turret->ref();
  climb.cam = camera.ref();
  climb.HeartPosition_Transform = cannon.heartMarker->ref();
  climb.FloorTxt = hud.floorText->getComponent<engine::Animator>()->refAs<engine::Animator>();
}

}  // namespace scenes
