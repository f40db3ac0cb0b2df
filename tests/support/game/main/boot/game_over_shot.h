// The game over's screen as a player sees it once its letters are in
// (support/game/sento/game_over_picture.h gives their places and colour):
// each letter's pixels of the letters' colour at its place, the letters'
// colour anywhere else in the band of rows the letters stand in and in the
// rows just above and below it, and how bright the screen is outside that
// band (the backdrop darkens the battle under it).
#pragma once
#include "support/game/main/boot/boot_shots.h"

struct GameOverScreen {
    long letter[8] = {-1, -1, -1, -1, -1, -1, -1, -1};
    long stray = -1;        // pixels of the letters' colour off the letters
    double outside = -1.0;  // the mean of the largest channel outside the band
};
GameOverScreen game_over_screen(const Shot& s);
// The mean of the largest channel of `s` outside the letters' band (rows
// 20 above to 20 below them): the battle's brightness before the backdrop.
double game_over_outside(const Shot& s);
