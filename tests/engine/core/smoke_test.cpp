/*
 * Checks that a default-constructed world links and starts without objects.
 */
#include <gtest/gtest.h>
#include "engine/core/world.h"
TEST(Smoke, Builds) { engine::World world; EXPECT_EQ(world.objectCount(), 0u); }
