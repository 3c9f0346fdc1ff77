#include "engine/core/world.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kDueSlack = 1e-6;  // see the same slack in the routine scheduler

// Lengths first: a search walks every object, and most names and tags differ
// from the one asked for in length already (a plain == compares the letters first).
bool sameText(const std::string& text, std::string_view wanted) {
  return text.size() == wanted.size() && std::string_view(text) == wanted;
}
}  // namespace

World::World(const SceneTable* scenes) : World(scenes, Options{}) {}

World::World(const SceneTable* scenes, const Options& options)
    : scenes_(scenes), random_(options.seed), routines_(time_) {
  // room for a busy frame's removals, so that play does not grow the lists
  constexpr std::size_t kRemovalsReserved = 128;
  delayedRemovals_.reserve(kRemovalsReserved);
  removals_.reserve(kRemovalsReserved);
  removalsScratch_.reserve(kRemovalsReserved);
  input_.setScreenSize(options.screenSize);
  log_.setEchoToStderr(options.echoLog);
}

World::~World() {
  routines_.destroyAll();
  // by index: a destroy step may create objects, which go the same way
  for (std::size_t i = 0; i < objects_.size(); ++i)
    if (objects_[i]->alive() && !objects_[i]->parent()) teardown(*objects_[i]);
  routines_.destroyAll();
  components_.clear();
  updating_.clear();
  lateUpdating_.clear();
  objects_.clear();
  modules_.clear();
}

// ----- objects -----

Object& World::createObject(std::string name, Object* parent) {
  objects_.push_back(std::make_unique<Object>(*this, std::move(name), nextSerial_++));
  ++objectsCreated_;
  noteObjectListChange();
  Object& object = *objects_.back();
  if (parent) {
    object.parent_ = parent;
    parent->children_.push_back(&object);
    object.activeInHierarchy_ = parent->activeInHierarchy_;
  }
  return object;
}

Object& World::spawn(const Template& blueprint, const glm::vec3& position, const glm::quat& rotation, Object* parent) {
  // The scope holds back creation hooks until build is over. The pose is set after parenting,
  // since world values are converted through the parent, and before build, which may read it.
  BuildScope scope(*this);
  Object& root = createObject(blueprint.name, parent);
  root.transform().setPosition(position);
  root.transform().setRotation(rotation);
  if (blueprint.build) blueprint.build(*this, root);
  return root;
}

Object* World::spawn(std::string_view templatePath, const glm::vec3& position, const glm::quat& rotation,
                     Object* parent) {
  const Template* blueprint = templates_.load(templatePath);
  if (!blueprint) {
    log_.print("no template at '", templatePath, "'");
    return nullptr;
  }
  return &spawn(*blueprint, position, rotation, parent);
}

void World::destroy(Object& object, float delaySeconds) {
  if (!object.alive()) return;
  // With a delay the object is only noted: at time 10, a delay of 2.5 falls due at 12.5. It can
  // still be destroyed sooner, and the entry's reference then comes back empty.
  if (delaySeconds > 0.0f) {
    delayedRemovals_.push_back({object.ref(), time_.time + static_cast<double>(delaySeconds)});
    return;
  }
  // A repeated request is dropped. Until the removals near the end of the step the object stays
  // alive, so searches can find it and its hooks can run.
  if (object.removalPending_) return;
  object.removalPending_ = true;
  removals_.push_back(object.ref());
}

void World::destroyNow(Object& object) { teardown(object); }

void World::destroy(Component& component) {
  if (component.alive()) componentRemovals_.push_back(component.ref());
}

void World::keepAlive(Object& object) {
  // A scene change looks at keptAlive_ on root objects alone, so a child has to leave its parent
  // first or it would be torn down with it.
  if (object.parent()) object.setParent(nullptr, true);
  object.keptAlive_ = true;
}

Object* World::findWithTag(std::string_view tag) const {
  for (const auto& object : objects_)
    if (object->alive() && object->activeInHierarchy() && sameText(object->tag_, tag)) return object.get();
  return nullptr;
}

std::vector<Object*> World::findAllWithTag(std::string_view tag) const {
  std::vector<Object*> found;
  findAllWithTag(tag, found);
  return found;
}

void World::findAllWithTag(std::string_view tag, std::vector<Object*>& found) const {
  found.clear();
  for (const auto& object : objects_)
    if (object->alive() && object->activeInHierarchy() && sameText(object->tag_, tag)) found.push_back(object.get());
}

Object* World::find(std::string_view name) const {
  for (const auto& object : objects_)
    if (object->alive() && object->activeInHierarchy() && sameText(object->name_, name)) return object.get();
  return nullptr;
}

Object* World::findIncludingInactive(std::string_view name) const {
  for (const auto& object : objects_)
    if (object->alive() && sameText(object->name_, name)) return object.get();
  return nullptr;
}

std::size_t World::objectCount() const {
  return static_cast<std::size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& object) { return object->alive(); }));
}

// ----- component lifecycle -----

void World::componentAttached(Component& component) {
  component.serial_ = nextSerial_++;
  components_.push_back(&component);
  updating_.push_back(&component);
  lateUpdating_.push_back(&component);
  component.inUpdating_ = component.inLateUpdating_ = true;
  if (buildDepth_ > 0)
    pendingCreate_.push_back(component.ref());
  else
    activate(component);
}

void World::activate(Component& component) {
  if (!component.alive() || !component.object().activeInHierarchy()) return;
  if (!component.created_) {
    component.created_ = true;
    component.onCreate();
  }
  if (component.alive() && component.enabled_ && component.object().activeInHierarchy() &&
      !component.enabledNotified_) {
    component.enabledNotified_ = true;
    addToStepLists(component);
    component.onEnable();
    if (!component.started_) pendingStart_.push_back(component.ref());
  }
}

// A component switched off leaves the step lists at the next pruning; one
// switched on goes back in at its place in creation order.
void World::addToStepLists(Component& component) {
  if (component.hasUpdate_ && !component.inUpdating_) {
    insertInStepList(updating_, component);
    component.inUpdating_ = true;
  }
  if (component.hasLateUpdate_ && !component.inLateUpdating_) {
    insertInStepList(lateUpdating_, component);
    component.inLateUpdating_ = true;
  }
}

void World::insertInStepList(std::vector<Component*>& list, Component& component) {
  const auto at =
      std::lower_bound(list.begin(), list.end(), component.serial_,
                       [](const Component* entry, std::uint64_t serial) { return entry->serial_ < serial; });
  const auto index = static_cast<std::size_t>(at - list.begin());
  list.insert(at, &component);
  // before the walk's place: the walk has passed it in this frame, as it had
  // passed it switched off; the entry it stands on moved one on
  if (walkedStepList_ == &list && index <= walkedStepIndex_) ++walkedStepIndex_;
}

void World::endBuild() {
  // A nested build going from 2 to 1 creates nothing. The depth is already 0 when the hooks run,
  // so a component attached directly inside onCreate is activated at once.
  if (--buildDepth_ == 0) createPending();
}

void World::createPending() {
  // Every creation step of the build first, then every switch-on, as when a
  // scene loads: components may look each other up in their creation step.
  // A step that spawns runs a build of its own in here, which finishes
  // before the spawn returns; so each call works on a batch of its own.
  std::vector<Ref<Component>> batch;
  std::swap(batch, pendingCreateScratch_);  // reuses the storage unless nested
  while (!pendingCreate_.empty()) {
    batch.clear();
    std::swap(batch, pendingCreate_);
    for (const auto& ref : batch) {
      Component* component = ref.get();
      // One component can be in the batch twice, say when it was attached and then re-enabled
      // during the build. An inactive one is dropped here; objectActivated picks it up later.
      if (!component || component->created_ || !component->object().activeInHierarchy()) continue;
      component->created_ = true;
      component->onCreate();
    }
    for (const auto& ref : batch) {
      Component* component = ref.get();
      if (component && component->created_) activate(*component);
    }
  }
  batch.clear();
  if (batch.capacity() > pendingCreateScratch_.capacity()) std::swap(batch, pendingCreateScratch_);
}

void World::objectActivated(Object& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (buildDepth_ > 0 && !component.created_)
      pendingCreate_.push_back(component.ref());
    else
      activate(component);
  }
}

void World::objectDeactivated(Object& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (component.alive() && component.enabledNotified_) {
      component.enabledNotified_ = false;
      component.onDisable();
    }
    // over now, not at the next sweep: the object may be shown again before it
    if (component.startedRoutines_) routines_.stopAllOf(component.life_.block());
  }
  needsSweep_ = true;
  needsStepListPruning_ = true;
}

void World::componentEnabledChanged(Component& component) {
  if (component.enabled_) {
    if (buildDepth_ > 0 && !component.created_)
      pendingCreate_.push_back(component.ref());
    else
      activate(component);
  } else if (component.enabledNotified_) {
    component.enabledNotified_ = false;
    needsStepListPruning_ = true;
    component.onDisable();
  }
}

void World::runStarts() {
  pendingStartScratch_.clear();
  std::swap(pendingStartScratch_, pendingStart_);
  // removed ones first: the order below reads their components, which may be freed
  std::erase_if(pendingStartScratch_, [](const Ref<Component>& ref) { return !ref; });
  std::sort(
      pendingStartScratch_.begin(), pendingStartScratch_.end(),
      [](const Ref<Component>& a, const Ref<Component>& b) { return a.rawTarget()->serial_ < b.rawTarget()->serial_; });
  for (const auto& ref : pendingStartScratch_) {
    Component* component = ref.get();
    if (!component || component->started_) continue;
    if (component->isActiveAndEnabled()) {
      component->started_ = true;
      component->onStart();
    } else {
      pendingStart_.push_back(ref);  // starts once it is switched on
    }
  }
  pendingStartScratch_.clear();
}

void World::deliverNamedClicks() {
  // A user-interface module routes named clicks itself and empties the list;
  // without one, the click goes straight to the named object.
  for (const NamedClick& click : input_.namedClicks()) {
    Object* target = find(click.objectName);
    if (!target) {
      log_.print("click: no active object named '", click.objectName, "'");
      continue;
    }
    for (std::size_t i = 0; i < target->components_.size(); ++i) {
      Component& component = *target->components_[i];
      if (component.isActiveAndEnabled()) component.onPointerClick(click.button);
    }
  }
  input_.namedClicks().clear();
}

// ----- removal -----

void World::teardown(Object& object) {
  if (!object.alive()) return;
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (component.alive() && component.enabledNotified_) {
      component.enabledNotified_ = false;
      component.onDisable();
    }
  }
  // by index: a child's removal takes it out of this list
  while (!object.children_.empty()) teardown(*object.children_.back());
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    if (!component.alive()) continue;
    if (component.created_) component.onDestroy();
    component.life_.kill();
  }
  object.life_.kill();
  object.activeInHierarchy_ = false;
  noteObjectListChange();
  if (object.parent_) std::erase(object.parent_->children_, &object);
  object.parent_ = nullptr;
  needsCompaction_ = true;
  needsSweep_ = true;
}

void World::teardown(Component& component) {
  if (!component.alive()) return;
  if (component.enabledNotified_) {
    component.enabledNotified_ = false;
    component.onDisable();
  }
  if (component.created_) component.onDestroy();
  component.life_.kill();
  needsCompaction_ = true;
  componentRemovedAlone_ = true;
  needsSweep_ = true;
}

void World::runDueRemovals() {
  const double now = time_.time + kDueSlack;
  for (std::size_t i = 0; i < delayedRemovals_.size();) {
    if (delayedRemovals_[i].dueAt <= now) {
      // Moved out and erased first: hooks in teardown may add delayed removals and reallocate the
      // list. i stays, since the next entry slides into its place.
      Ref<Object> due = std::move(delayedRemovals_[i].object);
      delayedRemovals_.erase(delayedRemovals_.begin() + static_cast<std::ptrdiff_t>(i));
      if (Object* object = due.get()) teardown(*object);
    } else {
      ++i;
    }
  }
  // a removal step may ask for further removals
  while (!removals_.empty() || !componentRemovals_.empty()) {
    removalsScratch_.clear();
    std::swap(removalsScratch_, removals_);
    for (const auto& ref : removalsScratch_)
      if (Object* object = ref.get()) teardown(*object);
    // Objects went first; the reference to a component that went with one is now empty, so its
    // hooks don't run again.
    auto componentsDue = std::move(componentRemovals_);
    componentRemovals_.clear();
    for (const auto& ref : componentsDue)
      if (Component* component = ref.get()) teardown(*component);
  }
  removalsScratch_.clear();
}

void World::pruneStepLists() {
  if (!needsStepListPruning_ && !needsCompaction_) return;
  needsStepListPruning_ = false;
  // switched off: back in when switched on (activate)
  std::erase_if(updating_, [](Component* component) {
    const bool leaves = !component->alive() || !component->hasUpdate_ || !component->isActiveAndEnabled();
    if (leaves) component->inUpdating_ = false;
    return leaves;
  });
  std::erase_if(lateUpdating_, [](Component* component) {
    const bool leaves = !component->alive() || !component->hasLateUpdate_ || !component->isActiveAndEnabled();
    if (leaves) component->inLateUpdating_ = false;
    return leaves;
  });
}

void World::compact() {
  pruneStepLists();
  if (!needsCompaction_) return;
  needsCompaction_ = false;
  std::erase_if(components_, [](const Component* component) { return !component->alive(); });
  // a removed object takes its components with it: only one removed on its
  // own leaves a dead entry in a living object's list
  if (componentRemovedAlone_)
    for (auto& object : objects_)
      if (object->alive())
        std::erase_if(object->components_, [](const auto& component) { return !component->alive(); });
  componentRemovedAlone_ = false;
  std::erase_if(objects_, [](const auto& object) { return !object->alive(); });
}

// ----- scenes -----

const SceneEntry* World::findScene(int buildIndex) {
  const SceneEntry* entry = scenes_ ? scenes_->byIndex(buildIndex) : nullptr;
  if (!entry) log_.print("Scene with build index ", buildIndex, " couldn't be loaded");
  return entry;
}

const SceneEntry* World::findScene(std::string_view name) {
  const SceneEntry* entry = scenes_ ? scenes_->byName(name) : nullptr;
  if (!entry) log_.print("Scene '", name, "' couldn't be loaded");
  return entry;
}

bool World::loadScene(int buildIndex) {
  const SceneEntry* entry = findScene(buildIndex);
  // Takes effect at the end of the step. The last successful request wins; a failed lookup leaves
  // an earlier one in place. The entry is kept by pointer, so the table must not grow meanwhile.
  if (entry) pendingScene_ = entry;
  return entry != nullptr;
}

bool World::loadScene(std::string_view name) {
  const SceneEntry* entry = findScene(name);
  if (entry) pendingScene_ = entry;
  return entry != nullptr;
}

bool World::loadSceneNow(int buildIndex) {
  const SceneEntry* entry = findScene(buildIndex);
  return entry && applySceneChange(*entry);
}

bool World::loadSceneNow(std::string_view name) {
  const SceneEntry* entry = findScene(name);
  return entry && applySceneChange(*entry);
}

void World::applySceneChange() {
  if (!pendingScene_) return;
  // Cleared first, so that a loadScene made by the new scene's hooks is kept for the next step.
  const SceneEntry* entry = std::exchange(pendingScene_, nullptr);
  applySceneChange(*entry);
}

bool World::applySceneChange(const SceneEntry& entry) {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    Object& object = *objects_[i];
    if (object.alive() && !object.parent() && !object.keptAlive_) teardown(object);
  }
  // Old routines and objects are gone before onSceneUnloaded, so modules see only what was kept.
  routines_.sweep();
  needsSweep_ = false;
  compact();
  forEachModule(&Module::onSceneUnloaded);
  sceneName_ = entry.name;
  sceneIndex_ = entry.buildIndex;
  {
    // One build spans the whole scene, so its components can look each other up in onCreate; those
    // hooks run as the scope closes, ahead of onSceneLoaded.
    BuildScope scope(*this);
    if (entry.build) entry.build(*this);
  }
  forEachModule(&Module::onSceneLoaded);
  return true;
}

// ----- the frame -----

void World::forEachModule(void (Module::*hook)(World&)) {
  // by index: a hook may add a module (modules add themselves on first use)
  for (std::size_t i = 0; i < modules_.size(); ++i) (modules_[i].get()->*hook)(*this);
}

void World::step(float dt, FrameDrawer* drawer) {
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += static_cast<double>(time_.deltaTime);
  time_.unscaledTime += static_cast<double>(dt);
  ++time_.frameCount;

  // 1. input snapshot and pointer events
  input_.beginFrame();
  forEachModule(&Module::onInput);
  deliverNamedClicks();

  // 2. scene start steps of components that have not started
  runStarts();

  // 3. physics
  forEachModule(&Module::onPhysics);

  // 4. per-frame steps, in creation order; components added meanwhile wait
  //    for their start in the next frame
  const std::uint64_t madeBefore = nextSerial_;
  walkedStepList_ = &updating_;
  for (walkedStepIndex_ = 0; walkedStepIndex_ < updating_.size(); ++walkedStepIndex_) {
    Component* component = updating_[walkedStepIndex_];
    if (component->serial_ >= madeBefore) break;
    if (component->started_ && component->isActiveAndEnabled()) {
      component->onUpdate();
      if (!component->hasUpdate_) needsStepListPruning_ = true;
    }
  }
  walkedStepList_ = nullptr;

  // 5. animation controllers and their events
  forEachModule(&Module::onAnimate);

  // 6. late per-frame steps
  const std::uint64_t madeBeforeLate = nextSerial_;
  walkedStepList_ = &lateUpdating_;
  for (walkedStepIndex_ = 0; walkedStepIndex_ < lateUpdating_.size(); ++walkedStepIndex_) {
    Component* component = lateUpdating_[walkedStepIndex_];
    if (component->serial_ >= madeBeforeLate) break;
    if (component->started_ && component->isActiveAndEnabled()) {
      component->onLateUpdate();
      if (!component->hasLateUpdate_) needsStepListPruning_ = true;
    }
  }
  walkedStepList_ = nullptr;
  forEachModule(&Module::onLate);

  // 7. routines waiting on seconds or on the next frame
  routines_.resumeTimed();

  // 8. drawing
  if (drawer) drawer->drawFrame(*this);

  // 9. end of frame
  forEachModule(&Module::onEndOfFrame);
  routines_.resumeEndOfFrame();

  // 10. removals that are due, then a requested scene change
  runDueRemovals();
  if (needsSweep_) {
    needsSweep_ = false;
    routines_.sweep();
  }
  compact();
  applySceneChange();
}

}  // namespace engine
