/*
 * Starts a level and checks that its PlatformAppearance object exists and sits at the world
 * origin.
 */
#include "score_hud_world.h"

namespace {

using results_test::ScoreHudWorld;

TEST_F(ScoreHudWorld, TheAppearanceEffectShowsAtTheOriginWhenTheLevelStarts) {
  start();
  engine::Object* effect = world.find("PlatformAppearance");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->transform().position(), glm::vec3(0.0f));
}

}  // namespace
