/*
 * Draws the interface's symbols and backgrounds as flat shapes laid one over another, so the order
 * of calls within a picture decides what stays visible. Each function paints into the pen it is
 * given and keeps nothing between calls. The sound and music pairs share a base drawing, and their
 * off versions strike it out or cross it.
 */
#include <algorithm>

#include "platform/sdl/pen.h"
#include "platform/sdl/pictures.h"

namespace engine::pictures {

// Interface pictures are drawn in white and greys: the element's colour
// decides their hue.

namespace {
const glm::vec4 kInk = grey(1.0f);
// Darkens the ink beneath instead of cutting through it: 40% black over white leaves a 0.6 grey,
// so it must be drawn after the shape it marks.
const glm::vec4 kHole = grey(0.0f, 0.4f);

void speaker(Pen& pen) {
  pen.rect(0.1f, 0.37f, 0.28f, 0.63f, kInk);
  pen.poly({{0.26f, 0.37f}, {0.5f, 0.16f}, {0.5f, 0.84f}, {0.26f, 0.63f}}, kInk);
}

void note(Pen& pen) {
  pen.ellipse(0.3f, 0.24f, 0.13f, 0.1f, kInk);
  pen.ellipse(0.7f, 0.31f, 0.13f, 0.1f, kInk);
  pen.rect(0.37f, 0.24f, 0.43f, 0.82f, kInk);
  pen.rect(0.77f, 0.31f, 0.83f, 0.89f, kInk);
  // The beam's ends meet the stem tops at 0.82 and 0.89, rising by the same 0.07 as the note
  // heads.
  pen.poly({{0.37f, 0.7f}, {0.83f, 0.77f}, {0.83f, 0.89f}, {0.37f, 0.82f}}, kInk);
}
}  // namespace

void button(Pen& pen) {
  // a raised key: darker lip at the bottom, light face, soft highlight
  const float radius = 0.22f;
  pen.roundRect(0.0f, 0.0f, 1.0f, 1.0f, radius, grey(0.62f));
  pen.roundRect(0.0f, 0.07f, 1.0f, 1.0f, radius, grey(0.94f));
  pen.roundRect(0.04f, 0.56f, 0.96f, 0.93f, radius * 0.7f, grey(1.0f, 0.55f));
}

void panel(Pen& pen) {
  pen.roundRect(0.0f, 0.0f, 1.0f, 1.0f, 0.06f, grey(0.55f));
  const float inset = 0.025f;
  // the inset is a fraction of the shorter side, so the rim is even all round
  const float du = inset * std::min(1.0f, 1.0f / std::max(pen.aspect(), 1e-3f));
  // At aspect 4, du is 0.00625 and dv 0.025, both 0.025 of the panel's height. The 1e-3 floor
  // above keeps a zero aspect from dividing by zero.
  const float dv = inset * std::min(1.0f, pen.aspect());
  pen.roundRect(du, dv, 1.0f - du, 1.0f - dv, 0.045f, grey(0.96f));
}

void circle(Pen& pen) {
  // Half the box's extent gives a radius per axis, so the shape fills a box that isn't square as
  // an ellipse.
  pen.mesh().ellipse(pen.at(0.5f, 0.5f), (pen.at(1.0f, 1.0f) - pen.at(0.0f, 0.0f)) * 0.5f, kInk, 40);
}

void square(Pen& pen) { pen.rect(0.0f, 0.0f, 1.0f, 1.0f, kInk); }

void arrowLeft(Pen& pen) {
  pen.tri({0.08f, 0.5f}, {0.48f, 0.86f}, {0.48f, 0.14f}, kInk);
  pen.rect(0.46f, 0.38f, 0.9f, 0.62f, kInk);
}

void arrowRight(Pen& pen) {
  pen.tri({0.92f, 0.5f}, {0.52f, 0.14f}, {0.52f, 0.86f}, kInk);
  pen.rect(0.1f, 0.38f, 0.54f, 0.62f, kInk);
}

void soundOn(Pen& pen) {
  speaker(pen);
  pen.arc(0.5f, 0.5f, 0.2f, 0.06f, -45.0f, 45.0f, kInk);
  pen.arc(0.5f, 0.5f, 0.34f, 0.06f, -50.0f, 50.0f, kInk);
}

void soundOff(Pen& pen) {
  speaker(pen);
  pen.line(0.6f, 0.34f, 0.9f, 0.66f, 0.08f, kInk);
  pen.line(0.6f, 0.66f, 0.9f, 0.34f, 0.08f, kInk);
}

void musicOn(Pen& pen) { note(pen); }

void musicOff(Pen& pen) {
  note(pen);
  pen.line(0.1f, 0.1f, 0.9f, 0.9f, 0.08f, kInk);
}

void pause(Pen& pen) {
  pen.roundRect(0.24f, 0.14f, 0.42f, 0.86f, 0.04f, kInk);
  pen.roundRect(0.58f, 0.14f, 0.76f, 0.86f, 0.04f, kInk);
}

void home(Pen& pen) {
  // The chimney starts at 0.6, below the roof's slope at both its edges (about 0.77 and 0.65), so
  // no gap shows.
  pen.rect(0.66f, 0.6f, 0.78f, 0.86f, kInk);
  pen.tri({0.06f, 0.5f}, {0.94f, 0.5f}, {0.5f, 0.92f}, kInk);
  pen.rect(0.18f, 0.08f, 0.82f, 0.52f, kInk);
  pen.rect(0.42f, 0.08f, 0.58f, 0.34f, kHole);
}

void shop(Pen& pen) {
  pen.arc(0.5f, 0.64f, 0.2f, 0.06f, 0.0f, 180.0f, kInk);
  pen.roundRect(0.16f, 0.08f, 0.84f, 0.66f, 0.06f, kInk);
  pen.circle(0.36f, 0.54f, 0.035f, kHole);
  pen.circle(0.64f, 0.54f, 0.035f, kHole);
}

void video(Pen& pen) {
  pen.roundRect(0.06f, 0.18f, 0.94f, 0.82f, 0.1f, kInk);
  pen.tri({0.4f, 0.32f}, {0.68f, 0.5f}, {0.4f, 0.68f}, kHole);
}

void unknown(Pen& pen) { pen.roundRect(0.0f, 0.0f, 1.0f, 1.0f, 0.15f, kInk); }

}  // namespace engine::pictures
