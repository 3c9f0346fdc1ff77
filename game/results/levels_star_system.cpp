/*
 * Paints the stars of unlocked levels and swaps the blank picture into those of locked ones.
 * Creation gathers the tagged objects, and the scene start then runs both passes over that list,
 * so the list has to be filled first. The passes pick their objects differently: colouring goes by
 * the level number in the name, blanking by position in the list. Both take their limit from the
 * stored "a3".
 */
#include "game/results/levels_star_system.h"

#include <cstdio>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/ui/image.h"
#include "game/state/stored_values.h"

namespace game {

namespace {

constexpr glm::vec4 kStandardYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr int kLastLevel = 21;

std::string colourText(const glm::vec4& colour) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f, %.3f)", colour.r, colour.g, colour.b, colour.a);
  return text;
}

/// The images of the object and of everything under it, in hierarchy order.
std::vector<engine::Image*> imagesOf(engine::Object& object) {
  return object.getComponentsInChildren<engine::Image>(true);
}

/// Level 12's key must not colour level 1's stars: "<lvl12…" also contains
/// "lvl1", so the leading "<" sets levels 10 to 21 apart.
bool belongsToLevel(const std::string& name, int level) {
  const std::string mark = "lvl" + std::to_string(level);
  const bool contains = name.find(mark) != std::string::npos;
  const bool apart = name.starts_with("<");
  // "<lvl12" passes only through the second half, and only for level 12. A two-digit name without
  // the "<" would pass for its own level and also for level 1 or 2.
  return (contains && !apart) || (level >= 10 && apart && contains);
}

}  // namespace

void LevelsStarSystem::onCreate() {
  Stars.clear();
  for (engine::Object* found : world().findAllWithTag("stars")) Stars.push_back(found->ref());
  log().write(std::to_string(Stars.size()) + " num of objects --> stars");
}

void LevelsStarSystem::onStart() {
  FetchStarsAndManageColors();
  ManageEmptyStars();
}

void LevelsStarSystem::FetchStarsAndManageColors() {
  const int unlocked = storedInt("a3", 1);
  for (const engine::Ref<engine::Object>& each : Stars) {
    engine::Object* stars = each.get();
    if (!stars) continue;
    for (int level = 1; level <= unlocked; ++level) {
      stars->setActive(true);
      if (!belongsToLevel(stars->name(), level)) continue;
      const std::vector<engine::Image*> images = imagesOf(*stars);
      // The count fills from the front of the hierarchy order; a value outside 1 to 3 leaves the
      // colours as they were.
      switch (storedInt("stars_lvl" + std::to_string(level))) {
        case 3:
          for (engine::Image* image : images) image->setColor(kStandardYellow);
          break;
        case 2:
          for (std::size_t i = 0; i < images.size() && i < 2; ++i) images[i]->setColor(kStandardYellow);
          for (std::size_t i = 0; i < images.size(); ++i)
            log().write("Show two stars " + colourText(images.front()->color()));
          break;
        case 1:
          if (!images.empty()) images.front()->setColor(kStandardYellow);
          break;
        default:
          break;
      }
    }
  }
}

void LevelsStarSystem::ManageEmptyStars() {
  // With "a3" at 5, positions 5 to 21 are blanked and 0 to 4 are left alone. Above 21 the loop
  // does not run at all.
  for (int position = storedInt("a3", 1); position <= kLastLevel; ++position) {
    // a screen with fewer star objects than the walk expects blanks what it has
    const bool held = position >= 0 && static_cast<std::size_t>(position) < Stars.size();
    if (engine::Object* stars = held ? Stars[static_cast<std::size_t>(position)].get() : nullptr)
      for (engine::Image* image : imagesOf(*stars)) image->setPicture(emptyStar_sprite);
    if (position == kLastLevel) log().write("Finnished Unlocking :)");
  }
}

}  // namespace game
