/*
 * Turns a running game into a stream of events per frame, and feeds such a stream back into a
 * world. While recording, an input listener and a wrapped clock fill shared buffers; a frame is
 * written only when the next one begins or the run finishes, since its clock readings arrive while
 * it is stepped. On replay, input and skips are fed before the frame, and its clock readings are
 * queued for the game to take in order. The functions at the end copy the saved progress out and
 * back.
 */
#include "app/run_recording.h"

#include <deque>
#include <utility>

#include "engine/services/saved_state.h"
#include "engine/services/services.h"

#ifndef LIFTSIEGE_VERSION
#define LIFTSIEGE_VERSION "unknown"
#endif

namespace app {

std::string gameVersion() { return LIFTSIEGE_VERSION; }

namespace {

/// The system clock, with every reading written down: the game reads the
/// clock in the same order on a replay, which hands back the same values.
class ReadingClock final : public engine::DeviceClock {
 public:
  explicit ReadingClock(std::function<void(std::uint64_t)> heard) : heard_(std::move(heard)) {}
  std::uint64_t ticks() const override {
    const std::uint64_t now = system_.ticks();
    heard_(now);
    return now;
  }

 private:
  engine::SystemClock system_;
  std::function<void(std::uint64_t)> heard_;
};

/// The recorded readings, one per reading the game makes; a replay that
/// reads more than were recorded (it has gone its own way) keeps the last.
class RecordedClock final : public engine::DeviceClock {
 public:
  explicit RecordedClock(std::function<std::uint64_t()> next) : next_(std::move(next)) {}
  std::uint64_t ticks() const override { return next_(); }

 private:
  std::function<std::uint64_t()> next_;
};

}  // namespace

// ----- RunRecorder -----

struct RunRecorder::Readings {
  std::vector<engine::ReplayEvent> input;
  std::vector<engine::ReplayEvent> clock;
};

bool RunRecorder::open(const std::string& path) { return writer_.open(path); }

void RunRecorder::attach(engine::World& world, engine::ReplayHeader header) {
  header_ = std::move(header);
  // The listener and the clock below capture this pointer by value, so the buffers stay valid for
  // as long as either callback exists.
  readings_ = std::make_shared<Readings>();
  world.input().setListener([readings = readings_](const engine::InputEvent& event) {
    engine::ReplayEvent recorded;
    recorded.input = event;
    readings->input.push_back(std::move(recorded));
  });
  engine::Services& services = engine::Services::of(world);
  if (header_.deviceClock)
    services.setClock(std::make_unique<ReadingClock>([readings = readings_](std::uint64_t ticks) {
      engine::ReplayEvent reading;
      reading.kind = engine::ReplayEvent::Kind::Clock;
      reading.ticks = ticks;
      readings->clock.push_back(reading);
    }));
  // Baseline for the skip count: skips made before this point are not recorded.
  skipsSeen_ = services.rewardedVideo().skipCount();
}

// Starts the recording late, at the first frame or in finish, so that clock readings made before
// then go in beside the header instead of into a frame. A run that ends without a frame still gets
// its header.
void RunRecorder::beginIfNeeded() {
  if (begun_) return;
  begun_ = true;
  // readings made while the first scene loaded
  writer_.begin(header_, std::exchange(readings_->clock, {}));
}

void RunRecorder::beforeFrame(engine::World& world, double step) {
  beginIfNeeded();
  if (frameOpen_) {
    // the frame before: its input, then what it read from the clock while it ran
    auto& clock = readings_->clock;
    frameEvents_.insert(frameEvents_.end(), clock.begin(), clock.end());
    clock.clear();
    writer_.frame(frameStep_, frameEvents_);
  }
  // Input heard since the last call belongs to the frame about to be stepped. The buffer is left
  // empty for the next one.
  frameEvents_ = std::exchange(readings_->input, {});
  // only the video card's Skip button skips, and it does so between frames
  const std::uint64_t skips = engine::Services::of(world).rewardedVideo().skipCount();
  // One event for each new skip: a count going from 2 to 4 adds two.
  for (; skipsSeen_ < skips; ++skipsSeen_) frameEvents_.push_back({engine::ReplayEvent::Kind::Skip, {}, 0});
  frameStep_ = step;
  frameOpen_ = true;
}

bool RunRecorder::finish() {
  if (finished_) return true;
  finished_ = true;
  beginIfNeeded();
  if (frameOpen_) {
    auto& clock = readings_->clock;
    frameEvents_.insert(frameEvents_.end(), clock.begin(), clock.end());
    clock.clear();
    writer_.frame(frameStep_, frameEvents_);
  }
  return writer_.end();
}

// ----- RunReplayer -----

struct RunReplayer::Readings {
  std::deque<std::uint64_t> due;
  std::uint64_t last = 0;
};

void RunReplayer::attach(engine::World& world) {
  engine::Services& services = engine::Services::of(world);
  if (!replay_.header.deviceClock) {
    // a window's replay too: the clock follows game time, as it did
    services.setClock(std::make_unique<engine::FakeClock>(world.time()));
    // readings_ stays null here, so beforeFrame drops any clock events.
    return;
  }
  readings_ = std::make_shared<Readings>();
  for (const engine::ReplayEvent& event : replay_.atBegin) readings_->due.push_back(event.ticks);
  services.setClock(std::make_unique<RecordedClock>([readings = readings_] {
    // With 100 and 105 queued, three reads give 100, 105 and 105 again. Before any recorded
    // reading the value is 0.
    if (!readings->due.empty()) {
      readings->last = readings->due.front();
      readings->due.pop_front();
    }
    return readings->last;
  }));
}

// Walks the busy frames with a cursor that moves only on an exact match, so they must be in
// ascending order and no busy frame may be passed over. With busy frames 3 and 7, the calls for 4
// to 6 do nothing.
void RunReplayer::beforeFrame(engine::World& world, std::uint64_t frame) {
  const auto& busy = replay_.busyFrames;
  if (nextBusy_ >= busy.size() || busy[nextBusy_].frame != frame) return;
  for (const engine::ReplayEvent& event : busy[nextBusy_].events) {
    switch (event.kind) {
      case engine::ReplayEvent::Kind::Input:
        engine::feedInput(world.input(), event.input);
        break;
      case engine::ReplayEvent::Kind::Clock:
        // Readings the game has not taken yet stay ahead of these in the queue.
        if (readings_) readings_->due.push_back(event.ticks);
        break;
      case engine::ReplayEvent::Kind::Skip:
        engine::Services::of(world).rewardedVideo().skip();
        break;
    }
  }
  ++nextBusy_;
}

// ----- the store -----

static_assert(static_cast<int>(engine::StoredValue::Kind::String) ==
                  static_cast<int>(engine::RecordedValue::Kind::String),
              "the store's kinds and the recording's are the same list");

std::vector<engine::RecordedValue> recordStore() {
  std::vector<engine::RecordedValue> out;
  for (const engine::StoredValue& stored : engine::SavedState::Entries()) {
    engine::RecordedValue value;
    value.key = stored.key;
    // A plain cast by number, which relies on the two enums matching as asserted above.
    value.kind = static_cast<engine::RecordedValue::Kind>(stored.kind);
    value.intValue = stored.intValue;
    value.floatValue = stored.floatValue;
    value.stringValue = stored.stringValue;
    out.push_back(std::move(value));
  }
  return out;
}

// Compares element by element, so the order of the entries counts as well as their values.
bool storeHolds(const std::vector<engine::RecordedValue>& values) { return recordStore() == values; }

// Sets only the keys given; other keys already in the store keep their values. Saving waits until
// all are set.
void restoreStore(const std::vector<engine::RecordedValue>& values) {
  for (const engine::RecordedValue& value : values) {
    switch (value.kind) {
      case engine::RecordedValue::Kind::Int:
        engine::SavedState::SetInt(value.key, value.intValue);
        break;
      case engine::RecordedValue::Kind::Float:
        engine::SavedState::SetFloat(value.key, value.floatValue);
        break;
      case engine::RecordedValue::Kind::String:
        engine::SavedState::SetString(value.key, value.stringValue);
        break;
    }
  }
  engine::SavedState::Save();
}

}  // namespace app
