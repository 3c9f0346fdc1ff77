// The frame walks lists of the components with per-frame steps, which leave
// out those switched off and take them back at their place. Here components
// switch each other on and off, hide and show each other's objects, in the
// middle of both walks and for many frames; a lookout made just before each
// one notes whether the walk, reaching that place, finds it switched on. It
// must then be stepped right after its lookout, and only then.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/core/probe.h"

namespace core_test {
namespace {

using engine::Object;
using engine::World;

class Walker : public engine::Component {
 public:
  Walker(Record& record, std::string label) : record_(record), label_(std::move(label)) {}
  void onUpdate() override { step(".update"); }
  void onLateUpdate() override { step(".late"); }
  std::function<void()> act;
  // a lookout: notes whether the walk finds this one switched on
  const Component* watched = nullptr;

 private:
  void step(const char* which) {
    if (watched)
      record_.push_back(label_ + which + (watched->isActiveAndEnabled() ? " due" : " off"));
    else
      record_.push_back(label_ + which);
    if (act) act();
  }
  Record& record_;
  std::string label_;
};

class Between : public engine::Module {
 public:
  void onAnimate(World&) override { act(); }
  std::function<void()> act;
};

// Every line of a walk is a lookout's note followed by its component's step,
// when due: "3.update due", "3.update"; or "3.update off" alone.
void expectEachDueOneSteppedOnce(const Record& record, std::size_t watchedCount, const std::string& which) {
  std::vector<int> steps(watchedCount, 0);
  for (std::size_t i = 0; i < record.size(); ++i) {
    const std::string& line = record[i];
    if (!line.ends_with(which + " due")) {
      if (line.ends_with(which)) ADD_FAILURE() << line << " stepped without its lookout just before it";
      continue;
    }
    const std::string stepped = line.substr(0, line.size() - 4);
    ASSERT_TRUE(i + 1 < record.size() && record[i + 1] == stepped) << line << ": not stepped at its place";
    ++steps[std::stoul(stepped)];
    ++i;
  }
  for (std::size_t k = 0; k < watchedCount; ++k)
    EXPECT_LE(steps[k], 1) << k << which << " stepped " << steps[k] << " times in a frame";
}

TEST(StepLists, ComponentsSwitchingEachOtherOnAndOffMidWalkAreSteppedAsIfNoneWereLeftOut) {
  constexpr std::size_t kWatched = 16;
  constexpr int kFrames = 300;
  constexpr unsigned kSeed = 7;
  Record record;
  auto world = quietWorld();
  std::vector<Walker*> watched;
  std::vector<Walker*> lookouts;
  for (std::size_t k = 0; k < kWatched; ++k) {
    // the lookout first, right before the one it watches in creation order
    Object& lookout = world->createObject("Lookout");
    Object& object = world->createObject("W" + std::to_string(k));
    Walker& watch = lookout.addComponent<Walker>(record, std::to_string(k));
    Walker& walker = object.addComponent<Walker>(record, std::to_string(k));
    watch.watched = &walker;
    watched.push_back(&walker);
    lookouts.push_back(&watch);
  }
  world->step(0.1f);  // all started

  std::mt19937 random(kSeed);
  // a lookout may switch any but the one it watches, the one right before it included
  auto toggleSome = [&](const Walker* spared) {
    if (random() % 3 != 0) return;
    Walker& target = *watched[random() % kWatched];
    if (&target == spared) return;
    switch (random() % 6) {
      case 0:
        target.setEnabled(!target.enabled());
        break;
      case 1:
        target.object().setActive(!target.object().activeSelf());
        break;
      case 2:  // off and on again, or on and off again, at once
        target.setEnabled(!target.enabled());
        target.setEnabled(!target.enabled());
        break;
      case 3:
        target.object().setActive(!target.object().activeSelf());
        target.object().setActive(!target.object().activeSelf());
        break;
      default:  // mostly back on, so that the walk has actors
        target.setEnabled(true);
        target.object().setActive(true);
        break;
    }
  };
  for (std::size_t k = 0; k < kWatched; ++k) {
    watched[k]->act = [&toggleSome] { toggleSome(nullptr); };
    lookouts[k]->act = [&toggleSome, spared = watched[k]] { toggleSome(spared); };
  }
  // and between the two walks, as an animation event's handler would
  world->addModule(std::make_unique<Between>()).act = [&] {
    for (int i = 0; i < 3; ++i) toggleSome(nullptr);
  };

  for (int frame = 0; frame < kFrames; ++frame) {
    SCOPED_TRACE(frame);
    record.clear();
    world->step(0.1f);
    expectEachDueOneSteppedOnce(record, kWatched, ".update");
    expectEachDueOneSteppedOnce(record, kWatched, ".late");
    if (HasFailure()) break;
  }
}

}  // namespace
}  // namespace core_test
