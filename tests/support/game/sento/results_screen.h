// The battle results window of the synthetic battle image, as its parts
// place it on the 512 x 448 screen: the frame's 24 parts, and for each of
// the six rows its face box, its highlight band's two halves, its picture
// and its five level-up labels (the image's builder lays the window out
// from these places; the whole path's shots are checked against them).
#pragma once
#include "runtime/ee/types.h"

namespace results_screen {

struct Box {
    int x, y, w, h;
};
struct FramePart {
    Box box;
    u32 rgb;
    u8 pri;
};

// The window's first prim (its parts on prims 941-1018, in part order).
constexpr u32 FIRST_PRIM = 941;
// Sprites shown over everything without depth, blended by their alpha;
// the bands gouraud free quads, hidden until a level is gained.
constexpr u16 PART_FLAGS = 0x0F81, BAND_FLAGS = 0x4F84;
// The parts' priorities (the window's layer draws the higher later): the
// body under its boxes, the lines and marks over both.
constexpr u8 BODY_PRIORITY = 16, BOX_PRIORITY = 12, MARK_PRIORITY = 8;

constexpr u32 BODY_RGB = 0x102060, LINE_RGB = 0xB0C0F0, BOX_RGB = 0x203C90, CORNER_RGB = 0xF0C828;
constexpr u32 FACE_RGB = 0xC8C8C8, PICTURE_RGB = 0x28C850, LABEL_RGB = 0xF08020, BAND_RGB = 0xF0C828;

// The body and its frame lines; the gains' and items' boxes; a line under
// each row; the party's money box; the corner marks.
constexpr Box BODY{8, 52, 496, 376};
constexpr FramePart FRAME[24] = {
    {BODY, BODY_RGB, BODY_PRIORITY},
    {{8, 52, 496, 2}, LINE_RGB, MARK_PRIORITY},
    {{8, 426, 496, 2}, LINE_RGB, MARK_PRIORITY},
    {{8, 52, 2, 376}, LINE_RGB, MARK_PRIORITY},
    {{502, 52, 2, 376}, LINE_RGB, MARK_PRIORITY},
    {{16, 186, 480, 2}, LINE_RGB, MARK_PRIORITY},
    {{178, 60, 2, 118}, LINE_RGB, MARK_PRIORITY},
    {{24, 64, 140, 24}, BOX_RGB, BOX_PRIORITY},
    {{24, 122, 140, 24}, BOX_RGB, BOX_PRIORITY},
    {{180, 64, 316, 24}, BOX_RGB, BOX_PRIORITY},
    {{312, 388, 184, 28}, BOX_RGB, BOX_PRIORITY},
    {{16, 225, 480, 1}, LINE_RGB, MARK_PRIORITY},
    {{16, 257, 480, 1}, LINE_RGB, MARK_PRIORITY},
    {{16, 289, 480, 1}, LINE_RGB, MARK_PRIORITY},
    {{16, 321, 480, 1}, LINE_RGB, MARK_PRIORITY},
    {{16, 353, 480, 1}, LINE_RGB, MARK_PRIORITY},
    {{16, 385, 480, 1}, LINE_RGB, MARK_PRIORITY},
    {{24, 118, 140, 1}, LINE_RGB, MARK_PRIORITY},
    {{24, 176, 140, 1}, LINE_RGB, MARK_PRIORITY},
    {{180, 176, 316, 1}, LINE_RGB, MARK_PRIORITY},
    {{10, 54, 6, 6}, CORNER_RGB, MARK_PRIORITY},
    {{496, 54, 6, 6}, CORNER_RGB, MARK_PRIORITY},
    {{10, 420, 6, 6}, CORNER_RGB, MARK_PRIORITY},
    {{496, 420, 6, 6}, CORNER_RGB, MARK_PRIORITY},
};

// Row i's top (its text is printed from 5 rows below it: the level from
// column 38, the name from 173, the experience to the next level from 403).
constexpr int row_y(u32 i) { return 195 + 32 * (int)i; }
constexpr Box face(u32 i) { return {266, row_y(i) + 2, 26, 26}; }
constexpr Box band(u32 i, u32 half) { return {16 + 240 * (int)half, row_y(i), 240, 30}; }
constexpr Box picture(u32 i) { return {480, row_y(i) + 8, 12, 12}; }
constexpr Box label(u32 i, u32 k) { return {300 + 14 * (int)k, row_y(i) + 10, 10, 10}; }

}  // namespace results_screen
