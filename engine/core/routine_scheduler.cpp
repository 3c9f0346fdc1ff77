#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <utility>

#include "engine/core/object.h"

namespace engine {

namespace {
// Game time accumulates in steps of float seconds; a wait that is due
// "exactly" must not slip a frame through rounding.
constexpr double kDueSlack = 1e-6;
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle handle) const {
  handle.promise().scheduler->waitSeconds(handle, seconds);
}
void NextFrame::await_suspend(Routine::Handle handle) const { handle.promise().scheduler->waitNextFrame(handle); }
void EndOfFrame::await_suspend(Routine::Handle handle) const { handle.promise().scheduler->waitEndOfFrame(handle); }

namespace {
// room for a busy scene's waiting routines, so that play does not grow the lists
constexpr std::size_t kRoutinesReserved = 256;
// a tower of enemies and bars keeps hundreds waiting on seconds at once
constexpr std::size_t kTimedReserved = 1024;
}  // namespace

RoutineScheduler::RoutineScheduler(const FrameTime& time) : time_(time) {
  for (auto* list : {&running_, &endOfFrame_, &scratch_}) list->reserve(kRoutinesReserved);
  timed_.reserve(kTimedReserved);
  arrivals_.reserve(kRoutinesReserved);
  for (auto* list : {&nextFrame_, &nextFrameScratch_}) list->reserve(kRoutinesReserved);
}

RoutineScheduler::~RoutineScheduler() { destroyAll(); }

RoutineId RoutineScheduler::start(Routine routine, const Ref<Object>& owner, LifeBlock* component) {
  // From here the scheduler owns the frame, so both later early returns destroy it. Ids begin at
  // 1, which leaves 0 free to mean that nothing is waiting.
  Routine::Handle handle = routine.release();
  if (!handle) return 0;
  auto& promise = handle.promise();
  promise.scheduler = this;
  promise.owner = owner;
  promise.component = component;
  // mayRun and stopAllOf read this pointer on later frames, when the component may already be
  // gone, so the block is retained.
  if (component) component->retain();
  promise.id = nextId_++;
  RoutineId id = promise.id;
  if (!mayRun(handle)) {
    handle.destroy();
    return 0;
  }
  run(handle);
  if (handle.done()) {
    handle.destroy();
    return 0;
  }
  return id;
}

void RoutineScheduler::run(Routine::Handle handle) {
  // A running routine has left the wait lists; without this entry markEach would miss a routine
  // that stops itself or its own component. It still runs on to its next wait and is destroyed
  // when that wait is checked.
  running_.push_back(handle);
  handle.resume();
  running_.pop_back();
}

bool RoutineScheduler::mayRun(Routine::Handle handle) {
  const auto& promise = handle.promise();
  if (promise.cancelled) return false;
  // Only the component's life counts here: one that is merely disabled keeps its routines, while
  // an inactive owner ends them for good.
  if (promise.component && !promise.component->alive()) return false;
  const Object* owner = promise.owner.get();
  return owner && owner->activeInHierarchy();
}

void RoutineScheduler::resumeOrEnd(Routine::Handle handle) {
  if (!mayRun(handle)) {
    handle.destroy();
    return;
  }
  run(handle);
  if (handle.done()) handle.destroy();
}

void RoutineScheduler::waitSeconds(Routine::Handle handle, float seconds) {
  const double wakeAt = time_.time + static_cast<double>(seconds);
  // during the walk over the timed list, a wait goes where the walk stands
  (walkingTimed_ ? arrivals_ : timed_).push_back({handle, wakeAt});
  earliestWake_ = std::min(earliestWake_, wakeAt);
}

void RoutineScheduler::waitNextFrame(Routine::Handle handle) { nextFrame_.push_back({handle, time_.frameCount}); }

void RoutineScheduler::waitEndOfFrame(Routine::Handle handle) { endOfFrame_.push_back(handle); }

void RoutineScheduler::resumeTimed() {
  // Routines resumed here that wait again land in the fresh lists and run
  // in a later frame (or at this frame's end). A wait for the next frame
  // that began in this frame (in an update, say) is not due before the next.
  const double now = time_.time + kDueSlack;
  nextFrameScratch_.clear();
  std::swap(nextFrameScratch_, nextFrame_);
  // with none due, the walk would only put every entry back in its place
  if (earliestWake_ <= now) resumeDueTimed(now);
  const std::uint64_t frame = time_.frameCount;
  for (Queued& entry : nextFrameScratch_) {
    Routine::Handle handle = std::exchange(entry.handle, nullptr);
    if (entry.frame < frame)
      resumeOrEnd(handle);
    else
      nextFrame_.push_back({handle, entry.frame});
  }
  nextFrameScratch_.clear();
}

// In place: the entries before the first due one stay where they are, and a
// resumed routine that waits again usually takes the slot it left. The list
// comes out as a fresh walk would build it: every entry that is not due in
// its order, with the waits that each resume made in the place of the entry.
void RoutineScheduler::resumeDueTimed(double now) {
  earliestWake_ = std::numeric_limits<double>::infinity();  // the arrivals' waits lower it
  walkingTimed_ = true;
  double earliestKept = std::numeric_limits<double>::infinity();
  std::size_t count = timed_.size();
  Timed* entries = timed_.data();
  std::size_t write = 0;
  for (std::size_t read = 0; read < count; ++read) {
    {
      // the entries up to the next due one, in a loop that calls nothing,
      // so that it runs in registers
      double earliest = earliestKept;
      std::size_t kept = write;
      for (; read < count; ++read) {
        const Timed waiting = entries[read];
        if (waiting.wakeAt <= now) break;
        if (kept != read) entries[kept] = waiting;
        ++kept;
        if (waiting.wakeAt < earliest) earliest = waiting.wakeAt;
      }
      write = kept;
      earliestKept = earliest;
      if (read == count) break;
    }
    const Timed entry = entries[read];
    // taken: a stop while it runs finds it through the handle it holds itself
    entries[read].handle = nullptr;
    resumeOrEnd(entry.handle);
    if (arrivals_.empty()) continue;
    // the slots from write to read are free; more arrivals than that push the rest on
    const std::size_t room = read + 1 - write;
    if (arrivals_.size() > room) {
      const std::size_t extra = arrivals_.size() - room;
      timed_.insert(timed_.begin() + static_cast<std::ptrdiff_t>(read + 1), extra, Timed{nullptr, 0.0});
      read += extra;
      count = timed_.size();
      entries = timed_.data();
    }
    for (const Timed& arrival : arrivals_) entries[write++] = arrival;
    arrivals_.clear();
  }
  timed_.resize(write);
  earliestWake_ = std::min(earliestWake_, earliestKept);
  walkingTimed_ = false;
}

void RoutineScheduler::resumeEndOfFrame() {
  scratch_.clear();
  std::swap(scratch_, endOfFrame_);
  for (Routine::Handle& entry : scratch_) resumeOrEnd(std::exchange(entry, nullptr));
  scratch_.clear();
}

template <typename Mark>
void RoutineScheduler::markEach(Mark mark) {
  auto markIfHeld = [&mark](Routine::Handle handle) {
    if (handle) mark(handle.promise());
  };
  for (const Timed& entry : timed_) markIfHeld(entry.handle);
  for (const Timed& entry : arrivals_) markIfHeld(entry.handle);
  for (const Queued& entry : nextFrame_) markIfHeld(entry.handle);
  for (const Queued& entry : nextFrameScratch_) markIfHeld(entry.handle);
  for (Routine::Handle handle : endOfFrame_) markIfHeld(handle);
  for (Routine::Handle handle : scratch_) markIfHeld(handle);
  for (Routine::Handle handle : running_) markIfHeld(handle);
}

void RoutineScheduler::stop(RoutineId id) {
  markEach([id](Routine::promise_type& promise) {
    if (promise.id == id) promise.cancelled = true;
  });
}

void RoutineScheduler::stopAllOf(const LifeBlock* component) {
  markEach([component](Routine::promise_type& promise) {
    if (promise.component == component) promise.cancelled = true;
  });
}

void RoutineScheduler::sweep() {
  auto endIfIdle = [](Routine::Handle handle) {
    if (mayRun(handle)) return false;
    handle.destroy();
    return true;
  };
  std::erase_if(timed_, [&](const Timed& entry) { return endIfIdle(entry.handle); });
  std::erase_if(nextFrame_, [&](const Queued& entry) { return endIfIdle(entry.handle); });
  std::erase_if(endOfFrame_, endIfIdle);
}

void RoutineScheduler::destroyAll() {
  // a handle is a pointer: destroying through a copy of it is the same
  for (const Timed& entry : timed_) Routine::Handle(entry.handle).destroy();
  for (const Queued& entry : nextFrame_) Routine::Handle(entry.handle).destroy();
  for (Routine::Handle handle : endOfFrame_) handle.destroy();
  timed_.clear();
  nextFrame_.clear();
  endOfFrame_.clear();
}

std::size_t RoutineScheduler::liveCount() const { return timed_.size() + nextFrame_.size() + endOfFrame_.size(); }

}  // namespace engine
