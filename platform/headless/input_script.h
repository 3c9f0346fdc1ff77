#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/input.h"

namespace engine {

/// The longest run there can be, in frames, and the longest frame step:
/// moments beyond them can never come, so a script naming one is refused.
constexpr std::uint64_t kLongestRunFrames = 10'000'000;
constexpr double kLongestStep = 1.0;
constexpr double kShortestStep = 1e-4;

/// The largest input script read, and the most events one may hold: a
/// longer one is refused with one line (a million taps fit in either).
constexpr std::size_t kMostScriptBytes = 64u << 20;
constexpr std::size_t kMostScriptEvents = 4'000'000;

/// The name of a key in scripts and replay files ("space", "escape", "7").
std::string_view keyName(Key key);
/// The key of a name, as keyName gives it (lower case).
std::optional<Key> keyNamed(std::string_view name);

/// One scripted input event, at a frame or at a time of the run.
struct ScriptEvent {
  enum class Kind { TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Click, MouseMove, Quit };

  Kind kind = Kind::Quit;
  int line = 0;                        // line of the script it came from
  std::optional<std::uint64_t> frame;  // given as "frame N"
  std::optional<double> seconds;       // given as "at S"
  glm::vec2 position{0.0f};
  Key key = Key::Space;
  std::string objectName;
  PointerButton button = PointerButton::Primary;
  /// Frames after the named moment (a tap lifts its finger one frame later).
  std::uint64_t extraFrames = 0;
};

struct ScriptError {
  int line = 0;
  std::string reason;
};

/// A parsed input script: events in the order the script gives them.
class InputScript {
 public:
  /// Parses the script text; on a malformed line, returns the first error.
  static std::optional<ScriptError> parse(std::string_view text, InputScript& out);
  /// Reads and parses a file; an unreadable file is an error on line 0.
  static std::optional<ScriptError> load(const std::string& path, InputScript& out);

  const std::vector<ScriptEvent>& events() const { return events_; }

  /// The frame (1 = the first frame of the run) in which an event applies at
  /// the given fixed step: "frame N" is frame N, "at S" the first frame whose
  /// time reaches S.
  static std::uint64_t frameOf(const ScriptEvent& event, double step);

 private:
  std::vector<ScriptEvent> events_;
};

/// Feeds the events of a script into a world's input, frame by frame. The
/// headless runner and the window's loop both play scripts through it, so a
/// script means the same in either.
class ScriptPlayer {
 public:
  /// The size of screen the script's positions are given in (the headless
  /// screen); on a screen of another size they are scaled to it.
  static constexpr glm::vec2 kScriptScreen{1080.0f, 1920.0f};

  /// Moments in seconds fall on frames of this fixed step ("at S" is the
  /// first frame whose time N x step reaches S).
  ScriptPlayer(const InputScript& script, double step);
  /// Moments in seconds follow the game time the frames add up, whatever
  /// each frame's step (a paced window run); "frame N" stays frame N.
  static ScriptPlayer followingGameTime(const InputScript& script);

  /// Feeds every event due in the given frame, which lasts frameStep seconds
  /// (used only when following game time); call right before stepping it.
  /// Returns false once the script asked to quit: that frame is not run.
  bool feed(std::uint64_t frame, double frameStep, Input& input);
  bool finished() const;

 private:
  struct Due {
    std::uint64_t frame = 0;
    /// Its place in the script: events due in one frame go in script order.
    std::size_t order = 0;
    const ScriptEvent* event = nullptr;
  };
  ScriptPlayer() = default;
  void sortScheduled();
  void apply(const ScriptEvent& event, Input& input) const;

  // events whose frame is known from the start, in (frame, order); fed up to the cursor
  std::vector<Due> scheduled_;
  std::size_t nextScheduled_ = 0;
  // "at S" events of a player that follows game time, in time order; their
  // frames are known once the game time reaches them
  std::vector<Due> timed_;
  std::size_t nextTimed_ = 0;
  // a heap of the events whose frame became known as the game time passed
  std::vector<Due> known_;
  bool followsGameTime_ = false;
  double gameTime_ = 0.0;
  std::vector<Due> dueNow_;  // scratch, keeps its room
};

}  // namespace engine
