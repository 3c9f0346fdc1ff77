#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "platform/headless/replay_file.h"

namespace app {

/// The game's version a recording is made by; a replay of another version
/// is refused, since the same input need not give the same run there.
std::string gameVersion();

/// Writes down a run as it goes (--record): everything the platform feeds
/// into the world's input, a window's measured steps, the device clock's
/// readings and the viewer's skips of the video card.
class RunRecorder {
 public:
  /// False when the file cannot be made.
  bool open(const std::string& path);
  /// Listens to the world's input and, for a device clock, puts a reading
  /// clock in front of the system's. Call before the first scene loads.
  void attach(engine::World& world, engine::ReplayHeader header);
  /// Call right before every frame is stepped, once all of its input is in.
  void beforeFrame(engine::World& world, double step);
  /// Writes the last frame and the closing line. False when a write failed.
  bool finish();

 private:
  struct Readings;
  void beginIfNeeded();

  engine::ReplayWriter writer_;
  engine::ReplayHeader header_;
  bool begun_ = false;
  bool finished_ = false;
  // shared with the world's input listener and clock, which may outlive the recorder's use
  std::shared_ptr<Readings> readings_;
  /// The frame stepped now, written once the next one comes (its clock
  /// readings are made while it is stepped).
  bool frameOpen_ = false;
  double frameStep_ = 0.0;
  std::vector<engine::ReplayEvent> frameEvents_;
  std::uint64_t skipsSeen_ = 0;
};

/// Plays a recording back into a world (--replay): the recorded input and
/// skips before each frame, the recorded clock readings when it is read.
class RunReplayer {
 public:
  explicit RunReplayer(const engine::Replay& replay) : replay_(replay) {}
  /// Installs the recording's clock. Call before the first scene loads.
  void attach(engine::World& world);
  /// Feeds what reached the game before this frame; call right before it is stepped.
  void beforeFrame(engine::World& world, std::uint64_t frame);
  double stepOf(std::uint64_t frame) const { return replay_.stepOf(frame); }
  std::uint64_t frames() const { return replay_.frames; }

 private:
  struct Readings;
  const engine::Replay& replay_;
  std::shared_ptr<Readings> readings_;
  std::size_t nextBusy_ = 0;
};

/// The saved progress as a recording keeps it, and back.
std::vector<engine::RecordedValue> recordStore();
/// The store holds exactly these values.
bool storeHolds(const std::vector<engine::RecordedValue>& values);
/// Writes the values into the store (an empty one) and saves them.
void restoreStore(const std::vector<engine::RecordedValue>& values);

}  // namespace app
