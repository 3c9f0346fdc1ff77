/*
 * Tests which links may leave the game and how they are handed to another program. LinkOpener
 * first checks the link, then asks its launcher to start xdg-open, and lists the link as requested
 * once that has worked; a refusal gives one line in the log. The fixture swaps in a launcher that
 * just records, so no browser starts. The last test runs real child processes, whose results are
 * gathered later by collect.
 */
#include "engine/services/link_opener.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace {

using engine::LinkOpener;
using engine::ProgramLauncher;

// The scheme may be in any letter case but must stand at the very start, and a host must follow
// it: a port or a path alone is not enough. Spaces and line breaks are refused anywhere in the
// link.
TEST(LinkOpenerTest, OnlyPlainHttpAndHttpsLinksCount) {
  struct Case {
    const char* url;
    bool web;
  };
  const Case cases[] = {
      {"https://example.com", true},
      {"http://example.com/path?q=1#top", true},
      {"HTTPS://Example.com/", true},
      {"https://example.com:8080/a", true},
      {"https://x.test/a?b=1&c=$(id);|`", true},  // harmless as one argv element
      {"https://", false},
      {"https:///path", false},
      {"https://:80/", false},
      {"ftp://example.com", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"mailto:someone@example.com", false},
      {"example.com", false},
      {"-https://example.com", false},
      {" https://example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nsecond", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(engine::isWebLink(c.url), c.web);
  }
}

// Keeps every argv it is given; refuses when told to.
class RecordingLauncher : public ProgramLauncher {
 public:
  // The argv is recorded even when the launch is refused, so an attempt can be told from no
  // attempt. whyNot is set on refusal only.
  bool launch(const std::vector<std::string>& argv, std::string& whyNot) override {
    launched.push_back(argv);
    if (refuse) whyNot = "could not start 'xdg-open': No such file or directory";
    return !refuse;
  }
  std::vector<std::vector<std::string>> launched;
  bool refuse = false;
};

// The opener reports to log, so log is declared first and destroyed last. launcher is a plain view
// of an object the opener owns and is valid as long as the opener is.
class LinkOpenerFixture : public ::testing::Test {
 protected:
  LinkOpenerFixture() {
    log.setEchoToStderr(false);
    log.setCapture(true);
    auto owned = std::make_unique<RecordingLauncher>();
    // Taken before the move, because owned is null afterwards.
    launcher = owned.get();
    opener = std::make_unique<LinkOpener>(log, std::move(owned));
  }
  engine::Log log;
  RecordingLauncher* launcher = nullptr;
  std::unique_ptr<LinkOpener> opener;
};

// The link contains characters that a shell would act on. It must arrive unchanged as the second
// argv element, and a successful open logs nothing.
TEST_F(LinkOpenerFixture, TheLinkGoesToXdgOpenAsOneArgumentOfItsOwn) {
  const std::string url = "https://x.test/a?b=1&c=$(id);rm";
  EXPECT_TRUE(opener->open(url));
  ASSERT_EQ(launcher->launched.size(), 1u);
  EXPECT_EQ(launcher->launched[0], (std::vector<std::string>{"xdg-open", url}));
  EXPECT_EQ(opener->requested(), (std::vector<std::string>{url}));
  EXPECT_TRUE(log.captured().empty());
}

TEST_F(LinkOpenerFixture, OtherLinksAreRefusedWithALineAndNothingStarts) {
  EXPECT_FALSE(opener->open("file:///etc/passwd"));
  // The line break is shown as a question mark, so a link cannot add a line of its own to the log.
  EXPECT_FALSE(opener->open("javascript:alert(1)\nforged line"));
  EXPECT_TRUE(launcher->launched.empty());
  EXPECT_TRUE(opener->requested().empty());
  EXPECT_EQ(log.captured(), (std::vector<std::string>{
                                "link 'file:///etc/passwd' not opened: only http and https links open",
                                "link 'javascript:alert(1)?forged line' not opened: only http and https links open",
                            }));
}

// The launcher's reason becomes the end of the log line, and the link must not appear among the
// requested ones.
TEST_F(LinkOpenerFixture, AnOpenerThatCannotStartIsAFailureNotARequest) {
  launcher->refuse = true;
  EXPECT_FALSE(opener->open("https://example.com"));
  EXPECT_TRUE(opener->requested().empty());
  EXPECT_EQ(log.captured(), (std::vector<std::string>{"link 'https://example.com' not opened: could not start "
                                                      "'xdg-open': No such file or directory"}));
}

// With no launcher, open still applies the web link check and returns true for a link it merely
// notes.
TEST(LinkOpenerTest, WithoutALauncherLinksAreOnlyRecorded) {
  engine::Log log;
  log.setEchoToStderr(false);
  LinkOpener opener(log);
  EXPECT_TRUE(opener.open("https://example.com"));
  EXPECT_FALSE(opener.open("ftp://example.com"));
  EXPECT_EQ(opener.requested(), (std::vector<std::string>{"https://example.com"}));
}

// Collects until the log has `lines` lines or a few seconds have passed.
void collectUntil(ProgramLauncher& launcher, engine::Log& log, std::size_t lines) {
  // At most 500 rounds of 10 ms, about five seconds, so a child that never ends fails the test and
  // does not hang it.
  for (int i = 0; i < 500 && log.captured().size() < lines; ++i) {
    launcher.collect(log);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // one more round: a child that exits 0 must not add a line
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  launcher.collect(log);
}

TEST(SystemLauncherTest, RunsTheProgramWithoutAShellAndReportsHowItEnded) {
  engine::Log log;
  log.setEchoToStderr(false);
  log.setCapture(true);
  std::unique_ptr<ProgramLauncher> launcher = engine::makeSystemLauncher();
  std::string whyNot;

  // A shell would turn "$(echo a)" into "a" and make the test succeed; run
  // straight, the strings differ and `test` exits with 1.
  ASSERT_TRUE(launcher->launch({"test", "$(echo a)", "=", "a"}, whyNot)) << whyNot;
  // Equal strings make test exit with 0, and that child must leave no line, so one line is
  // expected from two launches.
  ASSERT_TRUE(launcher->launch({"test", "$(echo a)", "=", "$(echo a)"}, whyNot)) << whyNot;
  collectUntil(*launcher, log, 1);
  // The message names the last argument as the thing to be opened, which here is the a of the
  // first command.
  EXPECT_EQ(log.captured(), (std::vector<std::string>{"'test' could not open 'a' (exit status 1)"}));

  // A program that does not exist is reported by launch itself, not later by collect.
  EXPECT_FALSE(launcher->launch({"liftsiege-no-such-program"}, whyNot));
  EXPECT_EQ(whyNot, "could not start 'liftsiege-no-such-program': No such file or directory");
}

}  // namespace
