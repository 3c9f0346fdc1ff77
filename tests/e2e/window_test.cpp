#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "run_binary.h"

namespace {

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

/// Distinct colours in the picture, counted on a coarse grid.
std::size_t distinctColours(SDL_Surface* picture) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_RGBA32, 0);
  std::set<Uint32> colours;
  const auto* pixels = static_cast<const Uint8*>(rgba->pixels);
  for (int y = 0; y < rgba->h; y += 8)
    for (int x = 0; x < rgba->w; x += 8) {
      Uint32 pixel;
      std::memcpy(&pixel, pixels + y * rgba->pitch + x * 4, sizeof pixel);
      colours.insert(pixel);
    }
  SDL_FreeSurface(rgba);
  return colours.size();
}

TEST(Window, ALevelDrawsInARealWindowUnderXvfb) {
  if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed (scripts/setup installs it)";
  e2e::TempDir dir;
  const std::string shot = (dir / "level1.png").string();
  // xvfb-run gives the game a real X display; the sound card is the dummy one
  auto result =
      e2e::runProgram({"xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", LIFTSIEGE_BINARY, "--quiet", "--scene",
                       "Level1", "--frames", "120", "--screenshot", shot, "--data-dir", (dir / "data").string()},
                      // X11's own libraries leave allocations behind that are not ours to free
                      {"SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  SDL_Surface* picture = IMG_Load(shot.c_str());
  ASSERT_NE(picture, nullptr) << IMG_GetError();
  EXPECT_EQ(picture->w, 540);
  EXPECT_EQ(picture->h, 960);
  // a blank or one-colour frame would mean nothing was drawn
  EXPECT_GT(distinctColours(picture), 8u);
  SDL_FreeSurface(picture);
}

int countOf(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(Window, WithoutASoundDeviceTheGameRunsSilentAndSaysSoOnce) {
  // the dummy video driver needs no display; a driver SDL lacks, or ALSA
  // asked for a card that is not there, stands for a machine without sound
  for (const char* audio : {"SDL_AUDIODRIVER=nosuchdriver", "SDL_AUDIODRIVER=alsa"}) {
    SCOPED_TRACE(audio);
    e2e::TempDir dir;
    auto result = e2e::runProgram(
        {LIFTSIEGE_BINARY, "--quiet", "--scene", "Level1", "--frames", "60", "--data-dir", (dir / "data").string()},
        {"SDL_VIDEODRIVER=dummy", audio, "AUDIODEV=hw:77"});
    EXPECT_EQ(result.exitCode, 0) << result.stderrText;
    EXPECT_EQ(countOf(result.stderrText, "the game runs silent"), 1) << result.stderrText;
    EXPECT_EQ(result.stderrText.find("ALSA lib"), std::string::npos) << result.stderrText;
  }
}

TEST(Window, WithoutADisplayAWindowRunStopsAndSaysWhatToDo) {
  e2e::TempDir dir;
  // before, SDL fell back on its offscreen driver and the game ran unseen
  // until killed: the timeout stands for that
  auto result =
      e2e::runProgram({"timeout", "60", "env", "-u", "SDL_VIDEODRIVER", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u",
                       "XDG_RUNTIME_DIR", LIFTSIEGE_BINARY, "--quiet", "--data-dir", (dir / "data").string()},
                      {"SDL_AUDIODRIVER=dummy"});
  EXPECT_EQ(result.exitCode, 1) << result.stderrText;
  EXPECT_EQ(countOf(result.stderrText, "(without a display, set SDL_VIDEODRIVER=dummy or run with --headless)\n"), 1)
      << result.stderrText;
  // nothing else: no line from a display library SDL tried on the way
  EXPECT_EQ(countOf(result.stderrText, "\n"), 1) << result.stderrText;
  // asked for by name, the offscreen driver is the user's choice
  auto asked =
      e2e::runProgram({"env", "-u", "DISPLAY", LIFTSIEGE_BINARY, "--quiet", "--scene", "Level1", "--frames", "10",
                       "--data-dir", (dir / "data").string()},
                      // the offscreen driver's EGL libraries leave allocations behind that are not ours to free
                      {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy", "ASAN_OPTIONS=detect_leaks=0"});
  EXPECT_EQ(asked.exitCode, 0) << asked.stderrText;
}

}  // namespace

namespace {

TEST(Window, TheBotWinsOnADrawnScreenOfAnotherSize) {
  // a drawn run has the window's screen (540 x 960), not the headless one:
  // the bot's finger must still land where a tap fires
  e2e::TempDir dir;
  auto result = e2e::runProgram({LIFTSIEGE_BINARY, "--headless", "--quiet", "--scene", "Level1", "--bot", "--frames",
                                 "1500", "--screenshot", (dir / "won.png").string(), "--log", (dir / "log").string(),
                                 "--data-dir", (dir / "data").string()});
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  EXPECT_NE(e2e::readFile(dir / "log").find("Level Completed --> true"), std::string::npos);
}

}  // namespace

namespace {

TEST(Window, ADrawnRunPlaysTheScriptWithItsTapsWhereTheyWouldLandHeadless) {
  // y = 900 of the 1920-high script screen is in the shooting area; taken
  // as a pixel of the 960-high picture it would be in the top sixth
  e2e::TempDir dir;
  std::string script;
  for (int i = 1; i <= 4; ++i) script += "at " + std::to_string(1.5 * i) + " tap 540 900\n";
  e2e::writeFile(dir / "taps.txt", script);
  auto result =
      e2e::runProgram({LIFTSIEGE_BINARY, "--headless", "--quiet", "--scene", "Level1", "--input",
                       (dir / "taps.txt").string(), "--frames", "480", "--screenshot", (dir / "shot.png").string(),
                       "--dump-store", (dir / "store.json").string(), "--data-dir", (dir / "data").string()});
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const nlohmann::json store = nlohmann::json::parse(e2e::readFile(dir / "store.json"));
  ASSERT_TRUE(store.contains("totalMisses")) << store.dump();
  EXPECT_EQ(store["totalMisses"]["value"].get<int>(), 4);
}

}  // namespace
