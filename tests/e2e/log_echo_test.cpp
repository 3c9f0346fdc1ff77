/*
 * Runs the game headless once per row of a flag table and checks that a log line from the start of
 * Level1 lands in the --log file every time, but on stderr only for --echo-log without --quiet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_binary.h"

namespace {

struct EchoCase {
  // Becomes the generated test's name suffix, so GoogleTest needs it unique and made of letters,
  // digits or underscores.
  const char* name;
  std::vector<std::string> flags;
  bool echoed;
};

class LogEcho : public testing::TestWithParam<EchoCase> {};

TEST_P(LogEcho, GoesToStderrOnlyWhenAskedAndTheFileIsWrittenAlways) {
  e2e::TempDir dir;
  std::vector<std::string> arguments{
      "--headless",           "--scene", "Level1", "--frames", "5", "--log", (dir / "log").string(), "--data-dir",
      (dir / "data").string()};
  arguments.insert(arguments.end(), GetParam().flags.begin(), GetParam().flags.end());
  auto result = e2e::runGame(arguments);
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  // the level's first log line names its kill limit
  const std::string line = "12   limit";
  EXPECT_NE(e2e::readFile(dir / "log").find(line), std::string::npos);
  // Comparing for equality tests both directions: --echo-log alone fails if the line is absent
  // from stderr, --echo-log with --quiet fails if it is present.
  EXPECT_EQ(result.stderrText.find(line) != std::string::npos, GetParam().echoed) << result.stderrText;
}

INSTANTIATE_TEST_SUITE_P(Table, LogEcho,
                         testing::Values(EchoCase{"Default", {}, false}, EchoCase{"EchoLog", {"--echo-log"}, true},
                                         EchoCase{"Quiet", {"--quiet"}, false},
                                         EchoCase{"QuietWins", {"--echo-log", "--quiet"}, false}),
                         [](const testing::TestParamInfo<EchoCase>& info) { return std::string(info.param.name); });

}  // namespace
