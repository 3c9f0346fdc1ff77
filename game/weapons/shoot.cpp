// Fire control and the kill-streak banner. The missiles are in
// shoot_fire.cpp, what they hit in shoot_hits.cpp.

#include "game/weapons/shoot.h"

#include <array>
#include <string_view>

#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/services/services.h"
#include "game/run/level_catalogue.h"
#include "game/run/move_upwards.h"
#include "game/state/stored_values.h"

namespace game {

using engine::SavedState;

namespace {

// The indicator refills in about this many frames once fill_Time is capped.
constexpr float kFillFrames = 18.0f;
// Screen height over the shooting area's height: the top sixth never fires.
constexpr float kShootAreaDivisor = 1.2f;

// An empty reference is skipped, so a scene may leave out any model without the callers checking
// for it.
void show(const engine::Ref<engine::Object>& object, bool shown) {
  if (engine::Object* target = object.get()) target->setActive(shown);
}

struct OutlineColour {
  std::string_view name;
  int red, green, blue;
};

// The names must match what setImpactEffect_Color returns, since setOutlineColor finds its row by
// comparing them. Channels run from 0 to 255 and are scaled down when applied.
constexpr std::array<OutlineColour, 5> kOutlineColours{{
    {"RED", 176, 0, 0},
    {"GREEN", 0, 176, 0},
    {"BLUE", 0, 80, 176},
    {"PURPLE", 134, 0, 176},
    {"GOLDEN", 176, 174, 0},
}};

// Ordered by streak length: entry 0 belongs to a streak of 1. The last entry also serves every
// longer streak, so a name added at the end takes over that role.
constexpr std::array<std::string_view, 17> kStreakNames{
    "FIRST BLOOD!",    "DOUBLE KILL!", "TRIPLE KILL!",     "ULTRA KILL!",          "RAMPAGE!",      "KILLING SPREE!",
    "DOMINATING!",     "MEGA KILL!",   "UNSTOPABBLE!",     "WICKED SICK!",         "MONSTER KILL!", "GODLIKE!",
    "BEYOND GODLIKE!", "BOYAKAAA!",    "THIS IS MADNESS!", "CRAZY MOTHER F*****!", "SAY WHAT...",
};

}  // namespace

// ----- creation and scene start -----

void Shoot::onCreate() {
  SetLaserBeaam();
  // Must run before onStart: it sets currentWeapon, by which ManageScorePoints picks the points
  // per kill.
  SetMissileLauncher();
  SetCharacter();
  SetLastFloor();
  SetShootAttempts();
  if (auto* own = object().getComponent<engine::Animator>()) anime = own->refAs<engine::Animator>();
  if (auto* own = object().getComponent<engine::LineRenderer>()) lineRenderer = own->refAs<engine::LineRenderer>();
  if (auto* own = object().getComponent<engine::AudioSource>()) audioSource = own->refAs<engine::AudioSource>();
  if (engine::Object* outline = world().findWithTag("outline")) {
    OUTLINE = outline->ref();
    if (auto* image = outline->getComponent<engine::Image>()) outline_color = image->refAs<engine::Image>();
  }
}

void Shoot::onStart() {
  ManageScorePoints();
  // These counters are static and outlive the component, so without this reset a streak from the
  // previous scene would carry over.
  killStreak = 0;
  valueForStars = 0;
  diffSoundEffect = false;
  const glm::vec2 screen(input().screenSize());
  shootArea = engine::RectF{{0.0f, 0.0f}, {screen.x, screen.y / kShootAreaDivisor}};
  setOutlineColor();
  Begining_FillAmount();
}

// A saved value outside 0 to 4 leaves laserToUse as it was, nullptr by default; missiles then
// still fly and hit but show no beam.
void Shoot::SetLaserBeaam() {
  switch (storedInt("CurrentLaser", 0)) {
    case 0:
      laserToUse = laserBeaaamRed;
      break;
    case 1:
      laserToUse = laserBeaaamGreen;
      break;
    case 2:
      laserToUse = laserBeaaamBlue;
      break;
    case 3:
      laserToUse = laserBeaaamPurple;
      break;
    case 4:
      laserToUse = laserBeaaamGold;
      break;
    default:
      break;
  }
}

// An index outside 0 to 2 hides all three models and leaves missileLauncherToUse unset, which
// makes Shootas return without firing.
void Shoot::SetMissileLauncher() {
  const int index = storedInt("currentWeaponIndex", 0);
  show(atomicMissileLauncher, index == 0);
  show(tripleThreadMissileLauncher, index == 1);
  show(superSonicMissileLauncher, index == 2);
  switch (index) {
    case 0:
      missileLauncherToUse = atomicMissileLauncher;
      currentWeapon = "atomicLauncher";
      break;
    case 1:
      missileLauncherToUse = tripleThreadMissileLauncher;
      currentWeapon = "TripleLauncher";
      break;
    case 2:
      missileLauncherToUse = superSonicMissileLauncher;
      currentWeapon = "SonicLauncher";
      break;
    default:
      break;
  }
}

void Shoot::SetCharacter() {
  const int index = storedInt("characterIndex", 0);
  show(character_SoldierBoy, index == 0);
  show(character_Cyborg, index == 1);
  show(character_ChanLee, index == 2);
  switch (index) {
    case 0:
      character_ToUse = character_SoldierBoy;
      break;
    case 1:
      character_ToUse = character_Cyborg;
      break;
    case 2:
      character_ToUse = character_ChanLee;
      break;
    default:
      break;
  }
}

// A scene without a catalogue row keeps lastFloor as it was, 0 by default.
void Shoot::SetLastFloor() {
  if (const LevelRow* row = findLevelRow(world().sceneName())) lastFloor = row->topFloor;
}

void Shoot::SetShootAttempts() {
  missedLeftShots = 0;
  missedRightShots = 0;
}

// ----- every frame -----

void Shoot::onUpdate() {
  timer += time().deltaTime;
  ManageOutLineFill_Increase();

  // Both kinds of input share this clock, and it restarts even when Shootas finds no launcher to
  // fire.
  if (timer >= fireRate) {
    engine::Input& in = input();
    // a game pad's south button is the pad player's finger: held, it keeps firing
    const bool fingerInArea = in.touchCount() > 0 && shootArea.contains(in.touch(0).position);
    if (fingerInArea || in.padButton(engine::PadButton::South)) {
      timer = 0.0f;
      engine::Services::of(world()).vibration().pulse();
      Shootas();
      // Empties the indicator after the shot. fill_Time is left alone, so once it has reached its
      // cap every later refill runs at the full rate.
      if (engine::Image* outline = outline_color.get()) outline->setFillAmount(fill_Startvalue);
    }
    if (in.keyDown(engine::Key::Space)) {
      timer = 0.0f;
      Shootas();
      if (engine::Image* outline = outline_color.get()) outline->setFillAmount(fill_Startvalue);
    }
  }

  if (engine::LineRenderer* line = lineRenderer.get()) line->setEnabled(UseLaser);

  engine::Animator* swing = anime.get();
  if (swing) swing->setBool("RotateMissile", true);
  // A one-time request: each one adds increaseValue, so with the defaults the swing goes from 1.0
  // to 1.08, then 1.16.
  if (IncreaseSpeedOfLauncher) {
    animeSpeed += increaseValue;
    IncreaseSpeedOfLauncher = false;
  }
  if (swing) {
    swing->setSpeed(animeSpeed);
    // A broken streak slows the swing to normal but leaves animeSpeed untouched, so the speed
    // gained so far returns with the next kill.
    if (killStreak == 0) swing->setSpeed(1.0f);
  }

  // Runs after the fire block, so a shot fired in this frame is credited to the side found in the
  // frame before.
  LeftyRighty(object());

  // Raised by enemyHit and cleared once counted. Boss kills don't raise it, so they stay out of
  // enemiesDied.
  if (dead) {
    enemiesDied += 1;
    dead = false;
  }

  // The name goes first so that the banner already shows the new text when its animation is
  // triggered.
  SetKillStreakName();
  DisplayKillStreakAnime();
}

void Shoot::LeftyRighty(engine::Object& launcher) {
  // This z is a quaternion component, not an angle; for a turn about z it is the sine of half the
  // angle. A turn of +30 degrees gives about 0.26 and means left, -30 gives -0.26 and means right.
  // Exactly 0 counts as right, so after this call one flag is set and the other is not.
  if (launcher.transform().rotation().z > 0.0f) {
    LeftSide = true;
    RightSide = false;
  } else {
    RightSide = true;
    LeftSide = false;
  }
}

// ----- the outline indicator -----

void Shoot::setOutlineColor() {
  engine::Image* outline = outline_color.get();
  if (!outline) return;
  const std::string name = setImpactEffect_Color();
  for (const OutlineColour& colour : kOutlineColours)
    if (colour.name == name) {
      // Scaled to the 0 to 1 range: 176 becomes about 0.69, and the alpha of 255 becomes 1.
      outline->setColor(glm::vec4(colour.red, colour.green, colour.blue, 255.0f) / 255.0f);
      return;
    }
}

void Shoot::Begining_FillAmount() {
  if (engine::Image* outline = outline_color.get()) outline->setFillAmount(fill_Startvalue);
}

// The step itself grows while fill_Time climbs to 1, so the first refill of a scene is the
// slowest. At the cap each frame adds 1/18, whatever the frame's length.
void Shoot::ManageOutLineFill_Increase() {
  fill_Time += time().deltaTime;
  if (engine::Image* outline = outline_color.get())
    outline->setFillAmount(outline->fillAmount() + fill_Time / kFillFrames);
  if (fill_Time >= 1.0f) fill_Time = 1.0f;
}

// ----- the swing -----

void Shoot::StopCanonAnime() {
  if (engine::Animator* swing = anime.get()) swing->setSpeed(0.0f);
}

void Shoot::StartCanonAnime() {
  if (engine::Animator* swing = anime.get()) swing->setSpeed(1.0f);
}

void Shoot::setDiffSoundEffect() { diffSoundEffect = false; }

// ----- the kill-streak banner -----

const std::string& Shoot::NameOFKillStreak() {
  if (killStreak >= 1) {
    const std::size_t last = kStreakNames.size() - 1;
    const std::size_t index = static_cast<std::size_t>(killStreak - 1);
    // A streak of 1 reads entry 0; a streak of 20 would read entry 19 and is held at 16, the last
    // one.
    killStreakName = kStreakNames[index < last ? index : last];
  }
  return killStreakName;
}

void Shoot::SetKillStreakName() {
  const std::string& name = NameOFKillStreak();
  // runs every frame: only a new name is worth a new text
  if (engine::Text* banner = killStreakText.get(); banner && banner->text() != name) banner->setText(name);
}

void Shoot::DisplayKillStreakAnime() {
  // The flag is raised by enemyHit and not cleared here, so the trigger is set again in each frame
  // that still finds it raised.
  if (!MoveUpwards::killConfirmed) return;
  if (engine::Text* banner = killStreakText.get())
    if (auto* animator = banner->object().getComponent<engine::Animator>()) animator->setTrigger("displayKillStreak");
}

}  // namespace game
