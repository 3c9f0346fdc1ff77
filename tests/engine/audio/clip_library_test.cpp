/*
 * Loads clip indexes from folders on disk and checks which clips can then be looked up by name and
 * which lines reach the log. A test writes clips.json and the sound files it needs into a
 * temporary folder, calls loadIndex() and compares the library with the captured lines. Faults
 * come in three grades: a bad entry is skipped while the rest loads, an unusable index makes
 * loadIndex() fail with nothing loaded, and an absent sound file is reported but keeps its clip.
 */
#include "engine/audio/clip_library.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/core/log.h"

namespace {

using engine::ClipInfo;
using engine::ClipLibrary;

// Owns a folder of its own on disk for as long as the object lives and removes it with everything
// in it, so tests leave nothing behind and do not see each other's files.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp() replaces the six X characters in place, so the pattern has to be a writable
    // string, and it holds the real path only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "liftsiege-audio-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    // The overload with an error code does not throw for a file system error, which matters
    // because an exception leaving a destructor would end the program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  // The stream is a temporary that closes at the end of the statement, so the text is in the file
  // when this returns. An existing file is overwritten, and a name such as "sub/nested.wav" needs
  // its folder to exist already.
  void write(const std::string& name, const std::string& text) const {
    std::ofstream(path_ / name, std::ios::binary) << text;
  }

 private:
  std::filesystem::path path_;
};

// Sends log lines to a captured list instead of stderr, so that tests can compare them word for
// word.
class ClipLibraryTest : public ::testing::Test {
 protected:
  ClipLibraryTest() {
    log.setEchoToStderr(false);
    log.setCapture(true);
  }
  engine::Log log;
  TempFolder folder;
  ClipLibrary library;
};

TEST_F(ClipLibraryTest, LoadsTheIndexWithFilesBesideIt) {
  folder.write("jingle.wav", "RIFF");
  folder.write("music.ogg", "OggS");
  // Two clips may share one sound file, and a length of 0 is accepted; the empty log below
  // confirms that neither draws a complaint.
  folder.write("clips.json", R"([
    {"name": "jingle", "file": "jingle.wav", "seconds": 1.25, "loop": false},
    {"name": "music", "file": "music.ogg", "seconds": 62.5, "loop": true},
    {"name": "short", "file": "jingle.wav", "seconds": 0}
  ])");
  ASSERT_TRUE(library.loadIndex(folder.path(), log));
  EXPECT_TRUE(log.captured().empty());
  EXPECT_EQ(library.names(), (std::vector<std::string>{"jingle", "music", "short"}));

  const ClipInfo* music = library.find("music");
  ASSERT_NE(music, nullptr);
  // The index gives names relative to its own folder, while the library holds the joined path.
  EXPECT_EQ(music->file, (folder.path() / "music.ogg").string());
  EXPECT_FLOAT_EQ(music->seconds, 62.5f);
  EXPECT_TRUE(music->loop);
  EXPECT_FALSE(library.find("short")->loop);   // "loop" may be left out
  EXPECT_EQ(library.find("Jingle"), nullptr);  // names match letter for letter
}

TEST_F(ClipLibraryTest, BadEntriesAreSkippedOneLineEachAndTheRestLoads) {
  folder.write("ok.wav", "RIFF");
  folder.write("clips.json", R"([
    {"name": "ok", "file": "ok.wav", "seconds": 1},
    "just text",
    {"file": "ok.wav", "seconds": 1},
    {"name": "", "file": "ok.wav", "seconds": 1},
    {"name": "nofile", "seconds": 1},
    {"name": "nolength", "file": "ok.wav"},
    {"name": "textlength", "file": "ok.wav", "seconds": "1"},
    {"name": "negative", "file": "ok.wav", "seconds": -1},
    {"name": "badloop", "file": "ok.wav", "seconds": 1, "loop": 1},
    {"name": "endless", "file": "ok.wav", "seconds": 1e300}
  ])");
  ASSERT_TRUE(library.loadIndex(folder.path(), log));
  EXPECT_EQ(library.names(), (std::vector<std::string>{"ok"}));
  ASSERT_EQ(log.captured().size(), 9u);
  EXPECT_EQ(log.captured()[8], "sound index '" + (folder.path() / "clips.json").string() +
                                   "': entry 9 skipped: \"seconds\" is not a length");
  const std::string index = (folder.path() / "clips.json").string();
  EXPECT_EQ(log.captured()[0], "sound index '" + index + "': entry 1 skipped: not an object");
  EXPECT_EQ(log.captured()[5], "sound index '" + index + "': entry 6 skipped: no \"seconds\" number");
}

// These faults concern the index as a whole, so nothing is loaded and a single line is logged.
TEST_F(ClipLibraryTest, AnUnusableIndexFailsWithOneLineNamingIt) {
  struct Case {
    const char* text;  // nullptr: no index at all
    const char* problem;
  };
  // The fifth of the ten brackets is the first beyond 4 levels and sits at byte 4, counted from 0.
  // The two cases with empty text get their real content in the loop, chosen by the start of the
  // expected problem.
  const Case cases[] = {
      {nullptr, "cannot be read"},
      {"[{\"name\": ", "is not valid JSON"},
      {"{\"name\": \"a\", \"file\": \"a.wav\", \"seconds\": 1}", "is not a list of clips"},
      // refused before the parser builds anything: a file of brackets would cost it gigabytes
      {"[[[[[[[[[[", "nests deeper than 4 levels (at byte 4): refused"},
      {"", "is larger than 1 MiB: refused"},
      {"", "lists 4097 clips, more than 4096: refused"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    TempFolder own;
    if (c.text) own.write("clips.json", c.text);
    const std::string problem = c.problem;
    // An otherwise valid empty list, padded with spaces to 2 bytes over the limit, so that only
    // its size can be the reason for refusing it.
    if (problem.starts_with("is larger"))
      own.write("clips.json", "[" + std::string(ClipLibrary::kLargestIndex, ' ') + "]");
    if (problem.starts_with("lists")) {
      std::string many = "[";
      // The loop includes its upper bound and so writes 4097 items, one too many. None is an
      // object, yet no line about a single entry appears, so the count is judged first.
      for (std::size_t i = 0; i <= ClipLibrary::kMostClips; ++i) many += i ? ",1" : "1";
      own.write("clips.json", many + "]");
    }
    engine::Log lines;
    lines.setEchoToStderr(false);
    lines.setCapture(true);
    ClipLibrary clips;
    EXPECT_FALSE(clips.loadIndex(own.path(), lines));
    EXPECT_EQ(clips.size(), 0u);
    ASSERT_EQ(lines.captured().size(), 1u);
    EXPECT_EQ(lines.captured()[0], "sound index '" + (own.path() / "clips.json").string() + "' " + c.problem);
  }
}

// The length comes from the index and not from the sound file, so the clip can still be timed when
// the file is gone.
TEST_F(ClipLibraryTest, AClipWhoseFileIsAbsentKeepsItsLengthAndIsReported) {
  folder.write("clips.json", R"([{"name": "lost", "file": "lost.wav", "seconds": 2}])");
  ASSERT_TRUE(library.loadIndex(folder.path(), log));
  ASSERT_NE(library.find("lost"), nullptr);
  EXPECT_FLOAT_EQ(library.find("lost")->seconds, 2.0f);
  EXPECT_TRUE(log.contains("sound file '" + (folder.path() / "lost.wav").string() + "' of clip 'lost' is missing"));
}

// The folder is read once for the files in it; a file named any other way,
// or a name that is there but is no regular file, must be judged as a stat
// of it would.
TEST_F(ClipLibraryTest, EachKindOfFileNameIsReportedMissingExactlyWhenItIsNoRegularFile) {
  std::filesystem::create_directories(folder.path() / "sub");
  std::filesystem::create_directories(folder.path() / "folder.wav");
  folder.write("plain.wav", "RIFF");
  folder.write("sub/nested.wav", "RIFF");
  // A relative link target is resolved from the folder of the link, so this one leads to plain.wav
  // and the next to nothing.
  std::filesystem::create_symlink("plain.wav", folder.path() / "linked.wav");
  std::filesystem::create_symlink("gone.wav", folder.path() / "dangling.wav");
  const TempFolder elsewhere;
  elsewhere.write("outside.wav", "RIFF");
  const std::string outside = (elsewhere.path() / "outside.wav").string();
  struct Case {
    std::string file;
    bool missing;
  };
  // What counts is where the name ends up: a link to a regular file is present, while a folder is
  // missing even when its name ends in .wav.
  const Case cases[] = {{"plain.wav", false},   {"sub/nested.wav", false},  {"./plain.wav", false},
                        {"linked.wav", false},  {outside, false},           {"lost.wav", true},
                        {"folder.wav", true},   {"dangling.wav", true},     {"sub", true},
                        {"sub/lost.wav", true}, {"sub/../plain.wav", false}};
  // Names the clips c0, c1 and so on, so that each log line can be matched to its case.
  std::string index = "[";
  for (std::size_t i = 0; i < std::size(cases); ++i)
    index += std::string(i ? "," : "") + R"({"name": "c)" + std::to_string(i) + R"(", "file": ")" + cases[i].file +
             R"(", "seconds": 1})";
  folder.write("clips.json", index + "]");
  ASSERT_TRUE(library.loadIndex(folder.path(), log));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Joining with an absolute path yields that path alone, which covers the file outside the
    // folder. The names with dots are expected as written, not shortened.
    const std::string line =
        "sound file '" + (folder.path() / cases[i].file).string() + "' of clip 'c" + std::to_string(i) + "' is missing";
    // Compares in both directions, so a false report fails the test just as a lost one does.
    EXPECT_EQ(log.contains(line), cases[i].missing) << cases[i].file;
    EXPECT_NE(library.find("c" + std::to_string(i)), nullptr) << cases[i].file;
  }
}

// The first clip comes from add() and the second from the index; replacing works across both ways
// in, and the size stays 1.
TEST_F(ClipLibraryTest, ALaterClipOfTheSameNameReplacesTheEarlier) {
  library.add({"click", "old.wav", 1.0f, false});
  folder.write("new.wav", "RIFF");
  folder.write("clips.json", R"([{"name": "click", "file": "new.wav", "seconds": 0.5}])");
  ASSERT_TRUE(library.loadIndex(folder.path(), log));
  EXPECT_EQ(library.size(), 1u);
  EXPECT_EQ(library.find("click")->file, (folder.path() / "new.wav").string());
}

TEST_F(ClipLibraryTest, AMissingNameIsReportedOnceAndFoundOnceAdded) {
  EXPECT_EQ(library.findOrReport("boom", log), nullptr);
  EXPECT_EQ(library.findOrReport("boom", log), nullptr);
  EXPECT_EQ(library.findOrReport("bang", log), nullptr);
  EXPECT_EQ(log.captured(), (std::vector<std::string>{"sound clip 'boom' is missing", "sound clip 'bang' is missing"}));

  // A name reported as missing is looked up afresh each time, so adding the clip later makes it
  // found, with no further log line.
  library.add({"boom", "boom.wav", 1.0f, false});
  ASSERT_NE(library.findOrReport("boom", log), nullptr);
  EXPECT_EQ(log.captured().size(), 2u);
}

}  // namespace
