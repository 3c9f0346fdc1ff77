#include <algorithm>

#include "engine/core/object.h"
#include "engine/physics/internal/physics_impl.h"

namespace engine {

using physics_internal::BodyRecord;
using physics_internal::ColliderPair;
using physics_internal::ColliderSlot;
using physics_internal::FixtureLink;
using physics_internal::TriggerOverlap;

namespace {

class CollectFixtures final : public b2QueryCallback {
 public:
  explicit CollectFixtures(std::vector<b2Fixture*>& found) : found_(found) {}
  bool ReportFixture(b2Fixture* fixture) override {
    found_.push_back(fixture);
    return true;
  }

 private:
  std::vector<b2Fixture*>& found_;
};

// Calls onTriggerEnter(other) on the switched-on components of `target`.
// Every call may remove or hide either object, so both are checked again
// before each one.
void deliver(const Ref<Object>& target, const Ref<Object>& other) {
  for (std::size_t i = 0;; ++i) {
    Object* to = target.get();
    Object* about = other.get();
    if (!to || !about || !to->activeInHierarchy() || !about->activeInHierarchy()) return;
    if (i >= to->components().size()) return;
    Component& component = *to->components()[i];
    if (component.alive() && component.isActiveAndEnabled()) component.onTriggerEnter(*about);
  }
}

}  // namespace

// Box2D reports sensor contacts only when a dynamic body takes part, so a
// kinematic body or a script-moved static one would never trip a static
// trigger. The scan tests every trigger against what overlaps it, after
// each sub-step, whatever the kinds of bodies: an overlap that was not
// there after the previous sub-step is an entry.
void PhysicsWorld::Impl::scanTriggers() {
  // the lists are kept between scans so that a steady frame allocates nothing
  std::vector<TriggerOverlap>& found = scanFound;
  std::vector<b2Fixture*>& candidates = scanCandidates;
  found.clear();
  for (const auto& watched : bodies) {
    const BodyRecord& record = *watched.record;
    for (const ColliderSlot& slot : record.colliders) {
      if (!slot.fixture || !slot.fixture->IsSensor()) continue;
      candidates.clear();
      CollectFixtures collect(candidates);
      simulation.QueryAABB(&collect, slot.fixture->GetAABB(0));
      for (b2Fixture* candidate : candidates) {
        if (candidate->GetBody() == record.body) continue;
        if (!b2TestOverlap(slot.fixture->GetShape(), 0, candidate->GetShape(), 0, record.body->GetTransform(),
                           candidate->GetBody()->GetTransform()))
          continue;
        const auto* link = reinterpret_cast<const FixtureLink*>(candidate->GetUserData().pointer);
        found.push_back({{std::min(slot.id, link->colliderId), std::max(slot.id, link->colliderId)},
                         found.size(),
                         &record,
                         link->record});
      }
    }
  }
  // two triggers that overlap find each other: keep the first finding
  std::sort(found.begin(), found.end(), [](const TriggerOverlap& a, const TriggerOverlap& b) {
    return a.pair != b.pair ? a.pair < b.pair : a.order < b.order;
  });
  found.erase(std::unique(found.begin(), found.end(),
                          [](const TriggerOverlap& a, const TriggerOverlap& b) { return a.pair == b.pair; }),
              found.end());

  std::vector<ColliderPair>& now = scanNow;
  now.clear();
  for (const TriggerOverlap& overlap : found) {
    now.push_back(overlap.pair);
    if (!std::binary_search(overlaps.begin(), overlaps.end(), overlap.pair))
      entries.push_back({overlap.trigger->object, overlap.other->object});
  }
  overlaps.swap(now);
}

void PhysicsWorld::Impl::deliverEntries() {
  if (entries.empty()) return;
  // callbacks may switch colliders on or off, which must not touch this list
  std::vector<physics_internal::TriggerEntry> due;
  due.swap(entries);
  for (const auto& entry : due) {
    deliver(entry.trigger, entry.other);
    deliver(entry.other, entry.trigger);
  }
  // hand the storage back for the next entries
  due.clear();
  if (entries.empty()) entries.swap(due);
}

}  // namespace engine
