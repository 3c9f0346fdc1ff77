// Local and world placement, re-parenting, Euler angles and lookAt.

#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "tests/engine/core/probe.h"

namespace core_test {
namespace {

using engine::Object;
using engine::Transform;

// The default tolerance suits places worked out through several transforms. Callers that compare a
// single turn pass a tighter one.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

/// Same rotation (q and -q are one turn).
void expectSameRotation(const glm::quat& actual, const glm::quat& expected) {
  // Normalising first keeps a small error in length from being taken for a difference in
  // direction.
  EXPECT_NEAR(std::abs(glm::dot(glm::normalize(actual), glm::normalize(expected))), 1.0f, 1e-5f);
}

/// Angles equal modulo 360 degrees.
void expectSameAngles(const glm::vec3& actual, const glm::vec3& expected) {
  for (int axis = 0; axis < 3; ++axis) {
    // The remainder lies between -180 and 180, so 359.999 against 0 counts as -0.001 and not as
    // almost a full turn.
    float difference = std::remainder(actual[axis] - expected[axis], 360.0f);
    EXPECT_NEAR(difference, 0.0f, 0.01f) << "axis " << axis << ": " << actual[axis] << " vs " << expected[axis];
  }
}

// GoogleTest builds a new fixture for each test, so turns and parents set in one do not carry over
// to another.
class Transforms : public ::testing::Test {
 protected:
  // Must stay the first member: the references below are initialised from it in declaration order.
  std::unique_ptr<engine::World> world = quietWorld();
  Object& parent = world->createObject("Parent");
  Object& child = world->createObject("Child", &parent);

  // Called only by the tests that need it. The scale differs between x and y so that mixing up the
  // axes, or scaling after the turn, gives a wrong place.
  void placeParent() {
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(Transform::fromEuler({0, 0, 90}));
    parent.transform().setLocalScale({2, 3, 1});
  }
};

TEST_F(Transforms, ChildWorldPlaceFollowsARotatedScaledParent) {
  placeParent();
  child.transform().setLocalPosition({1, 1, 0});
  child.transform().setLocalEulerAngles({0, 0, 30});
  child.transform().setLocalScale({0.5f, 0.5f, 1});

  // local (1, 1) scaled to (2, 3), turned a quarter to (-3, 2), moved by (10, 0)
  expectNear(child.transform().position(), {7, 2, 0});
  // The turns add up about z: 90 from the parent and 30 of its own.
  expectNear(child.transform().eulerAngles(), {0, 0, 120});
  // Scales multiply axis by axis, 2 * 0.5 and 3 * 0.5, without regard to the child's own turn of
  // 30 degrees.
  expectNear(child.transform().lossyScale(), {1, 1.5f, 1});
  expectNear(child.transform().right(), {std::cos(glm::radians(120.0f)), std::sin(glm::radians(120.0f)), 0});

  // (0, 6) from the parent, turned back to (6, 0), unscaled to (3, 0)
  child.transform().setPosition({10, 6, 0});
  expectNear(child.transform().localPosition(), {3, 0, 0});
  child.transform().setEulerAngles({0, 0, 45});
  // 45 - 90 is -45, which reads back as 315 because angles are reported from 0 up to 360.
  expectNear(child.transform().localEulerAngles(), {0, 0, 315});

  const glm::vec3 point{3, -4, 2};
  // There and back must cancel even with the uneven scale and the turn in between.
  expectNear(child.transform().inverseTransformPoint(child.transform().transformPoint(point)), point);
  // moving the parent carries the child
  parent.transform().translate({0, 5, 0});
  // The child stood at y = 6 and is carried up by 5.
  expectNear(child.transform().position(), {10, 11, 0});
}

TEST_F(Transforms, SetParentKeepsTheWorldPlaceOrTheLocalOne) {
  placeParent();
  Object& loose = world->createObject("Loose");
  loose.transform().setPosition({4, 4, 0});
  loose.transform().setEulerAngles({0, 0, 10});
  loose.transform().setLocalScale({2, 2, 2});

  // Without a second argument the world place is kept and the local values are worked out anew.
  // For the scale that means dividing by the parent's (2, 3, 1), which gives (1, 2/3, 2).
  loose.setParent(&parent);
  EXPECT_EQ(loose.parent(), &parent);
  // A new child joins at the end of the list, behind the fixture's own child.
  EXPECT_EQ(parent.children().back(), &loose);
  expectNear(loose.transform().position(), {4, 4, 0});
  expectSameRotation(loose.transform().rotation(), Transform::fromEuler({0, 0, 10}));
  expectNear(loose.transform().lossyScale(), {2, 2, 2});

  loose.setParent(nullptr);
  expectNear(loose.transform().position(), {4, 4, 0});
  // With no parent, local and world scale are the same again, so the division made on the way in
  // has been undone.
  expectNear(loose.transform().localScale(), {2, 2, 2});

  Object& placed = world->createObject("Placed");
  placed.transform().setLocalPosition({1, 0, 0});
  // Passing false keeps the local values, so the object jumps: (1, 0) is scaled to (2, 0), turned
  // to (0, 2) and moved to (10, 2).
  placed.setParent(&parent, false);
  expectNear(placed.transform().localPosition(), {1, 0, 0});
  expectNear(placed.transform().position(), {10, 2, 0});
}

TEST_F(Transforms, SetParentRefusesALoop) {
  Object& grandchild = world->createObject("Grandchild", &child);
  // Parent, child and grandchild form a chain, and this would close it into a ring. The call has
  // no effect and both existing links stay as they were.
  parent.setParent(&grandchild);
  EXPECT_EQ(parent.parent(), nullptr);
  EXPECT_EQ(grandchild.parent(), &child);
}

struct EulerCase {
  glm::vec3 set;
  std::optional<glm::vec3> readBack;  // empty: another triple of the same turn comes back
};

TEST(EulerAngles, RoundTripReadsBackTheSameTurn) {
  // The rows cover negative angles, several full turns (1079 is 2 * 360 + 359) and the region
  // around x = 90, where y and z turn about the same axis. An x of 120 is the same turn as x = 60
  // with y and z both at 180, so its own numbers need not come back.
  const EulerCase cases[] = {
      {{0, 0, 0}, glm::vec3{0, 0, 0}},
      {{10, 20, 30}, glm::vec3{10, 20, 30}},
      {{0, 0, 90}, glm::vec3{0, 0, 90}},
      {{0, 0, -90}, glm::vec3{0, 0, 270}},
      {{-30, 0, 0}, glm::vec3{330, 0, 0}},
      {{0, 400, 0}, glm::vec3{0, 40, 0}},
      {{45, -720, 370}, glm::vec3{45, 0, 10}},
      {{-89, 10, 20}, glm::vec3{271, 10, 20}},
      {{89, 0, 30}, glm::vec3{89, 0, 30}},
      {{0, 0, 1079}, glm::vec3{0, 0, 359}},
      {{120, 0, 0}, std::nullopt},
      {{89.9f, 15, 40}, std::nullopt},  // so close to the lock that y and z merge
      {{90, 30, 0}, std::nullopt},
      {{-90, 0, 45}, std::nullopt},
  };
  for (const EulerCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "set " << c.set.x << ", " << c.set.y << ", " << c.set.z);
    const glm::quat turn = Transform::fromEuler(c.set);
    const glm::vec3 back = Transform::toEuler(turn);
    for (int axis = 0; axis < 3; ++axis) {
      // The range is half open: a full turn must come back as 0 and never as 360.
      EXPECT_GE(back[axis], 0.0f);
      EXPECT_LT(back[axis], 360.0f);
    }
    if (c.readBack) expectSameAngles(back, *c.readBack);
    // Checked for every row, since a different triple is fine only if it gives the same turn.
    expectSameRotation(Transform::fromEuler(back), turn);
  }
}

// The rows with one angle settle the sign of each axis and the last two settle the order. For (90,
// 0, 90), taking x first would leave +x alone and z would then send it to +y instead of +z.
TEST(EulerAngles, TurnsAreAppliedZThenXThenY) {
  struct Case {
    glm::vec3 angles;
    glm::vec3 from;
    glm::vec3 to;
  };
  const Case cases[] = {
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
      {{0, 0, -90}, {1, 0, 0}, {0, -1, 0}},
      {{90, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      // z first (+x to +y), then x (+y to +z)
      {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
      // z first (+x to +y), then y (leaves +y)
      {{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.angles.x << ", " << c.angles.y << ", " << c.angles.z);
    expectNear(Transform::fromEuler(c.angles) * c.from, c.to, 1e-5f);
  }
}

TEST_F(Transforms, LookAtPointsForwardAtTheTarget) {
  // the last two look straight along the up hint
  const glm::vec3 targets[] = {{4, 5, 0}, {-3, 1, 0}, {1, 1, 5}, {1, 9, 0}, {10, 7, 0}, {10, -3, 0}};
  // The child has no local offset, so both objects stand at (10, 0, 0). That puts the last two
  // targets straight above and straight below them.
  placeParent();
  // The parent goes first and keeps its last turn, so the child has to reach its world direction
  // from under a turned and unevenly scaled parent.
  for (Object* looking : {&parent, &child}) {
    for (const glm::vec3& target : targets) {
      SCOPED_TRACE(::testing::Message() << looking->name() << " at " << target.x << ", " << target.y << ", "
                                        << target.z);
      looking->transform().lookAt(target);
      const glm::vec3 toTarget = glm::normalize(target - looking->transform().position());
      expectNear(looking->transform().forward(), toTarget);
      EXPECT_NEAR(glm::dot(looking->transform().up(), looking->transform().forward()), 0.0f, 1e-5f);
      // Turning a world rotation into a local one must leave a unit quaternion.
      EXPECT_NEAR(glm::length(looking->transform().localRotation()), 1.0f, 1e-5f);
    }
  }
  // with the up hint free to use, up leans towards world +y
  child.transform().lookAt(child.transform().position() + glm::vec3(1, 0, 0));
  EXPECT_GT(child.transform().up().y, 0.99f);
}

}  // namespace
}  // namespace core_test
