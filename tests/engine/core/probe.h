#pragma once

// Shared pieces of the engine core tests: a component that writes every
// lifecycle call into one record, a module and a drawer that write the frame
// hooks into the same record, and a few routines that leave a trace.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/world.h"

namespace core_test {

using Record = std::vector<std::string>;

inline std::size_t countOf(const Record& record, const std::string& line) {
  return static_cast<std::size_t>(std::count(record.begin(), record.end(), line));
}

inline bool has(const Record& record, const std::string& line) { return countOf(record, line) > 0; }

/// The position of the first line, or record.size() when it is missing.
inline std::size_t indexOf(const Record& record, const std::string& line) {
  return static_cast<std::size_t>(std::find(record.begin(), record.end(), line) - record.begin());
}

/// A world that keeps its log off the test output and captures it instead.
inline std::unique_ptr<engine::World> quietWorld(const engine::SceneTable* scenes = nullptr) {
  engine::World::Options options;
  options.echoLog = false;
  auto world = std::make_unique<engine::World>(scenes, options);
  world->log().setCapture(true);
  return world;
}

/// Writes "<label>.<step>" for every lifecycle call, then runs the action
/// registered under that step's name, if any.
class Probe : public engine::Component {
 public:
  using Action = std::function<void(Probe&)>;

  Probe(Record& record, std::string label) : record_(record), label_(std::move(label)) {}

  const std::string& label() const { return label_; }
  Record& record() const { return record_; }
  /// Actions by step name: "create", "enable", "start", "update", "late",
  /// "disable", "destroy", "click".
  std::map<std::string, Action, std::less<>> on;

  void onCreate() override { step("create"); }
  void onEnable() override { step("enable"); }
  void onStart() override { step("start"); }
  void onUpdate() override { step("update"); }
  void onLateUpdate() override { step("late"); }
  void onDisable() override { step("disable"); }
  void onDestroy() override { step("destroy"); }
  void onPointerClick(engine::PointerButton button) override {
    step(button == engine::PointerButton::Primary ? "click" : "click2");
  }

 private:
  void step(const char* name) {
    record_.push_back(label_ + "." + name);
    if (auto found = on.find(name); found != on.end()) {
      Action action = found->second;  // the action may replace itself
      action(*this);
    }
  }

  Record& record_;
  std::string label_;
};

/// Writes each frame hook it is called at.
class RecordingModule : public engine::Module {
 public:
  explicit RecordingModule(Record& record) : record_(record) {}
  void onInput(engine::World&) override { record_.push_back("input"); }
  void onPhysics(engine::World&) override { record_.push_back("physics"); }
  void onAnimate(engine::World&) override { record_.push_back("animate"); }
  void onLate(engine::World&) override { record_.push_back("lateHook"); }
  void onEndOfFrame(engine::World&) override { record_.push_back("endOfFrameHook"); }
  void onSceneUnloaded(engine::World&) override { record_.push_back("sceneUnloaded"); }
  void onSceneLoaded(engine::World&) override { record_.push_back("sceneLoaded"); }

 private:
  Record& record_;
};

class RecordingDrawer : public engine::FrameDrawer {
 public:
  explicit RecordingDrawer(Record& record) : record_(record) {}
  void drawFrame(engine::World&) override { record_.push_back("draw"); }

 private:
  Record& record_;
};

/// Counts the routine frames that were destroyed, finished or not: a local of
/// this type lives exactly as long as the routine's frame.
struct FrameGuard {
  int* destroyed;
  ~FrameGuard() { ++*destroyed; }
};

/// "<label>@<frame>" with the frame the world is in.
inline std::string stamp(const std::string& label, const engine::World& world) {
  return label + "@" + std::to_string(world.time().frameCount);
}

/// Writes label@frame after every wait for the next frame, forever.
inline engine::Routine everyFrame(Record* record, const engine::World* world, std::string label) {
  for (;;) {
    co_await engine::NextFrame{};
    record->push_back(stamp(label, *world));
  }
}

/// Writes label@frame after every wait for the end of the frame, forever.
inline engine::Routine everyEndOfFrame(Record* record, const engine::World* world, std::string label) {
  for (;;) {
    co_await engine::EndOfFrame{};
    record->push_back(stamp(label, *world));
  }
}

/// Waits, then writes label@frame once.
inline engine::Routine afterSeconds(Record* record, const engine::World* world, std::string label, float seconds) {
  co_await engine::WaitSeconds{seconds};
  record->push_back(stamp(label, *world));
}

}  // namespace core_test
