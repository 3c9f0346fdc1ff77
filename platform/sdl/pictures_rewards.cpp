#include "platform/sdl/pen.h"
#include "platform/sdl/pictures.h"

namespace engine::pictures {

// Filled shapes get a darker rim: the same shape drawn a little larger
// underneath, which reads well on any background.

void heart(Pen& pen) {
  pen.heart(0.5f, 0.5f, 0.94f, rgb(0x9e1b2c));
  pen.heart(0.5f, 0.51f, 0.8f, rgb(0xe8384f));
  pen.ellipse(0.33f, 0.66f, 0.09f, 0.06f, rgb(0xff9aa8, 0.85f));
}

// An empty slot: a grey rim around a faint middle, the background showing through.
void heartEmpty(Pen& pen) {
  pen.heart(0.5f, 0.5f, 0.78f, rgb(0x2b2b2b, 0.25f));
  pen.heartRim(0.5f, 0.5f, 0.94f, 0.17f, rgb(0x8a8a8a));
}

void star(Pen& pen) {
  pen.star(0.5f, 0.47f, 0.5f, 0.22f, 5, rgb(0xc77800));
  pen.star(0.5f, 0.47f, 0.4f, 0.18f, 5, rgb(0xffc928));
  pen.star(0.5f, 0.5f, 0.17f, 0.08f, 5, rgb(0xffe98a));
}

void starEmpty(Pen& pen) {
  pen.star(0.5f, 0.47f, 0.4f, 0.176f, 5, rgb(0x2b2b2b, 0.25f));
  pen.starRim(0.5f, 0.47f, 0.5f, 0.22f, 5, 0.2f, rgb(0x8a8a8a));
}

void padlock(Pen& pen) {
  pen.arc(0.5f, 0.58f, 0.25f, 0.08f, 0.0f, 180.0f, rgb(0x9aa3ad));
  pen.rect(0.25f, 0.46f, 0.33f, 0.58f, rgb(0x9aa3ad));
  pen.rect(0.67f, 0.46f, 0.75f, 0.58f, rgb(0x9aa3ad));
  pen.roundRect(0.16f, 0.06f, 0.84f, 0.52f, 0.08f, rgb(0xb9860f));
  pen.roundRect(0.16f, 0.1f, 0.84f, 0.52f, 0.08f, rgb(0xf2b634));
  pen.circle(0.5f, 0.34f, 0.065f, rgb(0x5a3d00));
  pen.poly({{0.465f, 0.17f}, {0.535f, 0.17f}, {0.52f, 0.33f}, {0.48f, 0.33f}}, rgb(0x5a3d00));
}

void coin(Pen& pen) {
  pen.circle(0.5f, 0.5f, 0.48f, rgb(0xb97a00));
  pen.circle(0.5f, 0.52f, 0.43f, rgb(0xffc21a));
  pen.ring(0.5f, 0.52f, 0.34f, 0.035f, rgb(0xe09c00));
  pen.star(0.5f, 0.51f, 0.18f, 0.08f, 5, rgb(0xe09c00));
  pen.arc(0.5f, 0.52f, 0.41f, 0.05f, 100.0f, 165.0f, rgb(0xfff0b3));
}

namespace {

// A cut gem: its facets are shades of `hue` (white: plain greys).
void gem(Pen& pen, glm::vec4 hue) {
  auto shade = [&](float level) { return glm::vec4(glm::vec3(hue) * level, 1.0f); };
  const glm::vec2 tl{0.3f, 0.88f}, tr{0.7f, 0.88f}, l{0.06f, 0.62f}, r{0.94f, 0.62f};
  const glm::vec2 il{0.24f, 0.62f}, ir{0.76f, 0.62f}, tip{0.5f, 0.06f};
  pen.poly({tl, tr, ir, il}, shade(1.0f));
  pen.tri(l, tl, il, shade(0.82f));
  pen.tri(tr, r, ir, shade(0.68f));
  pen.tri(l, il, tip, shade(0.72f));
  pen.tri(il, ir, tip, shade(0.88f));
  pen.tri(ir, r, tip, shade(0.56f));
  pen.star(0.38f, 0.76f, 0.07f, 0.02f, 4, grey(1.0f));
}

}  // namespace

// a cut gem in greys: the element's colour gives it its hue
void emerald(Pen& pen) { gem(pen, grey(1.0f)); }
// The reward cards' gems carry their colour in the picture, as their names say.
void emeraldRed(Pen& pen) { gem(pen, rgb(0xff4a4a)); }
void emeraldPurple(Pen& pen) { gem(pen, rgb(0xd46be8)); }
void emeraldGreen(Pen& pen) { gem(pen, rgb(0x3ee07a)); }
void emeraldBlue(Pen& pen) { gem(pen, rgb(0x4aa8ff)); }

void chest(Pen& pen) {
  const glm::vec4 wood = rgb(0x8b5a2b), lid = rgb(0xa86b32), gold = rgb(0xf0b429), dark = rgb(0x4e2f12);
  pen.roundRect(0.08f, 0.46f, 0.92f, 0.86f, 0.14f, lid);
  pen.rect(0.08f, 0.08f, 0.92f, 0.56f, wood);
  pen.rect(0.08f, 0.53f, 0.92f, 0.57f, dark);
  pen.rect(0.2f, 0.08f, 0.28f, 0.84f, gold);
  pen.rect(0.72f, 0.08f, 0.8f, 0.84f, gold);
  pen.roundRect(0.42f, 0.4f, 0.58f, 0.64f, 0.03f, gold);
  pen.circle(0.5f, 0.53f, 0.03f, dark);
  pen.rect(0.08f, 0.08f, 0.92f, 0.12f, dark);
}

void gift(Pen& pen) {
  const glm::vec4 ribbon = rgb(0xffd54a);
  pen.rect(0.12f, 0.06f, 0.88f, 0.6f, rgb(0xe53950));
  pen.rect(0.06f, 0.58f, 0.94f, 0.74f, rgb(0xc62a40));
  pen.rect(0.44f, 0.06f, 0.56f, 0.74f, ribbon);
  pen.poly({{0.5f, 0.76f}, {0.22f, 0.94f}, {0.2f, 0.74f}}, ribbon);
  pen.poly({{0.5f, 0.76f}, {0.8f, 0.74f}, {0.78f, 0.94f}}, ribbon);
  pen.circle(0.5f, 0.76f, 0.06f, rgb(0xf5b700));
}

}  // namespace engine::pictures
