/*
 * Turns the text of an input script into timed events and hands them to a world's input as its
 * frames come. parse goes line by line: a moment, an action and its arguments become one event, or
 * two when a tap or key stroke needs its release one frame later. A ScriptPlayer queues those
 * events by frame, and feed, called once per frame, applies the ones due. The player keeps
 * pointers into the script's event list, so the InputScript must outlive it and must not be parsed
 * into again meanwhile.
 */
#include "platform/headless/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/bounded_file.h"

namespace engine {

namespace {

struct KeyName {
  std::string_view name;
  Key key;
};

// Serves both directions: keyName searches it by key, keyNamed by name. The names stay in lower
// case because parse lowers a script's word before it looks it up.
constexpr KeyName kKeyNames[] = {
    {"space", Key::Space}, {"r", Key::R},         {"u", Key::U},      {"escape", Key::Escape}, {"return", Key::Return},
    {"left", Key::Left},   {"right", Key::Right}, {"up", Key::Up},    {"down", Key::Down},     {"0", Key::Digit0},
    {"1", Key::Digit1},    {"2", Key::Digit2},    {"3", Key::Digit3}, {"4", Key::Digit4},      {"5", Key::Digit5},
    {"6", Key::Digit6},    {"7", Key::Digit7},    {"8", Key::Digit8}, {"9", Key::Digit9},      {"p", Key::P},
};

// The carriage return counts as a blank, so a script with CR LF line ends parses like one with
// plain line feeds.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

/// Splits off the next blank-separated word.
std::string_view nextWord(std::string_view& rest) {
  // What the last call left in rest starts with the blank that ended its word, so it is trimmed
  // first. At the end of the line the word comes back empty, which callers take as a missing
  // argument.
  rest = trim(rest);
  std::size_t end = rest.find_first_of(" \t");
  std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  return word;
}

bool parseNumber(std::string_view word, double& out) {
  if (word.empty()) return false;
  // from_chars stops at the first character it can't use, so the end pointer is checked too:
  // "1.5s" is refused, not read as 1.5. It also accepts "inf" and "nan", which isfinite turns
  // away.
  auto result = std::from_chars(word.data(), word.data() + word.size(), out);
  return result.ec == std::errc() && result.ptr == word.data() + word.size() && std::isfinite(out);
}

bool parseWhole(std::string_view word, std::uint64_t& out) {
  if (word.empty()) return false;
  // For an unsigned type from_chars takes no sign, and a number beyond 64 bits sets ec, so "-1",
  // "2.5" and an overflowing number all fail.
  auto result = std::from_chars(word.data(), word.data() + word.size(), out);
  return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

// Offending text as a message quotes it: at most 60 characters (a 10 MB
// word would fill the terminal), control bytes and NUL escaped so that the
// message stays one visible line; an escape counts as the characters it shows.
std::string quoted(std::string_view text) {
  constexpr std::size_t kMostQuoted = 60;
  std::string shown;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    std::string piece(1, text[i]);
    if (byte < 0x20 || byte == 0x7f) {
      static constexpr char kHex[] = "0123456789abcdef";
      piece = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
    }
    // Checked before the piece is added, so an escape such as \x1b is shown with its four
    // characters or left out whole. Leaving the loop early keeps i below the size, which is what
    // adds the dots below.
    if (shown.size() + piece.size() > kMostQuoted) break;
    shown += piece;
  }
  return "'" + shown + "'" + (i < text.size() ? "..." : "");
}

// The latest moment any run can reach: a later one could never come, and
// past it the conversion to a frame number would overflow.
constexpr double kLatestSeconds = static_cast<double>(kLongestRunFrames) * kLongestStep;

std::string lowercase(std::string_view s) {
  std::string out(s);
  // tolower is undefined for a negative char, hence the unsigned char parameter for bytes above
  // 0x7f.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

}  // namespace

std::string_view keyName(Key key) {
  for (const KeyName& candidate : kKeyNames)
    if (candidate.key == key) return candidate.name;
  return "?";
}

// Compares exactly, case included; a caller that wants to accept "Space" has to lower the word
// first, as readKey does.
std::optional<Key> keyNamed(std::string_view name) {
  for (const KeyName& candidate : kKeyNames)
    if (candidate.name == name) return candidate.key;
  return std::nullopt;
}

// Stops at the first bad line, and out then holds the events of the lines before it. Blank and
// comment-only lines count towards the line number, so a reported line matches what an editor
// shows.
std::optional<ScriptError> InputScript::parse(std::string_view text, InputScript& out) {
  out.events_.clear();
  // editors on some systems start a UTF-8 file with a byte-order mark
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  int lineNumber = 0;
  // The second condition lets an empty text enter the loop once, where it leaves through the
  // blank-line branch as a valid script without events.
  while (!text.empty() || lineNumber == 0) {
    ++lineNumber;
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    // Everything from the first # is dropped before the words are read, so the object name of a
    // click can't contain one.
    if (std::size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    line = trim(line);
    if (line.empty()) {
      if (text.empty()) break;
      continue;
    }
    auto fail = [&](std::string reason) { return ScriptError{lineNumber, std::move(reason)}; };

    // Tested after blank and comment lines are skipped, so such lines may still follow once the
    // limit is reached.
    if (out.events_.size() >= kMostScriptEvents)
      return fail("more than " + std::to_string(kMostScriptEvents) + " events: refused");
    ScriptEvent event;
    event.line = lineNumber;
    std::string_view rest = line;
    std::string_view when = nextWord(rest);
    std::string_view moment = nextWord(rest);
    if (when == "at") {
      double seconds = 0;
      if (!parseNumber(moment, seconds) || seconds < 0) return fail("'at' needs a time in seconds (0 or more)");
      if (seconds > kLatestSeconds)
        return fail("'at' " + quoted(moment) + " is later than the longest run (10000000 s)");
      event.seconds = seconds;
    } else if (when == "frame") {
      std::uint64_t frame = 0;
      if (!parseWhole(moment, frame) || frame == 0) return fail("'frame' needs a frame number (1 or more)");
      if (frame > kLongestRunFrames)
        return fail("'frame' " + quoted(moment) + " is later than the longest run (10000000 frames)");
      event.frame = frame;
    } else {
      return fail("a line starts with 'at SECONDS' or 'frame N', not " + quoted(when));
    }

    std::string_view action = nextWord(rest);
    // The two reads run left to right, x before y, because each nextWord call moves rest on. A
    // missing word comes back empty and fails like a malformed one.
    auto readPosition = [&](glm::vec2& position) -> bool {
      double x = 0, y = 0;
      if (!parseNumber(nextWord(rest), x) || !parseNumber(nextWord(rest), y)) return false;
      position = {static_cast<float>(x), static_cast<float>(y)};
      return true;
    };
    auto readKey = [&](Key& key) -> bool {
      const auto named = keyNamed(lowercase(nextWord(rest)));
      if (named) key = *named;
      return named.has_value();
    };
    const char* keyList = "space, r, u, escape, return, left, right, up, down, 0-9";

    if (action == "tap" || action == "press") {
      event.kind = ScriptEvent::Kind::TouchDown;
      if (!readPosition(event.position)) return fail(std::string(action) + " needs X Y in pixels");
      out.events_.push_back(event);
      if (action == "tap") {
        // The copy keeps the moment of the press and adds one frame: "frame 5 tap 100 200" gives a
        // TouchDown in frame 5 and a TouchUp in frame 6. Without the extra frame both would be
        // applied before the same frame is stepped.
        ScriptEvent lift = event;
        lift.kind = ScriptEvent::Kind::TouchUp;
        lift.extraFrames = 1;
        out.events_.push_back(lift);
      }
    } else if (action == "move") {
      event.kind = ScriptEvent::Kind::TouchMove;
      if (!readPosition(event.position)) return fail("move needs X Y in pixels");
      out.events_.push_back(event);
    } else if (action == "release") {
      event.kind = ScriptEvent::Kind::TouchUp;
      out.events_.push_back(event);
    } else if (action == "mouse") {
      event.kind = ScriptEvent::Kind::MouseMove;
      if (!readPosition(event.position)) return fail("mouse needs X Y in pixels");
      out.events_.push_back(event);
    } else if (action == "key" || action == "keydown" || action == "keyup") {
      event.kind = action == "keyup" ? ScriptEvent::Kind::KeyUp : ScriptEvent::Kind::KeyDown;
      if (!readKey(event.key)) return fail(std::string(action) + " needs a key name: " + keyList);
      out.events_.push_back(event);
      if (action == "key") {
        ScriptEvent up = event;
        up.kind = ScriptEvent::Kind::KeyUp;
        up.extraFrames = 1;
        out.events_.push_back(up);
      }
    } else if (action == "click" || action == "rclick") {
      event.kind = ScriptEvent::Kind::Click;
      event.button = action == "rclick" ? PointerButton::Secondary : PointerButton::Primary;
      // The name is the whole remainder of the line, so it may contain blanks and needs no quotes.
      // rest is emptied afterwards, or the check for trailing text below would refuse the name.
      event.objectName = std::string(trim(rest));
      rest = {};
      if (event.objectName.empty()) return fail(std::string(action) + " needs the name of an object");
      out.events_.push_back(event);
    } else if (action == "quit") {
      event.kind = ScriptEvent::Kind::Quit;
      out.events_.push_back(event);
    } else if (action.empty()) {
      return fail("the moment is not followed by an action");
    } else {
      return fail("unknown action " + quoted(action) +
                  " (tap, press, move, release, mouse, key, keydown, keyup, click, rclick, quit)");
    }
    // Each action has consumed its own arguments by now, so a surplus one, as in "move 1 2 3", is
    // an error and not silently dropped.
    if (!trim(rest).empty()) return fail("unexpected text after the action: " + quoted(trim(rest)));
  }
  return std::nullopt;
}

std::optional<ScriptError> InputScript::load(const std::string& path, InputScript& out) {
  std::string text;
  if (auto refused = readBoundedFile(path, kMostScriptBytes, text)) {
    if (refused->starts_with("larger")) return ScriptError{0, "the input script is " + *refused + ": refused"};
    return ScriptError{0, "cannot read the input script '" + path + "'"};
  }
  return parse(text, out);
}

// Works out the named frame first and adds extraFrames last, so a lift lands one frame after its
// press however the moment was given. A step of 0 or less puts an "at" event on frame 1.
std::uint64_t InputScript::frameOf(const ScriptEvent& event, double step) {
  std::uint64_t frame = 1;
  if (event.frame) {
    frame = *event.frame;
  } else if (event.seconds && step > 0) {
    // frame n runs at time n × step; the slack keeps "at 0.5" on frame 30 at 1/60
    double exact = std::ceil(*event.seconds / step - 1e-6);
    // parse keeps moments within the longest run; a step outside the
    // command line's range must still not overflow the conversion
    constexpr double kPastEveryRun = static_cast<double>(kLongestRunFrames) * 2;
    // With the longest moment, 10000000 s, and a step of 0.0001 the quotient is 1e11 frames; it is
    // capped at 20000000, twice the longest run, so the event simply doesn't come due.
    frame = exact < kPastEveryRun ? static_cast<std::uint64_t>(exact) : static_cast<std::uint64_t>(kPastEveryRun);
    // "at 0" gives a quotient of 0, but frames count from 1.
    if (frame == 0) frame = 1;
  }
  return frame + event.extraFrames;
}

namespace {

// Orders by frame, then by place in the script. Since no two events share a place, there are no
// real ties, and an unstable sort or a heap gives the same result each time.
bool earlier(std::uint64_t frameA, std::size_t orderA, std::uint64_t frameB, std::size_t orderB) {
  return frameA != frameB ? frameA < frameB : orderA < orderB;
}

}  // namespace

// Every event is looked at a bounded number of times: the ones whose frame
// is known wait in frame order behind a cursor, the "at S" ones of a player
// that follows game time in time order behind another until their frame is
// known, then in a heap. A script of a million events plays in one pass.
ScriptPlayer::ScriptPlayer(const InputScript& script, double step) {
  // A reference, not a copy: the Due entries point at the elements of this very vector.
  const std::vector<ScriptEvent>& events = script.events();
  scheduled_.reserve(events.size());
  for (std::size_t i = 0; i < events.size(); ++i)
    scheduled_.push_back({InputScript::frameOf(events[i], step), i, &events[i]});
  sortScheduled();
}

// Splits the events in two: those given as "frame N" can be scheduled at once, while "at S" ones
// wait in timed_ with a placeholder frame of 0 until feed sees the game time reach them.
ScriptPlayer ScriptPlayer::followingGameTime(const InputScript& script) {
  ScriptPlayer player;
  player.followsGameTime_ = true;
  const std::vector<ScriptEvent>& events = script.events();
  for (std::size_t i = 0; i < events.size(); ++i) {
    const ScriptEvent& event = events[i];
    if (event.frame)
      player.scheduled_.push_back({*event.frame + event.extraFrames, i, &event});
    else if (event.seconds)
      player.timed_.push_back({0, i, &event});
  }
  player.sortScheduled();
  // Stable, so events with equal seconds keep the script's order and a press stays ahead of its
  // own lift.
  std::stable_sort(player.timed_.begin(), player.timed_.end(),
                   [](const Due& a, const Due& b) { return *a.event->seconds < *b.event->seconds; });
  return player;
}

void ScriptPlayer::sortScheduled() {
  std::sort(scheduled_.begin(), scheduled_.end(),
            [](const Due& a, const Due& b) { return earlier(a.frame, a.order, b.frame, b.order); });
}

bool ScriptPlayer::finished() const {
  // For a player with a fixed step the last two conditions hold from the start, as it uses neither
  // timed_ nor known_.
  return nextScheduled_ == scheduled_.size() && nextTimed_ == timed_.size() && known_.empty();
}

// Gathers what is due from both sources, sorts it and applies it. Call it once for each frame: a
// second call for the same frame would add frameStep to the game time twice.
bool ScriptPlayer::feed(std::uint64_t frame, double frameStep, Input& input) {
  // a heap with the earliest (frame, script order) on top
  auto later = [](const Due& a, const Due& b) { return earlier(b.frame, b.order, a.frame, a.order); };
  if (followsGameTime_) {
    // The frame's own step is added before the comparison. With steps of 0.2 s the time reads 0.2,
    // 0.4, 0.6, so "at 0.5" applies in frame 3.
    gameTime_ += frameStep;
    // the same slack as a fixed step's, so "at 0.5" is not lost to rounding
    constexpr double kSlack = 1e-6;
    for (; nextTimed_ < timed_.size() && *timed_[nextTimed_].event->seconds <= gameTime_ + kSlack; ++nextTimed_) {
      Due due = timed_[nextTimed_];
      // A tap's press and lift have the same seconds and so get here in the same call; the lift is
      // given frame + 1 and stays in the heap until the next frame.
      due.frame = frame + due.event->extraFrames;
      known_.push_back(due);
      std::push_heap(known_.begin(), known_.end(), later);
    }
  }
  dueNow_.clear();
  // The comparison is <= and not ==, so if the caller skips a frame number its events still come,
  // late, instead of blocking the cursor.
  for (; nextScheduled_ < scheduled_.size() && scheduled_[nextScheduled_].frame <= frame; ++nextScheduled_)
    dueNow_.push_back(scheduled_[nextScheduled_]);
  while (!known_.empty() && known_.front().frame <= frame) {
    // pop_heap only moves the earliest entry to the back of the vector; it has to be copied from
    // there before pop_back removes it.
    std::pop_heap(known_.begin(), known_.end(), later);
    dueNow_.push_back(known_.back());
    known_.pop_back();
  }
  // a late event (a frame number already passed) goes before those due now;
  // among events of one frame, the script's order
  std::sort(dueNow_.begin(), dueNow_.end(),
            [](const Due& a, const Due& b) { return earlier(a.frame, a.order, b.frame, b.order); });
  bool keepGoing = true;
  // A quit doesn't end the loop: the other events due in this frame still reach the input, and the
  // cursors have already passed them all.
  for (const Due& due : dueNow_) {
    if (due.event->kind == ScriptEvent::Kind::Quit)
      keepGoing = false;
    else
      apply(*due.event, input);
  }
  return keepGoing;
}

void ScriptPlayer::apply(const ScriptEvent& event, Input& input) const {
  constexpr int kFinger = 0;
  // Scales each axis by itself. On a 540 by 960 screen the factor is 0.5 both ways, so a script's
  // (540, 960) becomes (270, 480). Kinds without a position leave the result unused.
  const glm::vec2 position = event.position * (glm::vec2(input.screenSize()) / kScriptScreen);
  switch (event.kind) {
    case ScriptEvent::Kind::TouchDown:
      input.touchDown(kFinger, position);
      break;
    case ScriptEvent::Kind::TouchMove:
      input.touchMove(kFinger, position);
      break;
    case ScriptEvent::Kind::TouchUp:
      input.touchUp(kFinger);
      break;
    case ScriptEvent::Kind::MouseMove:
      input.moveMouse(position);
      break;
    case ScriptEvent::Kind::KeyDown:
      input.pressKey(event.key);
      break;
    case ScriptEvent::Kind::KeyUp:
      input.releaseKey(event.key);
      break;
    case ScriptEvent::Kind::Click:
      input.click(event.objectName, event.button);
      break;
    // Takes no action here because feed handles quitting before it calls apply.
    case ScriptEvent::Kind::Quit:
      break;
  }
}

}  // namespace engine
