#include "game/run/floor_pathway.h"

#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "game/run/move_upwards.h"
#include "game/weapons/shoot.h"

namespace game {

namespace {

constexpr int kFirstSectionFloor = 2;
constexpr int kLastSectionFloor = 47;

void moveFloor(engine::Object& section) {
  if (auto* animator = section.getComponent<engine::Animator>()) animator->setTrigger("moveFloor");
}

}  // namespace

void FloorPathway::onCreate() {
  floors.clear();
  for (engine::Object* section : world().findAllWithTag("floors")) floors.push_back(section->ref());
}

void FloorPathway::onLateUpdate() {
  const int n = MoveUpwards::FloorNum;
  if (n < kFirstSectionFloor || n > kLastSectionFloor) return;
  const auto index = static_cast<std::size_t>(n - kFirstSectionFloor);
  // the names are searched only while a side's misses could move a section
  const bool leftMay = Shoot::missedLeftShots >= 2 && attemptLeft[index] == 0;
  const bool rightMay = Shoot::missedRightShots >= 2 && attemptRight[index] == 0;
  if (!leftMay && !rightMay) return;
  // a plain substring test: the text "1" is also found in "10" or "21", so the
  // first section in list order that contains it is the one that plays
  const std::string number = std::to_string(n - 1);
  for (const engine::Ref<engine::Object>& ref : floors) {
    engine::Object* section = ref.get();
    if (!section) continue;
    const std::string& name = section->name();
    const bool hasNumber = name.find(number) != std::string::npos;
    if (Shoot::missedLeftShots >= 2 && hasNumber && name.find("Left") != std::string::npos && attemptLeft[index] == 0) {
      moveFloor(*section);
      attemptLeft[index] += 1;
    }
    if (Shoot::missedRightShots >= 2 && hasNumber && name.find("Right") != std::string::npos &&
        attemptRight[index] == 0) {
      log().print("missed right shots: ", Shoot::missedRightShots, "   missed left shots: ", Shoot::missedLeftShots);
      moveFloor(*section);
      attemptRight[index] += 1;
    }
  }
}

}  // namespace game
