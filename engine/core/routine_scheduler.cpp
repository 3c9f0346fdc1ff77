#include "engine/core/routine_scheduler.h"

#include <algorithm>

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

RoutineScheduler::RoutineScheduler(const FrameTime& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() { destroyAll(); }

RoutineId RoutineScheduler::start(Routine routine, const Ref<Object>& owner, LifeBlock* component) {
  Routine::Handle handle = routine.release();
  if (!handle) return 0;
  auto& promise = handle.promise();
  promise.scheduler = this;
  promise.owner = owner;
  promise.component = component;
  if (component) component->retain();
  promise.id = nextId_++;
  RoutineId id = promise.id;
  if (!mayRun(handle)) {
    handle.destroy();
    return 0;
  }
  Routine::Handle outer = std::exchange(current_, handle);
  handle.resume();
  current_ = outer;
  if (handle.done()) {
    handle.destroy();
    return 0;
  }
  return id;
}

bool RoutineScheduler::mayRun(Routine::Handle handle) {
  const auto& promise = handle.promise();
  if (promise.cancelled) return false;
  if (promise.component && !promise.component->alive()) return false;
  const Object* owner = promise.owner.get();
  return owner && owner->activeInHierarchy();
}

void RoutineScheduler::resumeOrEnd(Routine::Handle handle) {
  if (!mayRun(handle)) {
    handle.destroy();
    return;
  }
  Routine::Handle outer = std::exchange(current_, handle);
  handle.resume();
  current_ = outer;
  if (handle.done()) handle.destroy();
}

void RoutineScheduler::waitSeconds(Routine::Handle handle, float seconds) {
  timed_.push_back({handle, time_.time + static_cast<double>(seconds)});
}

void RoutineScheduler::waitNextFrame(Routine::Handle handle) { nextFrame_.push_back(handle); }

void RoutineScheduler::waitEndOfFrame(Routine::Handle handle) { endOfFrame_.push_back(handle); }

void RoutineScheduler::resumeTimed() {
  // Routines resumed here that wait again land in the fresh lists and run
  // in a later frame (or at this frame's end).
  timedScratch_.clear();
  std::swap(timedScratch_, timed_);
  scratch_.clear();
  std::swap(scratch_, nextFrame_);
  const double now = time_.time + kDueSlack;
  for (const Timed& entry : timedScratch_) {
    if (entry.wakeAt <= now)
      resumeOrEnd(entry.handle);
    else
      timed_.push_back(entry);
  }
  for (Routine::Handle handle : scratch_) resumeOrEnd(handle);
  timedScratch_.clear();
  scratch_.clear();
}

void RoutineScheduler::resumeEndOfFrame() {
  scratch_.clear();
  std::swap(scratch_, endOfFrame_);
  for (Routine::Handle handle : scratch_) resumeOrEnd(handle);
  scratch_.clear();
}

void RoutineScheduler::stop(RoutineId id) {
  auto mark = [id](Routine::Handle handle) {
    if (handle.promise().id == id) handle.promise().cancelled = true;
  };
  for (const Timed& entry : timed_) mark(entry.handle);
  for (Routine::Handle handle : nextFrame_) mark(handle);
  for (Routine::Handle handle : endOfFrame_) mark(handle);
  if (current_) mark(current_);
}

void RoutineScheduler::stopAllOf(const LifeBlock* component) {
  auto mark = [component](Routine::Handle handle) {
    if (handle.promise().component == component) handle.promise().cancelled = true;
  };
  for (const Timed& entry : timed_) mark(entry.handle);
  for (Routine::Handle handle : nextFrame_) mark(handle);
  for (Routine::Handle handle : endOfFrame_) mark(handle);
  if (current_) mark(current_);
}

void RoutineScheduler::sweep() {
  auto endIfIdle = [](Routine::Handle handle) {
    if (mayRun(handle)) return false;
    handle.destroy();
    return true;
  };
  std::erase_if(timed_, [&](const Timed& entry) { return endIfIdle(entry.handle); });
  std::erase_if(nextFrame_, endIfIdle);
  std::erase_if(endOfFrame_, endIfIdle);
}

void RoutineScheduler::destroyAll() {
  for (const Timed& entry : timed_) entry.handle.destroy();
  for (Routine::Handle handle : nextFrame_) handle.destroy();
  for (Routine::Handle handle : endOfFrame_) handle.destroy();
  timed_.clear();
  nextFrame_.clear();
  endOfFrame_.clear();
}

std::size_t RoutineScheduler::liveCount() const { return timed_.size() + nextFrame_.size() + endOfFrame_.size(); }

}  // namespace engine
