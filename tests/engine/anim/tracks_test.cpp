// What clips write: transforms, Graphic colour, alpha and fill, shown and
// hidden, on the animator's object or on a child by path.

#include <cmath>
#include <functional>
#include <string>

#include "anim_test_support.h"
#include "engine/ui/image.h"

namespace {

using anim_test::AnimTest;
using anim_test::kFrame;
using anim_test::TestImage;
using engine::Animator;
using engine::AnimatorDef;
using engine::ClipDef;
using engine::Object;

AnimatorDef oneState(ClipDef clip) {
  AnimatorDef def;
  def.state("Play").clip(std::move(clip));
  return def;
}

TEST_F(AnimTest, KeysBlendLinearlyOrHoldWhenStepped) {
  struct Case {
    const char* name;
    ClipDef clip;
    float at;  // seconds into the clip
    float expected;
    float expectedAlpha = 1.0f;  // untouched unless the clip has an alpha track
  };
  const Case cases[] = {
      {"linear between keys", ClipDef{}.fill({{0, 0.0f}, {1, 1.0f}}), 0.25f, 0.25f},
      {"stepped between keys", ClipDef{}.fill({{0, 0.0f}, {0.5f, 0.5f}, {1, 1.0f}}).stepped(), 0.75f, 0.5f},
      {"stepped on a key takes it", ClipDef{}.fill({{0, 0.0f}, {0.5f, 0.5f}, {1, 1.0f}}).stepped(), 0.5f, 0.5f},
      {"keys listed out of order", ClipDef{}.fill({{1, 1.0f}, {0, 0.0f}}), 0.5f, 0.5f},
      {"before the first key", ClipDef{}.fill({{0.5f, 0.3f}, {1, 1.0f}}), 0.25f, 0.3f},
      {"after the last key", ClipDef{}.fill({{0, 0.0f}, {0.5f, 0.8f}}).length(1.0f), 0.75f, 0.8f},
      {"two keys at one time jump", ClipDef{}.fill({{0, 0.0f}, {0.5f, 0.2f}, {0.5f, 0.9f}, {1, 0.9f}}), 0.5f, 0.9f},
      {"stepped marks only the track before it",
       ClipDef{}.fill({{0, 0.0f}, {1, 1.0f}}).alpha({{0, 0.0f}, {1, 1.0f}}).stepped(), 0.5f, 0.5f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Object& holder = world.createObject(c.name);
    TestImage& image = holder.addComponent<TestImage>();
    holder.addComponent<Animator>(oneState(c.clip));
    frames(1, c.at);
    EXPECT_NEAR(image.fillAmount(), c.expected, 1e-5f);
    EXPECT_NEAR(image.alpha(), c.expectedAlpha, 1e-5f);
    world.destroyNow(holder);
  }
}

TEST_F(AnimTest, ColourAlphaAndFillReachAGraphicOnAChildByPath) {
  Object& heart = world.createObject("Heart3", &world.createObject("Hearts", &panel));
  TestImage& image = heart.addComponent<TestImage>();
  TestImage& own = panel.addComponent<TestImage>();

  AnimatorDef def = oneState(ClipDef{}
                                 .color("Hearts/Heart3", {{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}})
                                 .alpha("Hearts/Heart3", {{0, 1.0f}, {1, 0.0f}})
                                 .fill("Hearts/Heart3", {{0, 1.0f}, {1, 0.0f}}));
  panel.addComponent<Animator>(def);
  // the start is written as soon as the animator is switched on
  EXPECT_EQ(image.color(), glm::vec4(1, 0, 0, 1));
  EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);

  frames(1, 0.25f);
  EXPECT_NEAR(image.color().r, 0.75f, 1e-5f);
  EXPECT_NEAR(image.color().b, 0.25f, 1e-5f);
  EXPECT_NEAR(image.alpha(), 0.75f, 1e-5f);  // the alpha track, written after the colour's own alpha
  EXPECT_NEAR(image.fillAmount(), 0.75f, 1e-5f);
  EXPECT_EQ(own.color(), glm::vec4(1.0f));  // the animator's own Graphic is not the target
  EXPECT_FLOAT_EQ(own.fillAmount(), 1.0f);
}

TEST_F(AnimTest, MissingTargetsAreSkippedAndFoundOnceTheyExist) {
  AnimatorDef def = oneState(
      ClipDef{}.fill("Bar/Fill", {{0, 0.0f}, {1, 1.0f}}).position("Bar/Fill", {{0, {0, 0, 0}}, {1, {4, 0, 0}}}).loop());
  panel.addComponent<Animator>(def);
  frames(10);  // neither "Bar" nor a Graphic on it yet: nothing to write to

  Object& bar = world.createObject("Bar", &panel);
  Object& fill = world.createObject("Fill", &bar);
  frames(1, 0.25f);
  EXPECT_NEAR(fill.transform().localPosition().x, 4.0f * (10 * kFrame + 0.25f), 1e-4f);

  TestImage& image = fill.addComponent<TestImage>();
  frames(1, 0.25f);
  EXPECT_NEAR(image.fillAmount(), 10 * kFrame + 0.5f, 1e-4f);

  // a replaced child is found again by its path
  world.destroyNow(fill);
  Object& replacement = world.createObject("Fill", &bar);
  frames(1, 0.25f);
  EXPECT_NEAR(replacement.transform().localPosition().x, 4.0f * (10 * kFrame + 0.75f), 1e-4f);
}

TEST_F(AnimTest, PositionScaleAndRotationAboutZ) {
  AnimatorDef def = oneState(ClipDef{}
                                 .position({{0, {0, 0, 0}}, {1, {2, 4, 0}}})
                                 .scale({{0, {1, 1, 1}}, {1, {3, 3, 1}}})
                                 .rotationZ({{0, -60}, {1, 60}, {2, -60}})
                                 .loop());
  panel.addComponent<Animator>(def);

  frames(1, 0.5f);
  EXPECT_NEAR(panel.transform().localPosition().x, 1.0f, 1e-5f);
  EXPECT_NEAR(panel.transform().localPosition().y, 2.0f, 1e-5f);
  EXPECT_NEAR(panel.transform().localScale().x, 2.0f, 1e-5f);
  EXPECT_NEAR(panel.transform().localScale().z, 1.0f, 1e-5f);

  // the side the launcher points to is read from the sign of the rotation's z part
  struct Swing {
    float step;
    float degrees;
  };
  const Swing swings[] = {{0.25f, 30.0f}, {0.25f, 60.0f}, {0.75f, -30.0f}, {0.5f, -30.0f}};
  float expectedTotal = 0.5f;
  for (const Swing& swing : swings) {
    expectedTotal += swing.step;
    frames(1, swing.step);
    SCOPED_TRACE(expectedTotal);
    const glm::quat q = panel.transform().localRotation();
    EXPECT_NEAR(q.z, std::sin(glm::radians(swing.degrees) / 2.0f), 1e-5f);
    EXPECT_GT(q.w, 0.0f);
  }
}

TEST_F(AnimTest, RotationAboutZKeepsATiltAboutXAndY) {
  panel.transform().setLocalEulerAngles({20, 30, 0});
  panel.addComponent<Animator>(oneState(ClipDef{}.rotationZ({{0, 0}, {1, 40}})));
  frames(1, 0.5f);
  const glm::vec3 euler = panel.transform().localEulerAngles();
  EXPECT_NEAR(euler.x, 20.0f, 1e-3f);
  EXPECT_NEAR(euler.y, 30.0f, 1e-3f);
  EXPECT_NEAR(euler.z, 20.0f, 1e-3f);
}

TEST_F(AnimTest, ShownTrackHidesAndShowsAChildAtItsKeys) {
  Object& badge = world.createObject("Badge", &panel);
  AnimatorDef def = oneState(ClipDef{}.shown("Badge", {{0, false}, {0.5f, true}, {1, false}}).loop());
  panel.addComponent<Animator>(def);
  EXPECT_FALSE(badge.activeSelf());

  // 0.1 s frames: shown from the frame reaching 0.5 s, hidden again at 1 s
  std::string seen;
  for (int frame = 1; frame <= 12; ++frame) {
    frames(1, 0.1f);
    seen += badge.activeSelf() ? '+' : '-';
  }
  EXPECT_EQ(seen, "----+++++---");  // at 1 s the loop wraps onto its first key
}

TEST_F(AnimTest, RaycastTargetTrackSwitchesWhetherAUiImageCatchesThePointer) {
  // a fade that blocks the pointer while it plays and lets go once clear
  Object& cover = world.createObject("Cover", &panel);
  engine::Image& image = cover.addComponent<engine::Image>(engine::ImageDef{.raycastTarget = false});
  Object& plain = world.createObject("Plain", &panel);
  plain.addComponent<TestImage>();
  AnimatorDef def;
  def.state("Fading").clip(ClipDef{}
                               .raycastTarget("Cover", {{0, true}})
                               .raycastTarget("Plain", {{0, true}})
                               .alpha("Cover", {{0, 1.0f}, {0.5f, 0.0f}}));
  def.state("Clear").clip(ClipDef{}.raycastTarget("Cover", {{0, false}}));
  def.transition("Fading", "Clear").onClipEnd();
  panel.addComponent<Animator>(def);
  EXPECT_TRUE(image.raycastTarget()) << "written as the animator is switched on";

  std::string seen;
  for (int frame = 1; frame <= 8; ++frame) {
    frames(1, 0.1f);
    seen += image.raycastTarget() ? '+' : '-';
  }
  EXPECT_EQ(seen, "++++----");  // the clip ends at 0.5 s and the clear state takes over
  EXPECT_TRUE(world.log().captured().empty()) << "a target without a UI graphic is skipped quietly";
}

TEST_F(AnimTest, HidingItsOwnObjectStopsTheAnimatorAndShowingItAgainStartsOver) {
  AnimatorDef def;
  def.state("Idle");
  def.state("Pop").clip(ClipDef{}.scale({{0, {0, 0, 0}}, {0.5f, {1, 1, 1}}}).shown({{0, true}, {0.5f, false}}));
  def.transition("Idle", "Pop").onTrigger("score");
  def.transition("Pop", "Idle").onClipEnd();
  Animator& anim = panel.addComponent<Animator>(def);
  // what a component sees as the object hides: the rest of the clip's end pose is already written
  struct PoseAtHide : engine::Component {
    float scale = -1.0f;
    void onDisable() override { scale = transform().localScale().x; }
  };
  const PoseAtHide& pose = panel.addComponent<PoseAtHide>();

  anim.setTrigger("score");
  const std::uint64_t entered = frameWhen([&] { return anim.currentState() == "Pop"; });
  const std::uint64_t hidden = frameWhen([&] { return !panel.activeSelf(); });
  EXPECT_EQ(hidden - entered, 30u);
  EXPECT_FLOAT_EQ(pose.scale, 1.0f);
  EXPECT_EQ(anim.currentState(), "Pop");  // stopped with its object: no clip-end step

  frames(10);
  EXPECT_FLOAT_EQ(anim.stateTime(), 0.5f);

  // shown again by game code, which then asks for the pop-up once more
  panel.setActive(true);
  EXPECT_EQ(anim.currentState(), "Idle");
  anim.setTrigger("score");
  frames(1);
  EXPECT_EQ(anim.currentState(), "Pop");
  EXPECT_TRUE(panel.activeSelf());
  EXPECT_FLOAT_EQ(panel.transform().localScale().x, 0.0f);
}

}  // namespace
