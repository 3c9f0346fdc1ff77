#pragma once

#include <glm/glm.hpp>
#include <string>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/life.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/template_library.h"
#include "engine/fx/line_renderer.h"
#include "engine/physics/physics_world.h"
#include "engine/ui/image.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"

namespace game {

class BossAI;
class RippleEffectScript;

/// The player's cannon: fire control, launchers and missiles, hit
/// resolution. Sits on the swinging launcher object tagged "canon".
class Shoot : public engine::Component {
 public:
  // ----- shared run flags -----
  static inline bool LeftSide = false;
  static inline bool RightSide = false;
  static inline int killStreak = 0;
  static inline int valueForStars = 0;
  static inline int missedLeftShots = 0;
  static inline int missedRightShots = 0;
  static inline bool LeftShotHit = false;
  static inline bool RightShotHit = false;
  static inline int LeftEnemyCount = 0;
  static inline int RightEnemyCount = 0;
  static inline bool playerMissedShot = false;
  static inline bool playerMissedLastShots = false;
  static inline int scorePoints = 0;
  static inline int enemiesDied = 0;
  static inline std::string currentWeapon;
  static inline bool IncreaseSpeedOfLauncher = false;
  static inline bool diffSoundEffect = false;

  /// The top floor of this level; the boss floor on boss levels.
  int lastFloor = 0;

  // ----- designer-set references (templates live in the world's library) -----
  const engine::Template* laserBeaaamRed = nullptr;
  const engine::Template* laserBeaaamGreen = nullptr;
  const engine::Template* laserBeaaamBlue = nullptr;
  const engine::Template* laserBeaaamPurple = nullptr;
  const engine::Template* laserBeaaamGold = nullptr;

  engine::Ref<engine::Object> atomicMissileLauncher;
  engine::Ref<engine::Object> tripleThreadMissileLauncher;
  engine::Ref<engine::Object> superSonicMissileLauncher;

  /// Muzzles: a missile leaves from the position along the object's forward axis.
  engine::Ref<engine::Object> gunEndPoint;   // atomic
  engine::Ref<engine::Object> gunEndPoint1;  // triple, first missile
  engine::Ref<engine::Object> gunEndPoint2;  // triple, second missile
  engine::Ref<engine::Object> gunEndPoint3;  // triple, third missile
  engine::Ref<engine::Object> gunEndPoint4;  // supersonic

  engine::Ref<engine::Object> character_SoldierBoy;
  engine::Ref<engine::Object> character_Cyborg;
  engine::Ref<engine::Object> character_ChanLee;

  /// The kill-streak banner; its object carries an Animator with "displayKillStreak".
  engine::Ref<engine::Text> killStreakText;

  const engine::Template* impactEffectEnemy_Red = nullptr;
  const engine::Template* impactEffectEnemy_Green = nullptr;
  const engine::Template* impactEffectEnemy_Blue = nullptr;
  const engine::Template* impactEffectEnemy_Purple = nullptr;
  const engine::Template* impactEffectEnemy_Golden = nullptr;
  const engine::Template* impactEffectOther = nullptr;
  const engine::Template* impactEffectExplosion = nullptr;

  /// Clip names; empty plays nothing.
  std::string laserSound;
  std::string hitSoundEnemy;
  std::string hitSoundOther;

  /// Only their names are compared with the object a missile hits.
  engine::Ref<engine::Object> bossLeft;
  engine::Ref<engine::Object> bossRight;

  engine::Ref<RippleEffectScript> ripple;

  bool UseLaser = false;

  // ----- tuning -----
  float fireRate = 1.0f;  // seconds
  float timer = 0.0f;     // seconds since the last shot
  int hitDamagelvl1 = 100;
  int hitDamageTripleTwo = 40;
  int hitDamageTripleThree = 40;
  int weaponRange = 100;  // scene units

  /// The ray a shot from `muzzle` takes: from the foot of its barrel, beside
  /// the pivot, out along the barrel and weaponRange past its mouth.
  struct ShotRay {
    glm::vec3 origin;
    glm::vec3 direction;
    float length;
  };
  ShotRay shotRay(const engine::Object& muzzle) const;
  float animeSpeed = 1.0f;
  float increaseValue = 0.08f;
  float fill_Startvalue = 0.0f;
  float fill_Time = 0.0f;
  /// Screen pixels, origin at the bottom left; set at scene start.
  engine::RectF shootArea;
  /// A kill waits to be counted into enemiesDied.
  bool dead = false;
  /// The banner's last name; kept while the streak is 0.
  std::string killStreakName;

  // ----- chosen and found at creation (any may stay empty) -----
  const engine::Template* laserToUse = nullptr;
  engine::Ref<engine::Object> missileLauncherToUse;
  engine::Ref<engine::Object> character_ToUse;
  engine::Ref<engine::Animator> anime;
  engine::Ref<engine::LineRenderer> lineRenderer;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Ref<engine::Object> OUTLINE;
  engine::Ref<engine::Image> outline_color;
  /// The last colour impact template; kept when the saved colour names none.
  const engine::Template* color_effect_to_use = nullptr;

  // ----- fire control -----
  void Shootas();
  void LeftyRighty(engine::Object& launcher);
  void SetLaserBeaam();
  void SetMissileLauncher();
  void SetCharacter();
  void SetLastFloor();
  void SetShootAttempts();
  void setOutlineColor();
  void Begining_FillAmount();
  void ManageOutLineFill_Increase();
  void StopCanonAnime();
  void StartCanonAnime();
  void setDiffSoundEffect();

  // ----- launchers and missiles -----
  void FireAtomicCanonBlast(engine::Ref<engine::Object> endPoint);
  void FireTripleCanonBlast(engine::Ref<engine::Object> endPoint);
  void FireTripleCanonBlast1(engine::Ref<engine::Object> endPoint);
  void FireTripleCanonBlast2(engine::Ref<engine::Object> endPoint);
  void FireSuperSonicCanonBlast(engine::Ref<engine::Object> endPoint);
  engine::Routine TripleShot();
  engine::Routine InstantiateMissle(engine::RayHit hitInfo, engine::Ref<engine::Object> gunEndPointPosition);
  void ManageScorePoints();

  // ----- hit resolution and effects -----
  void InstantiateImpactEffectEnemy(const engine::RayHit& hitInfo);
  void InstatiateExplosion(const engine::RayHit& hitInfo);
  void InstantiateImpactEffectOther(const engine::RayHit& hitInfo);
  void SpecialAttack(const engine::RayHit& hit);
  void CheckIfRed(const engine::RayHit& hit);
  void CheckIfGreen(const engine::RayHit& hit);
  void CheckIfBlue(const engine::RayHit& hit);
  void CheckIfPurple(const engine::RayHit& hit);
  void CheckIfGolden(const engine::RayHit& hit);
  void SpawnRedEffect(const engine::RayHit& hit);
  void SpawnGreenEffect(const engine::RayHit& hit);
  void SpawnBlueEffect(const engine::RayHit& hit);
  void SpawnPurpleEffect(const engine::RayHit& hit);
  void SpawnGoldenEffect(const engine::RayHit& hit);
  /// The colour hit sound's clip name.
  std::string EffectSoundHit();
  /// The colour impact template; may be nullptr.
  const engine::Template* IMPACT_EFFECT();
  /// The explosion template of the launcher in use; may be nullptr.
  const engine::Template* explosionToUse();
  /// "RED" … "GOLDEN" from the saved "CurrentLaser", "" for any other value.
  std::string setImpactEffect_Color();

  // ----- kill-streak banner -----
  const std::string& NameOFKillStreak();
  void SetKillStreakName();
  void DisplayKillStreakAnime();

  void onCreate() override;
  void onStart() override;
  void onUpdate() override;

 private:
  /// Which fire routine a missile belongs to; the hit rules differ by it.
  enum class Missile { Atomic, SuperSonic, Triple, Triple1, Triple2 };
  struct Shake {
    float magnitude, roughness, fadeIn, fadeOut;
  };

  void fireMissile(const engine::Ref<engine::Object>& endPoint, Missile missile);
  void resolveHit(const engine::RayHit& hit, Missile missile);
  void enemyHit(const engine::RayHit& hit, engine::Object& target, Missile missile);
  void bossHit(const engine::RayHit& hit, engine::Object& target, Missile missile);
  void bossBlock(const engine::RayHit& hit, BossAI& boss, Missile missile, Shake shake);
  void miss(const engine::RayHit& hit, Missile missile);
  int damageOf(Missile missile) const;
  void shakeCamera(Shake shake);
  void playOneShot(const std::string& clip);
  /// A copy of the template removed after the given seconds; nothing for nullptr.
  void spawnEffect(const engine::Template* blueprint, const engine::RayHit& hit, bool alongNormal, float seconds);
};

}  // namespace game
