// A headless run starts without the window, sound, picture and font
// libraries: they come with the window module, which only a run that draws
// loads. The dynamic loader's own account (LD_DEBUG=files) names every
// shared object the process maps, those the binary needs and those loaded
// later alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_binary.h"
#include "tests/case_name.h"

namespace {

using e2e::TempDir;

/// Names of the libraries that belong to a window, its sound, its pictures or its text.
const char* const kWindowLibraries[] = {
    "liftsiege-sdl", "libSDL2",    "libasound",     "libpulse",    "libjack",       "libX",   "libxcb",  "libwayland",
    "libxkbcommon",  "libdecor",   "libdrm",        "libgbm",      "libEGL",        "libGL",  "libpng",  "libjpeg",
    "libtiff",       "libwebp",    "libfreetype",   "libharfbuzz", "libvorbis",     "libogg", "libFLAC", "libmpg123",
    "libopus",       "libmodplug", "libfluidsynth", "libsndfile",  "libsamplerate", "libdbus"};

/// The file names (no folder) of every shared object the loader mapped, from its "file=NAME [n];" lines.
std::set<std::string> mappedLibraries(const std::string& loaderLines) {
  std::set<std::string> names;
  std::istringstream lines(loaderLines);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t start = line.find("file=");
    if (start == std::string::npos) continue;
    const std::size_t end = line.find(" [", start);
    if (end == std::string::npos) continue;
    names.insert(std::filesystem::path(line.substr(start + 5, end - start - 5)).filename().string());
  }
  return names;
}

std::vector<std::string> windowLibrariesAmong(const std::set<std::string>& names) {
  std::vector<std::string> found;
  for (const std::string& name : names)
    if (std::any_of(std::begin(kWindowLibraries), std::end(kWindowLibraries),
                    [&](const char* family) { return name.starts_with(family); }))
      found.push_back(name);
  return found;
}

e2e::RunResult runWatched(std::vector<std::string> arguments, const TempDir& data) {
  arguments.insert(arguments.begin(), LIFTSIEGE_BINARY);
  arguments.insert(arguments.end(), {"--data-dir", data.path().string()});
  return e2e::runProgram(arguments, {"LD_DEBUG=files"});
}

struct HeadlessRun {
  std::vector<std::string> arguments;
};

class HeadlessLibraries : public testing::TestWithParam<HeadlessRun> {};

TEST_P(HeadlessLibraries, MapNoWindowSoundPictureOrFontLibrary) {
  TempDir data;
  const e2e::RunResult run = runWatched(GetParam().arguments, data);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::set<std::string> mapped = mappedLibraries(run.stderrText);
  // the loader's lines are there to be read: the C library is always among them
  ASSERT_TRUE(mapped.contains("libc.so.6")) << run.stderrText;
  EXPECT_EQ(windowLibrariesAmong(mapped), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Runs, HeadlessLibraries,
                         testing::Values(HeadlessRun{{"--headless", "--frames", "3"}},
                                         // a level plays its sounds into the mixer: still no sound library
                                         HeadlessRun{{"--headless", "--scene", "Level1", "--bot", "--frames", "120"}}),
                         [](const testing::TestParamInfo<HeadlessRun>& info) {
                           return test_names::caseName(info.param.arguments);
                         });

TEST(DrawingLibraries, ComeWithTheModuleForAPicture) {
  // the same account of a run that draws does list them: the check above sees what it looks for
  TempDir data;
  const e2e::RunResult run =
      runWatched({"--headless", "--frames", "2", "--screenshot", (data / "shot.png").string()}, data);
  ASSERT_EQ(run.exitCode, 0) << run.stderrText;
  const std::vector<std::string> found = windowLibrariesAmong(mappedLibraries(run.stderrText));
  for (const char* expected :
       {"liftsiege-sdl.so", "libSDL2-2.0.so.0", "libSDL2_ttf-2.0.so.0", "libSDL2_image-2.0.so.0"})
    EXPECT_NE(std::find(found.begin(), found.end(), expected), found.end()) << expected;
}

struct RunWithoutModule {
  const char* name;
  std::vector<std::string> arguments;
  int exitCode;
  std::string says;
};

class WithoutTheModule : public testing::TestWithParam<RunWithoutModule> {
 protected:
  // The game as a binary of its own, with no window module where it looks
  // (a hard link keeps its name, where a symbolic one would lead back).
  static void SetUpTestSuite() {
    tree_ = new TempDir;
    std::filesystem::create_directories(tree_->path() / "bin");
    std::error_code linked;
    std::filesystem::create_hard_link(LIFTSIEGE_BINARY, binary(), linked);
    if (linked) std::filesystem::copy_file(LIFTSIEGE_BINARY, binary());
  }
  static void TearDownTestSuite() {
    delete tree_;
    tree_ = nullptr;
  }
  static std::filesystem::path binary() { return tree_->path() / "bin" / "liftsiege"; }
  static std::filesystem::path module() { return tree_->path() / "lib" / "liftsiege" / "liftsiege-sdl.so"; }

 private:
  static TempDir* tree_;
};

TempDir* WithoutTheModule::tree_ = nullptr;

TEST_P(WithoutTheModule, SaysWhatIsMissingOrRunsWithoutIt) {
  TempDir data;
  std::vector<std::string> argv{binary().string()};
  argv.insert(argv.end(), GetParam().arguments.begin(), GetParam().arguments.end());
  argv.insert(argv.end(), {"--data-dir", data.path().string()});
  for (std::string& argument : argv)
    if (argument == "SHOT") argument = (data / "shot.png").string();
  const e2e::RunResult run = e2e::runProgram(argv);
  EXPECT_EQ(run.exitCode, GetParam().exitCode) << run.stderrText;
  if (GetParam().says.empty()) {
    EXPECT_EQ(run.stderrText, "");
  } else {
    EXPECT_EQ(run.stderrText, GetParam().says + "the window library did not load: " + module().string() +
                                  ": cannot open shared object file: No such file or directory (every run but a "
                                  "plain --headless one needs it)\n");
  }
  EXPECT_FALSE(std::filesystem::exists(data / "shot.png"));
}

INSTANTIATE_TEST_SUITE_P(
    Runs, WithoutTheModule,
    testing::Values(RunWithoutModule{"Window", {"--frames", "2"}, 1, "liftsiege: cannot open a window: "},
                    RunWithoutModule{"Screenshot",
                                     {"--headless", "--frames", "2", "--screenshot", "SHOT"},
                                     1,
                                     "liftsiege: cannot open a window: "},
                    RunWithoutModule{"Soak", {"--soak", "--frames", "2"}, 1, "liftsiege: --soak: cannot draw: "},
                    RunWithoutModule{"Headless", {"--headless", "--frames", "2"}, 0, ""}),
    [](const testing::TestParamInfo<RunWithoutModule>& info) { return std::string(info.param.name); });

}  // namespace
