#include "game/enemies/health_bar.h"

#include <glm/gtc/quaternion.hpp>

#include "enemies_fixture.h"
#include "engine/fx/camera.h"
#include "engine/fx/shape_renderer.h"

namespace {

using enemies_test::EnemiesTest;
using enemies_test::kSecond;
using game::EnemyHealthScript;
using game::HealthBar;

// Compared for exact equality, so these numbers must match the ones the bar sets.
const glm::vec3 kBarScale{0.007f, 0.01f, 0.01f};

// The collapse can be entered from Shown alone, so triggers set again later cause no further
// change of state.
engine::AnimatorDef barAnimatorDef() {
  engine::AnimatorDef def;
  def.state("Shown");
  def.state("Collapse");
  def.transition("Shown", "Collapse").onTrigger("deadBar");
  return def;
}

void expectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// An enemy with its bar above it (bar → enemy), the bar's fill on a shape
// renderer, and an orthographic camera in front of the scene.
class HealthBarTest : public EnemiesTest {
 protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    engine::Object& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    camera.transform().setPosition({0, 0, -10});
    camera.addComponent<engine::Camera>();
  }

  // A null parent gives a bar with no enemy above it. The fill reference is set after the
  // component is added and before the first frame.
  HealthBar& barOn(engine::Object* parent, glm::vec3 at = {0, 1.2f, 0}) {
    engine::Object& object = world.createObject("HealthBar", parent);
    object.transform().setPosition(at);
    object.addComponent<engine::Animator>(barAnimatorDef());
    auto& fill = object.addComponent<engine::ShapeRenderer>();
    auto& bar = object.addComponent<HealthBar>();
    bar.foreGroundImage = fill.refAs<engine::Graphic>();
    return bar;
  }

  float fill(const HealthBar& bar) { return bar.foreGroundImage->fillAmount(); }
};

TEST_F(HealthBarTest, EasesLinearlyToTheNewFractionOverHalfASecond) {
  EnemyHealthScript& cactus = enemy("Cactus1left");
  HealthBar& bar = barOn(&cactus.object());
  run(1);
  ASSERT_FLOAT_EQ(fill(bar), 1.0f);

  // the easing runs its first step inside the damage call, then one a frame;
  // 0.5 s of 1/32 s steps is 16 of them
  cactus.ApplyDamage(30);
  // Each step takes off 0.3 / 16 = 0.01875, so the fill stands at 0.98125 right after the call.
  EXPECT_FLOAT_EQ(fill(bar), 1.0f - 0.3f / 16.0f);
  for (int frame = 1; frame <= 15; ++frame) {
    run(1);
    EXPECT_NEAR(fill(bar), 1.0f - 0.3f * static_cast<float>(frame + 1) / 16.0f, 1e-5f) << frame;
  }
  EXPECT_FLOAT_EQ(fill(bar), 0.7f);
  run(kSecond);
  EXPECT_FLOAT_EQ(fill(bar), 0.7f);
}

TEST_F(HealthBarTest, ALaterEasingStartsFromWhereTheFillStandsAndEndsLast) {
  EnemyHealthScript& cactus = enemy("Cactus1left");
  HealthBar& bar = barOn(&cactus.object());
  run(1);
  cactus.ApplyDamage(30);
  run(7);  // the first easing is halfway: 1 - 0.3 × 8/16
  ASSERT_NEAR(fill(bar), 0.85f, 1e-5f);
  // Health is now 40, so the new easing runs from 0.85 to 0.4. The first one still has 8 steps to
  // go towards 0.7, but the second has more and therefore writes the final value.
  cactus.ApplyDamage(30);
  run(kSecond);
  EXPECT_FLOAT_EQ(fill(bar), 0.4f);
}

TEST_F(HealthBarTest, CollapsesOneSecondAfterTheEnemyDies) {
  EnemyHealthScript& cactus = enemy("Cactus1right");
  HealthBar& bar = barOn(&cactus.object());
  const engine::Ref<engine::Object> barObject = bar.object().ref();
  const engine::Ref<engine::Object> enemyObject = cactus.object().ref();
  run(1);

  cactus.ApplyDamage(100);
  run(1);  // the bar's first step that sees the health at 0
  EXPECT_EQ(triggers(*barObject.get(), "deadBar"), 1);
  run(kSecond - 1);
  ASSERT_TRUE(barObject);
  EXPECT_EQ(world.log().count("waaaait And Colapseee"), 0u);
  // The bar sets the trigger in each frame that sees the enemy dead, which makes 32 in the first
  // second.
  EXPECT_EQ(triggers(*barObject.get(), "deadBar"), kSecond);  // once a frame

  run(1);
  EXPECT_FALSE(barObject);
  EXPECT_EQ(world.log().count("waaaait And Colapseee"), 1u);
  run(kSecond);
  EXPECT_EQ(world.log().count("waaaait And Colapseee"), 1u);
  EXPECT_TRUE(enemyObject) << "the enemy itself goes only 4 s after death";
  EXPECT_EQ(cactus.OnHealthPctChanged.size(), 1u) << "the removed bar left its handler behind";
}

TEST_F(HealthBarTest, ABarRemovedEarlyIsNoLongerTold) {
  EnemyHealthScript& cactus = enemy("Cactus1left");
  HealthBar& bar = barOn(&cactus.object());
  run(1);
  // One handler is the bar's and the other is not, so a count of 1 after the removal means that
  // the bar took its own back.
  EXPECT_EQ(cactus.OnHealthPctChanged.size(), 2u);
  world.destroy(bar.object());
  run(1);
  EXPECT_EQ(cactus.OnHealthPctChanged.size(), 1u);
  // Reporting damage now would call into a destroyed bar if its handler were still registered.
  cactus.ApplyDamage(30);
  run(kSecond);
  EXPECT_EQ(cactus.health, 70);
}

TEST_F(HealthBarTest, ScaleIsResetAfterEveryFrame) {
  EnemyHealthScript& cactus = enemy("Cactus1left");
  // The parent's uneven scale is there to show that the bar resets its local scale and makes no
  // allowance for the enemy's.
  cactus.object().transform().setLocalScale({2, 3, 1});
  HealthBar& bar = barOn(&cactus.object());
  for (glm::vec3 scale : {glm::vec3(1), glm::vec3(5, 0.5f, 2), glm::vec3(-1, 1, 1)}) {
    bar.transform().setLocalScale(scale);
    run(1);
    EXPECT_EQ(bar.transform().localScale(), kBarScale);
  }
}

// The bar must show its face, unmirrored and upright, wherever it stands
// relative to the camera: right along the screen's +x, up along +y, its
// face normal (forward) along the camera's view axis.
TEST_F(HealthBarTest, FacesTheOrthographicCameraWhereverItStands) {
  EnemyHealthScript& cactus = enemy("Cactus1left");
  // Half a turn of the enemy is inherited by the bar, which has to cancel it or show its back.
  cactus.object().transform().setRotation(glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
  HealthBar& bar = barOn(&cactus.object());
  // The last two places lie in the camera's own plane, z = -10. Turning towards the camera's
  // position would tip the bar sideways there, while following the view direction does not.
  const glm::vec3 places[] = {{0, 1.2f, 0}, {3, 12, 0}, {-4, -30, 2}, {0, 25, -10}, {6, 0, -10}};
  for (glm::vec3 at : places) {
    SCOPED_TRACE(testing::Message() << at.x << "," << at.y << "," << at.z);
    bar.transform().setPosition(at);
    // An arbitrary tilt before each step makes sure that the rotation is set anew and not just
    // left as it was.
    bar.transform().setRotation(glm::angleAxis(0.7f, glm::normalize(glm::vec3(1, 2, 3))));
    run(1);
    const glm::quat turn = bar.transform().rotation();
    expectNear(turn * glm::vec3(1, 0, 0), {1, 0, 0});
    expectNear(turn * glm::vec3(0, 1, 0), {0, 1, 0});
    expectNear(turn * glm::vec3(0, 0, 1), {0, 0, 1});
  }
}

// A bar aims again only when something moved: a camera that turns (a
// shake) or an enemy that turns after the bar was aimed must still find it
// facing the camera, its right along the camera's right.
TEST_F(HealthBarTest, FollowsTheCameraAndItsEnemyWhenEitherTurnsLater) {
  EnemyHealthScript& cactus = enemy("Cactus1left");
  HealthBar& bar = barOn(&cactus.object());
  engine::Object& camera = *world.find("Main Camera");
  run(1);
  struct Turn {
    const char* what;
    engine::Object* turned;
    glm::quat to;
  };
  const Turn turns[] = {
      {"camera rolls", &camera, glm::angleAxis(0.05f, glm::vec3(0, 0, 1))},
      {"enemy turns", &cactus.object(), glm::angleAxis(0.4f, glm::vec3(0, 0, 1))},
      {"camera back", &camera, glm::quat(1, 0, 0, 0)},
  };
  for (const Turn& turn : turns) {
    SCOPED_TRACE(turn.what);
    turn.turned->transform().setRotation(turn.to);
    run(1);
    const glm::quat view = camera.transform().rotation();
    const glm::quat faced = bar.transform().rotation();
    expectNear(faced * glm::vec3(1, 0, 0), view * glm::vec3(1, 0, 0));
    expectNear(faced * glm::vec3(0, 1, 0), view * glm::vec3(0, 1, 0));
    expectNear(faced * glm::vec3(0, 0, 1), view * glm::vec3(0, 0, 1));
  }
}

TEST_F(HealthBarTest, AnEnemyScriptSwitchedOffIsSwitchedOnAtStart) {
  EnemyHealthScript& cactus = enemy("Cactus1left");
  HealthBar& bar = barOn(&cactus.object());
  // Switched off before the first frame, so it is the bar's start that finds the script and turns
  // it back on.
  cactus.setEnabled(false);
  run(1);
  EXPECT_TRUE(cactus.enabled());
  EXPECT_EQ(bar.health.get(), &cactus);
}

TEST_F(HealthBarTest, WithoutAnEnemyAboveItTheBarOnlyKeepsItsPose) {
  HealthBar& bar = barOn(nullptr);
  bar.transform().setLocalScale({1, 1, 1});
  // Three seconds is well past the one-second collapse delay, so a missing enemy is shown not to
  // count as a dead one.
  run(3 * kSecond);
  EXPECT_FALSE(bar.health);
  EXPECT_TRUE(bar.object().alive());
  EXPECT_EQ(bar.transform().localScale(), kBarScale);
  EXPECT_EQ(world.log().count("waaaait And Colapseee"), 0u);
}

}  // namespace
