/*
 * Checks the input script from its text to the state a game reads. InputScript::parse or load
 * fills a script with events or returns an error holding a line and a reason, frameOf turns a
 * moment into a frame number, and ScriptPlayer feeds the events that are due into an
 * engine::Input. The player tests keep one order: feed the frame, call beginFrame, then look at
 * the input. Frames count from 1, and a moment given in seconds becomes a frame either through a
 * fixed step or by adding up the steps as they are fed.
 */
#include "platform/headless/input_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tests/case_name.h"

namespace {

using engine::InputScript;
using engine::ScriptEvent;

// One action of each kind, so the indices below follow from the text: tap fills 0 and 1, press 2,
// move 3, release 4, key 5 and 6, keydown 7, keyup 8, mouse 9, click 10, rclick 11 and quit 12.
TEST(InputScript, ParsesEveryActionWithItsMoment) {
  InputScript script;
  auto error = InputScript::parse(
      "# a comment line\n"
      "at 0.5 tap 540 400\n"
      "frame 90 press 300.5 500   # trailing comment\n"
      "frame 120 move 320 500\n"
      "frame 150 release\n"
      "at 3 key SPACE\n"
      "at 4 keydown escape\n"
      "at 5 keyup escape\n"
      "at 6 mouse 1 2\n"
      "at 7 click Play Button\n"
      "at 8 rclick Slot\n"
      "at 9 quit\n",
      script);
  ASSERT_FALSE(error) << error->line << ": " << error->reason;
  const auto& events = script.events();
  ASSERT_EQ(events.size(), 13u);  // tap and key each make a press and a release
  EXPECT_EQ(events[0].kind, ScriptEvent::Kind::TouchDown);
  EXPECT_EQ(events[1].kind, ScriptEvent::Kind::TouchUp);
  // The release of a tap shares the moment of its press, and this offset puts it one frame later.
  // Without it both would fall in the same frame.
  EXPECT_EQ(events[1].extraFrames, 1u);
  EXPECT_EQ(events[2].position, glm::vec2(300.5f, 500.0f));
  EXPECT_EQ(events[2].line, 3);
  EXPECT_EQ(events[5].key, engine::Key::Space);
  // An object name runs to the end of the line, so the blank inside it is kept.
  EXPECT_EQ(events[10].objectName, "Play Button");
  EXPECT_EQ(events[11].button, engine::PointerButton::Secondary);
  EXPECT_EQ(events[12].kind, ScriptEvent::Kind::Quit);
}

// A script that must be refused, the line the error must name and a piece of its message. Only a
// piece is compared, so the rest of the wording can change without breaking the table.
struct BadLine {
  std::string text;
  int line;
  std::string reasonPart;
};

class InputScriptErrors : public testing::TestWithParam<BadLine> {};

TEST_P(InputScriptErrors, NameTheLineAndTheReason) {
  InputScript script;
  auto error = InputScript::parse(GetParam().text, script);
  // Stops here when the text was accepted, since the lines below read through the optional.
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, GetParam().line);
  EXPECT_NE(error->reason.find(GetParam().reasonPart), std::string::npos) << error->reason;
}

INSTANTIATE_TEST_SUITE_P(
    Table, InputScriptErrors,
    testing::Values(BadLine{"tap 1 2\n", 1, "starts with"}, BadLine{"# ok\n\nat -1 tap 1 2\n", 3, "time in seconds"},
                    BadLine{"at x tap 1 2\n", 1, "time in seconds"}, BadLine{"frame 0 tap 1 2\n", 1, "frame number"},
                    BadLine{"frame 2.5 tap 1 2\n", 1, "frame number"}, BadLine{"at 1 tap 1\n", 1, "X Y"},
                    BadLine{"at 1 jump\n", 1, "unknown action 'jump'"}, BadLine{"at 1 key f13\n", 1, "key name"},
                    BadLine{"at 1 click\n", 1, "name of an object"}, BadLine{"at 1 release now\n", 1, "unexpected"},
                    BadLine{"at 1\n", 1, "not followed by an action"}, BadLine{"at 1 tap 1 nan\n", 1, "X Y"},
                    // moments no run can reach, which used to overflow or wrap to frame 1
                    BadLine{"at 1 quit\nat 1e19 quit\n", 2, "later than the longest run"},
                    BadLine{"at 1e308 quit\n", 1, "later than the longest run"},
                    BadLine{"at 10000000.5 quit\n", 1, "later than the longest run"},
                    BadLine{"frame 18446744073709551615 quit\n", 1, "later than the longest run"},
                    BadLine{"frame 10000001 quit\n", 1, "later than the longest run"},
                    BadLine{"frame 18446744073709551616 quit\n", 1, "frame number"},
                    // quoted text is cut short and shows control bytes and NUL
                    BadLine{"at 1 " + std::string(10'000'000, 'w') + "\n", 1, "'" + std::string(60, 'w') + "'..."},
                    BadLine{std::string("at 1 ju\0mp\n", 12), 1, "unknown action 'ju\\x00mp'"},
                    BadLine{"at 1 \x1b[31mred\n", 1, "'\\x1b[31mred'"},
                    BadLine{"\xEF\xBB\xBF"
                            "at 1 quit\n\xEF\xBB\xBF"
                            "at 2 quit\n",
                            2,
                            "not '\xEF\xBB\xBF"
                            "at'"}),
    [](const testing::TestParamInfo<InputScriptErrors::ParamType>& info) {
      // GoogleTest wants unique names of letters, digits and underscores, while these texts hold
      // blanks, a NUL and in one case ten million characters, so the name can't be the text
      // itself.
      return test_names::caseName(info.param.text);
    });

TEST(InputScript, AByteOrderMarkAtTheStartIsSkippedAndTheLongestMomentsAreAccepted) {
  engine::InputScript script;
  ASSERT_EQ(engine::InputScript::parse("\xEF\xBB\xBF"
                                       "at 10000000 quit\nframe 10000000 quit\n",
                                       script),
            std::nullopt);
  ASSERT_EQ(script.events().size(), 2u);
  // With a step of one second the moment and its frame are the same number, which shows that both
  // spellings share the limit of 10,000,000.
  EXPECT_EQ(engine::InputScript::frameOf(script.events()[0], 1.0), 10'000'000u);
  EXPECT_EQ(engine::InputScript::frameOf(script.events()[1], 1.0), 10'000'000u);
  // the shortest step reaches far past the longest run, without overflow
  EXPECT_EQ(engine::InputScript::frameOf(script.events()[0], 1e-4), 20'000'000u);
}

// The quotient of seconds and step is rounded up, and never gives less than frame 1: 0 s is frame
// 1, 0.5 s at 1/60 is exactly 30, and 0.51 s gives 30.6 and so frame 31.
TEST(InputScript, TimesBecomeTheFirstFrameThatReachesThem) {
  struct Case {
    double seconds;
    double step;
    std::uint64_t frame;
  };
  // 4.15 / (1/60) comes out a hair above 249: the slack keeps it on frame 249, not 250
  for (Case c : {Case{0.0, 1.0 / 60, 1}, Case{0.5, 1.0 / 60, 30}, Case{0.51, 1.0 / 60, 31}, Case{0.3, 0.1, 3},
                 Case{1.0, 0.25, 4}, Case{4.15, 1.0 / 60, 249}, Case{4.16, 1.0 / 60, 250}}) {
    ScriptEvent event;
    event.seconds = c.seconds;
    EXPECT_EQ(InputScript::frameOf(event, c.step), c.frame) << c.seconds << " s at " << c.step;
  }
}

TEST(ScriptPlayer, TapIsDownForOneFrameAndKeyIsPressedForOne) {
  InputScript script;
  ASSERT_FALSE(InputScript::parse("frame 2 tap 10 20\nframe 2 key r\n", script));
  engine::ScriptPlayer player(script, 1.0 / 60);
  engine::Input input;

  // What is fed shows only after beginFrame, so the two calls stay together and in this order.
  auto frame = [&](std::uint64_t n) {
    player.feed(n, 1.0 / 60, input);
    input.beginFrame();
  };
  frame(1);
  EXPECT_EQ(input.touchCount(), 0);
  frame(2);
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Began);
  EXPECT_EQ(input.touch(0).position, glm::vec2(10, 20));
  EXPECT_TRUE(input.keyDown(engine::Key::R));
  frame(3);
  ASSERT_EQ(input.touchCount(), 1);
  // A finger that was lifted still counts as a touch for this one frame, with phase Ended, so the
  // game can see the release. The next beginFrame drops it.
  EXPECT_EQ(input.touch(0).phase, engine::TouchPhase::Ended);
  EXPECT_FALSE(input.key(engine::Key::R));
  frame(4);
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_TRUE(player.finished());
}

// Events come in the frame they name, whatever their order in the script;
// one whose frame has passed (the player began later) in the next frame fed.
TEST(ScriptPlayer, EventsAreFedInTheFrameTheyNameWhateverTheirPlaceInTheScript) {
  InputScript script;
  ASSERT_FALSE(
      InputScript::parse("frame 5 keydown r\n"
                         "frame 2 keydown u\n"
                         "at 0.05 keydown p\n"  // frame 3 at 1/60
                         "frame 1 keydown space\n",
                         script));
  engine::ScriptPlayer player(script, 1.0 / 60);
  engine::Input input;
  // One string a frame, naming the keys held in it.
  std::vector<std::string> held;
  // Starting at 2 leaves the keydown of frame 1 overdue, so it arrives together with u in the
  // first frame fed.
  for (std::uint64_t frame = 2; frame <= 5; ++frame) {
    player.feed(frame, 1.0 / 60, input);
    input.beginFrame();
    std::string keys;
    // The keys are asked in a fixed order, so the strings don't depend on the order of the
    // presses.
    for (auto [key, name] : {std::pair{engine::Key::Space, 's'}, std::pair{engine::Key::U, 'u'},
                             std::pair{engine::Key::P, 'p'}, std::pair{engine::Key::R, 'r'}})
      if (input.key(key)) keys += name;
    held.push_back(keys);
  }
  EXPECT_EQ(held, (std::vector<std::string>{"su", "sup", "sup", "supr"}));
  EXPECT_TRUE(player.finished());
}

TEST(InputScript, AFileLargerThanTheLimitOrWithoutEndIsRefusedUnread) {
  // The process id keeps test processes that run at the same time from sharing the file.
  const std::filesystem::path big =
      std::filesystem::temp_directory_path() / ("liftsiege-script-" + std::to_string(::getpid()) + ".txt");
  {
    // The block closes the stream, so the line is written out before the file is resized.
    std::ofstream out(big);
    out << "frame 1 quit\n";
  }
  std::filesystem::resize_file(big, engine::kMostScriptBytes + 1);  // the rest reads as NUL bytes
  // The device has no size that could be checked beforehand, so reading itself has to stop at the
  // limit.
  for (const std::string& path : {big.string(), std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    InputScript script;
    auto error = InputScript::load(path, script);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, 0);
    EXPECT_EQ(error->reason, "the input script is larger than 64 MiB: refused");
    EXPECT_TRUE(script.events().empty());
  }
  std::filesystem::resize_file(big, engine::kMostScriptBytes);
  InputScript script;
  auto error = InputScript::load(big.string(), script);
  ASSERT_TRUE(error) << "NUL bytes are no script line";
  EXPECT_EQ(error->line, 2) << "a file of exactly the limit is read and parsed";
  std::filesystem::remove(big);
}

TEST(ScriptPlayer, QuitStopsTheRun) {
  InputScript script;
  ASSERT_FALSE(InputScript::parse("frame 3 quit\n", script));
  engine::ScriptPlayer player(script, 1.0 / 60);
  engine::Input input;
  EXPECT_TRUE(player.feed(1, 1.0 / 60, input));
  EXPECT_TRUE(player.feed(2, 1.0 / 60, input));
  // feed returns false in the frame that reaches the quit, which tells the caller to stop.
  EXPECT_FALSE(player.feed(3, 1.0 / 60, input));
}

}  // namespace

namespace {

TEST(ScriptPlayer, FollowingGameTimeMomentsInSecondsFallWhereTheStepsAddUpTo) {
  // uneven steps, as a paced window measures them
  InputScript script;
  ASSERT_FALSE(InputScript::parse("at 0.5 tap 10 20\nframe 2 key r\nat 0.9 quit\n", script));
  engine::ScriptPlayer player = engine::ScriptPlayer::followingGameTime(script);
  engine::Input input;
  // The step of a frame counts before its events are chosen: 0.25 + 0.1 + 0.15 reaches 0.5 in
  // frame 3, so the tap goes down there and not in frame 4.
  const double steps[] = {0.25, 0.1, 0.15, 0.3, 0.2};  // game time 0.25, 0.35, 0.5, 0.8, 1.0
  std::vector<int> touches, keys;
  std::vector<bool> goOn;
  for (std::uint64_t frame = 1; frame <= 5; ++frame) {
    goOn.push_back(player.feed(frame, steps[frame - 1], input));
    input.beginFrame();
    touches.push_back(input.touchCount());
    keys.push_back(input.keyDown(engine::Key::R));
  }
  EXPECT_EQ(keys, (std::vector<int>{0, 1, 0, 0, 0})) << "'frame 2' stays frame 2";
  EXPECT_EQ(touches, (std::vector<int>{0, 0, 1, 1, 0})) << "down on reaching 0.5 s, up one frame later";
  EXPECT_EQ(goOn, (std::vector<bool>{true, true, true, true, false}));
}

TEST(ScriptPlayer, FollowingGameTimeAMomentTheStepsFallJustShortOfStillLandsOnItsFrame) {
  // 249 steps of 1/60 add up to 4.149999999999991, not 4.15
  InputScript script;
  ASSERT_FALSE(InputScript::parse("at 4.15 key r\n", script));
  engine::ScriptPlayer player = engine::ScriptPlayer::followingGameTime(script);
  engine::Input input;
  // 0 means not pressed yet, which is unambiguous because frames start at 1. The bound of 260 ends
  // the loop if the key never comes.
  std::uint64_t pressedOn = 0;
  for (std::uint64_t frame = 1; frame <= 260 && pressedOn == 0; ++frame) {
    player.feed(frame, 1.0 / 60, input);
    input.beginFrame();
    if (input.keyDown(engine::Key::R)) pressedOn = frame;
  }
  EXPECT_EQ(pressedOn, 249u);
}

TEST(ScriptPlayer, PositionsAreScaledFromTheHeadlessScreenToTheOneInUse) {
  InputScript script;
  ASSERT_FALSE(InputScript::parse("frame 1 press 540 400\nframe 2 mouse 1080 1920\n", script));
  engine::ScriptPlayer player(script, 1.0 / 60);
  engine::Input input;
  // Script positions are in a screen of 1080 by 1920. Half that size halves them, so (540, 400)
  // becomes (270, 200); the size must be set before the feed that scales by it.
  input.setScreenSize({540, 960});
  player.feed(1, 1.0 / 60, input);
  input.beginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touch(0).position, glm::vec2(270, 200));
  player.feed(2, 1.0 / 60, input);
  input.beginFrame();
  EXPECT_EQ(input.mousePosition(), glm::vec2(540, 960));
}

}  // namespace
