// Every bad argument ends the program with exit 2 and one short line that
// names the option; good ones reach the options.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/run_recording.h"
#include "tests/case_name.h"

namespace {

// What one parse leaves behind. An empty `exitCode` means the command line was accepted and the
// program may run; a value means it should end with that code, 0 included.
struct Parsed {
  std::optional<int> exitCode;
  std::string errors;
  app::AppOptions options;
};

// Runs the real parser on a command line built in memory. The vector is taken by value because the
// parser wants writable `char*` arguments, and the pointers made here stay good only while this
// copy lives.
Parsed parse(std::vector<std::string> arguments) {
  // The program name takes slot 0 as in a real `argv`, so the first option is not mistaken for it.
  // It must go in before the pointers are collected, since inserting moves the strings.
  arguments.insert(arguments.begin(), "liftsiege");
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  Parsed result;
  // The capture spans just the parser call, so `errors` holds what this one parse wrote to stderr.
  testing::internal::CaptureStderr();
  result.exitCode = app::parseCommandLine(static_cast<int>(argv.size()), argv.data(), result.options);
  result.errors = testing::internal::GetCapturedStderr();
  return result;
}

struct BadCase {
  std::vector<std::string> arguments;
  const char* option;  // named in the message
};

class CommandLineRefuses : public testing::TestWithParam<BadCase> {};

// Four checks on each row of the table: the code, the option's name, a single line and its length.
TEST_P(CommandLineRefuses, WithExit2AndOneShortLineNamingTheOption) {
  Parsed result = parse(GetParam().arguments);
  EXPECT_EQ(result.exitCode, std::optional<int>(2));
  EXPECT_THAT(result.errors, testing::HasSubstr(GetParam().option));
  // The first line break must also be the last character, which rules out a second line and a
  // missing line end.
  EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << "one line: " << result.errors;
  // The count includes the line break, so the text itself may have at most 118 characters.
  EXPECT_LT(result.errors.size(), 120u) << result.errors;
}

// Many rows sit just past a limit. 18446744073709551616 is 2^64, one more than 64 bits hold;
// 10000001 frames is one over the longest run; 0.4 seconds is less than one step of 0.5; 1001
// seconds in steps of 0.0001 make 10,010,000 frames, again too many. The plain decimal rows carry
// `--headless` because `--seconds` and `--dt` alone are refused whatever their number.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandLineRefuses,
    testing::Values(
        // not numbers, not finite, out of range, overflowing
        BadCase{{"--frames", "-3"}, "--frames"}, BadCase{{"--frames", "0"}, "--frames"},
        BadCase{{"--frames", "2.5"}, "--frames"}, BadCase{{"--frames", "18446744073709551616"}, "--frames"},
        BadCase{{"--frames", "10000001"}, "--frames"}, BadCase{{"--frames", " 5"}, "--frames"},
        BadCase{{"--seconds", "nan"}, "--seconds"}, BadCase{{"--seconds", "inf"}, "--seconds"},
        BadCase{{"--seconds", "1e30"}, "--seconds"}, BadCase{{"--seconds", "0"}, "--seconds"},
        BadCase{{"--seconds", "1e-9"}, "--seconds"}, BadCase{{"--dt", "0.5", "--seconds", "0.4"}, "--seconds"},
        BadCase{{"--seconds", "-1"}, "--seconds"}, BadCase{{"--dt", "1", "--seconds", "1e30"}, "--seconds"},
        BadCase{{"--dt", "0.0001", "--seconds", "1001"}, "--seconds"}, BadCase{{"--dt", "nan"}, "--dt"},
        BadCase{{"--dt", "0"}, "--dt"}, BadCase{{"--dt", "2"}, "--dt"}, BadCase{{"--dt", "1e-300"}, "--dt"},
        BadCase{{"--seed", ""}, "--seed"}, BadCase{{"--seed", "-1"}, "--seed"},
        BadCase{{"--seed", "18446744073709551616"}, "--seed"}, BadCase{{"--seed", "12abc"}, "--seed"},
        // sizes
        BadCase{{"--window", " 540x960"}, "--window"}, BadCase{{"--window", "540x960 "}, "--window"},
        BadCase{{"--window", "540x"}, "--window"}, BadCase{{"--window", "89x160"}, "--window"},
        BadCase{{"--window", "99999999999x960"}, "--window"},
        // empty texts that would silently mean a default
        BadCase{{"--scene", ""}, "--scene"}, BadCase{{"--data-dir", ""}, "--data-dir"}, BadCase{{"--log", ""}, "--log"},
        BadCase{{"--dump-store", ""}, "--dump-store"},
        // combinations and parser errors, which used to exit with the parser's own codes
        BadCase{{"--bot-order", "any"}, "--bot"}, BadCase{{"--frames", "5", "--seconds", "1"}, "--frames"},
        BadCase{{"--ads", "maybe"}, "--ads"}, BadCase{{"--bogus"}, "--bogus"}, BadCase{{"--frames"}, "--frames"},
        BadCase{{"--input", "/nonexistent/script"}, "--input"}, BadCase{{"--screenshot", "a.png"}, "--screenshot"},
        // plain decimals only
        BadCase{{"--headless", "--seconds", "1e3"}, "--seconds"}, BadCase{{"--headless", "--dt", "1e-2"}, "--dt"},
        BadCase{{"--headless", "--seconds", "+5"}, "--seconds"},
        // options a run of that kind has no use for
        BadCase{{"--seconds", "5"}, "--seconds"}, BadCase{{"--dt", "0.02"}, "--dt"},
        BadCase{{"--soak", "--record", "run.replay"}, "--record"}),
    [](const testing::TestParamInfo<CommandLineRefuses::ParamType>& info) {
      // gtest wants unique names made of letters, digits and underscores, so raw arguments will
      // not do. The name depends on the arguments alone: a row entered twice would clash.
      return test_names::caseName(info.param.arguments);
    });

// The accepted side of the table's limits: the most frames, the largest 64-bit seed (2^64 - 1) and
// the smallest window, 90 by 160, here with a capital X.
TEST(CommandLine, GoodArgumentsReachTheOptions) {
  Parsed result = parse({"--headless", "--frames", "10000000", "--dt", "0.0001", "--seed", "18446744073709551615",
                         "--window", "90X160", "--bot", "--bot-order", "boss-first", "--scene", "Level3"});
  ASSERT_EQ(result.exitCode, std::nullopt) << result.errors;
  EXPECT_EQ(result.options.frames, std::optional<std::uint64_t>(10000000));
  EXPECT_EQ(result.options.step, 0.0001);
  EXPECT_EQ(result.options.seed, 18446744073709551615u);
  EXPECT_EQ(result.options.windowWidth, 90);
  EXPECT_EQ(result.options.windowHeight, 160);
  EXPECT_EQ(result.options.botOrder, "boss-first");

  // the longest run in seconds at the default step
  result = parse({"--headless", "--seconds", "166666"});
  ASSERT_EQ(result.exitCode, std::nullopt) << result.errors;
  // At 60 steps a second this is 9,999,960 frames, 40 below the limit of ten million; one second
  // more would make 10,000,020.
  EXPECT_EQ(result.options.seconds, std::optional<double>(166666));
}

// The table refuses `--dt` on its own; a screenshot makes it valid without turning the run
// headless.
TEST(CommandLine, AWindowScreenshotTakesTheFixedStepItIsGiven) {
  Parsed result = parse({"--screenshot", "a.png", "--frames", "3", "--dt", "0.02"});
  ASSERT_EQ(result.exitCode, std::nullopt) << result.errors;
  EXPECT_EQ(result.options.step, 0.02);
  EXPECT_FALSE(result.options.headless);
}

TEST(CommandLine, TheNumberMessageSaysWhatANumberLooksLike) {
  EXPECT_THAT(parse({"--headless", "--seconds", "inf"}).errors, testing::HasSubstr("plain decimal"));
}

// Both options yield a code of 0 rather than an empty one, so the caller ends instead of starting
// the game.
TEST(CommandLine, HelpAndVersionExit0) {
  EXPECT_EQ(parse({"--help"}).exitCode, std::optional<int>(0));
  // Started after the `--help` call, so that nothing printed there gets into the exact comparison
  // below.
  testing::internal::CaptureStdout();
  EXPECT_EQ(parse({"--version"}).exitCode, std::optional<int>(0));
  // one version everywhere: the one recordings carry, and the package's
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "liftsiege " + app::gameVersion() + "\n");
  EXPECT_EQ(app::gameVersion(), LIFTSIEGE_PROJECT_VERSION);
}

}  // namespace
