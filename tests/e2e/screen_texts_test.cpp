// Every text of every scene stays readable where it is laid out: its box lies
// on the screen and inside the panel or button it is drawn on, its words fit that box
// (at its size, or at its smallest size when it shrinks to fit), a button's
// label keeps clear of the button's edges, and no text is drawn smaller than
// the smallest body text, not even the counters of a rich player's store.
// Measured with the game's own font.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/world.h"
#include "engine/services/saved_state.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/state/shared_run_flags.h"
#include "platform/sdl/text_cache.h"
#include "scenes/scene_table.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;
/// Reference units a box may stick out by before it counts: rounding.
constexpr float kSlack = 0.5f;
/// The share of a button's width and height a label keeps clear on each side.
constexpr float kButtonMargin = 0.08f;
/// The smallest text drawn, in reference pixels: 14 pixels at 540 x 960.
constexpr int kSmallestText = 28;

/// A store with every counter at seven digits or more.
void seedRichStore() {
  for (const char* key :
       {"coins", "EmeraldRed", "EmeraldGreen", "EmeraldBlue", "EmeraldPurple", "EmeraldGold", "highScore", "gold"})
    engine::SavedState::SetInt(key, 1234567);
}

bool inside(const engine::RectF& inner, const engine::RectF& outer) {
  return inner.min().x >= outer.min().x - kSlack && inner.min().y >= outer.min().y - kSlack &&
         inner.max().x <= outer.max().x + kSlack && inner.max().y <= outer.max().y + kSlack;
}

std::string describe(const engine::RectF& rect) {
  return "(" + std::to_string(rect.min().x) + ", " + std::to_string(rect.min().y) + ") to (" +
         std::to_string(rect.max().x) + ", " + std::to_string(rect.max().y) + ")";
}

std::string path(const engine::Object& object) {
  std::string name = object.name();
  for (const engine::Object* up = object.parent(); up; up = up->parent()) name = up->name() + "/" + name;
  return name;
}

/// The size of the text's block at `pixels`, as the drawing lays it out.
glm::vec2 blockSize(engine::TextCache& fonts, const engine::Text& text, int pixels, std::string_view words) {
  std::vector<std::string> lines;
  std::string_view rest = words;
  for (std::size_t cut; (cut = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(cut + 1))
    lines.emplace_back(rest.substr(0, cut));
  lines.emplace_back(rest);
  int widest = 0;
  for (const std::string& line : lines) widest = std::max(widest, fonts.lineWidth(line, pixels, text.bold()));
  const float height = static_cast<float>(fonts.lineHeight(pixels, text.bold()));
  return {static_cast<float>(widest), height * text.lineSpacing() * static_cast<float>(lines.size() - 1) + height};
}

/// The nearest box drawn behind the text: the closest object above it with
/// an image (a panel, a button, a badge). A caption hung beside a box from
/// a plain holder has none but the screen.
/// The size a text is drawn at and the lines drawn, as the drawing decides
/// them: shrunk to fit its box down to its smallest size, and a number that
/// does not fit even then shortened where the text allows it.
struct Drawn {
  int size;
  std::string shown;
};
Drawn drawnAs(engine::TextCache& fonts, const engine::Text& text, glm::vec2 box) {
  if (!text.shrinkToFit()) return {text.fontSize(), text.text()};
  Drawn drawn{0, text.text()};
  auto fitted = [&] {
    return engine::fittedPixelSize(text.fontSize(), text.minFontSize(), box,
                                   [&](int size) { return blockSize(fonts, text, size, drawn.shown); });
  };
  drawn.size = fitted();
  if (text.shortenNumbers() && blockSize(fonts, text, drawn.size, drawn.shown).x > box.x) {
    if (std::string shortened = engine::shortNumber(text.text()); !shortened.empty()) {
      drawn.shown = shortened;
      drawn.size = fitted();
    }
  }
  return drawn;
}

const engine::Object* boxBehind(const engine::Object& text) {
  for (const engine::Object* up = text.parent(); up; up = up->parent())
    if (up->getComponent<engine::Image>() && up->getComponent<engine::UiRect>()) return up;
  return nullptr;
}

void collectTexts(const engine::Object& object, std::vector<const engine::Object*>& found) {
  if (object.getComponent<engine::Text>()) found.push_back(&object);
  for (const engine::Object* child : object.children()) collectTexts(*child, found);
}

TEST(ScreenTexts, EveryTextOfEverySceneFitsItsBoxOnTheScreen) {
  engine::TextCache fonts(nullptr, engine::FontFiles{});
  ASSERT_GT(fonts.lineWidth("FIRE", 40, true), 0) << "the game's font is missing";
  const engine::SceneTable table = scenes::makeSceneTable();
  for (const engine::SceneEntry& entry : table.entries()) {
    SCOPED_TRACE(entry.name);
    game::resetSharedRunFlags();
    engine::SavedState::OpenInMemory();
    seedRichStore();
    {
      engine::SceneTable own = scenes::makeSceneTable();
      engine::World world(&own, engine::World::Options{.echoLog = false});
      ASSERT_TRUE(world.loadSceneNow(entry.buildIndex));
      for (int i = 0; i < 90; ++i) world.step(kDt);  // past the fade-in and the first texts' updates

      std::vector<const engine::Object*> texts;
      for (const engine::Canvas* canvas : world.findComponents<engine::Canvas>()) collectTexts(canvas->object(), texts);
      for (const engine::Object* object : texts) {
        const auto* rect = object->getComponent<engine::UiRect>();
        const auto& text = *object->getComponent<engine::Text>();
        if (!rect) continue;
        if (text.text().empty()) {
          // an empty text draws nothing, wherever it is parked; once filled
          // (the item tooltip's lines) it is drawn at its size at most
          EXPECT_GE(text.fontSize(), kSmallestText) << path(*object) << " is made to be drawn too small";
          continue;
        }
        const engine::RectF box = rect->referenceRect();
        SCOPED_TRACE(path(*object) + " \"" + text.text() + "\" at " + describe(box));
        EXPECT_TRUE(inside(box, rect->canvas()->referenceRect())) << "off the screen";
        if (const engine::Object* backing = boxBehind(*object)) {
          const engine::RectF outer = backing->getComponent<engine::UiRect>()->referenceRect();
          EXPECT_TRUE(inside(box, outer)) << "sticks out of " << backing->name() << " at " << describe(outer);
        }
        if (text.fontSize() <= 0) continue;
        const int smallest = text.shrinkToFit() ? std::min(text.minFontSize(), text.fontSize()) : text.fontSize();
        const glm::vec2 room = rect->size();
        const Drawn drawn = drawnAs(fonts, text, room);
        // a number shortened to fit is measured as drawn
        const glm::vec2 block = blockSize(fonts, text, drawn.shown == text.text() ? smallest : drawn.size, drawn.shown);
        EXPECT_TRUE(block.x <= room.x + kSlack && block.y <= room.y + kSlack)
            << "its words take " << block.x << " x " << block.y << " at size " << smallest << " in a box of " << room.x
            << " x " << room.y << (text.shrinkToFit() ? "" : " (it does not shrink to fit)");
        EXPECT_GE(drawn.size, kSmallestText) << "drawn at size " << drawn.size << " as \"" << drawn.shown << "\"";
        const engine::Object* button = boxBehind(*object);
        if (button && button->getComponent<engine::Button>()) {
          const glm::vec2 face = button->getComponent<engine::UiRect>()->size();
          const glm::vec2 inked = blockSize(fonts, text, drawn.size, drawn.shown);
          EXPECT_TRUE(inked.x <= face.x * (1 - 2 * kButtonMargin) + kSlack &&
                      inked.y <= face.y * (1 - 2 * kButtonMargin) + kSlack)
              << "the label takes " << inked.x << " x " << inked.y << " at size " << drawn.size << " on "
              << button->name() << ", " << face.x << " x " << face.y << ": within " << kButtonMargin * 100
              << " % of its edges";
        }
      }
    }
    engine::SavedState::Close();
  }
  game::resetSharedRunFlags();
}

}  // namespace
