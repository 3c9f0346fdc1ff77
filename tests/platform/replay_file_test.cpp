/*
 * Checks that a recorded run survives being written as text and read back, and that a damaged file
 * is refused with a line and a reason. sampleReplay builds one run in two forms, with a fixed step
 * or with a measured step for each frame. replayText and ReplayWriter must give the same bytes for
 * it, and parseReplay and loadReplay must turn them back into an equal Replay. The damage tests
 * start from that good text and change one spot, so their line numbers and search strings depend
 * on the sample's exact content.
 */
#include "platform/headless/replay_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

using engine::InputEvent;
using engine::RecordedValue;
using engine::Replay;
using engine::ReplayEvent;

// Builds an input event from its kind and a list of setters, which are applied from left to right.
// Fields that no setter touches keep their defaults, as a replay read back must have them too.
ReplayEvent input(InputEvent::Kind kind, auto&&... set) {
  ReplayEvent event;
  event.input.kind = kind;
  (set(event.input), ...);
  return event;
}

// A clock reading carries only its ticks; the input part stays at its defaults.
ReplayEvent clock(std::uint64_t ticks) { return {ReplayEvent::Kind::Clock, {}, ticks}; }

// One event of every kind, with the values that are easy to lose in text: a
// fraction of a pixel, negative motion, a name with blanks and quotes.
std::vector<ReplayEvent> everyKindOfEvent() {
  using K = InputEvent::Kind;
  // These return setters that hold their numbers by value, so they stay valid after the helper has
  // returned.
  auto at = [](float x, float y) { return [=](InputEvent& e) { e.position = {x, y}; }; };
  auto finger = [](int id) { return [=](InputEvent& e) { e.id = id; }; };
  return {
      input(K::ScreenSize, at(540, 960)),
      input(K::TouchDown, finger(0), at(270.25f, 240.5f)),
      input(K::TouchMove, finger(1), at(0.1f, 959.9f)),
      input(K::TouchUp, finger(1)),
      input(K::KeyDown, [](InputEvent& e) { e.key = engine::Key::Escape; }),
      input(K::KeyUp, [](InputEvent& e) { e.key = engine::Key::Digit7; }),
      input(K::MouseDown, [](InputEvent& e) { e.mouse = engine::MouseButton::Right; }),
      input(K::MouseUp, [](InputEvent& e) { e.mouse = engine::MouseButton::Middle; }),
      input(K::MouseMove, at(1e-7f, 3.4e38f)),
      input(K::MouseMotion, at(-3.5f, 0.0f)),
      input(K::Click, [](InputEvent& e) { e.name = "Play Button \"2\" 100%"; }),
      input(K::Click,
            [](InputEvent& e) {
              // A control byte and a letter of two UTF-8 bytes: both must come back unchanged from
              // a line-based text format.
              e.name = "Slot\t\xC3\xA9";
              e.pointer = engine::PointerButton::Secondary;
            }),
      input(K::PadCount, finger(2)),
      input(K::PadDown, [](InputEvent& e) { e.padButton = engine::PadButton::RightShoulder; }),
      input(K::PadUp, [](InputEvent& e) { e.padButton = engine::PadButton::South; }),
      input(K::PadAxis,
            [](InputEvent& e) {
              e.padAxis = engine::PadAxis::RightY;
              e.value = -0.33f;
            }),
      input(K::PadAxis,
            [](InputEvent& e) {
              e.padAxis = engine::PadAxis::LeftX;
              e.value = 1.5f;  // past the stick's end: kept as read
            }),
      {ReplayEvent::Kind::Skip, {}, 0},
      clock(638397072000000000ULL),
  };
}

// The same nine frames in either form. Measured fills steps with one entry a frame and leaves
// fixedStep alone; otherwise fixedStep is set and steps stays empty. Changing a value here moves
// the text that the tests below search for.
Replay sampleReplay(bool measured) {
  Replay replay;
  replay.header.gameVersion = "0.1.0";
  // The largest 64-bit value, which would be damaged by a detour through a signed integer or a
  // double.
  replay.header.seed = 18446744073709551615ULL;
  replay.header.scene = "Level3";
  replay.header.ads = "skip";
  if (!measured) replay.header.fixedStep = 1.0 / 60.0;
  replay.header.deviceClock = measured;
  replay.header.bot = "chain boss-first";
  auto value = [](std::string key, RecordedValue::Kind kind, int i, float f, std::string s) {
    return RecordedValue{std::move(key), kind, i, f, std::move(s)};
  };
  // The keys stand in ascending order, beginning with the empty one, because the parser refuses a
  // store that is out of order. The values are the awkward ones: the smallest int, a NaN, and a
  // string with a newline, quotes and a percent sign that looks like an escape.
  replay.header.store = {
      value("", RecordedValue::Kind::String, 0, 0, ""),
      value("a b", RecordedValue::Kind::Int, -2147483647 - 1, 0, ""),
      value("coins", RecordedValue::Kind::Int, 550, 0, ""),
      value("music", RecordedValue::Kind::Float, 0, -0.1f, ""),
      value("name", RecordedValue::Kind::String, 0, 0, "line\nbreak %41 \"q\""),
      value("nan", RecordedValue::Kind::Float, 0, std::numeric_limits<float>::quiet_NaN(), ""),
  };
  replay.atBegin = {clock(1), clock(2)};
  replay.frames = 9;
  // Only frames with events are listed, by number and ascending. Frames 2, 3 and 5 to 8 are the
  // empty ones.
  replay.busyFrames = {{1, everyKindOfEvent()}, {4, {clock(3)}}, {9, {input(InputEvent::Kind::TouchUp)}}};
  if (measured) replay.steps = {0.0166, 0.05, 0.0, 1.0 / 60.0, 0.017, 0.016, 0.016, 0.0333, 0.02};
  return replay;
}

std::string describe(const std::optional<engine::ReplayError>& error) {
  return error ? std::to_string(error->line) + ": " + error->reason : "no error";
}

TEST(ReplayFile, ComesBackAsItWasWritten) {
  for (bool measured : {false, true}) {
    SCOPED_TRACE(measured ? "measured steps" : "fixed steps");
    const Replay written = sampleReplay(measured);
    const std::string text = engine::replayText(written);
    Replay read;
    auto error = engine::parseReplay(text, read);
    ASSERT_FALSE(error) << describe(error) << "\n" << text;
    // The sample holds a NaN, which a plain float comparison finds unequal to itself, so this
    // passes only if the comparison of replays counts two NaNs as equal.
    EXPECT_EQ(read, written) << text;
    // Writing the result again must give the same bytes, which also catches a difference that the
    // comparison would overlook.
    EXPECT_EQ(engine::replayText(read), text);
  }
}

TEST(ReplayFile, AFixedStepRunCountsItsEmptyFramesOnOneLine) {
  const std::string text = engine::replayText(sampleReplay(false));
  // Frames 2 and 3 become 'idle 2', frame 4 has the clock reading, frames 5 to 8 become 'idle 4'
  // and frame 9 has the touch. The counts and the 'f' lines must add up to the number after 'end'.
  EXPECT_NE(text.find("\nidle 2\nf clock 3\nidle 4\nf up 0\nend 9\n"), std::string::npos) << text;
  // a measured run keeps every frame's step, so every frame has its line
  const std::string measured = engine::replayText(sampleReplay(true));
  EXPECT_EQ(measured.find("idle"), std::string::npos) << measured;
  // Frames 2 to 4: a step of 0 is written out as well, and 1/60 keeps enough digits to come back
  // as the same double.
  EXPECT_NE(measured.find("\nf 0.05\nf 0\nf 0.016666666666666666 clock 3\n"), std::string::npos) << measured;
}

TEST(ReplayFile, TheWriterWritesWhatTheTextShows) {
  for (bool measured : {false, true}) {
    const Replay replay = sampleReplay(measured);
    const auto path = std::filesystem::temp_directory_path() / ("liftsiege_replay_" + std::to_string(::getpid()));
    engine::ReplayWriter writer;
    ASSERT_TRUE(writer.open(path.string()));
    writer.begin(replay.header, replay.atBegin);
    // Moves along the busy frames in step with the frame counter, which works because they are in
    // ascending order.
    auto busy = replay.busyFrames.begin();
    for (std::uint64_t frame = 1; frame <= replay.frames; ++frame) {
      std::vector<ReplayEvent> events;
      if (busy != replay.busyFrames.end() && busy->frame == frame) events = (busy++)->events;
      // Called for empty frames too, with no events: the writer learns of them only this way and
      // has to gather them into idle lines itself.
      writer.frame(replay.stepOf(frame), events);
    }
    // The file is complete only after end, so it is read back after this call.
    EXPECT_TRUE(writer.end());
    // Binary, so that the bytes are compared without any translation of newlines.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), engine::replayText(replay));
    Replay loaded;
    EXPECT_FALSE(engine::loadReplay(path.string(), loaded));
    EXPECT_EQ(loaded, replay);
    std::filesystem::remove(path);
  }
}

TEST(ReplayFile, AFailedWriteIsReported) {
  engine::ReplayWriter writer;
  // On Linux this device can be opened, but writes to it fail as if the disk were full.
  ASSERT_TRUE(writer.open("/dev/full"));
  writer.begin(sampleReplay(false).header, {});
  // Enough output to go past a stream's buffer. Nothing is checked here; a failure along the way
  // must still show in the result of end.
  for (int i = 0; i < 5000; ++i) writer.frame(0.0, everyKindOfEvent());
  EXPECT_FALSE(writer.end());
}

TEST(ReplayFile, ACutShortFileIsRefusedWhereverItWasCut) {
  for (bool measured : {false, true}) {
    const std::string text = engine::replayText(sampleReplay(measured));
    // only the last newline may go
    for (std::size_t length = 0; length + 1 < text.size(); ++length) {
      Replay read;
      EXPECT_TRUE(engine::parseReplay(text.substr(0, length), read)) << "cut after " << length << " bytes:\n"
                                                                     << text.substr(0, length);
    }
  }
}

// One change to the good fixed-step text and the error it must cause.
struct Damage {
  const char* what;
  std::string from, to;  // the first `from` in a good file becomes `to`
  int line;              // the line named; 0: the file as a whole
  const char* reason;    // part of the message
};

// GoogleTest finds this by the argument's type and prints the short name instead of the fields,
// some of which hold control bytes.
void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.what; }

class ReplayDamage : public testing::TestWithParam<Damage> {};

TEST_P(ReplayDamage, IsRefusedWithTheLineAndTheReason) {
  const Damage& damage = GetParam();
  std::string text = engine::replayText(sampleReplay(false));
  const std::size_t at = text.find(damage.from);
  // Guards the table against changes to the sample: replacing at npos would throw instead of
  // naming the text that wasn't found.
  ASSERT_NE(at, std::string::npos) << damage.from;
  text.replace(at, damage.from.size(), damage.to);
  Replay read;
  auto error = engine::parseReplay(text, read);
  ASSERT_TRUE(error) << text;
  EXPECT_EQ(error->line, damage.line) << error->reason;
  EXPECT_NE(error->reason.find(damage.reason), std::string::npos) << error->reason;
  // one short visible line, whatever the file holds
  EXPECT_LT(error->reason.size(), 120u) << error->reason;
  // Taken as unsigned, because where char is signed a byte from 0x80 up would be negative and fail
  // the check.
  for (char c : error->reason) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << error->reason;
}

// The good file's lines: 1 tag, 2 version, 3 seed, 4 scene, 5 ads, 6 step,
// 7 clock, 8 bot, 9-14 store, 15 begin, 16 the first frame, 17 idle 2, ...
INSTANTIATE_TEST_SUITE_P(
    Table, ReplayDamage,
    testing::Values(
        Damage{"AnotherFormat", "liftsiege-replay 1", "liftsiege-replay 2", 1, "not a replay file"},
        Damage{"NotAReplayAtAll", "liftsiege-replay 1\n", "PK\x03\x04", 1, "not a replay file"},
        Damage{"MissingHeaderLine", "clock game\n", "", 14, "misses one of"},
        Damage{"HeaderLineTwice", "ads skip\n", "ads skip\nads ready\n", 6, "a second 'ads'"},
        Damage{"UnknownHeaderLine", "bot chain", "robot chain", 8, "unknown header line"},
        Damage{"UnquotedVersion", "version \"0.1.0\"", "version 0.1.0", 2, "in quotes"},
        Damage{"StepOutOfRange", "step 0.016666666666666666", "step 2", 6, "from 0.0001 to 1"},
        Damage{"UnknownStoreKind", "store int \"coins\"", "store long \"coins\"", 11, "int, float or string"},
        Damage{"StoreValueOfAnotherKind", "\"coins\" 550", "\"coins\" 5.5", 11, "a value of that kind"},
        Damage{"StoreKeysOutOfOrder", "\"coins\"", "\"zzz\"", 12, "not in order"},
        Damage{"BrokenEscape", "Button%20%222%22", "Button%2", 16, "'click'"},
        Damage{"UnknownEvent", "skip clock", "jump clock", 16, "unknown event 'jump'"},
        Damage{"EventWithoutItsNumbers", "motion -3.5 0", "motion -3.5", 16, "'motion'"},
        Damage{"PositionNotANumber", "down 0 270.25", "down 0 nan", 16, "'down'"},
        Damage{"UnknownKey", "keydown escape", "keydown f13", 16, "'keydown'"},
        Damage{"InputBeforeTheFirstFrame", "begin clock 1", "begin skip", 15, "only clock readings"},
        Damage{"UnknownBodyLine", "idle 2", "wait 2", 17, "unknown line"},
        Damage{"ControlBytesShownShort", "idle 2", std::string(300, '\x01'), 17, "unknown line '\\x01\\x01"},
        Damage{"NoFramesIdle", "idle 2", "idle 0", 17, "'idle' needs"},
        Damage{"EndCountsOtherFrames", "end 9", "end 10", 21, "says 10 frames, but the file holds 9"},
        Damage{"NoEndLine", "end 9\n", "", 0, "cut short"},
        Damage{"TextAfterTheEnd", "end 9\n", "end 9\nf\n", 22, "after the closing line"}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.what); });

TEST(ReplayFile, ADeviceThatNeverEndsIsRefusedAtTheLimit) {
  Replay loaded;
  auto error = engine::loadReplay("/dev/zero", loaded);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 0);
  EXPECT_EQ(error->reason, "the file is larger than 256 MiB: refused");
}

TEST(ReplayFile, AnEmptyFileIsRefused) {
  Replay read;
  auto error = engine::parseReplay("", read);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, 0);
  EXPECT_NE(error->reason.find("empty"), std::string::npos) << error->reason;
}

TEST(ReplayFile, AMeasuredRunHasAStepOnEveryFrameAndNoIdleLines) {
  const std::string good = engine::replayText(sampleReplay(true));
  // The line replaced is frame 2, which has a step and no events. A step of 0 is fine in a
  // measured run, as the sample's frame 3 shows, but 1.5 is refused like a missing one.
  for (const auto& [from, to, reason] : std::vector<std::tuple<std::string, std::string, std::string>>{
           {"\nf 0.05\n", "\nidle 1\n", "'idle' belongs to a run of fixed steps"},
           {"\nf 0.05\n", "\nf\n", "needs its step"},
           {"\nf 0.05\n", "\nf 1.5\n", "needs its step"},
       }) {
    std::string text = good;
    text.replace(text.find(from), from.size(), to);
    Replay read;
    auto error = engine::parseReplay(text, read);
    ASSERT_TRUE(error) << to;
    EXPECT_NE(error->reason.find(reason), std::string::npos) << error->reason;
  }
}

}  // namespace
