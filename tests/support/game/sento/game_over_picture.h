// The game-over picture of the synthetic battle's disc (file 675) and the
// places of the game-over window the battle image's data give its parts
// (support/game/sento/sento_image.cpp): eight letters, each a cell of the
// picture (a CELL_W-wide column of it) whose LETTER_W x LETTER_H texels
// are one opaque colour, LETTER_RGB, the rest of the picture clear. The
// letters stand side by side across the screen's middle, each letter_x(i)
// from the left at LETTER_Y, once the zoom has brought them there; the
// backdrop, black, darkens the whole screen under them.
#pragma once
#include <string>

#include "runtime/ee/types.h"

namespace game_over_picture {

constexpr u32 FILE = 675;
constexpr s32 SCREEN_W = 512, SCREEN_H = 448;
constexpr s32 PICTURE_W = 512, PICTURE_H = 64;
constexpr s32 CELL_W = 64, LETTER_W = 48, LETTER_H = 64, LETTER_STEP = 56, LETTER_Y = 169;
constexpr s32 letter_x(u32 i) { return (SCREEN_W - 7 * LETTER_STEP - LETTER_W) / 2 + LETTER_STEP * (s32)i; }
constexpr u32 LETTER_RGB = 0xF0C828;  // (240, 200, 40)
// The window's texture base: the picture goes to slot TEX_BASE + 79.
constexpr s32 TEX_BASE = 100;
// The backdrop's alpha (the darkening scales it to 194 / 255 of it) and
// the parts' flags: the backdrop a flat sprite shown, the letters hidden
// gouraud textured free quads; both drawn over everything without depth.
constexpr u8 BACKDROP_ALPHA = 128;
constexpr u16 BACKDROP_FLAGS = 0x0F81, LETTER_FLAGS = 0x4F84;
// The parts' priorities (the window's layer draws 168 less a part's
// priority, the higher later): the backdrop under the letters. The blend
// modes: the letters by their alpha, the echoes added.
constexpr u8 BACKDROP_PRIORITY = 16, LETTER_PRIORITY = 8;
constexpr u8 LETTER_BLEND = 1, ECHO_BLEND = 2;

// The picture file: a 32-bit image stream, the form of every picture the
// engine makes a texture of.
std::string file();

}  // namespace game_over_picture
