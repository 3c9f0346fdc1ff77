#pragma once

// A recorded run: what it started from (version, seed, scene, options, the
// saved progress) and what reached the game in every frame (the input the
// platform fed, the measured step of a window's frame, the device clock's
// readings, a skipped video). The text format is in the README.

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input_event.h"

namespace engine {

/// The first line of every replay file: the format's tag and version.
inline constexpr std::string_view kReplayTag = "liftsiege-replay 1";

/// A key of the saved progress as the run found it.
struct RecordedValue {
  enum class Kind { Int, Float, String };
  std::string key;
  Kind kind = Kind::Int;
  int intValue = 0;
  float floatValue = 0.0f;
  std::string stringValue;

  bool operator==(const RecordedValue& other) const;
};

struct ReplayHeader {
  std::string gameVersion;
  std::uint64_t seed = 0;
  /// The start scene's name.
  std::string scene;
  /// The rewarded video's mode: "ready", "not-ready", "fail" or "skip".
  std::string ads = "ready";
  /// The step of every frame; empty: each frame has its own (a window
  /// played in real time).
  std::optional<double> fixedStep;
  /// The device clock's readings are in the frames (a window's real clock);
  /// otherwise the clock follows game time, as in a headless run.
  bool deviceClock = false;
  /// How the bot played ("any", "chain boss-first", ...); empty: no bot. Its
  /// fingers and clicks are in the frames, so a replay does not run it.
  std::string bot;
  std::vector<RecordedValue> store;

  bool operator==(const ReplayHeader&) const = default;
};

/// Something that reached the game before or during one frame.
struct ReplayEvent {
  enum class Kind : std::uint8_t {
    Input,  ///< `input` was fed before the frame
    Clock,  ///< the game read the device clock: `ticks`
    Skip,   ///< the viewer skipped the video card before the frame
  };
  Kind kind = Kind::Input;
  InputEvent input;
  std::uint64_t ticks = 0;

  bool operator==(const ReplayEvent&) const = default;
};

struct ReplayFrame {
  /// 1 is the first frame of the run.
  std::uint64_t frame = 0;
  std::vector<ReplayEvent> events;

  bool operator==(const ReplayFrame&) const = default;
};

struct Replay {
  ReplayHeader header;
  /// Clock readings made while the first scene loaded, before frame 1.
  std::vector<ReplayEvent> atBegin;
  /// The frames something reached the game in, in order.
  std::vector<ReplayFrame> busyFrames;
  /// One step per frame when the header has no fixed step; else empty.
  std::vector<double> steps;
  /// Frames the run lasted.
  std::uint64_t frames = 0;

  double stepOf(std::uint64_t frame) const {
    return header.fixedStep ? *header.fixedStep : steps[static_cast<std::size_t>(frame - 1)];
  }
  bool operator==(const Replay&) const = default;
};

struct ReplayError {
  /// 0: the file as a whole (unreadable, truncated).
  int line = 0;
  std::string reason;
};

/// Reads a replay file's text; refuses the first line it cannot take, and a
/// file without its closing line (cut short).
std::optional<ReplayError> parseReplay(std::string_view text, Replay& out);
/// The largest recording read: a longer file (or a device that never ends)
/// is refused. A run of fixed steps writes its idle frames as one line, so
/// even ten million busy frames fit.
constexpr std::size_t kMostReplayBytes = 256u << 20;
std::optional<ReplayError> loadReplay(const std::string& path, Replay& out);

/// Writes a replay file as the run goes: the header, then every frame as it
/// ends, then the closing line.
class ReplayWriter {
 public:
  ReplayWriter() = default;
  ~ReplayWriter();
  ReplayWriter(const ReplayWriter&) = delete;
  ReplayWriter& operator=(const ReplayWriter&) = delete;

  /// False when the file cannot be made.
  bool open(const std::string& path);
  /// The header, then the line that ends it with what happened while the
  /// first scene loaded.
  void begin(const ReplayHeader& header, const std::vector<ReplayEvent>& atBegin);
  /// The next frame: its step (written only when the header has none) and
  /// what reached the game in it.
  void frame(double step, const std::vector<ReplayEvent>& events);
  /// The closing line, then the file is closed. False when any write failed.
  bool end();

  std::uint64_t framesWritten() const { return frames_; }

 private:
  void line(const std::string& text);
  void flushIdle();

  std::FILE* file_ = nullptr;
  bool failed_ = false;
  bool fixedStep_ = false;
  std::uint64_t frames_ = 0;
  std::uint64_t idle_ = 0;
};

/// The text of a replay file, all at once (for tests and small runs).
std::string replayText(const Replay& replay);

}  // namespace engine
