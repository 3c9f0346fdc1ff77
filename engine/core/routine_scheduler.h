#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/routine.h"
#include "engine/core/time.h"

namespace engine {

/// Runs the suspended routines of one world at their points of the frame.
class RoutineScheduler {
 public:
  explicit RoutineScheduler(const FrameTime& time);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Runs the routine at once up to its first wait. Returns 0 when it is
  /// refused (owner switched off) or already over.
  RoutineId start(Routine routine, const Ref<Object>& owner, LifeBlock* component);
  /// Marks a routine to end; it is never resumed again.
  void stop(RoutineId id);
  /// Marks every routine started by the component with this life to end.
  void stopAllOf(const LifeBlock* component);

  /// Frame step: routines waiting on seconds that are due, and those waiting for the next frame.
  void resumeTimed();
  /// Frame step: routines waiting for the end of the frame.
  void resumeEndOfFrame();
  /// Ends routines whose object is gone or switched off, or that were stopped.
  void sweep();
  void destroyAll();

  std::size_t liveCount() const;

  // Called by the awaitables.
  void waitSeconds(Routine::Handle handle, float seconds);
  void waitNextFrame(Routine::Handle handle);
  void waitEndOfFrame(Routine::Handle handle);

 private:
  struct Timed {
    Routine::Handle handle;
    double wakeAt;
  };
  struct Queued {
    Routine::Handle handle;
    std::uint64_t frame;  // the frame it began to wait in
  };

  /// Resumes one routine if it may still run; destroys it when it is finished or may not.
  void resumeOrEnd(Routine::Handle handle);
  void run(Routine::Handle handle);
  void resumeDueTimed(double now);
  static bool mayRun(Routine::Handle handle);
  template <typename Mark>
  void markEach(Mark mark);

  const FrameTime& time_;
  // Routines running right now, innermost last (a routine may start another).
  std::vector<Routine::Handle> running_;
  RoutineId nextId_ = 1;
  // The scratch lists hold what a resume pass has taken and not yet run; an
  // entry is emptied once taken, so that a stop still reaches the rest.
  std::vector<Timed> timed_;
  // waits made while resumeDueTimed walks timed_, put in at the walk's place
  std::vector<Timed> arrivals_;
  bool walkingTimed_ = false;
  // no timed routine wakes before this: frames before it skip the timed list
  double earliestWake_ = std::numeric_limits<double>::infinity();
  std::vector<Queued> nextFrame_;
  std::vector<Queued> nextFrameScratch_;
  std::vector<Routine::Handle> endOfFrame_;
  std::vector<Routine::Handle> scratch_;
};

}  // namespace engine
