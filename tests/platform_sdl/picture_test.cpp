#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "platform/sdl/picture_library.h"

namespace {

using engine::Mesh;
using engine::PictureLibrary;

// Every picture the game's scenes ask for by name.
const char* const kNeeded[] = {
    "heart",    "heart_empty", "star",     "star_empty", "padlock", "coin",   "emerald",    "chest",
    "gift",     "button",      "panel",    "launcher",   "enemy",   "boss",   "character",  "platform",
    "floor",    "tower",       "missile",  "beam",       "circle",  "square", "arrow_left", "arrow_right",
    "sound_on", "sound_off",   "music_on", "music_off",  "pause",   "home",   "shop",       "video"};

TEST(PictureLibrary, HasEveryPictureTheScenesName) {
  const PictureLibrary library;
  for (const char* name : kNeeded) EXPECT_TRUE(library.has(name)) << name;
}

TEST(PictureLibrary, EveryPictureDrawsInsideItsBoxWhateverItsShape) {
  PictureLibrary library;
  for (const std::string& name : library.names()) {
    for (glm::vec2 size : {glm::vec2(100.0f, 100.0f), glm::vec2(400.0f, 60.0f), glm::vec2(30.0f, 500.0f)}) {
      Mesh mesh;
      EXPECT_TRUE(library.draw(name, size, glm::vec4(1.0f), mesh)) << name;
      ASSERT_FALSE(mesh.empty()) << name;
      for (const auto& v : mesh.vertices()) {
        ASSERT_GE(v.position.x, -1e-3f) << name;
        ASSERT_GE(v.position.y, -1e-3f) << name;
        ASSERT_LE(v.position.x, size.x + 1e-3f) << name << " " << size.x;
        ASSERT_LE(v.position.y, size.y + 1e-3f) << name << " " << size.y;
      }
    }
  }
}

TEST(PictureLibrary, IconsKeepTheirShapeInAStretchedBox) {
  PictureLibrary library;
  Mesh heart;
  library.draw("heart", {300.0f, 100.0f}, glm::vec4(1.0f), heart);
  for (const auto& v : heart.vertices()) {
    EXPECT_GE(v.position.x, 100.0f - 1e-3f);
    EXPECT_LE(v.position.x, 200.0f + 1e-3f);
  }
  Mesh panel;
  library.draw("panel", {300.0f, 100.0f}, glm::vec4(1.0f), panel);
  float widest = 0.0f;
  for (const auto& v : panel.vertices()) widest = std::max(widest, v.position.x);
  EXPECT_NEAR(widest, 300.0f, 1e-3f) << "a panel stretches";
}

TEST(PictureLibrary, TheColourTintsThePicture) {
  PictureLibrary library;
  Mesh square;
  library.draw("square", {10.0f, 10.0f}, {1.0f, 0.0f, 0.0f, 0.5f}, square);
  for (const auto& v : square.vertices()) EXPECT_EQ(v.color, glm::vec4(1.0f, 0.0f, 0.0f, 0.5f));
}

TEST(PictureLibrary, AnUnknownNameDrawsARoundedRectAndIsReportedOnce) {
  PictureLibrary library;
  engine::Log log;
  log.setEchoToStderr(false);
  log.setCapture(true);
  Mesh first, second;
  EXPECT_FALSE(library.draw("dragon", {50.0f, 20.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, first, &log));
  EXPECT_FALSE(library.draw("dragon", {50.0f, 20.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, second, &log));
  ASSERT_EQ(log.captured().size(), 1u);
  EXPECT_NE(log.captured()[0].find("dragon"), std::string::npos);
  ASSERT_FALSE(first.empty());
  for (const auto& v : first.vertices()) EXPECT_EQ(v.color, glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
}

}  // namespace
