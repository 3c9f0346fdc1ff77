// The level's HUD as a player meets it: a lost heart's "-1" and its breaking
// heart stay in the HUD band, clear of the hearts that are left, and the
// fire button says what it is.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/enemies/player_health.h"
#include "game/state/shared_run_flags.h"
#include "game/weapons/shoot.h"
#include "platform/sdl/sdl_window.h"
#include "run_binary.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// The rect as drawn, its own turn included.
engine::RectF drawnRect(const engine::Object& object) {
  const engine::RectF rect = object.getComponent<engine::UiRect>()->referenceRect();
  // The sign of the turn is dropped because a box turned left or right by the same angle has the
  // same bounds.
  const float turn = std::abs(glm::roll(object.transform().rotation()));
  const glm::vec2 half = rect.size * 0.5f;
  // Half extents of the upright box around the turned rect, for turns up to a quarter circle. Half
  // sizes 40 x 20 turned by 30 degrees give about 44.6 x 37.3.
  const glm::vec2 turned{half.x * std::cos(turn) + half.y * std::sin(turn),
                         half.x * std::sin(turn) + half.y * std::cos(turn)};
  return {rect.center() - turned, turned * 2.0f};
}

// Both axes must overlap by more than the tolerance. If a ends at x 100 and b starts at 99.6, they
// count as apart, since 99.6 is not below 99.5; a start at 99 would overlap.
bool overlap(const engine::RectF& a, const engine::RectF& b) {
  constexpr float kTouch = 0.5f;  // sharing an edge is not covering
  return a.min().x < b.max().x - kTouch && b.min().x < a.max().x - kTouch && a.min().y < b.max().y - kTouch &&
         b.min().y < a.max().y - kTouch;
}

// Allows half a unit of overhang on each side, so rounding at the border does not fail a test.
bool inside(const engine::RectF& inner, const engine::RectF& outer) {
  return inner.min().x >= outer.min().x - 0.5f && inner.min().y >= outer.min().y - 0.5f &&
         inner.max().x <= outer.max().x + 0.5f && inner.max().y <= outer.max().y + 0.5f;
}

class LevelHud : public testing::Test {
 protected:
  void SetUp() override {
    game::resetSharedRunFlags();
    // The store has to be open before a test loads a scene, and keeping it in memory stops saved
    // hearts or progress passing between tests.
    engine::SavedState::OpenInMemory();
  }
  void TearDown() override {
    engine::SavedState::Close();
    game::resetSharedRunFlags();
  }
  // Looks among inactive objects too, so parts of the HUD that are hidden at the moment can still
  // be measured.
  engine::Object& object(const std::string& name) {
    engine::Object* found = world.findIncludingInactive(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
  }
  engine::RectF rectOf(const std::string& name) { return object(name).getComponent<engine::UiRect>()->referenceRect(); }

  engine::SceneTable table = scenes::makeSceneTable();
  // Holds a pointer to table, so table is declared first and destroyed last.
  engine::World world{&table, engine::World::Options{.echoLog = false}};
};

TEST_F(LevelHud, EveryLostHeartBreaksInItsOwnSlotAndItsDamageTextStaysInTheBand) {
  ASSERT_TRUE(world.loadSceneNow("Level1"));
  for (int i = 0; i < 30; ++i) world.step(kDt);
  // With the canon's Shoot component off, the hits under test come from the TakeDamage calls
  // below.
  world.find("Canon")->getComponent<game::Shoot>()->setEnabled(false);
  const engine::RectF band = rectOf("HudBand");
  const engine::RectF count = rectOf("LiveCount");

  // the hearts fill from the last one, so the n-th hit takes the n-th from the left
  for (int lost = 1; lost <= 4; ++lost) {
    SCOPED_TRACE("hit " + std::to_string(lost));
    game::PlayerHealth::instance->TakeDamage(1, 1);
    const engine::RectF lostSlot = rectOf("HeartSlot" + std::to_string(lost));
    bool sawText = false, sawHeart = false;
    // 70 frames are a little over a second, and every one is checked, so a text or heart that
    // strays only midway through its motion is caught too.
    for (int frame = 0; frame < 70; ++frame) {
      world.step(kDt);
      SCOPED_TRACE("frame " + std::to_string(frame));
      std::vector<engine::RectF> left;
      // After the second hit this collects slots 3 and 4; after the fourth the list is empty and
      // only the band, count and slot checks remain.
      for (int i = lost + 1; i <= 4; ++i) {
        EXPECT_TRUE(object("Heart" + std::to_string(i)).activeInHierarchy());
        left.push_back(rectOf("HeartSlot" + std::to_string(i)));
      }

      const engine::Object& damage = object("LoseLifePoint");
      // The text counts as showing by its alpha, not by its active flag, so its place is checked
      // only while it can be seen.
      if (damage.getComponent<engine::Text>()->color().a > 0.0f) {
        sawText = true;
        EXPECT_EQ(damage.getComponent<engine::Text>()->text(), "-1");
        const engine::RectF text = drawnRect(damage);
        EXPECT_TRUE(inside(text, band)) << "the damage text leaves the HUD band";
        EXPECT_FALSE(overlap(text, count)) << "the damage text covers the heart count";
        for (const engine::RectF& heart : left) EXPECT_FALSE(overlap(text, heart)) << "the damage text covers a heart";
      }
      for (const engine::Object* broken : object("BrokenHeartSpot").children()) {
        // Inactive children are not drawn, so their position does not matter.
        if (!broken->activeInHierarchy()) continue;
        sawHeart = true;
        const engine::RectF drawn = drawnRect(*broken);
        EXPECT_TRUE(inside(drawn, lostSlot)) << "the breaking heart leaves its slot";
        for (const engine::RectF& heart : left) EXPECT_FALSE(overlap(drawn, heart)) << "it covers a heart left";
      }
    }
    // Without these two flags the test would pass if nothing ever appeared, as the checks above
    // run only on visible things.
    EXPECT_TRUE(sawText) << "no damage text";
    EXPECT_TRUE(sawHeart) << "no breaking heart";
  }
}

/// Pixels inside a reference rect of a 540 x 960 picture that pass `test`.
template <typename Test>
int countPixels(SDL_Surface* picture, const engine::RectF& reference, Test&& test) {
  // Reference y grows upwards while picture rows grow downwards, so the top edge gives the first
  // row. At scale 0.5 and height 960, reference y 1800 to 1900 becomes rows 10 up to, but not
  // including, 60.
  const float scale = static_cast<float>(picture->h) / engine::kReferenceResolution.y;
  const int x0 = static_cast<int>(reference.min().x * scale), x1 = static_cast<int>(reference.max().x * scale);
  const int y0 = picture->h - static_cast<int>(reference.max().y * scale);
  const int y1 = picture->h - static_cast<int>(reference.min().y * scale);
  int count = 0;
  // Clamped to the picture, so a rect reaching past its edge never reads outside the pixel memory.
  for (int y = std::max(y0, 0); y < std::min(y1, picture->h); ++y)
    for (int x = std::max(x0, 0); x < std::min(x1, picture->w); ++x) {
      // Rows are stepped by pitch, which may be larger than the width in bytes. Four bytes a pixel
      // in the order red, green, blue, alpha relies on the conversion in load.
      const auto* p = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch + 4 * x;
      count += test(p[0], p[1], p[2]) ? 1 : 0;
    }
  return count;
}

// Returns a surface the caller must free, or null if the file cannot be read or converted.
SDL_Surface* load(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

TEST_F(LevelHud, AtPhoneSizeTheFireButtonIsLabelledAndTheDamageTextShowsUnderTheHearts) {
  // Both variables must be set before the platform is created. The 0 keeps a video driver already
  // chosen outside, while the 1 below always forces software rendering.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_RENDER_DRIVER", "software", 1);
  const char* kept = std::getenv("LIFTSIEGE_KEEP_PICTURES");  // a folder to keep the pictures in, for a look
  e2e::TempDir dir;
  const std::filesystem::path folder = kept ? std::filesystem::path(kept) : dir.path();
  ASSERT_TRUE(world.loadSceneNow("Level1"));
  engine::WindowOptions options;
  options.offscreen = true;
  engine::SdlPlatform platform(options);
  ASSERT_TRUE(platform.ready()) << platform.error();
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) platform.frame(world, kDt);
  };
  auto shot = [&](const char* name) {
    // The request only takes effect in the next frame, so one frame has to run before the file can
    // be loaded.
    platform.screenshotNextFrame((folder / name).string());
    frames(1);
    return load(folder / name);
  };
  frames(40);
  world.find("Canon")->getComponent<game::Shoot>()->setEnabled(false);
  SDL_Surface* before = shot("hud_before_hit.png");
  game::PlayerHealth::instance->TakeDamage(1, 1);
  // A fifth of a second lets the damage text come up before the second picture.
  frames(12);
  SDL_Surface* after = shot("hud_after_hit.png");
  ASSERT_TRUE(before && after);
  // The pixel limits below are absolute counts, so they only mean something at this picture size.
  ASSERT_EQ(before->h, 960);

  auto light = [](Uint8 r, Uint8 g, Uint8 b) { return r > 215 && g > 215 && b > 200; };
  // Low green and blue keep white out: (230, 60, 60) passes, (255, 255, 255) does not.
  auto red = [](Uint8 r, Uint8 g, Uint8 b) { return r > 170 && g < 100 && b < 120; };
  const engine::RectF label = rectOf("FireReadyLabel");
  EXPECT_GT(countPixels(before, label, light), 60) << "the letters of FIRE on the disc";
  const engine::RectF damage = rectOf("LoseLifeSpot");
  // Lowers the bottom edge by 60 and keeps the top: a spot from y 1000 to 1040 becomes 940 to
  // 1040.
  const engine::RectF below{damage.min() - glm::vec2(0, 60), damage.size + glm::vec2(0, 60)};
  // The same area is counted before and after the hit, so red that belongs to the HUD itself
  // cannot pass for the text.
  EXPECT_LT(countPixels(before, below, red), 5) << "no damage text before the hit";
  EXPECT_GT(countPixels(after, below, red), 60) << "the -1 under the hearts after it";
  SDL_FreeSurface(before);
  SDL_FreeSurface(after);
}

}  // namespace
