/*
 * Draws the objects and building blocks of a level by layering shapes from back to front, so
 * moving a call changes what is hidden. The figures, the launcher and the missile use fixed
 * proportions and stretch with their box. The platform, floor, tower and beam first ask the pen
 * for the box's shape or size, so that their stripes, seams, bricks or glow suit it. No state is
 * kept between calls.
 */
#include <algorithm>
#include <cmath>

#include "platform/sdl/pen.h"
#include "platform/sdl/pictures.h"

namespace engine::pictures {

// Pictures of the level face up (+y): the launcher's barrel and the
// missile's nose point up, so a turned object points them where it turns.

void launcher(Pen& pen) {
  pen.rect(0.18f, 0.04f, 0.82f, 0.18f, rgb(0x263238));
  pen.arc(0.5f, 0.18f, 0.26f, 0.26f, 0.0f, 180.0f, rgb(0x37474f));
  pen.roundRect(0.39f, 0.26f, 0.61f, 0.9f, 0.05f, rgb(0x607d8b));
  pen.rect(0.39f, 0.26f, 0.45f, 0.88f, rgb(0x78909c));
  pen.rect(0.36f, 0.84f, 0.64f, 0.95f, rgb(0x455a64));
  pen.rect(0.39f, 0.54f, 0.61f, 0.6f, rgb(0xff9800));
  pen.circle(0.5f, 0.26f, 0.085f, rgb(0x90a4ae));
  pen.circle(0.5f, 0.26f, 0.04f, rgb(0x37474f));
}

void enemy(Pen& pen) {
  // a grumpy cactus
  const glm::vec4 skin = rgb(0x43a047), shade = rgb(0x2e7d32), dark = rgb(0x1b3d1d);
  pen.roundRect(0.12f, 0.42f, 0.36f, 0.54f, 0.06f, skin);
  pen.roundRect(0.12f, 0.42f, 0.24f, 0.74f, 0.06f, skin);
  pen.roundRect(0.64f, 0.48f, 0.88f, 0.6f, 0.06f, skin);
  pen.roundRect(0.76f, 0.48f, 0.88f, 0.82f, 0.06f, skin);
  pen.roundRect(0.31f, 0.06f, 0.69f, 0.92f, 0.19f, skin);
  pen.rect(0.41f, 0.12f, 0.43f, 0.56f, shade);
  pen.rect(0.57f, 0.12f, 0.59f, 0.56f, shade);
  pen.circle(0.42f, 0.7f, 0.065f, grey(1.0f));
  pen.circle(0.58f, 0.7f, 0.065f, grey(1.0f));
  pen.circle(0.43f, 0.69f, 0.03f, dark);
  pen.circle(0.57f, 0.69f, 0.03f, dark);
  pen.line(0.35f, 0.81f, 0.47f, 0.77f, 0.03f, dark);
  pen.line(0.65f, 0.81f, 0.53f, 0.77f, 0.03f, dark);
  pen.rect(0.44f, 0.58f, 0.56f, 0.61f, dark);
  pen.rect(0.26f, 0.02f, 0.74f, 0.1f, rgb(0xa1572b));
}

void boss(Pen& pen) {
  // a horned brute that fills its tall box, feet on the ledge; light body
  // and a dark rim so it stands out on the night sky at phone size
  const glm::vec4 rim = rgb(0x2a0b34), body = rgb(0xab47bc), shade = rgb(0x7b1fa2), belly = rgb(0xe1bee7);
  const glm::vec4 bone = rgb(0xfff8e1), eye = rgb(0xffeb3b), pupil = rgb(0xd50000);
  // Parts with an outline are drawn in the rim colour first, then smaller in their own. Legs, arms
  // and horns come before the body so that it covers where they join.
  pen.rect(0.2f, 0.0f, 0.44f, 0.2f, rim);
  pen.rect(0.56f, 0.0f, 0.8f, 0.2f, rim);
  pen.rect(0.24f, 0.02f, 0.4f, 0.2f, shade);
  pen.rect(0.6f, 0.02f, 0.76f, 0.2f, shade);
  pen.roundRect(0.0f, 0.3f, 0.2f, 0.62f, 0.1f, rim);
  pen.roundRect(0.8f, 0.3f, 1.0f, 0.62f, 0.1f, rim);
  pen.roundRect(0.03f, 0.32f, 0.17f, 0.6f, 0.07f, shade);
  pen.roundRect(0.83f, 0.32f, 0.97f, 0.6f, 0.07f, shade);
  pen.tri({0.16f, 0.68f}, {0.4f, 0.74f}, {0.06f, 1.0f}, rim);
  pen.tri({0.84f, 0.68f}, {0.6f, 0.74f}, {0.94f, 1.0f}, rim);
  pen.tri({0.2f, 0.69f}, {0.37f, 0.73f}, {0.09f, 0.95f}, bone);
  pen.tri({0.8f, 0.69f}, {0.63f, 0.73f}, {0.91f, 0.95f}, bone);
  pen.roundRect(0.1f, 0.14f, 0.9f, 0.82f, 0.3f, rim);
  pen.roundRect(0.14f, 0.17f, 0.86f, 0.79f, 0.26f, body);
  pen.ellipse(0.5f, 0.3f, 0.27f, 0.17f, belly);
  pen.circle(0.33f, 0.62f, 0.12f, rim);
  pen.circle(0.67f, 0.62f, 0.12f, rim);
  pen.circle(0.33f, 0.62f, 0.09f, eye);
  pen.circle(0.67f, 0.62f, 0.09f, eye);
  pen.circle(0.35f, 0.61f, 0.045f, pupil);
  pen.circle(0.65f, 0.61f, 0.045f, pupil);
  pen.line(0.18f, 0.72f, 0.45f, 0.66f, 0.06f, rim);
  pen.line(0.82f, 0.72f, 0.55f, 0.66f, 0.06f, rim);
  pen.roundRect(0.26f, 0.43f, 0.74f, 0.52f, 0.04f, rim);
  for (int i = 0; i < 5; ++i) {
    // Teeth are 0.07 wide and start 0.085 apart, so the five run from 0.29 to 0.70, inside the
    // mouth's 0.26 to 0.74. Their tips at 0.465 stay above its lower edge at 0.43.
    const float u = 0.29f + 0.085f * static_cast<float>(i);
    pen.tri({u, 0.52f}, {u + 0.07f, 0.52f}, {u + 0.035f, 0.465f}, bone);
  }
}

void character(Pen& pen) {
  const glm::vec4 olive = rgb(0x558b2f), helmet = rgb(0x33691e), boots = rgb(0x37474f), skin = rgb(0xffcc99);
  pen.rect(0.36f, 0.04f, 0.47f, 0.3f, boots);
  pen.rect(0.53f, 0.04f, 0.64f, 0.3f, boots);
  pen.roundRect(0.2f, 0.34f, 0.32f, 0.6f, 0.05f, olive);
  pen.roundRect(0.68f, 0.34f, 0.8f, 0.6f, 0.05f, olive);
  pen.roundRect(0.3f, 0.26f, 0.7f, 0.62f, 0.08f, olive);
  pen.rect(0.3f, 0.3f, 0.7f, 0.34f, rgb(0x3e2723));
  pen.circle(0.5f, 0.73f, 0.14f, skin);
  // A thickness equal to the radius fills the arc into a half disc; the brim then hides its flat
  // edge.
  pen.arc(0.5f, 0.76f, 0.18f, 0.18f, 0.0f, 180.0f, helmet);
  pen.rect(0.3f, 0.75f, 0.7f, 0.79f, helmet);
  pen.circle(0.45f, 0.71f, 0.02f, grey(0.1f));
  pen.circle(0.55f, 0.71f, 0.02f, grey(0.1f));
}

void platform(Pen& pen) {
  pen.rect(0.0f, 0.0f, 1.0f, 0.25f, rgb(0x455a64));
  pen.rect(0.0f, 0.25f, 1.0f, 0.85f, rgb(0x78909c));
  pen.rect(0.0f, 0.85f, 1.0f, 1.0f, rgb(0xb0bec5));
  // a yellow and black hazard band along the slab
  const glm::vec2 bandMin = pen.at(0.0f, 0.42f), bandMax = pen.at(1.0f, 0.68f);
  const float height = bandMax.y - bandMin.y;
  // The stripes get a mesh of their own, so that clipping them to the band leaves the slab already
  // drawn uncut.
  Mesh band;
  band.rect(bandMin, bandMax, rgb(0xfbc02d));
  // Stripes start two band heights apart, so this count more than covers the width: a band 10
  // heights wide gives 12, and the surplus is clipped away. Beyond about 400 heights the cap
  // leaves the right end plain yellow. The 1e-4 floor avoids dividing by zero on a flat band.
  const int stripes = std::min(200, static_cast<int>((bandMax.x - bandMin.x) / std::max(height, 1e-4f)) + 2);
  for (int i = -1; i < stripes; ++i) {
    const float x = bandMin.x + static_cast<float>(i) * height * 2.0f;
    const glm::vec2 quad[4] = {
        {x, bandMin.y}, {x + height, bandMin.y}, {x + 2 * height, bandMax.y}, {x + height, bandMax.y}};
    band.fan(quad, rgb(0x212121));
  }
  const glm::vec2 keep[4] = {bandMin, {bandMax.x, bandMin.y}, bandMax, {bandMin.x, bandMax.y}};
  pen.mesh().append(band.clippedTo(keep));
}

void floor(Pen& pen) {
  pen.rect(0.0f, 0.0f, 1.0f, 1.0f, rgb(0x8d6e63));
  pen.rect(0.0f, 0.0f, 1.0f, 0.12f, rgb(0x5d4037));
  pen.rect(0.0f, 0.8f, 1.0f, 1.0f, rgb(0xbcaaa4));
  // Planks come out about two box heights long: aspect 8 gives 4, with seams at 0.25, 0.5 and
  // 0.75. A single plank has no seam.
  const int planks = std::clamp(static_cast<int>(std::round(pen.aspect() / 2.0f)), 1, 100);
  for (int i = 1; i < planks; ++i) {
    const float u = static_cast<float>(i) / static_cast<float>(planks);
    // Dividing by the aspect keeps a seam 0.008 of the box's height wide at any length. Two planks
    // need an aspect of at least 3, so the divisor is never near zero here.
    pen.rect(u - 0.004f / pen.aspect(), 0.12f, u + 0.004f / pen.aspect(), 0.8f, rgb(0x6d4c41));
  }
}

void tower(Pen& pen) {
  pen.rect(0.0f, 0.0f, 1.0f, 1.0f, rgb(0x5d4a40));
  // bricks of one size on screen when the box's size there is known (a thin
  // wall and a wide ground then match), else three across
  constexpr glm::vec2 kBrickPixels{34.0f, 17.0f};
  const auto pixels = pen.pixels();
  // A box of 340 by 170 pixels gets 10 columns and 10 rows. Without a pixel size, 6 / aspect rows
  // make bricks twice as wide as tall: aspect 0.5 gives 12 rows. The limits bound the number of
  // rectangles, so bricks grow in very large boxes.
  const int columns = pixels ? std::clamp(static_cast<int>(std::round(pixels->x / kBrickPixels.x)), 1, 120) : 3;
  const int rows = pixels ? std::clamp(static_cast<int>(std::round(pixels->y / kBrickPixels.y)), 1, 160)
                          : std::clamp(static_cast<int>(std::round(2.0f * 3 / std::max(pen.aspect(), 1e-3f))), 1, 160);
  const float rowHeight = 1.0f / static_cast<float>(rows);
  const float brickWidth = 1.0f / static_cast<float>(columns);
  const float gapU = 0.1f * brickWidth, gapV = 0.08f * rowHeight;
  for (int row = 0; row < rows; ++row) {
    const float v0 = static_cast<float>(row) * rowHeight;
    const float shift = (row % 2) ? 0.5f * brickWidth : 0.0f;
    // Odd rows shift by half a brick, so column -1 supplies the half brick at the left edge and
    // the last column is cut at 1. In even rows column -1 ends left of 0 and is skipped below.
    for (int column = -1; column < columns; ++column) {
      const float u0 = std::max(0.0f, shift + static_cast<float>(column) * brickWidth + gapU * 0.5f);
      const float u1 = std::min(1.0f, shift + static_cast<float>(column + 1) * brickWidth - gapU * 0.5f);
      if (u1 <= u0) continue;
      // Mortar is the background left between bricks. The darker shade falls on every third brick
      // and moves one column with each row.
      pen.rect(u0, v0 + gapV, u1, v0 + rowHeight - gapV, rgb((row + column) % 3 ? 0xb5651d : 0xa0561a));
    }
  }
}

void missile(Pen& pen) {
  const glm::vec4 red = rgb(0xe53935);
  pen.tri({0.44f, 0.2f}, {0.56f, 0.2f}, {0.5f, 0.02f}, rgb(0xff9800));
  pen.tri({0.465f, 0.2f}, {0.535f, 0.2f}, {0.5f, 0.08f}, rgb(0xffeb3b));
  pen.tri({0.42f, 0.2f}, {0.42f, 0.4f}, {0.3f, 0.16f}, red);
  pen.tri({0.58f, 0.2f}, {0.7f, 0.16f}, {0.58f, 0.4f}, red);
  pen.roundRect(0.42f, 0.2f, 0.58f, 0.8f, 0.03f, rgb(0xeceff1));
  pen.tri({0.42f, 0.79f}, {0.58f, 0.79f}, {0.5f, 0.97f}, red);
  pen.circle(0.5f, 0.6f, 0.04f, rgb(0x4fc3f7));
}

void beam(Pen& pen) {
  // a glow with a bright core along the longer side
  pen.rect(0.0f, 0.0f, 1.0f, 1.0f, grey(1.0f, 0.3f));
  // A square counts as wide. Blending stacks the layers: the 0.6 strip over the 0.3 glow covers 1
  // - 0.7 * 0.4 = 0.72, and the core is solid.
  if (pen.aspect() >= 1.0f) {
    pen.rect(0.0f, 0.25f, 1.0f, 0.75f, grey(1.0f, 0.6f));
    pen.rect(0.0f, 0.4f, 1.0f, 0.6f, grey(1.0f));
  } else {
    pen.rect(0.25f, 0.0f, 0.75f, 1.0f, grey(1.0f, 0.6f));
    pen.rect(0.4f, 0.0f, 0.6f, 1.0f, grey(1.0f));
  }
}

}  // namespace engine::pictures
