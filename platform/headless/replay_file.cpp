/*
 * Writes a run's header, input and frame steps as lines of text, and reads such text back into a
 * Replay. ReplayWriter puts the lines into a file while the run goes on, in the order open, begin,
 * one frame call per frame, end; replayText gives the same format from a Replay held in memory.
 * Both get their header and events from the same helpers, and parseReplay reads the same words
 * back. A word added on the writing side therefore needs its twin on the reading side.
 */
#include "platform/headless/replay_file.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "engine/core/bounded_file.h"
#include "platform/headless/input_script.h"

namespace engine {

// All three value fields take part whatever the kind, so the ones a kind doesn't use must match
// too. Comparing bits also makes 0.0 and -0.0 different values.
bool RecordedValue::operator==(const RecordedValue& other) const {
  // a float compares by its bits: a NaN is still the same value
  return key == other.key && kind == other.kind && intValue == other.intValue &&
         std::bit_cast<std::uint32_t>(floatValue) == std::bit_cast<std::uint32_t>(other.floatValue) &&
         stringValue == other.stringValue;
}

namespace {

// The longest screen side a window can have, with room for a dense display.
constexpr std::uint64_t kLargestScreenSide = 1u << 20;

// ----- writing -----

std::string number(double value) {
  // to_chars without a precision gives the shortest text that reads back as the same double, so a
  // step survives the file exactly. 40 characters are more than that form needs.
  char text[40];
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

std::string number(float value) {
  // These spellings are fixed here because parseStoredFloat looks for exactly them. A NaN loses
  // its sign and payload on the way.
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char text[40];
  // Kept apart from the double version so that the shortest form is that of a float: 0.1f becomes
  // "0.1", where going through double would give 0.10000000149011612.
  auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// A text between quotes, with every byte that is not a visible ASCII
// character, and the quote and percent sign, as %XX: a line splits at blanks.
std::string quotedText(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "\"";
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    // The percent sign must be escaped too, or a text that contains "%20" would come back as a
    // blank. As an example, a b becomes "a%20b" within its quotes, one word for nextWord.
    if (byte <= 0x20 || byte >= 0x7f || c == '"' || c == '%') {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xf];
    } else {
      out += c;
    }
  }
  return out + '"';
}

const char* mouseName(MouseButton button) {
  switch (button) {
    case MouseButton::Right:
      return "right";
    case MouseButton::Middle:
      return "middle";
    default:
      return "left";
  }
}

// The position in the table is the enum's value: eventText indexes by the enumerator and named
// casts the index back. The assertion below catches a missing name, not a wrong order, so a new
// button's name goes at the enumerator's own place.
constexpr std::string_view kPadButtonNames[] = {"south",    "east",      "west",         "north",
                                                "start",    "back",      "dpadup",       "dpaddown",
                                                "dpadleft", "dpadright", "leftshoulder", "rightshoulder"};
static_assert(std::size(kPadButtonNames) == static_cast<std::size_t>(PadButton::Count));
constexpr std::string_view kPadAxisNames[] = {"leftx", "lefty", "rightx", "righty"};
static_assert(std::size(kPadAxisNames) == static_cast<std::size_t>(PadAxis::Count));

// The array is taken by reference so that its length N is deduced and the search can't run past
// the table.
template <typename Enum, std::size_t N>
std::optional<Enum> named(const std::string_view (&names)[N], std::string_view name) {
  for (std::size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<Enum>(i);
  return std::nullopt;
}

std::string position(glm::vec2 p) { return number(p.x) + " " + number(p.y); }

// Gives the event as a word followed by its arguments, separated by single blanks. parseEvents
// knows by the word how many arguments to take, so the number and order of them must agree on both
// sides.
std::string eventText(const ReplayEvent& event) {
  if (event.kind == ReplayEvent::Kind::Clock) return "clock " + std::to_string(event.ticks);
  if (event.kind == ReplayEvent::Kind::Skip) return "skip";
  const InputEvent& in = event.input;
  using Kind = InputEvent::Kind;
  switch (in.kind) {
    case Kind::TouchDown:
      return "down " + std::to_string(in.id) + " " + position(in.position);
    case Kind::TouchMove:
      return "move " + std::to_string(in.id) + " " + position(in.position);
    case Kind::TouchUp:
      return "up " + std::to_string(in.id);
    case Kind::KeyDown:
      return "keydown " + std::string(keyName(in.key));
    case Kind::KeyUp:
      return "keyup " + std::string(keyName(in.key));
    case Kind::MouseDown:
      return std::string("mousedown ") + mouseName(in.mouse);
    case Kind::MouseUp:
      return std::string("mouseup ") + mouseName(in.mouse);
    case Kind::MouseMove:
      return "mouse " + position(in.position);
    case Kind::MouseMotion:
      return "motion " + position(in.position);
    case Kind::Click:
      return (in.pointer == PointerButton::Secondary ? "rclick " : "click ") + quotedText(in.name);
    case Kind::ScreenSize:
      // The size is held as floats but written as whole numbers, since the reader accepts digits
      // only here.
      return "screen " + std::to_string(static_cast<int>(in.position.x)) + " " +
             std::to_string(static_cast<int>(in.position.y));
    case Kind::PadDown:
      return "paddown " + std::string(kPadButtonNames[static_cast<std::size_t>(in.padButton)]);
    case Kind::PadUp:
      return "padup " + std::string(kPadButtonNames[static_cast<std::size_t>(in.padButton)]);
    case Kind::PadAxis:
      return "padaxis " + std::string(kPadAxisNames[static_cast<std::size_t>(in.padAxis)]) + " " + number(in.value);
    case Kind::PadCount:
      return "pads " + std::to_string(in.id);
  }
  return "?";
}

std::string eventsText(const std::vector<ReplayEvent>& events) {
  std::string out;
  for (const ReplayEvent& event : events) {
    // Each event brings its own leading blank, so the result can be appended straight to "f", "f
    // STEP" or "begin", and no events leave such a line unchanged.
    out += ' ';
    out += eventText(event);
  }
  return out;
}

// Builds the header without its "begin" line, for both the writer and replayText. The stored
// values are written in the order given, and parseReplay refuses keys that don't strictly ascend,
// so the caller must supply them sorted and without duplicates.
std::vector<std::string> headerLines(const ReplayHeader& header) {
  std::vector<std::string> lines{std::string(kReplayTag),
                                 "version " + quotedText(header.gameVersion),
                                 "seed " + std::to_string(header.seed),
                                 "scene " + quotedText(header.scene),
                                 "ads " + header.ads,
                                 header.fixedStep ? "step " + number(*header.fixedStep) : "step measured",
                                 header.deviceClock ? "clock device" : "clock game"};
  // Written without quotes, as the reader takes the rest of the line for it. The text must
  // therefore hold no line feed; blanks inside it are fine.
  if (!header.bot.empty()) lines.push_back("bot " + header.bot);
  for (const RecordedValue& value : header.store) {
    switch (value.kind) {
      case RecordedValue::Kind::Int:
        lines.push_back("store int " + quotedText(value.key) + " " + std::to_string(value.intValue));
        break;
      case RecordedValue::Kind::Float:
        lines.push_back("store float " + quotedText(value.key) + " " + number(value.floatValue));
        break;
      case RecordedValue::Kind::String:
        lines.push_back("store string " + quotedText(value.key) + " " + quotedText(value.stringValue));
        break;
    }
  }
  return lines;
}

// ----- reading -----

std::string_view nextWord(std::string_view& rest) {
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  // Only the blank separates words. A tab or a carriage return stays part of the word, so a file
  // converted to CR LF line ends is refused.
  const std::size_t end = rest.find(' ');
  std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  return word;
}

bool parseWhole(std::string_view word, std::uint64_t& out) {
  // Limits the word to a plain number from its first character on; from_chars then reports a value
  // beyond 64 bits, and the end pointer reveals trailing characters.
  if (word.empty() || word.front() < '0' || word.front() > '9') return false;
  auto result = std::from_chars(word.data(), word.data() + word.size(), out);
  return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

bool parseInt(std::string_view word, int& out) {
  if (word.empty()) return false;
  // Unlike parseWhole this takes a minus sign, so negative ids and stored numbers can be read
  // back. A value outside the range of int fails.
  auto result = std::from_chars(word.data(), word.data() + word.size(), out);
  return result.ec == std::errc() && result.ptr == word.data() + word.size();
}

template <typename T>
bool parseFinite(std::string_view word, T& out) {
  if (word.empty() || word.front() == '+') return false;
  // T decides the rounding: positions and stored values are read as float, steps as double, each
  // the type it was written from, so the value comes back unchanged.
  auto result = std::from_chars(word.data(), word.data() + word.size(), out);
  return result.ec == std::errc() && result.ptr == word.data() + word.size() && std::isfinite(out);
}

bool parseStoredFloat(std::string_view word, float& out) {
  if (word == "nan")
    out = std::numeric_limits<float>::quiet_NaN();
  else if (word == "inf")
    out = std::numeric_limits<float>::infinity();
  else if (word == "-inf")
    out = -std::numeric_limits<float>::infinity();
  else
    return parseFinite(word, out);
  return true;
}

int hexDigit(char c) {
  // Only upper-case digits count, as quotedText writes them; "%c3" is malformed while "%C3" is
  // byte 0xC3.
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool parseText(std::string_view word, std::string& out) {
  // The length test comes first because a lone quote would otherwise pass as both the opening and
  // the closing one.
  if (word.size() < 2 || word.front() != '"' || word.back() != '"') return false;
  word = word.substr(1, word.size() - 2);
  out.clear();
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (word[i] == '"') return false;
    if (word[i] != '%') {
      out += word[i];
      continue;
    }
    // An escape cut off by the end of the text gets -1 instead of a read beyond it. For "%20" high
    // is 2 and low is 0, which gives 2 * 16 + 0 = 32, the blank.
    const int high = i + 1 < word.size() ? hexDigit(word[i + 1]) : -1;
    const int low = i + 2 < word.size() ? hexDigit(word[i + 2]) : -1;
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    // Skips the two digits; the loop's own step goes past the percent sign.
    i += 2;
  }
  return true;
}

std::optional<MouseButton> mouseNamed(std::string_view name) {
  if (name == "left") return MouseButton::Left;
  if (name == "right") return MouseButton::Right;
  if (name == "middle") return MouseButton::Middle;
  return std::nullopt;
}

// A line's offending word, as a message quotes it: at most 40 characters
// shown, control bytes escaped (an escape counts as the characters it shows).
std::string shown(std::string_view text) {
  constexpr std::size_t kMostShown = 40;
  std::string out;
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    auto byte = static_cast<unsigned char>(text[i]);
    std::string piece(1, text[i]);
    if (byte < 0x20 || byte == 0x7f) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      piece = escaped;
    }
    // An escape that doesn't fit in the remaining room is left out whole, so the limit of 40 holds
    // and no half escape is shown.
    if (out.size() + piece.size() > kMostShown) break;
    out += piece;
  }
  return "'" + out + (i < text.size() ? "...'" : "'");
}

/// Reads the events of a frame line (or of the begin line); the reason on failure.
std::optional<std::string> parseEvents(std::string_view rest, std::vector<ReplayEvent>& events, bool clockOnly) {
  // The words carry no separators between events: each branch takes exactly the arguments of its
  // event, and the next word starts another one. "down 0 540 960 keydown space" is thus read as
  // four words and then two. On failure, events already read stay in the list.
  for (std::string_view word = nextWord(rest); !word.empty(); word = nextWord(rest)) {
    ReplayEvent event;
    InputEvent& in = event.input;
    using Kind = InputEvent::Kind;
    // Reads x before y, and the second read is skipped if the first fails; the whole event is
    // refused then anyway.
    auto readPosition = [&](glm::vec2& p) {
      return parseFinite(nextWord(rest), p.x) && parseFinite(nextWord(rest), p.y);
    };
    bool ok = true;
    if (word == "clock") {
      event.kind = ReplayEvent::Kind::Clock;
      ok = parseWhole(nextWord(rest), event.ticks);
    } else if (clockOnly) {
      return "only clock readings can come before the first frame, not " + shown(word);
    } else if (word == "skip") {
      event.kind = ReplayEvent::Kind::Skip;
    } else if (word == "down" || word == "move") {
      in.kind = word == "down" ? Kind::TouchDown : Kind::TouchMove;
      ok = parseInt(nextWord(rest), in.id) && readPosition(in.position);
    } else if (word == "up") {
      in.kind = Kind::TouchUp;
      ok = parseInt(nextWord(rest), in.id);
    } else if (word == "keydown" || word == "keyup") {
      in.kind = word == "keydown" ? Kind::KeyDown : Kind::KeyUp;
      auto key = keyNamed(nextWord(rest));
      // A key name has to be in lower case here, since the word isn't lowered first as it is for
      // input scripts.
      ok = key.has_value();
      if (key) in.key = *key;
    } else if (word == "mousedown" || word == "mouseup") {
      in.kind = word == "mousedown" ? Kind::MouseDown : Kind::MouseUp;
      auto button = mouseNamed(nextWord(rest));
      ok = button.has_value();
      if (button) in.mouse = *button;
    } else if (word == "mouse" || word == "motion") {
      in.kind = word == "mouse" ? Kind::MouseMove : Kind::MouseMotion;
      ok = readPosition(in.position);
    } else if (word == "click" || word == "rclick") {
      in.kind = Kind::Click;
      in.pointer = word == "rclick" ? PointerButton::Secondary : PointerButton::Primary;
      ok = parseText(nextWord(rest), in.name) && !in.name.empty();
    } else if (word == "screen") {
      in.kind = Kind::ScreenSize;
      std::uint64_t width = 0, height = 0;
      // The upper limit, 2^20, also keeps the conversion below exact: a float holds every whole
      // number up to 2^24.
      ok = parseWhole(nextWord(rest), width) && parseWhole(nextWord(rest), height) && width >= 1 && height >= 1 &&
           width <= kLargestScreenSide && height <= kLargestScreenSide;
      in.position = {static_cast<float>(width), static_cast<float>(height)};
    } else if (word == "paddown" || word == "padup") {
      in.kind = word == "paddown" ? Kind::PadDown : Kind::PadUp;
      auto button = named<PadButton>(kPadButtonNames, nextWord(rest));
      ok = button.has_value();
      if (button) in.padButton = *button;
    } else if (word == "padaxis") {
      in.kind = Kind::PadAxis;
      auto axis = named<PadAxis>(kPadAxisNames, nextWord(rest));
      // The axis value may be nan or inf as well, because eventText writes it with the float
      // version of number, which has words for those.
      ok = axis.has_value() && parseStoredFloat(nextWord(rest), in.value);
      if (axis) in.padAxis = *axis;
    } else if (word == "pads") {
      in.kind = Kind::PadCount;
      ok = parseInt(nextWord(rest), in.id);
    } else {
      return "unknown event " + shown(word);
    }
    // One check for all branches: a missing argument arrives as an empty word and fails its parser
    // just like a malformed one.
    if (!ok) return "the event '" + std::string(word) + "' is not followed by what it needs";
    events.push_back(std::move(event));
  }
  return std::nullopt;
}

}  // namespace

// ----- ReplayWriter -----

ReplayWriter::~ReplayWriter() {
  // Reached with a file still open when end wasn't called. The file is closed without an end line,
  // so parseReplay will report it as cut short.
  if (file_) std::fclose(file_);
}

bool ReplayWriter::open(const std::string& path) {
  // Replaces an existing file. Binary mode keeps each line end a single line feed on every
  // platform, which the reader relies on.
  file_ = std::fopen(path.c_str(), "wb");
  return file_ != nullptr;
}

void ReplayWriter::line(const std::string& text) {
  if (!file_) return;
  // A failure is only remembered, so the run isn't disturbed by a full disk; end reports it.
  // Without a file each line is dropped quietly.
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fputc('\n', file_) == EOF) failed_ = true;
}

void ReplayWriter::begin(const ReplayHeader& header, const std::vector<ReplayEvent>& atBegin) {
  // Decides how every later frame is written, so begin has to come before the first call of frame.
  fixedStep_ = header.fixedStep.has_value();
  for (const std::string& text : headerLines(header)) line(text);
  line("begin" + eventsText(atBegin));
}

// Has to run before any other line after the header is written, or the quiet frames would land
// behind the events that followed them.
void ReplayWriter::flushIdle() {
  if (idle_ == 0) return;
  line("idle " + std::to_string(idle_));
  idle_ = 0;
}

void ReplayWriter::frame(double step, const std::vector<ReplayEvent>& events) {
  ++frames_;
  // A quiet frame of a fixed run is just counted. If frames 1 to 3 are quiet and the fourth has a
  // touch, the file gets "idle 3" and then the line of frame 4. A measured run can't do this, as
  // each frame has its own step to record.
  if (fixedStep_ && events.empty()) {
    ++idle_;
    return;
  }
  flushIdle();
  // The step appears only in a measured run; in a fixed one the header already holds it, and the
  // step argument is unused.
  line((fixedStep_ ? std::string("f") : "f " + number(step)) + eventsText(events));
  // A window's frames and what the player did are on disk at once: a run
  // that dies keeps them, and whoever watches the file sees the game go on.
  // A headless run's empty frames cost nothing.
  if (file_ && (!fixedStep_ || !events.empty())) std::fflush(file_);
}

bool ReplayWriter::end() {
  flushIdle();
  // Writes the total of all frames, idle ones included, for the reader to compare with its own
  // count.
  line("end " + std::to_string(frames_));
  if (!file_) return false;
  // failed_ covers the lines written earlier, while the flush brings out errors in what is still
  // buffered.
  const bool written = std::fflush(file_) == 0 && !std::ferror(file_) && !failed_;
  // Kept in a statement of its own so that the file is closed even when writing failed. The result
  // matters, as closing can still fail.
  const bool closed = std::fclose(file_) == 0;
  // Stops the destructor from closing the same file a second time.
  file_ = nullptr;
  return written && closed;
}

std::string replayText(const Replay& replay) {
  std::string out;
  for (const std::string& text : headerLines(replay.header)) out += text + "\n";
  out += "begin" + eventsText(replay.atBegin) + "\n";
  const bool fixed = replay.header.fixedStep.has_value();
  std::uint64_t idle = 0;
  auto flushIdle = [&] {
    if (idle > 0) out += "idle " + std::to_string(idle) + "\n";
    idle = 0;
  };
  // Moves on only when the loop reaches its frame number, so busyFrames must be in ascending order
  // without duplicates, as parseReplay builds it. An entry out of order would hold back itself and
  // all entries after it.
  auto busy = replay.busyFrames.begin();
  for (std::uint64_t frame = 1; frame <= replay.frames; ++frame) {
    const bool hasEvents = busy != replay.busyFrames.end() && busy->frame == frame;
    // The same rule as in ReplayWriter::frame: quiet frames merge only when the step is fixed.
    if (fixed && !hasEvents) {
      ++idle;
      continue;
    }
    flushIdle();
    out += fixed ? std::string("f") : "f " + number(replay.stepOf(frame));
    if (hasEvents) out += eventsText((busy++)->events);
    out += "\n";
  }
  flushIdle();
  return out + "end " + std::to_string(replay.frames) + "\n";
}

// ----- reading -----

std::optional<ReplayError> parseReplay(std::string_view text, Replay& out) {
  // Starts from an empty replay, so nothing of an earlier one remains. On an error out holds what
  // was read up to that point and shouldn't be used as a whole run.
  out = Replay{};
  int lineNumber = 0;
  // The line feed at the very end of the text doesn't start another line: "a\nb\n" yields two.
  // lineNumber grows only when there is a line, so fail names the line last read.
  auto nextLine = [&](std::string_view& line) {
    if (text.empty()) return false;
    ++lineNumber;
    const std::size_t end = text.find('\n');
    line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    return true;
  };
  auto fail = [&](std::string reason) { return ReplayError{lineNumber, std::move(reason)}; };

  std::string_view line;
  if (!nextLine(line)) return ReplayError{0, "the file is empty"};
  // Must match the whole line, before any other is looked at, so that a file of another kind is
  // turned away at once.
  if (line != kReplayTag)
    return fail("not a replay file of this format: its first line is not '" + std::string(kReplayTag) + "'");

  // the header, up to "begin"
  bool haveVersion = false, haveSeed = false, haveScene = false, haveAds = false, haveStep = false, haveClock = false;
  bool begun = false;
  // Header lines may come in any order, each kind but store at most once, until begin ends them.
  while (!begun && nextLine(line)) {
    std::string_view rest = line;
    const std::string_view word = nextWord(rest);
    // Marks the flag and tells whether it was still unset. The flags serve twice: against repeated
    // lines here, and for the completeness check at begin.
    auto once = [&](bool& seen) {
      const bool first = !seen;
      seen = true;
      return first;
    };
    std::optional<std::string> problem;
    if (word == "version") {
      if (!once(haveVersion)) return fail("a second 'version' line");
      if (!parseText(nextWord(rest), out.header.gameVersion))
        return fail("'version' needs the game's version in quotes");
    } else if (word == "seed") {
      if (!once(haveSeed)) return fail("a second 'seed' line");
      if (!parseWhole(nextWord(rest), out.header.seed)) return fail("'seed' needs a whole number");
    } else if (word == "scene") {
      if (!once(haveScene)) return fail("a second 'scene' line");
      if (!parseText(nextWord(rest), out.header.scene) || out.header.scene.empty())
        return fail("'scene' needs a scene name in quotes");
    } else if (word == "ads") {
      if (!once(haveAds)) return fail("a second 'ads' line");
      out.header.ads = std::string(nextWord(rest));
      if (out.header.ads != "ready" && out.header.ads != "not-ready" && out.header.ads != "fail" &&
          out.header.ads != "skip")
        return fail("'ads' needs ready, not-ready, fail or skip");
    } else if (word == "step") {
      if (!once(haveStep)) return fail("a second 'step' line");
      const std::string_view value = nextWord(rest);
      // "measured" leaves fixedStep empty, and that alone makes the frame lines below carry their
      // own steps.
      if (value != "measured") {
        double step = 0;
        if (!parseFinite(value, step) || step < kShortestStep || step > kLongestStep)
          return fail("'step' needs 'measured' or a step in seconds from 0.0001 to 1");
        out.header.fixedStep = step;
      }
    } else if (word == "clock") {
      if (!once(haveClock)) return fail("a second 'clock' line");
      const std::string_view value = nextWord(rest);
      if (value != "game" && value != "device") return fail("'clock' needs game or device");
      out.header.deviceClock = value == "device";
    } else if (word == "bot") {
      // Needs no flag: an empty description is refused below, so a filled one shows that the line
      // has been there.
      if (!out.header.bot.empty()) return fail("a second 'bot' line");
      while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
      out.header.bot = std::string(rest);
      rest = {};
      if (out.header.bot.empty()) return fail("'bot' needs how the bot played");
    } else if (word == "store") {
      RecordedValue value;
      const std::string_view kind = nextWord(rest);
      if (!parseText(nextWord(rest), value.key)) return fail("'store' needs a kind, a key in quotes and a value");
      // Stays false for an unknown kind, so that case ends in the same error as a bad value.
      bool ok = false;
      if (kind == "int") {
        value.kind = RecordedValue::Kind::Int;
        ok = parseInt(nextWord(rest), value.intValue);
      } else if (kind == "float") {
        value.kind = RecordedValue::Kind::Float;
        ok = parseStoredFloat(nextWord(rest), value.floatValue);
      } else if (kind == "string") {
        value.kind = RecordedValue::Kind::String;
        ok = parseText(nextWord(rest), value.stringValue);
      }
      if (!ok) return fail("'store' needs int, float or string, a key in quotes and a value of that kind");
      // Comparing with the last key is enough to keep the whole list sorted, and a strict
      // comparison refuses a repeated key as well.
      if (!out.header.store.empty() && !(out.header.store.back().key < value.key))
        return fail("the stored keys are not in order, or one comes twice");
      out.header.store.push_back(std::move(value));
    } else if (word == "begin") {
      // The bot and store lines aren't asked for: a run may have neither.
      if (!(haveVersion && haveSeed && haveScene && haveAds && haveStep && haveClock))
        return fail("the header misses one of version, seed, scene, ads, step, clock");
      problem = parseEvents(rest, out.atBegin, true);
      // parseEvents worked on its own copy of the view, so rest still holds the events; emptied
      // here, it passes the check for trailing text below.
      rest = {};
      begun = true;
    } else {
      return fail("unknown header line " + shown(line));
    }
    if (problem) return fail(*problem);
    if (!nextWord(rest).empty()) return fail("unexpected text at the end of the line");
  }
  if (!begun) return ReplayError{0, "cut short: the header does not end"};

  // the frames, up to "end"
  const bool fixed = out.header.fixedStep.has_value();
  while (nextLine(line)) {
    std::string_view rest = line;
    const std::string_view word = nextWord(rest);
    if (word == "f") {
      // Tested before counting, so out.frames stays within the limit; the subtraction for idle
      // lines depends on that.
      if (out.frames >= kLongestRunFrames) return fail("more frames than the longest run (10000000)");
      ++out.frames;
      if (!fixed) {
        double step = 0;
        if (!parseFinite(nextWord(rest), step) || step < 0 || step > kLongestStep)
          return fail("a frame of a measured run needs its step in seconds, 0 to 1");
        // One step for each frame so far, so the step of frame n stands at index n - 1.
        out.steps.push_back(step);
      }
      ReplayFrame frame;
      frame.frame = out.frames;
      // In a fixed run a step written after "f" ends up here and is refused as an unknown event.
      if (auto problem = parseEvents(rest, frame.events, false)) return fail(*problem);
      // Frames without events leave no entry; out.frames alone accounts for them.
      if (!frame.events.empty()) out.busyFrames.push_back(std::move(frame));
    } else if (word == "idle") {
      std::uint64_t count = 0;
      if (!fixed) return fail("'idle' belongs to a run of fixed steps; a measured frame has its own line");
      if (!parseWhole(nextWord(rest), count) || count == 0) return fail("'idle' needs a number of frames");
      // Written as a subtraction because count can be any 64-bit number and adding it to
      // out.frames could wrap around. With 9999990 frames read, "idle 10" still fits and "idle 11"
      // is refused.
      if (count > kLongestRunFrames - out.frames) return fail("more frames than the longest run (10000000)");
      out.frames += count;
      if (!nextWord(rest).empty()) return fail("unexpected text at the end of the line");
    } else if (word == "end") {
      std::uint64_t count = 0;
      if (!parseWhole(nextWord(rest), count) || !nextWord(rest).empty())
        return fail("'end' needs the number of frames the run lasted");
      // Catches lines lost or added in the middle, which would otherwise shift all later input to
      // other frames.
      if (count != out.frames)
        return fail("'end' says " + std::to_string(count) + " frames, but the file holds " +
                    std::to_string(out.frames));
      std::string_view after;
      // Empty lines may follow the end line, but no other text.
      while (nextLine(after))
        if (!after.empty()) return fail("text after the closing line");
      return std::nullopt;
    } else {
      return fail("unknown line " + shown(line));
    }
  }
  // Success is returned only from the end line, so a file whose run broke off arrives here, even
  // if every line in it is well formed.
  return ReplayError{0, "cut short: the closing 'end' line is missing"};
}

std::optional<ReplayError> loadReplay(const std::string& path, Replay& out) {
  std::string text;
  if (auto refused = readBoundedFile(path, kMostReplayBytes, text)) {
    if (refused->starts_with("larger")) return ReplayError{0, "the file is " + *refused + ": refused"};
    return ReplayError{0, "cannot read the file"};
  }
  return parseReplay(text, out);
}

}  // namespace engine
