#pragma once

// The drawings behind PictureLibrary, each in unit coordinates of its pen.

namespace engine {

class Pen;

namespace pictures {

// rewards and status (pictures_rewards.cpp)
void heart(Pen& pen);
void heartEmpty(Pen& pen);
void star(Pen& pen);
void starEmpty(Pen& pen);
void padlock(Pen& pen);
void coin(Pen& pen);
void emerald(Pen& pen);
void emeraldRed(Pen& pen);
void emeraldPurple(Pen& pen);
void emeraldGreen(Pen& pen);
void emeraldBlue(Pen& pen);
void chest(Pen& pen);
void gift(Pen& pen);

// interface (pictures_interface.cpp)
void button(Pen& pen);
void panel(Pen& pen);
void circle(Pen& pen);
void square(Pen& pen);
void arrowLeft(Pen& pen);
void arrowRight(Pen& pen);
void soundOn(Pen& pen);
void soundOff(Pen& pen);
void musicOn(Pen& pen);
void musicOff(Pen& pen);
void pause(Pen& pen);
void home(Pen& pen);
void shop(Pen& pen);
void video(Pen& pen);
void unknown(Pen& pen);

// the level (pictures_level.cpp)
void launcher(Pen& pen);
void enemy(Pen& pen);
void boss(Pen& pen);
void character(Pen& pen);
void platform(Pen& pen);
void floor(Pen& pen);
void tower(Pen& pen);
void missile(Pen& pen);
void beam(Pen& pen);

}  // namespace pictures
}  // namespace engine
