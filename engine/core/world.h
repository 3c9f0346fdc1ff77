#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/input.h"
#include "engine/core/log.h"
#include "engine/core/module.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene_table.h"
#include "engine/core/template_library.h"
#include "engine/core/time.h"

namespace engine {

/// Everything that runs: the objects of the active scene and of those kept
/// alive, the clock, input, log, random numbers, routines and modules. One
/// World per program (tests make as many as they like).
class World {
 public:
  struct Options {
    std::uint64_t seed = 0;
    glm::ivec2 screenSize{1080, 1920};
    bool echoLog = true;
  };

  explicit World(const SceneTable* scenes = nullptr);
  World(const SceneTable* scenes, const Options& options);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // ----- objects -----
  /// A new object at the origin (under parent, if given). In a scene
  /// builder, its components' creation steps wait until the build is over.
  Object& createObject(std::string name, Object* parent = nullptr);
  /// A copy of the template at a world position and rotation.
  Object& spawn(const Template& blueprint, const glm::vec3& position, const glm::quat& rotation = {1, 0, 0, 0},
                Object* parent = nullptr);
  /// nullptr (and a log line) when no template has that path.
  Object* spawn(std::string_view templatePath, const glm::vec3& position, const glm::quat& rotation = {1, 0, 0, 0},
                Object* parent = nullptr);
  /// Removes the object and its children at the end of this frame, or once
  /// delaySeconds of game time have passed.
  void destroy(Object& object, float delaySeconds = 0.0f);
  /// Removes the object at once: references read empty from now on.
  void destroyNow(Object& object);
  /// Removes one component at the end of this frame.
  void destroy(Component& component);
  /// Keeps a top-level object (and its children) through scene changes.
  void keepAlive(Object& object);

  /// The first active object with the tag, in creation order.
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  /// The same into a list the caller keeps, so a search every frame allocates nothing.
  void findAllWithTag(std::string_view tag, std::vector<Object*>& found) const;
  /// The first active object with the name, in creation order.
  Object* find(std::string_view name) const;
  /// Like find, but also objects that are switched off.
  Object* findIncludingInactive(std::string_view name) const;
  /// The first enabled component of the type on an active object, in creation order.
  template <typename T>
  T* findComponent() const;
  template <typename T>
  std::vector<T*> findComponents() const;
  std::size_t objectCount() const;
  /// Objects made since the world began (spawned or built), removed ones included.
  std::uint64_t objectsCreated() const { return objectsCreated_; }

  /// While one is alive, added components wait with their creation steps;
  /// scene builders and templates run inside one.
  class BuildScope {
   public:
    explicit BuildScope(World& world) : world_(world) { ++world_.buildDepth_; }
    ~BuildScope() { world_.endBuild(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

   private:
    World& world_;
  };

  // ----- scenes -----
  /// Asks for a scene change at the end of this frame. Returns false (and
  /// writes a line to the log) when no scene has that index or name.
  bool loadScene(int buildIndex);
  bool loadScene(std::string_view name);
  /// Changes the scene right away; for program start and tests, never from a component.
  bool loadSceneNow(int buildIndex);
  bool loadSceneNow(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }
  int sceneBuildIndex() const { return sceneIndex_; }
  const SceneTable* scenes() const { return scenes_; }

  // ----- frame -----
  /// One frame of dt seconds (before time scale), in the documented order.
  void step(float dt, FrameDrawer* drawer = nullptr);

  FrameTime& time() { return time_; }
  const FrameTime& time() const { return time_; }
  Input& input() { return input_; }
  Log& log() { return log_; }
  Random& random() { return random_; }
  TemplateLibrary& templates() { return templates_; }
  RoutineScheduler& routines() { return routines_; }

  template <typename M>
  M& addModule(std::unique_ptr<M> module);
  /// nullptr when the world has no module of that type.
  template <typename M>
  M* module() const;

  /// Grows whenever any transform or parent changes, so a module can skip
  /// re-reading poses when nothing moved.
  std::uint64_t transformChanges() const { return transformChanges_; }
  void noteTransformChange() { ++transformChanges_; }
  /// Grows whenever an object is made or removed, shown or hidden (itself or
  /// by a parent), renamed or retagged: a search by name or tag may keep its
  /// answer while this stands still.
  std::uint64_t objectListChanges() const { return objectListChanges_; }
  void noteObjectListChange() { ++objectListChanges_; }

  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

 private:
  friend class Object;
  friend class Component;

  struct DelayedRemoval {
    Ref<Object> object;
    double dueAt;
  };

  void endBuild();
  void forEachModule(void (Module::*hook)(World&));
  void createPending();
  void componentAttached(Component& component);
  void activate(Component& component);
  void objectActivated(Object& object);
  void objectDeactivated(Object& object);
  void componentEnabledChanged(Component& component);
  void runStarts();
  void deliverNamedClicks();
  void runDueRemovals();
  void teardown(Object& object);
  void teardown(Component& component);
  void compact();
  void pruneStepLists();
  void addToStepLists(Component& component);
  void insertInStepList(std::vector<Component*>& list, Component& component);
  void applySceneChange();
  bool applySceneChange(const SceneEntry& entry);
  const SceneEntry* findScene(int buildIndex);
  const SceneEntry* findScene(std::string_view name);

  const SceneTable* scenes_;
  FrameTime time_;
  Input input_;
  Log log_;
  Random random_;
  TemplateLibrary templates_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<Module>> modules_;
  std::vector<const std::type_info*> moduleTypes_;

  std::vector<std::unique_ptr<Object>> objects_;
  std::vector<Component*> components_;  // creation order; dead ones go at compaction
  // The same order, only those that may have a per-frame (late) step: the
  // frame walks these, not every component of the tower.
  std::vector<Component*> updating_;
  std::vector<Component*> lateUpdating_;
  bool needsStepListPruning_ = false;
  // the list a step loop walks and where it stands, so that a component
  // switched on meanwhile goes in without the walk losing its place
  const std::vector<Component*>* walkedStepList_ = nullptr;
  std::size_t walkedStepIndex_ = 0;
  std::vector<Ref<Component>> pendingCreate_;
  std::vector<Ref<Component>> pendingCreateScratch_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<Component>> pendingStartScratch_;
  std::vector<Ref<Object>> removals_;
  std::vector<Ref<Object>> removalsScratch_;
  std::vector<Ref<Component>> componentRemovals_;
  std::vector<DelayedRemoval> delayedRemovals_;
  std::uint64_t nextSerial_ = 1;
  int buildDepth_ = 0;
  bool needsCompaction_ = false;
  bool componentRemovedAlone_ = false;  // by destroy(Component&), not with its object
  bool needsSweep_ = false;

  const SceneEntry* pendingScene_ = nullptr;
  std::string sceneName_;
  int sceneIndex_ = -1;
  bool quitRequested_ = false;
  std::uint64_t transformChanges_ = 0;
  std::uint64_t objectListChanges_ = 0;
  std::uint64_t objectsCreated_ = 0;
};

template <typename T>
T* World::findComponent() const {
  for (Component* component : components_)
    if (component->alive() && component->isActiveAndEnabled())
      if (auto* typed = dynamic_cast<T*>(component)) return typed;
  return nullptr;
}

template <typename T>
std::vector<T*> World::findComponents() const {
  std::vector<T*> found;
  for (Component* component : components_)
    if (component->alive() && component->isActiveAndEnabled())
      if (auto* typed = dynamic_cast<T*>(component)) found.push_back(typed);
  return found;
}

template <typename M>
M& World::addModule(std::unique_ptr<M> module) {
  M& added = *module;
  moduleTypes_.push_back(&typeid(M));
  modules_.push_back(std::move(module));
  return added;
}

template <typename M>
M* World::module() const {
  // one program has one record per type: the address says it, without
  // comparing names (which a record from another library would need)
  for (std::size_t i = 0; i < modules_.size(); ++i)
    if (moduleTypes_[i] == &typeid(M)) return static_cast<M*>(modules_[i].get());
  for (std::size_t i = 0; i < modules_.size(); ++i)
    if (*moduleTypes_[i] == typeid(M)) return static_cast<M*>(modules_[i].get());
  for (const auto& candidate : modules_)
    if (auto* typed = dynamic_cast<M*>(candidate.get())) return typed;
  return nullptr;
}

}  // namespace engine
