/*
 * Resizes the laser beams every frame from the saved upgrade levels. Each beam's name is searched
 * for the colour digits; a bought colour's level then picks a row of the scale table. Reading the
 * store each time makes a new upgrade show without any notification.
 */
#include "game/weapons/lasers.h"

#include <string_view>

#include "engine/services/saved_state.h"
#include "game/state/stored_values.h"

namespace game {

namespace {

struct Colour {
  char digit;
  const char* levelKey;
  /// nullptr: always counts as bought.
  const char* boughtKey;
};

// tested in this order, each independently of the others
constexpr Colour kColours[] = {
    {'1', "redLevel", nullptr},           {'2', "greenLevel", "boughtGreen"}, {'3', "blueLevel", "boughtBlue"},
    {'4', "purpleLevel", "boughtPurple"}, {'5', "goldenLevel", "boughtGold"},
};

struct Row {
  int fromLevel;
  glm::vec2 red;
  glm::vec2 other;
};

// from the highest level down: the first row at or below the level applies
constexpr Row kRows[] = {
    {20, {0.023f, 0.023f}, {0.06f, 0.06f}},      {15, {0.015f, 0.015f}, {0.04f, 0.04f}},
    {10, {0.01f, 0.01f}, {0.02f, 0.02f}},        {6, {0.0085f, 0.0085f}, {0.01f, 0.01f}},
    {4, {0.0075f, 0.0075f}, {0.0071f, 0.0051f}}, {3, {0.0068f, 0.0048f}, {0.0068f, 0.0048f}},
    {2, {0.0064f, 0.0044f}, {0.0064f, 0.0044f}}, {1, {0.006f, 0.004f}, {0.006f, 0.004f}},
};

}  // namespace

// Relies on kRows running downwards: level 7 fails 20, 15 and 10 and stops at 6, giving 0.0085 for
// red and 0.01 for the others.
std::optional<glm::vec2> Lasers::BeamScale(int level, bool red) {
  for (const Row& row : kRows)
    if (level >= row.fromLevel) return red ? row.red : row.other;
  return std::nullopt;
}

void Lasers::onUpdate() { ConfigureLaserScales(); }

void Lasers::ConfigureLaserScales() {
  for (const engine::Ref<engine::Object>& ref : lasers) {
    engine::Object* beam = ref.get();
    if (!beam) continue;
    const std::string_view name = beam->name();
    for (const Colour& colour : kColours) {
      // A name holding several digits is matched by several colours, and the last one that yields
      // a scale wins.
      if (name.find(colour.digit) == std::string_view::npos) continue;
      // An unbought colour leaves the beam's scale as it is.
      if (colour.boughtKey && storedInt(colour.boughtKey, 0) != 1) continue;
      if (const auto scale = BeamScale(storedInt(colour.levelKey, 0), colour.digit == '1'))
        beam->transform().setLocalScale({scale->x, scale->y, kBeamDepth});
    }
  }
}

}  // namespace game
