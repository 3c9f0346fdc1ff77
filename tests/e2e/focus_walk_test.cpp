#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_binary.h"

namespace {

using e2e::readFile;
using e2e::runGame;
using e2e::TempDir;

// The names the focus rested on, in order, from the "focus: NAME" lines of a log.
std::vector<std::string> focusWalk(const std::string& log) {
  std::vector<std::string> names;
  const std::string mark = "focus: ";
  for (std::size_t at = log.find(mark); at != std::string::npos; at = log.find(mark, at + 1)) {
    const std::size_t end = log.find('\n', at);
    names.push_back(log.substr(at + mark.size(), end - at - mark.size()));
  }
  return names;
}

bool missed(const std::string& log, const std::string& name) {
  return log.find("no active object named '" + name + "'") != std::string::npos;
}

// Keys only, no pointer: down the main column to Shop, Enter opens the shop
// panel (the focus moves onto it), up to Lasers, Enter leads into the laser
// shop; the focus follows into the shop and rests on Back, the control
// nearest its place, so Enter goes back to the main menu. The title clicks prove each scene.
TEST(FocusWalk, ByKeysFromTheMainMenuIntoTheLaserShopAndBack) {
  TempDir dir;
  e2e::writeFile(dir / "script.txt",
                 "at 1.0 key down\n"    // shows the focus: the gift, first from the top
                 "at 1.2 key down\n"    // Play
                 "at 1.4 key down\n"    // Levels
                 "at 1.6 key down\n"    // Shop
                 "at 1.8 key return\n"  // the shop panel opens over the column
                 "at 2.4 key up\n"      // Weapons
                 "at 2.6 key up\n"      // Lasers
                 "at 2.8 key return\n"  // into the laser shop
                 "at 4.4 click LaserShopTitle\n"
                 "at 4.8 key return\n"  // back to the main menu
                 "at 6.6 click MainMenuTitle\n");
  const std::string log = (dir / "log.txt").string();
  const auto result = runGame({"--headless", "--quiet", "--scene", "MainMenu", "--frames", "420", "--input",
                               (dir / "script.txt").string(), "--data-dir", (dir / "data").string(), "--log", log});
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const std::string text = readFile(log);
  const std::vector<std::string> expected = {"GiftButton",      "PlayButton",          "LevelsButton",
                                             "ShopButton",      "CharacterShopButton", "WeaponShopButton",
                                             "LaserShopButton", "BackButton",          "GiftButton"};
  EXPECT_EQ(focusWalk(text), expected) << text;
  EXPECT_FALSE(missed(text, "LaserShopTitle")) << text;
  EXPECT_FALSE(missed(text, "MainMenuTitle")) << text;
}

// The same keys with a tap in between: the pointer hides the focus, so the
// Enter after it presses nothing; it only shows the focus again, where it
// was, and the keys walk on from there.
TEST(FocusWalk, ATapHidesTheFocusAndEnterThenPressesNothing) {
  TempDir dir;
  e2e::writeFile(dir / "script.txt",
                 "at 1.0 key down\n"
                 "at 1.2 key down\n"     // Play
                 "at 1.4 tap 540 960\n"  // on the menu's background, between the buttons
                 "at 1.6 key return\n"   // shows the focus on Play again; had it pressed, Level1 would load
                 "at 3.4 click MainMenuTitle\n"
                 "at 3.6 key right\n");  // nothing in line to the right: the gift, up in the corner
  const std::string log = (dir / "log.txt").string();
  const auto result = runGame({"--headless", "--quiet", "--scene", "MainMenu", "--frames", "240", "--input",
                               (dir / "script.txt").string(), "--data-dir", (dir / "data").string(), "--log", log});
  ASSERT_EQ(result.exitCode, 0) << result.stderrText;
  const std::string text = readFile(log);
  EXPECT_FALSE(missed(text, "MainMenuTitle")) << "still on the main menu\n" << text;
  const std::vector<std::string> expected = {"GiftButton", "PlayButton", "PlayButton", "GiftButton"};
  EXPECT_EQ(focusWalk(text), expected) << text;
}

}  // namespace
