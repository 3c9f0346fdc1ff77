#include "scenes/level/level_cannon.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/fx/line_renderer.h"
#include "engine/physics/collider.h"
#include "engine/ui/text.h"
#include "game/enemies/enemy_manager.h"
#include "game/weapons/ripple_effect_script.h"
#include "game/weapons/shoot.h"
#include "scenes/common/palette.h"
#include "scenes/common/world_objects.h"
#include "scenes/effects/effect_templates.h"
#include "scenes/level/level_layout.h"

namespace scenes::level {

namespace {

/// Turns a muzzle so that its forward axis runs along the barrel (the
/// launcher's up axis), the way the shots leave it.
const glm::vec3 kMuzzleTurn{-90.0f, 0.0f, 0.0f};

// One swing passes through upright at its start, middle and end, leaning to +kSwingAmplitude at a
// quarter of the period and to the opposite side at three quarters. A period of 4 s, for example,
// would peak at 1 s and 3 s. First and last key are both 0, so the loop restarts without a jump;
// keep them equal when changing the curve.
engine::AnimatorDef swingAnimation() {
  engine::AnimatorDef def;
  def.boolParam("RotateMissile");
  def.state("Rest").clip(engine::ClipDef{}.rotationZ({{0, 0.0f}}));
  def.state("Swing").clip(engine::ClipDef{}
                              .rotationZ({{0, 0.0f},
                                          {kSwingPeriod / 4, kSwingAmplitude},
                                          {3 * kSwingPeriod / 4, -kSwingAmplitude},
                                          {kSwingPeriod, 0.0f}})
                              .loop());
  // There is no transition back to Rest, so clearing the flag later does not stop a swing that has
  // begun.
  def.transition("Rest", "Swing").onFlag("RotateMissile", true);
  return def;
}

/// A muzzle at a barrel's mouth: the shots' beams start there (the shot
/// itself runs along the whole barrel, see Shoot::fireMissile).
engine::Object& makeMuzzle(engine::World& world, engine::Object& model, glm::vec3 mouth) {
  engine::Object& muzzle = makeMarker(world, "GunEndPoint", &model, mouth);
  muzzle.transform().setLocalEulerAngles(kMuzzleTurn);
  return muzzle;
}

// The launchers are the weapon shop's pictures. In their files (100 units
// square, y down) the barrel turns about the hub at (50, 74), and its
// mouth is the top of the barrel.
constexpr glm::vec2 kLauncherHub{50.0f, 74.0f};
constexpr float kLauncherFile = 100.0f;

/// A point of a launcher's file, in the drawn picture's own units (y up, from its middle).
glm::vec3 launcherPoint(glm::vec2 file) {
  return {(file.x - kLauncherFile / 2) / kLauncherFile * kLauncherPictureSize,
          (kLauncherFile / 2 - file.y) / kLauncherFile * kLauncherPictureSize, 0.0f};
}

/// The whole launcher turns with its barrel about the hub, which is the cannon's pivot.
engine::Object& makeLauncherModel(engine::World& world, engine::Object& canon, const char* name, const char* picture) {
  return makeBlock(world, {.name = name,
                           .position = -launcherPoint(kLauncherHub),
                           .size = glm::vec2(kLauncherPictureSize),
                           .color = glm::vec4(1.0f),  // the picture's own colours
                           .picture = picture,
                           .drawOrder = 8,
                           .parent = &canon});
}

}  // namespace

CannonObjects buildCannon(engine::World& world) {
  CannonObjects cannon;
  engine::Object& platform = world.createObject("Platform");
  cannon.platform = &platform;
  // the deck hangs below the platform's origin, so the origin rides at floor level
  makeBlock(world, {.name = "PlatformDeck",
                    .tag = "Platform",
                    .position = {0, -kPlatformSize.y / 2, 0},
                    .size = kPlatformSize,
                    .color = palette::kPlatform,
                    .picture = "platform",
                    .drawOrder = 4,
                    .solid = true,
                    .parent = &platform});
  // An enemy that walks on past the middle of the platform runs into the launcher.
  engine::Object& launcherTrigger = makeMarker(world, "LauncherTrigger", &platform, {0, 0.6f, 0});
  launcherTrigger.addComponent<engine::BoxCollider>(
      engine::BoxColliderDef{.size = kLauncherTriggerSize, .isTrigger = true});
  launcherTrigger.addComponent<game::EnemyManager>();

  const char* characterNames[3] = {"SoldierBoy", "Cyborg", "ChanLee"};
  // the same figures the character shop sells, so the one chosen there is the one seen here
  const char* characterPictures[3] = {"soldierBoy", "cyborg", "chanLee"};
  for (int i = 0; i < 3; ++i)
    cannon.characters[i] = &makeBlock(world, {.name = characterNames[i],
                                              .position = {kHeroX, kHeroSize / 2, 0},
                                              .size = glm::vec2(kHeroSize),
                                              .color = glm::vec4(1.0f),
                                              .picture = characterPictures[i],
                                              // behind the launcher: its barrel shows where it aims all the way round
                                              .drawOrder = 7,
                                              .parent = &platform});

  engine::Object& turret = world.createObject("Turret");
  turret.transform().setPosition({0, kTurretHeight, 0});
  makeBlock(world, {.name = "TurretBody",
                    .position = {0, -kTurretHeight / 2, 0},
                    .size = {kTurretWidth, kTurretHeight},
                    .color = palette::kTurret,
                    .picture = "platform",
                    .drawOrder = 6,
                    .parent = &turret});
  cannon.turret = &turret;

  engine::Object& canon = makeMarker(world, "Canon", &turret, {0, kCannonPivotHeight - kTurretHeight, 0});
  canon.setTag("canon");
  canon.addComponent<engine::Animator>(swingAnimation());
  canon.addComponent<engine::LineRenderer>(engine::LineRendererDef{.points = {{0, 0, 0}, {0, 0, 30}},
                                                                   .useWorldSpace = false,
                                                                   .startColor = {1, 0.2f, 0.2f, 0.6f},
                                                                   .endColor = {1, 0.2f, 0.2f, 0.0f}});
  canon.addComponent<engine::AudioSource>(engine::AudioSourceDef{.volume = 0.9f});
  canon.addComponent<game::Shoot>();
  cannon.canon = &canon;

  // the muzzles at the mouths of the barrels in the pictures
  cannon.atomic = &makeLauncherModel(world, canon, "AtomicLauncher", "launcherAtomic");
  cannon.muzzles[0] = &makeMuzzle(world, *cannon.atomic, launcherPoint({50, 6}));
  cannon.triple = &makeLauncherModel(world, canon, "TripleLauncher", "launcherTriple");
  // the middle barrel, then the two that lean out by 12 degrees
  const glm::vec2 tripleMouths[3] = {{17, 23}, {50, 4}, {83, 23}};
  for (int i = 0; i < 3; ++i)
    cannon.muzzles[1 + i] = &makeMuzzle(world, *cannon.triple, launcherPoint(tripleMouths[i]));
  cannon.sonic = &makeLauncherModel(world, canon, "SonicLauncher", "launcherSonic");
  cannon.muzzles[4] = &makeMuzzle(world, *cannon.sonic, launcherPoint({50, 8}));

  engine::Object& heart = makeBlock(world, {.name = "HeartPosition",
                                            .position = {0.55f, 0.25f, 0},
                                            .size = {0.3f, 0.3f},
                                            .color = rgb(240, 70, 90),
                                            .picture = "heart",
                                            .drawOrder = 7});
  cannon.heartMarker = &heart;

  engine::Object& effects = world.createObject("Effects");
  effects.addComponent<game::RippleEffectScript>();
  cannon.effects = &effects;
  return cannon;
}

// Needs finished cannon objects and a HUD whose killStreakText carries a Text component, as
// neither is checked.
void wireCannon(engine::World& world, const CannonObjects& cannon, const HudObjects& hud, const BossObjects& boss) {
  engine::TemplateLibrary& library = world.templates();
  auto& ripple = *cannon.effects->getComponent<game::RippleEffectScript>();
  ripple.Virus_GreenDeath = effectTemplate(library, "Effects/Virus_GreenDeath");
  ripple.SkullEffect_Purple = effectTemplate(library, "Effects/SkullEffect_Purple");
  ripple.ElectricEffect_Blue = effectTemplate(library, "Effects/ElectricEffect_Blue");
  ripple.SkullExplosion_WhiteRed = effectTemplate(library, "Effects/SkullExplosion_WhiteRed");
  ripple.MagicHit_Golden = effectTemplate(library, "Effects/MagicHit_Golden");
  ripple.superSonic_EffectBoom = effectTemplate(library, "Effects/SonicBoom");
  ripple.DarkVortex = effectTemplate(library, "Effects/DarkVortex");
  ripple.cubeTest = effectTemplate(library, "Effects/cubeTest");
  ripple.deepHIT_SuperSonic = "deepHIT_SuperSonic";
  ripple.electricSpark_Blue = "electricSpark_Blue";
  ripple.spellSound_Purple = "spellSound_Purple";

  // The template paths do not always match the field names, such as Golden against Gold, so rename
  // neither by pattern.
  auto& shoot = *cannon.canon->getComponent<game::Shoot>();
  shoot.laserBeaaamRed = effectTemplate(library, "Effects/Beam/Red");
  shoot.laserBeaaamGreen = effectTemplate(library, "Effects/Beam/Green");
  shoot.laserBeaaamBlue = effectTemplate(library, "Effects/Beam/Blue");
  shoot.laserBeaaamPurple = effectTemplate(library, "Effects/Beam/Purple");
  shoot.laserBeaaamGold = effectTemplate(library, "Effects/Beam/Gold");
  shoot.impactEffectEnemy_Red = effectTemplate(library, "Effects/Impact/Red");
  shoot.impactEffectEnemy_Green = effectTemplate(library, "Effects/Impact/Green");
  shoot.impactEffectEnemy_Blue = effectTemplate(library, "Effects/Impact/Blue");
  shoot.impactEffectEnemy_Purple = effectTemplate(library, "Effects/Impact/Purple");
  shoot.impactEffectEnemy_Golden = effectTemplate(library, "Effects/Impact/Gold");
  shoot.impactEffectOther = effectTemplate(library, "Effects/ImpactOther");
  shoot.impactEffectExplosion = effectTemplate(library, "Effects/Explosion");
  shoot.atomicMissileLauncher = cannon.atomic->ref();
  shoot.tripleThreadMissileLauncher = cannon.triple->ref();
  shoot.superSonicMissileLauncher = cannon.sonic->ref();
  // Numbering follows the muzzles array: 0 is the atomic barrel, 1 to 3 the triple and 4 the
  // supersonic one.
  shoot.gunEndPoint = cannon.muzzles[0]->ref();
  shoot.gunEndPoint1 = cannon.muzzles[1]->ref();
  shoot.gunEndPoint2 = cannon.muzzles[2]->ref();
  shoot.gunEndPoint3 = cannon.muzzles[3]->ref();
  shoot.gunEndPoint4 = cannon.muzzles[4]->ref();
  shoot.character_SoldierBoy = cannon.characters[0]->ref();
  shoot.character_Cyborg = cannon.characters[1]->ref();
  shoot.character_ChanLee = cannon.characters[2]->ref();
  shoot.killStreakText = hud.killStreakText->getComponent<engine::Text>()->refAs<engine::Text>();
  shoot.laserSound = "laserSound";
  shoot.hitSoundEnemy = "hitSoundEnemy";
  shoot.hitSoundOther = "hitSoundOther";
  // Copied as they are: outside a boss level Shoot simply holds two empty references.
  shoot.bossLeft = boss.left;
  shoot.bossRight = boss.right;
  shoot.ripple = ripple.refAs<game::RippleEffectScript>();
}

}  // namespace scenes::level
