#include "app/level_bot.h"

#include <string>

#include "engine/physics/physics_world.h"
#include "game/enemies/boss_ai.h"
#include "game/enemies/enemy_health_script.h"
#include "game/run/level_catalogue.h"
#include "game/run/move_upwards.h"
#include "game/weapons/shoot.h"
#include "scenes/build_index.h"

namespace app {

namespace {

// a finger of its own, apart from the one the mouse stands for in a window
constexpr int kFinger = 7;
// A player looks at a screen for a moment before tapping on: the won screen
// and the level select both come in with a fade.
constexpr double kClickAfterSeconds = 1.0;
// A click that led nowhere (it met a fade, or no video was ready) is tried
// again; not before a click that worked has surely left the screen (the
// stand-in video after a win lasts 3 s, a fade out 0.5 s), so a working click
// is never doubled.
constexpr double kClickAgainSeconds = 10.0;

bool aliveEnemy(const engine::Object& object) {
  const auto* health = object.getComponent<game::EnemyHealthScript>();
  return object.compareTag("Enemy") && health && health->health > 0;
}

bool aliveBoss(const engine::Object& object) {
  const auto* boss = object.getComponent<game::BossAI>();
  return object.compareTag("boss") && boss && boss->bossHealth > 0;
}

/// Whether any living target of the given kind stands on the floor the player is on.
bool floorHas(engine::World& world, const char* tag, const game::Shoot& shoot) {
  const bool bosses = std::string_view(tag) == "boss";
  if (bosses && game::MoveUpwards::FloorNum != shoot.lastFloor) return false;
  const std::string floorPrefix = "Cactus" + std::to_string(game::MoveUpwards::FloorNum);
  for (engine::Object* object : world.findAllWithTag(tag)) {
    if (bosses ? aliveBoss(*object) : aliveEnemy(*object)) {
      if (bosses) return true;
      const std::string& name = object->name();
      // "Cactus1left" must not count for floor 12
      if (name.rfind(floorPrefix, 0) == 0 && name.size() > floorPrefix.size() &&
          !std::isdigit(static_cast<unsigned char>(name[floorPrefix.size()])))
        return true;
    }
  }
  return false;
}

}  // namespace

bool parseBotOrder(std::string_view text, BotOrder& order) {
  if (text == "any")
    order = BotOrder::Any;
  else if (text == "boss-first")
    order = BotOrder::BossFirst;
  else if (text == "enemies-first")
    order = BotOrder::EnemiesFirst;
  else
    return false;
  return true;
}

bool LevelBot::wonTheLastLevel() const { return lastWonLevel_ == static_cast<int>(game::kLevelCatalogue.size()); }

void LevelBot::beforeFrame(engine::World& world) {
  const game::LevelRow* row = game::findLevelRow(world.sceneName());
  // the flag stays raised after the level until the next level resets it
  if (row && game::MoveUpwards::levelCompleted && row->level > lastWonLevel_) lastWonLevel_ = row->level;
  aimAndFire(world);
  if (chained_ && !wonTheLastLevel()) moveOn(world);
}

void LevelBot::moveOn(engine::World& world) {
  const game::LevelRow* row = game::findLevelRow(world.sceneName());
  if (row && row->level == lastWonLevel_)
    clickWhenShown(world, std::string(kLeaveWonLevelButton));
  else if (world.sceneBuildIndex() == scenes::kLevelSelect)
    clickWhenShown(world, "Level" + std::to_string(lastWonLevel_ + 1) + "Button");
}

void LevelBot::clickWhenShown(engine::World& world, const std::string& buttonName) {
  const double now = world.time().unscaledTime;
  if (clickScene_ != world.sceneName() || clickButton_ != buttonName) {
    clickScene_ = world.sceneName();
    clickButton_ = buttonName;
    shownSince_ = lastClick_ = -1.0;
  }
  if (!world.find(buttonName)) {
    shownSince_ = -1.0;
    return;
  }
  if (shownSince_ < 0.0) shownSince_ = now;
  if (now - shownSince_ < kClickAfterSeconds) return;
  if (lastClick_ >= 0.0 && now - lastClick_ < kClickAgainSeconds) return;
  world.input().click(buttonName);
  lastClick_ = now;
}

void LevelBot::aimAndFire(engine::World& world) {
  bool aim = false;
  engine::Object* canon = world.findWithTag("canon");
  game::Shoot* shoot = canon ? canon->getComponent<game::Shoot>() : nullptr;
  engine::Object* launcher = shoot ? shoot->missileLauncherToUse.get() : nullptr;
  // once the level is won the player has nothing left to shoot at
  if (shoot && shoot->isActiveAndEnabled() && launcher && !game::MoveUpwards::levelCompleted) {
    engine::Object* muzzle = launcher == shoot->tripleThreadMissileLauncher.get() ? shoot->gunEndPoint1.get()
                             : launcher == shoot->superSonicMissileLauncher.get() ? shoot->gunEndPoint4.get()
                                                                                  : shoot->gunEndPoint.get();
    if (muzzle) {
      auto hit = engine::PhysicsWorld::of(world).raycast(muzzle->transform().position(), muzzle->transform().forward(),
                                                         static_cast<float>(shoot->weaponRange));
      if (hit && hit->object) {
        const engine::Object& target = *hit->object;
        const bool pointsLeft = canon->transform().rotation().z > 0.0f;
        if (aliveEnemy(target)) {
          aim = !(order_ == BotOrder::BossFirst && floorHas(world, "boss", *shoot));
        } else if (aliveBoss(target) && game::MoveUpwards::FloorNum == shoot->lastFloor) {
          // a boss half is hurt only from its own side
          const bool sideMatches = target.name().find(pointsLeft ? "left" : "right") != std::string::npos;
          aim = sideMatches && !(order_ == BotOrder::EnemiesFirst && floorHas(world, "Enemy", *shoot));
        }
      }
    }
  }
  engine::Input& input = world.input();
  // the finger rests low in the middle of the screen, inside the area that fires
  const glm::vec2 fingerAt = glm::vec2(input.screenSize()) * glm::vec2(0.5f, 0.25f);
  // the ring shows the fire-rate clock: wait for it with the finger up
  if (aim && shoot && shoot->timer + world.time().deltaTime < shoot->fireRate) aim = false;
  if (aim && !pressing_) input.touchDown(kFinger, fingerAt);
  if (!aim && pressing_) input.touchUp(kFinger);
  pressing_ = aim;
}

}  // namespace app
