// Scene changes, keeping objects alive through them, and the order of finds.

#include <gtest/gtest.h>

#include "tests/engine/core/probe.h"

namespace core_test {
namespace {

using engine::Component;
using engine::Object;
using engine::Ref;
using engine::World;

// The length of a step does not matter here: the expectations are about order, identity and frame
// numbers, not about elapsed time.
constexpr float kDt = 0.1f;

// Scene 0 holds a player with a child and a lone enemy, and only the player is marked to survive.
// The first step gets the start calls out of the way, so the later records show just the scene
// change and its effect on the running calls.
TEST(Scenes, KeptAliveObjectAndItsChildrenSurviveASceneChange) {
  // Declared before the table and the world, so it is destroyed after both. The scene builders
  // capture it by reference and the probes write to it.
  Record record;
  engine::SceneTable scenes;
  scenes.add(0, "Menu", [&](World& world) {
    Object& player = world.createObject("Player");
    player.setTag("Player");
    player.addComponent<Probe>(record, "P");
    world.createObject("Gun", &player).addComponent<Probe>(record, "G");
    world.createObject("Enemy").addComponent<Probe>(record, "E");
    // Only the player is marked. Gun survives because it is the player's child, which is what the
    // later G entries check.
    world.keepAlive(player);
  });
  scenes.add(1, "Level1", [&](World& world) { world.createObject("Floor").addComponent<Probe>(record, "F"); });
  auto world = quietWorld(&scenes);
  ASSERT_TRUE(world->loadSceneNow(0));
  // loadSceneNow has already run the builder, so the objects can be looked up without a step.
  auto& player = *world->find("Player")->getComponent<Probe>();
  player.startRoutine(everyFrame(&record, world.get(), "tick"));
  world->step(kDt);
  // Taken before the change so that testing it afterwards tells whether the object it points to
  // still lives.
  Ref<Object> gun = world->find("Gun")->ref();

  // This only asks for the scene. The old one still gets a whole frame of update, late update and
  // routines in the next step. Then the enemy is disabled and destroyed, and only after that is
  // the new scene built.
  world->loadScene(1);
  record.clear();
  world->step(kDt);
  EXPECT_EQ(record, (Record{"P.update", "G.update", "E.update", "P.late", "G.late", "E.late", "tick@2", "E.disable",
                            "E.destroy", "F.create", "F.enable"}));

  record.clear();
  world->step(kDt);
  // F.start comes one step after F.create and opens the frame. The survivors still update ahead of
  // Floor because they were created earlier, and tick@3 shows that the player's routine went on
  // through the change.
  EXPECT_EQ(record, (Record{"F.start", "P.update", "G.update", "F.update", "P.late", "G.late", "F.late", "tick@3"}));
  EXPECT_EQ(world->findWithTag("Player"), &player.object());
  EXPECT_TRUE(gun);
  EXPECT_EQ(world->find("Enemy"), nullptr);
  // Player, Gun and Floor.
  EXPECT_EQ(world->objectCount(), 3u);
}

// A child cannot survive under a parent that is about to go, so keeping it alive detaches it. The
// world place must not change: x is 5 + 2 * 1 = 7, y is 0 + 2 * 1 = 2, and the inherited scale of
// 2 becomes its own.
TEST(Scenes, KeepingAChildAliveLiftsItToTheTopWhereItStands) {
  engine::SceneTable scenes;
  scenes.add(0, "A", [](World&) {});
  auto world = quietWorld(&scenes);
  Object& parent = world->createObject("Parent");
  parent.transform().setPosition({5, 0, 0});
  parent.transform().setLocalScale({2, 2, 2});
  Object& child = world->createObject("Child", &parent);
  child.transform().setLocalPosition({1, 1, 0});

  world->keepAlive(child);
  // Scene 0 builds nothing, so whatever is found after this load was carried over.
  ASSERT_TRUE(world->loadSceneNow(0));

  ASSERT_TRUE(child.alive());
  EXPECT_EQ(child.parent(), nullptr);
  const glm::vec3 position = child.transform().position();
  EXPECT_NEAR(position.x, 7.0f, 1e-5f);
  EXPECT_NEAR(position.y, 2.0f, 1e-5f);
  EXPECT_NEAR(child.transform().lossyScale().x, 2.0f, 1e-5f);
  // Looked up by name, because the parent reference must not be used once the load has destroyed
  // its object.
  EXPECT_EQ(world->find("Parent"), nullptr);
}

TEST(Scenes, UnknownSceneIsRefusedWithALogLine) {
  engine::SceneTable scenes;
  scenes.add(0, "BeforeIntro", [](World& world) { world.createObject("Intro"); });
  auto world = quietWorld(&scenes);
  ASSERT_TRUE(world->loadSceneNow("BeforeIntro"));

  // Both forms of the delayed load and the immediate one are tried. A refusal is reported by the
  // return value, so a caller needs no step to learn of it.
  EXPECT_FALSE(world->loadScene(99));
  EXPECT_FALSE(world->loadScene("Nowhere"));
  EXPECT_FALSE(world->loadSceneNow(-1));
  // Had a refused load been queued all the same, this step would carry it out and Intro would be
  // gone.
  world->step(kDt);

  EXPECT_TRUE(world->log().contains("Scene with build index 99 couldn't be loaded"));
  EXPECT_TRUE(world->log().contains("Scene 'Nowhere' couldn't be loaded"));
  EXPECT_TRUE(world->log().contains("Scene with build index -1 couldn't be loaded"));
  EXPECT_EQ(world->sceneName(), "BeforeIntro");
  EXPECT_EQ(world->sceneBuildIndex(), 0);
  EXPECT_NE(world->find("Intro"), nullptr);
}

TEST(Finds, ReturnActiveObjectsInCreationOrder) {
  auto world = quietWorld();
  // Holder, HiddenParent and Untagged are made without this helper, so they must stay out of the
  // results by tag.
  auto tagged = [&](const char* name, Object* parent = nullptr) -> Object& {
    Object& object = world->createObject(name, parent);
    object.setTag("Enemy");
    return object;
  };
  Object& first = tagged("Same");
  Object& holder = world->createObject("Holder");
  Object& second = tagged("Same", &holder);
  Object& hidden = tagged("Hidden");
  hidden.setActive(false);
  Object& hiddenParent = world->createObject("HiddenParent");
  // This object stays active itself. It is skipped because its parent is switched off.
  tagged("UnderHidden", &hiddenParent);
  hiddenParent.setActive(false);
  Object& third = tagged("Third");
  // moved under an earlier object: it keeps its place in creation order
  Object& fourth = tagged("Fourth");
  fourth.setParent(&holder);
  world->createObject("Untagged");

  // A walk down the tree would meet fourth, now under Holder, before third. Finding it last shows
  // that the order comes from creation and not from the hierarchy.
  EXPECT_EQ(world->findAllWithTag("Enemy"), (std::vector<Object*>{&first, &second, &third, &fourth}));
  EXPECT_EQ(world->findWithTag("Enemy"), &first);
  EXPECT_EQ(world->find("Same"), &first);
  EXPECT_EQ(world->find("Hidden"), nullptr);
  EXPECT_EQ(world->find("UnderHidden"), nullptr);
  // The plain find above skips the same object, so only this variant can reach something that is
  // switched off.
  EXPECT_EQ(world->findIncludingInactive("Hidden"), &hidden);
  EXPECT_EQ(world->findWithTag("Nobody"), nullptr);
  EXPECT_TRUE(world->findAllWithTag("Nobody").empty());

  // removals keep the order of the rest
  world->destroy(first);
  // The removal is complete by the end of this step, after which first must not be used.
  world->step(kDt);
  // Switched on again, hidden returns to its old place between second and third instead of going
  // to the end.
  hidden.setActive(true);
  EXPECT_EQ(world->findAllWithTag("Enemy"), (std::vector<Object*>{&second, &hidden, &third, &fourth}));
  EXPECT_EQ(world->find("Same"), &second);
}

TEST(Finds, FindComponentSkipsSwitchedOffComponents) {
  Record record;
  auto world = quietWorld();
  auto& off = world->createObject("A").addComponent<Probe>(record, "A");
  auto& on = world->createObject("B").addComponent<Probe>(record, "B");
  auto& hidden = world->createObject("C").addComponent<Probe>(record, "C");
  auto& last = world->createObject("D").addComponent<Probe>(record, "D");
  // Two ways of being off are covered: a disabled component on an active object, and an enabled
  // component on an inactive object. Both are passed over, which leaves B and D.
  off.setEnabled(false);
  hidden.object().setActive(false);

  EXPECT_EQ(world->findComponent<Probe>(), &on);
  EXPECT_EQ(world->findComponents<Probe>(), (std::vector<Probe*>{&on, &last}));
}

// A component with nothing but a number, so that a search result can be checked by which markers
// came back and in what order.
struct Marker : Component {
  explicit Marker(int id) : id(id) {}
  int id;
};

// Comparing ids instead of pointers makes a failed expectation print readable numbers.
std::vector<int> ids(const std::vector<Marker*>& markers) {
  std::vector<int> found;
  for (const Marker* marker : markers) found.push_back(marker->id);
  return found;
}

// Root has the children HiddenChild (1), Middle and Last (3, 4), and Grandchild (2) sits under
// Middle. Depth first gives 1, 2, 3, 4, while going level by level would give 1, 3, 4, 2, so the
// expected lists tell the two apart.
TEST(Finds, ComponentsInChildrenAreSearchedDepthFirstAndInParentsUpwards) {
  auto world = quietWorld();
  Object& root = world->createObject("Root");
  Object& hiddenChild = world->createObject("HiddenChild", &root);
  hiddenChild.addComponent<Marker>(1);
  hiddenChild.setActive(false);
  Object& middle = world->createObject("Middle", &root);
  Object& grandchild = world->createObject("Grandchild", &middle);
  grandchild.addComponent<Marker>(2);
  Object& deepest = world->createObject("Deepest", &grandchild);
  Object& last = world->createObject("Last", &root);
  last.addComponent<Marker>(3);
  last.addComponent<Marker>(4);

  ASSERT_NE(root.getComponentInChildren<Marker>(), nullptr);
  EXPECT_EQ(root.getComponentInChildren<Marker>()->id, 2);
  // Passing true lets inactive objects take part, and HiddenChild is the first child.
  EXPECT_EQ(root.getComponentInChildren<Marker>(true)->id, 1);
  EXPECT_EQ(ids(root.getComponentsInChildren<Marker>()), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(ids(root.getComponentsInChildren<Marker>(true)), (std::vector<int>{1, 2, 3, 4}));
  // The search begins with the object itself, and of its two markers the one added first is
  // returned.
  EXPECT_EQ(last.getComponentInChildren<Marker>()->id, 3);
  // An inactive starting object yields nothing either, even though it carries the marker itself.
  EXPECT_EQ(hiddenChild.getComponentInChildren<Marker>(), nullptr);

  // Deepest has no marker of its own, so the search climbs one level to Grandchild.
  EXPECT_EQ(deepest.getComponentInParent<Marker>()->id, 2);
  EXPECT_EQ(grandchild.getComponentInParent<Marker>()->id, 2);
  // Neither Middle nor Root has a marker. The one below, on Grandchild, must not be picked up.
  EXPECT_EQ(middle.getComponentInParent<Marker>(), nullptr);
  // The name is found three levels down, so findChild is not limited to direct children.
  EXPECT_EQ(root.findChild("Deepest"), &deepest);
}

}  // namespace
}  // namespace core_test
