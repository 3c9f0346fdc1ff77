/*
 * Checks what the two spawn calls of the ripple component leave in the world, and which debug
 * lines the weapon components write. The table-driven tests take a world from fresh() for each row
 * and start it before acting on it, so no row sees the effects or log lines of another. Spawned
 * effects are looked up by template name and followed through their lifetime by stepping frames.
 * The templates are fields on the component, so a test can swap them or set them to null after the
 * start.
 */
#include <functional>

#include "cannon_world.h"
#include "game/run/move_upwards.h"

namespace {

using weapons_test::CannonTest;
using weapons_test::CannonWorld;

// Must stay well away from the identity: the rotation check tells the two apart only if their dot
// product is clearly below 1.
const glm::quat kTemplateTurn = engine::Transform::fromEuler({0, 0, 45});

// effects whose own build turns them, to tell "no rotation" from "the template's own"
void useTurnedTemplates(CannonWorld& w) {
  for (const char* name : {"turnedVirus", "turnedSkull"})
    w.world.templates().add(name, engine::Template{name, [](engine::World&, engine::Object& root) {
                                                     root.setTag("effect");
                                                     root.transform().setRotation(kTemplateTurn);
                                                   }});
  // load finds a template by name, so both must have been added by the loop above.
  w.ripple().Virus_GreenDeath = w.world.templates().load("turnedVirus");
  w.ripple().SkullEffect_Purple = w.world.templates().load("turnedSkull");
}

TEST_F(CannonTest, RippleSpawnsPlaceTheirEffectAtTheTouchForFiveSeconds) {
  struct Case {
    const char* label;
    std::function<void(game::RippleEffectScript&)> spawn;
    const char* effect;
    // The ripple is placed with the identity, overriding the turn its template gave the root; the
    // skull keeps that turn.
    glm::quat rotation;
  };
  const Case cases[] = {
      {"ripple",
       [](game::RippleEffectScript& r) {
         r.SpawnRippleEffect(engine::Touch{.position = {120, 340}});
       },
       "turnedVirus", glm::quat(1, 0, 0, 0)},
      {"purple skull",
       [](game::RippleEffectScript& r) {
         r.SpawnPurpleSkullEffect({120, 340});
       },
       "turnedSkull", kTemplateTurn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CannonWorld& w = fresh();
    w.start();
    useTurnedTemplates(w);
    c.spawn(w.ripple());
    engine::Object* effect = w.world.find(c.effect);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->transform().position(), glm::vec3(120, 340, 0));
    // A quaternion and its negative are the same rotation, so the absolute dot product is held
    // against 1, with a small margin for float rounding.
    EXPECT_GT(std::abs(glm::dot(effect->transform().rotation(), c.rotation)), 1.0f - 1e-6f);
    w.step(297);  // 4.95 s
    EXPECT_NE(w.world.find(c.effect), nullptr);
    // 303 frames in all make 5.05 s, so the two checks bracket the five-second life.
    w.step(6);
    EXPECT_EQ(w.world.find(c.effect), nullptr);
  }
}

TEST_F(CannonTest, RippleSpawnsWithoutTemplatesSpawnNothing) {
  CannonWorld& w = cannon();
  w.start();
  // With a null template each spawn must return without creating an object.
  w.ripple().Virus_GreenDeath = nullptr;
  w.ripple().SkullEffect_Purple = nullptr;
  w.ripple().SpawnRippleEffect(engine::Touch{});
  w.ripple().SpawnPurpleSkullEffect({0, 0});
  EXPECT_TRUE(w.effects().empty());
}

// Every line these components write to the debug log.
TEST_F(CannonTest, DebugLogLines) {
  struct Case {
    const char* label;
    std::function<void(CannonWorld&)> act;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"ripple spawned", [](CannonWorld& w) { w.ripple().SpawnRippleEffect(engine::Touch{}); }, {"Ripple Spawned"}},
      {"ripple spawned without its effect",
       [](CannonWorld& w) {
         // The log line does not depend on the template: it is written even when nothing can be
         // spawned.
         w.ripple().Virus_GreenDeath = nullptr;
         w.ripple().SpawnRippleEffect(engine::Touch{});
       },
       {"Ripple Spawned"}},
      {"purple skull",
       [](CannonWorld& w) {
         w.ripple().SpawnPurpleSkullEffect({1, 2});
       },
       {}},
      {"the cannon through hits, kills, boss hits, misses and a second of play",
       [](CannonWorld& w) {
         w.enemy(0);
         w.wall(1);
         w.boss(2, true);
         // This frame lets the boss start and write its line before the log is cleared; cleared
         // any earlier, the line would break the empty list expected here.
         w.step();
         game::MoveUpwards::FloorNum = w.shoot().lastFloor;
         w.world.log().clearCaptured();  // the boss half writes its floor when it starts
         for (const auto& muzzle : {w.shoot().gunEndPoint, w.shoot().gunEndPoint1, w.shoot().gunEndPoint2})
           w.shoot().FireAtomicCanonBlast(muzzle);
         w.world.input().touchDown(0, {10, 10});
         // The touch is never released, so it stays held for all 70 frames, about 1.17 s.
         w.step(70);
       },
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    CannonWorld& w = fresh();
    w.start();
    c.act(w);
    // Compares the whole list, so an extra, missing or reordered line fails.
    EXPECT_EQ(w.world.log().captured(), c.lines);
  }
}

}  // namespace
